// Module coefficients read back by flash requests: one request moves a
// module's whole image (every row closed by its CRC-32; a damaged transfer
// is asked again, three requests at most), the per-card loops over the
// card's modules, the module read-back dispatch, and the reads of a card's
// raw one-byte area.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/transfer/CoefReadForms.h"

#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t kMfRequest = 6;
// The module codes are handed to BuildFlashRequestPack as a pair, and so are the raw codes below;
// the callers here do not choose between the two of a pair.
constexpr uint8_t kMfModule6 = 4;
constexpr uint8_t kMfModule7 = 7;
constexpr uint8_t kMfRaw6 = 3;
constexpr uint8_t kMfRaw7 = 8;
constexpr int kMfAttempts = 3;
constexpr int64_t kMfKiB = 1024;
// In the old format the first address serves brightness as well as the first chroma image, while
// the second serves chroma only. They lie 0x20000 bytes apart.
constexpr uint32_t kMfOldFirst = 0x010000;
constexpr uint32_t kMfOldSecond = 0x030000;
constexpr uint32_t kMfNewLow = 0x080000;
constexpr uint32_t kMfNewHigh = 0x150000;
constexpr uint32_t kMfFourBytes = 0x220000;
constexpr uint32_t kMfRegionCommand = 0xFF59;
constexpr uint8_t kMfRegionRead = 68;
constexpr int32_t kMfRegionTimeoutMs = 200;
constexpr int32_t kMfRegionReply = 4096;
// Pixel bytes in a region reply start at this offset; the bytes before it are not pixel data.
constexpr size_t kMfRegionData = 15;

// Elements 0, 4 and 8 are the diagonal of a 3 by 3 matrix, so each cell starts as the identity.
// Any element a decoder does not write keeps this value.
void MfIdentity(float* cells, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        float* c = cells + i * coefread::kCellFloats;
        std::fill(c, c + coefread::kCellFloats, 0.0f);
        c[0] = c[4] = c[8] = 1.0f;
    }
}

// A raw card byte as a gain: 0 and 255 exactly, else (v + 128) / 256.
float RawByteGain(uint8_t v)
{
    // The two end values leave the formula: by it 0 would give 0.5 and 255 about 1.496. In
    // between, 1 gives 129 / 256, about 0.504, 128 gives exactly 1.0 and 254 gives about 1.492.
    if (v == 0)
        return 0.0f;
    if (v == 255)
        return 1.0f;
    return (float(v) + 128.0f) / 256.0f;
}

} // namespace

// Makes one transfer and does not judge the bytes; row checks and repeats belong to the callers.
// Once the request is built, data gets exactly size bytes even when the transfer fails, so the
// result must be tested before data is used. If building fails, data is left as it was.
int32_t CaliDataIO::QueryModuleImage(int32_t port, int32_t card, uint16_t moduleId, uint32_t address, size_t size,
                                     SProgressRange* range, std::vector<uint8_t>& data)
{
    int packLength = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildFlashRequestPack(&packLength, &raw, card, kMfRequest, kMfModule6, kMfModule7, address,
                                                uint32_t(size), moduleId, 0);
    // Takes ownership before the result is tested, so the buffer is released on the error path
    // too.
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    // The reply room is rounded up to whole KiB: an image of 65792 bytes gets 66560. The surplus
    // is cut off again when data is filled.
    std::vector<uint8_t> reply(size_t((int64_t(size) + kMfKiB - 1) / kMfKiB * kMfKiB), 0);
    int32_t received = 0;
    const int32_t result = QueryFlash(int32_t(m_senderIndex), port, 0, pack.get(), packLength, reply, range, &received);
    data.assign(reply.begin(), reply.begin() + std::ptrdiff_t(size));
    return result;
}

