// Parameter packs of a parameter send: taken by every card they name; the
// EEPROM packs write their registers.
#include "CardChain.h"

#include "TQHVNDevice/CardPacks.h"
#include "tqcommon/ByteReader.h"

#include <cstring>

namespace cardsim {
bool IsParameterPackKind(uint8_t kind)
{
    switch (kind) {
    case 0x03: // pixel sequence
    case 0x05: // basic parameters, chip registers of the register extension, data swap
    case 0x10: // void points
    case 0x17: // module positions
    case 0x18: // scan table
    case 0x1B: // EEPROM parameters
    case 0x1C: // chip register sets and chip-library parameters
    case 0x1F: // void lines
    case 0x2B: // EEPROM information
    case 0x32: // anti-void-line table
    case 0x37: // multi-module routes
    case 0x41: // data-remapping sheet
    case 0x73: // gamma tables (the 8-bit tail)
    case 0x76: // gamma tables
    case 0x7B: // gamma calibration
    case 0x7F: // gamma calibration delta
    case 0x83: // anti-pixel sequence
    case 0x85: // shutter sync
    case 0x86: // current exchange
    case 0x87: // 24-bit gamma calibration delta
        return true;
    default:
        return false;
    }
}

void CCardChain::HandleEepromPack(const uint8_t* pack, size_t n, const std::vector<int>& targets)
{
    if (n < kEepromData) {
        Refuse(targets);
        return;
    }
    const uint32_t address = tq::LoadU32BE(pack + kEepromAddressBE);
    const uint32_t count = tq::LoadU32BE(pack + kEepromCountBE);
    if (uint64_t(address) + count > kRegisterBytes || uint64_t(kEepromData) + count > n) {
        Refuse(targets);
        return;
    }
    for (int k : targets) {
        if (count > 0)
            std::memcpy(m_cards[size_t(k)].registers.data() + address, pack + kEepromData, count);
        m_changed.insert(k);
    }
}

} // namespace cardsim
