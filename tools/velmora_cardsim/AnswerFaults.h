#pragma once
// Faults that strike answers one by one, as a poor line or a busy switch
// does: an answer lost, garbled or sent twice, each at its rate. The draws
// come from a generator of their own, seeded at the start, so the same
// answers meet the same faults on every run. The card simulator and the
// simulated V processor share it; each garbles an answer its own way.
#include <cstdint>
#include <string>

namespace cardsim {

struct SAnswerFaultRates {
    int dropPercent = 0;      // answers lost, 0..100
    int corruptPercent = 0;   // answers garbled, 0..100
    bool doubled = false;     // every answer that goes out goes out twice
    uint32_t seed = 1;        // of the draws
};

class CAnswerFaults {
public:
    explicit CAnswerFaults(const SAnswerFaultRates& rates);

    // What becomes of the next answer: how many copies go out (0: lost, 2:
    // doubled) and whether they are garbled.
    struct SFate {
        int copies = 1;
        bool corrupt = false;
    };
    SFate Next();

    // Answers that met each fault since the start.
    uint64_t Lost() const { return m_lost; }
    uint64_t Garbled() const { return m_garbled; }

private:
    // 0..99.
    int Draw();

    SAnswerFaultRates m_rates;
    uint32_t m_state;
    uint64_t m_lost = 0;
    uint64_t m_garbled = 0;
};

// The options of the rates (--drop-rate, --corrupt-rate, --double,
// --fault-seed): true when `name` is one of them, `ok` whether its value
// holds.
bool ParseAnswerFaultOption(const std::string& name, const std::string& value, bool hasValue,
                            SAnswerFaultRates& rates, bool& ok);
// Their lines of the usage text.
std::string AnswerFaultUsage();

} // namespace cardsim
