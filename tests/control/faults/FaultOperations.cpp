// Protects every card operation against cards that lose, delay, garble or
// double their answers, in both modes: the program tells success only for
// a card that holds what was sent (decoded from its state file), leaves the
// cards not selected as they were, ends within its time-outs, and succeeds
// again once the fault is gone. Each operation is driven as its window or
// panel drives the control.
#include "CardSettings.h"
#include "FaultCell.h"
#include "ModuleBlocks.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "tqcommon/ByteReader.h"
#include "CardChain.h"

using namespace selection;
using faults::CFaultOperation;

namespace {

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The module windows and the serial-number field serve one card: the
// middle one (the third card, which falls silent part way, is not it).
class COneCardOperation : public CFaultOperation {
public:
    ESelection Selection() const override { return ESelection::AMiddleCardAlone; }
};

// --- detection ---------------------------------------------------------------------------

class CDetectionOperation : public CFaultOperation {
public:
    ESelection Selection() const override { return ESelection::EveryCard; }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        const std::vector<SRcvCardKey> listed = scene.Detect();
        for (const SRcvCardKey& key : listed) {
            const bool known = std::any_of(selected.begin(), selected.end(),
                                           [&key](const SRcvCardKey& s) { return PlaceOf(s) == PlaceOf(key); });
            EXPECT_TRUE(known) << "the detection lists a card that is not there: " << Place(key);
        }
        for (const SRcvCardKey& key : selected)
            results[key] = std::any_of(listed.begin(), listed.end(),
                                       [&key](const SRcvCardKey& l) { return PlaceOf(l) == PlaceOf(key); });
        CheckTold(scene, listed.size() < selected.size());
    }
    // A listed card is one that is there; a detection changes nothing.
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return Differences(before, after);
    }

private:
    // What the line under the list is told is true of the fault, and a
    // card missing because its answers came late or garbled is told.
    void CheckTold(CScene& scene, bool missing)
    {
        int32_t late = 0;
        int32_t garbled = 0;
        scene.Control().GetDetectionAnswerFaults(late, garbled);
        const bool lateFault = faulty && (fault == faults::EFault::LateShort || fault == faults::EFault::LateLong);
        const bool garbledFault = faulty && fault == faults::EFault::Corrupt;
        EXPECT_TRUE(late == 0 || lateFault) << late << " answers told late, yet none was";
        EXPECT_TRUE(garbled == 0 || garbledFault) << garbled << " answers told garbled, yet none was";
        if (!missing || !(lateFault || garbledFault))
            return;
        const bool unanswered = scene.Control().GetDetectionFault() == IRcvOperationControl::enDetectionUnanswered;
        EXPECT_TRUE(unanswered || (lateFault && late > 0) || (garbledFault && garbled > 0))
            << "cards are missing from the list and nothing under it says why";
    }
};

// --- brightness, test pattern, calibration mode (CardSettings.h) ----------------------

#define FAULT_SETTING(NAME)                                                                                           \
    class C##NAME##Operation : public CForwardedOperation<CFaultOperation> {                                         \
    public:                                                                                                          \
        C##NAME##Operation() : CForwardedOperation(std::make_unique<C##NAME>()) {}                                   \
    };
FAULT_SETTING(Brightness)
FAULT_SETTING(TestPattern)
FAULT_SETTING(CalibrationMode)

// --- cabinet serial number -------------------------------------------------------------------------

QString CabinetSerialOf(const SRcvCardKey& key)
{
    return QStringLiteral("CAB2026P%1C%2FLT").arg(key.sPortMask.globalPortIndex).arg(key.index);
}

