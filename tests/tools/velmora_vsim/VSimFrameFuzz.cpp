// Fuzz entry point of the simulated V processor: one input is one datagram
// of its command port (and of its search port), handed to a fresh
// processor with two card chains. Every answer is a whole frame: a query
// reply behind its 8-byte header, a card answer behind its 9-byte head, or
// a 64-byte quick-detection record, each carrying its own length; also
// through every fault switch at once, and with the faults held back until
// a pack of the datagram's kind.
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
    // The same datagram through every fault at once, the late parts handed
    // back at once: the answers are whole frames all the same.
    vsim::SVSimOptions faulty = options;
    std::string error;
    if (!vsim::ParseVSimOptions({"--fault-card=1", "--request-drop-rate=20", "--request-corrupt-rate=50",
                                 "--request-double-rate=30", "--request-late=1-9", "--request-late-rate=50",
                                 "--drop-rate=10", "--corrupt-rate=50", "--corrupt-where=payload", "--double",
                                 "--corrupt=0x60,0x8081,0xFF08"},
                                faulty, error))
        __builtin_trap();
    faulty.shape.cards = 2;
    vsim::CVSimProcessor struck(faulty);
    std::vector<vsim::Datagram> answers = struck.HandleCommand(data, size);
    for (const vsim::CVSimProcessor::SLateRequest& late : struck.TakeLateRequests()) {
        const std::vector<vsim::Datagram> more = struck.HandleLateRequest(late);
        answers.insert(answers.end(), more.begin(), more.end());
    }
    for (const vsim::Datagram& d : answers) {
        if (d.size() < 8 || d.size() > 0xFFFF || size_t(d[3] | (d[4] << 8)) != d.size())
            __builtin_trap();
    }
    // The faults held back until a pack of the kind this datagram would
    // carry as a card frame: they begin with it (or never), the cards fall
    // silent then; its answers are whole frames too.
    vsim::SVSimOptions held = faulty;
    const int kind = size > 22 ? data[22] : 0;
    if (!vsim::ParseVSimOptions({"--faults-from=" + std::to_string(kind), "--silent-from=1", "--silent-after=0:7",
                                 "--drop=0xFF09", "--corrupt"},
                                held, error))
        __builtin_trap();
    held.shape.cards = 2;
    vsim::CVSimProcessor later(held);
    for (const vsim::Datagram& d : later.HandleCommand(data, size)) {
        if (d.size() < 8 || d.size() > 0xFFFF || size_t(d[3] | (d[4] << 8)) != d.size())
            __builtin_trap();
    }
    if (later.Counts().faultsFromFrame > 1)
        __builtin_trap();
    return 0;
}
