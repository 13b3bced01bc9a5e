// The entries of the coefficient sends and saves over card lists, module
// lists and whole cards: each resolves its lists into card records and
// module items, fills the pair set and the port list, sets the progress
// total and hands over to the way that fits the cards.
#include "calibration/transfer/CaliDataIO.h"

#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>

namespace {

// Kept in m_curPort when a caller passes a port above 254; the entries that store it return
// E_CHIP_UNSUPPORTED and send nothing.
constexpr int32_t kStoredAllPorts = 255;
// Byte ceilings for one module item, applied in RegisterModuleEntry to 18 bytes a pixel: 506880 is
// reached at 28160 pixels, 0x33C00 (211968) at 11776.
constexpr int64_t kModuleLimit8 = 506880;
constexpr int64_t kModuleLimit14 = 0x33C00;
constexpr int64_t kCardLayoutLimitWords = 0x200000;
constexpr int64_t kCardLayoutLimit = 0x6E000;

} // namespace

// Resets the progress state for one run, so it comes before the prepare steps that set the new
// total. The range id packs the port above the low 16 bits: port 2, card 5 gives 2 * 65536 + 5 =
// 131077. A null range skips the id but is still handed to SetProgressRange.
void CaliDataIO::BeginEntry(SProgressRange* range, int32_t port, int32_t card)
{
    if (range)
        range->id1 = uint32_t(port) * 65536u + uint32_t(card);
    SetProgressRange(range);
    m_progressTotal = 0.0f;
    m_progressDone = 0.0f;
}

// --- resolving ------------------------------------------------------------------------

int32_t CaliDataIO::ResolveModuleCards(int32_t n, const int32_t* ports, const int32_t* cards)
{
    // Everything is cleared before the arguments are checked, so a refused call leaves no pairs,
    // items, cards or ports of an earlier run behind.
    m_modulePairs.Clear();
    ClearAllItems();
    m_rcvInfos.clear();
    m_pendingPorts.clear();
    if (n < 1 || !ports || !cards)
        return hvn::E_NO_RECEIVER;
    // A module list names a card once per module, but each card may be taken up only once. Port
    // and card go into one sortable key: (1,3), (0,7), (1,3) become 65539, 7, 65539, and after
    // sorting and dropping repeats port 0 card 7 and port 1 card 3 remain, in that order. Only the
    // low 16 bits of the card number count.
    std::vector<int64_t> keys;
    keys.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        keys.push_back(int64_t(ports[i]) * 65536 + (cards[i] & 0xFFFF));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (int64_t key : keys) {
        const int32_t port = int32_t(key >> 16);
        const int32_t card = int32_t(key & 0xFFFF);
        SRcvCardRecord* r = m_pReceiverInfo ? m_pReceiverInfo->FindReceiver(int32_t(m_senderIndex), port, card)
                                            : nullptr;
        // A card without a record is left out and the rest go on; the list as a whole is refused
        // only when no card was found.
        if (!r)
            continue;
        m_rcvInfos.push_back(r);
        AddPendingPort(port);
    }
    return m_rcvInfos.empty() ? hvn::E_NO_RECEIVER : 0;
}

// Ordinary coefficients pass at once. Virtual ones need the new format and support on each pending
// port, so the cards and ports must be resolved first. With no pending port the loop proves
// nothing and the answer is true, which is why the callers turn away an empty card list before
// asking.
bool CaliDataIO::CardsTakeCoefKind() const
{
    if (!m_pCoef || !m_pCoef->IsVirtualCoef())
        return true;
    if (!IsNewCoefFormat() || !m_pReceiverInfo)
        return false;
    for (int32_t port : m_pendingPorts)
        if (!m_pReceiverInfo->IsAllSupportVirtualCali(int32_t(m_senderIndex), port))
            return false;
    return true;
}

// --- whole cards ------------------------------------------------------------------------

