#pragma once
// When a simulator's faults begin: with --faults-from=KIND[:N] every fault
// switch is held back until the N-th pack of kind KIND comes to the cards,
// so that an operation's checks run clean and its later steps (a firmware
// transfer after its checks) meet the faults. That pack is the first frame
// the faults strike; from it on they strike as their switches say, to the
// stop. Without the switch they strike from the start.
#include <cstdint>
#include <string>

namespace cardsim {

struct SFaultStart {
    int kind = -1;   // the pack kind that begins the faults (-1: they strike from the start)
    int nth = 1;     // its N-th pack, counted from 1

    bool Given() const { return kind >= 0; }
};

// KIND[:N]: a pack kind 0..255, N 1..1000000000 (default 1).
bool ParseFaultStart(const std::string& text, SFaultStart& out);
// What a value of --faults-from must be, for the message of a bad one.
std::string FaultStartExpected();
// The message for a --faults-from without a fault to hold back.
constexpr const char* kFaultsFromAlone =
    "--faults-from holds the faults back until its pack: give a fault switch with it (a rate, --double, --late, "
    "--drop, --corrupt, --silent-from or --silent-after)";
// The usage lines of --faults-from.
std::string FaultStartUsage();

class CFaultStart {
public:
    explicit CFaultStart(const SFaultStart& start) : m_start(start) {}

    // A frame came to the cards carrying a pack of `kind` (-1: none to
    // tell), the `frame`-th of the simulator's count: true when the faults
    // strike it (it began them, or they had begun).
    bool Arrived(int kind, uint64_t frame);
    // Whether the faults strike now.
    bool Striking() const { return !m_start.Given() || m_beganAt > 0; }
    // For the counts: the frame that began them (0: not yet), -1 without
    // --faults-from.
    int64_t BeganAt() const { return m_start.Given() ? int64_t(m_beganAt) : -1; }

private:
    SFaultStart m_start;
    int m_seen = 0;          // packs of the kind so far
    uint64_t m_beganAt = 0;
};

} // namespace cardsim
