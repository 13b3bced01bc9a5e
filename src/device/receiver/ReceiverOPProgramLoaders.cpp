// Loaders of data other than the card's own program: the program of the LED
// modules behind a card, a font, a font or logo for the card's display, and
// the image of another firmware area. Each erases, waits, writes 256-byte
// pages with pauses and finishes its own way; the card list's status fields
// tell how far each got.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Goes out as the card index in FontWorker, so one erase or page write addresses all the cards of
// the port instead of one pack per card.
constexpr uint16_t kEveryCard = 0xFFFF;
constexpr int32_t kPageBytes = 256;
// One erase sector is exactly one block of 256 pages (256 * 256 = 65536), so the loaders may count
// erases in sectors and address pages as block and page byte.
constexpr int32_t kSectorBytes = 65536;
constexpr int32_t kPagesPerBlock = 256;

// Status of the card-list entries.
constexpr int16_t kStatusCleared = 0;
// These values go to the whole list through SetStatus, because the packs are sent once for the
// list and not once per entry.
constexpr int16_t kStatusEraseFailed = 3;
constexpr int16_t kStatusWriteFailed = 4;
constexpr int16_t kStatusVerifyFailed = 5;
constexpr int16_t kStatusDone = 12;
constexpr int16_t kStatusDoneArea98 = 14;

// The module program.
constexpr uint8_t kProgramSectorErase = 35;
constexpr uint8_t kProgramPageWrite = 133;
constexpr int32_t kModuleSwitchDelayMs = 100;
// The first sector gets 5000 ms and each later one 3000 ms. The worker's total therefore counts
// 3000 per sector plus the 2000 ms difference once.
constexpr int32_t kModuleFirstSectorMs = 5000;
constexpr int32_t kModuleSectorMs = 3000;
constexpr int32_t kModuleEraseStepMs = 200;
constexpr int32_t kModulePageMs = 100;
constexpr int32_t kModuleReportPages = 5;

// The font.
constexpr int32_t kFontSectorMs = 6000;
constexpr int32_t kFontEraseStepMs = 100;
constexpr int32_t kFontPageMs = 15;
constexpr int32_t kFontPageMsClass17 = 35;
// A read-back has no fixed pause of its own, so it counts as 50 units, next to the milliseconds of
// the erases and page writes, to keep the progress moving.
constexpr int32_t kFontReadUnits = 50;
constexpr int32_t kDeviceClass17 = 17;
// The read address advances by this many pages while the buffer offset advances by kReadChunk
// bytes. The two must describe the same amount, four pages of 256 bytes, or the comparison would
// look at shifted data.
constexpr int32_t kPagesPerRead = 4;

// The display's font or logo.
constexpr uint8_t kBankErase = 64;
constexpr uint8_t kBankPage = 66;
constexpr uint8_t kSingleSegmentBank = 2;
constexpr uint8_t kFirstSegmentBank = 9;
constexpr int32_t kBankEraseMs = 6000;
constexpr int32_t kBankEraseStepMs = 300;
constexpr int32_t kBankPageMs = 150;

// Other firmware areas: erase, page write and finish commands.
struct SAreaCommands {
    uint32_t area;
    uint8_t erase;
    uint8_t page;
    uint8_t finish;
};
// Columns are area, erase, page and finish, in the order of SAreaCommands. CommandsOfArea searches
// the rows by area, so their order has no effect.
constexpr SAreaCommands kAreaCommands[] = {{93, 80, 82, 83}, {97, 48, 50, 51}, {98, 64, 66, 67}};
constexpr SAreaCommands kOtherAreaCommands = {0, 80, 0, 0};
constexpr uint32_t kArea98 = 98;
constexpr int32_t kAreaEraseMs = 6000;
constexpr int32_t kAreaEraseStepMs = 150;
constexpr int32_t kAreaPageMs = 150;
constexpr int32_t kAreaFinishMs = 15000;
constexpr int32_t kAreaFinishStepMs = 100;
constexpr int32_t kHeaderBytes = 4;   // at each end of an image with the header flag

// Rounds up for a non-negative a and a positive b: 257 bytes in pages of 256 give (257 + 255) /
// 256 = 2, while 256 bytes give 1 and 0 bytes give 0.
int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// A count of zero or less writes nothing, so a null list is acceptable as long as its count is not
// positive.
void SetStatus(SRcvUpgradeItem* cards, int64_t count, int16_t status)
{
    for (int64_t i = 0; i < count; ++i)
        cards[i].status = status;
}

