// The extended read-back of one card: the whole card memory image in the
// card's plain forms (3-byte pixels, or 8-byte words on word-format cards),
// read by 1 KiB parameter-pack queries or by one flash request, into the
// diagonals of the caller's 3x3 matrices. The image is decoded only after
// every part of it arrived; a failing read leaves the caller's cells alone.
#include "calibration/transfer/CaliDataIO.h"
#include "calibration/transfer/CoefReadForms.h"

#include "rcvpacket/ControlPacks.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int64_t kBlock = 1024;
constexpr int32_t kQueryDelayMs = 20;
constexpr float kUnitsPerBlock = 20.0f;
constexpr uint8_t kPageReadCommand = 0x44;
constexpr uint8_t kPageReadOption = 1;
constexpr uint16_t kPagesPerBlock = 4;   // pages are 256-byte units
// Where the image lies and how much of it is read.
constexpr uint16_t kWordStartPage = 46336;
constexpr uint16_t kByteStartPage = 4096;
constexpr uint32_t kWordFlashAddress = 0xB50000;
constexpr uint32_t kByteFlashAddress = 0x3D0000;
constexpr uint32_t kType45ByteFlashAddress = 0x100000;
constexpr int64_t kWordReadMax = 0x200000;
constexpr int64_t kByteReadMax = 0xC0000;
constexpr uint8_t kFlashImageRequest = 6;
constexpr uint8_t kType45FlashImageRequest = 8;
constexpr uint8_t kFlagsPlain = 0;

// The image of a card of n pixels: its bytes, the part read and how it decodes.
struct SPlainImage {
    bool word = false;
    int64_t size = 0;
    int64_t readSize = 0;
    coefread::EModuleForm form = coefread::EModuleForm::SixBitBytes;
    size_t step = 3;
};

SPlainImage PlainImage(bool word, int64_t n, bool byteForm, bool sixBit)
{
    SPlainImage image;
    image.word = word;
    image.size = n * (word ? 8 : 3);
    image.readSize = std::min(image.size, word ? kWordReadMax : kByteReadMax);
    if (!word || byteForm) {
        image.form = coefread::EModuleForm::SixBitBytes;
        image.step = 3;
    } else {
        image.form = sixBit ? coefread::EModuleForm::SixBitWords : coefread::EModuleForm::Words;
        image.step = 8;
    }
    return image;
}

// The whole image, the unread rest zero, into at most n matrices (a word
// image read as the byte form holds more 3-byte pixels than the card has).
void DecodePlainImage(const SPlainImage& plan, const std::vector<uint8_t>& image, int64_t n, void* buffer)
{
    coefread::DecodePlainPixels(plan.form, plan.step, image.data(), image.size(), static_cast<float*>(buffer),
                                size_t(n));
}

} // namespace

int32_t CaliDataIO::ReadbackCaliCoefEx(SProgressRange* range, int32_t port, int32_t card, void* buffer,
                                       bool byteForm, bool sixBit)
{
    m_pProgressRange = range;
    if (range) {
        m_pProgressSink = range->pSink;
        range->id1 = (uint32_t(port) << 16) | (uint32_t(card) & 0xFFFFu);
        m_progressTotal = 0.0f;
        m_progressDone = 0.0f;
    } else {
        m_pProgressSink = nullptr;
    }
    const int32_t result = ReadbackCaliCoefExCore(port, card, buffer, byteForm, sixBit);
    m_rcvInfos.clear();
    // Done either way: a read refused before counting its work shows the
    // window's end as well.
    if (!(m_progressTotal > 0.0f))
        m_progressTotal = 1.0f;
    m_progressDone = m_progressTotal;
    ReportProgress(true);
    return result;
}

int32_t CaliDataIO::ReadbackCaliCoefExCore(int32_t port, int32_t card, void* buffer, bool byteForm, bool sixBit)
{
    if (!buffer)
        return hvn::E_BAD_ARG;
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
    if (m_rcvInfos.size() != 1 || !m_rcvInfos.front())
        return hvn::E_BAD_ARG;
    const SRcvCardRecord& record = *m_rcvInfos.front();
    const int64_t n = int64_t(rcvcard::GetI32(record, rcvcard::kWidth)) * rcvcard::GetI32(record, rcvcard::kHeight);
    // A record of more pixels than a card holds is not a card's.
    if (n <= 0 || n > ONE_RCV_COEF_PIXEL_MAX_COUNT)
        return hvn::E_BAD_ARG;
    const int32_t sender = int32_t(m_senderIndex);
    if (IsFlashReadAvailable())
        return ReadCardCoefByFlashRequest(sender, m_curPort, m_curCard, n, buffer, byteForm, sixBit);
    return ReadCardCoefByParamPacks(sender, m_curPort, m_curCard, n, buffer, byteForm, sixBit);
}

