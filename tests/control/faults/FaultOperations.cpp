// Protects every card operation against cards that lose, delay, garble or
// double their answers, against requests lost, doubled or garbled on their
// way, and against one faulty card among healthy ones, in both modes: the
// program tells success only for a card that holds what was sent (decoded
// from its state file), gives only reasons the cards bear out, leaves the
// cards not selected as they were, ends within its time-outs, and succeeds
// again once the fault is gone. Each operation is driven through its window
// or panel (the module S/N window, the side panel's S/N field) or as it
// drives the control.
#include "CardListWindow.h"
#include "CardSettings.h"
#include "FaultCell.h"
#include "ModuleBlocks.h"
#include "ModuleOperations.h"
#include "ModuleSerialWindow.h"

#include "tqcommon/ByteReader.h"
#include "CardChain.h"

#include <cmath>
#include <map>
#include <set>

#include <QRegularExpression>
#include "support/CardStateLayout.h"

using namespace selection;
using faults::CFaultOperation;

namespace {

// This table's own values, apart from the selection table's: the module
// S/Ns and current gains of the run under the fault, and of the run after
// it (the S/N window offers Save only for S/Ns other than the cards hold;
// the gains of the second run show that its write took).
const std::string kModuleSerialTags[] = {"FLTP", "FLTQ"};
constexpr int32_t kGainOffsets[] = {500, 600};

// The module windows and the serial-number field serve one card: the
// middle one (the third card, which falls silent part way, is not it).
class COneCardOperation : public CFaultOperation {
public:
    ESelection Selection() const override { return ESelection::AMiddleCardAlone; }
};

// --- detection ---------------------------------------------------------------------------

// The detection, then the main window as the operator sees it (its card
// list and the lines under it, CardListWindow.h). What the list and the
// lines say is true of the cards and of what the fault struck: the count
// is of the cards listed; a card listed is one that is there, and a row
// "No answer" a place the search looked past; a card named as not
// answering is on the chain, unlisted, with a card listed after it on its
// port; the queries, answers told late and answers told garbled are at
// most what the simulators counted of their kind; and a card missing from
// the list before a card listed is told by some line under it.
class CDetectionOperation : public CFaultOperation {
public:
    ESelection Selection() const override { return ESelection::EveryCard; }
    bool Detects() const override { return true; }
    std::string Told(const SRcvCardKey&) const override { return m_view.lines.join(QStringLiteral(" / ")).toStdString(); }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        m_network = scene.NetworkMode();
        m_underFault = faulty;
        m_listed = scene.Detect();
        for (const SRcvCardKey& key : m_listed) {
            const bool known = std::any_of(selected.begin(), selected.end(),
                                           [&key](const SRcvCardKey& s) { return PlaceOf(s) == PlaceOf(key); });
            EXPECT_TRUE(known) << "the detection lists a card that is not there: " << Place(key);
        }
        for (const SRcvCardKey& key : selected)
            results[key] = Listed(key);
        m_view = faults::CardListInWindow(scene.Control(), m_network);
        ASSERT_TRUE(m_view.built) << "the main window holds no card list";
        m_chain.clear();
        for (const auto& entry : scene.Before())
            m_chain.insert(PlaceOf(entry.first));
        if (!faulty) {
            // Once the fault is off the lines tell nothing that is not so;
            // an answer the fault sent late may still come to the first
            // detection after it (the simulators' counts of that run).
            std::map<std::string, uint64_t> carried;
            if (const auto late = struck.find("answers-late"); late != struck.end())
                carried.insert(*late);
            const std::vector<std::string> wrong = Against(carried);
            EXPECT_TRUE(wrong.empty()) << "once the fault is off:" << Lines(wrong);
        }
    }
    // A listed card is one that is there; a detection changes nothing.
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return Differences(before, after);
    }
    std::vector<std::string> UntrueOfTheRun(const CardStates&) override { return Against(struck); }