// Returns a reference to a constant of static lifetime, so the caller can keep it for the whole
// run. An area without a row gets kOtherAreaCommands.
const SAreaCommands& CommandsOfArea(uint32_t area)
{
    for (const SAreaCommands& c : kAreaCommands)
        if (c.area == area)
            return c;
    return kOtherAreaCommands;
}

} // namespace

// --- the module program ------------------------------------------------------------

int32_t CReceiverOP::UpgradeModuleProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                          uint8_t moduleB, SUpgradeModuleProgramParam& param)
{
    // The lambda holds param by reference: the structure and the image it points to must stay
    // alive until the worker has ended, not just until this call returns. The flag before the
    // lambda is set when the caller gave a progress range.
    return m_launcher.Launch(kOpUpgrade, param.progress != nullptr,
                             [this, scIndex, portIndex, rcvIndex, moduleA, moduleB, &param] {
                                 return ModuleProgramWorker(scIndex, portIndex, rcvIndex, moduleA, moduleB, param);
                             });
}

// Opens the module's access, erases sector by sector, writes page by page and closes the access
// again. The steps are timed by fixed waits, so shortening one risks sending the next command
// while the module is still busy.
int32_t CReceiverOP::ModuleProgramWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                         uint8_t moduleB, SUpgradeModuleProgramParam& param)
{
    const int64_t sectors = CeilDiv(param.length, kSectorBytes);
    const int64_t pages = CeilDiv(param.length, kPageBytes);
    // A null image passes only with length 0. Then both loops are empty and just the two access
    // switches go out.
    if (param.image == nullptr && param.length > 0)
        return hvn::E_NULL_ARG;
    // The end is checked after rounding up to whole pages: 1000 bytes count as 4 pages, or 1024
    // bytes. The sum is taken in 64 bits so that a high start address cannot wrap round and pass
    // the test.
    if (param.startAddress >= kAddressSpace || uint64_t(param.startAddress) + uint64_t(pages) * kPageBytes > kAddressSpace)
        return hvn::E_VALUE_TOO_WIDE;

    // The module's access goes on and off through the first sending card.
    int32_t result = SendSwitchCommand(0, portIndex, rcvIndex, moduleA, moduleB, 1);
    // Without access there is no point in erasing, so a refused switch ends the run before the
    // module's flash is touched.
    if (result != 0)
        return result;
    Delay(kModuleSwitchDelayMs);
    // Expected duration in ms, used as the progress scale. For 100000 bytes there are 2 sectors
    // and 391 pages: 3000 * 2 + 2000 + 100 * 391 = 47100.
    const int64_t total = int64_t(kModuleSectorMs) * sectors + (kModuleFirstSectorMs - kModuleSectorMs)
                          + int64_t(kModulePageMs) * pages;
    int64_t units = 0;
    const uint8_t firstSector = uint8_t(param.startAddress >> 16);
    // Erase and page write differ just in the command, two address bytes and the body; the rest of
    // the pack is the same for the whole run.
    auto send = [&](uint8_t command, uint8_t p9, uint8_t p10, const uint8_t* body, int32_t bodyLength) {
        return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
            return BuildCommandPackEx(length, pack, rcvIndex, param.packKind, moduleA, moduleB, command, p9, p10, 0,
                                      body, bodyLength);
        });
    };
    for (int64_t s = 0; s < sectors; ++s) {
        // The sector number is the address divided by 65536: with startAddress 0x20000 the first
        // erase names sector 2 and the next one sector 3.
        result = send(kProgramSectorErase, uint8_t(firstSector + s), 0, nullptr, 0);
        if (result != 0)
            return result;
        WaitCounted(s == 0 ? kModuleFirstSectorMs : kModuleSectorMs, kModuleEraseStepMs, units, total);
    }
    // Set outright to the planned erase time, 8000 for two sectors, so the page progress starts
    // from an exact value.
    units = int64_t(kModuleSectorMs) * sectors + (kModuleFirstSectorMs - kModuleSectorMs);
    for (int64_t p = 0; p < pages; ++p) {
        // Address bits 8 to 23 travel in two bytes and the low byte is not sent. With startAddress
        // 0x20000, page 300 has offset 0x12C00 and address 0x32C00, sent as 0x03 and 0x2C.
        const uint32_t offset = uint32_t(p) * uint32_t(kPageBytes);
        const uint32_t address = param.startAddress + offset;
        // The pause comes before the page, so the first page also keeps a distance from the last
        // erase.
        tq::SleepMs(kModulePageMs);
        // The last page is sent at its real size and not padded: of 1000 bytes the fourth page
        // carries 232.
        result = send(kProgramPageWrite, uint8_t(address >> 16), uint8_t(address >> 8), param.image + offset,
                      int32_t(std::min<uint32_t>(param.length - offset, uint32_t(kPageBytes))));
        if (result != 0)
            return result;
        units += kModulePageMs;
        if ((p + 1) % kModuleReportPages == 0)
            ReportUnits(units, total);
    }
    // Reached only after all pages were sent without an error; from here on the result is that of
    // the switch-off alone.
    result = SendSwitchCommand(0, portIndex, rcvIndex, moduleA, moduleB, 0);
    tq::SleepMs(kModuleSwitchDelayMs);
    return result;
}

