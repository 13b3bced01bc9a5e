// Read-backs by control packs, for cards and processors without flash
// requests: card memory 1 KiB a request (parameter command 68 at a 16-bit
// address in 256-byte units), each block read until two readings agree,
// and module data by command packs whose rows end in a CRC-32, bad rows
// read again.
#include "calibration/transfer/CaliDataIO.h"
#include "calibration/transfer/CoefReadForms.h"

#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "rcvpacket/ControlPacks.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Memory reads share this one command, time-out and delay. QueryPage waits up to 500 ms for an
// answer, and the 20 ms pause comes before each reading or asking that the block functions start,
// not between the repeats inside QueryPage.
constexpr uint32_t kCmdMemoryRead = 0xFF09;
constexpr int32_t kPageReadTimeoutMs = 500;
constexpr uint8_t kReadCommand = 68;
constexpr uint8_t kReadValue = 1;
constexpr int32_t kReadDelayMs = 20;
constexpr int32_t kReplyBytes = 4096;
// A block's 1024 data bytes lie at reply bytes 15 to 1038. QueryPage always hands back 4096 bytes,
// so fixed offsets stay inside the buffer even when a short answer came.
constexpr size_t kReplyData = 15;
constexpr int64_t kBlock = 1024;
constexpr uint16_t kUnitsPerBlock = 4;   // the address counts 256-byte units
constexpr float kUnitsPerRequest = 20.0f;
// A module reply that says the card holds no such data.
constexpr size_t kReplyKind = 12;
constexpr uint8_t kReplyKindRead = 9;
constexpr size_t kReplyHasData = 14;
constexpr int kRowAttempts = 5;
constexpr int kNoDataAsks = 3;
// At most 128 KiB, or 128 blocks, are read of one module image. One address high byte covers 64
// blocks, so the first image uses pages 1 and 2 and the second pages 3 and 4. A larger cap would
// make the first image run into the second.
constexpr int64_t kModuleCap = 0x20000;
constexpr uint8_t kModuleFirstPage = 1;
constexpr uint8_t kModuleSecondPage = 3;

// Askings of one read step at most, while its answer is lost or garbled;
// a card that never answered is asked this many times in a row at most.
constexpr int kReadAskings = 4;
constexpr int kSilentAskings = 2;
// Askings again are paid from a credit that answers refill, a quarter
// asking each: a card that loses an answer now and then keeps its credit,
// one whose every answer comes after its time-out (each step answered only
// when asked again, with the answer to the first asking) spends it on two
// steps, and then its read ends at the next step lost as it did before.
constexpr int kCreditPerAsking = 4;
constexpr int kCreditPerAnswer = 1;
// A full credit pays for four askings again. One step can use three of them at most, since its
// fourth asking is the last.
constexpr int kCreditCap = 16;

// Counts started blocks: 1024 bytes give 1, 1025 give 2, and zero or a negative length gives 0, so
// the read loops simply do not run.
int64_t Blocks(int64_t bytes)
{
    return bytes > 0 ? (bytes + kBlock - 1) / kBlock : 0;
}

// Segment starts (address high bytes) of the page reads.
constexpr uint8_t kBrightStarts[3] = {0x03, 0x18, 0x31};
// A chroma segment is 128 KiB, two high bytes. The first image of segment 0 takes 0x03 and 0x04
// from the bright table, and its second image follows at 0x05 and 0x06.
constexpr uint8_t kChromaSecondStarts[3] = {0x05, 0x1A, 0x35};

// Segments of at most `part` bytes, at most three.
std::vector<int64_t> PageSegments(int64_t bytes, int64_t part)
{
    if (bytes <= part)
        return {bytes};
    if (bytes <= 2 * part)
        return {part, bytes - part};
    return {part, part, bytes - 2 * part};
}

} // namespace

