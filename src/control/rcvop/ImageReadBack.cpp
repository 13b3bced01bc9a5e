#include "rcvop/ImageReadBack.h"

#include <algorithm>
#include <cstring>

#include "TQHVNDevice/IReceiverUpgrade.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvop/FirmwareImage.h"
#include "rcvop/NetworkPace.h"

namespace tqctl {

namespace {

// Whether a read of `blocks` blocks holds its blocks twice in a row: what a
// link that sends every frame twice brings, the first half of the piece
// asked (the frames of a read name no offset, so the copies are stored as
// the blocks after them). A copy of the read before, come late, may stand
// first and shift the pairs by one block: half the blocks but one that are
// the same as the block before them count.
bool EachBlockTwice(const uint8_t* read, uint32_t blocks, uint32_t block)
{
    if (blocks < 2)
        return false;
    uint32_t same = 0;
    for (uint32_t b = 1; b < blocks; ++b)
        same += std::memcmp(read + (b - 1) * block, read + b * block, block) == 0 ? 1 : 0;
    return same + 1 >= blocks / 2 && same > 0;
}

} // namespace

CImageReadBack::CImageReadBack(IReceiverUpgrade* upgrade, int32_t link, const SRcvCardKey& key, uint32_t address,
                               const std::vector<uint8_t>& image, uint32_t length, std::vector<bool>& held)
    : m_upgrade(upgrade), m_link(link), m_key(key), m_address(address), m_image(image), m_length(length),
      m_held(held)
{
    m_held.resize(length / kBlock + 1, false);
}

EReadBack CImageReadBack::Read()
{
    if (m_length < kBlock || m_image.size() < m_length)
        return EReadBack::Held;
    m_reads = 0;
    m_maxReads = int32_t((m_length + kPiece - 1) / kPiece) + kSpareReads;
    if (m_doubled)
        m_maxReads += int32_t(m_held.size());
    m_brokenInARow = 0;
    bool answered = true;
    for (uint32_t at = 0; at < m_length; at += kPiece) {
        // The last piece ends with the image, in whole blocks.
        uint32_t piece = std::min(kPiece, m_length - at);
        piece = (piece + kBlock - 1) / kBlock * kBlock;
        const EReadBack got = ReadPiece(std::min(at, m_length - piece), piece);
        if (got == EReadBack::Different)
            return got;
        answered = answered && got == EReadBack::Held;
    }
    return answered ? EReadBack::Held : EReadBack::Unanswered;
}

EReadBack CImageReadBack::ReadPiece(uint32_t from, uint32_t piece)
{
    const uint32_t first = from / kBlock;
    const uint32_t blocks = piece / kBlock;
    bool known = true;
    for (uint32_t b = first; b < first + blocks; ++b)
        known = known && m_held[b];
    if (known)
        return EReadBack::Held;
    if (m_doubled && blocks > 1)
        return ReadBlocks(from, blocks);
    int32_t different = 0;
    int32_t misplaced = 0;
    bool showedOther = false;
    std::vector<uint8_t> read(piece);
    const auto spent = [this] { return m_reads >= m_maxReads || m_brokenInARow >= kBrokenInARow; };
    for (int32_t tries = 0; tries < kTries + misplaced && !spent(); ++tries) {
        // A read that showed other bytes may have had frames of an earlier
        // read first (copies a link sent twice, come after the line was
        // cleared), its own blocks shifted by them: it is asked again once
        // such stragglers have come, so that the line is cleared of them;
        // the longer, the more often it showed only the image's own blocks.
        if (showedOther)
            PaceMs(kStragglerMs << misplaced);
        showedOther = false;
        ++m_reads;
        SQuickReadRcvUpgradeProgramParam param;
        param.progress = nullptr;
        param.buffer = read.data();
        param.length = piece;
        param.startAddress = m_address + from;
        const int32_t result =
            m_upgrade->QuickReadRcvUpgradeProgram(m_link, m_key.sPortMask.globalPortIndex, m_key.index, param);
        // A piece's bytes may look like a trailer that does not hold: what
        // was read is compared all the same.
        if ((result < 0 && result != int32_t(hvn::E_CHECK_FAILED)) || param.length != piece) {
            ++m_brokenInARow;
            continue;
        }
        m_brokenInARow = 0;
        if (SameBlocks(read.data(), m_image.data() + from, piece, kBlock)) {
            for (uint32_t b = first; b < first + blocks; ++b)
                m_held[b] = true;
            return EReadBack::Held;
        }
        if (EachBlockTwice(read.data(), blocks, kBlock)) {
            // Not the image, each block twice: the answer's frames came
            // twice (or the card holds its blocks so, which a read a block
            // tells all the same). A read of one block is one frame, whose
            // copy the next read drops: the rest of the image is read so.
            m_doubled = true;
            m_maxReads += int32_t(m_held.size());
            return ReadBlocks(from, blocks);
        }
        showedOther = true;
        // Only blocks the image holds, out of their places: copies of an
        // earlier read's frames may stand for the read's own; asked again
        // (kMisplacedReads times at most), it does not count as other bytes.
        if (misplaced < kMisplacedReads && OnlyImageBlocks(read.data(), blocks))
            ++misplaced;
        else
            ++different;
    }
    if (different >= kTries)
        return EReadBack::Different;
    if (blocks < 2 || spent())
        return EReadBack::Unanswered;
    // Halves, each of whole blocks.
    const uint32_t half = blocks / 2 * kBlock;
    const EReadBack low = ReadPiece(from, half);
    if (low == EReadBack::Different)
        return low;
    const EReadBack high = ReadPiece(from + half, piece - half);
    if (high == EReadBack::Different)
        return high;
    return low == EReadBack::Held && high == EReadBack::Held ? EReadBack::Held : EReadBack::Unanswered;
}

bool CImageReadBack::OnlyImageBlocks(const uint8_t* read, uint32_t blocks) const
{
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint8_t* block = read + size_t(b) * kBlock;
        bool found = false;
        for (uint32_t at = 0; at + kBlock <= m_length && !found; at += kBlock)
            found = std::memcmp(block, m_image.data() + at, kBlock) == 0;
        if (!found)
            return false;
    }
    return true;
}

EReadBack CImageReadBack::ReadBlocks(uint32_t from, uint32_t blocks)
{
    bool answered = true;
    for (uint32_t b = 0; b < blocks; ++b) {
        const EReadBack got = ReadPiece(from + b * kBlock, kBlock);
        if (got == EReadBack::Different)
            return got;
        answered = answered && got == EReadBack::Held;
    }
    return answered ? EReadBack::Held : EReadBack::Unanswered;
}

} // namespace tqctl
