// Protects the Tools windows that write and read what a card and its LED
// modules keep (cabinet gamut data, module serial numbers, module current
// gains), on every shape of selection in both modes, driven as the windows
// drive the control: each selected card and each of its modules holds what
// was sent, decoded from the card's state file; the other cards keep what
// they held; the window's answer is success exactly when the cards hold it.
// A gamut read shows, for each selected card and module, what its state
// file holds. The module windows serve one selected card: for any other
// selection the cell checks that nothing was sent.
#include "CellRunner.h"
#include "ModuleBlocks.h"

#include "VelmoraTQControl/RcvOperationRecords.h"

using namespace selection;

namespace {

constexpr uint8_t kGamutBlock = 0xF3;

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string ModuleText(int index, int group) { return std::to_string(index) + "/" + std::to_string(group); }

// Why the module windows refuse a selection: they serve one card.
std::string OneCardOnly(ESelection selection)
{
    switch (selection) {
    case ESelection::CardOneAlone:
    case ESelection::AMiddleCardAlone:
    case ESelection::TheLastCardAlone: return {};
    default:
        return "no text: the Tools entries of the module windows are enabled for exactly one selected card "
               "(the menu bar's own tests check the entries)";
    }
}

// --- gamut write ---------------------------------------------------------------------

const SPColorGamutInfo kOrigin = GamutOf(10.0f);
const SPColorGamutInfo kTarget = GamutOf(0.25f);

class CGamutWriteOperation : public COperation {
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
            if (!scene.Status(key, status) || !(status.origin == kOrigin) || !(status.after == kTarget))
                success = false;
            for (const auto& entry : status.moduleInfos) {
                const SPModuleInfo& module = entry.second;
                if (module.bValid && (!(module.origin == kOrigin) || !(module.after == kTarget)))
                    success = false;
            }
        }
        for (const SRcvCardKey& key : selected)
            results[key] = success;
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

// --- gamut read ------------------------------------------------------------------------

// Every card and module its own gamuts: the card's from 100 x port + 10 x
// card, a module's from that + the module's index and group.
float CardBase(const SRcvCardKey& key) { return float(100 * key.sPortMask.globalPortIndex + 10 * key.index + 1); }
float ModuleBase(const SRcvCardKey& key, int index, int group)
{
    return CardBase(key) * 16.0f + float(index * 8 + group);
}

class CGamutReadOperation : public COperation {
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
        // As the Tools entry: the gamuts of the selected cards read, then
        // the window shows each card's record.
        scene.Control().DetectColorGamut();
        for (const SRcvCardKey& key : selected) {
            SReceiverStatus status;
            if (scene.Status(key, status))
                m_shown[PlaceOf(key)] = status;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong = Differences(before, after);
        const auto shown = m_shown.find(key);
        if (shown == m_shown.end())
            return Joined(wrong, {"the card has no record to show"});
        const SReceiverStatus& status = shown->second;
        if (!(status.origin == GamutOf(CardBase(key))) || !(status.after == GamutOf(CardBase(key) + 0.5f)))
            wrong.push_back("the card's own gamuts are not what it holds");
        for (const SModuleEntry& m : ModuleTableOf(before)) {
            const float base = ModuleBase(key, m.index, m.group);
            bool found = false;
            for (const auto& entry : status.moduleInfos) {
                const SPModuleInfo& module = entry.second;
                if (module.jxIndex != m.index || module.inIndex != m.group)
                    continue;
                found = true;
                if (!(module.origin == GamutOf(base)) || !(module.after == GamutOf(base + 0.5f)))
                    wrong.push_back("module " + ModuleText(m.index, m.group) + " shows gamuts it does not hold");
            }
            if (!found)
                wrong.push_back("module " + ModuleText(m.index, m.group) + " is not shown");
        }
        return wrong;
    }

