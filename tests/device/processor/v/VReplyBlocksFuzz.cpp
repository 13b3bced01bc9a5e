// Fuzz entry: an untrusted V reply block (first input byte: the info code to
// parse it as) against a processor with input, output and net-port boards
// and two screen groups with scenes. Whatever comes in, no parser reads
// outside the received bytes and the record stays usable.
#include "processor/v/AnalyzeDetectInfo.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ScreenGroupInfo.h"
#include "VReplyBlocks.h"

#include <cstdlib>
#include <vector>

using namespace vblocks;

namespace {

void Feed(CProcessorVInfo& info, const Bytes& block)
{
    info.GetDetectAnalyser().Parse(block.at(4), 0, block.data(), int32_t(block.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 + kVReplyCapacity)
        return 0;
    CProcessorVInfo info;
    info.AddDevice(0);
    Feed(info, BoardList({{4, 1, 3, 0x10, 0}, {5, 1, 7, 0xA0, 0}, {5, 1, 9, 0x80, 0}}));
    Feed(info, TypeLists(0x63, {{0x10, {{32, 0}, {32, 1}, {16, 2}}}}));
    Feed(info, TypeLists(0x64, {{0xA0, {{160, 0}, {160, 1}}}, {0x80, {{128, 0}}}}));
    Bytes groups = Block(0x4A, 1, 2, {0, 1});
    Feed(info, groups);
    Bytes scenes = Block(0x46, 0, 1, {0, 2, 0, 3, 0, 9, 0});
    Feed(info, scenes);
    CHwProcessorInfo* record = info.FindHwProcessor(0);
    if (!record || !record->FindBoard(3) || !record->FindScreenGroup(0))
        std::abort();

    // The reply lives in a buffer of its exact length, so a read past it is seen.
    std::vector<uint8_t> reply(data + 1, data + size);
    info.GetDetectAnalyser().Parse(data[0], 0, reply.empty() ? nullptr : reply.data(), int32_t(reply.size()));

    // The record answers afterwards.
    int32_t slots[64];
    int32_t count = 0;
    record->GetBoardSlotNumIndex(slots, &count, 7);
    if (count < 0 || count > 64)
        std::abort();
    std::vector<int32_t> numbers;
    record->GetScreenGroupNumbers(numbers);
    for (int32_t n : numbers)
        if (!record->FindScreenGroup(n))
            std::abort();
    return 0;
}