// These codes mean that no usable answer came, so asking again may help. Every other code, success
// included, counts as a sign that the card answered and goes back to the caller without a repeat.
bool CaliDataIO::IsLostReadAnswer(int32_t result)
{
    return result == E_FAIL || result == hvn::E_REPLY_TIMEOUT || result == hvn::E_REPLY_INCOMPLETE
           || result == hvn::E_REPLY_MISMATCH || result == hvn::E_CHECKSUM || result == hvn::E_MALFORMED;
}

// Decides after each asking whether the same step is sent once more. The state belongs to one port
// and card and outlives the single step, so losses in one block affect how patiently the next is
// asked. A different port or card starts with fresh state.
bool CaliDataIO::AskReadAgain(int32_t port, int32_t card, int32_t result, int asking)
{
    SReadAsking& a = m_readAsking;
    if (a.port != port || a.card != card)
        a = SReadAsking{port, card};
    if (!IsLostReadAnswer(result)) {
        a.answered = true;
        a.unanswered = 0;
        // An answer earns one credit and a repeat costs four, so a card must answer four times to
        // pay for one lost answer.
        a.credit = std::min(a.credit + kCreditPerAnswer, kCreditCap);
        return false;
    }
    // The limits are tested before the credit is charged, so a refused repeat costs nothing. A
    // cancelled transfer also stops the repeats, and the caller then gets the result of the last
    // asking.
    ++a.unanswered;
    if (asking >= kReadAskings || IsTransferCancelled())
        return false;
    // The count of unanswered askings is not cleared between steps. A card silent from the start
    // gets two askings in its first step and one in each later step, which keeps a read from an
    // absent card short.
    if (!a.answered && a.unanswered >= kSilentAskings)
        return false;
    if (a.credit < kCreditPerAsking)
        return false;
    a.credit -= kCreditPerAsking;
    return true;
}

// Takes ownership of the pack and frees it on every return, so callers must not touch it
// afterwards. The same pack is sent for each asking, and the result is that of the last one.
int32_t CaliDataIO::QueryPage(int32_t target, int32_t port, int32_t card, uint8_t* pack, int length,
                              std::vector<uint8_t>& reply)
{
    std::unique_ptr<uint8_t[]> owned(pack);
    if (!m_pDeviceSetIO)
        return hvn::E_NULL_ARG;
    for (int asking = 1;; ++asking) {
        // The buffer is zeroed before each asking, so bytes of a garbled earlier answer cannot
        // remain behind a shorter later one.
        reply.assign(size_t(kReplyBytes), 0);
        int32_t got = kReplyBytes;
        const int32_t result = m_pDeviceSetIO->QueryCmd(target, kCmdMemoryRead, 0, uint16_t(port), 0, pack, length,
                                                        kPageReadTimeoutMs, reply.data(), &got);
        if (!AskReadAgain(port, card, result, asking))
            return result;
    }
}

// Repeats the reading until one equals any earlier one, not just the one before it: readings A, B,
// A agree on A. At least two readings are therefore needed. A non-zero result from the reader ends
// the loop at once, and E_CHECK_FAILED means that kBlockReadings readings all differed.
int32_t CaliDataIO::ReadUntilTwoAgree(const BlockReading& read, std::vector<uint8_t>& agreed)
{
    std::vector<std::vector<uint8_t>> readings;
    for (int reading = 0; reading < kBlockReadings; ++reading) {
        std::vector<uint8_t> block;
        const int32_t result = read(block);
        if (result != 0)
            return result;
        if (std::find(readings.begin(), readings.end(), block) != readings.end()) {
            agreed = std::move(block);
            return 0;
        }
        readings.push_back(std::move(block));
    }
    return hvn::E_CHECK_FAILED;
}

