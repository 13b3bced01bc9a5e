// Protects the side panel's two long operations while the cards' answers
// are lost, late, garbled or doubled, in both modes, driven as the panel
// drives them: a row says "Succeeded" only for a card that holds what was
// sent (the pack's image in its program area, running; the cabinet type's
// identifiers, luminance and area), the other cards keep what they held,
// the operation ends within its time-outs and succeeds once the fault is off.
#include "CabinetConfigure.h"
#include "FaultCell.h"
#include "FirmwareUpdate.h"
#include "SidePanelSteps.h"

#include <map>
#include <set>

#include <QRegularExpression>
#include "support/CardStateLayout.h"


using namespace selection;
using faults::CFaultOperation;

namespace {

// The box the side panel ends a long operation with counts the failed
// cards by the reasons their rows give: a first sentence ("N receiving
// card(s) of M were not updated[ because they stopped answering].";
// `first` captures N, M, and the end when they all stopped answering),
// then a sentence per reason with its count (`reasons`: its pattern, the
// number in its first capture if it has one, and the reason). A failed row
// without a reason (`done`) is one that stopped answering at the end
// (`unanswered`).
struct SEndBox {
    const char* first;   // the first sentence: its count, its total, and (3) set when they all stopped answering
    std::vector<std::pair<const char*, int32_t>> reasons;
    int32_t unanswered;
    int32_t done;
};
void CheckEndBox(const SEndBox& texts, const SPanelAnswer& box, std::map<int32_t, int> faults, int failed,
                 int total)
{
    const std::string shown = (box.text + (box.reason.isEmpty() ? QString() : QStringLiteral(" ") + box.reason)).toStdString();
    const QRegularExpression first{QLatin1String(texts.first)};
    const QRegularExpressionMatch told = first.match(box.text);
    ASSERT_TRUE(told.hasMatch()) << "the panel's box: \"" << shown << "\"";
    EXPECT_EQ(told.captured(1).toInt(), failed) << shown;
    EXPECT_EQ(told.captured(2).toInt(), total) << shown;
    std::map<int32_t, int> counted;
    if (!told.captured(3).isEmpty()) {
        counted[texts.unanswered] = told.captured(1).toInt();
    } else {
        QString rest = box.reason;
        for (const auto& [pattern, fault] : texts.reasons) {
            const QRegularExpression sentence{QLatin1String(pattern)};
            const QRegularExpressionMatch count = sentence.match(rest);
            if (!count.hasMatch())
                continue;
            counted[fault] = sentence.captureCount() > 0 ? count.captured(1).toInt() : std::max(faults[fault], 1);
            rest.remove(count.capturedStart(), count.capturedLength());
        }
        EXPECT_TRUE(rest.trimmed().isEmpty()) << "the box gives a reason it has no text of: \"" << shown << "\"";
    }
    faults[texts.unanswered] += faults[texts.done];
    faults.erase(texts.done);
    for (auto it = faults.begin(); it != faults.end();)
        it = it->second == 0 ? faults.erase(it) : std::next(it);
    EXPECT_EQ(counted, faults) << "the box's counts by reason are not the rows' reasons: \"" << shown << "\"";
}

using I = IRcvOperationControl;
const SEndBox kUpdateBox = {"^(\\d+) receiving cards? of (\\d+) (?:was|were) not updated( because (?:it|they) stopped "
                            "answering)?\\.$",
                            {{"Not answering since the image went out: (\\d+)\\.", I::enUpgradeUnanswered},
                             {"Sends refused: (\\d+)\\.", I::enUpgradeRefused},
                             {"Answering without running the new firmware: (\\d+)\\.", I::enUpgradeNotRunning},
                             {"Reading back other than the image: (\\d+)\\.", I::enUpgradeNotHeld},
                             {"The firmware file failed its check: nothing was sent\\.", I::enUpgradeNotSent}},
                            I::enUpgradeUnanswered,
                            I::enUpgradeDone};
const SEndBox kConfigureBox = {"^(\\d+) receiving cards? of (\\d+) (?:(?:was|were) not configured|(?:is|are) not known to "
                               "be configured(: (?:it|they) stopped answering))\\.$",
                               {{"Not answering: (\\d+)\\.", I::enCardUnanswered},
                                {"Writes refused: (\\d+)\\.", I::enCardRefused},
                                {"Read back different: (\\d+)\\.", I::enCardReadBackDifferent},
                                {"Half-written: (\\d+); configure (?:it|them) again to repair (?:it|them)\\.", I::enCardHalfWritten}},
                               I::enCardUnanswered,
                               I::enCardConfigured};

uint64_t Count(const std::map<std::string, uint64_t>& counts, const char* name)
{
    const auto count = counts.find(name);
    return count == counts.end() ? 0 : count->second;
}

// As the side panel's Update firmware. The update's checks (the cards'
// update information, the pack) run on a clean line: the simulators hold
// the fault back until the first pack that turns upgrade mode on, so that
// the transfer, its finish and the closing detection meet it. A card told
// updated runs the image and holds it; a card told failed has a reason
// its card bears out, and the panel's box at the end counts the failed
// cards by those reasons.
class CFirmwareUpdateOperation : public CForwardedOperation<CFaultOperation> {
public:
    CFirmwareUpdateOperation() : CFirmwareUpdateOperation(new CFirmwareUpdate(true)) {}
    std::chrono::seconds Bound() const override { return std::chrono::seconds(150); }
    // The image's first flash pack: the cards the simulators start take
    // the image by flash packs (their update information says so).
    std::string FaultsFrom() const override { return "26"; }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        ASSERT_NO_FATAL_FAILURE(CForwardedOperation::Run(scene, selected));
        CRcvOperationControl& op = scene.Control();
        std::map<int32_t, int> faults;
        int failed = 0;
        for (const SRcvCardKey& key : selected) {
            const int32_t fault = op.GetUpgradeCardFault(key);
            if (results[key]) {
                EXPECT_EQ(fault, I::enUpgradeDone) << selection::Place(key) << " told updated, with a reason";
            }
            m_faults[selection::PlaceOf(key)] = fault;
            if (!results[key]) {
                ++failed;
                ++faults[fault];
            }
        }
        const SPanelAnswer box = UpdateEndInPanel(op);
        m_box = (box.text + (box.reason.isEmpty() ? QString() : QStringLiteral(" ") + box.reason)).toStdString();
        EXPECT_TRUE(box.offered) << "the panel shows no box at the end of the update";
        EXPECT_EQ(box.passed, failed == 0) << "the panel's box: \"" << m_box << "\"";
        if (failed != 0) {
            ASSERT_NO_FATAL_FAILURE(CheckEndBox(kUpdateBox, box, faults, failed, int(selected.size())));
        }
    }
    std::string Told(const SRcvCardKey& key) const override
    {
        const auto fault = m_faults.find(selection::PlaceOf(key));
        return "reason " + std::to_string(fault == m_faults.end() ? -1 : fault->second) + "; the panel's box: " + m_box;
    }
    // A failure's reason is true of the card as it is after the update.
    std::vector<std::string> Untrue(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                    const cardsim::SSimCard& after, bool told) override
    {
        if (told)
            return Check(key, before, after);
        const bool runs = (after.detect.bytes[cardlayout::kRecordStatus] & 0x03) == 0x03;
        const bool holds = m_update->HoldsImage(after);
        const bool took = Check(key, before, after).empty();
        // Answers the fault kept from the program, of any kind.
        const uint64_t hidden = Count(struck, "answers-lost") + Count(struck, "answers-late") +
                                Count(struck, "requests-lost") + Count(struck, "requests-garbled") +
                                Count(struck, "silent-frames");
        switch (m_faults[selection::PlaceOf(key)]) {
        case I::enUpgradeDone:
        case I::enUpgradeUnanswered:
            if (hidden == 0)
                return {"told not answering, while the fault kept no answer from the program"};
            return {};
        case I::enUpgradeRefused:
            if (took)
                return {"told its sends refused, while it runs the image and holds it"};
            return {};
        case I::enUpgradeNotRunning:
            if (runs)
                return {"told not running its program, while it runs it (status " +
                        std::to_string(after.detect.bytes[cardlayout::kRecordStatus]) + ")"};
            return {};
        case I::enUpgradeNotHeld:
            if (holds)
                return {"told reading back other than the image, while its program area holds the image"};
            return {};
        case I::enUpgradeNotSent:
            return {"told the image failed its check, while the image is sound"};
        default:
            return {"told failed with a reason of no meaning: " + std::to_string(m_faults[selection::PlaceOf(key)])};
        }
    }

private:
    explicit CFirmwareUpdateOperation(CFirmwareUpdate* update)
        : CForwardedOperation(std::unique_ptr<COperation>(update)), m_update(update)
    {
    }
    CFirmwareUpdate* m_update;   // held by the base
    std::string m_box;                      // the panel's box at the end
    std::map<SRcvCardKey, int32_t> m_faults;   // by place, of the last run
};

