// Fuzz entry: the replies of a flash data-block read are untrusted. Input:
// a 16-bit length h, h bytes of header reply, then the bytes of the block
// replies, 1024 a reply (the last may be shorter; a read past the input
// fails). Whatever comes in, nothing is written past the caller's buffer,
// the returned length fits it, and a failed read leaves buffer and record
// as they were.
#include "TQHVNDevice/FlashDataBlock.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "support/ScriptedCommandPath.h"
#include "VReplyBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kCapacity = 3000;
constexpr size_t kGuard = 64;
constexpr size_t kMaxInput = 2 + 256 + 8 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > kMaxInput)
        return 0;
    const size_t headLength = std::min<size_t>(size - 2, size_t(data[0] | (data[1] << 8)));
    tqtest::CScriptedCommandPath path;
    path.Script({0, std::vector<uint8_t>(data + 2, data + 2 + headLength)});
    for (size_t at = 2 + headLength; at < size; at += 1024)
        path.Script({0, std::vector<uint8_t>(data + at, data + std::min(size, at + 1024))});
    path.SetDefaultAnswer({int32_t(0xE0830034), {}});

    SDeviceLink link;
    link.deviceClass = 17;
    link.processorType = kProcessorV;
    CDeviceInfo info(link);
    auto* v = static_cast<CProcessorVInfo*>(info.GetProcessorInfo()->GetProcessorVInfo());
    v->AddDevice(0);
    const auto boards = vblocks::BoardList({{1, 1, 2, 0xF0, 0}});
    v->GetDetectAnalyser().Parse(0x62, 0, boards.data(), int32_t(boards.size()));
    CProcessorVOP op(&info, &path);

    std::vector<uint8_t> buffer(kCapacity + kGuard, 0xA5);
    SFlashDataBlock record;
    record.pData = buffer.data();
    record.length = kCapacity;
    record.address = 0x1000;
    const int32_t rc = op.ReadFlashDataBlock(0, &record);
    for (size_t i = kCapacity; i < buffer.size(); ++i)
        if (buffer[i] != 0xA5)
            std::abort();
    if (record.length > kCapacity)
        std::abort();
    if (rc != 0 && (record.length != kCapacity ||
                    std::any_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b != 0xA5; })))
        std::abort();
    return 0;
}
