// The layout image the cards keep in flash area 29, its write to every port
// that carries cards and to the ports that carry the same cards from the
// other end, and the J9 layouts of customer 31 in area 223.
#include "rcvpacket/RcvLayoutSendAndWriter.h"

#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/J9MappingDataManager.h"

#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint8_t kImageMarker[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
constexpr uint8_t kWriteCommand = 133;
constexpr uint16_t kEveryCard = 0xFFFF;
constexpr uint8_t kPrimaryMode = 2;
constexpr uint8_t kBackupMode = 0;
// The erase wait is cut into 20 calls of Step. The division is in whole milliseconds, so a
// kEraseWaitMs that is not a multiple of 20 loses the remainder.
constexpr int32_t kEraseSteps = 20;
// Added to the port number to address the far end on mirror-port models: port 3 becomes 23 on Z
// and 83 on V.
constexpr int32_t kZMirrorShift = 20;
constexpr int32_t kVMirrorShift = 80;
// J9 pacing.
constexpr int32_t kJ9ErasePauses = 30;
constexpr int32_t kJ9ErasePauseMs = 100;
constexpr int32_t kJ9PiecePauseMs = 15;
constexpr int32_t kJ9SavePauseMs = 200;
constexpr uint8_t kJ9SaveSelection = 1;
// Equals the fixed pauses of one J9 write: 30 erase pauses of 100 ms plus 200 ms after the save.
// Changing one of those constants calls for a new value here.
constexpr int32_t kJ9BaseWeight = 3200;

} // namespace

// Rounds head and layout up to whole blocks, because flash is written one block at a time. With a
// block of 256 bytes, 300 used bytes would take 512.
size_t CRcvLayoutSendAndWriter::FlashImageSize(int32_t blockLength)
{
    if (blockLength <= 0)
        return 0;
    const size_t used = kImageHead + size_t(blockLength);
    return (used + kImageBlock - 1) / kImageBlock * kImageBlock;
}

void CRcvLayoutSendAndWriter::BuildFlashImage()
{
    // Cleared first, so a missing layout or a failed save leaves an empty image and not the blocks
    // of an earlier layout.
    m_image.clear();
    if (!m_pLayout)
        return;
    int n = m_pLayout->GetFileLength(true);
    if (n <= 0)
        return;
    std::vector<uint8_t> block(size_t(n), 0);
    if (m_pLayout->SaveToBufferEx(block.data(), n, true) != 0 || n <= 0)
        return;
    m_image.assign(FlashImageSize(n), 0);
    std::memcpy(m_image.data(), kImageMarker, sizeof kImageMarker);
    // The exact layout length follows the six marker bytes, low byte first. It is needed because
    // the image is padded with zeros to whole blocks, so its size does not tell where the layout
    // ends.
    tq::StoreU32LE(m_image.data() + 6, uint32_t(n));
    std::memcpy(m_image.data() + kImageHead, block.data(), size_t(n));
}

// Writes every block of the image to the targets: block by block, sender by
// sender. A failed pack build ends the step; the first failed send is
// remembered and returned after the whole traffic went out.
int32_t CRcvLayoutSendAndWriter::WriteImageBlocks(const std::vector<std::pair<int32_t, int32_t>>& targets,
                                                  const std::vector<int32_t>& targetSenderOf, uint8_t mode)
{
    int32_t firstFailure = 0;
    const int32_t blocks = ImageBlocks();
    for (int32_t b = 0; b < blocks; ++b) {
        size_t t = 0;
        for (size_t row = 0; row < m_portCounts.size(); ++row) {
            // targetSenderOf runs parallel to targets and holds row numbers of m_portCounts, not
            // sender indexes. The rows must ascend: t only moves forward, so a target out of order
            // would block itself and those behind it.
            for (; t < targets.size() && targetSenderOf[t] == int32_t(row); ++t) {
                for (const int32_t card : ImageCards()) {
                    int length = 0;
                    uint8_t* raw = nullptr;
                    const int32_t built =
                        BuildParamPack(&length, &raw, uint16_t(card), kWriteCommand, kLayoutArea, uint8_t(b), 0,
                                       m_image.data() + size_t(b) * kImageBlock, int(kImageBlock));
                    // Ownership is taken before the result is tested, so a buffer handed out by a
                    // failed build is freed too. It is released with delete[].
                    std::unique_ptr<uint8_t[]> pack(raw);
                    if (built != 0)
                        return built;
                    const int32_t sent =
                        m_pIO ? m_pIO->SendCmd(targets[t].first, kCardCommand, 0, uint16_t(targets[t].second), mode,
                                               pack.get(), length)
                              : hvn::E_NULL_ARG;
                    if (sent < 0 && firstFailure == 0)
                        firstFailure = sent;
                    Step(float(kBlockPauseMs + kFrameWeight), kBlockPauseMs);
                }
            }
            Step(float(kSenderPauseMs), kSenderPauseMs);
        }
    }
    return firstFailure;
}