int32_t CaliDataIO::ReadCardCoefByParamPacks(int32_t sender, int32_t port, int32_t card, int64_t n, void* buffer,
                                             bool byteForm, bool sixBit)
{
    if (!buffer || n <= 0 || n > ONE_RCV_COEF_PIXEL_MAX_COUNT)
        return hvn::E_BAD_ARG;
    const SPlainImage plan = PlainImage(IsWordCoefFormat(), n, byteForm, sixBit);
    const uint16_t startPage = plan.word ? kWordStartPage : kByteStartPage;
    const int64_t blocks = (plan.readSize + kBlock - 1) / kBlock;
    m_progressDone = 0.0f;
    m_progressTotal = kUnitsPerBlock * float(blocks);

    std::vector<uint8_t> image(size_t(plan.size), 0);
    std::vector<uint8_t> reply;
    for (int64_t i = 0; i < blocks; ++i) {
        const uint16_t page = uint16_t(startPage + kPagesPerBlock * i);
        const int64_t wanted = std::min(kBlock, plan.readSize - i * kBlock);
        // The block's answer carries no check of its bytes: it is taken
        // once two readings agree.
        std::vector<uint8_t> agreed;
        const int32_t result = ReadUntilTwoAgree(
            [&](std::vector<uint8_t>& block) {
                InsertDelay(kQueryDelayMs);
                int length = 0;
                uint8_t* raw = nullptr;
                const int32_t built = BuildParamPack(&length, &raw, card, kPageReadCommand, uint8_t(page >> 8),
                                                     uint8_t(page & 0xFF), kPageReadOption, nullptr, 0);
                std::unique_ptr<uint8_t[]> pack(raw);
                if (built != 0)
                    return built;
                // The chain puts the block's data at the start of the reply buffer.
                reply.assign(size_t(kBlock), 0);
                int32_t received = 0;
                const int32_t asked = QueryFlash(sender, port, kFlagsPlain, pack.get(), length, reply,
                                                 m_pProgressRange, &received);
                if (asked != 0)
                    return asked;
                if (received < wanted)
                    return int32_t(hvn::E_READBACK_LENGTH);
                if (IsTransferCancelled())
                    return int32_t(hvn::E_CANCELLED);
                block.assign(reply.begin(), reply.begin() + std::ptrdiff_t(wanted));
                return 0;
            },
            agreed);
        if (result != 0)
            return result;
        std::memcpy(image.data() + i * kBlock, agreed.data(), size_t(wanted));
        m_progressDone += kUnitsPerBlock;
        if (m_pProgressRange)
            m_pProgressRange->id1 = (uint32_t(port) << 16) | (uint32_t(card) & 0xFFFFu);
    }
    DecodePlainImage(plan, image, n, buffer);
    return 0;
}

int32_t CaliDataIO::ReadCardCoefByFlashRequest(int32_t sender, int32_t port, int32_t card, int64_t n, void* buffer,
                                               bool byteForm, bool sixBit)
{
    if (!buffer || n <= 0 || n > ONE_RCV_COEF_PIXEL_MAX_COUNT)
        return hvn::E_BAD_ARG;
    const SPlainImage plan = PlainImage(IsWordCoefFormat(), n, byteForm, sixBit);
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;
    m_progressTotal = 100.0f;
    m_progressDone = 10.0f;
    if (m_pProgressRange)
        m_pProgressRange->id1 = (uint32_t(port) << 16) | (uint32_t(card) & 0xFFFFu);
    const bool type45 = IsType45Card(sender, port, card);
    const uint8_t command = type45 ? kType45FlashImageRequest : kFlashImageRequest;
    const uint32_t address =
        plan.word ? kWordFlashAddress : (type45 ? kType45ByteFlashAddress : kByteFlashAddress);
    std::vector<uint8_t> reply;
    const int32_t result = RequestImage(card, port, sender, command, address, plan.readSize, kFlagsPlain, reply);
    if (result < 0)
        return result;
    std::vector<uint8_t> image(size_t(plan.size), 0);
    std::memcpy(image.data(), reply.data(), size_t(plan.readSize));
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;
    DecodePlainImage(plan, image, n, buffer);
    return result;
}