int32_t CaliDataIO::RequestModuleImage(int32_t port, int32_t card, uint16_t moduleId, uint32_t address, int64_t width,
                                       int64_t height, size_t pixelBytes, std::vector<uint8_t>& data)
{
    // Makes up to three transfers until every row's check holds. Only an image whose rows are all
    // good is returned as a success, so the decoders can rely on it.
    const size_t size = coefread::ModuleImageBytes(width, height, pixelBytes);
    data.assign(size, 0);
    for (int attempt = 1; attempt <= kMfAttempts; ++attempt) {
        // Only the first transfer reports its progress.
        const int32_t result = QueryModuleImage(port, card, moduleId, address, size,
                                                attempt == 1 ? m_pProgressRange : nullptr, data);
        if (result < 0) {
            // A failed transfer ends the read on the first or the last attempt. A failure on the
            // second, which follows a damaged first image, still leaves the third to try.
            if (attempt == 1 || attempt == kMfAttempts)
                return result;
            continue;
        }
        if (IsTransferCancelled())
            return hvn::E_CANCELLED;
        // A module never written gives its flash's blank pattern: no data.
        if (coefread::IsBlankArea(data.data(), size))
            return hvn::E_REPLY_REJECTED;
        bool good = true;
        // Stops at the first bad row, since one is enough to ask for the whole module again.
        for (int64_t row = 0; row < height && good; ++row)
            good = coefread::ModuleRowGood(data.data(), size, width, row, pixelBytes);
        if (good)
            return result;
    }
    // Reached when the last transfer arrived but still held a damaged row; a transfer that failed
    // outright has returned its own result above.
    return hvn::E_CHECK_FAILED;
}

void CaliDataIO::DecodeModuleBlock(EModuleRows form, const uint8_t* first, const uint8_t* second, size_t rows,
                                   int64_t width, float* out)
{
    // Must agree with the pixel size ReadModuleByFlash requested the image with. A new form has to
    // be added in both places and in the switch below.
    const size_t pixelBytes = form == EModuleRows::Words8 || form == EModuleRows::ChromaWords ? 8 : 4;
    // The 4 bytes are the check that closes each row: 64 rows of 128 pixels at 8 bytes make 64 *
    // 1028 = 65792 bytes.
    const size_t size = rows * (size_t(width) * pixelBytes + 4);
    const size_t cells = rows * size_t(width);
    switch (form) {
    case EModuleRows::Bytes4:
        coefread::DecodeModuleBrightBytes(first, size, width, out, cells);
        break;
    case EModuleRows::Fixed4:
        coefread::DecodeModuleBrightFixed(first, size, width, out, cells);
        break;
    case EModuleRows::Words8:
        coefread::DecodeModuleBrightWords(first, size, width, out, cells);
        break;
    case EModuleRows::ChromaBytes:
        // The chroma decoders need both images. For the brightness forms second is null and is not
        // touched.
        coefread::DecodeModuleChromaBytes(first, second, size, width, out, cells);
        break;
    case EModuleRows::ChromaWords:
        coefread::DecodeModuleChromaWords(first, second, size, width, out, cells);
        break;
    }
}

int32_t CaliDataIO::ReadModuleByFlash(int32_t port, int32_t card, uint16_t moduleId, int32_t width, int32_t height,
                                      float* out, EModuleRows form, uint32_t firstAddress, uint32_t secondAddress)
{
    // The sides must be positive before they are turned into unsigned sizes further down.
    if (height < 1 || width < 1 || !out)
        return hvn::E_BAD_ARG;
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;
    const bool chroma = form == EModuleRows::ChromaBytes || form == EModuleRows::ChromaWords;
    const size_t pixelBytes = form == EModuleRows::Words8 || form == EModuleRows::ChromaWords ? 8 : 4;
    std::vector<uint8_t> data[2];
    SProgressRange* range = m_pProgressRange;
    int32_t start = 0;
    int32_t half = 0;
    // The two word images share the caller's window, half each.
    const bool split = form == EModuleRows::ChromaWords && range;
    if (split) {
        // For a window from 10 to 91 half is 40, so the first image reports over 10 to 50 and the
        // second over 50 to 90. The odd percent is dropped.
        start = range->startPercent;
        half = (range->endPercent - start) / 2;
        range->endPercent = start + half;
    }
    int32_t result = RequestModuleImage(port, card, moduleId, firstAddress, width, height, pixelBytes, data[0]);
    if (result < 0)
        return result;
    if (chroma) {
        if (split) {
            range->startPercent = start + half;
            range->endPercent = start + 2 * half;
        }
        // The second image is fetched before anything is decoded, because each chroma cell is
        // built from both. If it fails, out has not been written.
        result = RequestModuleImage(port, card, moduleId, secondAddress, width, height, pixelBytes, data[1]);
        if (result < 0)
            return result;
    }
    DecodeModuleBlock(form, data[0].data(), chroma ? data[1].data() : nullptr, size_t(height), width, out);
    return result;
}

