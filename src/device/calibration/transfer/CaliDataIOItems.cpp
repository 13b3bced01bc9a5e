// What each card of a coefficient transfer takes: the capability tests over
// the cards in hand, the card memory limits, and the card and module items
// made from the store's records.
#include "calibration/transfer/CaliDataIO.h"

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorSInfo.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/RcvLayoutSenderRecord.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "core/DeviceLink.h"
#include "tqcommon/Assert.h"

#include <algorithm>

namespace {

// The card record's bytes the transfer reads.
constexpr size_t kFeatureFlags = rcvcard::kFeatureFlags;  // bit 7 word format, bit 6 new format, bit 2 flash reads
constexpr uint8_t kWordFormatBit = 0x80;
constexpr uint8_t kNewFormatBit = 0x40;
constexpr uint8_t kFlashReadBit = 0x04;
constexpr size_t kMemoryCode = rcvcard::kLoadCodeBits;    // bits 2-1: high half of the memory-size code
constexpr size_t kSecondFeatures = rcvcard::kExtFlags;    // bits 2-1: low half; bit 4 high coefficient area
constexpr uint8_t kHighAreaBit = 0x10;
constexpr size_t kHighModuleAddress = rcvcard::kCapBit3;  // 0/1
constexpr int32_t kNewFormatLeastType = 28;               // the new formats need a type code above 27
constexpr uint8_t kExtendedLayoutBit = 0x40;              // of rcvcard::kShapeFlags

// The S-family unit record's capability bit that allows flash reads.
constexpr uint32_t kUnitFlashReadBit = 1u << 5;

// Default limits (bytes) of a card's two coefficient areas.
constexpr int32_t kDefaultLimit = 0xC0000;
constexpr int32_t kTypeFirstLimit = 1048576;

// Joins two 2-bit fields into a code from 0 to 15. With 0x04 in the first byte and 0x02 in the
// second, the halves are 2 and 1 and the code is 2 * 4 + 1 = 9. GetCardCoefLimits turns that into
// (9 + 1) * 65536 = 655360 and treats code 0 as a case of its own.
uint8_t MemoryCode(const SRcvCardRecord& r)
{
    const uint8_t high = (rcvcard::GetU8(r, kMemoryCode) >> 1) & 0x03;
    const uint8_t low = (rcvcard::GetU8(r, kSecondFeatures) >> 1) & 0x03;
    return uint8_t(high * 4 + low);
}

// The flag bit alone does not decide: a card of type 27 with bit 6 set still counts as old format.
// AllListed takes this function by name, so it must go on accepting one record and answering a
// bool.
bool IsNewFormatCard(const SRcvCardRecord& r)
{
    return rcvcard::TypeCode(r) >= kNewFormatLeastType && (rcvcard::GetU8(r, kFeatureFlags) & kNewFormatBit) != 0;
}

// A card's area as a card item takes it: from the card's own origin. Where
// the builders read it in the coefficient object is the item's source.
SRect CardArea(const SRcvCardRecord& r)
{
    // The sides are not tested here; the three card-item builders call CardPixels first and skip
    // the card when it answers -1.
    return {0, 0, rcvcard::GetI32(r, rcvcard::kWidth), rcvcard::GetI32(r, rcvcard::kHeight)};
}

// Pixels of a card, or -1 when the card is skipped (no area, or more pixels
// than one card holds). Device data: counted in 64 bits.
int64_t CardPixels(const SRcvCardRecord& r)
{
    const int64_t w = rcvcard::GetI32(r, rcvcard::kWidth);
    const int64_t h = rcvcard::GetI32(r, rcvcard::kHeight);
    if (w <= 0 || h <= 0)
        return -1;
    const int64_t pixels = w * h;
    if (pixels > CaliDataIO::ONE_RCV_COEF_PIXEL_MAX_COUNT) {
        // A card over the pixel maximum is reported and then skipped like an empty one, so it does
        // not fail the other cards of the transfer.
        tq::ReportAssert("ONE_RCV_COEF_PIXEL_MAX_COUNT>=pRcvCardInfo->GetWidth()*pRcvCardInfo->GetHeight()",
                         "CaliDataIOItems", __LINE__);
        return -1;
    }
    return pixels;
}

// Bounds of a module item's byte count (18-byte source records) and the
// bytes a pixel its card keeps.
int32_t AddModule(CCCoefData& first, CCCoefData* second, int32_t port, int32_t card, int32_t idHigh, int32_t idLow,
                  int32_t height, const SRect& rect, int32_t byteCount, int32_t maxCount, int32_t bytesPerPixel)
{
    // byteCount need not be a multiple of 18, because the division below drops the remainder. The
    // callers' maxima all end 17 bytes past a whole record, so each is the last count that still
    // gives the highest record number.
    if (card < 0 || card > 2047 || port < 0 || port > 255 || byteCount < 1 || byteCount > maxCount || height < 0)
        return hvn::E_BAD_ARG;
    // One 18-byte source record stands for one pixel, and each row adds 4 bytes. A module 128 wide
    // and 64 high has 8192 records; at 8 bytes a pixel that is 65536 + 64 * 4 = 65792. The sum is
    // made in 64 bits because a large height times 4 would not fit 32.
    const int64_t length = int64_t(byteCount / 18) * bytesPerPixel + int64_t(height) * 4;
    if (length > INT32_MAX)
        return hvn::E_BAD_ARG;
    first.AddModuleItem(port, card, idHigh, idLow, rect, uint32_t(length));
    // Both objects get the identical item, so the chroma data covers the same module with the same
    // length. Brightness-only callers pass null.
    if (second)
        second->AddModuleItem(port, card, idHigh, idLow, rect, uint32_t(length));
    return 0;
}

} // namespace