int32_t CaliDataIO::SendOrSaveCardsByList(int32_t n, const int32_t* ports, const int32_t* cards, bool chroma,
                                          uint8_t o1, uint8_t o2, uint8_t o3)
{
    ClearAllItems();
    m_rcvInfos.clear();
    m_pendingPorts.clear();
    if (n < 1 || !ports || !cards)
        return hvn::E_NO_RECEIVER;
    // One listed pair can match several cards, and they are taken in list order. Pairs are not
    // merged as in ResolveModuleCards, so a card matched by two entries is recorded twice.
    for (int32_t i = 0; i < n; ++i) {
        std::vector<SRcvCardRecord*> found;
        if (m_pReceiverInfo)
            m_pReceiverInfo->FindReceivers(int32_t(m_senderIndex), ports[i], cards[i], found);
        for (SRcvCardRecord* r : found) {
            if (!r)
                continue;
            m_rcvInfos.push_back(r);
            // The cards' own ports: a listed 255 stands for the ports found.
            AddPendingPort(rcvcard::PortIndex(*r));
        }
    }
    if (m_rcvInfos.empty())
        return hvn::E_NO_RECEIVER;
    if (!CardsTakeCoefKind())
        return hvn::E_CHIP_UNSUPPORTED;
    // Read once and passed to both the preparation and the send, so that the progress total and
    // the items belong to the way that is really taken.
    const bool flashPack = IsFlashReadAvailable();
    // The format splits the work in two. The word way passes on all three options; the byte way
    // takes only o3, which SendCoefToFlash puts into the erase and save packs when flash packs can
    // be used and ignores otherwise.
    if (IsNewCoefFormat()) {
        int32_t result = PrepareWordCardItems(chroma);
        if (result < 0)
            return result;
        result = PrepareCardTransferProgress(chroma, flashPack);
        if (result < 0)
            return result;
        return SelectCardsByFlashPack(chroma, flashPack, o1, o2, o3);
    }
    int32_t result = PrepareByteCardItems(chroma);
    if (result < 0)
        return result;
    // Has to precede the send: BeginEntry left the total at zero, and the flash sequence scales
    // its progress steps by the total it finds when it starts.
    result = EstimateByteSendUnits(chroma, flashPack);
    if (result < 0)
        return result;
    return SendCoefToFlash(chroma, flashPack, o3);
}

int32_t CaliDataIO::RunCaliCoefTransfer(SProgressRange* range, int32_t n, const int32_t* ports,
                                        const int32_t* cards, bool chroma, uint8_t o1, uint8_t o2, uint8_t o3)
{
    // The range is labelled with the first listed card. An empty or null list is labelled 0 here
    // and refused afterwards by SendOrSaveCardsByList, so the lists are never read unchecked.
    BeginEntry(range, n > 0 && ports ? ports[0] : 0, n > 0 && cards ? cards[0] : 0);
    return SendOrSaveCardsByList(n, ports, cards, chroma, o1, o2, o3);
}

int32_t CaliDataIO::SendOrSaveCardsOfPort(SProgressRange* range, int32_t port, int32_t card, bool chroma,
                                          uint8_t o1, uint8_t o2)
{
    BeginEntry(range, port, card);
    // A port above 254 is answered with a different code than one that is merely out of range: 255
    // gives E_CHIP_UNSUPPORTED, while a negative port or one at or past m_portCount gives
    // E_BAD_ARG. Both return before any lookup.
    if (port > 254) {
        m_curPort = kStoredAllPorts;
        return hvn::E_CHIP_UNSUPPORTED;
    }
    if (port < 0 || port >= m_portCount)
        return hvn::E_BAD_ARG;
    std::vector<SRcvCardRecord*> found;
    if (m_pReceiverInfo)
        m_pReceiverInfo->FindReceivers(int32_t(m_senderIndex), port, card, found);
    std::vector<int32_t> ports;
    std::vector<int32_t> cards;
    // The records are turned back into port and card numbers because the list way looks its cards
    // up itself. When nothing was found the lists stay empty and that call returns E_NO_RECEIVER.
    for (const SRcvCardRecord* r : found) {
        TQ_ASSERT_MSG(r != nullptr, "pRcvCardInfo");
        if (!r)
            continue;
        ports.push_back(rcvcard::PortIndex(*r));
        cards.push_back(rcvcard::RcvIndex(*r));
    }
    const int32_t result =
        SendOrSaveCardsByList(int32_t(ports.size()), ports.data(), cards.data(), chroma, o1, o2, 0);
    // The cards and items served this one send only; they are dropped after success and failure
    // alike, and the result is saved beforehand.
    m_rcvInfos.clear();
    ClearAllItems();
    return result;
}

