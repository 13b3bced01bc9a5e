// The data a request frame carries for the cards: the bytes a damaged frame
// on the wire would change in what a card keeps or uses.
#include "CardChain.h"
#include "CardModules.h"
#include "SeamPlane.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/CardPacks.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>

namespace cardsim {
namespace {

// Test mode and marks: the mode or mark byte at 6 up to the extra byte at 11.
constexpr size_t kMarksData = 6;
constexpr size_t kMarksEnd = 12;
// Packs the cards take without a layout of their own here: all after the head.
constexpr size_t kHeadEnd = 6;

// [at, at + bytes) of the pack, cut to its `n` bytes.
bool Within(size_t n, size_t at, uint64_t bytes, size_t& outAt, size_t& outBytes)
{
    if (at >= n || bytes == 0)
        return false;
    outAt = at;
    outBytes = size_t(std::min<uint64_t>(bytes, n - at));
    return true;
}

} // namespace

bool CCardChain::RequestData(const uint8_t* frame, size_t length, size_t& at, size_t& bytes)
{
    if (frame == nullptr || length <= cardpack::kFrameOffset + kHeadEnd)
        return false;
    const uint8_t* pack = frame + cardpack::kFrameOffset;
    const size_t n = length - cardpack::kFrameOffset;
    const uint8_t kind = pack[cardpack::kKind];
    const uint8_t command = pack[cardpack::kCommand];
    size_t from = 0;
    uint64_t count = 0;
    switch (kind) {
    case cardpack::kKindQuery:
    case cardpack::kKindQuery29:
    case cardpack::kKindIndexedQuery:
        return false;   // the head of a question, no data
    case cardpack::kKindParamShort:
    case cardpack::kKindParam:
        if (WritesPage(kind, command)) {
            from = cardpack::kParamBody;
            count = cardflash::kPageSize;
        } else if (command == cardpack::kItemListSet) {
            from = cardpack::kParamBody;
            count = n;
        } else {
            return false;   // a read, an erase, a save or a restart
        }
        break;
    case cardpack::kKindMemoryAccess:
    case kKindEepromParams:
    case kKindEepromInfo:
        // Register and EEPROM writes: the bytes from 14, as many as 10-13 count.
        if (n < cardpack::kRegisterBody
            || (kind == cardpack::kKindMemoryAccess && command != cardpack::kRegisterWrite
                && command != cardpack::kRegisterWrite2 && command != cardpack::kRegisterWrite3
                && command != cardpack::kRegisterWriteB))
            return false;
        from = cardpack::kRegisterBody;
        count = tq::LoadU32BE(pack + cardpack::kRegisterCountBE);
        break;
    case cardpack::kKindCommand:
        if (command == kModulePackWritePage) {
            from = cardpack::kCommandBody;
            count = cardflash::kPageSize;
        } else if (command == kModulePackParamWrite && n >= cardpack::kOffsetCommandBody) {
            from = cardpack::kOffsetCommandBody;
            count = tq::LoadU32BE(pack + kModulePackLengthBE);
        } else {
            return false;   // a switch, an erase or a read
        }
        break;
    case cardpack::kKindFlash:
        if (command != cardpack::kFlashData || n < cardpack::kFlashBody)
            return false;
        from = cardpack::kFlashBody;
        count = tq::LoadU32BE(pack + cardpack::kFlashLengthBE);
        break;
    case cardpack::kKindRegion:
        if (command != kRegionWrite || n < kRegionHead)
            return false;
        from = kRegionHead;
        count = uint64_t(tq::LoadU16BE(pack + 10)) * tq::LoadU16BE(pack + 12);
        break;
    case cardpack::kKindAreaTable:
        from = cardpack::kAreaTableBody;
        count = cardpack::kAreaTableEntries * cardpack::kAreaTableEntryBytes;
        break;
    case cardpack::kKindOutputOffset:
        from = cardpack::kOutputOffsetBody;
        count = cardpack::kOutputOffsetBytes;
        break;
    case cardpack::kKindBrightRatio:
        from = cardpack::kBrightRatioEntries;
        count = cardpack::kBrightRatioModules * cardpack::kBrightRatioEntryBytes;
        break;
    case cardpack::kKindCardMask:
        from = cardpack::kCardMaskOffset;
        count = cardpack::kCardMaskBytes;
        break;
    case cardpack::kKindMarks:
        from = kMarksData;
        count = kMarksEnd - kMarksData;
        break;
    default:
        from = kHeadEnd;
        count = n;
        break;
    }
    if (!Within(n, from, count, at, bytes))
        return false;
    at += cardpack::kFrameOffset;
    return true;
}

} // namespace cardsim