// --- capability tests -------------------------------------------------------------

template <typename Test>
bool CaliDataIO::AllListed(Test test) const
{
    // Stays false when the list is empty or holds only null entries, so no capability is claimed
    // on behalf of no cards. One failing card ends the loop with false. Every test built on this
    // answers for m_rcvInfos as it stands at the call, so the list must be filled beforehand.
    bool any = false;
    for (const SRcvCardRecord* r : m_rcvInfos) {
        if (!r)
            continue;
        if (!test(*r))
            return false;
        any = true;
    }
    return any;
}

bool CaliDataIO::AreRcvsFlashReadCapable() const
{
    return AllListed([](const SRcvCardRecord& r) { return (rcvcard::GetU8(r, kFeatureFlags) & kFlashReadBit) != 0; });
}

// Types Z and V pass once at least one unit is counted. Type S is judged unit by unit, and any
// other type is refused.
bool CaliDataIO::IsProcessorFlashReadCapable() const
{
    if (!m_pProcessorInfo || !m_pDeviceInfo)
        return false;
    const int32_t units = m_pProcessorInfo->GetDeviceCount();
    if (units < 1)
        return false;
    const int32_t type = m_pDeviceInfo->GetProcessorType();
    if (type == kProcessorZ || type == kProcessorV)
        return true;
    if (type != kProcessorS || !m_pProcessorSInfo)
        return false;
    for (int32_t i = 0; i < units; ++i) {
        const SRcvLayoutSenderRecord* unit = m_pProcessorSInfo->GetInfo(i);
        // A unit without a record counts as unable, so one gap in the S records turns the whole
        // processor down.
        if (!unit || (unit->statusFlags & kUnitFlashReadBit) == 0)
            return false;
    }
    return true;
}

bool CaliDataIO::IsFlashReadAvailable() const
{
    // The processor matters only over a net link; otherwise the cards alone decide. The cards' own
    // flag is required in both cases.
    return (!m_isNetLink || IsProcessorFlashReadCapable()) && AreRcvsFlashReadCapable();
}

