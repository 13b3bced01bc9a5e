// Seam regions of the chain's cards (region packs of kind 88).
#include "CardChain.h"
#include "SeamPlane.h"

#include "TQHVNDevice/CardPacks.h"
#include "tqcommon/ByteReader.h"

namespace cardsim {
namespace {

// The card's area in pixels as its record gives it.

} // namespace

// Sizes are checked before a card is touched, so a pack refused for its length changes none of its
// targets. Write and erase run over all targets, while a read serves exactly one.
void CCardChain::HandleRegion(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out)
{
    if (n < kRegionHead) {
        Refuse(targets);
        return;
    }
    const uint8_t command = pack[cardpack::kCommand];
    SSeamRect rect;
    rect.left = tq::LoadU16BE(pack + 6);
    rect.top = tq::LoadU16BE(pack + 8);
    rect.width = tq::LoadU16BE(pack + 10);
    rect.height = tq::LoadU16BE(pack + 12);
    // Widened before multiplying: two sides of 65535 give 4294836225, more than a 32-bit int
    // holds.
    const size_t bytes = size_t(rect.width) * size_t(rect.height);
    switch (command) {
    case kRegionWrite:
        // One byte per pixel follows the head, so a 16 by 4 rectangle needs 64 bytes after it.
        if (n < kRegionHead + bytes) {
            Refuse(targets);
            return;
        }
        for (int k : targets) {
            SSimCard& card = m_cards[size_t(k)];
            int width = 0, height = 0;
            CardArea(card, width, height);
            WriteSeamRect(card, width, height, rect, pack + kRegionHead);
            m_changed.insert(k);
        }
        return;
    case kRegionRead: {
        // The limit is tested before the reply is built, since its length follows from the pack's
        // own width and height.
        if (targets.size() != 1 || bytes > kMaxSeamReadBytes) {
            Refuse(targets);
            return;
        }
        const int k = targets.front();
        if (!Answers(k))
            return;
        const SSimCard& card = m_cards[size_t(k)];
        int width = 0, height = 0;
        CardArea(card, width, height);
        Frame f = Reply(kReplySeamRegion, kReplySeamData + bytes);
        f[13] = 1;
        f[14] = 1;
        const std::vector<uint8_t> data = ReadSeamRect(card, width, height, rect);
        // The frame was requested with room for `bytes`, so ReadSeamRect must not return more.
        std::copy(data.begin(), data.end(), f.begin() + long(kReplySeamData));
        Answer(k, std::move(f), kReplySeamData, data.size(), out);
        return;
    }
    case kRegionErase:
        // The rectangle plays no part here.
        for (int k : targets) {
            EraseSeamPlane(m_cards[size_t(k)]);
            m_changed.insert(k);
        }
        return;
    case kRegionSave:
    case kRegionValues:
        return;   // kept in the journal only
    default:
        Refuse(targets);
        return;
    }
}

} // namespace cardsim