int32_t CaliDataIO::ReadModuleBrightByFlash(int32_t port, int32_t card, uint16_t moduleId, int32_t width,
                                            int32_t height, float* out)
{
    return ReadModuleByFlash(port, card, moduleId, width, height, out, EModuleRows::Bytes4, kMfOldFirst, 0);
}

int32_t CaliDataIO::ReadModuleChromaByFlash(int32_t port, int32_t card, uint16_t moduleId, int32_t width,
                                            int32_t height, float* out)
{
    return ReadModuleByFlash(port, card, moduleId, width, height, out, EModuleRows::ChromaBytes, kMfOldFirst,
                             kMfOldSecond);
}

int32_t CaliDataIO::ReadModuleBrightByFlashEx(int32_t port, int32_t card, uint16_t moduleId, int32_t width,
                                              int32_t height, float* out, bool fourBytes, bool highArea)
{
    // The high address needs both the caller's wish and the high area bit on every listed card,
    // and it takes precedence over the four-byte address. fourBytes still selects the decoding in
    // that case.
    const uint32_t address =
        highArea && IsHighCoefArea() ? kMfNewHigh : (fourBytes ? kMfFourBytes : kMfNewLow);
    return ReadModuleByFlash(port, card, moduleId, width, height, out,
                             fourBytes ? EModuleRows::Fixed4 : EModuleRows::Words8, address, 0);
}

uint32_t CaliDataIO::SecondModuleWordAddress(uint32_t first, int64_t width, int64_t height) const
{
    // Without the high area the second image has a fixed place, whatever the module's size.
    if (!IsHighCoefArea())
        return kMfNewHigh;
    // A module of 128 by 128 gives 262144 + 512, under 0x60000, so the second image starts 0x30000
    // after the first: 0x080000 leads to 0x0B0000. A module of 256 by 128 gives 524800 and moves
    // it 0x60000 on, to 0x0E0000.
    const uint32_t m = width * height * 16 + height * 4 > 0x60000 ? 6 : 3;
    return first + m * 65536;
}

int32_t CaliDataIO::ReadModuleChromaByFlashEx(int32_t port, int32_t card, uint16_t moduleId, int32_t width,
                                              int32_t height, float* out, bool highArea)
{
    // The second address is derived from this one, so a first image in the high area moves the
    // second along with it.
    const uint32_t first = highArea && IsHighCoefArea() ? kMfNewHigh : kMfNewLow;
    return ReadModuleByFlash(port, card, moduleId, width, height, out, EModuleRows::ChromaWords, first,
                             SecondModuleWordAddress(first, width, height));
}

int32_t CaliDataIO::HasRepeatedModuleGroup(int32_t port, int32_t card, bool& repeated)
{
    // Set before any check, so the caller has a defined value on the error returns too.
    repeated = false;
    if (port > 254 || port >= m_portCount || port < 0 || card == 0xFFFF)
        return hvn::E_BAD_ARG;
    const SRcvModuleStateRecord* record =
        m_pReceiverInfo ? m_pReceiverInfo->FindModuleStateInfo(int32_t(m_senderIndex), port, card) : nullptr;
    if (!record || record->entries.empty())
        return hvn::E_NO_MODULE_INFO;
    // Counts the present entries by their index byte, whatever their group byte: two present
    // modules with index 5 set repeated. An index of 32 or more is left out, which keeps the
    // access inside the array.
    int counts[32] = {};
    for (const SRcvModuleStateEntry& e : record->entries) {
        const uint8_t index = e.bytes[rcvmodulestate::kModuleIndex];
        if (e.bytes[rcvmodulestate::kPresent] != 0 && index < 32 && ++counts[index] >= 2)
            repeated = true;
    }
    return 0;
}