private:
    bool Listed(const SRcvCardKey& key) const
    {
        return std::any_of(m_listed.begin(), m_listed.end(),
                           [&key](const SRcvCardKey& l) { return PlaceOf(l) == PlaceOf(key); });
    }
    static uint64_t Count(const std::map<std::string, uint64_t>& counts, const char* name)
    {
        const auto count = counts.find(name);
        return count == counts.end() ? 0 : count->second;
    }
    // Whether a card after `key` on its port is listed: the chain goes on
    // past it, which the program knows.
    bool ListedAfter(const SRcvCardKey& key) const
    {
        return std::any_of(m_listed.begin(), m_listed.end(), [&key](const SRcvCardKey& l) {
            return l.sPortMask.globalPortIndex == key.sPortMask.globalPortIndex && l.index > key.index;
        });
    }
    // What the list and its lines say that the cards and `counts` (the
    // simulators' counts of what struck) do not bear out.
    std::vector<std::string> Against(const std::map<std::string, uint64_t>& counts) const
    {
        std::vector<std::string> wrong;
        const std::string shown = "\"" + m_view.lines.join(QStringLiteral(" / ")).toStdString() + "\"";
        // Answers the fault kept from the program, of any kind.
        const uint64_t hidden = Count(counts, "answers-lost") + Count(counts, "answers-late") +
                                Count(counts, "answers-garbled") + Count(counts, "requests-lost") +
                                Count(counts, "requests-garbled") + Count(counts, "silent-frames");
        static const QRegularExpression countLine(QStringLiteral("^Receiver count: (\\d+)$"));
        static const QRegularExpression silentCard(
            QStringLiteral("^Card (\\d+)(?: of port (\\d+))? does not answer; the cards after it were asked\\.$"));
        static const QRegularExpression missing(QStringLiteral(
            "^(?:Some cards|A card) may be missing: (\\d+) card quer(?:y was|ies were) not answered\\.$"));
        static const QRegularExpression late(QStringLiteral(
            "^(?:Some cards answer|A card answers) too late: (\\d+) answers? came after the wait\\.$"));
        static const QRegularExpression garbled(QStringLiteral(
            "^(?:Some card answers|A card answer) could not be read: (\\d+) answers? (?:was|were) garbled\\.$"));
        const QRegularExpressionMatch counted = countLine.match(m_view.lines.value(0));
        if (!counted.hasMatch() || counted.captured(1).toInt() != int(m_listed.size()))
            wrong.push_back(shown + ": the list holds " + std::to_string(m_listed.size()) + " cards");
        std::set<SRcvCardKey> toldSilent;
        for (int i = 1; i < m_view.lines.size(); ++i) {
            const QString& line = m_view.lines.at(i);
            const std::string quoted = "\"" + line.toStdString() + "\"";
            QRegularExpressionMatch match;
            if (line == QLatin1String("The processor does not answer its card queries in time.")) {
                if (m_network || !m_listed.empty())
                    wrong.push_back(quoted + ", while cards are listed or in network-interface mode");
            } else if ((match = silentCard.match(line)).hasMatch()) {
                const bool portNamed = !match.captured(2).isEmpty();
                const SRcvCardKey key = PlaceKey(portNamed ? match.captured(2).toInt() - 1 : 0, match.captured(1).toInt() - 1);
                toldSilent.insert(key);
                const bool after = ListedAfter(key);
                if (portNamed == m_network || m_chain.count(key) == 0 || Listed(key) || !after || hidden == 0)
                    wrong.push_back(quoted + ": " + Place(key) + " is " +
                                    (m_chain.count(key) == 0 ? "no card of the chain"
                                     : Listed(key)           ? "listed"
                                     : !after                ? "not followed by a card listed"
                                                             : "there, and the fault kept no answer from the program"));
            } else if ((match = missing.match(line)).hasMatch()) {
                if (uint64_t(match.captured(1).toInt()) > hidden)
                    wrong.push_back(quoted + ": the simulators kept " + std::to_string(hidden) + " answers back");
            } else if ((match = late.match(line)).hasMatch()) {
                if (uint64_t(match.captured(1).toInt()) > Count(counts, "answers-late"))
                    wrong.push_back(quoted + ": the simulators sent " + std::to_string(Count(counts, "answers-late")) +
                                    " answers late");
            } else if ((match = garbled.match(line)).hasMatch()) {
                if (uint64_t(match.captured(1).toInt()) > Count(counts, "answers-garbled"))
                    wrong.push_back(quoted + ": the simulators garbled " +
                                    std::to_string(Count(counts, "answers-garbled")) + " answers");
            } else {
                wrong.push_back(quoted + ": a line the window has no text of");
            }
        }
        // The rows: the cards listed, and a row "No answer" for each place
        // a line names.
        std::set<SRcvCardKey> rowsListed;
        std::set<SRcvCardKey> rowsSilent;
        for (const faults::SCardListRow& row : m_view.rows) {
            const SRcvCardKey key = PlaceKey(m_network ? 0 : row.port - 1, row.position - 1);
            (row.type == QLatin1String("No answer") ? rowsSilent : rowsListed).insert(key);
        }
        std::set<SRcvCardKey> listed;
        for (const SRcvCardKey& key : m_listed)
            listed.insert(PlaceOf(key));
        if (rowsListed != listed)
            wrong.push_back("the list's rows show " + std::to_string(rowsListed.size()) + " cards, not the " +
                            std::to_string(listed.size()) + " detected");
        if (rowsSilent != toldSilent)
            wrong.push_back("the list shows " + std::to_string(rowsSilent.size()) + " rows \"No answer\", the lines under it name " +
                            std::to_string(toldSilent.size()) + " cards that do not answer");
        // A card missing before one listed is told (a card missing at the
        // end of its port is one the program cannot know of).
        for (const SRcvCardKey& key : m_chain) {
            if (!Listed(key) && ListedAfter(key) && m_view.lines.size() < 2)
                wrong.push_back(shown + ": " + Place(key) + " is missing from the list before a card listed, and "
                                "nothing under it says so");
        }
        // A silent card in the middle: every other card listed, and its
        // place named.
        for (const SRcvCardKey& key : m_underFault ? silent : std::vector<SRcvCardKey>{}) {
            if (toldSilent.count(PlaceOf(key)) == 0)
                wrong.push_back(shown + ": " + Place(key) + ", which never answers, is not named");
            for (const SRcvCardKey& card : m_chain) {
                if (PlaceOf(card) != PlaceOf(key) && !Listed(card))
                    wrong.push_back(Place(card) + ", which answers, is not listed beside the silent " + Place(key));
            }
        }
        return wrong;
    }

    bool m_network = true;
    bool m_underFault = false;   // the last run was under the fault
    std::vector<SRcvCardKey> m_listed;
    std::set<SRcvCardKey> m_chain;   // every card the simulators hold, by place
    faults::SCardListView m_view;
};

