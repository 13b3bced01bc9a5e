/*
 * Takes a frame from the wire, works out which cards its pack is for, hands the pack to the
 * handler of its kind and collects the cards' answers. HandleFrame sets the reach for the time of
 * one frame, HandleReached checks, counts and dispatches, and the handlers work on a target list
 * already cut down by mask and reach. Handlers change the SSimCard records directly and note the
 * card in m_changed, which TakeChanged later empties. Answers go out through Answer, which keeps
 * the frames and the notes of their origin in step, entry for entry.
 */
#include "CardChain.h"

#include "CardLayout.h"
#include "CardModules.h"
#include "CardReadback.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "hvnnic/NicFrame.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace cardsim {
namespace {

constexpr size_t kHeadBytes = 6;        // kind, serial, 0, index (2), command
constexpr uint8_t kReplyCardQuery = 0x08;
constexpr uint8_t kReplyMemoryRead = 0x09;
constexpr uint8_t kKindDirectBright = 0x51;
constexpr uint8_t kKindDirectChroma = 0x57;

// Parameter packs on blocks named by their sub-index (byte 7): 48, 64 and
// 80 erase the block, 50, 66 and 82 write a page of it, 51, 67 and 83 close
// the load with its checksum. The second command set of a firmware upgrade:
// 100 erases a sector (block), 98 writes a page, both in upgrade mode only.
constexpr uint8_t kBankErase48 = 48;
constexpr uint8_t kBankWrite48 = 50;
constexpr uint8_t kBankFinish51 = 51;
constexpr uint8_t kBankErase64 = 64;
constexpr uint8_t kBankWrite64 = 66;
constexpr uint8_t kBankFinish67 = 67;
constexpr uint8_t kBankErase80 = 80;
constexpr uint8_t kBankWrite80 = 82;
constexpr uint8_t kBankFinish83 = 83;
constexpr uint8_t kUpgradeErase = 100;
constexpr uint8_t kUpgradePage = 98;
constexpr uint8_t kRestoreFactoryParam = 112;
constexpr uint8_t kRestoreFactoryCoef = 113;

// The length is tested before the compares. A frame that passes has at least the six head bytes
// behind its addresses, which is why PackTargets and HandleReached read kind and card index
// without a length test of their own; longer fields are checked by each handler.
bool IsRequestFrame(const uint8_t* frame, size_t length)
{
    return length >= hvnnic::kCardAddressBytes + kHeadBytes
        && std::memcmp(frame, hvnnic::kCardDestination, 6) == 0
        && std::memcmp(frame + 6, hvnnic::kCardSource, 6) == 0;
}

bool AllZero(const uint8_t* p, size_t n)
{
    return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

// The sum wraps at 16 bits, so a read that starts at key 0xFFFE goes on with 0xFFFF, 0x0000 and
// 0x0001.
uint16_t AdvancePages(uint16_t key, size_t pages)
{
    return static_cast<uint16_t>(key + pages);
}

// Test mode: the mode byte that switches a pattern on, and the record's
// byte of a pattern shown (the mode in bits 0-1, bit 2 on, bits 3-7 the
// pattern code).
constexpr uint8_t kTestPatternOn = 1;
constexpr uint8_t kPatternShownBit = 0x04;

// Mode 1 with code 5 gives 1 | 4 | 40 = 0x2D. Only the low five bits of the code fit above the
// shown bit; the cast drops the rest.
uint8_t PatternShown(uint8_t mode, uint8_t code)
{
    return static_cast<uint8_t>(mode | kPatternShownBit | (code << 3));
}

} // namespace

CCardChain::CCardChain(const std::string& name, const SChainShape& shape) : m_name(name), m_shape(shape)
{
    m_mask.fill(0xFF);
    for (int k = 0; k < shape.cards; ++k)
        m_cards.push_back(MakeDefaultCard(name, k, shape));
}

std::set<int> CCardChain::TakeChanged()
{
    std::set<int> changed;
    // The swap hands over the set and leaves the member empty in one step, so a card is reported
    // once until it changes again.
    changed.swap(m_changed);
    return changed;
}

// The list comes out in ascending card order, which gives the answers to a frame for all cards
// their chain order. An index past the end of the chain gives an empty list, so no card takes the
// frame and none counts an error for it.
std::vector<int> CCardChain::Targets(uint16_t index, bool masked) const
{
    std::vector<int> targets;
    if (index == cardpack::kAllCards) {
        for (int k = 0; k < CardCount(); ++k)
            if ((!masked || Selected(k)) && m_reach.Includes(k))
                targets.push_back(k);
    } else if (index < CardCount() && (!masked || Selected(index)) && m_reach.Includes(index)) {
        targets.push_back(index);
    }
    return targets;
}

void CCardChain::Answer(int k, Frame f, size_t dataAt, size_t dataBytes, std::vector<Frame>& out)
{
    SAnswerFrom from;
    from.card = k;
    // The start is clamped first because the next line subtracts it from the frame size, which
    // would wrap if it lay beyond the end. In a 60-byte frame, data said to be 20 bytes at 50 are
    // noted as 10 bytes.
    from.dataAt = std::min(dataAt, f.size());
    from.dataBytes = std::min(dataBytes, f.size() - from.dataAt);
    // The note is stored before the frame is moved away, since its clamps need the frame's size,
    // and both lists grow together so that entry i of one belongs to entry i of the other.
    m_answerFrom.push_back(from);
    out.push_back(std::move(f));
}

bool CCardChain::Selected(int card) const
{
    const size_t byte = size_t(card) / 8;
    // Card 10 is bit 2 of byte 1. A card beyond the 2048 the bitmap can hold counts as selected.
    return byte >= m_mask.size() || (m_mask[byte] & (1u << (card % 8))) != 0;
}

void CCardChain::HandleCardMask(const uint8_t* pack, size_t n, const std::vector<int>& targets)
{
    if (n < cardpack::kCardMaskOffset + cardpack::kCardMaskBytes) {
        Refuse(targets);
        return;
    }
    const uint8_t* mask = pack + cardpack::kCardMaskOffset;
    // With the full reach the bitmap is replaced as a whole, including bits of cards the chain
    // does not have, and whatever index the pack gave.
    if (m_reach.which == SReach::Every) {
        std::copy(mask, mask + cardpack::kCardMaskBytes, m_mask.begin());
        return;
    }
    // Each card takes its own bit; a card the mask does not reach keeps its own.
    for (int k : targets) {
        const uint8_t bit = static_cast<uint8_t>(1u << (k % 8));
        // Clears the card's bit, then puts in the one from the pack, so the seven other cards
        // sharing the byte keep their state. For card 10 only bit 0x04 of byte 1 can change.
        m_mask[size_t(k) / 8] = static_cast<uint8_t>((m_mask[size_t(k) / 8] & ~bit) | (mask[k / 8] & bit));
    }
}

// The order matters: the card is silenced before Answers is asked, so the very pack that silences
// it already counts as a silent frame and gets no answer from the handler that runs next.
void CCardChain::TakeFrame(int card, uint8_t kind)
{
    ++m_cards[size_t(card)].framesReceived;
    if (card == m_silentAfter.first && kind == m_silentAfter.second)
        m_silencedAfter = true;
    if (!Answers(card))
        ++m_silentFrames;
}

// Two independent causes of silence: a fixed position in the chain from which no card answers, and
// the one card that has met its trigger pack. Handlers must ask this before they build an answer,
// but they still apply writes to a silent card.
bool CCardChain::Answers(int card) const
{
    return card < m_silentFrom && !(m_silencedAfter && card == m_silentAfter.first);
}

// The frame is never shorter than the card header and starts out all zero, so a handler fills in
// only the bytes it has and whatever it leaves alone reads as zero.
Frame CCardChain::Reply(uint8_t type, size_t length) const
{
    Frame f(std::max(length, hvnnic::kCardHeaderBytes), 0);
    hvnnic::WriteCardAddresses(f.data());
    f[cardpack::kReplyType] = type;
    return f;
}

// A refusal sends nothing back; it shows only in the error counter that DetectRecord reports. It
// does not enter the cards in m_changed, since counters alone are not a change to keep.
void CCardChain::Refuse(const std::vector<int>& targets)
{
    for (int k : targets)
        ++m_cards[size_t(k)].frameErrors;
}

SRcvDetectData CCardChain::DetectRecord(int index) const
{
    const SSimCard& card = m_cards[size_t(index)];
    // Works on a copy, so the counters and readback values filled in here never reach the stored
    // record.
    SRcvDetectData record = card.detect;
    // The received count is reported in units of 256 frames: after 1000 frames the record says 3.
    tq::StoreU32BE(record.bytes + rcvdetect::kFramesReceivedBE, card.framesReceived / 256u);
    tq::StoreU32BE(record.bytes + rcvdetect::kFrameErrorsBE, card.frameErrors);
    ApplyReadback(card, record);
    return record;
}

std::vector<uint8_t> CCardChain::ModuleStateRecord(int index) const
{
    std::vector<uint8_t> record(modulestate::kRecordSize, 0);
    record[modulestate::kStatus] = modulestate::kStatusValid;
    // An index outside the chain still gets a valid record, only with no module present.
    if (index < 0 || size_t(index) >= m_cards.size())
        return record;
    // The modules of the card's own table are present (even positions hold
    // modules 0-15, odd ones 16-31).
    for (const auto& [module, group] : ModuleTable(m_cards[size_t(index)])) {
        // The two halves of the module range interleave. Module 17 lands at position 3, and its
        // group 2 at bit 26, which is bit 2 of byte 3 in the presence map.
        const int position = module < 16 ? 2 * module : 2 * (module - 16) + 1;
        const int bit = 8 * position + group;
        record[modulestate::kPresenceMap + size_t(bit / 8)] |= static_cast<uint8_t>(1u << (bit % 8));
    }
    return record;
}

// Both HandleReached and Reaches get their cards here, so asking whether a card takes a frame and
// actually handling it follow the same rules. A new pack kind whose head holds no card index needs
// its own case before the last line.
std::vector<int> CCardChain::PackTargets(const uint8_t* pack) const
{
    const uint8_t kind = pack[cardpack::kKind];
    const uint16_t index = tq::LoadU16BE(pack + cardpack::kCardIndexBE);
    // A card mask speaks to the whole chain, whatever the cards it selected
    // before.
    if (kind == cardpack::kKindCardMask)
        return Targets(index, false);
    // Direct frames of pixels (brightness 0x51, chroma 0x57) name a row and
    // a column, never a card: each card takes what falls into its area.
    if (kind == kKindDirectBright || kind == kKindDirectChroma)
        return Targets(cardpack::kAllCards, false);
    // An area table is for every card of the chain: its byte 3 is the pack
    // number, not a card index; so is a brightness-ratio pack, whose bytes
    // 3-4 name a module.
    if (kind == cardpack::kKindAreaTable || kind == cardpack::kKindBrightRatio)
        return Targets(cardpack::kAllCards);
    // The card mask chooses the cards that take packs, not those that
    // answer: a query reaches every card it names, so a detection walks the
    // whole chain while some of its cards are selected.
    return Targets(index, kind != cardpack::kKindQuery);
}

bool CCardChain::Reaches(const uint8_t* frame, size_t length, int card) const
{
    if (frame == nullptr || !IsRequestFrame(frame, length))
        return false;
    // Uses whatever reach is set at the moment; between frames that is the full one, because
    // HandleFrame puts it back.
    const std::vector<int> targets = PackTargets(frame + cardpack::kFrameOffset);
    return std::find(targets.begin(), targets.end(), card) != targets.end();
}

std::vector<Frame> CCardChain::HandleFrame(const uint8_t* frame, size_t length)
{
    return HandleFrame(frame, length, SReach(), nullptr);
}

std::vector<Frame> CCardChain::HandleFrame(const uint8_t* frame, size_t length, const SReach& reach,
                                           std::vector<SAnswerFrom>* from)
{
    // The reach is kept in a member so that Targets can apply it without every handler passing it
    // along. It must be set before any target list is made.
    m_reach = reach;
    m_answerFrom.clear();
    std::vector<Frame> out = HandleReached(frame, length);
    // Back to the full reach, or later calls to Reaches would still leave out the cards of this
    // frame's fault.
    m_reach = SReach();
    if (from)
        from->swap(m_answerFrom);
    // After the swap the member holds what the caller's vector contained before, so it is cleared
    // here as well.
    m_answerFrom.clear();
    return out;
}

std::vector<Frame> CCardChain::HandleReached(const uint8_t* frame, size_t length)
{
    std::vector<Frame> out;
    if (frame == nullptr || !IsRequestFrame(frame, length))
        return out;
    const uint8_t* pack = frame + cardpack::kFrameOffset;
    const size_t n = length - cardpack::kFrameOffset;
    const std::vector<int> targets = PackTargets(pack);
    // Card masks, and the direct pixel frames below, leave before TakeFrame. They raise no frame
    // counter and cannot set off the silence of SetSilentAfter.
    if (pack[cardpack::kKind] == cardpack::kKindCardMask) {
        HandleCardMask(pack, n, targets);
        return out;
    }
    // The direct frames of pixels show only in the journal.
    if (pack[cardpack::kKind] == kKindDirectBright || pack[cardpack::kKind] == kKindDirectChroma)
        return out;
    // Every target takes the frame before the switch, so a frame counts as received even if its
    // handler refuses it, and a card falling silent at this kind is silent by the time the handler
    // asks Answers.
    for (int k : targets)
        TakeFrame(k, pack[cardpack::kKind]);

    switch (pack[cardpack::kKind]) {
    case cardpack::kKindQuery:
        HandleQuery(pack, n, targets, out);
        break;
    case cardpack::kKindParamShort:
    case cardpack::kKindParam:
        HandleParam(pack, n, targets, out);
        break;
    case cardpack::kKindMemoryAccess:
        HandleRegister(pack, n, targets, out);
        break;
    case cardpack::kKindMarks:
        HandleMarks(pack, n, targets);
        break;
    case cardpack::kKindBrightRatio:
        HandleBrightRatio(pack, n);
        break;
    case cardpack::kKindCommand:
        HandleModulePack(pack, n, targets, out);
        break;
    case cardpack::kKindModulePosition:
        HandlePixels(pack, n, targets, out);
        break;
    case cardpack::kKindCardTrigger:
        for (int k : targets) {
            ClearCableErrors(m_cards[size_t(k)]);
            m_changed.insert(k);
        }
        break;
    case cardpack::kKindRegion:
        HandleRegion(pack, n, targets, out);
        break;
    case cardpack::kKindAreaTable:
        HandleAreaTable(pack, n, targets);
        break;
    case cardpack::kKindOutputOffset:
        HandleOutputOffset(pack, n, targets);
        break;
    case cardpack::kKindSetting35:
        HandleUpgradeMode(pack, n, targets);
        break;
    case cardpack::kKindFlash:
        HandleFlash(pack, n, targets, out);
        break;
    case kKindEepromParams:
    case kKindEepromInfo:
        HandleEepromPack(pack, n, targets);
        break;
    default:
        if (IsParameterPackKind(pack[cardpack::kKind]) || IsControlPackKind(pack[cardpack::kKind]))
            break;   // taken; what the card does with it shows nowhere
        Refuse(targets);
        break;
    }
    return out;
}

// Tries three forms in turn: the module queries, the quick detection known by its head and
// signature, and last the plain card query, whose bytes from the command on must be zero. What
// fits none of them is refused.
void CCardChain::HandleQuery(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out)
{
    if (HandleModuleQuery(pack, n, targets, out))
        return;
    // Quick detection: bytes 5-7 FF 01 00 and the signature, every card of
    // the port answers in chain order.
    static const uint8_t kQuickHead[3] = {0xFF, 0x01, 0x00};
    if (n > cardpack::kQuickRequestCode && std::memcmp(pack + cardpack::kCommand, kQuickHead, 3) == 0
        && std::memcmp(pack + cardpack::kQuickSignature, cardpack::kQuerySignature, 4) == 0) {
        if (pack[cardpack::kQuickRequestCode] == cardpack::kQuickUpdateInfo) {
            HandleUpdateQuery(targets, out);
            return;
        }
        if (pack[cardpack::kQuickRequestCode] != cardpack::kQuickModuleState) {
            Refuse(targets);
            return;
        }
        for (int k : targets) {
            // A silent card is left out without a placeholder, so position in the answer list is
            // not the card index; the origin notes tell them apart.
            if (!Answers(k))
                continue;
            Frame f = Reply(kReplyCardQuery, cardpack::kModuleStateFrameSize);
            const std::vector<uint8_t> record = ModuleStateRecord(k);
            std::copy(record.begin(), record.end(), f.begin() + modulestate::kFrameRecord);
            Answer(k, std::move(f), modulestate::kFrameRecord, record.size(), out);
        }
        return;
    }
    // The card query: the head only, addressed to one card.
    constexpr size_t kQueryHead = 16;
    // Exactly one target is required, so a query for all cards is refused unless the chain has a
    // single card to answer it. For an absent card the target list is empty and the refusal counts
    // nothing.
    if (n < kQueryHead || targets.size() != 1 || !AllZero(pack + cardpack::kCommand, kQueryHead - cardpack::kCommand)) {
        Refuse(targets);
        return;
    }
    const int k = targets.front();
    // The query is counted even for a card that will stay silent, whereas ReloadSilent is asked
    // only of a card that could otherwise answer.
    CountCardQuery(k);
    if (!Answers(k) || ReloadSilent(k))
        return;
    Frame f = Reply(kReplyCardQuery, cardpack::kReplyDetectData + RCV_DETECT_DATA_SIZE);
    SRcvDetectData record = DetectRecord(k);
    ApplySaveBusy(k, record);
    std::memcpy(f.data() + cardpack::kReplyDetectData, record.bytes, RCV_DETECT_DATA_SIZE);
    Answer(k, std::move(f), cardpack::kReplyDetectData, RCV_DETECT_DATA_SIZE, out);
    // Comes after the record is built, so this answer still shows the state from before the query
    // was counted.
    CountRestoreQuery(k);
}

void CCardChain::HandleParam(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out)
{
    if (n < cardpack::kParamBody) {
        Refuse(targets);
        return;
    }
    const uint8_t command = pack[cardpack::kCommand];
    // Block and page form one key, block 0x12 and page 0x34 giving 0x1234. The 256 pages of a
    // block are therefore neighbours in the flash map, which the erase ranges rely on.
    const uint16_t key = static_cast<uint16_t>((pack[cardpack::kParamBlock] << 8) | pack[cardpack::kParamPage]);
    switch (command) {
    case cardpack::kParamRead: {
        // Four pages from (block, page), one card only.
        if (targets.size() != 1) {
            Refuse(targets);
            return;
        }
        const int k = targets.front();
        if (!Answers(k))
            return;
        Frame f = Reply(kReplyMemoryRead, cardpack::kReplyReadData + cardpack::kReadChunk);
        for (size_t p = 0; p < cardflash::kPagesPerRead; ++p) {
            const Page page = m_cards[size_t(k)].ReadPage(AdvancePages(key, p));
            std::copy(page.begin(), page.end(), f.begin() + long(cardpack::kReplyReadData + p * cardflash::kPageSize));
        }
        Answer(k, std::move(f), cardpack::kReplyReadData, cardpack::kReadChunk, out);
        return;
    }
    case cardpack::kParamWrite:
    case kBankWrite48:
    case kBankWrite64:
    case kBankWrite80:
        WritePage(pack, n, targets, key);
        return;
    case cardpack::kParamErasePage:
    case cardpack::kParamEraseBlock: {
        // A sector of 16 pages, or the whole block of 256.
        const uint16_t pages = command == cardpack::kParamEraseBlock ? 256 : 16;
        // Rounding down by mask works because both page counts are powers of two: key 0x1234
        // starts at 0x1230 for a sector of 16 and at 0x1200 for a block.
        ErasePages(targets, static_cast<uint16_t>(key & ~(pages - 1)), pages);
        return;
    }
    case kBankErase48:
    case kBankErase64:
    case kBankErase80:
        // The whole block of the pack's sub-index.
        ErasePages(targets, static_cast<uint16_t>(key & 0xFF00), 256);
        return;
    case kUpgradeErase:
    case kUpgradePage:
        // The sector and page commands of the second command set act only
        // in upgrade mode.
        if (pack[cardpack::kKind] != cardpack::kKindParam
            || !std::all_of(targets.begin(), targets.end(), [this](int k) { return InUpgradeMode(k); })) {
            // A single target outside upgrade mode refuses the pack for all of them, so a group of
            // cards is never erased or written in part.
            Refuse(targets);
            return;
        }
        if (command == kUpgradeErase)
            ErasePages(targets, static_cast<uint16_t>(key & 0xFF00), 256);
        else
            WritePage(pack, n, targets, key);
        return;
    case cardpack::kItemListSet:
        TakeFinishList(pack, n, targets);
        return;
    case cardpack::kParamSave:
    case cardpack::kParamSaveNothing:
        return;   // everything a card holds is kept already
    case cardpack::kParamRestart:
        BeginReload(targets);
        return;
    case kRestoreFactoryCoef:
        BeginCoefRestore(targets);
        return;
    case kRestoreFactoryParam:
        RestoreFactoryRegisters(targets);
        return;
    case cardpack::kParamCommand102:
    case cardpack::kItemListClear:
    case kBankFinish51:
    case kBankFinish67:
    case kBankFinish83:
        return;   // taken; nothing a card keeps changes
    default:
        Refuse(targets);
        return;
    }
}

// Must list the same commands that HandleParam passes to WritePage. For the upgrade page it can
// judge the pack kind only; whether the cards are in upgrade mode depends on the chain and is
// checked there.
bool CCardChain::WritesPage(uint8_t kind, uint8_t command)
{
    switch (command) {
    case cardpack::kParamWrite:
    case kBankWrite48:
    case kBankWrite64:
    case kBankWrite80:
        return true;
    case kUpgradePage:
        return kind == cardpack::kKindParam;
    default:
        return false;
    }
}

// An erased page is simply absent from the map. The card is marked as changed even if it held no
// page in the range.
void CCardChain::ErasePages(const std::vector<int>& targets, uint16_t first, uint16_t pages)
{
    for (int k : targets) {
        SSimCard& card = m_cards[size_t(k)];
        auto it = card.flash.lower_bound(first);
        // The bound is computed as an int and does not wrap: for the last block 0xFF00 + 256 is
        // 65536, so page 0xFFFF is erased too.
        while (it != card.flash.end() && it->first < first + pages)
            it = card.flash.erase(it);
        m_changed.insert(k);
    }
}

void CCardChain::WritePage(const uint8_t* pack, size_t n, const std::vector<int>& targets, uint16_t key)
{
    if (n < cardpack::kParamBody + cardflash::kPageSize) {
        Refuse(targets);
        return;
    }
    for (int k : targets) {
        SSimCard& card = m_cards[size_t(k)];
        // The limit holds back new pages only; a page the card already has can be rewritten when
        // the flash is full. Each card is judged by itself, so one may count an error while the
        // next one stores the page.
        if (card.flash.count(key) == 0 && card.flash.size() >= kMaxFlashPages) {
            ++card.frameErrors;
            continue;
        }
        Page page;
        std::memcpy(page.data(), pack + cardpack::kParamBody, page.size());
        card.flash[key] = page;
        m_changed.insert(k);
    }
}

void CCardChain::HandleRegister(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out)
{
    if (n < cardpack::kRegisterBody) {
        Refuse(targets);
        return;
    }
    const uint8_t command = pack[cardpack::kCommand];
    const uint32_t address = tq::LoadU32BE(pack + cardpack::kRegisterAddressBE);
    const uint32_t count = tq::LoadU32BE(pack + cardpack::kRegisterCountBE);
    switch (command) {
    case cardpack::kRegisterRead:
    case cardpack::kRegisterReadB: {
        // The count sizes the answer frame, so it is bounded before anything is allocated.
        if (targets.size() != 1 || count > cardpack::kReadChunk) {
            Refuse(targets);
            return;
        }
        const int k = targets.front();
        if (!Answers(k))
            return;
        const SSimCard& card = m_cards[size_t(k)];
        Frame f = Reply(kReplyMemoryRead, cardpack::kReplyReadData + count);
        // Bytes beyond the register area read as zero.
        for (uint32_t i = 0; i < count; ++i) {
            // The sum is made in 64 bits: an address of 0xFFFFFFFF plus 1 lies beyond the area and
            // reads as zero instead of wrapping round to register 0.
            const uint64_t at = uint64_t(address) + i;
            if (command == cardpack::kRegisterReadB)
                f[cardpack::kReplyReadData + i] = at < kRegisterAreaBFull ? ReadRegisterB(card, uint32_t(at)) : 0;
            else if (at < card.registers.size())
                f[cardpack::kReplyReadData + i] = card.registers[at];
        }
        Answer(k, std::move(f), cardpack::kReplyReadData, count, out);
        return;
    }
    case cardpack::kRegisterWrite:
    case cardpack::kRegisterWrite2:
    case cardpack::kRegisterWrite3:
    case cardpack::kRegisterWriteB: {
        const size_t areaSize = command == cardpack::kRegisterWriteB ? kRegisterAreaBFull : kRegisterBytes;
        // Both limits are checked before any card is touched, the area against the target range
        // and the pack against the bytes it really carries, so a write is done whole or not at
        // all. The 64-bit sums keep a huge count from wrapping past the tests.
        if (uint64_t(address) + count > areaSize || uint64_t(cardpack::kRegisterBody) + count > n) {
            Refuse(targets);
            return;
        }
        for (int k : targets) {
            SSimCard& card = m_cards[size_t(k)];
            if (command == cardpack::kRegisterWriteB)
                WriteRegisterB(card, address, pack + cardpack::kRegisterBody, count);
            else if (count > 0)
                std::memcpy(card.registers.data() + address, pack + cardpack::kRegisterBody, count);
            m_changed.insert(k);
        }
        return;
    }
    case cardpack::kRegisterCommit2:
    // Writes take effect as they arrive, so a commit has nothing left to do.
    case cardpack::kRegisterCommit3:
        return;
    default:
        Refuse(targets);
        return;
    }
}

void CCardChain::HandleMarks(const uint8_t* pack, size_t n, const std::vector<int>& targets)
{
    constexpr size_t kMarksBytes = 12;   // up to the extra byte of the test mode
    // One length for all sub-commands, set by the test mode, which reads up to byte 11. A shorter
    // mark pack is refused even though it would need only byte 6.
    if (n < kMarksBytes) {
        Refuse(targets);
        return;
    }
    const uint8_t sub = pack[cardpack::kCommand];
    for (int k : targets) {
        SSimCard& card = m_cards[size_t(k)];
        // Inside this switch, break leads on to the insert into m_changed below, while continue
        // goes straight to the next card. A new case that alters kept state must end in break.
        switch (sub) {
        case cardpack::kTestMode: {
            // Mode byte, then the frame period: bits 16-23 at 8, 0-15 at 9-10.
            // The mode byte stands in the record as it comes (0 off, 3
            // identify); mode 1 switches a test pattern on, and the record
            // shows the pattern bit too and, above it, the pattern code of
            // byte 11.
            uint8_t* r = card.detect.bytes;
            // Mode 1 with pattern code 2 is stored as 0x15; mode 3 is stored as 3, and byte 11 is
            // then ignored.
            r[rcvdetect::kTestMode] = pack[6] == kTestPatternOn ? PatternShown(pack[6], pack[11]) : pack[6];
            r[rcvdetect::kTestPeriodBE] = pack[8];
            r[rcvdetect::kTestPeriodBE + 1] = pack[9];
            r[rcvdetect::kTestPeriodBE + 2] = pack[10];
            break;
        }
        case cardpack::kMarkNumber:
            card.markNumber = pack[6];
            break;
        case cardpack::kMarkPosition:
            card.markPosition = pack[6];
            break;
        case cardpack::kMarkArea:
            continue;   // taken; the marked area shows nowhere
        default:
            ++card.frameErrors;
            continue;
        }
        m_changed.insert(k);
    }
}

void CCardChain::HandleAreaTable(const uint8_t* pack, size_t n, const std::vector<int>& targets)
{
    if (n < cardpack::kAreaTablePackSize) {
        Refuse(targets);
        return;
    }
    // Each card gets the whole table and its own place in the chain, and is marked as changed only
    // when ApplyAreaTable returns true.
    for (int k : targets)
        if (ApplyAreaTable(m_cards[size_t(k)], k, pack))
            m_changed.insert(k);
}

void CCardChain::HandleOutputOffset(const uint8_t* pack, size_t n, const std::vector<int>& targets)
{
    if (n < cardpack::kOutputOffsetPackSize) {
        Refuse(targets);
        return;
    }
    // Here the targets follow the pack's card index, and each is marked as changed even when the
    // offsets equal the old ones.
    for (int k : targets) {
        ApplyOutputOffset(m_cards[size_t(k)], pack);
        m_changed.insert(k);
    }
}

} // namespace cardsim
