// Control packs of the card settings: the modules' brightness ratios, the
// FPGA reload and the card queries a reloading card leaves unanswered, the
// queries a card storing a flash area answers not ready, and the single
// packs a card takes without keeping anything.
#include "CardChain.h"

#include "TQHVNDevice/CardPacks.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>

namespace cardsim {
namespace {

// The card record's status bit that tells a reload is done.
constexpr uint8_t kStatusReloaded = 0x04;
constexpr uint16_t kEveryModule = 0xFFFF;

} // namespace

bool IsControlPackKind(uint8_t kind)
{
    switch (kind) {
    case 18:   // picture preview
    case 27:   // colour-gamut coefficients
    case 47:
    case 64:   // setting pack
    case 0x61: // value and save flag
    case 99:
    case 124:
    case 0x80:
    case 0x81: // Korvish module parameters
    case cardpack::kKindSetting234:
        return true;
    default:
        return false;
    }
}

void CCardChain::HandleBrightRatio(const uint8_t* pack, size_t n)
{
    const std::vector<int> targets = Targets(cardpack::kAllCards);
    if (n < cardpack::kBrightRatioPackSize) {
        Refuse(targets);
        return;
    }
    const uint8_t* entries = pack + cardpack::kBrightRatioEntries;
    const size_t bytes = cardpack::kBrightRatioModules * cardpack::kBrightRatioEntryBytes;
    const bool everyModule = tq::LoadU16BE(pack + cardpack::kCardIndexBE) == kEveryModule;
    for (int k : targets) {
        SSimCard& card = m_cards[size_t(k)];
        card.sections[kSectionBrightRatios].assign(entries, entries + bytes);
        // Every module at one ratio: the card's brightness (x 4096) is its red ratio.
        if (everyModule)
            std::copy(entries, entries + 2, card.detect.bytes + rcvdetect::kCurrentBrightness);
        m_changed.insert(k);
    }
}

void CCardChain::BeginReload(const std::vector<int>& targets)
{
    for (int k : targets) {
        m_cards[size_t(k)].detect.bytes[rcvdetect::kStatusFlags] &= uint8_t(~kStatusReloaded);
        m_reloadLeft[k] = m_reloadQueries;
        m_changed.insert(k);
    }
}

bool CCardChain::ReloadSilent(int k)
{
    const auto it = m_reloadLeft.find(k);
    if (it == m_reloadLeft.end())
        return false;
    if (it->second > 0) {
        --it->second;
        return true;
    }
    // Back: the card tells it has reloaded.
    m_cards[size_t(k)].detect.bytes[rcvdetect::kStatusFlags] |= kStatusReloaded;
    m_reloadLeft.erase(it);
    m_changed.insert(k);
    return false;
}

void CCardChain::BeginSaveBusy(int k)
{
    if (m_saveBusy != 0)
        m_busyLeft[k] = m_saveBusy;
}

void CCardChain::ApplySaveBusy(int k, SRcvDetectData& record)
{
    const auto it = m_busyLeft.find(k);
    if (it == m_busyLeft.end())
        return;
    record.bytes[rcvdetect::kStatusFlags] &= uint8_t(~kStatusReady);
    if (it->second > 0 && --it->second == 0)
        m_busyLeft.erase(it);
}

void CCardChain::BeginCoefRestore(const std::vector<int>& targets)
{
    for (int k : targets) {
        uint8_t& status = m_cards[size_t(k)].detect.bytes[rcvdetect::kStatusFlags];
        if (m_restoreQueries > 0) {
            status &= uint8_t(~kStatusReloaded);
            m_restoreLeft[k] = m_restoreQueries;
        } else {
            status |= kStatusReloaded;
        }
        m_changed.insert(k);
    }
}

void CCardChain::CountRestoreQuery(int k)
{
    const auto it = m_restoreLeft.find(k);
    if (it == m_restoreLeft.end() || --it->second > 0)
        return;
    // Done: the card tells it is back on its factory coefficients.
    m_cards[size_t(k)].detect.bytes[rcvdetect::kStatusFlags] |= kStatusReloaded;
    m_restoreLeft.erase(it);
    m_changed.insert(k);
}

void CCardChain::RestoreFactoryRegisters(const std::vector<int>& targets)
{
    for (int k : targets) {
        const SSimCard fresh = MakeDefaultCard(m_name, k, m_shape);
        m_cards[size_t(k)].registers = fresh.registers;
        m_cards[size_t(k)].registersB = fresh.registersB;
        m_changed.insert(k);
    }
}

} // namespace cardsim