// --- brightness, test pattern, calibration mode (CardSettings.h) ----------------------

// Each is read back from every card and sent again by the card's index,
// every card of its port selected first.
#define FAULT_SETTING(NAME)                                                                                           \
    class C##NAME##Operation : public CForwardedOperation<CFaultOperation> {                                         \
    public:                                                                                                          \
        C##NAME##Operation() : CForwardedOperation(std::make_unique<C##NAME>()) {}                                   \
        bool WritesAgainSelected() const override { return true; }                                                   \
    };
FAULT_SETTING(TestPattern)
FAULT_SETTING(CalibrationMode)

// The brightness is told set only where the card holds it, and a card the
// program then records (and the panel shows) at the brightness sent holds
// it too, whatever it was told: a failure leaves the model at what the card
// read back or, unanswered, at what it had.
class CBrightnessOperation : public CForwardedOperation<CFaultOperation> {
public:
    CBrightnessOperation() : CForwardedOperation(std::make_unique<CBrightness>()) {}
    // Its selection of the chosen cards goes out four times, and a card
    // that reads back another brightness is sent it again by its index.
    bool WritesAgainSelected() const override { return true; }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        CForwardedOperation::Run(scene, selected);
        m_recorded.clear();
        for (const SRcvCardKey& key : selected) {
            SReceiverStatus status;
            if (scene.Status(key, status))
                m_recorded[PlaceOf(key)] = uint16_t(std::lround(status.curBrightness * 4096.0f));
        }
    }
    std::vector<std::string> Untrue(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                    const cardsim::SSimCard& after, bool told) override
    {
        std::vector<std::string> wrong = CFaultOperation::Untrue(key, before, after, told);
        const uint16_t held = tq::LoadU16LE(after.detect.bytes + cardlayout::kRecordBrightness);
        const auto recorded = m_recorded.find(key);
        if (recorded != m_recorded.end() && recorded->second == CBrightness::kSentSteps &&
            held != CBrightness::kSentSteps)
            wrong.push_back("the program records the brightness sent, while the card holds " + std::to_string(held) +
                            " steps");
        return wrong;
    }

