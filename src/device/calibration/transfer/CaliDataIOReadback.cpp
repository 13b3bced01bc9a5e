// The card-level coefficient read-back: the one card of (port, card), its
// coefficient format and capabilities choose the read, and the images read
// are unpacked into the caller's cells (3x3 float matrices, or 12-word
// records for a virtual-pixel object).
#include "calibration/transfer/CaliDataIO.h"
#include "calibration/transfer/CoefReadForms.h"

#include "rcvpacket/ControlPacks.h"

#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t kWordRequest = 8;
// The same place that the page reads address as 0xB500, here in bytes instead of 256-byte units.
constexpr uint32_t kBrightByteImage = 0xB50000;
constexpr uint8_t kFlagsOneImage = 2;
constexpr uint8_t kFlagsTwoImages = 0;

int64_t KiBlocks(int64_t bytes)
{
    return bytes > 0 ? (bytes + 1023) / 1024 : 0;
}

} // namespace

// Banks lie 1 MiB apart from 0x400000, and the upper half begins 64 KiB further on: bank 1 with
// the upper half gives 81, or 0x510000. The mask keeps the result within 24 bits.
uint32_t CaliDataIO::WordImageAddress(int32_t bank, bool upperHalf)
{
    return ((16u * uint32_t(bank) + 64u + (upperHalf ? 1u : 0u)) & 0xFFu) << 16;
}

// The second chroma image follows the same steps from 111, so bank 0 starts at 0x6F0000 and bank 1
// at 0x7F0000. Bank and half must match those of the first image.
uint32_t CaliDataIO::SecondWordImageAddress(int32_t bank, bool upperHalf)
{
    return ((16u * uint32_t(bank) + 111u + (upperHalf ? 1u : 0u)) & 0xFFu) << 16;
}

// Sets up the progress window, runs the read and clears the card list it left behind. Without a
// range the sink is cleared too, so a sink from an earlier call is not used again.
int32_t CaliDataIO::ReadbackCaliCoef(SProgressRange* range, bool chroma, int32_t port, int32_t card, void* out,
                                     bool byteForm, int32_t bank, bool upperHalf)
{
    m_pProgressRange = range;
    if (range) {
        m_pProgressSink = range->pSink;
        // Packs port and card into one number for the progress receiver: port 2 and card 5 give
        // 0x20005.
        range->id1 = uint32_t(port) * 65536u + (uint32_t(card) & 0xFFFFu);
        m_progressTotal = 0.0f;
        m_progressDone = 0.0f;
    } else {
        m_pProgressSink = nullptr;
    }
    const int32_t result = ReadbackCaliCoefCore(chroma, port, card, out, byteForm, bank, upperHalf);
    m_rcvInfos.clear();
    // Set after a failure as well, so the counters show the work as finished once the call
    // returns.
    m_progressDone = m_progressTotal;
    return result;
}

// Checks the address first, then the card's record, then the pixel count, and only then picks a
// read. The out array must fit that choice: virtual-pixel objects get 12-word records, others
// float matrices.
int32_t CaliDataIO::ReadbackCaliCoefCore(bool chroma, int32_t port, int32_t card, void* out, bool byteForm,
                                         int32_t bank, bool upperHalf)
{
    // A read-back needs one definite card. The wildcard card and ports above 254 are refused as
    // unsupported, while a port the sender does not have is a bad argument.
    if (card == 0xFFFF)
        return hvn::E_CHIP_UNSUPPORTED;
    m_curPort = port;
    m_curCard = card;
    if (port > 254) {
        m_curPort = 255;
        return hvn::E_CHIP_UNSUPPORTED;
    }
    if (port < 0 || port >= m_portCount)
        return hvn::E_BAD_ARG;
    m_rcvInfos.clear();
    if (m_pReceiverInfo)
        m_pReceiverInfo->FindReceivers(int32_t(m_senderIndex), port, card, m_rcvInfos);
    // Exactly one record must match. With none the size is unknown, and with several it would be
    // unclear which card is meant.
    if (m_rcvInfos.size() != 1 || !m_rcvInfos.front())
        return hvn::E_NO_RECEIVER;
    const SRcvCardRecord& record = *m_rcvInfos.front();
    // Widened before the multiplication, so large sides from the record cannot overflow 32 bits.
    // The range check below also refuses a zero or negative area.
    const int64_t n = int64_t(rcvcard::GetI32(record, rcvcard::kWidth)) * rcvcard::GetI32(record, rcvcard::kHeight);
    if (n <= 0 || n > ONE_RCV_COEF_PIXEL_MAX_COUNT)
        return hvn::E_BAD_ARG;
    const bool isVirtual = m_pCoef && m_pCoef->IsVirtualCoef();
    // Virtual records exist only in the new format and need the port's support. The old-format
    // reads below therefore can treat out as floats.
    if (isVirtual
        && (!m_pReceiverInfo || m_pReceiverInfo->IsAllSupportVirtualCali(int32_t(m_senderIndex), port) == 0
            || !IsNewCoefFormat()))
        return hvn::E_CHIP_UNSUPPORTED;
    if (!out)
        return hvn::E_NULL_ARG;

    const int32_t sender = int32_t(m_senderIndex);
    if (IsNewCoefFormat()) {
        EstimateWordReadUnits(chroma, n);
        // A card whose images only flash requests can read: nothing read is
        // not a read-back.
        if (!IsFlashReadAvailable())
            return hvn::E_CHIP_UNSUPPORTED;
        return chroma ? ReadChromaCoefFromCard(m_curCard, m_curPort, sender, n, out, bank, upperHalf)
                      : ReadBrightCoefFromCard(m_curCard, m_curPort, sender, n, out, byteForm, bank, upperHalf);
    }
    EstimateReadUnits(chroma, n);
    float* cells = static_cast<float*>(out);
    // In the old format, flash requests are preferred. Cards without them are read by parameter
    // packs, block by block.
    if (IsFlashReadAvailable())
        return chroma ? ReadChromaByteCoefFromCard(m_curCard, m_curPort, sender, n, cells, upperHalf)
                      : ReadBrightByteCoefFromCard(m_curCard, m_curPort, sender, n, cells, upperHalf);
    return chroma ? ReadCardChromaByParamPacks(m_curCard, m_curPort, sender, n, cells)
                  : ReadCardBrightByParamPacks(m_curCard, m_curPort, sender, n, cells);
}

