// Read-backs by flash request: the byte images of old-format cards in
// segments, one module in one request with its rows checked, and the
// progress estimate of the word-image reads.
#include "calibration/transfer/CaliDataIO.h"
#include "calibration/transfer/CoefReadForms.h"

#include "link/DeviceChainIO.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"

#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Coefficients stored in a card's flash are fetched by request and decoded into floats. The
// brightness and chroma readers fetch each segment through RequestImage, which repeats
// RequestImageOnce until every 1 KiB block has read the same twice; RequestImageOnce builds the
// request and sends it through QueryFlash. The module reader calls QueryFlash itself and relies on
// row checks with retries instead of agreeing readings. The image readers and RequestImage narrow
// the shared m_pProgressRange before calling down, so a window has to be set before its request
// goes out. EstimateWordReadUnits stands apart and only resets the progress counters.
constexpr uint32_t kCmdFlashRead = 0x8083;
constexpr int32_t kFlashReadTimeoutMs = 500;
// Longest piece fetched by one image request when the memory is not large: 256 KiB, or 65536
// coefficients of 4 bytes.
constexpr int64_t kSegmentBytes = 0x40000;
constexpr int64_t kKiB = 1024;
// Request bytes 5-7 of the byte-image reads and of the module read.
constexpr uint8_t kImageRequest = 6;
constexpr uint8_t kType45ImageRequest = 8;
constexpr uint8_t kImageSource6 = 1;
constexpr uint8_t kImageSource7 = 6;
constexpr uint8_t kModuleRequest = 6;
constexpr uint8_t kModuleSource6 = 4;
constexpr uint8_t kModuleSource7 = 7;
constexpr uint32_t kModuleWordAddress = 0xB50000;
constexpr uint32_t kModuleByteAddress = 0x220000;
constexpr int kModuleAttempts = 3;
// Flags of the request exchange: 2 for a one-image read, 0 otherwise.
constexpr uint8_t kFlagsOneImage = 2;
constexpr uint8_t kFlagsTwoImages = 0;

// Rounds up to whole 1 KiB blocks: 1024 bytes give 1, 1025 give 2, and zero or negative sizes give
// 0.
int64_t KiBlocks(int64_t bytes)
{
    return bytes > 0 ? (bytes + kKiB - 1) / kKiB : 0;
}

// Byte-image addresses of each segment: brightness, first and second chroma image.
struct SImageAddresses {
    // The two kinds of image share places: in both tables below bright[0] equals first[0] and
    // bright[1] equals second[0]. The array lengths are what limits the readers to three
    // brightness or two chroma segments.
    uint32_t bright[3];
    uint32_t first[2];
    uint32_t second[2];
};
constexpr SImageAddresses kType45Addresses = {{0x030000, 0x050000, 0x310000}, {0x030000, 0x310000},
                                              {0x050000, 0x350000}};
constexpr SImageAddresses kCardAddresses = {{0x130000, 0x190000, 0x310000}, {0x130000, 0x310000},
                                            {0x190000, 0x350000}};
// On a large memory each image is one segment at these addresses and the tables above are not
// used. kUpperHalfStep is added for the upper half, which has no effect on other cards.
constexpr uint32_t kLargeFirst = 0x400000;
constexpr uint32_t kLargeSecond = 0x6F0000;
constexpr uint32_t kUpperHalfStep = 0x10000;

// Segment lengths of an image of `bytes` bytes (one segment on a large memory).
std::vector<int64_t> Segments(int64_t bytes, bool large)
{
    if (large)
        return {bytes};
    std::vector<int64_t> out;
    // Every segment but the last is full, so 0x90000 bytes give 0x40000, 0x40000 and 0x10000. A
    // size of zero gives no segment here, while the large case still returns one.
    for (int64_t at = 0; at < bytes; at += kSegmentBytes)
        out.push_back(std::min(kSegmentBytes, bytes - at));
    return out;
}

} // namespace