private:
    std::map<SRcvCardKey, uint16_t> m_recorded;
};

// --- cabinet serial number -------------------------------------------------------------------------

QString CardSerialOf(const SRcvCardKey& key) { return CabinetSerialOf(key, QStringLiteral("FLT")); }

// As the side panel's S/N field and Write (SidePanelSteps.h). A failure's
// reason is true of the card: the panel says the card reads back another
// S/N only where it does not hold the S/N typed.
class CCabinetSerialOperation : public COneCardOperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        for (const SRcvCardKey& key : selected) {
            const SPanelAnswer answer = WriteCabinetSerial(scene, CardSerialOf(key));
            EXPECT_TRUE(answer.offered) << "the panel offers no S/N field for " << Place(key);
            results[key] = answer.passed;
            m_answers[PlaceOf(key)] = answer;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return CabinetSerialDifferences(CardSerialOf(key).toStdString(), before, after);
    }
    std::vector<std::string> Untrue(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                    const cardsim::SSimCard& after, bool told) override
    {
        if (told)
            return Check(key, before, after);
        const SPanelAnswer& answer = m_answers[PlaceOf(key)];
        const std::string text = (answer.text + " / " + answer.reason).toStdString();
        if (answer.text != QLatin1String("Failed to write cabinet S/N."))
            return {"the panel fails the write with \"" + text + "\""};
        if (answer.reason == QLatin1String("The cabinet does not confirm the write.") ||
            answer.reason == QLatin1String("The cabinet does not answer the read-back."))
            return {};
        if (answer.reason == QLatin1String("The cabinet reads back another S/N.")) {
            if (HeldCabinetSerial(after) == CardSerialOf(key).toStdString())
                return {"\"" + text + "\", while the card holds the S/N typed"};
            return {};
        }
        return {"the panel fails the write with a reason it has no text of: \"" + text + "\""};
    }

    std::string Told(const SRcvCardKey& key) const override
    {
        const auto answer = m_answers.find(PlaceOf(key));
        return answer == m_answers.end() ? std::string() : answer->second.reason.toStdString();
    }

private:
    std::map<SRcvCardKey, SPanelAnswer> m_answers;   // by place
};

// --- gamut write -------------------------------------------------------------------------------------

const SPColorGamutInfo kOrigin = GamutOf(10.0f);
const SPColorGamutInfo kTarget = GamutOf(0.25f);

class CGamutWriteOperation : public CFaultOperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the gamut window's Write: each card's gamut and its valid
        // modules', the link command, then every card read back.
        const bool success = WriteGamuts(scene, selected, kOrigin, kTarget);
        for (const SRcvCardKey& key : selected) {
            const bool held = GamutsReadBack(scene, key, kOrigin, kTarget);
            results[key] = success && held;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return GamutWriteDifferences(before, after, kOrigin, kTarget);
    }
};

// --- gamut read ------------------------------------------------------------------------------------------

// As the Tools entry: the gamuts of the selected cards read, then the
// window shows each card's record, or no value at all when the read counts
// cards that did not answer. What is shown is what the card holds: its
// gamut block, and each module of the card's module table its records
// (decoded from its state file); a card whose record the read left as it
// was is one the read counts as unanswered.
class CGamutReadOperation : public CFaultOperation {
public:
    Seed Seeding() override { return SeedGamuts; }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        m_before.clear();
        for (const SRcvCardKey& key : selected) {
            SReceiverStatus status;
            if (scene.Status(key, status))
                m_before[PlaceOf(key)] = status;
        }
        m_unanswered = scene.Control().DetectColorGamut();
        m_shown.clear();
        for (const SRcvCardKey& key : selected) {
            SReceiverStatus status;
            if (scene.Status(key, status))
                m_shown[PlaceOf(key)] = status;
            // The window shows values only after a read every card answered.
            results[key] = m_unanswered == 0;
        }
        EXPECT_GE(m_unanswered, 0);
        EXPECT_LE(m_unanswered, int32_t(selected.size())) << "more cards told unanswered than were read";
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return Joined(Differences(before, after), ShownAgainst(key, after, true));
    }
    std::vector<std::string> Untrue(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                    const cardsim::SSimCard& after, bool told) override
    {
        return Joined(Differences(before, after), ShownAgainst(key, after, told));
    }
    std::string Told(const SRcvCardKey&) const override
    {
        return std::to_string(m_unanswered) + " cards told unanswered";
    }