int32_t CaliDataIO::ReadCardModulesBy(int32_t port, int32_t card, float* out, EModuleRows form, bool newFormat,
                                      bool fourBytes, bool highArea)
{
    // Reads each usable module into a buffer of its own and copies its rows to their place in the
    // card's image. out must have room for cardWidth * cardHeight cells, since modules are placed
    // by card coordinates. The form and the newFormat flag must match, as the flag chooses the
    // readers.
    const bool chroma = form == EModuleRows::ChromaBytes || form == EModuleRows::ChromaWords;
    const SRcvModuleStateRecord* record =
        m_pReceiverInfo ? m_pReceiverInfo->FindModuleStateInfo(int32_t(m_senderIndex), port, card) : nullptr;
    if (!record)
        return chroma ? hvn::E_NO_MODULE_INFO : hvn::E_NO_RECEIVER;
    const int64_t cardWidth = int64_t(record->right) - record->x;
    const int64_t cardHeight = int64_t(record->bottom) - record->y;
    if (record->x < 0 || record->y < 0 || cardWidth <= 0 || cardHeight <= 0 || !out)
        return hvn::E_BAD_ARG;
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;
    // The bar starts at 10 of 100, which leaves 90 for the modules.
    m_progressTotal = 100.0f;
    m_progressDone = 10.0f;
    // Port and card share one number: port 2 with card 5 gives 0x00020005.
    if (m_pProgressRange)
        m_pProgressRange->id1 = uint32_t(port) << 16 | uint32_t(card & 0xFFFF);
    if (form != EModuleRows::Bytes4)
        ReportProgress(false);
    // A card without modules: nothing read, 1 for brightness, 0 for chroma.
    int32_t result = chroma ? 0 : 1;
    if (record->entries.empty())
        return result;
    if (chroma) {
        // The module test of this card (not of the card last selected).
        bool repeated = false;
        // Stops a chroma read with the method's error before any request goes out. On success the
        // result is 0, which is also what remains if no module proves usable.
        result = HasRepeatedModuleGroup(port, card, repeated);
        if (result < 0)
            return result;
    }
    const size_t entries = record->entries.size();
    for (size_t k = 0; k < entries; ++k) {
        // Unusable entries are passed over without an error. Parts of the card that no module
        // covers keep what the caller had put in out.
        if (!IsUsableModule(*record, k))
            continue;
        const uint8_t* e = record->entries[k].bytes;
        const int64_t x0 = int32_t(tq::LoadU32LE(e + rcvmodulestate::kLeft));
        const int64_t y0 = int32_t(tq::LoadU32LE(e + rcvmodulestate::kTop));
        const int64_t w = int64_t(int32_t(tq::LoadU32LE(e + rcvmodulestate::kRight))) - x0;
        const int64_t h = int64_t(int32_t(tq::LoadU32LE(e + rcvmodulestate::kBottom))) - y0;
        std::vector<float> cells(size_t(w * h) * coefread::kCellFloats);
        // Done for each module before its read, so the decoder works on identity cells and not on
        // zeros.
        MfIdentity(cells.data(), size_t(w * h));
        // Index in the high byte and group in the low one, the same layout ReadbackModuleCoef
        // takes apart: 2 and 3 make 0x0203.
        const uint16_t id = uint16_t(e[rcvmodulestate::kModuleIndex] << 8 | e[rcvmodulestate::kModuleGroup]);
        if (!newFormat)
            result = chroma ? ReadModuleChromaByFlash(port, card, id, int32_t(w), int32_t(h), cells.data())
                            : ReadModuleBrightByFlash(port, card, id, int32_t(w), int32_t(h), cells.data());
        else
            result = chroma ? ReadModuleChromaByFlashEx(port, card, id, int32_t(w), int32_t(h), cells.data(), highArea)
                            : ReadModuleBrightByFlashEx(port, card, id, int32_t(w), int32_t(h), cells.data(),
                                                        fourBytes, highArea);
        if (newFormat) {
            // The division is in whole numbers: four entries give 22 each, so the count ends at
            // 98. Entries that were skipped do not move it.
            m_progressDone += float(90 / int64_t(entries));
            ReportProgress(false);
        }
        // The first failing module ends the card. Modules copied before it stay in out.
        if (result < 0)
            return result;
        // A module at x 128, y 64 on a card 256 wide has its first row at cell 64 * 256 + 128 =
        // 16512. IsUsableModule has already kept the rectangle within the card, so each copied row
        // stays within its card row.
        for (int64_t y = 0; y < h; ++y)
            std::memcpy(out + (size_t(y0 + y) * size_t(cardWidth) + size_t(x0)) * coefread::kCellFloats,
                        cells.data() + size_t(y * w) * coefread::kCellFloats,
                        size_t(w) * coefread::kCellFloats * sizeof(float));
    }
    // On success this is the answer of the last module read, not a fixed 0, so callers should test
    // for a negative value.
    return result;
}

