#include "rcvop/PortCardSearch.h"

#include <algorithm>
#include <utility>

#include "rcvop/RcvStatusBuilder.h"
#include "tqcommon/Clock.h"

namespace tqctl {

CPortCardSearch::CPortCardSearch(const SOutputMask& port, Ask ask) : m_port(port), m_ask(std::move(ask)) {}

void CPortCardSearch::AddFound(SReceiverStatus card)
{
    const int32_t index = card.index;
    if (index >= 0 && index <= kMaxCard)
        m_cards[index] = std::move(card);
}

void CPortCardSearch::AddUnanswered(int32_t index)
{
    if (index < 0 || index > kMaxCard)
        return;
    ++m_asked[index];
    ++m_unanswered[index];
}

void CPortCardSearch::Run()
{
    int32_t silentInARow = 0;
    for (int32_t k = 0; k <= kMaxCard; ++k) {
        if (m_cards.count(k) != 0) {
            silentInARow = 0;
            continue;
        }
        // Past every card found and every card counted: the first such
        // position may hold a card whose answers were lost, the one after
        // it a card behind one that does not answer.
        const bool pastAll = k >= std::max(m_counted, LastCard() + 1);
        if (pastAll && m_endConfirmed)
            break;
        const bool lookPast = pastAll && silentInARow > 0;
        const bool lossy = m_walkLossy || Lost() > 0;
        const int asks = lookPast ? 1 : pastAll && lossy ? kAsksAtLossyEnd : kAsksPerCard;
        // Nothing was heard of a card here or past it: its first ask waits
        // as long as a card query may take.
        const EAskWait first = pastAll && !lookPast ? EAskWait::Full : EAskWait::Again;
        if (AskAt(k, asks, first)) {
            silentInARow = 0;
            continue;
        }
        ++silentInARow;
        if (silentInARow > kLookPast && k > LastCard())
            break;
    }
}

bool CPortCardSearch::AskAt(int32_t index, int asks, EAskWait first)
{
    const int64_t start = tq::NowMs();
    while (m_asked[index] < asks && tq::NowMs() - start < kAskTimeMs) {
        const EAskWait wait = m_asked[index] == 0 ? first : EAskWait::Again;
        const SRcvCardRecord* record = nullptr;
        const ECardAnswer answer = m_ask(index, wait, record);
        if (answer == ECardAnswer::Answered && record) {
            m_cards[index] = StatusFromRecord(*record, m_port);
            return true;
        }
        ++m_asked[index];
        if (answer == ECardAnswer::Unanswered)
            ++m_unanswered[index];
    }
    return false;
}

std::vector<SReceiverStatus> CPortCardSearch::TakeFound()
{
    std::vector<SReceiverStatus> found;
    found.reserve(m_cards.size());
    for (auto& entry : m_cards)
        found.push_back(std::move(entry.second));
    return found;
}

std::vector<int32_t> CPortCardSearch::Silent() const
{
    std::vector<int32_t> silent;
    for (int32_t k = 0; k < LastCard(); ++k) {
        if (m_cards.count(k) == 0)
            silent.push_back(k);
    }
    return silent;
}

int32_t CPortCardSearch::Lost() const
{
    int32_t lost = 0;
    for (const auto& [index, count] : m_unanswered) {
        if (m_cards.count(index) != 0)
            lost += count;
    }
    return lost;
}

} // namespace tqctl
