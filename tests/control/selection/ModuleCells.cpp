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
#include "ModuleOperations.h"
#include "MenuEntries.h"
#include "ModuleSerialWindow.h"

#include "VelmoraTQControl/RcvOperationRecords.h"

using namespace selection;

namespace {

// This table's own values, apart from the card-fault table's.
const std::string kSerialTag = "MODP";
constexpr int32_t kGainOffset = 300;

std::string ModuleText(int index, int group) { return std::to_string(index) + "/" + std::to_string(group); }

// Why the module windows refuse a selection: they serve one card.
std::string OneCardOnly(ESelection selection)
{
    switch (selection) {
    case ESelection::CardOneAlone:
    case ESelection::AMiddleCardAlone:
    case ESelection::TheLastCardAlone: return {};
    default:
        return "the Tools entries of the module windows are off unless exactly one card is selected";
    }
}

// The menu bar's module entries stay off for the selection, and triggered
// anyway open no window (the cards are compared afterwards).
void CheckModuleEntriesRefused(CScene& scene)
{
    const SModuleEntries entries = TryModuleWindowsInMenu(scene.Control());
    EXPECT_FALSE(entries.serialEnabled) << "the module S/N entry is offered";
    EXPECT_FALSE(entries.gainEnabled) << "the module current-gain entry is offered";
    EXPECT_FALSE(entries.windowOpened) << "an entry triggered anyway opens its window";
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
        bool success = WriteGamuts(scene, selected, kOrigin, kTarget);
        for (const SRcvCardKey& key : selected) {
            if (!GamutsReadBack(scene, key, kOrigin, kTarget))
                success = false;
        }
        for (const SRcvCardKey& key : selected)
            results[key] = success;
    }
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return GamutWriteDifferences(before, after, kOrigin, kTarget);
    }
};

// --- gamut read ------------------------------------------------------------------------

class CGamutReadOperation : public COperation {
public:
    Seed Seeding() override { return SeedGamuts; }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the Tools entry: the gamuts of the selected cards read, then
        // the window shows each card's record.
        m_shown = ReadGamuts(scene, selected);
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong = Differences(before, after);
        const auto shown = m_shown.find(key);
        if (shown == m_shown.end())
            return Joined(wrong, {"the card has no record to show"});
        const SReceiverStatus& status = shown->second;
        if (!ShowsSeededGamuts(key, status))
            wrong.push_back("the card's own gamuts are not what it holds");
        for (const SModuleEntry& m : ModuleTableOf(before)) {
            bool found = false;
            for (const auto& entry : status.moduleInfos) {
                const SPModuleInfo& module = entry.second;
                if (module.jxIndex != m.index || module.inIndex != m.group)
                    continue;
                found = true;
                if (!ShowsSeededGamuts(key, module))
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

class CModuleSerialOperation : public COperation {
public:
    std::string Refusal(const CScene&, ESelection selection) override { return OneCardOnly(selection); }
    void Refused(CScene& scene, const std::vector<SRcvCardKey>&) override { CheckModuleEntriesRefused(scene); }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the module S/N window's Save: every module its own S/N, then
        // the card detected and its modules' S/Ns read back.
        for (const SRcvCardKey& key : selected) {
            const SModuleSerialSave save = SaveModuleSerials(
                scene.Control(), key.sPortMask.globalPortIndex, key.index,
                [&key](int index, int group) { return ModuleSerialOf(kSerialTag, key, index, group); });
            EXPECT_TRUE(save.offered) << "the window offers no Save for " << Place(key);
            results[key] = save.passed;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return ModuleSerialDifferences(kSerialTag, key, before, after);
    }
};

// --- module current gains ----------------------------------------------------------------

class CModuleCurrentGainOperation : public COperation {
public:
    std::string Refusal(const CScene&, ESelection selection) override { return OneCardOnly(selection); }
    void Refused(CScene& scene, const std::vector<SRcvCardKey>&) override { CheckModuleEntriesRefused(scene); }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the current-gain window's Write without "same gain".
        for (const SRcvCardKey& key : selected) {
            const SModuleGainSave save = WriteModuleGains(scene, key, kGainOffset);
            EXPECT_TRUE(save.offered) << "the window offers no Write for " << Place(key);
            results[key] = save.passed;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return ModuleGainDifferences(kGainOffset, key, before, after);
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
