// The brightness ratio to receiving cards: its steps, the selection that
// keeps it to the listed cards of a port, the read-back that confirms it
// and the put-back of the cards beside them that a lost selection let it
// reach.
#include "rcvop/CardBrightness.h"

#include <cmath>
#include <limits>
#include <map>

#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "rcvop/CardReadBack.h"
#include "rcvop/CardSelection.h"
#include "rcvop/CardWriteTarget.h"

namespace tqctl {

namespace {

constexpr int32_t kEveryModule = -1;
constexpr float kNotKnown = std::numeric_limits<float>::quiet_NaN();

thread_local SCardWriteOutcome t_lastOutcome;

int32_t StepsOf(float ratio) { return int32_t(std::lround(double(ratio) * kBrightnessSteps)); }

float RatioOf(int32_t steps) { return float(steps) / float(kBrightnessSteps); }

// The card's brightness steps as its record reads back; false when the
// read-back went unanswered.
bool ReadBackSteps(CCardReadBack& reads, int32_t port, int32_t card, int32_t& steps)
{
    SRcvCardRecord record;
    if (!reads.Read(port, card, record))
        return false;
    steps = rcvcard::GetU16(record, rcvcard::kBrightness);
    return true;
}

// The steps the model holds for a card; false when it holds none (or not
// known).
bool HeldSteps(IRcvStatusData* status, const SOutputMask& mask, int32_t card, int32_t& steps)
{
    SReceiverStatus s;
    if (!status || !status->GetRcvStatus(mask, card, s) || !std::isfinite(s.curBrightness))
        return false;
    steps = StepsOf(s.curBrightness);
    return true;
}

// One brightness set on one port: the cards, what each is to hold and what
// each read back last.
class CPortBrightness {
public:
    CPortBrightness(const SCardWriteTarget& t, IRcvStatusData* status, const SOutputMask& mask,
                    const std::set<int32_t>& listed, int32_t wanted, CCardReadBack& reads)
        : m_t(t), m_status(status), m_mask(mask), m_port(mask.globalPortIndex), m_listed(listed), m_wanted(wanted),
          m_reads(reads)
    {
        for (int32_t card : CardsBeside(mask, listed)) {
            m_beside.insert(card);
            int32_t steps = 0;
            if (HeldSteps(status, mask, card, steps) || ReadBackSteps(reads, m_port, card, steps))
                m_before[card] = steps;
        }
    }

    int32_t Run(SCardWriteOutcome& outcome)
    {
        int32_t first = 0;
        std::map<int32_t, std::set<int32_t>> due{{m_wanted, m_listed}};
        for (int32_t round = 1; !due.empty(); ++round) {
            bool sent = false;
            for (const auto& [steps, cards] : due) {
                const int32_t result = SendBrightness(m_t, m_port, cards, RatioOf(steps));
                if (round == 1)
                    first = result;
                if (result < 0) {
                    m_refused.insert(cards.begin(), cards.end());
                    continue;
                }
                sent = true;
                m_sent.insert(steps);
            }
            if (!sent)
                break;
            ReadEveryCard();
            // The last round's read still marks the cards beside it changed.
            due = Due();
            if (round == kSettingRounds)
                due.clear();
        }
        Tally(outcome);
        return first;
    }

private:
    // Every card of the port that a send of this write may have reached.
    void ReadEveryCard()
    {
        m_readBack = true;
        for (const std::set<int32_t>* cards : {&m_listed, &m_beside}) {
            for (int32_t card : *cards) {
                if (m_listed.count(card) != 0 && m_refused.count(card) != 0)
                    continue;
                int32_t steps = 0;
                if (ReadBackSteps(m_reads, m_port, card, steps))
                    m_read[card] = steps;
                else
                    m_read.erase(card);
            }
        }
    }

    // What is to be sent again: the wanted step to a listed card holding
    // another, its own step back to a card beside that holds one this
    // write sent in place of it.
    std::map<int32_t, std::set<int32_t>> Due()
    {
        std::map<int32_t, std::set<int32_t>> due;
        for (int32_t card : m_listed) {
            const auto read = m_read.find(card);
            if (m_refused.count(card) == 0 && read != m_read.end() && read->second != m_wanted)
                due[m_wanted].insert(card);
        }
        for (int32_t card : m_beside) {
            const auto read = m_read.find(card);
            const auto before = m_before.find(card);
            if (read == m_read.end() || before == m_before.end() || read->second == before->second)
                continue;
            if (m_sent.count(read->second) == 0 && m_changed.count(card) == 0)
                continue;   // not this write's step: the model was behind the card
            m_changed.insert(card);
            if (m_refused.count(card) == 0)
                due[before->second].insert(card);
        }
        return due;
    }