// Counts 8 bytes a pixel and splits them at the card's first coefficient limit. Brightness costs
// 20 units per KiB and chroma 40. With a limit of 256 KiB, 65536 pixels are 512 KiB, giving 5120 +
// 5120 = 10240 units for brightness and 20480 for chroma.
int32_t CaliDataIO::EstimateWordReadUnits(bool chroma, int64_t pixelCount)
{
    m_progressTotal = 0.0f;
    m_progressDone = 0.0f;
    int32_t first = 0;
    int32_t second = 0;
    GetCardCoefLimits(first, second);
    const int64_t limit = first;
    const int64_t bytes = std::max<int64_t>(0, pixelCount) * 8;
    const int64_t within = std::min(bytes, limit);
    const int64_t rest = std::max<int64_t>(bytes - limit, 0);
    // Brightness counts at most one more limit's worth beyond the first; chroma counts the whole
    // rest.
    if (!chroma)
        m_progressTotal = float(20 * KiBlocks(within) + 20 * KiBlocks(std::min(rest, limit)));
    else
        m_progressTotal = float(40 * KiBlocks(within) + 40 * KiBlocks(rest));
    return 0;
}

// The size of reply on entry is the room offered to the exchange, so callers must size it first.
// received must not be null: it gets the length the exchange reports, 0 without a device set, or
// -1 when there is no chain.
int32_t CaliDataIO::QueryFlash(int32_t sender, int32_t port, uint8_t flags, const uint8_t* pack, int length,
                               std::vector<uint8_t>& reply, SProgressRange* range, int32_t* received, bool* surplus)
{
    if (surplus)
        *surplus = false;
    *received = 0;
    if (!m_pDeviceSetIO)
        return hvn::E_NULL_ARG;
    std::vector<CDeviceChainIO*> chains;
    m_pDeviceSetIO->GetChains(chains);
    // Null chains are dropped first because the search below calls GetIp on every entry.
    chains.erase(std::remove(chains.begin(), chains.end(), nullptr), chains.end());
    if (chains.empty()) {
        *received = -1;   // nothing was sent
        return hvn::E_NULL_ARG;
    }
    // The chain is needed only for progress and the surplus count; the request itself goes out
    // through the device set. If no chain has the sender's address, the first one stands in.
    CDeviceChainIO* chain = chains.front();
    for (CDeviceChainIO* c : chains) {
        if (c->GetIp() == uint32_t(sender)) {
            chain = c;
            break;
        }
    }
    chain->SetProgressRange(range);
    int32_t got = int32_t(reply.size());
    if (surplus)
        chain->WatchSurplus(true);
    // Surplus frames are found by comparing the chain's count before and after the exchange, so
    // earlier ones do not matter. Watching is on just for this exchange and only if the caller
    // asked.
    const uint64_t before = chain->GetSurplusCount();
    const int32_t result = m_pDeviceSetIO->QueryCmd(sender, kCmdFlashRead, 0, uint16_t(port), flags, pack, length,
                                                    kFlashReadTimeoutMs, reply.data(), &got);
    if (surplus) {
        chain->WatchSurplus(false);
        *surplus = chain->GetSurplusCount() != before;
    }
    *received = got;
    return result;
}