bool CaliDataIO::IsNewCoefFormat() const
{
    // A list that mixes old and new cards answers false and is therefore handled as old format
    // throughout.
    return AllListed(IsNewFormatCard);
}

bool CaliDataIO::IsHighCoefArea() const
{
    return AllListed([](const SRcvCardRecord& r) { return (rcvcard::GetU8(r, kSecondFeatures) & kHighAreaBit) != 0; });
}

bool CaliDataIO::IsHighModuleAddress() const
{
    return AllListed([](const SRcvCardRecord& r) { return rcvcard::GetU8(r, kHighModuleAddress) != 0; });
}

bool CaliDataIO::IsWordCoefFormat() const
{
    return AllListed([](const SRcvCardRecord& r) { return (rcvcard::GetU8(r, kFeatureFlags) & kWordFormatBit) != 0; });
}

bool CaliDataIO::IsLargeCoefMemory() const
{
    // 0x06 covers the same two bits that MemoryCode takes from this byte as its low half; the high
    // half in the other byte is not looked at.
    return AllListed([](const SRcvCardRecord& r) { return (rcvcard::GetU8(r, kSecondFeatures) & 0x06) != 0; });
}

bool CaliDataIO::IsAllExtendedModuleLayout() const
{
    return AllListed(
        [](const SRcvCardRecord& r) { return (rcvcard::GetU8(r, rcvcard::kShapeFlags) & kExtendedLayoutBit) != 0; });
}

// The first record with the same sender, port and card decides. A card that is not in the list
// answers false, the same as a card of another type.
bool CaliDataIO::IsType45Card(int32_t sender, int32_t port, int32_t card) const
{
    for (const SRcvCardRecord* r : m_rcvInfos) {
        if (r && rcvcard::ScIndex(*r) == sender && rcvcard::PortIndex(*r) == port && rcvcard::RcvIndex(*r) == card)
            return rcvcard::TypeCode(*r) == 45;
    }
    return false;
}

bool CaliDataIO::AreAllType45Cards() const
{
    return AllListed([](const SRcvCardRecord& r) { return rcvcard::TypeCode(r) == 45; });
}

// --- card memory limits ---------------------------------------------------------------

void CaliDataIO::GetTypeCoefLimits(int32_t& first, int32_t& second) const
{
    // These values stand unless every listed card belongs to one of the two type sets. A list with
    // types 47 and 53 has one card in each set, so neither count reaches 2 and the limits stay
    // 0x100000 and 0xC0000.
    first = kTypeFirstLimit;
    second = kDefaultLimit;
    int32_t listed = 0;
    int32_t setA = 0;
    int32_t setB = 0;
    for (const SRcvCardRecord* r : m_rcvInfos) {
        if (!r)
            continue;
        ++listed;
        const int32_t type = rcvcard::TypeCode(*r);
        if (type == 47 || type == 48 || type == 51 || type == 52)
            ++setA;
        else if (type == 53 || type == 55)
            ++setB;
    }
    // Without this return an empty list would pass the next test, since setA and listed would both
    // be 0, and would get the raised limits.
    if (listed == 0)
        return;
    if (setA == listed) {
        first = 0x200000;
        second = 0x180000;
    } else if (setB == listed) {
        first = 0x200000;
        second = 0x200000;
    }
}

void CaliDataIO::GetCardCoefLimits(int32_t& first, int32_t& second) const
{
    // One pair of limits serves all listed cards, so the card with the least memory sets it. These
    // defaults hold for an empty list and for old-format cards with a zero code.
    first = kDefaultLimit;
    second = kDefaultLimit;
    bool any = false;
    bool codeZero = false;
    int64_t smallest = INT64_MAX;
    for (const SRcvCardRecord* r : m_rcvInfos) {
        if (!r)
            continue;
        any = true;
        const uint8_t code = MemoryCode(*r);
        // A single card with code 0 withdraws the computed limit for the whole list, whatever the
        // other cards state.
        if (code == 0)
            codeZero = true;
        smallest = std::min<int64_t>(smallest, int64_t(code + 1) * 65536);
    }
    if (!any)
        return;
    const bool newFormat = IsNewCoefFormat();
    if (codeZero) {
        // Replaces both defaults with limits chosen by card type; only new-format lists get here.
        if (newFormat)
            GetTypeCoefLimits(first, second);
        return;
    }
    // With codes 3 and 7 the smallest is 4 * 65536 = 262144, which gives 2097152 in the new format
    // and 1048576 in the old. The largest possible result, 16 * 65536 * 8 = 8388608, fits the
    // 32-bit limits.
    const int64_t limit = smallest * (newFormat ? 8 : 4);
    first = second = int32_t(limit);
}

