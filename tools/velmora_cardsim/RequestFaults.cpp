#include "RequestFaults.h"

namespace cardsim {
namespace {

// The requests' draws apart from the answers': a seed of their own from
// the one given (never 0: the seeds given stay below 2^31).
constexpr uint32_t kRequestSeedMix = 0x9E3779B9u;

} // namespace

CRequestFaults::CRequestFaults(const SFaultRates& rates) : m_rates(rates), m_draws(rates.seed ^ kRequestSeedMix)
{
}

bool CRequestFaults::DroppedByKind(int kind)
{
    const SFaultStart& drop = m_rates.requestDrop;
    return drop.Given() && kind == drop.kind && m_kindSeen < drop.nth && ++m_kindSeen == drop.nth;
}

std::vector<CRequestFaults::STake> CRequestFaults::Shape(const uint8_t* request, size_t n, int kind, size_t dataAt,
                                                         size_t dataBytes, bool reachesFaulty, SFaultCounts& counts)
{
    std::vector<STake> takes;
    STake sent;
    sent.bytes.assign(request, request + n);
    const bool oneCard = m_rates.faultCard >= 0;
    if (oneCard && reachesFaulty)
        ++counts.faultCardRequests;
    if (!m_rates.AnyRequestFault() || !reachesFaulty) {
        takes.push_back(std::move(sent));
        return takes;
    }

    STake struck = sent;
    struck.reach = oneCard ? EReach::FaultyOnly : EReach::Every;
    int copies = 1;
    bool hit = false;
    // The request --request-drop names is lost without a draw of the rates.
    if (DroppedByKind(kind) || m_draws.Strikes(m_rates.requestDropPercent)) {
        ++counts.requestsLost;
        copies = 0;
        hit = true;
    } else {
        const bool hasData = dataBytes > 0 && dataAt < n && dataBytes <= n - dataAt;
        if (hasData && m_draws.Strikes(m_rates.requestCorruptPercent)) {
            m_draws.Damage(struck.bytes.data() + dataAt, dataBytes);
            ++counts.requestsGarbled;
            hit = true;
        }
        if (m_draws.Strikes(m_rates.requestDoublePercent)) {
            ++counts.requestsDoubled;
            copies = 2;
            hit = true;
        }
        if (m_rates.requestLateMaxMs > 0 && m_draws.Strikes(m_rates.LatePercent())) {
            const uint32_t span = uint32_t(m_rates.requestLateMaxMs - m_rates.requestLateMinMs) + 1;
            struck.delayMs = m_rates.requestLateMinMs + int(m_draws.Below(span));
            if (struck.delayMs > 0) {
                ++counts.requestsLate;
                hit = true;
            }
        }
    }
    if (!hit) {
        takes.push_back(std::move(sent));
        return takes;
    }
    // The healthy cards take the request as it was sent, at once.
    if (oneCard) {
        sent.reach = EReach::AllButFaulty;
        takes.push_back(std::move(sent));
    }
    for (int copy = 0; copy < copies; ++copy)
        takes.push_back(struck);
    return takes;
}

} // namespace cardsim