// --- the font -------------------------------------------------------------------------

int32_t CReceiverOP::WriteFontToRcv(int32_t scIndex, int32_t portIndex, int32_t /*rcvIndex*/,
                                    SWriteFontToRcvParam& param)
{
    return m_launcher.Launch(kOpUpgrade, param.progress != nullptr,
                             [this, scIndex, portIndex, &param] { return FontWorker(scIndex, portIndex, param); });
}

// Erases and writes the font by broadcast, then reads it back from a single card and compares. The
// outcome of that one card is recorded for the whole list.
int32_t CReceiverOP::FontWorker(int32_t scIndex, int32_t portIndex, SWriteFontToRcvParam& param)
{
    // The read-back goes to the list's last card: without one there is
    // nothing to check the font against, so nothing is erased.
    if (param.cardCount <= 0 || param.cards == nullptr)
        return hvn::E_BAD_ARG;
    if (param.font == nullptr && param.length > 0)
        return hvn::E_NULL_ARG;
    const int64_t pages = CeilDiv(std::max(0, param.length), kPageBytes);
    // The block number is one byte, so the font's blocks must end at 256. 300 pages need 2 blocks,
    // which fit only if kFontBlock is 254 or lower.
    if (param.length < 0 || kFontBlock + CeilDiv(pages, kPagesPerBlock) > kPagesPerBlock)
        return hvn::E_VALUE_TOO_WIDE;

    // Done after the argument checks, so a refused call leaves the list's old status in place.
    SetStatus(param.cards, param.cardCount, kStatusCleared);
    const int64_t reads = CeilDiv(param.length, kReadChunk);
    const int64_t sectors = CeilDiv(param.length, kSectorBytes);
    // Devices of class 17 get 35 ms between pages; other devices, and a missing device info, get
    // 15 ms.
    const int32_t pause = m_pDeviceInfo && m_pDeviceInfo->GetDeviceClass() == kDeviceClass17 ? kFontPageMsClass17
                                                                                              : kFontPageMs;
    const int64_t total = kFontReadUnits * reads + pause * pages + int64_t(kFontSectorMs) * sectors;
    int64_t units = 0;
    for (int64_t s = 0; s < sectors; ++s) {
        const int32_t result = SendBlockCommand35(scIndex, portIndex, kEveryCard, uint8_t(kFontBlock + s));
        if (result != 0)
            return result;
        WaitCounted(kFontSectorMs, kFontEraseStepMs, units, total);
    }
    uint8_t page[kPageBytes];
    for (int64_t p = 0; p < pages; ++p) {
        const int64_t offset = p * kPageBytes;
        // Each write carries a full 256-byte page, so the buffer is zeroed first; otherwise the
        // last, shorter page would end in bytes of the page before it.
        std::memset(page, 0, sizeof page);
        std::memcpy(page, param.font + offset, size_t(std::min<int64_t>(param.length - offset, kPageBytes)));
        // Page 300 goes to block kFontBlock + 1 as page 44, since 300 = 256 + 44.
        const int32_t result = WriteRcvBlock(scIndex, portIndex, kEveryCard, uint8_t(kFontBlock + p / kPagesPerBlock),
                                             uint8_t(p % kPagesPerBlock), page);
        if (result != 0) {
            SetStatus(param.cards, param.cardCount, kStatusWriteFailed);
            return result;
        }
        tq::SleepMs(pause);
        units += pause;
        ReportUnits(units, total);
    }

    tq::SleepMs(1);
    const SRcvUpgradeItem& last = param.cards[size_t(param.cardCount - 1)];
    // 255 stands for all ports when writing, but a read needs one port, so the last card's own
    // port is taken from its list entry.
    const int32_t readPort = portIndex == 255 ? int32_t(last.portIndex) : portIndex;
    std::vector<uint8_t> back(size_t(std::max(0, param.length)), 0);
    int32_t result = 0;
    for (int64_t k = 0; k < reads; ++k) {
        units += kFontReadUnits;
        ReportUnits(units, total);
        // Four pages a read, counted on across blocks.
        const uint32_t at = (uint32_t(kFontBlock) << 8) + uint32_t(k) * kPagesPerRead;
        // Each read advances the address by 4 pages, so read 64 is 256 pages on and lands on page
        // 0 of the next block; the carry comes from computing block and page as one number.
        const int64_t offset = k * kReadChunk;
        result = ReadRcvBlock(scIndex, readPort, last.rcvIndex, uint8_t(at >> 8), uint8_t(at),
                              int32_t(std::min<int64_t>(kReadChunk, param.length - offset)), back.data() + offset);
    }
    if (result != 0) {
        SetStatus(param.cards, param.cardCount, kStatusVerifyFailed);
        return result;
    }
    // With length 0 both pointers may be null, which memcmp does not allow even for zero bytes,
    // hence the length test first.
    if (param.length > 0 && std::memcmp(back.data(), param.font, size_t(param.length)) != 0) {
        SetStatus(param.cards, param.cardCount, kStatusVerifyFailed);
        return E_FAIL;
    }
    SetStatus(param.cards, param.cardCount, kStatusDone);
    return result;
}