void CaliDataIO::GetDefaultCardCoefLimits(int32_t& first, int32_t& second) const
{
    first = kDefaultLimit;
    second = kDefaultLimit;
}

// --- card items -------------------------------------------------------------------------

int32_t CaliDataIO::PrepareWordCardItems(bool chroma)
{
    int32_t first = 0;
    int32_t second = 0;
    GetCardCoefLimits(first, second);
    // A chroma transfer fills both objects with items of equal length, and the second area's limit
    // is the one applied to them.
    const int64_t limit = chroma ? second : first;
    for (const SRcvCardRecord* r : m_rcvInfos) {
        if (!r)
            continue;
        const int64_t pixels = CardPixels(*r);
        if (pixels < 0)
            continue;
        // At 8 bytes a pixel the default limit 0xC0000 holds 98304 pixels: a card of 512 by 192
        // just fits and one of 512 by 193 is refused. The refusal ends the whole preparation, not
        // only this card.
        if (limit / 8 < pixels)
            return hvn::E_CHIP_UNSUPPORTED;
        SRect source;
        const int32_t placed = CardReadRect(*r, source);
        // Cards handled before this one keep the items already set; nothing is taken back here.
        if (placed != 0)
            return placed;
        // The cast cannot lose anything, because the test above keeps pixels * 8 within a limit
        // that is itself a 32-bit value.
        const int32_t length = int32_t(pixels * 8);
        m_ccpData.SetItem(rcvcard::PortIndex(*r), rcvcard::RcvIndex(*r), CardArea(*r), length, source);
        if (chroma)
            m_chcpData.SetItem(rcvcard::PortIndex(*r), rcvcard::RcvIndex(*r), CardArea(*r), length, source);
    }
    return 0;
}

int32_t CaliDataIO::PrepareByteCardItems(bool chroma)
{
    int32_t first = 0;
    int32_t second = 0;
    // Only the first limit is used here. At 4 bytes a pixel the default 0xC0000 allows 196608
    // pixels.
    GetCardCoefLimits(first, second);
    for (const SRcvCardRecord* r : m_rcvInfos) {
        if (!r)
            continue;
        const int64_t pixels = CardPixels(*r);
        if (pixels < 0)
            continue;
        // Only chroma is held to the card's memory; brightness always fits.
        if (chroma && int64_t(first) / 4 < pixels)
            return hvn::E_CHIP_UNSUPPORTED;
        SRect source;
        const int32_t placed = CardReadRect(*r, source);
        if (placed != 0)
            return placed;
        const int32_t length = int32_t(pixels * 4);
        m_ccpData.SetItem(rcvcard::PortIndex(*r), rcvcard::RcvIndex(*r), CardArea(*r), length, source);
        if (chroma)
            m_chcpData.SetItem(rcvcard::PortIndex(*r), rcvcard::RcvIndex(*r), CardArea(*r), length, source);
    }
    return 0;
}