// Runs in three stages: erase the area on every target, wait once for all of them, then write.
// Flash must be erased before it is programmed, so the wait may not be dropped or moved behind the
// write.
int32_t CRcvLayoutSendAndWriter::WriteLayoutToFlash()
{
    if (!m_pReceiverOP)
        return hvn::E_NULL_ARG;
    const int32_t P = std::min(GetFirstSenderPortCount(), int32_t(RCV_MAX_PORTS));
    std::vector<std::pair<int32_t, int32_t>> targets;
    std::vector<int32_t> rowOf;
    for (size_t row = 0; row < m_portCounts.size(); ++row) {
        const int32_t i = m_portCounts[row].senderIndex;
        for (int32_t j = 0; j < P; ++j) {
            const int32_t rcv = m_pLayout->GetBackupSrcPort_Rcv(i, j);
            // A port fed by another is addressed by the feeding port q, and its cards are counted
            // there as well.
            const int32_t q = (rcv >= 0 && rcv < RCV_MAX_PORTS) ? rcv : j;
            if (m_portCounts[row].portRcvCount[q] <= 0)
                continue;
            targets.emplace_back(SenderId(i), q);
            rowOf.push_back(int32_t(row));
        }
    }
    int32_t firstFailure = 0;
    // A failed erase does not stop the others; the first failure is kept and returned in
    // preference to a write failure.
    for (const auto& t : targets) {
        for (const int32_t card : ImageCards()) {
            const int32_t erased = m_pReceiverOP->SendBlockCommand35(t.first, t.second, card, kLayoutArea);
            if (erased < 0 && firstFailure == 0)
                firstFailure = erased;
            Step(float(kBlockPauseMs), kBlockPauseMs);
        }
    }
    for (int32_t k = 0; k < kEraseSteps; ++k)
        Step(float(kEraseWaitMs / kEraseSteps), kEraseWaitMs / kEraseSteps);
    const int32_t written = WriteImageBlocks(targets, rowOf, kPrimaryMode);
    return firstFailure != 0 ? firstFailure : written;
}

// Sends the same image as WriteLayoutToFlash, but to the other end of each port that has cards and
// with the backup mode byte.
int32_t CRcvLayoutSendAndWriter::WriteLayoutToBackupFlash()
{
    if (!m_pReceiverOP)
        return hvn::E_NULL_ARG;
    const int32_t P = std::min(GetFirstSenderPortCount(), int32_t(RCV_MAX_PORTS));
    const bool mirrorZ = IsMirrorPortModelZ();
    const bool mirrorV = !mirrorZ && IsMirrorPortModelV();
    std::vector<std::pair<int32_t, int32_t>> targets;
    std::vector<int32_t> rowOf;
    bool anyDestination = false;
    for (size_t row = 0; row < m_portCounts.size(); ++row) {
        const int32_t s = m_portCounts[row].senderIndex;
        const int32_t d = m_pLayout->GetBackupDestSender(s);
        for (int32_t j = 0; j < P; ++j) {
            if (m_portCounts[row].portRcvCount[j] <= 0)
                continue;
            const int32_t destPort = m_pLayout->GetBackupDestPort(s, j);
            if (d != -1 || destPort != -1)
                anyDestination = true;
            int32_t ts = s;
            int32_t tp = -1;
            // The order settles which far end wins: a backup sender on the same port number first,
            // then the mirrored number of Z or V, and last a backup port of the same sender.
            // Without a backup port that last case gives -1 and the port is left out.
            if (d != -1) {
                ts = d;
                tp = j;
            } else if (mirrorZ) {
                tp = j + kZMirrorShift;
            } else if (mirrorV) {
                tp = j + kVMirrorShift;
            } else {
                tp = destPort;
            }
            if (tp == -1)
                continue;
            targets.emplace_back(SenderId(ts), tp);
            rowOf.push_back(int32_t(row));
        }
    }
    int32_t firstFailure = 0;
    for (const auto& t : targets) {
        for (const int32_t card : ImageCards()) {
            const int32_t erased = m_pReceiverOP->SendBlockCommand35(t.first, t.second, card, kLayoutArea);
            if (erased < 0 && firstFailure == 0)
                firstFailure = erased;
            Step(float(kBlockPauseMs), kBlockPauseMs);
        }
    }
    if (anyDestination)
        for (int32_t k = 0; k < kEraseSteps; ++k)
            Step(float(kEraseWaitMs / kEraseSteps), kEraseWaitMs / kEraseSteps);
    if (targets.empty())
        return firstFailure;
    const int32_t written = WriteImageBlocks(targets, rowOf, kBackupMode);
    return firstFailure != 0 ? firstFailure : written;
}

// --- J9 layouts ---------------------------------------------------------------------------------