// A card's flash pages but the colour block's (whose parameter id the
// configuration writes as its modules took it, which may differ run to run).
using FlashPages = std::map<uint16_t, cardsim::Page>;
FlashPages PagesOf(const cardsim::SSimCard& card)
{
    FlashPages pages;
    for (const auto& [key, page] : card.flash) {
        if ((key >> 8) != cardlayout::kColourBlock)
            pages[key] = page;
    }
    return pages;
}

// Of the pages a configuration changes on a card (those a clean one leaves
// other than the card held before), how many `now` holds as that one left
// them, and how many not.
struct SPagesHeld {
    size_t held = 0;
    size_t notHeld = 0;
};
SPagesHeld PagesHeld(const FlashPages& before, const FlashPages& clean, const FlashPages& now)
{
    cardsim::Page erased;
    erased.fill(0xFF);
    auto at = [&erased](const FlashPages& pages, uint16_t key) {
        const auto it = pages.find(key);
        return it == pages.end() ? erased : it->second;
    };
    std::set<uint16_t> keys;
    for (const FlashPages* pages : {&before, &clean, &now})
        for (const auto& entry : *pages)
            keys.insert(entry.first);
    SPagesHeld counted;
    for (uint16_t key : keys) {
        if (at(clean, key) == at(before, key))
            continue;
        if (at(now, key) == at(clean, key))
            ++counted.held;
        else
            ++counted.notHeld;
    }
    return counted;
}