int32_t CaliDataIO::PrepareStoreCardItems(bool byteForm)
{
    // The cards' word format takes precedence over byteForm. A card of 100 by 100 pixels gets
    // 80000 bytes in word format, 40000 in byte form and 30000 otherwise. No memory limit is
    // applied here, and only the first object is filled.
    const int64_t bytesPerPixel = IsWordCoefFormat() ? 8 : (byteForm ? 4 : 3);
    for (const SRcvCardRecord* r : m_rcvInfos) {
        if (!r)
            continue;
        const int64_t pixels = CardPixels(*r);
        if (pixels < 0)
            continue;
        SRect source;
        const int32_t placed = CardReadRect(*r, source);
        if (placed != 0)
            return placed;
        m_ccpData.SetItem(rcvcard::PortIndex(*r), rcvcard::RcvIndex(*r), CardArea(*r),
                          int32_t(pixels * bytesPerPixel), source);
    }
    return 0;
}

// --- module items ----------------------------------------------------------------------

int32_t CaliDataIO::AddModuleCoefItem(int32_t port, int32_t card, int32_t idHigh, int32_t idLow, int32_t width,
                                      int32_t height, const SRect& rect, int32_t byteCount)
{
    (void)width;
    // 294929 is 16384 * 18 + 17, so at most 16384 pixels pass. The width is not needed, since
    // byteCount already carries the pixel count.
    return AddModule(m_ccpData, nullptr, port, card, idHigh, idLow, height, rect, byteCount, 294929, 8);
}

int32_t CaliDataIO::AddModuleCoefItemBoth(int32_t port, int32_t card, int32_t idHigh, int32_t idLow, int32_t width,
                                          int32_t height, const SRect& rect, int32_t byteCount)
{
    (void)width;
    return AddModule(m_ccpData, &m_chcpData, port, card, idHigh, idLow, height, rect, byteCount, 294929, 8);
}

int32_t CaliDataIO::AddModuleCoefItemBoth4(int32_t port, int32_t card, int32_t idHigh, int32_t idLow, int32_t width,
                                           int32_t height, const SRect& rect, int32_t byteCount)
{
    (void)width;
    // 589841 admits 32768 pixels, twice as many as the 8-byte variants. At 4 bytes each, the pixel
    // bytes come to the same maximum of 131072.
    return AddModule(m_ccpData, &m_chcpData, port, card, idHigh, idLow, height, rect, byteCount, 589841, 4);
}

int32_t CaliDataIO::AddOldFormatModuleItem(int32_t port, int32_t card, int32_t idHigh, int32_t idLow, int32_t width,
                                           int32_t height, const SRect& rect, int32_t byteCount)
{
    (void)width;
    const bool word = IsWordCoefFormat();
    // Word format admits 262144 records (0x480011 / 18) at 8 bytes; otherwise it is 32768 records
    // at 4 bytes.
    return AddModule(m_ccpData, nullptr, port, card, idHigh, idLow, height, rect, byteCount,
                     word ? 0x480011 : 0x90011, word ? 8 : 4);
}

bool CaliDataIO::IsUsableModule(const SRcvModuleStateRecord& record, size_t entry)
{
    // The entry's rectangle is relative to the card, so it is compared with the card's width and
    // height and not with its position. For a card from x 128 to 256, a module with right 128 fits
    // and one with right 129 does not.
    if (entry >= record.entries.size())
        return false;
    const uint8_t* e = record.entries[entry].bytes;
    if (e[rcvmodulestate::kPresent] == 0)
        return false;
    const int64_t cardWidth = int64_t(record.right) - record.x;
    const int64_t cardHeight = int64_t(record.bottom) - record.y;
    // The stored 32 bits are read as signed, so 0xFFFFFFFF becomes -1 and fails the test for a
    // negative left.
    const int64_t left = int32_t(tq::LoadU32LE(e + rcvmodulestate::kLeft));
    const int64_t top = int32_t(tq::LoadU32LE(e + rcvmodulestate::kTop));
    const int64_t right = int32_t(tq::LoadU32LE(e + rcvmodulestate::kRight));
    const int64_t bottom = int32_t(tq::LoadU32LE(e + rcvmodulestate::kBottom));
    return left >= 0 && top >= 0 && right > left && bottom > top && right <= cardWidth && bottom <= cardHeight;
}