int32_t CRcvLayoutSendAndWriter::PrepareJ9Layouts()
{
    // The caller's layout is preferred over the working one. WriteJ9Layouts and GetJ9WriteWeight
    // choose the same way, so they find the list prepared here; this method therefore has to run
    // before them.
    CRcvLayout* owner = m_pCallerLayout ? m_pCallerLayout : m_pLayout;
    if (!owner)
        return hvn::E_NULL_ARG;
    CJ9MappingDataManager* manager = owner->GetJ9MappingManager();
    if (!manager) {
        // No one else makes the manager: the layout gets one it owns.
        owner->AdoptJ9MappingManager(std::make_unique<CJ9MappingDataManager>());
        manager = owner->GetJ9MappingManager();
    }
    if (!manager)
        return hvn::E_NULL_ARG;
    manager->J9LayoutDataConversion();
    CProtocolLayoutList* list = manager->GetProtocalJ9AllLayoutManger();
    if (!list)
        return hvn::E_NULL_ARG;
    // Entries appended here are walked too.
    for (int32_t k = 0; k < list->GetCount(); ++k) {
        const CProtocalJ9OneLayoutInfo* entry = list->GetItem(k);
        if (!entry)
            continue;
        // The count is read anew each round, so a copy can get a copy of its own if its port has a
        // backup. The chain of backup ports has to end for the loop to end.
        const int32_t port = m_pLayout->GetBackupDestPort_Rcv(entry->GetSenderIndex(), entry->GetPortIndex());
        if (port != -1)
            list->AddBackupCopy(entry, port);
    }
    return 0;
}

int32_t CRcvLayoutSendAndWriter::WriteJ9Layouts()
{
    CRcvLayout* owner = m_pCallerLayout ? m_pCallerLayout : m_pLayout;
    CJ9MappingDataManager* manager = owner ? owner->GetJ9MappingManager() : nullptr;
    CProtocolLayoutList* list = manager ? manager->GetProtocalJ9AllLayoutManger() : nullptr;
    if (!list)
        return hvn::E_NULL_ARG;
    int32_t result = 0;
    for (int32_t k = 0; k < list->GetCount(); ++k) {
        const CProtocalJ9OneLayoutInfo* entry = list->GetItem(k);
        if (!entry)
            continue;
        const int32_t length = entry->GetBufferLength();
        if (length <= 0)
            continue;
        // Filled with 0xFF, the value of erased flash, so bytes that SaveToBuffer leaves alone
        // look unwritten.
        std::vector<uint8_t> bytes(size_t(length), 0xFF);
        entry->SaveToBuffer(bytes.data(), length);
        result = WriteJ9LayoutToCard(entry->GetSenderIndex(), entry->GetPortIndex(), entry->GetJ9Index(), bytes.data(),
                                     length);
    }
    return result;
}

int32_t CRcvLayoutSendAndWriter::WriteJ9LayoutToCard(int32_t sender, int32_t port, int32_t card, const uint8_t* bytes,
                                                     int32_t length)
{
    if (!m_pReceiverOP || !bytes || length < 0)
        return hvn::E_NULL_ARG;
    // A port with no detected card is refused before the erase command goes out.
    if (!m_pReceiverInfo || m_pReceiverInfo->GetCountEx(sender, port) <= 0)
        return E_FAIL;
    m_pReceiverOP->SendBlockCommand35(sender, port, card, kJ9Area);
    for (int32_t k = 0; k < kJ9ErasePauses; ++k)
        Step(float(kJ9ErasePauseMs), kJ9ErasePauseMs);
    // Rounds up, so a short last piece is sent as well. With 256-byte blocks, 600 bytes make 3
    // pieces, the last holding 88 bytes and zeros behind them.
    const int32_t pieces = (length + int32_t(kImageBlock) - 1) / int32_t(kImageBlock);
    for (int32_t k = 0; k < pieces; ++k) {
        uint8_t page[kImageBlock] = {};
        const size_t at = size_t(k) * kImageBlock;
        std::memcpy(page, bytes + at, std::min(kImageBlock, size_t(length) - at));
        const int32_t result = m_pReceiverOP->WriteRcvBlock(sender, port, card, kJ9Area, uint8_t(k), page);
        // A failed piece ends the write before the save command is sent.
        if (result < 0)
            return result;
        Step(float(kJ9PiecePauseMs), kJ9PiecePauseMs);
    }
    const uint8_t selection = kJ9SaveSelection;
    // The save is addressed to every card on the port, although the pieces went to one card only.
    const int32_t saved = m_pReceiverOP->SaveToFlash(sender, port, kEveryCard, &selection);
    Step(float(kJ9SavePauseMs), kJ9SavePauseMs);
    return saved;
}

int32_t CRcvLayoutSendAndWriter::GetJ9WriteWeight()
{
    CRcvLayout* owner = m_pCallerLayout ? m_pCallerLayout : m_pLayout;
    CJ9MappingDataManager* manager = owner ? owner->GetJ9MappingManager() : nullptr;
    CProtocolLayoutList* list = manager ? manager->GetProtocalJ9AllLayoutManger() : nullptr;
    if (!list)
        return 0;
    // Adds up the pauses WriteJ9LayoutToCard makes, so that progress can be scaled: an entry of
    // 1000 bytes has 4 pieces and weighs 3200 + 4 * 15 = 3260.
    int32_t weight = 0;
    for (int32_t k = 0; k < list->GetCount(); ++k)
        if (const CProtocalJ9OneLayoutInfo* entry = list->GetItem(k))
            weight += kJ9BaseWeight + kJ9PiecePauseMs * ((entry->GetBufferLength() + 255) / 256);
    return weight;
}