int32_t CaliDataIO::ReadCardModulesBright(int32_t port, int32_t card, float* out)
{
    return ReadCardModulesBy(port, card, out, EModuleRows::Bytes4, false, false, false);
}

int32_t CaliDataIO::ReadCardModulesChroma(int32_t port, int32_t card, float* out)
{
    return ReadCardModulesBy(port, card, out, EModuleRows::ChromaBytes, false, false, false);
}

int32_t CaliDataIO::ReadCardModulesBrightEx(int32_t port, int32_t card, float* out, bool fourBytes, bool highArea)
{
    // fourBytes is passed on as well as choosing the form, because the reader below derives both
    // the address and the decoding from it.
    return ReadCardModulesBy(port, card, out, fourBytes ? EModuleRows::Fixed4 : EModuleRows::Words8, true, fourBytes,
                             highArea);
}

int32_t CaliDataIO::ReadCardModulesChromaEx(int32_t port, int32_t card, float* out, bool highArea)
{
    return ReadCardModulesBy(port, card, out, EModuleRows::ChromaWords, true, false, highArea);
}

int32_t CaliDataIO::ReadbackModuleCoef(bool chroma, int32_t port, int32_t card, uint16_t moduleId, float* out)
{
    if (card == 0xFFFF)
        return hvn::E_CHIP_UNSUPPORTED;
    // Set before the port is checked, so the range names the requested module's card even when the
    // call is refused.
    if (m_pProgressRange)
        m_pProgressRange->id1 = uint32_t(port) << 16 | uint32_t(card & 0xFFFF);
    m_curPort = port;
    m_curCard = card;
    if (port > 254) {
        // Any port above 254 is recorded as 255, and the card number is kept as given.
        m_curPort = 255;
        return hvn::E_CHIP_UNSUPPORTED;
    }
    if (port < 0 || port >= m_portCount)
        return hvn::E_BAD_ARG;
    // Refilled with just this card, because the flash, format and high-area tests all judge
    // m_rcvInfos. Left over from an earlier call, the list would answer for other cards.
    m_rcvInfos.clear();
    if (m_pReceiverInfo)
        m_pReceiverInfo->FindReceivers(int32_t(m_senderIndex), port, card, m_rcvInfos);
    // The read needs exactly one card: no match and several matches are refused alike.
    if (m_rcvInfos.size() != 1)
        return hvn::E_NO_RECEIVER;
    const bool flash = IsFlashReadAvailable();
    const SRcvModuleStateRecord* record =
        m_pReceiverInfo ? m_pReceiverInfo->FindModuleStateInfo(int32_t(m_senderIndex), port, card) : nullptr;
    if (!record)
        return hvn::E_NO_MODULE_INFO;
    const SRcvModuleStateEntry* found = nullptr;
    // The first entry whose two id bytes match is taken: id 0x0203 needs index 2 and group 3.
    for (const SRcvModuleStateEntry& e : record->entries)
        if (e.bytes[rcvmodulestate::kModuleIndex] == (moduleId >> 8)
            && e.bytes[rcvmodulestate::kModuleGroup] == (moduleId & 0xFF)) {
            found = &e;
            break;
        }
    if (!found)
        return hvn::E_NO_MODULE_INFO;
    const int64_t w = int64_t(int32_t(tq::LoadU32LE(found->bytes + rcvmodulestate::kRight)))
                      - int32_t(tq::LoadU32LE(found->bytes + rcvmodulestate::kLeft));
    const int64_t h = int64_t(int32_t(tq::LoadU32LE(found->bytes + rcvmodulestate::kBottom)))
                      - int32_t(tq::LoadU32LE(found->bytes + rcvmodulestate::kTop));
    // Device data: a module side outside 1..32767 is not read.
    if (w < 1 || h < 1 || w > 0x7FFF || h > 0x7FFF)
        return hvn::E_BAD_ARG;
    if (flash) {
        bool repeated = false;
        const int32_t tested = HasRepeatedModuleGroup(port, card, repeated);
        if (tested < 0)
            return tested;
    }
    // New-format cards take the flash readers whatever the flash test said; only old-format cards
    // choose between flash requests and command packs. The two false arguments select 8-byte words
    // and the low first address.
    if (IsNewCoefFormat())
        return chroma ? ReadModuleChromaByFlashEx(port, card, moduleId, int32_t(w), int32_t(h), out, false)
                      : ReadModuleBrightByFlashEx(port, card, moduleId, int32_t(w), int32_t(h), out, false, false);
    if (flash)
        return chroma ? ReadModuleChromaByFlash(port, card, moduleId, int32_t(w), int32_t(h), out)
                      : ReadModuleBrightByFlash(port, card, moduleId, int32_t(w), int32_t(h), out);
    return chroma ? ReadModuleChromaByCommandPacks(port, card, moduleId, int32_t(w), int32_t(h), out)
                  : ReadModuleBrightByCommandPacks(port, card, moduleId, int32_t(w), int32_t(h), out);
}

