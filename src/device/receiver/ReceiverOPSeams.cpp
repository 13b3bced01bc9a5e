// Seam coefficients of a card: one byte a pixel on the card, one float a
// pixel on the host. Rectangles go one region pack at a time; a whole card
// goes in blocks of at most 1024 bytes on a worker (long operation of kind 8).
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "calibration/transfer/CaliDataIO.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Assert.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Turns float coefficients into card codes and back, and exchanges those codes with a card as
// single rectangles or as a grid of equal blocks. For a whole card both workers first get the size
// from SeamCardArea and the grid from SplitSeamBlocks. Writing codes all floats before the first
// block goes out; reading fetches blocks through ReadbackRegionSeamCoef and decodes after the last
// one has arrived. A code c from 1 to 254 stands for (c + 128) / 256, and 0 stands for zero.
constexpr uint8_t kSeamWrite = 133;
constexpr uint8_t kSeamRead = 68;
constexpr uint8_t kSeamErase = 35;
constexpr uint8_t kSeamSave = 119;
constexpr uint8_t kSeamValues = 116;
constexpr int32_t kRegionTimeoutMs = 200;
constexpr int32_t kRegionReplySize = 4096;
constexpr int32_t kRegionData = 15;
constexpr int32_t kBlockBytes = 1024;
constexpr int32_t kBlockPauseMs = 20;
constexpr int32_t kEndPauseMs = 350;

// These bounds and kZeroBelow must stay equal to the bit patterns further down: SeamCoefToBytes
// uses the patterns for whole runs and these floats for the remainder, so a mismatch would make a
// code depend on the pixel's position.
constexpr float kSmallest = 0.50390625f;   // code 1
constexpr float kLargest = 1.4921875f;     // code 254
constexpr float kZeroBelow = 1.1920929e-7f; // 2^-23

// The product is taken in 64 bits so that SetRegionSeamCoef can compare it with INT32_MAX before
// narrowing it.
int64_t Area(const SRect& r) { return int64_t(r.right - r.left) * int64_t(r.bottom - r.top); }

// Codes of the floats at v (clamping them), as their bit patterns: for
// numbers that are not NaN the signed bit patterns order like the numbers
// (every negative one below every positive one), so the clamps and the zero
// test are integer compares, which leave the loop free of branches and open
// to vector code. v x 256 - 128 is exact for the clamped range and lies in
// 1..254, so adding one half and truncating rounds half away from zero.
constexpr int32_t kRun = 64;
constexpr int32_t kZeroBits = 0x34000000;     // 2^-23
constexpr int32_t kSmallestBits = 0x3F010000; // 129 / 256
constexpr int32_t kLargestBits = 0x3FBF0000;  // 382 / 256

// True when one of the n floats is a NaN.
template <int32_t N>
bool HasNan(const float* v)
{
    int32_t nan = 0;
    for (int32_t k = 0; k < N; ++k) {
        int32_t b;
        std::memcpy(&b, v + k, 4);
        // With the sign masked off, a pattern above that of infinity is a NaN. Infinity itself
        // passes, and CodeRun turns it into 254, or into 0 when it is negative.
        nan |= (b & 0x7FFFFFFF) > 0x7F800000;
    }
    return nan != 0;
}

// Codes N floats and writes the clamped values back into v. 0.6 gives 153.6 - 128 + 0.5 = 26.1, so
// code 26; 0.3 is raised to 0.50390625 and gives 1. HasNan must have ruled out NaNs first, because
// a positive NaN pattern would be clamped to 254 like a large number. The two arrays must not
// overlap.
template <int32_t N>
void CodeRun(float* __restrict v, uint8_t* __restrict out)
{
    for (int32_t k = 0; k < N; ++k) {
        int32_t b;
        std::memcpy(&b, v + k, 4);
        // All ones where the value is coded, all zeros where it becomes 0.
        const int32_t keep = -int32_t(b >= kZeroBits);
        int32_t cb = b < kSmallestBits ? kSmallestBits : b;
        cb = cb > kLargestBits ? kLargestBits : cb;
        float c;
        std::memcpy(&c, &cb, 4);
        const int32_t code = int32_t(c * 256.0f - 128.0f + 0.5f);
        out[k] = uint8_t(code & keep);
        // A value coded as 0 keeps its own bits, so a tiny or negative float stays as the caller
        // wrote it; the others become their clamped value.
        const int32_t kept = (b & ~keep) | (cb & keep);
        std::memcpy(v + k, &kept, 4);
    }
}

} // namespace

