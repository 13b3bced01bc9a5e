#include "AnswerFaults.h"

#include "CardSimOptions.h"

namespace cardsim {

CAnswerFaults::CAnswerFaults(const SAnswerFaultRates& rates)
    : m_rates(rates), m_state(rates.seed != 0 ? rates.seed : 1)
{
}

int CAnswerFaults::Draw()
{
    // xorshift32: a fixed sequence for a seed, never 0.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<int>(m_state % 100u);
}

CAnswerFaults::SFate CAnswerFaults::Next()
{
    SFate fate;
    if (m_rates.dropPercent > 0 && Draw() < m_rates.dropPercent) {
        ++m_lost;
        fate.copies = 0;
        return fate;
    }
    if (m_rates.corruptPercent > 0 && Draw() < m_rates.corruptPercent) {
        ++m_garbled;
        fate.corrupt = true;
    }
    fate.copies = m_rates.doubled ? 2 : 1;
    return fate;
}

bool ParseAnswerFaultOption(const std::string& name, const std::string& value, bool hasValue,
                            SAnswerFaultRates& rates, bool& ok)
{
    if (name == "--drop-rate") {
        ok = hasValue && ParseNumber(value, 0, 100, rates.dropPercent);
    } else if (name == "--corrupt-rate") {
        ok = hasValue && ParseNumber(value, 0, 100, rates.corruptPercent);
    } else if (name == "--double") {
        ok = !hasValue;
        rates.doubled = true;
    } else if (name == "--fault-seed") {
        int seed = 0;
        ok = hasValue && ParseNumber(value, 1, 0x7FFFFFFF, seed);
        rates.seed = static_cast<uint32_t>(seed);
    } else {
        return false;
    }
    return true;
}

std::string AnswerFaultUsage()
{
    return "  --drop-rate=P         lose each answer with a chance of P percent (0..100)\n"
           "  --corrupt-rate=P      garble each answer with a chance of P percent (0..100)\n"
           "  --double              send every answer twice\n"
           "  --fault-seed=N        seed of the draws of the two rates (1..2147483647,\n"
           "                        default 1): the same seed, the same answers struck\n";
}

} // namespace cardsim