class CCabinetSerialOperation : public COneCardOperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the side panel's Write: the write, the card detected again and
        // the serial it reads back compared with the text.
        for (const SRcvCardKey& key : selected) {
            const int32_t port = key.sPortMask.globalPortIndex;
            const QString text = CabinetSerialOf(key);
            bool told = scene.Control().WriteCabinetSN(port, key.index, text) >= 0;
            if (told) {
                scene.Control().DetectOneReceiver(port, key.index);
                SReceiverStatus read;
                told = scene.Status(key, read) && read.sSerialNum == text.toStdString();
            }
            results[key] = told;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong;
        const std::string text = CabinetSerialOf(key).toStdString();
        const std::vector<uint8_t> held = MemoryBytes(after, cardflash::kSerialNumberBlock, 0, text.size());
        if (std::string(held.begin(), held.end()) != text)
            wrong.push_back("serial block holds \"" + std::string(held.begin(), held.end()) + "\", not \"" + text + "\"");
        cardsim::SSimCard expected = before;
        const uint16_t page = uint16_t(cardflash::kSerialNumberBlock << 8);
        if (after.flash.count(page))
            expected.flash[page] = after.flash.at(page);
        return Joined(wrong, Differences(expected, after));
    }
};

// --- gamut write -------------------------------------------------------------------------------------

constexpr uint8_t kGamutBlock = 0xF3;
const SPColorGamutInfo kOrigin = GamutOf(10.0f);
const SPColorGamutInfo kTarget = GamutOf(0.25f);

class CGamutWriteOperation : public CFaultOperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the gamut window's Write: each card's gamut and its valid
        // modules', the link command, then every card read back.
        CRcvOperationControl& op = scene.Control();
        bool success = true;
        for (const SRcvCardKey& key : selected) {
            const int32_t port = key.sPortMask.globalPortIndex;
            success &= op.WriteCabinetColorGamut(port, key.index, kOrigin, kTarget);
            SReceiverStatus status;
            scene.Status(key, status);
            for (auto& entry : status.moduleInfos) {
                SPModuleInfo& module = entry.second;
                if (!module.bValid)
                    continue;
                module.origin = kOrigin;
                module.after = kTarget;
                success &= op.WriteModuleColorGamut(port, key.index, module.jxIndex, module.inIndex, module);
            }
        }
        if (success)
            op.SendLinkCommand(scene.Link(), nullptr);
        for (const SRcvCardKey& key : selected) {
            op.DetectOneReceiver(key.sPortMask.globalPortIndex, key.index);
            op.DetectCabinetColorGamut(key);
            SReceiverStatus status;
            bool held = success && scene.Status(key, status) && status.origin == kOrigin && status.after == kTarget;
            for (const auto& entry : status.moduleInfos) {
                const SPModuleInfo& module = entry.second;
                if (module.bValid && (!(module.origin == kOrigin) || !(module.after == kTarget)))
                    held = false;
            }
            results[key] = held;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong;
        std::vector<uint8_t> expected = GamutBytes(kOrigin);
        const std::vector<uint8_t> target = GamutBytes(kTarget);
        expected.insert(expected.end(), target.begin(), target.end());
        if (MemoryBytes(after, kGamutBlock, 0, expected.size()) != expected)
            wrong.push_back("the card's gamut block does not hold the two gamuts");
        Modules modules = ModulesOf(before);
        for (auto& [key, module] : modules) {
            module.pages[uint16_t(kOriginGamutSector << 8)] = ModuleRecordPage(GamutBytes(kOrigin));
            module.pages[uint16_t(kAfterGamutSector << 8)] = ModuleRecordPage(target);
        }
        wrong = Joined(wrong, ModuleDifferences(modules, ModulesOf(after)));
        cardsim::SSimCard rest = before;
        TakeBlock(rest, after, kGamutBlock);
        return Joined(wrong, DifferencesBesideModules(rest, after));
    }
};

// --- gamut read ------------------------------------------------------------------------------------------

// Every card and module its own gamuts, from its place.
float CardBase(const SRcvCardKey& key) { return float(100 * key.sPortMask.globalPortIndex + 10 * key.index + 1); }
float ModuleBase(const SRcvCardKey& key, int index, int group)
{
    return CardBase(key) * 16.0f + float(index * 8 + group);
}