private:
    // What the card's record shows that the card does not hold; a record the
    // read left as it was is wrong where the read was told answered.
    std::vector<std::string> ShownAgainst(const SRcvCardKey& key, const cardsim::SSimCard& card, bool answered) const
    {
        const auto shown = m_shown.find(PlaceOf(key));
        if (shown == m_shown.end())
            return {"the program holds no record of the card"};
        const SReceiverStatus& status = shown->second;
        std::vector<std::string> wrong = HeldAgainst(status, card);
        const auto was = m_before.find(PlaceOf(key));
        const bool left = was != m_before.end() && was->second.origin == status.origin &&
                          was->second.after == status.after && was->second.moduleInfos == status.moduleInfos;
        if (wrong.empty() || !left)
            return wrong;
        if (answered)
            return Joined({"the read was told answered, yet it left the card's record as it was"}, wrong);
        return {};
    }
    // What the record shows that the card does not hold.
    static std::vector<std::string> HeldAgainst(const SReceiverStatus& status, const cardsim::SSimCard& card)
    {
        std::vector<std::string> wrong;
        const std::vector<uint8_t> block = MemoryBytes(card, kGamutBlock, 0, 96);
        if (!(status.origin == GamutFromBytes(block.data())) || !(status.after == GamutFromBytes(block.data() + 48)))
            wrong.push_back("the card's gamuts shown are not those of its gamut block: origin red " +
                            std::to_string(status.origin.rb) + " where it holds " +
                            std::to_string(GamutFromBytes(block.data()).rb));
        const Modules modules = ModulesOf(card);
        for (const SModuleEntry& m : ModuleTableOf(card)) {
            const std::string name = "module " + std::to_string(m.index) + "/" + std::to_string(m.group);
            const auto shownModule = std::find_if(status.moduleInfos.begin(), status.moduleInfos.end(), [&m](const auto& e) {
                return e.second.bValid && e.second.jxIndex == m.index && e.second.inIndex == m.group;
            });
            if (shownModule == status.moduleInfos.end()) {
                wrong.push_back(name + " of the card's module table is not shown");
                continue;
            }
            const SModuleMemory& memory = modules.at(uint16_t(m.index << 8 | m.group));
            std::vector<uint8_t> origin;
            std::vector<uint8_t> target;
            if (!RecordOfPage(memory.ReadPage(uint16_t(kOriginGamutSector << 8)), origin) ||
                !RecordOfPage(memory.ReadPage(uint16_t(kAfterGamutSector << 8)), target)) {
                wrong.push_back(name + " holds no gamut records, yet gamuts are shown");
                continue;
            }
            if (!(shownModule->second.origin == GamutFromBytes(origin.data())) ||
                !(shownModule->second.after == GamutFromBytes(target.data())))
                wrong.push_back(name + " shows gamuts it does not hold: origin red " +
                                std::to_string(shownModule->second.origin.rb) + " after red " +
                                std::to_string(shownModule->second.after.rb) + " where it holds " +
                                std::to_string(GamutFromBytes(origin.data()).rb) + " and " +
                                std::to_string(GamutFromBytes(target.data()).rb));
        }
        for (const auto& entry : status.moduleInfos) {
            const SPModuleInfo& module = entry.second;
            const auto& table = ModuleTableOf(card);
            if (module.bValid && std::none_of(table.begin(), table.end(), [&module](const SModuleEntry& m) {
                    return m.index == module.jxIndex && m.group == module.inIndex;
                }))
                wrong.push_back("module " + std::to_string(module.jxIndex) + "/" + std::to_string(module.inIndex) +
                                " is shown, which the card's module table does not hold");
        }
        return wrong;
    }
    int32_t m_unanswered = 0;
    std::map<SRcvCardKey, SReceiverStatus> m_before;   // by place, before the read
    std::map<SRcvCardKey, SReceiverStatus> m_shown;    // by place, after it
};