// Takes an image only when each 1 KiB block has been read alike in two askings, which need not be
// the same two for every block. If a block reads A, then B, then B again, the third asking settles
// it with B. Returns 0 only when all blocks are settled within kBlockReadings askings.
int32_t CaliDataIO::RequestImage(int32_t card, int32_t port, int32_t sender, uint8_t command, uint32_t address,
                                 int64_t length, uint8_t flags, std::vector<uint8_t>& reply)
{
    // This is the same object RequestImageOnce hands to the chain, so changing it here moves the
    // reported progress. For a window of 0 to 100 the askings report 0-50, 50-100 and then
    // 100-100.
    SProgressRange* range = m_pProgressRange;
    const int32_t start = range ? range->startPercent : 0;
    const int32_t end = range ? range->endPercent : 0;
    std::vector<std::vector<uint8_t>> readings;
    std::vector<bool> settled;
    size_t left = 0;
    int32_t result = 0;
    bool whole = false;
    for (int asking = 0; asking < kBlockReadings; ++asking) {
        if (range) {
            // The first asking fills the window's first half, the second
            // the rest; later ones report its end.
            range->startPercent = asking == 0 ? start : asking == 1 ? start + (end - start) / 2 : end;
            range->endPercent = asking == 0 ? start + (end - start) / 2 : end;
        }
        std::vector<uint8_t> now;
        result = RequestImageOnce(card, port, sender, command, address, length, flags, now);
        if (IsRangeCancelled())
            break;
        // An asking that the link tells no answer of the request (frames
        // of it doubled on the way) gives no reading.
        if (result == hvn::E_REPLY_MISMATCH)
            continue;
        // Any other failure ends the askings, even if earlier readings were good.
        if (result < 0)
            break;
        // The first reading gives reply its size and the block count. Nothing is settled by it, as
        // there is no earlier reading to compare with.
        if (readings.empty()) {
            reply = now;
            settled.assign(reply.size() / size_t(kKiB), false);
            left = settled.size();
        }
        // A block is taken once a reading of it agrees with an earlier one.
        for (size_t b = 0; b < settled.size() && !readings.empty(); ++b) {
            if (settled[b])
                continue;
            const auto block = now.begin() + std::ptrdiff_t(b * size_t(kKiB));
            // The block is compared with all earlier readings, not just the last one.
            for (const std::vector<uint8_t>& earlier : readings) {
                if (std::equal(block, block + std::ptrdiff_t(kKiB), earlier.begin() + std::ptrdiff_t(b * size_t(kKiB)))) {
                    // The copy is needed because reply still holds the first reading's block, and
                    // the match may be with a later one.
                    std::copy(block, block + std::ptrdiff_t(kKiB), reply.begin() + std::ptrdiff_t(b * size_t(kKiB)));
                    settled[b] = true;
                    --left;
                    break;
                }
            }
        }
        // At least two readings are needed before the image can be whole.
        if (!readings.empty() && left == 0) {
            whole = true;
            break;
        }
        readings.push_back(std::move(now));
    }
    // The caller's window is put back however the loop ended, since the range object is shared.
    if (range) {
        range->startPercent = start;
        range->endPercent = end;
    }
    // After a cancel the last asking's own result is passed back, which need not be a cancel code,
    // so callers test for cancellation themselves.
    if (IsRangeCancelled() || (result < 0 && result != hvn::E_REPLY_MISMATCH))
        return result;
    // Reached with unsettled blocks when readings kept differing or askings ended in mismatches.
    return whole ? 0 : hvn::E_CHECK_FAILED;
}

// One exchange without any comparison of contents. reply comes back in whole KiB, so a length of
// 1500 gives 2048 bytes and callers copy only the length they asked for.
int32_t CaliDataIO::RequestImageOnce(int32_t card, int32_t port, int32_t sender, uint8_t command, uint32_t address,
                                     int64_t length, uint8_t flags, std::vector<uint8_t>& reply)
{
    int packLength = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildFlashRequestPack(&packLength, &raw, card, command, kImageSource6, kImageSource7,
                                                address, uint32_t(length), 0, 0);
    // Ownership is taken before the result is checked, so a pack handed out by a failed build is
    // freed too.
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    reply.assign(size_t(KiBlocks(length) * kKiB), 0);
    int32_t received = 0;
    // A reply of one frame cannot hold a doubled one in another's place.
    bool surplus = false;
    const int32_t result = QueryFlash(sender, port, flags, pack.get(), packLength, reply, m_pProgressRange, &received,
                                      reply.size() > size_t(kKiB) ? &surplus : nullptr);
    // Nothing was sent, so the length checks below do not apply.
    if (received < 0)
        return result;
    // A reply whose frames stopped coming (lost on the way, or never sent)
    // was not answered; one of another length, or whose last frame was cut
    // short, is not the image asked for, whatever else the exchange said.
    if (received < int32_t(reply.size()) && (result == E_FAIL || result == hvn::E_REPLY_TIMEOUT))
        return result;
    if (received != int32_t(reply.size()) || result == hvn::E_REPLY_INCOMPLETE)
        return hvn::E_READBACK_LENGTH;
    // Surplus frames spoil only an otherwise good exchange; the mismatch code makes RequestImage
    // ask again.
    return result == 0 && surplus ? hvn::E_REPLY_MISMATCH : result;
}