// --- module registration ---------------------------------------------------------------------

int32_t CaliDataIO::RegisterModuleEntry(const SRcvModuleStateRecord& record, size_t k, EModuleItems kind,
                                        bool chroma)
{
    if (!IsUsableModule(record, k))
        return hvn::E_NO_USABLE_MODULE;
    const uint8_t* e = record.entries[k].bytes;
    const int32_t idHigh = e[rcvmodulestate::kModuleIndex];
    const int32_t idLow = e[rcvmodulestate::kModuleGroup];
    // Module ids past the pair set's range never address a module here.
    if (idHigh > CModulePairSet::kMaxIndex || idLow > CModulePairSet::kMaxGroup)
        return hvn::E_NO_USABLE_MODULE;
    const SRect rect{int32_t(tq::LoadU32LE(e + rcvmodulestate::kLeft)),
                     int32_t(tq::LoadU32LE(e + rcvmodulestate::kTop)),
                     int32_t(tq::LoadU32LE(e + rcvmodulestate::kRight)),
                     int32_t(tq::LoadU32LE(e + rcvmodulestate::kBottom))};
    // Widened to 64 bits before subtracting, since the edges come straight from the module's
    // stored bytes and an int32_t difference could overflow.
    const int64_t w = int64_t(rect.right) - rect.left;
    const int64_t h = int64_t(rect.bottom) - rect.top;
    if (w * h > ONE_RCV_COEF_PIXEL_MAX_COUNT)
        return hvn::E_NO_USABLE_MODULE;
    int64_t limit = kModuleLimit8;
    if (kind == EModuleItems::Words14)
        limit = kModuleLimit14;
    else if (kind == EModuleItems::CardLayout)
        limit = IsWordCoefFormat() ? kCardLayoutLimitWords : kCardLayoutLimit;
    // 18 bytes a pixel, cut to the limit of the kind, and cut before the cast so the value fits 32
    // bits. A 128 x 128 module that passed the pixel check needs 16384 * 18 = 294912 bytes: the
    // Words14 kind cuts that to 211968, the Bytes8 kind keeps it.
    const int32_t size = int32_t(std::min<int64_t>(w * h * 18, limit));
    const int32_t port = record.portIndex;
    const int32_t card = record.rcvIndex;
    // The module's place in the coefficient object: its card's place by the
    // placement rule of the card ways, plus its rectangle inside the card.
    const SRcvCardRecord* r =
        m_pReceiverInfo ? m_pReceiverInfo->FindReceiver(int32_t(m_senderIndex), port, card) : nullptr;
    if (!r)
        return hvn::E_NO_USABLE_MODULE;
    int64_t x = 0;
    int64_t y = 0;
    // A nonzero code goes back unchanged, because AddModuleItemsBy tells E_COEF_NOT_HELD apart
    // from the refusals that only skip one module.
    const int32_t placed = ItemPlace(*r, x, y);
    if (placed != 0)
        return placed;
    // Checked in 64 bits so the casts below cannot wrap. With the card at (256, 128), a module at
    // (64, 0)-(128, 64) inside it gets the place (320, 128)-(384, 192).
    if (x < 0 || y < 0 || x + rect.right > INT32_MAX || y + rect.bottom > INT32_MAX)
        return hvn::E_NO_USABLE_MODULE;
    const SRect place{int32_t(x + rect.left), int32_t(y + rect.top), int32_t(x + rect.right),
                      int32_t(y + rect.bottom)};
    // Chroma picks a different item builder for the two module kinds. The card layout falls
    // through to the last branch whatever chroma says, together with Bytes8 brightness.
    int32_t added = 0;
    if (kind == EModuleItems::Words14)
        added = chroma ? AddModuleCoefItemBoth(port, card, idHigh, idLow, int32_t(w), int32_t(h), place, size)
                       : AddModuleCoefItem(port, card, idHigh, idLow, int32_t(w), int32_t(h), place, size);
    else if (kind == EModuleItems::Bytes8 && chroma)
        added = AddModuleCoefItemBoth4(port, card, idHigh, idLow, int32_t(w), int32_t(h), place, size);
    else
        added = AddOldFormatModuleItem(port, card, idHigh, idLow, int32_t(w), int32_t(h), place, size);
    // The pair set and the port list grow only with items that were really added, so a refused
    // module adds neither its id nor its port.
    if (added >= 0) {
        m_modulePairs.Add(idHigh, idLow);
        AddPendingPort(port);
    }
    return added;
}