// --- module serial numbers ---------------------------------------------------------------------------------


// As the module S/N window's Save (ModuleSerialWindow.h): the window opens
// on the card on a clean line (its opening read shows the modules), the
// fault comes on, Save. Its answer is success only where every module
// holds its S/N, and a reason it gives is true of the card: the modules it
// counts as not holding the S/N typed do not, those it says did not answer
// the read-back make up the rest, and it counts the card's modules.
class CModuleSerialOperation : public COneCardOperation {
public:
    bool SwitchesFaultItself() const override { return true; }
    bool WritesAgainSelected() const override { return true; }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        m_tag = kModuleSerialTags[faulty ? 0 : 1];
        for (const SRcvCardKey& key : selected) {
            const SModuleSerialSave save = SaveModuleSerials(
                scene.Control(), key.sPortMask.globalPortIndex, key.index,
                [this, &key](int index, int group) { return ModuleSerialOf(m_tag, key, index, group); },
                [this]() { FaultOn(); });
            EXPECT_TRUE(save.offered) << "the window's opening read on a clean line shows no module of "
                                      << Place(key);
            results[key] = save.passed;
            m_saves[PlaceOf(key)] = save;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return ModuleSerialDifferences(m_tag, key, before, after);
    }
    std::vector<std::string> Untrue(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                    const cardsim::SSimCard& after, bool told) override
    {
        if (told)
            return Check(key, before, after);
        const auto save = m_saves.find(PlaceOf(key));
        if (save == m_saves.end() || !save->second.offered)
            return {};
        const QString& text = save->second.reason;
        const SModuleSerialReason reason = ParseModuleSerialReason(text);
        if (!reason.known)
            return {"the window fails with a reason it has no text of: \"" + text.toStdString() + "\""};
        if (reason.cardUnanswered || reason.notSent)
            return {};
        // The card's modules, and those that do not hold their S/N.
        const Modules modules = ModulesOf(after);
        int notHolding = 0;
        for (const auto& [moduleKey, module] : modules) {
            const std::string serial = ModuleSerialOf(m_tag, key, moduleKey >> 8, moduleKey & 0xFF);
            std::vector<uint8_t> record(16, 0);
            std::copy(serial.begin(), serial.end(), record.begin());
            if (module.ReadPage(uint16_t(kSerialSector << 8)) != ModuleRecordPage(record))
                ++notHolding;
        }
        std::vector<std::string> wrong;
        const std::string quoted = "\"" + text.toStdString() + "\": ";
        if (reason.of != int(modules.size()))
            wrong.push_back(quoted + "the card has " + std::to_string(modules.size()) + " modules");
        if (reason.notHeld > notHolding)
            wrong.push_back(quoted + "only " + std::to_string(notHolding) + " modules do not hold their S/N");
        if (notHolding > reason.notHeld + reason.unread)
            wrong.push_back(quoted + std::to_string(notHolding) + " modules do not hold their S/N");
        return wrong;
    }

    std::string Told(const SRcvCardKey& key) const override
    {
        const auto save = m_saves.find(PlaceOf(key));
        return save == m_saves.end() ? std::string() : save->second.reason.toStdString();
    }

private:
    std::string m_tag;
    std::map<SRcvCardKey, SModuleSerialSave> m_saves;   // by place
};

// --- module current gains -------------------------------------------------------------------------------------

// As the current-gain window's Write (ModuleCurrentGainWindow.h): the
// window opens on the card on a clean line (its opening read shows the
// modules and their gains), the fault comes on, Write. Its answer is
// success only where every module holds its gains.
class CModuleCurrentGainOperation : public COneCardOperation {
public:
    bool SwitchesFaultItself() const override { return true; }
    bool WritesAgainSelected() const override { return true; }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        m_offset = kGainOffsets[faulty ? 0 : 1];
        for (const SRcvCardKey& key : selected) {
            const SModuleGainSave save = WriteModuleGains(scene, key, m_offset, [this]() { FaultOn(); });
            EXPECT_TRUE(save.offered) << "the window's opening read on a clean line shows no module of "
                                      << Place(key);
            results[key] = save.passed;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return ModuleGainDifferences(m_offset, key, before, after);
    }

private:
    int32_t m_offset = kGainOffsets[0];
};

} // namespace