// --- codes and blocks ------------------------------------------------------------------

int32_t CReceiverOP::SeamCoefToBytes(float* values, uint8_t* bytes, int32_t count)
{
    // A count of 0 succeeds and changes nothing. The caller's floats are written too: they come
    // back clamped, but not rounded to the exact value of their code.
    if (values == nullptr || bytes == nullptr || count < 0)
        return hvn::E_BAD_ARG;
    // A whole card is half a million floats: they go in runs without a NaN;
    // the rest (and a run with a NaN) value by value, which reports the NaN.
    int32_t done = 0;
    // With 200 values and no NaN, three runs cover 192 and eight are left over. With a NaN at
    // index 70 the loop stops after the first 64 and does not resume behind the NaN.
    while (done + kRun <= count && !HasNan<kRun>(values + done)) {
        CodeRun<kRun>(values + done, bytes + done);
        done += kRun;
    }
    values += done;
    bytes += done;
    count -= done;
    for (int32_t i = 0; i < count; ++i) {
        const float v = values[i];
        if (v < kZeroBelow) {
            bytes[i] = 0;
        } else if (v < kSmallest) {
            values[i] = kSmallest;
            bytes[i] = 1;
        } else if (v > kLargest) {
            values[i] = kLargest;
            bytes[i] = 254;
        } else if (std::isnan(v)) {
            // Comparisons with a NaN are false, so it gets past the range tests above. It has to
            // be caught before the last branch, since lround has no defined result for it. The
            // float itself stays a NaN.
            TQ_ASSERT_MSG(false, "lpBuf[i] <= 254 && lpBuf[i] >= 1");
            bytes[i] = 0;
        } else {
            bytes[i] = static_cast<uint8_t>(std::lround(double(v) * 256.0 - 128.0));
        }
    }
    return 0;
}

// Decodes through a table that is filled once, on the first call, even if several threads arrive
// together. Code 64 gives (64 + 128) / 256 = 0.75. Code 255, which SeamCoefToBytes does not
// produce, reads as 1.0 and not as the upper bound.
int32_t CReceiverOP::BytesToSeamCoef(const uint8_t* bytes, float* values, int32_t count)
{
    if (values == nullptr || bytes == nullptr || count < 0)
        return hvn::E_BAD_ARG;
    static const auto table = [] {
        std::array<float, 256> t{};
        for (int b = 0; b < 256; ++b) {
            if (b == 0)
                t[size_t(b)] = 0.0f;
            else if (b == 128 || b == 255)
                t[size_t(b)] = 1.0f;
            else
                t[size_t(b)] = std::clamp((float(b) + 128.0f) / 256.0f, kSmallest, kLargest);
        }
        return t;
    }();
    for (int32_t i = 0; i < count; ++i)
        values[i] = table[bytes[i]];
    return 0;
}