// Reads n brightness coefficients of 4 bytes each, segment after segment, and decodes them
// together once all have arrived. For n = 100000 the 400000 bytes split into 262144 and 137856.
// Without a large memory the limit is 196608 coefficients.
int32_t CaliDataIO::ReadBrightByteCoefFromCard(int32_t card, int32_t port, int32_t sender, int64_t n, float* out,
                                               bool upperHalf)
{
    const int32_t start = m_pProgressRange ? m_pProgressRange->startPercent : 0;
    const int32_t end = m_pProgressRange ? m_pProgressRange->endPercent : 100;
    const int64_t width = int64_t(end) - start;
    const int64_t bytes = n * 4;
    if (n <= 0 || !out)
        return hvn::E_BAD_ARG;
    if (IsRangeCancelled())
        return hvn::E_CANCELLED;
    const bool large = IsLargeCoefMemory();
    const std::vector<int64_t> segments = Segments(bytes, large);
    // Only three segments have a place on the card.
    if (segments.size() > 3)
        return hvn::E_CHIP_UNSUPPORTED;
    const bool type45 = IsType45Card(sender, port, card);
    const SImageAddresses& table = type45 ? kType45Addresses : kCardAddresses;
    const uint8_t command = type45 ? kType45ImageRequest : kImageRequest;
    const int64_t count = int64_t(segments.size());

    std::vector<uint8_t> image(size_t(bytes), 0);
    std::vector<uint8_t> reply;
    int32_t result = 1;
    int64_t at = 0;
    for (int64_t i = 0; i < count && !IsRangeCancelled(); ++i) {
        const uint32_t address = large ? kLargeFirst + (upperHalf ? kUpperHalfStep : 0) : table.bright[i];
        if (m_pProgressRange) {
            // Each segment gets an equal part of the window whatever its length. Multiplying
            // before dividing makes the last part end exactly at end.
            m_pProgressRange->startPercent = int32_t(start + i * width / count);
            m_pProgressRange->endPercent = int32_t(start + (i + 1) * width / count);
        }
        result = RequestImage(card, port, sender, command, address, segments[size_t(i)], kFlagsOneImage, reply);
        if (result < 0)
            return result;
        // Only the segment's own length is copied, leaving out the padding to a whole KiB.
        std::memcpy(image.data() + at, reply.data(), size_t(segments[size_t(i)]));
        at += segments[size_t(i)];
        if (IsRangeCancelled())
            return hvn::E_CANCELLED;
    }
    coefread::DecodeBrightBytes(image.data(), image.size(), out, size_t(n));
    return result;
}

// Reads two images of n * 4 bytes each, which are decoded together, so both must be complete
// first. Without a large memory n can be at most 131072.
int32_t CaliDataIO::ReadChromaByteCoefFromCard(int32_t card, int32_t port, int32_t sender, int64_t n, float* out,
                                               bool upperHalf)
{
    const int32_t start = m_pProgressRange ? m_pProgressRange->startPercent : 0;
    const int32_t end = m_pProgressRange ? m_pProgressRange->endPercent : 0;
    const int64_t width = int64_t(end) - start;
    const int64_t bytes = n * 4;
    if (n <= 0 || !out)
        return hvn::E_BAD_ARG;
    const bool large = IsLargeCoefMemory();
    const std::vector<int64_t> segments = Segments(bytes, large);
    // Two segments of each image have a place on the card.
    if (segments.size() > 2)
        return hvn::E_CHIP_UNSUPPORTED;
    const bool type45 = IsType45Card(sender, port, card);
    const SImageAddresses& table = type45 ? kType45Addresses : kCardAddresses;
    const uint8_t command = type45 ? kType45ImageRequest : kImageRequest;
    const int64_t count = int64_t(segments.size());
    // Each segment's share is halved between its two images: a window of 0 to 100 with two
    // segments runs 0-25, 25-50, 50-75 and 75-100. The divisions round down, so the last window
    // may end a little before end.
    const int64_t share = large ? width : width / count;
    const int64_t half = share / 2;

    std::vector<uint8_t> first(size_t(bytes), 0);
    std::vector<uint8_t> second(size_t(bytes), 0);
    std::vector<uint8_t> reply;
    int32_t result = 1;
    int64_t s = start;
    for (int64_t i = 0; i < count && !IsRangeCancelled(); ++i) {
        const int64_t length = segments[size_t(i)];
        // Holds because every segment before the last is exactly kSegmentBytes long.
        const size_t offset = size_t(i * kSegmentBytes);
        const uint32_t a = large ? kLargeFirst + (upperHalf ? kUpperHalfStep : 0) : table.first[i];
        const uint32_t b = large ? kLargeSecond + (upperHalf ? kUpperHalfStep : 0) : table.second[i];
        if (m_pProgressRange) {
            m_pProgressRange->startPercent = int32_t(s);
            m_pProgressRange->endPercent = int32_t(s + half);
        }
        int32_t r = RequestImage(card, port, sender, command, a, length, kFlagsTwoImages, reply);
        if (r < 0)
            return r;
        std::memcpy(first.data() + offset, reply.data(), size_t(length));
        if (IsRangeCancelled())
            return hvn::E_CANCELLED;
        if (m_pProgressRange) {
            m_pProgressRange->startPercent = int32_t(s + half);
            m_pProgressRange->endPercent = int32_t(s + share);
        }
        r = RequestImage(card, port, sender, command, b, length, kFlagsTwoImages, reply);
        if (r < 0)
            return r;
        std::memcpy(second.data() + offset, reply.data(), size_t(length));
        result = r;
        s += share;
    }
    coefread::DecodeChromaBytes(first.data(), second.data(), first.size(), out, size_t(n));
    return result;
}