// Reads the block at one address until two readings match. The match is found on the newest
// reading, so on success the reply still holds the agreed block, and callers copy their data from
// it at kReplyData.
int32_t CaliDataIO::ReadAgreedBlock(int32_t target, int32_t port, int32_t card, uint16_t address,
                                    std::vector<uint8_t>& reply, bool onThread)
{
    std::vector<uint8_t> agreed;
    return ReadUntilTwoAgree(
        [&](std::vector<uint8_t>& block) {
            // The caller chooses the way of waiting: a plain sleep with onThread set, InsertDelay
            // otherwise.
            if (onThread)
                tq::SleepMs(kReadDelayMs);
            else
                InsertDelay(kReadDelayMs);
            int length = 0;
            uint8_t* pack = nullptr;
            // The 16-bit address goes out as two bytes: 0x0304 is sent as 0x03 and 0x04.
            const int32_t built = BuildParamPack(&length, &pack, card, kReadCommand, uint8_t(address >> 8),
                                                 uint8_t(address), kReadValue, nullptr, 0);
            if (built != 0) {
                // A failed build leaves the pack with this function, which frees it here. After a
                // good build QueryPage owns it.
                delete[] pack;
                return built;
            }
            const int32_t result = QueryPage(target, port, card, pack, length, reply);
            // Only the 1024 data bytes are compared. The bytes before them may differ between two
            // readings without spoiling the match.
            if (result == 0)
                block.assign(reply.begin() + std::ptrdiff_t(kReplyData),
                             reply.begin() + std::ptrdiff_t(kReplyData + kBlock));
            return result;
        },
        agreed);
}

// Reads consecutive blocks into dest and adds to the progress count that the caller shares between
// segments. A negative result is a failure. A positive one ends this segment quietly, and the rest
// of dest keeps what the caller put there, which is zeros for the callers here.
int32_t CaliDataIO::ReadPageBlocks(int32_t card, int32_t port, int32_t target, uint16_t address, int64_t bytes,
                                   uint8_t* dest, SPageReadProgress& progress, bool cancelTest)
{
    int32_t result = 0;
    std::vector<uint8_t> reply;
    const int64_t blocks = Blocks(bytes);
    for (int64_t b = 0; b < blocks; ++b) {
        // The result is still 0 at this point, because any other value has already returned. A
        // stop therefore gives E_CANCELLED to the chroma read, while the bright read ends with 0
        // and the blocks it has.
        if (IsRangeCancelled())
            return progress.cancelInside ? hvn::E_CANCELLED : result;
        result = ReadAgreedBlock(target, port, card, address, reply, false);
        ++progress.count;
        if (m_pProgressRange && m_pProgressRange->pSink && m_pTable)
            m_pTable->SetProgress(kOpReadCoef,
                                  (float(progress.count) * progress.step + float(progress.start)) / 100.0f);
        if (result < 0)
            return result;
        if (result > 0)
            return result;   // this part ends; the read goes on
        if (cancelTest && IsTransferCancelled())
            return hvn::E_CANCELLED;
        // The last block may be needed only in part: of 1500 bytes, the second block supplies 476.
        // Copying all 1024 would write past the end of dest.
        const int64_t left = bytes - b * kBlock;
        std::memcpy(dest + b * kBlock, reply.data() + kReplyData, size_t(std::min(kBlock, left)));
        address = uint16_t(address + kUnitsPerBlock);
    }
    return result;
}

// Reads four bytes a pixel in up to three segments, each from its own start on the card, into one
// continuous image that is decoded at the end. The limit of 786432 bytes allows 196608 pixels.
int32_t CaliDataIO::ReadCardBrightByParamPacks(int32_t card, int32_t port, int32_t target, int64_t pixelCount,
                                               float* out)
{
    const int32_t start = m_pProgressRange ? m_pProgressRange->startPercent : 0;
    const int32_t end = m_pProgressRange ? m_pProgressRange->endPercent : 100;
    const int64_t bytes = pixelCount * 4;
    if (pixelCount <= 0 || !out)
        return hvn::E_BAD_ARG;
    // Three segments of 256 KiB have a place on the card.
    if (bytes > 3 * 0x40000)
        return hvn::E_CHIP_UNSUPPORTED;
    const std::vector<int64_t> segments = PageSegments(bytes, 0x40000);
    int64_t blocks = 0;
    for (int64_t s : segments)
        blocks += Blocks(s);
    SPageReadProgress progress;
    progress.start = start;
    // The extra 1 in the divisor keeps the progress just short of the end of its window: with 256
    // blocks and a window of 0 to 100, the last block shows about 99.6 percent.
    progress.step = float(end - start) / float(1 + blocks);
    progress.cancelInside = false;

    std::vector<uint8_t> image(size_t(bytes), 0);
    int32_t result = 0;
    int64_t at = 0;
    for (size_t k = 0; k < segments.size() && !IsRangeCancelled(); ++k) {
        result = ReadPageBlocks(card, port, target, uint16_t(kBrightStarts[k] << 8), segments[k], image.data() + at,
                                progress, true);
        if (result < 0)
            return result;
        // The position moves by the planned length, not by the bytes received, so a segment that
        // ended early does not shift the pixels of the next one.
        at += segments[k];
    }
    coefread::DecodeBrightBytes(image.data(), image.size(), out, size_t(pixelCount));
    return result;
}