int32_t CaliDataIO::ReadbackCaliCoefByList(SProgressRange* range, bool chroma, int32_t port, int32_t card,
                                           uint16_t moduleId, float* out)
{
    // Handed over before the read starts, because the readers take their progress window from the
    // object and not from an argument. Without a range the counts are left alone.
    SetProgressRange(range);
    if (range)
        SetProgressCounts(0.0f, 0.0f);
    return ReadbackModuleCoef(chroma, port, card, moduleId, out);
}

// --- the card's raw one-byte area -----------------------------------------------------

int32_t CaliDataIO::ReadRcvRawCoef(int32_t port, int32_t card, int32_t count, float* values)
{
    if (!values || count <= 0)
        return hvn::E_BAD_ARG;
    if (port > 254 || card == 0xFFFF)
        return hvn::E_CHIP_UNSUPPORTED;
    if (port < 0 || port >= m_portCount || card < 0)
        return hvn::E_BAD_ARG;
    // Recorded only after the arguments passed, so a refused port or card does not replace the
    // current one.
    m_curPort = port;
    m_curCard = card;
    if (!m_pDeviceInfo)
        return hvn::E_NO_DEVICE_OBJECT;
    // IsFlashReadAvailable below looks at this list, so it must hold this card and no other before
    // the way of reading is chosen.
    m_rcvInfos.clear();
    if (m_pReceiverInfo)
        m_pReceiverInfo->FindReceivers(int32_t(m_senderIndex), port, card, m_rcvInfos);
    if (m_rcvInfos.size() != 1)
        return hvn::E_NO_RECEIVER;
    return IsFlashReadAvailable() ? ReadRcvRawCoefByFlash(port, card, count, values)
                                  : ReadRcvRawCoefByRegionPacks(port, card, count, values);
}

int32_t CaliDataIO::RawCardArea(int32_t port, int32_t card, int32_t count, const float* values, int64_t& width,
                                int64_t& height) const
{
    // Shared by both raw readers, so each of them checks its arguments and the card's size before
    // any request is built.
    if (!values || count <= 0)
        return hvn::E_BAD_ARG;
    if (!m_pDeviceInfo)
        return hvn::E_NO_DEVICE_OBJECT;
    const SRcvCardRecord* r =
        m_pReceiverInfo ? m_pReceiverInfo->FindReceiver(int32_t(m_senderIndex), port, card) : nullptr;
    if (!r)
        return hvn::E_NO_RECEIVER;
    // Kept in 64 bits so that the product compared with count cannot overflow. A card of 128 by
    // 128 needs a count of at least 16384.
    width = rcvcard::GetI32(*r, rcvcard::kWidth);
    height = rcvcard::GetI32(*r, rcvcard::kHeight);
    if (width <= 0 || height <= 0)
        return hvn::E_BAD_ARG;
    // The caller's room bounds the values written.
    if (width * height > count)
        return hvn::E_BAD_ARG;
    return 0;
}