int32_t CaliDataIO::AddModuleItemsBy(EModuleItems kind, bool chroma, int32_t n, const int32_t* ports,
                                     const int32_t* cards, const uint16_t* ids)
{
    // ResolveModuleCards listed the ports of all cards found; from here the list is built anew
    // from registered modules. Items and pairs are not cleared here, so the caller must have done
    // that.
    m_pendingPorts.clear();
    if (n < 1 || !ports || !cards || !ids)
        return hvn::E_NO_USABLE_MODULE;
    int32_t counted = 0;
    int32_t last = 0;
    for (int32_t i = 0; i < n; ++i) {
        std::vector<SRcvModuleStateRecord*> records;
        if (m_pReceiverInfo)
            m_pReceiverInfo->FindModuleStates(int32_t(m_senderIndex), ports[i], cards[i], records);
        // Only the first state record of a listed pair is used, and it must have a non-negative
        // origin and a real extent. Otherwise the entry is skipped and the list goes on.
        const SRcvModuleStateRecord* record = records.empty() ? nullptr : records.front();
        if (!record || record->x < 0 || record->y < 0 || int64_t(record->right) - record->x <= 0
            || int64_t(record->bottom) - record->y <= 0)
            continue;
        for (size_t k = 0; k < record->entries.size(); ++k) {
            const uint8_t* e = record->entries[k].bytes;
            // The id holds the module index in its high byte and the group in its low byte: 0x0302
            // matches index 3, group 2. ExpandCardModules packs ids the same way, so both must
            // change together.
            if (e[rcvmodulestate::kModuleIndex] != ids[i] >> 8 || e[rcvmodulestate::kModuleGroup] != (ids[i] & 0xFF)
                || !IsUsableModule(*record, k))
                continue;
            const int64_t w = int64_t(int32_t(tq::LoadU32LE(e + rcvmodulestate::kRight)))
                              - int32_t(tq::LoadU32LE(e + rcvmodulestate::kLeft));
            const int64_t h = int64_t(int32_t(tq::LoadU32LE(e + rcvmodulestate::kBottom)))
                              - int32_t(tq::LoadU32LE(e + rcvmodulestate::kTop));
            if (w * h > ONE_RCV_COEF_PIXEL_MAX_COUNT)
                continue;
            last = RegisterModuleEntry(*record, k, kind, chroma);
            // A card the coefficient object does not hold refuses the whole list.
            if (last == hvn::E_COEF_NOT_HELD)
                return last;
            if (last >= 0)
                ++counted;
        }
    }
    if (counted == 0)
        return hvn::E_NO_USABLE_MODULE;
    return last;
}

int32_t CaliDataIO::AddModuleItems8(bool chroma, int32_t n, const int32_t* ports, const int32_t* cards,
                                    const uint16_t* ids)
{
    return AddModuleItemsBy(EModuleItems::Bytes8, chroma, n, ports, cards, ids);
}

int32_t CaliDataIO::AddModuleItems14(bool chroma, int32_t n, const int32_t* ports, const int32_t* cards,
                                     const uint16_t* ids)
{
    return AddModuleItemsBy(EModuleItems::Words14, chroma, n, ports, cards, ids);
}

int32_t CaliDataIO::AddModuleItemsCardLayout(int32_t n, const int32_t* ports, const int32_t* cards,
                                             const uint16_t* ids)
{
    // The chroma argument has no effect for this kind; RegisterModuleEntry does not read it there.
    return AddModuleItemsBy(EModuleItems::CardLayout, false, n, ports, cards, ids);
}

// --- listed modules -----------------------------------------------------------------------------