// Each pixel has four bytes in each of two images, so a segment is read twice, from two starts,
// before it can be decoded. The limit is 98304 pixels. An empty area returns 1, which is not
// negative and so differs from the bad-argument error.
int32_t CaliDataIO::ReadCardChromaByParamPacks(int32_t card, int32_t port, int32_t target, int64_t pixelCount,
                                               float* out)
{
    if (pixelCount < 1)
        return 1;
    if (!out)
        return hvn::E_BAD_ARG;
    const int32_t start = m_pProgressRange ? m_pProgressRange->startPercent : 0;
    const int32_t end = m_pProgressRange ? m_pProgressRange->endPercent : 100;
    const int64_t bytes = pixelCount * 4;
    if (bytes > 3 * 0x20000)
        return hvn::E_CHIP_UNSUPPORTED;
    const std::vector<int64_t> segments = PageSegments(bytes, 0x20000);
    int64_t blocks = 0;
    for (int64_t s : segments)
        blocks += Blocks(s);
    SPageReadProgress progress;
    progress.start = start;
    // Both images count towards the progress, hence twice the blocks.
    progress.step = float(end - start) / float(1 + 2 * blocks);
    progress.cancelInside = true;

    int32_t result = 0;
    size_t cell = 0;
    for (size_t k = 0; k < segments.size(); ++k) {
        // A stop asked for between two segments is a stop all the same.
        if (IsRangeCancelled())
            return hvn::E_CANCELLED;
        std::vector<uint8_t> first(size_t(segments[k]), 0);
        std::vector<uint8_t> second(size_t(segments[k]), 0);
        result = ReadPageBlocks(card, port, target, uint16_t(kBrightStarts[k] << 8), segments[k], first.data(),
                                progress, false);
        if (result < 0)
            return result;
        result = ReadPageBlocks(card, port, target, uint16_t(kChromaSecondStarts[k] << 8), segments[k],
                                second.data(), progress, false);
        if (result < 0)
            return result;
        // The decoder returns how many cells it filled, and the next segment continues from there.
        // The remaining cell count keeps it inside the caller's array.
        cell += coefread::DecodeChromaBytes(first.data(), second.data(), first.size(), out + cell * coefread::kCellFloats,
                                            size_t(pixelCount) - cell);
    }
    return result;
}

