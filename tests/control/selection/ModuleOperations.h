#pragma once
// The steps the Tools windows of a card's stored data take (cabinet serial
// number, cabinet and module gamuts, module serial numbers, module current
// gains) and what a card holds after them, worked out from the blocks'
// layouts (ModuleBlocks.h). The cell tables (the selection table, the
// card-fault table) build their operations from these; each table keys its
// texts and values with a tag of its own, so that a card never holds one
// table's values by chance of the other's.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QString>

#include "CellRunner.h"
#include "ModuleBlocks.h"
#include "ModuleCurrentGainWindow.h"
#include "SidePanelSteps.h"

namespace selection {

// The card's gamut block.
constexpr uint8_t kGamutBlock = 0xF3;

// `a` followed by `b`.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b);

// --- cabinet serial number ---

// A serial of the card's own place ending in `tag`: 16 letters and digits,
// as the side panel's field takes them.
QString CabinetSerialOf(const SRcvCardKey& key, const QString& tag);
// The side panel's S/N field and Write (SidePanelSteps.h) on the one card
// selected: the write, the card detected again and the S/N it reads back
// compared with the text; what the panel told.
SPanelAnswer WriteCabinetSerial(CScene& scene, const QString& text);
// The cabinet S/N the card holds in its serial block (16 characters, up to
// the first zero).
std::string HeldCabinetSerial(const cardsim::SSimCard& card);
// What differs of the card from holding `text` in its serial block and
// nothing else changed.
std::vector<std::string> CabinetSerialDifferences(const std::string& text, const cardsim::SSimCard& before,
                                                  const cardsim::SSimCard& after);

// --- gamut write ---

// As the gamut window's Write: each card's gamuts and its valid modules',
// then the link command when every write was told done; whether they were.
bool WriteGamuts(CScene& scene, const std::vector<SRcvCardKey>& selected, const SPColorGamutInfo& origin,
                 const SPColorGamutInfo& target);
// The card detected and its gamuts read back: whether the card and each of
// its valid modules shows the two gamuts.
bool GamutsReadBack(CScene& scene, const SRcvCardKey& key, const SPColorGamutInfo& origin,
                    const SPColorGamutInfo& target);
// What differs of the card from holding the two gamuts in its gamut block
// and in each module's records, and nothing else changed.
std::vector<std::string> GamutWriteDifferences(const cardsim::SSimCard& before, const cardsim::SSimCard& after,
                                               const SPColorGamutInfo& origin, const SPColorGamutInfo& target);

// --- gamut read ---

// Every card and module its own gamuts: the card's from 100 x port + 10 x
// card, a module's from that + the module's index and group; the after
// gamut of each is its origin + 0.5.
float GamutCardBase(const SRcvCardKey& key);
float GamutModuleBase(const SRcvCardKey& key, int index, int group);
// The card's gamut block and its modules' gamut records seeded so.
void SeedGamuts(const SRcvCardKey& key, cardsim::SSimCard& card);
// As the Tools entry: the gamuts of the cards read, then the record the
// window shows of each selected card, by place (none for a card the
// program holds no record of).
std::map<SRcvCardKey, SReceiverStatus> ReadGamuts(CScene& scene, const std::vector<SRcvCardKey>& selected);
// Whether the card's record shows the two gamuts it was seeded with; and
// the record of one of its modules, that module's.
bool ShowsSeededGamuts(const SRcvCardKey& key, const SReceiverStatus& card);
bool ShowsSeededGamuts(const SRcvCardKey& key, const SPModuleInfo& module);

// --- module serial numbers ---

// `tag` followed by the module's place.
std::string ModuleSerialOf(const std::string& tag, const SRcvCardKey& key, int index, int group);
// What differs of the card from each module holding its serial and nothing
// else changed.
std::vector<std::string> ModuleSerialDifferences(const std::string& tag, const SRcvCardKey& key,
                                                 const cardsim::SSimCard& before, const cardsim::SSimCard& after);

// --- module current gains ---

// Gains of the module's own place, from `offset`.
SPModuleGain ModuleGainOf(int32_t offset, const SRcvCardKey& key, int index, int group);
// The current-gain window's Write without "same gain" (ModuleCurrentGainWindow.h):
// each module the window shows its own gains; `beforeWrite` runs once the
// cells hold them. What the window did and told.
SModuleGainSave WriteModuleGains(CScene& scene, const SRcvCardKey& key, int32_t offset,
                                 const std::function<void()>& beforeWrite = {});
// What differs of the card from each module holding its gains and nothing
// else changed.
std::vector<std::string> ModuleGainDifferences(int32_t offset, const SRcvCardKey& key,
                                               const cardsim::SSimCard& before, const cardsim::SSimCard& after);

} // namespace selection