int32_t CaliDataIO::SendOrSaveModulesByList(int32_t n, const int32_t* ports, const int32_t* cards,
                                            const uint16_t* ids, bool chroma, uint8_t o1, uint8_t o2)
{
    // Must come first: the checks and the format choice below depend on the cards and ports it
    // collects.
    int32_t result = ResolveModuleCards(n, ports, cards);
    if (result < 0)
        return result;
    if (!CardsTakeCoefKind())
        return hvn::E_CHIP_UNSUPPORTED;
    const bool flashPack = IsFlashReadAvailable();
    const bool words = IsNewCoefFormat();
    // With flash packs whole cards are prepared and the module ids are not consulted; without them
    // only the listed modules become items. The same two flags select the programming call below,
    // so preparation and sending stay matched.
    if (words)
        result = flashPack ? PrepareWordCardItems(chroma) : AddModuleItems14(chroma, n, ports, cards, ids);
    else
        result = flashPack ? PrepareByteCardItems(chroma) : AddModuleItems8(chroma, n, ports, cards, ids);
    if (result < 0)
        return result;
    result = BeginModuleSendProgress(chroma, flashPack);
    if (result < 0)
        return result;
    result = words ? ProgramModules14(chroma, flashPack, o1, o2) : ProgramModules8(chroma, flashPack);
    // The pairs are dropped only after success; after a failure they stay until the next run
    // clears them.
    if (result >= 0)
        m_modulePairs.Clear();
    return result;
}

int32_t CaliDataIO::SendOrSaveCaliCoefByList(SProgressRange* range, int32_t n, const int32_t* ports,
                                             const int32_t* cards, const uint16_t* ids, bool chroma, uint8_t o1,
                                             uint8_t o2)
{
    BeginEntry(range, n > 0 && ports ? ports[0] : 0, n > 0 && cards ? cards[0] : 0);
    return SendOrSaveModulesByList(n, ports, cards, ids, chroma, o1, o2);
}

// Appends one element to each of the three lists per module entry, so they stay parallel. Entries
// are not tested for being usable; registration does that. Finding no modules still returns 0 with
// empty lists.
int32_t CaliDataIO::ExpandCardModules(int32_t port, int32_t card, std::vector<int32_t>& ports,
                                      std::vector<int32_t>& cards, std::vector<uint16_t>& ids)
{
    if (port > 254) {
        m_curPort = kStoredAllPorts;
        return hvn::E_CHIP_UNSUPPORTED;
    }
    if (port < 0 || port >= m_portCount)
        return hvn::E_BAD_ARG;
    std::vector<SRcvModuleStateRecord*> records;
    if (m_pReceiverInfo)
        m_pReceiverInfo->FindModuleStates(int32_t(m_senderIndex), port, card, records);
    for (const SRcvModuleStateRecord* record : records) {
        TQ_ASSERT_MSG(record != nullptr, "pInfo");
        if (!record)
            continue;
        for (const SRcvModuleStateEntry& entry : record->entries) {
            ports.push_back(record->portIndex);
            cards.push_back(record->rcvIndex);
            ids.push_back(uint16_t(entry.bytes[rcvmodulestate::kModuleIndex] << 8
                                   | entry.bytes[rcvmodulestate::kModuleGroup]));
        }
    }
    return 0;
}

int32_t CaliDataIO::SendOrSaveModuleCaliCoef(SProgressRange* range, int32_t port, int32_t card, bool chroma,
                                             uint8_t o1, uint8_t o2)
{
    BeginEntry(range, port, card);
    std::vector<int32_t> ports;
    std::vector<int32_t> cards;
    std::vector<uint16_t> ids;
    int32_t result = ExpandCardModules(port, card, ports, cards, ids);
    if (result < 0)
        return result;
    // A card without modules arrives here with a count of 0 and is refused with E_NO_RECEIVER
    // before the list pointers are read.
    result = SendOrSaveModulesByList(int32_t(ids.size()), ports.data(), cards.data(), ids.data(), chroma, o1, o2);
    ClearAllItems();
    return result;
}

// --- the card-layout area of listed modules ----------------------------------------------------------