// Reads one continuous image: four bytes a pixel from 0xB500, or eight from 0x4000. The length is
// cut to 1 MiB, so pixels beyond 262144 or 131072 respectively are not read.
int32_t CaliDataIO::ReadCardBrightByParamPacksEx(int32_t card, int32_t port, int32_t target, int64_t pixelCount,
                                                 float* out, bool fourBytes)
{
    if (pixelCount <= 0 || !out)
        return hvn::E_BAD_ARG;
    const int32_t start = m_pProgressRange ? m_pProgressRange->startPercent : 0;
    const int32_t end = m_pProgressRange ? m_pProgressRange->endPercent : 100;
    const int64_t bytes = std::min<int64_t>(pixelCount * (fourBytes ? 4 : 8), 0x100000);
    const int64_t blocks = Blocks(bytes);
    std::vector<uint8_t> image(size_t(bytes), 0);
    std::vector<uint8_t> reply;
    uint16_t address = fourBytes ? 0xB500 : 0x4000;
    int32_t result = 0;
    for (int64_t b = 0; b < blocks; ++b) {
        result = ReadAgreedBlock(target, port, card, address, reply, false);
        // Progress is reported before the result is looked at, so the block that fails is counted
        // too. In a window of 50 to 100 with four blocks, the first one shows 62.5 percent.
        if (m_pProgressSink && m_pProgressRange)
            m_pProgressSink->OnProgress(m_pProgressRange->id1, m_pProgressRange->id2,
                                        (float(b + 1) * float(end - start) / float(blocks) + float(start)) / 100.0f,
                                        0);
        if (result < 0)
            return result;
        if (IsTransferCancelled())
            return hvn::E_CANCELLED;
        // A positive result ends the reading but not the function: the blocks so far are decoded,
        // with zeros behind them, and the positive code is returned.
        if (result > 0)
            break;
        std::memcpy(image.data() + b * kBlock, reply.data() + kReplyData,
                    size_t(std::min(kBlock, bytes - b * kBlock)));
        address = uint16_t(address + kUnitsPerBlock);
    }
    const size_t cells = size_t(pixelCount);
    if (fourBytes)
        coefread::DecodeBrightFixed(image.data(), image.size(), out, cells);
    else
        coefread::DecodeBrightWords(image.data(), image.size(), out, cells);
    return result;
}

// Reads two images of eight bytes a pixel, one after the other, and decodes them together once
// both are complete. Unlike the bright read, a positive result here gives up with E_CANCELLED, so
// no half-read pair is decoded.
int32_t CaliDataIO::ReadCardChromaByParamPacksEx(int32_t card, int32_t port, int32_t target, int64_t pixelCount,
                                                 float* out)
{
    if (pixelCount <= 0 || !out)
        return hvn::E_BAD_ARG;
    const int32_t start = m_pProgressRange ? m_pProgressRange->startPercent : 0;
    const int32_t end = m_pProgressRange ? m_pProgressRange->endPercent : 100;
    const int64_t bytes = std::min<int64_t>(pixelCount * 8, 0xC0000);
    const int64_t blocks = Blocks(bytes);
    std::vector<uint8_t> images[2] = {std::vector<uint8_t>(size_t(bytes), 0), std::vector<uint8_t>(size_t(bytes), 0)};
    std::vector<uint8_t> reply;
    const uint8_t bases[2] = {0x40, 0x6F};
    for (int image = 0; image < 2; ++image) {
        for (int64_t b = 0; b < blocks; ++b) {
            // The high byte moves on every 64 blocks: block 65 of the first image has the address
            // 0x4104. The cap of 768 blocks uses twelve high bytes, 0x40 to 0x4B, well below the
            // second image at 0x6F.
            const uint16_t address = uint16_t(((bases[image] + b / 64) << 8) | ((b * 4) & 0xFF));
            const int32_t result = ReadAgreedBlock(target, port, card, address, reply, true);
            if (m_pProgressSink && m_pProgressRange)
                m_pProgressSink->OnProgress(
                    m_pProgressRange->id1, m_pProgressRange->id2,
                    (float(image * blocks + b + 1) * float(end - start) / float(2 * blocks) + float(start)) / 100.0f,
                    0);
            if (result < 0)
                return result;
            if (result != 0 || IsTransferCancelled())
                return hvn::E_CANCELLED;
            std::memcpy(images[image].data() + b * kBlock, reply.data() + kReplyData,
                        size_t(std::min(kBlock, bytes - b * kBlock)));
        }
    }
    return coefread::DecodeChromaWords(images[0].data(), images[1].data(), size_t(bytes), out, size_t(pixelCount));
}