// The table: one suite per fault and mode, one row per operation. The
// rows of the operations that write to the cards, and with them the
// detection and the gamut read, which send queries alone.
#define FAULT_WRITE_ROWS(FAULT, MODE)                                                                                 \
    FAULT_CELL(FAULT, MODE, Brightness)                                                                               \
    FAULT_CELL(FAULT, MODE, TestPattern)                                                                              \
    FAULT_CELL(FAULT, MODE, CalibrationMode)                                                                          \
    FAULT_CELL(FAULT, MODE, CabinetSerial)                                                                            \
    FAULT_CELL(FAULT, MODE, GamutWrite)                                                                               \
    FAULT_CELL(FAULT, MODE, ModuleSerial)                                                                             \
    FAULT_CELL(FAULT, MODE, ModuleCurrentGain)
#define FAULT_ROWS(FAULT, MODE)                                                                                       \
    FAULT_CELL(FAULT, MODE, Detection)                                                                                \
    FAULT_CELL(FAULT, MODE, GamutRead)                                                                                \
    FAULT_WRITE_ROWS(FAULT, MODE)

#define FAULT_MODES(FAULT) FAULT_ROWS(FAULT, Network) FAULT_ROWS(FAULT, Processor)

FAULT_MODES(DropFifteen)
FAULT_MODES(DropForty)
FAULT_MODES(LateShort)
FAULT_MODES(LateLong)
FAULT_MODES(Corrupt)
FAULT_MODES(Doubled)
FAULT_MODES(AllLost)
FAULT_MODES(SilentPartWay)
FAULT_MODES(RequestsLost)
FAULT_MODES(RequestsDoubled)
// A garbled request is one that carries data the card takes (a page, a
// register, a table, a card mask): the detection and the gamut read send
// queries alone, which no such fault can meet; they have no row of it.
FAULT_WRITE_ROWS(RequestsGarbled, Network)
FAULT_WRITE_ROWS(RequestsGarbled, Processor)
FAULT_MODES(PayloadGarbled)
FAULT_MODES(OneCardFaulty)
// A silent card in the middle of the chain is a state of the chain, not a
// fault of frames: the detection lists the cards after it and names it,
// and a write of each way the program addresses a card reaches the cards
// after it: the card settings sent to the cards chosen (the test pattern
// and the calibration mode go the brightness's way), the one card of the
// side panel's field, and a module record through its card (the gamut and
// the current gains go the S/N's way). The gamut read asks the cards the
// detection listed, which the writes' own read-backs do too.
#define SILENT_MIDDLE_ROWS(MODE)                                                                                     \
    FAULT_CELL(SilentMiddle, MODE, Detection)                                                                         \
    FAULT_CELL(SilentMiddle, MODE, Brightness)                                                                        \
    FAULT_CELL(SilentMiddle, MODE, CabinetSerial)                                                                     \
    FAULT_CELL(SilentMiddle, MODE, ModuleSerial)
SILENT_MIDDLE_ROWS(Network)
SILENT_MIDDLE_ROWS(Processor)
// A lost card selection, on the rows that write to cards (the detection
// and the gamut read select no cards): the port is left selecting card 0
// alone, as a send inside a selection leaves it when its selection of every
// card again is lost, and the operation's first selection is lost on its
// way. The brightness's is the first of the four frames of its selection
// of the chosen cards; the other writes name their card in each pack after
// a selection of every card, whose loss keeps their card from the first
// packs. The settings, the brightness and the module writes read each card
// back and send again, every card selected again (WritesAgainSelected); the
// cabinet S/N and the card gamut are written once and read back by their
// window, which tells the failure (its Write again, the clean run, takes).
FAULT_WRITE_ROWS(SelectionLost, Network)
FAULT_WRITE_ROWS(SelectionLost, Processor)
