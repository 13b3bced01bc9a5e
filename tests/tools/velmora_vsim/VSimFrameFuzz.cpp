// Fuzz entry point of the simulated V processor: one input is one datagram
// of its command port (and of its search port), handed to a fresh
// processor with two card chains. Every answer is a whole frame: a query
// reply behind its 8-byte header, a card answer behind its 9-byte head, or
// a 64-byte quick-detection record, each carrying its own length.
#include "VSimOptions.h"
#include "VSimProcessor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vsim::SVSimOptions options;
    options.shape.cards = 2;
    vsim::CVSimProcessor processor(options);
    for (const vsim::Datagram& d : processor.HandleCommand(data, size)) {
        if (d.size() < 8 || d.size() > 0xFFFF || size_t(d[3] | (d[4] << 8)) != d.size())
            __builtin_trap();
    }
    const vsim::Datagram search = processor.AnswerSearch(data, size);
    if (!search.empty() && search[0] != 0xEA)
        __builtin_trap();
    return 0;
}