// Fetches one block of a module image, without a second reading to compare: the caller relies on
// the CRC of each row instead.
int32_t CaliDataIO::QueryModuleBlock(int32_t port, int32_t card, uint16_t moduleId, uint8_t pageBase, int64_t block,
                                     std::vector<uint8_t>& reply)
{
    // The answer names neither the module nor the block: a late answer to
    // an earlier read of another kind (a register read) looks like the
    // card's "no data". The card holds no data for the module only when it
    // says so to each of a few asks in a row.
    int32_t result = 0;
    for (int ask = 0; ask < kNoDataAsks; ++ask) {
        InsertDelay(kReadDelayMs);
        int length = 0;
        uint8_t* pack = nullptr;
        // Block 70 lies one page above the base with a low byte of 24, since 70 / 64 is 1 and 280
        // % 256 is 24.
        const int32_t built = BuildCommandPack(&length, &pack, card, uint8_t(moduleId >> 8), uint8_t(moduleId),
                                               kReadCommand, uint8_t(pageBase + block / 64),
                                               uint8_t((block * 4) % 256), kReadValue, nullptr, 0);
        if (built != 0) {
            delete[] pack;
            return built;
        }
        result = QueryPage(int32_t(m_senderIndex), port, card, pack, length, reply);
        if (result != 0)
            return result;
        if (reply[kReplyKind] != kReplyKindRead || reply[kReplyHasData] != 0)
            return 0;
        // Kept in case this was the last asking. Any later reply that carries data returns 0
        // instead.
        result = hvn::E_REPLY_REJECTED;
    }
    return result;
}