// Fetches one module's image in a single request, picked by moduleId, and accepts it only if every
// row passes its check. Until then out is not written.
int32_t CaliDataIO::ReadModuleCoefByFlashRequest(int32_t port, int32_t card, uint16_t moduleId, int32_t width,
                                                 int32_t height, float* out, bool groupFlag, bool byteForm,
                                                 bool sixBit)
{
    (void)groupFlag;   // the caller's finding; the request is the same either way
    const bool word = IsWordCoefFormat();
    if (height < 1 || width < 1 || !out)
        return hvn::E_BAD_ARG;
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;
    // The card's format decides the address and the bytes per pixel, and with them the image size
    // and the row check.
    const size_t bpp = word ? 8 : 4;
    const size_t size = coefread::ModuleImageBytes(width, height, bpp);
    const uint32_t address = word ? kModuleWordAddress : kModuleByteAddress;
    std::vector<uint8_t> data(size, 0);
    std::vector<uint8_t> reply;
    for (int attempt = 1; attempt <= kModuleAttempts; ++attempt) {
        int packLength = 0;
        uint8_t* raw = nullptr;
        const int32_t built = BuildFlashRequestPack(&packLength, &raw, card, kModuleRequest, kModuleSource6,
                                                    kModuleSource7, address, uint32_t(size), moduleId, byteForm);
        std::unique_ptr<uint8_t[]> pack(raw);
        if (built != 0)
            return built;
        reply.assign(size_t(KiBlocks(int64_t(size)) * kKiB), 0);
        int32_t received = 0;
        // Only the first transfer reports its progress.
        const int32_t result = QueryFlash(int32_t(m_senderIndex), port, kFlagsTwoImages, pack.get(), packLength,
                                          reply, attempt == 1 ? m_pProgressRange : nullptr, &received);
        if (result < 0) {
            // A failing request gives nothing to decode: the caller's cells stay as they were.
            if (attempt == 2)
                continue;
            return result;
        }
        // Tested after the exchange too, so a reply that arrives after a cancel is not decoded.
        if (IsTransferCancelled())
            return hvn::E_CANCELLED;
        std::memcpy(data.data(), reply.data(), size);
        // A module never written gives its flash's blank pattern: no data.
        if (coefread::IsBlankArea(data.data(), size))
            return hvn::E_REPLY_REJECTED;
        // The first bad row stops the check and leads to another request, up to kModuleAttempts in
        // all.
        bool good = true;
        for (int64_t row = 0; row < height && good; ++row)
            good = coefread::ModuleRowGood(data.data(), data.size(), width, row, bpp);
        if (good) {
            const size_t cells = size_t(width) * size_t(height);
            // sixBit matters only for word-format cards read without byteForm; the other two cases
            // decode as six-bit bytes regardless.
            if (!word)
                coefread::DecodeModuleRows(coefread::EModuleForm::SixBitBytes, data.data(), size, width, out, cells);
            else if (byteForm)
                // Word-form rows stepped 4 bytes a pixel, never more cells than the module has.
                coefread::DecodeModuleRows(coefread::EModuleForm::SixBitBytes, data.data(), size, 2 * int64_t(width),
                                           out, cells);
            else
                coefread::DecodeModuleRows(sixBit ? coefread::EModuleForm::SixBitWords : coefread::EModuleForm::Words,
                                           data.data(), size, width, out, cells);
            return result;
        }
        if (attempt == kModuleAttempts)
            return hvn::E_CHECK_FAILED;
    }
    return hvn::E_CHECK_FAILED;
}