// --- the display's font or logo ---------------------------------------------------------

int32_t CReceiverOP::WriteFontOrLogoToRcvLcd(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                             SWriteFontOrLogoToRcvLcdParam& param)
{
    return m_launcher.Launch(kOpUpgrade, param.progress != nullptr, [this, scIndex, portIndex, rcvIndex, &param] {
        return FontOrLogoWorker(scIndex, portIndex, rcvIndex, param);
    });
}

// A single-segment image goes whole into bank 2; a longer one is cut into 64 KB segments in
// consecutive banks from 9 on. Each bank is erased just before its own pages are written.
int32_t CReceiverOP::FontOrLogoWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                      SWriteFontOrLogoToRcvLcdParam& param)
{
    if (param.image == nullptr)
        return E_FAIL;
    const int64_t pages = CeilDiv(std::max(0, param.length), kPageBytes);
    const int64_t segments = CeilDiv(std::max(0, param.length), kSectorBytes);
    const uint8_t firstBank = param.singleSegment ? kSingleSegmentBank : kFirstSegmentBank;
    // A segment's pages are numbered within its bank, banks by one byte.
    if (param.length < 0 || param.cardCount < 0 || firstBank + segments > kPagesPerBlock
        || (param.singleSegment && pages > kPagesPerBlock))
        return hvn::E_VALUE_TOO_WIDE;
    if (param.cardCount > 0 && param.cards == nullptr)
        return hvn::E_BAD_ARG;

    const int64_t total = kBankPageMs * pages + int64_t(kBankEraseMs) * segments;
    // Numbers the entries by their place in the list before anything is sent.
    for (int32_t i = 0; i < param.cardCount; ++i)
        param.cards[size_t(i)].position = int16_t(i);
    // In single-segment mode the buffer is the image rounded up to pages, 1024 bytes for 1000. The
    // page limit checked above keeps that mode to one pass of the loop.
    const int64_t segmentBytes = param.singleSegment ? pages * kPageBytes : kSectorBytes;
    std::vector<uint8_t> segment(size_t(segmentBytes), 0);
    int64_t units = 0;
    // An empty image has no segments, so this value is what the caller gets back.
    int32_t result = E_FAIL;
    for (int64_t s = 0; s < segments; ++s) {
        const uint8_t bank = uint8_t(firstBank + s);
        result = SendParamCommand(scIndex, portIndex, rcvIndex, bank, kBankErase);
        if (result != 0) {
            SetStatus(param.cards, param.cardCount, kStatusEraseFailed);
            return result;
        }
        WaitCounted(kBankEraseMs, kBankEraseStepMs, units, total);
        // The buffer is reused for each segment; clearing it keeps the previous segment's bytes
        // out of a short last one.
        std::fill(segment.begin(), segment.end(), 0);
        const int64_t offset = s * segmentBytes;
        std::memcpy(segment.data(), param.image + offset,
                    size_t(std::clamp<int64_t>(param.length - offset, 0, segmentBytes)));
        for (int64_t j = 0; j < segmentBytes / kPageBytes; ++j) {
            result = SendParamBlock(scIndex, portIndex, rcvIndex, bank, uint8_t(j), segment.data() + j * kPageBytes,
                                    kBankPage);
            if (result != 0) {
                SetStatus(param.cards, param.cardCount, kStatusWriteFailed);
                return result;
            }
            tq::SleepMs(kBankPageMs);
            // The count also decides when the loop stops. For 70000 bytes the total is 274 pages *
            // 150 + 2 erases * 6000 = 53100.
            units += kBankPageMs;
            // The zero pages past the image's end are left out.
            if (units > total)
                break;
            ReportUnits(units, total);
        }
    }
    SetStatus(param.cards, param.cardCount, kStatusDone);
    return result;
}