// Works in pairs of columns, so a block has an even width and starts on an even column. Width 128
// and height 128 give one block across, 128 wide with 8 rows, and 16 down. Width 1025 has 513
// pairs, more than 512, so two blocks go across, each 2 x 257 = 514 wide with one row. The grid
// may reach past the right and bottom edges; callers must cut their copies to the card.
int32_t CReceiverOP::SplitSeamBlocks(int32_t width, int32_t height, int32_t* blockWidth, int32_t* blocksAcross,
                                     int32_t* rowsPerBlock, int32_t* blocksDown)
{
    // A side of 0 would divide by zero further down.
    if (width <= 0 || height <= 0 || !blockWidth || !blocksAcross || !rowsPerBlock || !blocksDown)
        return hvn::E_BAD_ARG;
    const float half = std::ceil(float(width) / 2.0f);
    const float across = std::ceil(half / 512.0f);
    const float bw = 2.0f * std::ceil(half / across);
    // half / across is at most 512, so bw is at most 1024 and at least one row fits; the next
    // division relies on that.
    const float rows = std::floor(float(kBlockBytes) / bw);
    const float down = std::ceil(float(height) / rows);
    *blockWidth = int32_t(bw);
    *blocksAcross = int32_t(across);
    *rowsPerBlock = int32_t(rows);
    *blocksDown = int32_t(down);
    const int64_t packLen = int64_t(*blockWidth) * *rowsPerBlock;
    TQ_ASSERT_MSG(packLen > 0 && packLen <= kBlockBytes, "packLen > 0 && packLen <= WRITE_COEF_BUF_1KB");
    return 0;
}

// --- rectangles ----------------------------------------------------------------------

int32_t CReceiverOP::EraseSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    // The pack carries an empty rectangle and no data, so this call offers no way to name a part
    // of the card.
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildRegionPack(length, pack, rcvIndex, kSeamErase, SRect{}, nullptr, 0, 0);
    });
}

// SetSeamCoefWorker does not send this pack; a caller that wants the save after a whole-card write
// has to ask for it here.
int32_t CReceiverOP::SaveSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildRegionPack(length, pack, rcvIndex, kSeamSave, SRect{}, nullptr, 0, 0);
    });
}

// values2 must point to two bytes, which go into the pack as they are, without any float
// conversion.
int32_t CReceiverOP::SetSeamValues(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* values2)
{
    if (values2 == nullptr)
        return hvn::E_BAD_ARG;
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildKind88Pack(length, pack, rcvIndex, kSeamValues, values2[0], values2[1]);
    });
}

int32_t CReceiverOP::SetRegionSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                       const SSeamRegionData* region)
{
    if (region == nullptr || region->data == nullptr)
        return hvn::E_BAD_ARG;
    const SRect& r = region->rtRect;
    // right and bottom are exclusive: left 0 and right 128 span 128 columns. Equal sides pass as
    // an empty rectangle with length 0. The size test has to precede the cast to int in the pack
    // builder call.
    if (r.right < r.left || r.bottom < r.top || Area(r) > INT32_MAX)
        return hvn::E_BAD_ARG;
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildRegionPack(length, pack, rcvIndex, kSeamWrite, r, region->data, int(Area(r)), 0);
    });
}

int32_t CReceiverOP::ReadbackRegionSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            SSeamRegionData* region)
{
    if (region == nullptr || region->data == nullptr)
        return hvn::E_BAD_ARG;
    const SRect& r = region->rtRect;
    if (r.right < r.left || r.bottom < r.top)
        return hvn::E_BAD_ARG;
    // The buffer leaves 4096 - 15 = 4081 bytes for codes, so a full block of 1024 fits with room
    // to spare.
    std::vector<uint8_t> reply(kRegionReplySize, 0);
    int32_t replyLength = 0;
    const int32_t result = QueryPack(
        scIndex, portIndex, kCmdSeamRegion, 2, kRegionTimeoutMs,
        [&](int* length, uint8_t** pack) {
            return BuildRegionPack(length, pack, rcvIndex, kSeamRead, r, nullptr, 0, 0);
        },
        reply.data(), kRegionReplySize, &replyLength);
    // The query's own error code is passed on when the reply length came back negative; other
    // failures are reported as E_FAIL.
    if (result != 0)
        return replyLength < 0 ? result : E_FAIL;
    // This counts as success although region->data is left untouched, so a caller that must tell
    // old bytes from new ones has to clear its buffer beforehand.
    if (reply[13] == 0 || reply[14] == 0)
        return 0;
    // Only what the reply holds is copied; the rest of the rectangle stays.
    const int64_t held = std::max(0, replyLength - kRegionData);
    // A reply of 1039 bytes holds 1024 codes. The lower bound of 0 above keeps a reply shorter
    // than 15 bytes from turning into a huge size, and the minimum keeps a long reply inside the
    // caller's rectangle.
    std::memcpy(region->data, reply.data() + kRegionData, size_t(std::min(Area(r), held)));
    return 0;
}

