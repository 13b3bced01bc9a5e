/*
 * Supplies the values that tests write to or seed in cards, the steps that write and read them,
 * and the comparison of a card before and after. Values are computed from a card's or module's
 * place, so the same function serves the write and the later check and nothing has to be
 * remembered in between. The difference functions share one method: take the state before, put in
 * what the operation should have changed, and compare that with the state after. An empty list
 * means that the card holds what was expected and nothing else moved.
 */
#include "ModuleOperations.h"

#include <algorithm>

#include "VelmoraTQControl/RcvOperationRecords.h"
#include "support/CardStateLayout.h"

namespace selection {

// `a` is taken by value, so the caller's list stays as it was and a result may be assigned back to
// the list that was passed in.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- cabinet serial number ---------------------------------------------------------------

QString CabinetSerialOf(const SRcvCardKey& key, const QString& tag)
{
    // Port 1, card 2 gives CAB2026P1C2 before the tag. That is 11 characters, so with one-digit
    // places a tag of 5 fills the 16.
    return QStringLiteral("CAB2026P%1C%2").arg(key.sPortMask.globalPortIndex).arg(key.index) + tag;
}

SPanelAnswer WriteCabinetSerial(CScene& scene, const QString& text)
{
    return WriteCabinetSerialInPanel(scene.Control(), text);
}

std::string HeldCabinetSerial(const cardsim::SSimCard& card)
{
    const std::vector<uint8_t> held = MemoryBytes(card, cardlayout::kSerialBlock, 0, 16);
    // With no zero among the 16 bytes, find returns the end and the whole field is the serial.
    return std::string(held.begin(), std::find(held.begin(), held.end(), uint8_t(0)));
}

std::vector<std::string> CabinetSerialDifferences(const std::string& text, const cardsim::SSimCard& before,
                                                  const cardsim::SSimCard& after)
{
    std::vector<std::string> wrong;
    // As many bytes as the text has are compared, so a shorter text is judged by its own length.
    const std::vector<uint8_t> held = MemoryBytes(after, cardlayout::kSerialBlock, 0, text.size());
    if (std::string(held.begin(), held.end()) != text)
        wrong.push_back("serial block holds \"" + std::string(held.begin(), held.end()) + "\", not \"" + text + "\"");
    // Nothing else changes: the serial block is the card's alone.
    cardsim::SSimCard expected = before;
    // Flash pages are keyed with the block number in the high byte: block 0xF3 would start at page
    // 0xF300.
    const uint16_t page = uint16_t(cardlayout::kSerialBlock << 8);
    // The serial page is taken over as it now is, since the check above has judged it; the
    // comparison below then reports changes elsewhere.
    if (after.flash.count(page))
        expected.flash[page] = after.flash.at(page);
    return Joined(wrong, Differences(expected, after));
}

// --- gamut write ---------------------------------------------------------------------

bool WriteGamuts(CScene& scene, const std::vector<SRcvCardKey>& selected, const SPColorGamutInfo& origin,
                 const SPColorGamutInfo& target)
{
    CRcvOperationControl& op = scene.Control();
    bool success = true;
    for (const SRcvCardKey& key : selected) {
        const int32_t port = key.sPortMask.globalPortIndex;
        // The &= does not short-circuit: after a failed write the remaining modules and cards are
        // still written, and the failure is kept in the result.
        success &= op.WriteCabinetColorGamut(port, key.index, origin, target);
        SReceiverStatus status;
        scene.Status(key, status);
        for (auto& entry : status.moduleInfos) {
            SPModuleInfo& module = entry.second;
            if (!module.bValid)
                continue;
            // The gamuts are set in the local record, which is then passed whole to the write, so
            // the module's other fields go along as they were read.
            module.origin = origin;
            module.after = target;
            success &= op.WriteModuleColorGamut(port, key.index, module.jxIndex, module.inIndex, module);
        }
    }
    // A single failed write on one card withholds the link command for the whole selection.
    if (success)
        op.SendLinkCommand(scene.Link(), nullptr);
    return success;
}

bool GamutsReadBack(CScene& scene, const SRcvCardKey& key, const SPColorGamutInfo& origin,
                    const SPColorGamutInfo& target)
{
    CRcvOperationControl& op = scene.Control();
    // Both reads come before the status is fetched, so that the comparison is made with what the
    // card answers now and not with what the write left in the program's records.
    op.DetectOneReceiver(key.sPortMask.globalPortIndex, key.index);
    op.DetectCabinetColorGamut(key);
    SReceiverStatus status;
    // A card without a record counts as not held. Modules that are not valid are passed over
    // below, so a card with none valid is judged by its own gamuts.
    bool held = scene.Status(key, status) && status.origin == origin && status.after == target;
    for (const auto& entry : status.moduleInfos) {
        const SPModuleInfo& module = entry.second;
        if (module.bValid && (!(module.origin == origin) || !(module.after == target)))
            held = false;
    }
    return held;
}

std::vector<std::string> GamutWriteDifferences(const cardsim::SSimCard& before, const cardsim::SSimCard& after,
                                               const SPColorGamutInfo& origin, const SPColorGamutInfo& target)
{
    std::vector<std::string> wrong;
    std::vector<uint8_t> expected = GamutBytes(origin);
    const std::vector<uint8_t> targetBytes = GamutBytes(target);
    // The card's block holds the two gamuts back to back, origin first, from offset 0.
    expected.insert(expected.end(), targetBytes.begin(), targetBytes.end());
    if (MemoryBytes(after, kGamutBlock, 0, expected.size()) != expected)
        wrong.push_back("the card's gamut block does not hold the two gamuts");
    // Starting from the modules as they were and replacing just the two gamut records makes a
    // change to another module page show up as a difference.
    Modules modules = ModulesOf(before);
    for (auto& [key, module] : modules) {
        module.pages[uint16_t(kOriginGamutSector << 8)] = ModuleRecordPage(GamutBytes(origin));
        module.pages[uint16_t(kAfterGamutSector << 8)] = ModuleRecordPage(targetBytes);
    }
    wrong = Joined(wrong, ModuleDifferences(modules, ModulesOf(after)));
    cardsim::SSimCard rest = before;
    // The gamut block was judged above, so it is taken from the state after and does not count
    // again as a change.
    TakeBlock(rest, after, kGamutBlock);
    return Joined(wrong, DifferencesBesideModules(rest, after));
}

// --- gamut read ------------------------------------------------------------------------

float GamutCardBase(const SRcvCardKey& key)
{
    // Port 1, card 2 gives 100 + 20 + 1 = 121. Bases stay distinct while card indices are below
    // 10.
    return float(100 * key.sPortMask.globalPortIndex + 10 * key.index + 1);
}

float GamutModuleBase(const SRcvCardKey& key, int index, int group)
{
    // Module 1, group 1 of the card with base 121 gets 121 * 16 + 9 = 1945. Neighbouring cards on
    // a port lie 160 apart, so modules stay distinct for groups below 8 and indices below 20.
    return GamutCardBase(key) * 16.0f + float(index * 8 + group);
}

void SeedGamuts(const SRcvCardKey& key, cardsim::SSimCard& card)
{
    std::vector<uint8_t> block = GamutBytes(GamutOf(GamutCardBase(key)));
    const std::vector<uint8_t> after = GamutBytes(GamutOf(GamutCardBase(key) + 0.5f));
    block.insert(block.end(), after.begin(), after.end());
    cardsim::Page page;
    // The bytes behind the two gamuts are 0xFF. The two together must fit in one page, as the copy
    // below does not check it.
    page.fill(0xFF);
    std::copy(block.begin(), block.end(), page.begin());
    card.flash[uint16_t(kGamutBlock << 8)] = page;
    // The modules come from the card's own table, so the card must already hold that table when it
    // is seeded.
    for (const SModuleEntry& m : ModuleTableOf(card)) {
        const float base = GamutModuleBase(key, m.index, m.group);
        PutModuleRecord(card, m.index, m.group, kOriginGamutSector, GamutBytes(GamutOf(base)));
        PutModuleRecord(card, m.index, m.group, kAfterGamutSector, GamutBytes(GamutOf(base + 0.5f)));
    }
}

std::map<SRcvCardKey, SReceiverStatus> ReadGamuts(CScene& scene, const std::vector<SRcvCardKey>& selected)
{
    // The read takes no card; `selected` just picks which records are looked up afterwards.
    scene.Control().DetectColorGamut();
    std::map<SRcvCardKey, SReceiverStatus> shown;
    for (const SRcvCardKey& key : selected) {
        SReceiverStatus status;
        if (scene.Status(key, status))
            shown[PlaceOf(key)] = status;
    }
    return shown;
}

bool ShowsSeededGamuts(const SRcvCardKey& key, const SReceiverStatus& card)
{
    // Uses the formula that SeedGamuts used; a change to the bases or to the 0.5 step must be made
    // in both.
    const float base = GamutCardBase(key);
    return card.origin == GamutOf(base) && card.after == GamutOf(base + 0.5f);
}

bool ShowsSeededGamuts(const SRcvCardKey& key, const SPModuleInfo& module)
{
    const float base = GamutModuleBase(key, module.jxIndex, module.inIndex);
    return module.origin == GamutOf(base) && module.after == GamutOf(base + 0.5f);
}

// --- module serial numbers ------------------------------------------------------------------

std::string ModuleSerialOf(const std::string& tag, const SRcvCardKey& key, int index, int group)
{
    // Tag T on port 1, card 2, module 3, group 0 gives T1C2M3G0.
    return tag + std::to_string(key.sPortMask.globalPortIndex) + "C" + std::to_string(key.index) + "M" +
           std::to_string(index) + "G" + std::to_string(group);
}

std::vector<std::string> ModuleSerialDifferences(const std::string& tag, const SRcvCardKey& key,
                                                 const cardsim::SSimCard& before, const cardsim::SSimCard& after)
{
    Modules modules = ModulesOf(before);
    for (auto& [moduleKey, module] : modules) {
        // A module key holds the index above the low byte and the group in it: 0x0301 is module 3,
        // group 1.
        const std::string text = ModuleSerialOf(tag, key, moduleKey >> 8, moduleKey & 0xFF);
        // The record is 16 bytes, padded with zeros. The serial must not be longer, since the copy
        // has no bound: with one-digit places the tag may have up to 9 characters.
        std::vector<uint8_t> record(16, 0);
        std::copy(text.begin(), text.end(), record.begin());
        module.pages[uint16_t(kSerialSector << 8)] = ModuleRecordPage(record);
    }
    return Joined(ModuleDifferences(modules, ModulesOf(after)), DifferencesBesideModules(before, after));
}

// --- module current gains ----------------------------------------------------------------

SPModuleGain ModuleGainOf(int32_t offset, const SRcvCardKey& key, int index, int group)
{
    // Offset 500, port 1, card 2, module 3, group 1 gives 500 + 100 + 40 + 12 + 1 = 653, hence the
    // gains 653, 1653, 2653 and 3653. The steps of 1000 make swapped colours show.
    const int32_t base = 100 * key.sPortMask.globalPortIndex + 20 * key.index + 4 * index + group + offset;
    return SPModuleGain{base, base + 1000, base + 2000, base + 3000};
}

SModuleGainSave WriteModuleGains(CScene& scene, const SRcvCardKey& key, int32_t offset,
                                 const std::function<void()>& beforeWrite)
{
    return SaveModuleGains(
        scene.Control(), key.sPortMask.globalPortIndex, key.index,
        [offset, &key](int index, int group) { return ModuleGainOf(offset, key, index, group); }, beforeWrite);
}

std::vector<std::string> ModuleGainDifferences(int32_t offset, const SRcvCardKey& key,
                                               const cardsim::SSimCard& before, const cardsim::SSimCard& after)
{
    Modules modules = ModulesOf(before);
    for (auto& [moduleKey, module] : modules) {
        const std::vector<uint8_t> gains = CurrentGainBytes(ModuleGainOf(offset, key, moduleKey >> 8, moduleKey & 0xFF));
        // The gains replace the start of the parameter data; the bytes behind them stay as before
        // and so must not have changed.
        std::copy(gains.begin(), gains.end(), module.param.begin());
    }
    return Joined(ModuleDifferences(modules, ModulesOf(after)), DifferencesBesideModules(before, after));
}

} // namespace selection
