/*
 * Decides each answer's fate, loss first, then garbling and doubling, from one seeded generator,
 * so results depend on call order.
 */
#include "AnswerFaults.h"

namespace cardsim {

CAnswerFaults::CAnswerFaults(const SFaultRates& rates) : m_rates(rates), m_draws(rates.seed)
{
}

CAnswerFaults::SFate CAnswerFaults::Next()
{
    SFate fate;
    if (m_draws.Strikes(m_rates.dropPercent)) {
        fate.copies = 0;
        // A lost answer skips the corruption draw, so corrupt stays false.
        return fate;
    }
    fate.corrupt = m_draws.Strikes(m_rates.corruptPercent);
    fate.copies = m_rates.doubled ? 2 : 1;
    return fate;
}

bool CAnswerFaults::GarbleData(uint8_t* data, size_t n)
{
    if (m_rates.corruptWhere != ECorruptWhere::Payload || data == nullptr || n == 0)
        return false;
    m_draws.Damage(data, n);
    return true;
}

} // namespace cardsim