// --- the whole card ----------------------------------------------------------------------

int32_t CReceiverOP::SetSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSeamCoefFloatData& data)
{
    // data is captured by reference, so it and its coefficient array must stay alive and unchanged
    // by others until the operation has ended.
    return m_launcher.Launch(kOpSeamCoef, data.progress != nullptr, [this, scIndex, portIndex, rcvIndex, &data] {
        return SetSeamCoefWorker(scIndex, portIndex, rcvIndex, data);
    });
}

int32_t CReceiverOP::ReadbackSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSeamCoefFloatData& data)
{
    // Uses the same operation kind as the write, and data must likewise outlive the operation,
    // which stores its result there.
    return m_launcher.Launch(kOpSeamCoef, data.progress != nullptr, [this, scIndex, portIndex, rcvIndex, &data] {
        return ReadbackSeamCoefWorker(scIndex, portIndex, rcvIndex, data);
    });
}

// Checks the request and fetches the card's size; width and height may be used when it returns 0.
// The size is read from the record of one card, hence the refusal of -1 for port or card. A
// missing receiver list and an unknown card both end in E_NULL_ARG.
int32_t CReceiverOP::SeamCardArea(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                  const SSeamCoefFloatData& data, int32_t& width, int32_t& height)
{
    if (data.coef == nullptr || data.count == 0)
        return hvn::E_BAD_ARG;
    if (data.count < 0)
        return hvn::E_BAD_ARG;
    if (portIndex == -1 || rcvIndex == -1)
        return hvn::E_CHIP_UNSUPPORTED;
    const SRcvCardRecord* record =
        m_pReceiverInfo ? m_pReceiverInfo->FindReceiver(scIndex, portIndex, rcvIndex) : nullptr;
    if (record == nullptr)
        return hvn::E_NULL_ARG;
    width = rcvcard::GetI32(*record, rcvcard::kWidth);
    height = rcvcard::GetI32(*record, rcvcard::kHeight);
    if (width <= 0 || height <= 0)
        return hvn::E_BAD_ARG;
    // The size comes from the card: no card holds more pixels than the
    // coefficient transfers take, and nothing larger is allocated for it.
    if (int64_t(width) * int64_t(height) > CaliDataIO::ONE_RCV_COEF_PIXEL_MAX_COUNT)
        return hvn::E_BAD_ARG;
    return 0;
}

