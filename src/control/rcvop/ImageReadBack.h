#pragma once
// The read-back of a card's program area against the firmware image an
// upgrade sent it, through the card operations' program read-back: in
// pieces of at most 16 KiB, each read at most twice; a piece no read
// brought whole (its frames lost on the way) is read in halves, down to
// single 1 KiB blocks. A piece holds the image when its blocks are the
// image's in any order (a network that reorders the read's frames reorders
// its blocks); a piece read whole and different twice does not hold it (a
// frame doubled on the way may stand for another once). The frames of a
// read name no offset, so copies of an earlier read's frames, come late,
// may stand first in a read: a read that showed other bytes is asked again
// a moment later, and one that showed only the image's own blocks out of
// their places (as such copies give) does not count as different, up to
// kMisplacedReads times, each wait twice the one before. One read-back
// makes a read a piece and kSpareReads more at most, and gives up after
// kBrokenInARow reads in a row broke off; the blocks it found held are
// kept for the next one. A read that differs with each of its blocks twice
// in a row came over a link that sends every frame twice: the read-back
// goes on a block a read (one frame, whose copy the next read drops), the
// reads it may make grown by the image's blocks.
#include <cstdint>
#include <vector>

#include "tqcommon/DevicesDataDefine.h"

class IReceiverUpgrade;

namespace tqctl {

enum class EReadBack { Held, Different, Unanswered };

class CImageReadBack {
public:
    static constexpr uint32_t kPiece = 0x4000;
    static constexpr uint32_t kBlock = 1024;
    static constexpr int32_t kTries = 2;
    // Reads one read-back makes at most beyond one a piece.
    static constexpr int32_t kSpareReads = 8;
    // A read-back gives up after this many reads in a row broke off (each
    // costs its time-out).
    static constexpr int32_t kBrokenInARow = 3;
    // The wait before a piece that read other bytes is asked again, for
    // frames of an earlier read still on their way to come; doubled each
    // time it read only the image's blocks out of place.
    static constexpr int32_t kStragglerMs = 50;
    // Reads of a piece showing only the image's blocks out of place that
    // do not count as other bytes.
    static constexpr int32_t kMisplacedReads = 4;

    // The card `key` behind `link`, the image's `length` bytes lying from
    // `address` in its flash; `held` marks the blocks found held (kept by
    // the caller from one read-back to the next of the same image).
    CImageReadBack(IReceiverUpgrade* upgrade, int32_t link, const SRcvCardKey& key, uint32_t address,
                   const std::vector<uint8_t>& image, uint32_t length, std::vector<bool>& held);

    // Held when every block is; an image shorter than a block is not read
    // (there is no whole block).
    EReadBack Read();

private:
    EReadBack ReadPiece(uint32_t from, uint32_t piece);
    // The `blocks` blocks from `from`, one read each.
    EReadBack ReadBlocks(uint32_t from, uint32_t blocks);
    // Whether each of the `blocks` blocks read is a block of the image.
    bool OnlyImageBlocks(const uint8_t* read, uint32_t blocks) const;

    IReceiverUpgrade* m_upgrade;
    int32_t m_link;
    SRcvCardKey m_key;
    uint32_t m_address;
    const std::vector<uint8_t>& m_image;
    uint32_t m_length;
    std::vector<bool>& m_held;
    int32_t m_reads = 0;
    int32_t m_maxReads = 0;
    int32_t m_brokenInARow = 0;
    // A read came with each block twice: the link sends every frame twice.
    bool m_doubled = false;
};

} // namespace tqctl