int32_t CaliDataIO::PrepareModuleArea(bool chroma, bool newFormat, int32_t port, int32_t card, int32_t moduleId)
{
    // Emptied before anything can fail, so a refused call leaves no port behind from an earlier
    // one.
    m_pendingPorts.clear();
    std::vector<SRcvModuleStateRecord*> records;
    if (m_pReceiverInfo)
        m_pReceiverInfo->FindModuleStates(int32_t(m_senderIndex), port, card, records);
    // Only the first record found is used. A missing receiver service leaves the list empty and
    // ends in the same answer as an unknown card.
    const SRcvModuleStateRecord* record = records.empty() ? nullptr : records.front();
    if (!record || record->x < 0 || record->y < 0 || int64_t(record->right) - record->x <= 0
        || int64_t(record->bottom) - record->y <= 0 || record->entries.empty())
        return hvn::E_NO_USABLE_MODULE;

    // Module id 0x0203 splits into 2 and 3; bits above the lowest 16 are dropped.
    const int32_t idHigh = (moduleId >> 8) & 0xFF;
    const int32_t idLow = moduleId & 0xFF;
    // Module ids past the pair set's range never address a module here.
    if (idHigh > CModulePairSet::kMaxIndex || idLow > CModulePairSet::kMaxGroup)
        return hvn::E_NO_USABLE_MODULE;
    // The search goes on past an entry that has the right id but is not usable, so a later entry
    // with the same id can still serve.
    for (size_t k = 0; k < record->entries.size(); ++k) {
        const uint8_t* e = record->entries[k].bytes;
        if (e[rcvmodulestate::kModuleIndex] != idHigh || e[rcvmodulestate::kModuleGroup] != idLow
            || !IsUsableModule(*record, k))
            continue;
        const SRect rect{int32_t(tq::LoadU32LE(e + rcvmodulestate::kLeft)),
                         int32_t(tq::LoadU32LE(e + rcvmodulestate::kTop)),
                         int32_t(tq::LoadU32LE(e + rcvmodulestate::kRight)),
                         int32_t(tq::LoadU32LE(e + rcvmodulestate::kBottom))};
        const int64_t w = int64_t(rect.right) - rect.left;
        const int64_t h = int64_t(rect.bottom) - rect.top;
        if (w * h > ONE_RCV_COEF_PIXEL_MAX_COUNT)
            continue;
        // A module of 64 by 128 asks for 147456 bytes and keeps them all; one of 128 by 128 asks
        // for 294912 and is cut to 211968 in the new format. Both caps lie below the maxima of the
        // add methods called next, so the count itself is never what they refuse.
        const int32_t budget = int32_t(std::min<int64_t>(w * h * 18, newFormat ? 0x33C00 : 0x7BC00));
        const int32_t cardPort = record->portIndex;
        const int32_t cardIndex = record->rcvIndex;
        int32_t added = 0;
        if (newFormat && !chroma)
            added = AddModuleCoefItem(cardPort, cardIndex, idHigh, idLow, int32_t(w), int32_t(h), rect, budget);
        else if (newFormat)
            added = AddModuleCoefItemBoth(cardPort, cardIndex, idHigh, idLow, int32_t(w), int32_t(h), rect, budget);
        else if (chroma)
            added = AddModuleCoefItemBoth4(cardPort, cardIndex, idHigh, idLow, int32_t(w), int32_t(h), rect, budget);
        else
            added = AddOldFormatModuleItem(cardPort, cardIndex, idHigh, idLow, int32_t(w), int32_t(h), rect, budget);
        if (added < 0)
            return hvn::E_NO_USABLE_MODULE;
        // The pair and the port are noted only after the item was accepted, so a refusal leaves
        // neither of them behind.
        m_modulePairs.Add(idHigh, idLow);
        m_pendingPorts.push_back(cardPort);
        return added;
    }
    return hvn::E_NO_USABLE_MODULE;
}