int32_t CReceiverOP::SetSeamCoefWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSeamCoefFloatData& data)
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t result = SeamCardArea(scIndex, portIndex, rcvIndex, data, width, height);
    if (result != 0)
        return result;
    const size_t pixels = size_t(width) * size_t(height);
    std::vector<uint8_t> card(pixels, 0);
    // Surplus floats are ignored, and pixels beyond data.count keep code 0. The clamping inside
    // also alters data.coef.
    result = SeamCoefToBytes(data.coef, card.data(), int32_t(std::min<int64_t>(int64_t(pixels), data.count)));
    if (result != 0)
        return result;
    int32_t blockWidth = 0, across = 0, rows = 0, down = 0;
    result = SplitSeamBlocks(width, height, &blockWidth, &across, &rows, &down);
    if (result != 0)
        return result;
    std::vector<uint8_t> block(size_t(blockWidth) * size_t(rows), 0);
    const int64_t total = int64_t(across) * down;
    int64_t done = 0;
    // The break below leaves the inner loop alone; the test of result here is what stops the
    // remaining rows of blocks.
    for (int32_t by = 0; by < down && result == 0; ++by) {
        for (int32_t bx = 0; bx < across; ++bx) {
            SRect rect;
            rect.left = blockWidth * bx;
            rect.top = rows * by;
            rect.right = rect.left + blockWidth;
            rect.bottom = rect.top + rows;
            if (bx > 0) {
                TQ_ASSERT_MSG(!(rect.left % 2), "!(rtRect.left % 2)");
                TQ_ASSERT_MSG(!((rect.right - rect.left) % 2), "!((rtRect.right - rtRect.left) % 2)");
            }
            // Blocks share one buffer, so without this an edge block would send pixels of the
            // block before it as its padding.
            std::fill(block.begin(), block.end(), 0);
            // For width 1025 the second block starts at column 514 and copies 511 bytes; its last
            // 3 stay 0. The row loop cuts the bottom edge the same way, while the rectangle sent
            // keeps the full block size.
            const int32_t copy = std::min(blockWidth, width - rect.left);
            for (int32_t row = 0; row < rows && rect.top + row < height; ++row)
                std::memcpy(block.data() + size_t(row) * size_t(blockWidth),
                            card.data() + size_t(rect.top + row) * size_t(width) + size_t(rect.left), size_t(copy));
            result = SendPack(scIndex, portIndex, 0, [&](int* length, uint8_t** pack) {
                return BuildRegionPack(length, pack, rcvIndex, kSeamWrite, rect, block.data(), int(block.size()), 0);
            });
            if (result != 0)
                break;
            ++done;
            // A 128 x 128 card takes 16 blocks, so the pauses alone add up to 16 x 20 + 350 = 670
            // ms.
            tq::SleepMs(kBlockPauseMs);
            if (data.progress)
                ReportProgress(kOpSeamCoef, data.progress->FractionAt(done, total));
        }
    }
    // Reached after a failed block as well, unlike in ReadbackSeamCoefWorker, which returns at
    // once.
    tq::SleepMs(kEndPauseMs);
    return result;
}

int32_t CReceiverOP::ReadbackSeamCoefWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            SSeamCoefFloatData& data)
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t result = SeamCardArea(scIndex, portIndex, rcvIndex, data, width, height);
    if (result != 0)
        return result;
    int32_t blockWidth = 0, across = 0, rows = 0, down = 0;
    result = SplitSeamBlocks(width, height, &blockWidth, &across, &rows, &down);
    if (result != 0)
        return result;
    const size_t pixels = size_t(width) * size_t(height);
    std::vector<uint8_t> block(size_t(blockWidth) * size_t(rows), 0);
    std::vector<uint8_t> card(pixels, 0);
    const int64_t total = int64_t(across) * down;
    int64_t done = 0;
    for (int32_t by = 0; by < down; ++by) {
        for (int32_t bx = 0; bx < across; ++bx) {
            SSeamRegionData region;
            region.rtRect.left = blockWidth * bx;
            region.rtRect.top = rows * by;
            region.rtRect.right = region.rtRect.left + blockWidth;
            region.rtRect.bottom = region.rtRect.top + rows;
            region.data = block.data();
            // ReadbackRegionSeamCoef may fill part of the block or nothing and still succeed;
            // clearing makes such pixels read as code 0 and not as those of the previous block.
            std::fill(block.begin(), block.end(), 0);
            result = ReadbackRegionSeamCoef(scIndex, portIndex, rcvIndex, &region);
            if (result != 0)
                return result;
            // Drops the padding past the card's edges, which would otherwise spill into the next
            // row of card or beyond its end.
            const int32_t copy = std::min(blockWidth, width - region.rtRect.left);
            for (int32_t row = 0; row < rows && region.rtRect.top + row < height; ++row)
                std::memcpy(card.data() + size_t(region.rtRect.top + row) * size_t(width) + size_t(region.rtRect.left),
                            block.data() + size_t(row) * size_t(blockWidth), size_t(copy));
            ++done;
            tq::SleepMs(kBlockPauseMs);
            if (data.progress)
                ReportProgress(kOpSeamCoef, data.progress->FractionAt(done, total));
        }
    }
    // Decoding waits until the whole card is in, so a failed block leaves data.coef as it was.
    // Floats beyond the card's pixel count are not touched.
    result = BytesToSeamCoef(card.data(), data.coef, int32_t(std::min<int64_t>(int64_t(pixels), data.count)));
    tq::SleepMs(kEndPauseMs);
    return result;
}
