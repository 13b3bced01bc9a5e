/*
 * Renders fault counts as text, compares two sets of them and writes one set to a file. One table
 * of names and member pointers drives both the text and the comparison, so a new count needs a row
 * there or it is neither shown nor compared. The frame that began the faults is handled apart,
 * since it is signed and may be absent.
 */
#include "FaultCounts.h"

#include "SimFileWrite.h"

namespace cardsim {
namespace {

struct SNamed {
    const char* name;
    uint64_t SFaultCounts::*count;
};

// Row order is the order of the output.
constexpr SNamed kNamed[] = {
    {"requests-lost", &SFaultCounts::requestsLost},
    {"requests-garbled", &SFaultCounts::requestsGarbled},
    {"requests-doubled", &SFaultCounts::requestsDoubled},
    {"requests-late", &SFaultCounts::requestsLate},
    {"answers-lost", &SFaultCounts::answersLost},
    {"answers-garbled", &SFaultCounts::answersGarbled},
    {"answers-doubled", &SFaultCounts::answersDoubled},
    {"answers-late", &SFaultCounts::answersLate},
    {"fault-card-requests", &SFaultCounts::faultCardRequests},
    {"fault-card-answers", &SFaultCounts::faultCardAnswers},
    {"silent-frames", &SFaultCounts::silentFrames},
};

// With `afterLast` the separator ends each entry, otherwise it only stands between two:
// "a=1\nb=2\n" against "a=1 b=2".
std::string Joined(const SFaultCounts& counts, const char* separator, bool afterLast)
{
    std::string text;
    auto add = [&](const char* name, const std::string& value) {
        if (!text.empty() && !afterLast)
            text += separator;
        text += std::string(name) + "=" + value;
        if (afterLast)
            text += separator;
    };
    for (const SNamed& n : kNamed)
        add(n.name, std::to_string(counts.*n.count));
    // 0 is still printed, as "not yet begun"; only -1 leaves the entry out.
    if (counts.faultsFromFrame >= 0)
        add("faults-from-frame", std::to_string(counts.faultsFromFrame));
    return text;
}

} // namespace

bool SFaultCounts::operator==(const SFaultCounts& o) const
{
    for (const SNamed& n : kNamed) {
        if (this->*n.count != o.*n.count)
            return false;
    }
    return faultsFromFrame == o.faultsFromFrame;
}

std::string FaultCountsText(const SFaultCounts& counts)
{
    return Joined(counts, "\n", true);
}

std::string FaultCountsLine(const SFaultCounts& counts)
{
    return Joined(counts, " ", false);
}

bool WriteFaultCounts(const std::string& file, const SFaultCounts& counts)
{
    const std::string text = FaultCountsText(counts);
    return velmorasim::WriteFileWhole(file, file + ".tmp", text.data(), text.size());
}

} // namespace cardsim
