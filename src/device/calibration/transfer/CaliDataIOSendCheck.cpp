// The check of the byte-pack sends. The card takes its chunks without a
// word, so a pack lost on the way (a datagram dropped between the program
// and a processor, a frame lost on the card's cable) leaves a chunk of card
// memory, a row of a small card's image, as it was, while the card still
// answers. After the sends each card is read back, 1 KiB a request as a
// calibration read reads it, and what it holds is compared with what was
// sent; the chunks that differ go out again, a bounded number of times.
#include "calibration/transfer/CaliDataIO.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kCmdMemoryRead = 0xFF09;
constexpr uint8_t kReadValue = 1;
constexpr int32_t kReadTimeoutMs = 500;
constexpr int32_t kReplyBytes = 4096;
constexpr int64_t kChunkBytes = 256;
constexpr int64_t kChunksPerRegion = 256;
constexpr int64_t kChunksPerRead = int64_t(cardpack::kReadChunk) / kChunkBytes;
// A read whose request or answer is lost is asked again: a few times, each
// bounded by its time-out.
constexpr int kReadAttempts = 5;
// Rounds of sending again the chunks that read back different.
constexpr int kResendRounds = 3;
constexpr int32_t kCommand102DelayMs = 10;

// The first chunk of each read that covers a chunk of `chunks`, once each.
std::vector<int64_t> ReadsOf(const std::vector<int64_t>& chunks)
{
    std::vector<int64_t> reads;
    for (int64_t k : chunks) {
        const int64_t first = k - k % kChunksPerRead;
        if (reads.empty() || reads.back() != first)
            reads.push_back(first);
    }
    return reads;
}

std::vector<int64_t> EveryRead(int64_t chunks)
{
    std::vector<int64_t> reads;
    for (int64_t k = 0; k < chunks; k += kChunksPerRead)
        reads.push_back(k);
    return reads;
}

} // namespace

int32_t CaliDataIO::ReadFourPages(const SRcvCoefItem& item, uint8_t block, uint8_t page, uint8_t* out)
{
    if (!m_pDeviceSetIO)
        return hvn::E_NULL_ARG;
    std::vector<uint8_t> reply;
    int32_t result = hvn::E_REPLY_TIMEOUT;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (IsTransferCancelled())
            return hvn::E_CANCELLED;
        int length = 0;
        uint8_t* pack = nullptr;
        const int32_t built =
            BuildParamPack(&length, &pack, item.card, cardpack::kParamRead, block, page, kReadValue, nullptr, 0);
        std::unique_ptr<uint8_t[]> owned(pack);
        if (built != 0)
            return built;
        reply.assign(size_t(kReplyBytes), 0);
        int32_t got = kReplyBytes;
        result = m_pDeviceSetIO->QueryCmd(int32_t(m_senderIndex), kCmdMemoryRead, 0, uint16_t(item.port), 0,
                                          owned.get(), length, kReadTimeoutMs, reply.data(), &got);
        if (result >= 0 && size_t(got) >= cardpack::kReplyReadData + cardpack::kReadChunk) {
            std::memcpy(out, reply.data() + cardpack::kReplyReadData, cardpack::kReadChunk);
            return 0;
        }
        if (result >= 0)
            result = hvn::E_REPLY_INCOMPLETE;
    }
    return result;
}

int32_t CaliDataIO::ReadBackChunks(const SRcvCoefItem& item, const uint8_t* image, int64_t chunks,
                                   const std::function<int64_t(int64_t)>& region, const std::vector<int64_t>& reads,
                                   std::vector<int64_t>& differ)
{
    std::vector<uint8_t> held(cardpack::kReadChunk, 0);
    for (int64_t first : reads) {
        const int32_t read = ReadFourPages(item, uint8_t(region(first / kChunksPerRegion)),
                                           uint8_t(first % kChunksPerRegion), held.data());
        if (read < 0)
            return read;
        const int64_t last = std::min(first + kChunksPerRead, chunks);
        for (int64_t k = first; k < last; ++k) {
            if (std::memcmp(held.data() + (k - first) * kChunkBytes, image + k * kChunkBytes, size_t(kChunkBytes)))
                differ.push_back(k);
        }
    }
    return 0;
}

int32_t CaliDataIO::CheckSentChunks(const SRcvCoefItem& item, const uint8_t* image, int64_t chunks,
                                    const std::function<int64_t(int64_t)>& region)
{
    if (!m_pReceiverOP)
        return hvn::E_NULL_ARG;
    std::vector<int64_t> differ;
    int32_t result = ReadBackChunks(item, image, chunks, region, EveryRead(chunks), differ);
    for (int round = 0; result == 0 && !differ.empty() && round < kResendRounds; ++round) {
        for (int64_t k : differ) {
            result = SendChunk(item, image, k, region(k / kChunksPerRegion));
            if (result != 0)
                break;
        }
        if (result != 0)
            break;
        InsertDelay(kCommand102DelayMs);
        result = m_pReceiverOP->SendCommand102(int32_t(m_senderIndex), item.port, 0);
        if (result < 0)
            break;
        const std::vector<int64_t> reads = ReadsOf(differ);
        differ.clear();
        result = ReadBackChunks(item, image, chunks, region, reads, differ);
    }
    if (result < 0 || !differ.empty()) {
        SetFailingCard(item.port, item.card);
        return result < 0 ? result : hvn::E_CHECK_FAILED;
    }
    return result > 0 ? 0 : result;
}