class CGamutReadOperation : public CFaultOperation {
public:
    Seed Seeding() override
    {
        return [](const SRcvCardKey& key, cardsim::SSimCard& card) {
            std::vector<uint8_t> block = GamutBytes(GamutOf(CardBase(key)));
            const std::vector<uint8_t> after = GamutBytes(GamutOf(CardBase(key) + 0.5f));
            block.insert(block.end(), after.begin(), after.end());
            cardsim::Page page;
            page.fill(0xFF);
            std::copy(block.begin(), block.end(), page.begin());
            card.flash[uint16_t(kGamutBlock << 8)] = page;
            for (const SModuleEntry& m : ModuleTableOf(card)) {
                const float base = ModuleBase(key, m.index, m.group);
                PutModuleRecord(card, m.index, m.group, kOriginGamutSector, GamutBytes(GamutOf(base)));
                PutModuleRecord(card, m.index, m.group, kAfterGamutSector, GamutBytes(GamutOf(base + 0.5f)));
            }
        };
    }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the Tools entry: the gamuts read, then each card's record shown.
        // What a read shows is either what the card holds or nothing: a
        // value no card holds is never shown.
        scene.Control().DetectColorGamut();
        m_shown.clear();
        for (const SRcvCardKey& key : selected) {
            SReceiverStatus status;
            if (scene.Status(key, status))
                m_shown[PlaceOf(key)] = status;
            results[key] = Shown(key).empty();
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return Joined(Differences(before, after), Shown(key));
    }

private:
    // What the window shows of the card that it does not hold.
    std::vector<std::string> Shown(const SRcvCardKey& key) const
    {
        const auto shown = m_shown.find(PlaceOf(key));
        if (shown == m_shown.end())
            return {"the card has no record to show"};
        const SReceiverStatus& status = shown->second;
        std::vector<std::string> wrong;
        if (!(status.origin == GamutOf(CardBase(PlaceOf(key)))) || !(status.after == GamutOf(CardBase(PlaceOf(key)) + 0.5f)))
            wrong.push_back("the card's own gamuts are not what it holds");
        for (const auto& entry : status.moduleInfos) {
            const SPModuleInfo& module = entry.second;
            if (!module.bValid)
                continue;
            const float base = ModuleBase(PlaceOf(key), module.jxIndex, module.inIndex);
            if (!(module.origin == GamutOf(base)) || !(module.after == GamutOf(base + 0.5f)))
                wrong.push_back("module " + std::to_string(module.jxIndex) + "/" + std::to_string(module.inIndex) +
                                " shows gamuts it does not hold");
        }
        return wrong;
    }
    std::map<SRcvCardKey, SReceiverStatus> m_shown;
};

// --- module serial numbers ---------------------------------------------------------------------------------

std::string ModuleSerial(const SRcvCardKey& key, int index, int group)
{
    return "FLTP" + std::to_string(key.sPortMask.globalPortIndex) + "C" + std::to_string(key.index) + "M" +
           std::to_string(index) + "G" + std::to_string(group);
}

class CModuleSerialOperation : public COneCardOperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the module serial window's Save: every valid module's serial,
        // the card detected, its modules' serials read back (not those of a
        // card that does not answer its detection); success only
        // when the read answered for every module with the serial typed.
        CRcvOperationControl& op = scene.Control();
        for (const SRcvCardKey& key : selected) {
            const int32_t port = key.sPortMask.globalPortIndex;
            SReceiverStatus status;
            scene.Status(key, status);
            bool written = true;
            int modules = 0;
            for (const auto& entry : status.moduleInfos) {
                const SPModuleInfo& m = entry.second;
                if (!m.bValid)
                    continue;
                ++modules;
                written = written && op.WriteModuleUID(port, key.index, m.jxIndex, m.inIndex,
                                                       QString::fromStdString(ModuleSerial(key, m.jxIndex, m.inIndex)));
            }
            // A card that does not answer its detection is not read back.
            const bool detected = op.DetectOneReceiver(port, key.index);
            const int32_t read = detected ? scene.Receivers().ReadModuleUIDs(port, key.index) : -1;
            SReceiverStatus after;
            bool passed = written && read == modules && scene.Status(key, after);
            for (const auto& entry : after.moduleInfos) {
                const SPModuleInfo& m = entry.second;
                if (m.bValid)
                    passed = passed && m.id == ModuleSerial(key, m.jxIndex, m.inIndex);
            }
            results[key] = passed && modules > 0;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        Modules modules = ModulesOf(before);
        for (auto& [moduleKey, module] : modules) {
            const std::string text = ModuleSerial(key, moduleKey >> 8, moduleKey & 0xFF);
            std::vector<uint8_t> record(16, 0);
            std::copy(text.begin(), text.end(), record.begin());
            module.pages[uint16_t(kSerialSector << 8)] = ModuleRecordPage(record);
        }
        return Joined(ModuleDifferences(modules, ModulesOf(after)), DifferencesBesideModules(before, after));
    }
};