// --- other firmware areas ------------------------------------------------------------------

int32_t CReceiverOP::OtherRcvFirmwareUpgrade(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                             SOtherRcvFirmwareUpgradeParam& param)
{
    return m_launcher.Launch(kOpUpgrade, param.progress != nullptr, [this, scIndex, portIndex, rcvIndex, &param] {
        return OtherFirmwareWorker(scIndex, portIndex, rcvIndex, param);
    });
}

// Erases the area, writes up to 256 pages and announces length, address and checksum in a closing
// command. The commands come from the area's table row.
int32_t CReceiverOP::OtherFirmwareWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         SOtherRcvFirmwareUpgradeParam& param)
{
    if (param.image == nullptr || param.length == 0)
        return hvn::E_NULL_ARG;
    // The pages of one area are numbered by one byte; the header flag needs
    // both ends of the image.
    const int64_t pages = CeilDiv(std::max(0, param.length), kPageBytes);
    // With the header flag 4 bytes are taken off each end, so fewer than 8 bytes would make the
    // announced length negative.
    if (param.length < 0 || pages > kPagesPerBlock || (param.headerFlag && param.length < 2 * kHeaderBytes))
        return hvn::E_VALUE_TOO_WIDE;
    if (param.cardCount > 0 && param.cards == nullptr)
        return hvn::E_BAD_ARG;

    const SAreaCommands& commands = CommandsOfArea(param.areaCode);
    // Address bits 16 to 23 select the place for the erase and the pages. The full start address
    // goes out only in the closing item.
    const uint8_t sub = uint8_t(param.startAddress >> 16);
    int32_t result = SendParamCommand(scIndex, portIndex, rcvIndex, sub, commands.erase);
    if (result != 0) {
        SetStatus(param.cards, param.cardCount, kStatusEraseFailed);
        return result;
    }
    const int64_t total = kAreaPageMs * pages + kAreaEraseMs + kAreaFinishMs;
    int64_t units = 0;
    WaitCounted(kAreaEraseMs, kAreaEraseStepMs, units, total);
    tq::SleepMs(1);
    uint8_t page[kPageBytes];
    for (int64_t p = 0; p < pages; ++p) {
        const int64_t offset = p * kPageBytes;
        std::memset(page, 0, sizeof page);
        std::memcpy(page, param.image + offset, size_t(std::min<int64_t>(param.length - offset, kPageBytes)));
        // The whole image is written, including the 4 bytes at each end that the checksum leaves
        // out.
        result = SendParamBlock(scIndex, portIndex, rcvIndex, sub, uint8_t(p), page, commands.page);
        if (result != 0) {
            SetStatus(param.cards, param.cardCount, kStatusWriteFailed);
            return result;
        }
        tq::SleepMs(kAreaPageMs);
        units += kAreaPageMs;
        ReportUnits(units, total);
    }

    // The card checks what it took against the checksum and length announced.
    const uint8_t* checked = param.headerFlag ? param.image + kHeaderBytes : param.image;
    // With the header flag an image of 1000 bytes is checked over bytes 4 to 995, so 992 is
    // announced. Checksum and length must cover the same range.
    const uint32_t announced = uint32_t(param.headerFlag ? param.length - 2 * kHeaderBytes : param.length);
    const uint32_t crc = Crc32(checked, announced);
    // Length in the upper 32 bits, start address in the lower: 992 bytes at 0x20000 give
    // 0x000003E000020000.
    const uint64_t item = (uint64_t(announced) << 32) | param.startAddress;
    result = SendKind6ItemList(scIndex, portIndex, rcvIndex, commands.finish, 0, 1, &item, crc);
    // The wait runs whatever the send returned; a send error reaches the caller only after these
    // 15 s.
    WaitCounted(kAreaFinishMs, kAreaFinishStepMs, units, total);
    // For other areas the list is left as it was, so the return value is the only sign that the
    // run ended well.
    if (param.areaCode == kArea98)
        SetStatus(param.cards, param.cardCount, kStatusDoneArea98);
    return result;
}