class CConfigureOperation : public CFaultOperation {
public:
    std::chrono::seconds Bound() const override { return std::chrono::seconds(150); }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        ASSERT_NO_FATAL_FAILURE(ConfigureCabinetType(scene));
        CRcvOperationControl& op = scene.Control();
        ++m_runs;
        std::map<int32_t, int> faults;
        int failed = 0;
        for (const SRcvCardKey& key : selected) {
            results[key] = op.GetRcvOperationResult(key) == 0;
            // Every failed row has its reason.
            const int32_t fault = op.GetConfigCardFault(key);
            EXPECT_EQ(fault == IRcvOperationControl::enCardConfigured, results[key])
                << selection::Place(key) << " result " << op.GetRcvOperationResult(key) << ", fault " << fault;
            if (m_runs == 1)
                m_faults[selection::PlaceOf(key)] = fault;
            if (!results[key]) {
                ++failed;
                ++faults[fault];
            }
        }
        // The panel's box at the end counts the failed cards by the reasons
        // their rows give (each row's reason is checked against its card's
        // pages in Check).
        const SPanelAnswer box = ConfigurationEndInPanel(op);
        m_box = (box.text + (box.reason.isEmpty() ? QString() : QStringLiteral(" ") + box.reason)).toStdString();
        EXPECT_EQ(box.passed, failed == 0) << "the panel's box: \"" << m_box << "\"";
        if (failed != 0) {
            ASSERT_NO_FATAL_FAILURE(CheckEndBox(kConfigureBox, box, faults, failed, int(selected.size())));
        }
    }
    std::string Told(const SRcvCardKey& key) const override
    {
        const auto fault = m_faults.find(selection::PlaceOf(key));
        return "fault " + std::to_string(fault == m_faults.end() ? -1 : fault->second) + "; the panel's box: " + m_box;
    }
    // A failure under the fault is judged once a clean configuration has
    // shown what the card would hold (in the Check of that run).
    std::vector<std::string> Untrue(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                    const cardsim::SSimCard& after, bool told) override
    {
        if (told)
            return Check(key, before, after);
        m_failedPages[key] = PagesOf(after);
        return {};
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong = CabinetTypeDifferences(after);
        if (m_runs == 1) {
            m_toldPages[key] = PagesOf(after);
            return wrong;
        }
        // `after` is what a configuration leaves: a card told configured
        // under the fault held the same, a half-written one part of it, one
        // read back different none of it.
        const FlashPages clean = PagesOf(after);
        const auto told = m_toldPages.find(key);
        if (told != m_toldPages.end()) {
            const SPagesHeld held = PagesHeld(PagesOf(before), clean, told->second);
            if (held.notHeld != 0)
                wrong.push_back("told configured under the fault, it held " + std::to_string(held.notHeld) +
                                " pages other than a configuration leaves");
        }
        const auto failed = m_failedPages.find(key);
        if (failed != m_failedPages.end()) {
            const SPagesHeld held = PagesHeld(PagesOf(before), clean, failed->second);
            switch (m_faults[key]) {
            case IRcvOperationControl::enCardHalfWritten:
                if (held.held == 0)
                    wrong.push_back("told half-written under the fault, it held none of the new pages");
                break;
            case IRcvOperationControl::enCardReadBackDifferent:
                if (held.held != 0)
                    wrong.push_back("told it read back none of what was sent, it held " +
                                    std::to_string(held.held) + " of the new pages");
                break;
            default:
                break;   // unanswered or refused: what it held was not known
            }
        }
        return wrong;
    }

