// Fuzz entry: an untrusted reply through the V analyser's header stripping,
// once for a query (8-byte header) and once for a relayed card command
// (9-byte header). The first input byte picks how the reply is cut into
// frames. Whatever comes in, the reply afterwards is the input or the input
// without exactly its header.
#include "processor/v/CmdAnalysisProtocolV.h"

#include "core/CmdParam.h"
#include "core/DeviceLink.h"
#include "core/Transaction.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Run(uint32_t command, size_t header, const uint8_t* data, size_t size, size_t split)
{
    SDeviceLink link;
    link.processorType = kProcessorV;
    CCmdAnalysisProtocolV analysis(link);
    const int32_t id = 1;
    SCmdParam p;
    p.cmd = command;
    p.pID = &id;
    p.count = 1;
    STransaction t;
    if (!analysis.BuildRequest(p, &t))
        std::abort();
    const size_t first = split < size ? split : size;
    t.AddReply(first ? data : nullptr, uint16_t(first));
    if (size > first)
        t.AddReply(data + first, uint16_t(size - first));
    if (!analysis.AnalyzeReply(&t))
        std::abort();
    std::vector<uint8_t> out;
    t.GetReply(0, out);
    const bool unchanged = out.size() == first && (first == 0 || std::memcmp(out.data(), data, first) == 0);
    const bool stripped = first >= header && out.size() == first - header &&
                          (out.empty() || std::memcmp(out.data(), data + header, out.size()) == 0);
    if (!unchanged && !stripped)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 60000)
        return 0;
    const size_t split = data[0] == 0 ? size : data[0];
    Run(0x8099, 8, data + 1, size - 1, split);
    Run(0xFF09, 9, data + 1, size - 1, split);
    return 0;
}