    bool TellsEachCard() const override { return false; }

private:
    std::map<SRcvCardKey, SReceiverStatus> m_shown;
};

// --- module serial numbers ------------------------------------------------------------------

std::string ModuleSerial(const SRcvCardKey& key, int index, int group)
{
    return "MODP" + std::to_string(key.sPortMask.globalPortIndex) + "C" + std::to_string(key.index) + "M" +
           std::to_string(index) + "G" + std::to_string(group);
}

class CModuleSerialOperation : public COperation {
public:
    std::string Refusal(const CScene&, ESelection selection) override { return OneCardOnly(selection); }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the module serial window's Save: every valid module's serial,
        // then the card detected and its modules' serials read back.
        CRcvOperationControl& op = scene.Control();
        for (const SRcvCardKey& key : selected) {
            const int32_t port = key.sPortMask.globalPortIndex;
            SReceiverStatus status;
            scene.Status(key, status);
            bool written = true;
            for (const auto& entry : status.moduleInfos) {
                const SPModuleInfo& m = entry.second;
                if (!m.bValid)
                    continue;
                written = op.WriteModuleUID(port, key.index, m.jxIndex, m.inIndex,
                                            QString::fromStdString(ModuleSerial(key, m.jxIndex, m.inIndex)));
                if (!written)
                    break;
            }
            op.DetectOneReceiver(port, key.index);
            scene.Receivers().ReadModuleUIDs(port, key.index);
            SReceiverStatus after;
            bool passed = written && scene.Status(key, after);
            int compared = 0;
            for (const auto& entry : after.moduleInfos) {
                const SPModuleInfo& m = entry.second;
                if (!m.bValid)
                    continue;
                ++compared;
                passed = passed && m.id == ModuleSerial(key, m.jxIndex, m.inIndex);
            }
            results[key] = passed && compared > 0;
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

// --- module current gains ----------------------------------------------------------------

SPModuleGain GainOf(const SRcvCardKey& key, int index, int group)
{
    const int32_t base = 100 * key.sPortMask.globalPortIndex + 20 * key.index + 4 * index + group + 300;
    return SPModuleGain{base, base + 1000, base + 2000, base + 3000};
}

class CModuleCurrentGainOperation : public COperation {
public:
    std::string Refusal(const CScene&, ESelection selection) override { return OneCardOnly(selection); }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the current-gain window's Save without "same gain": each valid
        // module its own gains, then the card detected and its modules'
        // gains read back.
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

SELECTION_SUITE(GamutWrite, Network)
SELECTION_CELL(GamutWrite, Network, CardOneAlone)
SELECTION_CELL(GamutWrite, Network, AMiddleCardAlone)
SELECTION_CELL(GamutWrite, Network, TheLastCardAlone)
SELECTION_CELL(GamutWrite, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(GamutWrite, Network, TwoCardsWithCardOne)
SELECTION_CELL(GamutWrite, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(GamutWrite, Network, EveryCard)

SELECTION_SUITE(GamutWrite, Processor)
SELECTION_CELL(GamutWrite, Processor, CardOneAlone)
SELECTION_CELL(GamutWrite, Processor, AMiddleCardAlone)
SELECTION_CELL(GamutWrite, Processor, TheLastCardAlone)
SELECTION_CELL(GamutWrite, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(GamutWrite, Processor, TwoCardsWithCardOne)
SELECTION_CELL(GamutWrite, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(GamutWrite, Processor, EveryCard)

SELECTION_SUITE(GamutRead, Network)
SELECTION_CELL(GamutRead, Network, CardOneAlone)
SELECTION_CELL(GamutRead, Network, AMiddleCardAlone)
SELECTION_CELL(GamutRead, Network, TheLastCardAlone)
SELECTION_CELL(GamutRead, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(GamutRead, Network, TwoCardsWithCardOne)
SELECTION_CELL(GamutRead, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(GamutRead, Network, EveryCard)

SELECTION_SUITE(GamutRead, Processor)
SELECTION_CELL(GamutRead, Processor, CardOneAlone)
SELECTION_CELL(GamutRead, Processor, AMiddleCardAlone)
SELECTION_CELL(GamutRead, Processor, TheLastCardAlone)
SELECTION_CELL(GamutRead, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(GamutRead, Processor, TwoCardsWithCardOne)
SELECTION_CELL(GamutRead, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(GamutRead, Processor, EveryCard)

SELECTION_SUITE(ModuleSerial, Network)
SELECTION_CELL(ModuleSerial, Network, CardOneAlone)
SELECTION_CELL(ModuleSerial, Network, AMiddleCardAlone)
SELECTION_CELL(ModuleSerial, Network, TheLastCardAlone)
SELECTION_CELL(ModuleSerial, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(ModuleSerial, Network, TwoCardsWithCardOne)
SELECTION_CELL(ModuleSerial, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(ModuleSerial, Network, EveryCard)

SELECTION_SUITE(ModuleSerial, Processor)
SELECTION_CELL(ModuleSerial, Processor, CardOneAlone)
SELECTION_CELL(ModuleSerial, Processor, AMiddleCardAlone)
SELECTION_CELL(ModuleSerial, Processor, TheLastCardAlone)
SELECTION_CELL(ModuleSerial, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(ModuleSerial, Processor, TwoCardsWithCardOne)
SELECTION_CELL(ModuleSerial, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(ModuleSerial, Processor, EveryCard)

SELECTION_SUITE(ModuleCurrentGain, Network)
SELECTION_CELL(ModuleCurrentGain, Network, CardOneAlone)
SELECTION_CELL(ModuleCurrentGain, Network, AMiddleCardAlone)
SELECTION_CELL(ModuleCurrentGain, Network, TheLastCardAlone)
SELECTION_CELL(ModuleCurrentGain, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(ModuleCurrentGain, Network, TwoCardsWithCardOne)
SELECTION_CELL(ModuleCurrentGain, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(ModuleCurrentGain, Network, EveryCard)

SELECTION_SUITE(ModuleCurrentGain, Processor)
SELECTION_CELL(ModuleCurrentGain, Processor, CardOneAlone)
SELECTION_CELL(ModuleCurrentGain, Processor, AMiddleCardAlone)
SELECTION_CELL(ModuleCurrentGain, Processor, TheLastCardAlone)
SELECTION_CELL(ModuleCurrentGain, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(ModuleCurrentGain, Processor, TwoCardsWithCardOne)
SELECTION_CELL(ModuleCurrentGain, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(ModuleCurrentGain, Processor, EveryCard)