private:
    int m_runs = 0;
    std::string m_box;                                 // the panel's box at the end
    std::map<SRcvCardKey, int32_t> m_faults;           // by place, under the fault
    std::map<SRcvCardKey, FlashPages> m_toldPages;     // under the fault: cards told configured
    std::map<SRcvCardKey, FlashPages> m_failedPages;   // under the fault: cards told failed
};

} // namespace

#define LONG_FAULT_ROWS(FAULT)                                                                                        \
    FAULT_CELL(FAULT, Network, FirmwareUpdate)                                                                        \
    FAULT_CELL(FAULT, Network, Configure)                                                                             \
    FAULT_CELL(FAULT, Processor, FirmwareUpdate)                                                                      \
    FAULT_CELL(FAULT, Processor, Configure)

// The long operations take some 25 s a cell: they run under the faults
// that strike them differently (answers lost at the higher rate, late past
// their waits, doubled, none at all); the lower rate, the short delay, the
// garbled answers and the silent card strike them as the higher rate or no
// answer does, and the short operations' rows cover those.
LONG_FAULT_ROWS(DropForty)
LONG_FAULT_ROWS(LateLong)
LONG_FAULT_ROWS(Doubled)
LONG_FAULT_ROWS(AllLost)
// Requests lost, doubled and garbled on their way: the sends that wait for
// no answer (the layout and parameter pages, the image's packs) meet them
// as they meet no answer fault.
LONG_FAULT_ROWS(RequestsLost)
LONG_FAULT_ROWS(RequestsDoubled)
LONG_FAULT_ROWS(RequestsGarbled)
// The configuration with one faulty card among healthy ones (the
// selection's second card; the first configured beside it). Not run, for
// the suite's time: the firmware update with one faulty card (its transfer
// meets that card's lost frames as the lost-request and lost-answer cells
// meet them), and both long operations under answers garbled in their
// data (some 30 s a mode each; a read-back answer damaged reads as a page
// read back different, which the lost and garbled request cells give; the
// update's checks read the cards' records on a clean line).
FAULT_CELL(OneCardFaulty, Network, Configure)
FAULT_CELL(OneCardFaulty, Processor, Configure)