// --- module current gains -------------------------------------------------------------------------------------

SPModuleGain GainOf(const SRcvCardKey& key, int index, int group)
{
    const int32_t base = 100 * key.sPortMask.globalPortIndex + 20 * key.index + 4 * index + group + 500;
    return SPModuleGain{base, base + 1000, base + 2000, base + 3000};
}

class CModuleCurrentGainOperation : public COneCardOperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the current-gain window's Save: each valid module its gains,
        // the card detected and its modules' gains read back.
        CRcvOperationControl& op = scene.Control();
        for (const SRcvCardKey& key : selected) {
            const int32_t port = key.sPortMask.globalPortIndex;
            SReceiverStatus status;
            scene.Status(key, status);
            bool written = true;
            for (const auto& entry : status.moduleInfos) {
                const SPModuleInfo& m = entry.second;
                if (m.bValid && !op.WriteModuleCurrentGain(port, key.index, m.jxIndex, m.inIndex,
                                                           GainOf(key, m.jxIndex, m.inIndex)))
                    written = false;
            }
            op.DetectOneReceiver(port, key.index);
            scene.Receivers().ReadModuleCurrentGains(port, key.index);
            SReceiverStatus after;
            bool passed = written && scene.Status(key, after);
            int compared = 0;
            for (const auto& entry : after.moduleInfos) {
                const SPModuleInfo& m = entry.second;
                if (!m.bValid)
                    continue;
                ++compared;
                passed = passed && m.gain == GainOf(key, m.jxIndex, m.inIndex);
            }
            results[key] = passed && compared > 0;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        Modules modules = ModulesOf(before);
        for (auto& [moduleKey, module] : modules) {
            const std::vector<uint8_t> gains = CurrentGainBytes(GainOf(key, moduleKey >> 8, moduleKey & 0xFF));
            std::copy(gains.begin(), gains.end(), module.param.begin());
        }
        return Joined(ModuleDifferences(modules, ModulesOf(after)), DifferencesBesideModules(before, after));
    }
};

} // namespace

// The table: one suite per fault and mode, one row per operation.
#define FAULT_ROWS(FAULT, MODE)                                                                                       \
    FAULT_CELL(FAULT, MODE, Detection)                                                                                \
    FAULT_CELL(FAULT, MODE, Brightness)                                                                               \
    FAULT_CELL(FAULT, MODE, TestPattern)                                                                              \
    FAULT_CELL(FAULT, MODE, CalibrationMode)                                                                          \
    FAULT_CELL(FAULT, MODE, CabinetSerial)                                                                            \
    FAULT_CELL(FAULT, MODE, GamutWrite)                                                                               \
    FAULT_CELL(FAULT, MODE, GamutRead)                                                                                \
    FAULT_CELL(FAULT, MODE, ModuleSerial)                                                                             \
    FAULT_CELL(FAULT, MODE, ModuleCurrentGain)

#define FAULT_MODES(FAULT) FAULT_ROWS(FAULT, Network) FAULT_ROWS(FAULT, Processor)

FAULT_MODES(DropFifteen)
FAULT_MODES(DropForty)
FAULT_MODES(LateShort)
FAULT_MODES(LateLong)
FAULT_MODES(Corrupt)
FAULT_MODES(Doubled)
FAULT_MODES(AllLost)
FAULT_MODES(SilentPartWay)