// Fetches the whole bright image with one request and unpacks it in one of three forms: virtual
// records, four-byte pixels or eight-byte pixels. Only the four-byte form ignores bank and half,
// as it has a single fixed address.
int32_t CaliDataIO::ReadBrightCoefFromCard(int32_t card, int32_t port, int32_t sender, int64_t n, void* out,
                                           bool byteForm, int32_t bank, bool upperHalf)
{
    const bool isVirtual = m_pCoef && m_pCoef->IsVirtualCoef();
    if (isVirtual && byteForm)
        return hvn::E_CHIP_UNSUPPORTED;
    if (!out)
        return hvn::E_NULL_ARG;
    const bool bytes4 = byteForm && !isVirtual;
    int32_t first = 0;
    int32_t second = 0;
    GetCardCoefLimits(first, second);
    // The card's first limit caps the length: if it is below what the pixels need, only the
    // leading part is requested. A limit of zero ends as a bad argument.
    const int64_t size = std::min<int64_t>(n * (bytes4 ? 4 : 8), first);
    if (size <= 0)
        return hvn::E_BAD_ARG;
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;
    std::vector<uint8_t> image(size_t(size), 0);
    m_progressDone += 0.5f * m_progressTotal;
    const uint32_t address = bytes4 ? kBrightByteImage : WordImageAddress(bank, upperHalf);
    std::vector<uint8_t> reply;
    const int32_t result = RequestImage(card, port, sender, kWordRequest, address, size, kFlagsOneImage, reply);
    if (result < 0)
        return result;
    std::memcpy(image.data(), reply.data(), size_t(size));
    m_progressDone += 20.0f * float(KiBlocks(size));
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;
    // The pixels the read length holds, never more than the card has.
    const size_t cells = size_t(n);
    if (isVirtual)
        return coefread::DecodeVirtualBright(image.data(), image.size(), static_cast<S12WordCoef*>(out), cells);
    float* m = static_cast<float*>(out);
    if (bytes4) {
        coefread::DecodeBrightFixed(image.data(), image.size(), m, cells);
        return 0;
    }
    return coefread::DecodeBrightWords(image.data(), image.size(), m, cells);
}

// Needs two images of eight bytes a pixel, both of the same length and capped by the card's second
// limit. They are unpacked only when both have arrived, so an error in either leaves the caller's
// cells alone.
int32_t CaliDataIO::ReadChromaCoefFromCard(int32_t card, int32_t port, int32_t sender, int64_t n, void* out,
                                           int32_t bank, bool upperHalf)
{
    if (!out)
        return hvn::E_NULL_ARG;
    const int32_t start = m_pProgressRange ? m_pProgressRange->startPercent : 0;
    const int32_t end = m_pProgressRange ? m_pProgressRange->endPercent : 100;
    int32_t firstLimit = 0;
    int32_t secondLimit = 0;
    GetCardCoefLimits(firstLimit, secondLimit);
    const int64_t size = std::min<int64_t>(n * 8, secondLimit);
    if (size <= 0)
        return hvn::E_BAD_ARG;
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;
    std::vector<uint8_t> first(size_t(size), 0);
    std::vector<uint8_t> second(size_t(size), 0);
    const float total = m_progressTotal;
    // Each request gets half of the progress window: 50 to 100 is split at 75. The limits are
    // written into the caller's range before each request, so the second continues where the first
    // ended.
    const int32_t middle = start + (end - start) / 2;
    std::vector<uint8_t> reply;

    m_progressDone += 0.2f * total;
    if (m_pProgressRange) {
        m_pProgressRange->startPercent = start;
        m_pProgressRange->endPercent = middle;
    }
    int32_t result = RequestImage(card, port, sender, kWordRequest, WordImageAddress(bank, upperHalf), size,
                                  kFlagsTwoImages, reply);
    if (result < 0)
        return result;
    m_progressDone += 0.5f * total;
    std::memcpy(first.data(), reply.data(), size_t(size));
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;

    m_progressDone += 0.7f * total;
    if (m_pProgressRange) {
        m_pProgressRange->startPercent = middle;
        m_pProgressRange->endPercent = end;
    }
    result = RequestImage(card, port, sender, kWordRequest, SecondWordImageAddress(bank, upperHalf), size,
                          kFlagsTwoImages, reply);
    if (result < 0)
        return result;
    m_progressDone += 0.9f * total;
    std::memcpy(second.data(), reply.data(), size_t(size));

    const size_t cells = size_t(n);
    // Both forms combine the same two images; the object's kind alone decides how the output cells
    // are laid out.
    if (m_pCoef && m_pCoef->IsVirtualCoef())
        return coefread::DecodeVirtualChroma(first.data(), second.data(), first.size(),
                                             static_cast<S12WordCoef*>(out), cells);
    return coefread::DecodeChromaWords(first.data(), second.data(), first.size(), static_cast<float*>(out), cells);
}