// Works in stages: read all blocks, refuse a blank module, check the rows and repair bad ones,
// then decode. The caller's cells are written only in the last stage, so an error return leaves
// them as they were.
int32_t CaliDataIO::ReadModuleByCommandPacks(int32_t port, int32_t card, uint16_t moduleId, int32_t width,
                                             int32_t height, float* out, bool chroma)
{
    if (width < 1 || height < 1 || !out)
        return hvn::E_BAD_ARG;
    const int images = chroma ? 2 : 1;
    const uint8_t pageBases[2] = {kModuleFirstPage, kModuleSecondPage};
    const int64_t framed = int64_t(coefread::ModuleImageBytes(width, height, 4));
    const int64_t bytes = std::min(framed, kModuleCap);
    const int64_t blocks = Blocks(bytes);
    m_progressTotal = float(blocks) * kUnitsPerRequest * float(images);
    m_progressDone = 0.0f;
    std::vector<uint8_t> data[2] = {std::vector<uint8_t>(size_t(bytes), 0), std::vector<uint8_t>(size_t(bytes), 0)};
    std::vector<uint8_t> reply;

    // First pass, block by block (a positive result ends it with what it has).
    int64_t read[2] = {0, 0};
    for (int image = 0; image < images; ++image) {
        for (int64_t b = 0; b < blocks; ++b) {
            const int32_t result = QueryModuleBlock(port, card, moduleId, pageBases[image], b, reply);
            if (result < 0)
                return result;
            if (result > 0)
                break;
            if (IsTransferCancelled())
                return hvn::E_CANCELLED;
            const int64_t part = std::min(kBlock, bytes - b * kBlock);
            std::memcpy(data[image].data() + b * kBlock, reply.data() + kReplyData, size_t(part));
            // Holds the length read without a gap from the start of the image. If the read ends
            // early, it limits which rows are checked and decoded.
            read[image] = b * kBlock + part;
            m_progressDone += kUnitsPerRequest;
            ReportProgress(false);
        }
    }

    // A module never written gives its flash's blank pattern: no data.
    bool blank = true;
    // The module counts as blank only if every image was read in full and is blank. A partly read
    // image goes on to the row check.
    for (int image = 0; image < images && blank; ++image)
        blank = read[image] == bytes && coefread::IsBlankArea(data[image].data(), size_t(bytes));
    if (blank)
        return hvn::E_REPLY_REJECTED;

    // Rows wholly read are checked; from the first bad row on, every row is
    // read again (both images of a chroma module).
    const size_t rowBytes = size_t(width) * 4 + 4;
    int64_t rows = height;
    // Only rows complete in every image count. With 516-byte rows, 2048 bytes read hold 3 rows,
    // and the started fourth is left out.
    for (int image = 0; image < images; ++image)
        rows = std::min<int64_t>(rows, int64_t(size_t(read[image]) / rowBytes));
    bool failing = false;
    for (int64_t row = 0; row < rows; ++row) {
        bool bad = failing;
        for (int image = 0; image < images && !bad; ++image)
            bad = !coefread::ModuleRowGood(data[image].data(), size_t(read[image]), width, row, 4);
        if (bad) {
            failing = true;
            const size_t first = size_t(row) * rowBytes;
            const size_t last = first + rowBytes;
            const int64_t b0 = int64_t(first / kBlock);
            // A row may cross blocks: row 1 at width 128 covers bytes 516 to 1031, so blocks 0 and
            // 1 are both fetched.
            const int64_t b1 = int64_t((last + kBlock - 1) / kBlock);
            for (int image = 0; image < images; ++image) {
                int attempts = 0;
                for (;;) {
                    // The span holds whole blocks, so a full 1024 bytes can be copied even for the
                    // last block, where the image itself may be shorter.
                    std::vector<uint8_t> span(size_t((b1 - b0) * kBlock), 0);
                    int32_t result = 0;
                    for (int64_t b = b0; b < b1 && result == 0; ++b) {
                        result = QueryModuleBlock(port, card, moduleId, pageBases[image], b, reply);
                        if (result == 0)
                            std::memcpy(span.data() + (b - b0) * kBlock, reply.data() + kReplyData, size_t(kBlock));
                    }
                    // Several askings have already confirmed that there is no data, so this ends
                    // the read without using up the row attempts.
                    if (result == hvn::E_REPLY_REJECTED)
                        return result;
                    const uint8_t* rowAt = span.data() + (first - size_t(b0 * kBlock));
                    // The row is checked as row 0 of its own small area. Only its bytes are then
                    // copied, so neighbouring rows in the same blocks keep their earlier data.
                    if (result == 0 && coefread::ModuleRowGood(rowAt, rowBytes, width, 0, 4)) {
                        std::memcpy(data[image].data() + first, rowAt, rowBytes);
                        break;
                    }
                    // Each image of the row has its own five attempts. One row that stays bad
                    // fails the whole module.
                    if (++attempts >= kRowAttempts)
                        return E_FAIL;
                    if (IsTransferCancelled())
                        return hvn::E_CANCELLED;
                }
            }
        }
        if (IsTransferCancelled())
            return hvn::E_CANCELLED;
    }
    const size_t checked = size_t(rows) * rowBytes;
    const size_t cells = size_t(width) * size_t(height);
    if (chroma)
        coefread::DecodeModuleChromaBytes(data[0].data(), data[1].data(), checked, width, out, cells);
    else
        coefread::DecodeModuleBrightBytes(data[0].data(), checked, width, out, cells);
    return 0;
}

int32_t CaliDataIO::ReadModuleBrightByCommandPacks(int32_t port, int32_t card, uint16_t moduleId, int32_t width,
                                                   int32_t height, float* out)
{
    return ReadModuleByCommandPacks(port, card, moduleId, width, height, out, false);
}

int32_t CaliDataIO::ReadModuleChromaByCommandPacks(int32_t port, int32_t card, uint16_t moduleId, int32_t width,
                                                   int32_t height, float* out)
{
    return ReadModuleByCommandPacks(port, card, moduleId, width, height, out, true);
}

// Eight bytes make one record, and a started one counts: 20 bytes allow 3 records. An empty input
// returns 0 before the pointers are looked at, so they may then be null.
int32_t CaliDataIO::DecodeVirtualBrightCoef(S12WordCoef* out, const uint8_t* bytes, int64_t byteCount)
{
    if (byteCount <= 0)
        return 0;
    if (!out || !bytes)
        return hvn::E_NULL_ARG;
    return coefread::DecodeVirtualBright(bytes, size_t(byteCount), out, size_t((byteCount + 7) / 8));
}