int32_t CaliDataIO::SendOrSaveModulesCardLayout(int32_t n, const int32_t* ports, const int32_t* cards,
                                                const uint16_t* ids, uint8_t o1, uint8_t o2, uint8_t o3)
{
    int32_t result = ResolveModuleCards(n, ports, cards);
    if (result < 0)
        return result;
    const bool flashPack = IsFlashReadAvailable();
    // A failed registration ends here: nothing is programmed for it.
    result = flashPack ? PrepareStoreCardItems(true) : AddModuleItemsCardLayout(n, ports, cards, ids);
    // Each step runs only while the result is not negative, so control always reaches the clearing
    // of the pair set. Here o1 affects only the progress setup; o2 and o3 go to the send, where
    // the flash-pack way takes them as its six-bit and shifted choices.
    if (result >= 0)
        result = BeginModuleSendProgress(o1 != 0, flashPack);
    if (result >= 0)
        result = flashPack ? SendMarkedCoefToFlash(true, o2 != 0, o3 != 0) : ProgramModuleCardLayout(o2, o3);
    m_modulePairs.Clear();
    return result;
}

int32_t CaliDataIO::SendOrSaveCaliCoefByList2(SProgressRange* range, int32_t n, const int32_t* ports,
                                              const int32_t* cards, const uint16_t* ids, uint8_t o1, uint8_t o2,
                                              uint8_t o3)
{
    BeginEntry(range, n > 0 && ports ? ports[0] : 0, n > 0 && cards ? cards[0] : 0);
    return SendOrSaveModulesCardLayout(n, ports, cards, ids, o1, o2, o3);
}

int32_t CaliDataIO::SendOrSaveCardModulesCardLayout(SProgressRange* range, int32_t port, int32_t card, uint8_t o1,
                                                    uint8_t o3)
{
    BeginEntry(range, port, card);
    std::vector<int32_t> ports;
    std::vector<int32_t> cards;
    std::vector<uint16_t> ids;
    int32_t result = ExpandCardModules(port, card, ports, cards, ids);
    if (result < 0)
        return result;
    // o2 is fixed at 0, so the flash-pack way never uses the six-bit form from this entry.
    result = SendOrSaveModulesCardLayout(int32_t(ids.size()), ports.data(), cards.data(), ids.data(), o1, 0, o3);
    ClearAllItems();
    return result;
}

// --- one module ----------------------------------------------------------------------------------

int32_t CaliDataIO::ProgramOneModule(int32_t port, int32_t card, uint16_t id, bool chroma)
{
    m_modulePairs.Clear();
    ClearAllItems();
    // The card in hand decides the layout.
    m_rcvInfos.clear();
    // This must precede IsNewCoefFormat, which judges by the cards in hand. A missing record is
    // not refused here: RegisterModuleEntry looks the card up again and returns E_NO_USABLE_MODULE
    // without one.
    if (SRcvCardRecord* r = m_pReceiverInfo ? m_pReceiverInfo->FindReceiver(int32_t(m_senderIndex), port, card)
                                            : nullptr)
        m_rcvInfos.push_back(r);
    const int32_t ports[1] = {port};
    const int32_t cards[1] = {card};
    const uint16_t ids[1] = {id};
    const bool words = IsNewCoefFormat();
    int32_t result =
        words ? AddModuleItems14(chroma, 1, ports, cards, ids) : AddModuleItems8(chroma, 1, ports, cards, ids);
    if (result < 0)
        return result;
    // Flash packs are ruled out for a single module, here and in the programming call, because
    // they would send the whole card's image.
    result = BeginModuleSendProgress(chroma, false);
    if (result < 0)
        return result;
    result = words ? ProgramModules14(chroma, false, 0, 0) : ProgramModules8(chroma, false);
    if (result >= 0)
        m_modulePairs.Clear();
    return result;
}

int32_t CaliDataIO::SendOrSaveOneModuleCaliCoef(SProgressRange* range, int32_t port, int32_t card, uint16_t id,
                                                bool chroma)
{
    BeginEntry(range, port, card);
    const int32_t result = ProgramOneModule(port, card, id, chroma);
    ClearAllItems();
    return result;
}