int32_t CaliDataIO::ReadRcvRawCoefByFlash(int32_t port, int32_t card, int32_t count, float* values)
{
    int64_t width = 0;
    int64_t height = 0;
    const int32_t checked = RawCardArea(port, card, count, values, width, height);
    if (checked != 0)
        return checked;
    // One byte a pixel and no row checks, so the length is simply the number of pixels.
    const int64_t length = width * height;
    int packLength = 0;
    uint8_t* raw = nullptr;
    const int32_t built =
        BuildFlashRequestPack(&packLength, &raw, card, kMfRequest, kMfRaw6, kMfRaw7, 0, uint32_t(length), 0, 0);
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    // For 20000 pixels the room is 20480 bytes; only the first 20000 are turned into gains.
    std::vector<uint8_t> reply(size_t((length + kMfKiB - 1) / kMfKiB * kMfKiB), 0);
    int32_t received = 0;
    const int32_t result =
        QueryFlash(int32_t(m_senderIndex), port, 0, pack.get(), packLength, reply, nullptr, &received);
    if (result < 0)
        return result;
    // Values are written only after the whole transfer succeeded, so a failed read leaves the
    // caller's array untouched.
    for (int64_t i = 0; i < length; ++i)
        values[i] = RawByteGain(reply[size_t(i)]);
    return result;
}

int32_t CaliDataIO::ReadRcvRawCoefByRegionPacks(int32_t port, int32_t card, int32_t count, float* values)
{
    int64_t width = 0;
    int64_t height = 0;
    const int32_t checked = RawCardArea(port, card, count, values, width, height);
    if (checked != 0)
        return checked;
    // A row wider than one reply block cannot be read this way.
    const int64_t rows = 1024 / width;
    // At a width of 1025 or more the division gives 0 rows, which would otherwise become a
    // division by zero two steps on.
    if (rows < 1)
        return hvn::E_BAD_ARG;
    // A width of 128 allows 8 rows a block. A height of 100 then takes 13 blocks, the last with
    // only 4 rows.
    const int64_t perBlock = std::min(rows, height);
    const int64_t blocks = (height + perBlock - 1) / perBlock;
    m_progressDone = 0.0f;
    m_progressTotal = float(blocks);
    std::vector<uint8_t> reply;
    for (int64_t k = 0; k < blocks; ++k) {
        const int64_t y = k * perBlock;
        const int64_t n = std::min(height, y + perBlock) - y;
        int length = 0;
        uint8_t* raw = nullptr;
        const SRect rows{0, int32_t(y), int32_t(width), int32_t(y + n)};
        const int32_t built = BuildRegionPack(&length, &raw, card, kMfRegionRead, rows, nullptr, 0, 0);
        // Owns the pack from here on, so each of the returns below releases it.
        std::unique_ptr<uint8_t[]> pack(raw);
        if (built != 0)
            return built;
        if (!m_pDeviceSetIO)
            return hvn::E_NULL_ARG;
        reply.assign(size_t(kMfRegionReply), 0);
        // Goes in as the room in the reply and is read afterwards as the number of bytes received.
        int32_t got = kMfRegionReply;
        const int32_t result = m_pDeviceSetIO->QueryCmd(int32_t(m_senderIndex), kMfRegionCommand, 0, uint16_t(port),
                                                        0, pack.get(), length, kMfRegionTimeoutMs, reply.data(), &got);
        if (result < 0)
            return result;
        const size_t cells = size_t(n * width);
        float* at = values + y * width;
        // Both bytes just ahead of the data must be nonzero for the block to be used. Otherwise
        // its cells become 0 and the loop goes on with the next block, without an error.
        if (reply[13] != 0 && reply[14] != 0) {
            // The comparison comes before the subtraction because the sizes are unsigned: a reply
            // of 10 bytes would wrap to a huge count. A reply of 1039 bytes gives 1024 pixels.
            const size_t have = std::min(cells, got > int32_t(kMfRegionData) ? size_t(got) - kMfRegionData : 0);
            // Cells past the end of a short reply get gain 0, so every cell of the block is
            // written.
            for (size_t i = 0; i < cells; ++i)
                at[i] = RawByteGain(i < have ? reply[kMfRegionData + i] : 0);
        } else {
            std::fill(at, at + cells, 0.0f);
        }
        m_progressDone = float(k + 1);
        ReportProgress(false);
        // Tested after the block is stored and reported, so on a cancel the rows read so far are
        // already in values.
        if (IsTransferCancelled())
            return hvn::E_CANCELLED;
    }
    return 0;
}