    void Tally(SCardWriteOutcome& outcome)
    {
        outcome.cards += int32_t(m_listed.size());
        for (int32_t card : m_listed) {
            const auto read = m_read.find(card);
            if (m_refused.count(card) != 0 && read == m_read.end())
                ++outcome.refused;
            else if (read == m_read.end())
                ++outcome.unanswered;
            else if (read->second == m_wanted)
                ++outcome.confirmed;
            else
                ++outcome.different;
            Record(card);
        }
        for (int32_t card : m_beside) {
            const auto read = m_read.find(card);
            if (m_changed.count(card) != 0) {
                if (read != m_read.end() && read->second == m_before.at(card))
                    ++outcome.putBack;
                else
                    ++outcome.notPutBack;
            } else if (m_readBack && (read == m_read.end() || MayHoldSent(card, read->second))) {
                ++outcome.notChecked;
            }
            Record(card);
        }
    }

    // Whether a card beside the listed ones whose brightness before is not
    // known reads back a step this write sent: it may have taken it.
    bool MayHoldSent(int32_t card, int32_t steps) const
    {
        return m_before.count(card) == 0 && m_sent.count(steps) != 0;
    }

    // The model takes what the card read back last; a card that did not
    // answer since a send went out has a brightness not known.
    void Record(int32_t card)
    {
        if (!m_status || !m_readBack)
            return;
        const auto read = m_read.find(card);
        if (read != m_read.end())
            m_status->SetCurBrightness(m_mask, card, RatioOf(read->second));
        else if (!(m_listed.count(card) != 0 && m_refused.count(card) != 0))
            m_status->SetCurBrightness(m_mask, card, kNotKnown);
    }

    const SCardWriteTarget& m_t;
    IRcvStatusData* m_status;
    SOutputMask m_mask;
    int32_t m_port;
    std::set<int32_t> m_listed;
    std::set<int32_t> m_beside;
    int32_t m_wanted;
    CCardReadBack& m_reads;
    std::map<int32_t, int32_t> m_before;   // the beside cards' steps before, where known
    std::map<int32_t, int32_t> m_read;     // the steps each card read back last
    std::set<int32_t> m_sent;              // steps this write sent
    std::set<int32_t> m_changed;           // beside cards found holding a step this write sent
    std::set<int32_t> m_refused;           // cards a send to was refused
    bool m_readBack = false;               // a send went out and the cards were read back
};

} // namespace

float BrightnessStep(float ratio)
{
    if (!(ratio > 0.0f))
        return 0.0f;
    if (ratio >= 1.0f)
        return 1.0f;
    const double steps = std::floor(double(ratio) * kBrightnessSteps + 0.5);
    return float(steps / kBrightnessSteps);
}

int32_t SendBrightness(const SCardWriteTarget& t, int32_t port, const std::set<int32_t>& listed, float ratio)
{
    return SendToListedCards(t.op, t.link, port, listed,
                             [&] { return t.op->SetModuleBrightRatio(t.link, port, kEveryModule, ratio); });
}

int32_t SetPortBrightness(const SCardWriteTarget& t, IRcvStatusData* status, const SOutputMask& mask,
                          const std::set<int32_t>& listed, float step, CCardReadBack& reads,
                          SCardWriteOutcome& outcome)
{
    CPortBrightness port(t, status, mask, listed, StepsOf(step), reads);
    return port.Run(outcome);
}

int32_t ReadBackUnknownBrightness(const SCardWriteTarget& t, IRcvStatusData* status,
                                  const std::vector<SRcvCardKey>& cards)
{
    int32_t unknown = 0;
    for (const SRcvCardKey& key : cards) {
        SReceiverStatus s;
        if (!status || !status->GetRcvStatus(key.sPortMask, key.index, s) || std::isfinite(s.curBrightness))
            continue;
        SRcvCardRecord* read = nullptr;
        if (t.op->DetectOne(t.link, key.sPortMask.globalPortIndex, key.index, &read) >= 0 && read)
            status->SetCurBrightness(key.sPortMask, key.index, RatioOf(rcvcard::GetU16(*read, rcvcard::kBrightness)));
        else
            ++unknown;
    }
    return unknown;
}

void KeepBrightnessOutcome(const SCardWriteOutcome& outcome) { t_lastOutcome = outcome; }

SCardWriteOutcome LastBrightnessOutcome() { return t_lastOutcome; }

} // namespace tqctl
