/*
 * Keeps the state of the simulated receiving cards and answers the commands that read or change
 * it. Handle() takes an encoded message, sends ids of group 0x06 to ReceiverOperate() and the
 * other owned ids to Vrax(), and gets back a result code plus the numbers of the cards whose
 * reported record is to go out again. From that list it builds one change notification, filled by
 * the same FillCard() that serves DetectionAnswer(). Both handlers decode and check a message
 * completely before they write to m_state, so a refused command leaves the state as it was.
 * ToJson() and FromJson() carry that state across a save and a load.
 */
#include "SimReceiverCommands.h"

#include "SimProcessor.h"
#include "SimWire.h"

#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/ReceiverOperate.GeneralSet.pb.h"
#include "pelorin/proto/ReceiverOperate.OSD.pb.h"
#include "pelorin/proto/ReceiverOperate.VRAX.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace velmorasim {

namespace {

using namespace ReceiverOperate;

// Cards are numbered port by port in one flat range 0..kCards-1, and that number indexes
// m_state.cards. Dividing by kSimCardsPerPort gives the port back, the remainder gives the index
// on the port.
constexpr int kCards = kSimCardPorts * kSimCardsPerPort;
// One code byte a pixel, stored row by row: pixel (x, y) is at y * kSimCardWidth + x.
constexpr size_t kSeamBytes = size_t(kSimCardWidth) * size_t(kSimCardHeight);

// Both parts are checked separately because a bad index could otherwise land on a card of the next
// port: index kSimCardsPerPort on port 0 would compute to the first card of port 1. Callers treat
// -1 as "no card here" and must test for it before indexing.
int CardNumber(int32_t port, int32_t index)
{
    if (port < 0 || port >= kSimCardPorts || index < 0 || index >= kSimCardsPerPort)
        return -1;
    return port * kSimCardsPerPort + index;
}

// A seam area of a card, checked against the card's pixels.
struct SArea {
    // Stays -1 when the port or index names no card; valid for indexing only after ReadArea()
    // returned true.
    int card = -1;
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// A template because several message types carry the same six area fields without a common base.
// The area is filled in even when the result is false, so callers may use it only on true.
template <class M>
bool ReadArea(const M& m, SArea& a)
{
    a.card = CardNumber(m.rcv_in_port(), m.rcv_index());
    a.x = m.area_x();
    a.y = m.area_y();
    a.width = m.area_width();
    a.height = m.area_height();
    // The far edge is tested by subtracting the size from the card's size, not by adding it to the
    // position: x = 1 with width = 2147483647 would overflow int32_t as a sum. The order matters
    // too, since the subtraction is harmless only once the width and height are known to be
    // positive.
    return a.card >= 0 && a.x >= 0 && a.y >= 0 && a.width > 0 && a.height > 0 && a.x <= kSimCardWidth - a.width &&
           a.y <= kSimCardHeight - a.height;
}

// Seam codes are allocated on the first write. An empty vector stands for a card with neutral
// codes throughout, so code that only reads should use SeamCode(), which gives the same values
// without allocating. After this call the vector has exactly kSeamBytes entries and can be indexed
// by any pixel of the card.
std::vector<uint8_t>& Seams(SSimCardVrax& v)
{
    if (v.seams.size() != kSeamBytes)
        v.seams.assign(kSeamBytes, kSimSeamNeutral);
    return v.seams;
}

// Card codes 1..254 carry a coefficient; a delta never moves a code onto 0 or 255.
uint8_t MoveCode(uint8_t code, int32_t delta)
{
    // Summed in 64 bits because the delta comes from the message unchecked and may be near the
    // int32_t limits. Code 250 with delta 10 gives 260 and is held at 254; code 3 with delta -5
    // gives -2 and is held at 1. Stored codes 0 and 255 come out as 1 and 254 even for a delta of
    // 0.
    const int64_t v = int64_t(code) + delta;
    return uint8_t(std::clamp<int64_t>(v, 1, 254));
}

// A seam delta record: point i moves the codes of column i (vertical) or row i of the area.
bool DeltaFits(const VRAX::CSeamDeltaData& d, SArea& a)
{
    if (!ReadArea(d, a))
        return false;
    // Fewer points than columns or rows are accepted, and the rest of the area then stays
    // untouched: 3 points on a vertical area 4 wide move its first three columns. More points
    // would write beyond the area, so they are refused.
    return d.data_size() <= (d.vertical() ? a.width : a.height);
}

// Needs an area that DeltaFits() accepted for this same record; nothing is checked again here, and
// the indices rely on it.
void ApplyDelta(SSimReceiverState& s, const VRAX::CSeamDeltaData& d, const SArea& a)
{
    std::vector<uint8_t>& codes = Seams(s.cards[size_t(a.card)].vrax);
    for (int i = 0; i < d.data_size(); ++i) {
        const int32_t delta = d.data(i).delta();
        // Vertical: one delta runs down a whole column of the area. Otherwise it runs along a
        // whole row.
        if (d.vertical()) {
            for (int32_t y = a.y; y < a.y + a.height; ++y) {
                uint8_t& c = codes[size_t(y) * kSimCardWidth + size_t(a.x + i)];
                c = MoveCode(c, delta);
            }
        } else {
            for (int32_t x = a.x; x < a.x + a.width; ++x) {
                uint8_t& c = codes[size_t(a.y + i) * kSimCardWidth + size_t(x)];
                c = MoveCode(c, delta);
            }
        }
    }
}

// Writes the full record of one card into either message type that carries it, the detection
// answer or the change notification. As both use this function, a field added here shows up in
// both. What is reported comes from the stored state plus fixed values, so it must be called after
// a command has made its changes.
template <class R>
void FillCard(R& r, const GUID& processor, int card, const SSimCard& c, const SSimReceiverState& s)
{
    const int32_t port = card / kSimCardsPerPort, k = card % kSimCardsPerPort;
    auto* from = r.mutable_from_port();
    from->set_slot_number(2);
    from->set_board_type(4);
    from->set_global_port_index(port);
    // The fields set here are written for the detection answer only. The test is made at compile
    // time, so the other message type need not have them.
    if constexpr (std::is_same_v<R, DetectAnswer::SReceiverInfo>) {
        from->set_port_type(1);
        from->set_is_connected(true);
    }
    r.set_string_index(k);
    r.set_rcv_type(1);
    char serial[40];
    // Built from the processor id and the card's place, so the same card keeps its serial number
    // from one report to the next.
    std::snprintf(serial, sizeof serial, "SIM%02X%02X-%d-%d", IdByte(processor, 0), IdByte(processor, 1), port, k);
    r.add_serial_number(serial);
    r.add_cabinet_type("Cabinet 500x500");
    r.set_arm_version_main(2);
    r.set_fpga_version_main(3);
    r.set_is_temperature_valid(true);
    r.set_temperature(352);
    // A restarted card reports its frame count and work time as 0.
    r.set_frame_sum(c.restarted ? 0 : 1000);
    // Until its errors are cleared, a card reports a count that depends on its place: port 1,
    // index 0 gives 1 * 2 + 0 + 1 = 3. The count is never 0 before clearing, so the effect of
    // 0x060205 shows.
    r.set_error_frame_count(c.errorsCleared ? 0 : port * 2 + k + 1);
    r.set_work_time(c.restarted ? 0 : 3600);
    r.set_calibration_type(c.calibration);
    r.set_test_module_type(c.testPattern);
    r.set_osd_enable(c.osdEnable);
    r.set_large_font_enable(c.osdBigFont);
    r.set_max_brightness(1500);
    r.set_module_row(kSimModuleRows);
    r.set_module_col(kSimModuleCols);
    for (int m = 0; m < kSimModules; ++m) {
        auto* mi = r.add_module_infos();
        // Modules are numbered row by row, so dividing by the column count gives the row and the
        // remainder the column. The pixel offsets below follow the same split: x from the column,
        // y from the row.
        mi->set_jxindex(m / kSimModuleCols);
        mi->set_inindex(m % kSimModuleCols);
        mi->set_valid(true);
        mi->set_offset_x((m % kSimModuleCols) * kSimModulePixels);
        mi->set_offset_y((m / kSimModuleCols) * kSimModulePixels);
        mi->set_width(kSimModulePixels);
        mi->set_height(kSimModulePixels);
        // Only the first four of a module's gains are reported. The four white gains that 0x070502
        // also stores are kept in the state and saved, but do not appear in this record.
        const SimModuleGains& g = c.vrax.gains[size_t(m)];
        auto* gain = mi->mutable_gain();
        gain->set_globalgain(g[0]);
        gain->set_rgain(g[1]);
        gain->set_ggain(g[2]);
        gain->set_bgain(g[3]);
    }
    r.set_beacon_enable(c.beacon);
    r.set_adv_seam_enable(s.seamsEnable);
    r.set_support_bright_cali(true);
    r.set_support_color_cali(true);
}

Json::Value VraxJson(const SSimCardVrax& v)
{
    Json::Value j(Json::objectValue);
    // A card without seam codes of its own gets no "seams" key; on loading, the missing key leaves
    // the vector empty, which again reads as neutral.
    if (v.seams.size() == kSeamBytes)
        j["seams"] = HexText(v.seams);
    Json::Value gains(Json::arrayValue);
    for (const SimModuleGains& g : v.gains)
        gains.append(IntArrayJson(g));
    j["gains"] = gains;
    return j;
}

// Each part is taken only if it has the expected form, and otherwise keeps its default; bad seams
// therefore do not cost the gains. Anything but an object gives a default record.
SSimCardVrax VraxFromJson(const Json::Value& j)
{
    SSimCardVrax v;
    if (!j.isObject())
        return v;
    // Decoded into a local first, so that a text of the wrong length never reaches the record,
    // where other code takes a non-empty vector to be kSeamBytes long.
    std::vector<uint8_t> seams;
    if (j["seams"].isString() && BytesFromHex(j["seams"].asString(), seams) && seams.size() == kSeamBytes)
        v.seams.swap(seams);
    const Json::Value& gains = j["gains"];
    if (gains.isArray() && gains.size() == v.gains.size())
        for (Json::ArrayIndex m = 0; m < gains.size(); ++m)
            IntArrayFromJson(gains[m], v.gains[m]);
    return v;
}

} // namespace

// This list must match the cases of the two switches below. Handle() asks here first, so a new
// case whose id is missing from this list is never reached.
bool CSimReceiverCommands::Owns(uint32_t id)
{
    return (id >= 0x060101 && id <= 0x060107) || (id >= 0x060201 && id <= 0x060205) || id == 0x070101 ||
           id == 0x070200 || id == 0x070300 || (id >= 0x070401 && id <= 0x070408) || id == 0x070501 ||
           id == 0x070502;
}

// Derives the id of a cabinet from the processor id and the card's place by replacing the last
// four bytes. Port 1, index 0 ends in CA B1 01 00. Nothing has to be stored, and FindCabinet() can
// recognise an id by computing it again. Port and index keep only their low byte, so they must lie
// in 0..255 to stay distinct.
std::string CSimReceiverCommands::CabinetId(const GUID& processor, int32_t port, int32_t index)
{
    uint8_t b[16];
    tq::GuidToBytes(processor, b);
    b[12] = 0xCA;
    b[13] = 0xB1;
    b[14] = uint8_t(port);
    b[15] = uint8_t(index);
    return tq::GuidToText(tq::GuidFromBytes(b));
}

// Two answers are given: the return value says whether the cabinet is known, `card` whether a card
// stands behind it. True with card -1 is a valid outcome, so callers must test `card` before they
// index with it.
bool CSimReceiverCommands::FindCabinet(const GUID& processor, const std::string& cabinetId,
                                       const CabinetLookup& lookup, int& card) const
{
    int32_t port = -1, index = -1;
    // The layout is asked first and its word is final: a cabinet it knows is not looked for among
    // the derived ids, even when no card is at its place.
    if (lookup && lookup(cabinetId, port, index)) {
        card = CardNumber(port, index);  // -1: the layout places it where no card answers
        return true;
    }
    // The derived ids are compared as canonical text, so the given id is brought into that form
    // first; a text that has none is an unknown cabinet.
    const std::string text = tq::CanonicalGuidText(cabinetId);
    if (text.empty())
        return false;
    for (int c = 0; c < kCards; ++c) {
        if (CabinetId(processor, c / kSimCardsPerPort, c % kSimCardsPerPort) == text) {
            card = c;
            return true;
        }
    }
    return false;
}

const SSimCard* CSimReceiverCommands::Card(int32_t port, int32_t index) const
{
    const int c = CardNumber(port, index);
    return c < 0 ? nullptr : &m_state.cards[size_t(c)];
}

// Reads one code without allocating. A place off the card, a card that does not exist and a card
// without stored codes all give kSimSeamNeutral, so the caller cannot tell them apart and must
// check the range itself where that matters.
uint8_t CSimReceiverCommands::SeamCode(int32_t port, int32_t index, int32_t x, int32_t y) const
{
    const SSimCard* c = Card(port, index);
    if (!c || x < 0 || y < 0 || x >= kSimCardWidth || y >= kSimCardHeight || c->vrax.seams.size() != kSeamBytes)
        return kSimSeamNeutral;
    return c->vrax.seams[size_t(y) * kSimCardWidth + size_t(x)];
}

std::vector<uint8_t> CSimReceiverCommands::DetectionAnswer(const GUID& processor) const
{
    DetectAnswer::AnswerDetectRcvInfo a;
    for (int c = 0; c < kCards; ++c)
        FillCard(*a.add_receiver_infos(), processor, c, m_state.cards[size_t(c)], m_state);
    return MessageBytes(a);
}

// Returns nothing for an id this class does not own, so the caller can tell "not mine" from a
// result code. The handlers add a card to `changed` when its record is to be reported again; an
// empty list means that no notification is sent.
std::optional<int32_t> CSimReceiverCommands::Handle(const GUID& processor, uint32_t id, const uint8_t* msg, size_t n,
                                                    SHandled& out, std::vector<std::string>& log,
                                                    const CabinetLookup& lookup)
{
    if (!Owns(id))
        return std::nullopt;
    std::vector<int> changed;
    std::optional<int32_t> result = (id >> 16) == 0x06 ? ReceiverOperate(processor, id, msg, n, changed, log, lookup)
                                                       : Vrax(id, msg, n, out, changed, log);
    if (result && *result == kOpOk && !changed.empty()) {
        // Handlers may name a card more than once, for instance when a message lists a cabinet
        // twice. Sorting brings the repeats together, as std::unique removes only neighbours; the
        // notification then holds one record a card, in card order.
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        ResponseFrame::CReceiverChange note;
        for (int c : changed)
            FillCard(*note.add_changed_rcv_infos(), processor, c, m_state.cards[size_t(c)], m_state);
        out.notifications.push_back({0x010506, MessageBytes(note)});
    }
    return result;
}

std::optional<int32_t> CSimReceiverCommands::ReceiverOperate(const GUID& processor, uint32_t id, const uint8_t* msg,
                                                             size_t n, std::vector<int>& changed,
                                                             std::vector<std::string>& log,
                                                             const CabinetLookup& lookup)
{
    SSimReceiverState& s = m_state;
    // Commands naming one cabinet and one value.
    auto one = [&](const std::string& cabinetId, int& card) { return FindCabinet(processor, cabinetId, lookup, card); };
    switch (id) {
    case 0x060101: {
        GeneralSet::CSetBeaconEnable m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (size_t(m.cabinet_id_size()) > kMaxCabinetIds)
            return kOpBadArgument;
        // The cabinets are resolved before the first beacon is set. An unknown id at the end of
        // the list thus refuses the command without having switched the beacons named before it.
        std::vector<int> cards;
        for (const std::string& cabinet : m.cabinet_id()) {
            int card = -1;
            if (!one(cabinet, card))
                return kOpBadArgument;
            // A cabinet the layout knows but that has no card is passed over, not refused.
            if (card >= 0)
                cards.push_back(card);
        }
        for (int c : cards)
            s.cards[size_t(c)].beacon = m.is_enable();
        changed = cards;
        return kOpOk;
    }
    case 0x060102: {
        GeneralSet::CAbandonAllBeacon m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        for (int c = 0; c < kCards; ++c) {
            // Only cards whose beacon was on are listed, so the command sends no notification when
            // none was lit.
            if (s.cards[size_t(c)].beacon) {
                s.cards[size_t(c)].beacon = false;
                changed.push_back(c);
            }
        }
        return kOpOk;
    }
    case 0x060103: {
        GeneralSet::CResetCabinetRcv m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        int card = -1;
        if (!one(m.cabinet_id(), card))
            return kOpBadArgument;
        if (card < 0)
            return kOpOk;  // no card to reset
        // A card that restarts forgets what it showed: beacon and test pattern end.
        SSimCard& c = s.cards[size_t(card)];
        c.restarted = true;
        c.beacon = false;
        c.testPattern = 0;
        changed.push_back(card);
        log.push_back("receiving card " + std::to_string(card / kSimCardsPerPort) + "-" +
                      std::to_string(card % kSimCardsPerPort) + " reset");
        return kOpOk;
    }
    case 0x060104: {
        GeneralSet::CReloadCabinet m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (size_t(m.port_rcvs_size()) > kMaxListEntries)
            return kOpBadArgument;
        std::vector<int> cards;
        for (const GeneralSet::SRcvIndexs& p : m.port_rcvs()) {
            if (p.port_index() < 0 || p.port_index() >= kSimOutputPorts ||
                size_t(p.rcv_indexs_size()) > kMaxListEntries)
                return kOpBadArgument;
            if (p.rcv_indexs_size() == 0) {
                // The whole port: every card behind it (a port without cards reloads nothing).
                for (int32_t k = 0; k < kSimCardsPerPort; ++k)
                    if (CardNumber(p.port_index(), k) >= 0)
                        cards.push_back(CardNumber(p.port_index(), k));
                continue;
            }
            for (int32_t k : p.rcv_indexs()) {
                // A card named by its index must exist, or the whole command is refused. This is
                // stricter than the whole-port form above, where a port without cards is accepted.
                const int card = CardNumber(p.port_index(), k);
                if (card < 0)
                    return kOpBadArgument;
                cards.push_back(card);
            }
        }
        // A port can be listed as a whole and again by index. Removing repeats before counting
        // makes such a card reload once and keeps the number in the log right.
        std::sort(cards.begin(), cards.end());
        cards.erase(std::unique(cards.begin(), cards.end()), cards.end());
        for (int c : cards)
            ++s.cards[size_t(c)].reloads;
        changed = cards;
        if (!cards.empty())
            log.push_back("parameters reloaded on " + std::to_string(cards.size()) + " receiving card(s)");
        return kOpOk;
    }
    case 0x060105:
    case 0x060106: {
        std::string cabinet;
        int32_t value = 0;
        // The two commands differ only in message type and target field. Their values are copied
        // out so that the checks below are shared; the id picks the field at the end.
        if (id == 0x060105) {
            GeneralSet::CSetRcvTestPattern m;
            if (!DecodeMessage(msg, n, m))
                return kOpUndecodable;
            cabinet = m.cabinet_id();
            value = m.select_item();
        } else {
            GeneralSet::CSetRcvCalibration m;
            if (!DecodeMessage(msg, n, m))
                return kOpUndecodable;
            cabinet = m.cabinet_id();
            value = m.cali_type();
        }
        int card = -1;
        // Negative values are refused before the missing-card case, so a bad value is reported
        // even for a cabinet without a card.
        if (!one(cabinet, card) || value < 0)
            return kOpBadArgument;
        if (card < 0)
            return kOpOk;  // a layout cabinet without a card: nothing to set
        (id == 0x060105 ? s.cards[size_t(card)].testPattern : s.cards[size_t(card)].calibration) = value;
        changed.push_back(card);
        return kOpOk;
    }
    case 0x060107: {
        GeneralSet::CSaveCabinetParam m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (size_t(m.cabinet_ids_size()) > kMaxCabinetIds)
            return kOpBadArgument;
        std::vector<int> cards;
        for (const std::string& cabinet : m.cabinet_ids()) {
            int card = -1;
            if (!one(cabinet, card))
                return kOpBadArgument;
            if (card >= 0)
                cards.push_back(card);
        }
        // `changed` stays empty: the save count is kept in the state and written to JSON, but no
        // notification follows.
        for (int c : cards)
            ++s.cards[size_t(c)].parameterSaves;
        if (!cards.empty())
            log.push_back("cabinet parameters saved on " + std::to_string(cards.size()) + " receiving card(s)");
        return kOpOk;
    }
    case 0x060201:
    case 0x060203: {
        std::string cabinet;
        bool on = false;
        if (id == 0x060201) {
            OSD::CSetOSDEnable m;
            if (!DecodeMessage(msg, n, m))
                return kOpUndecodable;
            cabinet = m.cabinet_id();
            on = m.is_enable();
        } else {
            OSD::CSetOSDBigFontEnable m;
            if (!DecodeMessage(msg, n, m))
                return kOpUndecodable;
            cabinet = m.cabinet_id();
            on = m.is_enable();
        }
        int card = -1;
        if (!one(cabinet, card))
            return kOpBadArgument;
        if (card < 0)
            return kOpOk;  // a layout cabinet without a card: nothing to set
        (id == 0x060201 ? s.cards[size_t(card)].osdEnable : s.cards[size_t(card)].osdBigFont) = on;
        changed.push_back(card);
        return kOpOk;
    }
    case 0x060202:
    case 0x060204: {
        std::string cabinet;
        int32_t value = 0;
        if (id == 0x060202) {
            OSD::CSetOSDShowType m;
            if (!DecodeMessage(msg, n, m))
                return kOpUndecodable;
            cabinet = m.cabinet_id();
            value = m.show_type();
        } else {
            OSD::CSetOSDShowFrontPage m;
            if (!DecodeMessage(msg, n, m))
                return kOpUndecodable;
            cabinet = m.cabinet_id();
            value = m.show_page();
        }
        int card = -1;
        if (!one(cabinet, card) || value < 0)
            return kOpBadArgument;
        if (card < 0)
            return kOpOk;  // a layout cabinet without a card: nothing to set
        // What the display shows has no place in the card's record: kept, not reported.
        (id == 0x060202 ? s.cards[size_t(card)].osdShowType : s.cards[size_t(card)].osdFrontPage) = value;
        return kOpOk;
    }
    case 0x060205: {
        OSD::CClearCableError m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (m.port_index() < 0 || m.port_index() >= kSimOutputPorts)
            return kOpBadArgument;
        for (int32_t k = 0; k < kSimCardsPerPort; ++k) {
            const int card = CardNumber(m.port_index(), k);
            // Cards cleared earlier are skipped, so repeating the command on a port sends no
            // second notification. A valid port without cards succeeds and changes nothing.
            if (card >= 0 && !s.cards[size_t(card)].errorsCleared) {
                s.cards[size_t(card)].errorsCleared = true;
                changed.push_back(card);
            }
        }
        return kOpOk;
    }
    default:
        return std::nullopt;
    }
}

std::optional<int32_t> CSimReceiverCommands::Vrax(uint32_t id, const uint8_t* msg, size_t n, SHandled& out,
                                                  std::vector<int>& changed, std::vector<std::string>& log)
{
    SSimReceiverState& s = m_state;
    // For commands that alter what the record of every card reports.
    auto all = [&] {
        for (int c = 0; c < kCards; ++c)
            changed.push_back(c);
    };
    switch (id) {
    case 0x070101: {
        VRAX::CSetVRAXStatus m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (m.is_enter()) {
            // The copy is taken only on the first entry. Entering again while the mode is on must
            // not replace it, or a later discard would go back to a state that already holds
            // changes made in the mode.
            if (!s.vraxMode) {
                s.vraxBefore.clear();
                for (const SSimCard& c : s.cards)
                    s.vraxBefore.push_back(c.vrax);
                s.vraxMode = true;
                log.push_back("VRAX mode entered");
            }
            return kOpOk;
        }
        if (!s.vraxMode)
            return kOpOk;
        // Only seams and gains are put back; the calibration, the seam enable and the crosshair
        // keep what was set during the mode. The size test covers a state loaded with the mode on
        // but without a usable copy: the cards then keep their present values.
        if (!m.is_save_quit() && s.vraxBefore.size() == s.cards.size()) {
            for (size_t c = 0; c < s.cards.size(); ++c)
                s.cards[c].vrax = s.vraxBefore[c];
            all();  // the gains the cards report go back
        }
        s.vraxMode = false;
        s.vraxBefore.clear();
        log.push_back(m.is_save_quit() ? "VRAX mode left, changes saved" : "VRAX mode left, changes discarded");
        return kOpOk;
    }
    case 0x070200: {
        VRAX::CSetGlobalCalibration m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (m.calibration_type() < 0)
            return kOpBadArgument;
        s.globalCalibration = m.calibration_type();
        // Overwrites what 0x060106 set on single cards. A later 0x060106 changes its one card
        // again and leaves globalCalibration as it is.
        for (SSimCard& c : s.cards)
            c.calibration = s.globalCalibration;
        all();
        return kOpOk;
    }
    case 0x070300: {
        VRAX::CSetScreenShowInfo m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.screenShowInfo = m.show_info();
        return kOpOk;
    }
    case 0x070401: {
        VRAX::CSeamsReadbackTargetData m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SArea a;
        if (!ReadArea(m, a))
            return kOpBadArgument;
        VRAX::AnswerSeamsReadbackTargetData answer;
        answer.set_rcv_in_port(m.rcv_in_port());
        answer.set_rcv_index(m.rcv_index());
        answer.set_area_x(a.x);
        answer.set_area_y(a.y);
        answer.set_area_width(a.width);
        answer.set_area_height(a.height);
        std::string* data = answer.add_data();
        data->reserve(size_t(a.width) * size_t(a.height));
        const int32_t port = a.card / kSimCardsPerPort, k = a.card % kSimCardsPerPort;
        // Codes go out row by row, the order in which 0x070402 takes them in, so data read back
        // can be sent again for the same area.
        for (int32_t y = a.y; y < a.y + a.height; ++y)
            for (int32_t x = a.x; x < a.x + a.width; ++x)
                data->push_back(char(SeamCode(port, k, x, y)));
        out.answer = true;
        out.payload = MessageBytes(answer);
        return kOpOk;
    }
    case 0x070402: {
        VRAX::CSeamsSendTargetData m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SArea a;
        if (!ReadArea(m, a))
            return kOpBadArgument;
        std::string bytes;
        for (const std::string& d : m.data()) {
            // Tested before appending, so the joined text never grows beyond one card's worth of
            // codes, whatever number of pieces the message holds.
            if (bytes.size() + d.size() > kSeamBytes)
                return kOpBadArgument;
            bytes += d;
        }
        // Only the joined length counts, not how it is cut: an area of 4 by 2 needs 8 bytes, and
        // pieces of 5 and 3 do as well as one of 8. An exact match also keeps bytes[i++] below
        // within range.
        if (bytes.size() != size_t(a.width) * size_t(a.height))
            return kOpBadArgument;
        std::vector<uint8_t>& codes = Seams(s.cards[size_t(a.card)].vrax);
        size_t i = 0;
        for (int32_t y = a.y; y < a.y + a.height; ++y)
            for (int32_t x = a.x; x < a.x + a.width; ++x)
                codes[size_t(y) * kSimCardWidth + size_t(x)] = uint8_t(bytes[i++]);
        return kOpOk;
    }
    case 0x070403: {
        VRAX::CSeamsCrosshair m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // The two flags are stored as 0 or 1 among the positions so that the crosshair is one
        // integer array. ToJson() saves it by position, so changing this order would change the
        // meaning of saved states.
        s.crosshair = {{int32_t(m.rowvalid()), m.rowpos(), m.rowstart(), m.rowend(), int32_t(m.colvalid()),
                        m.colpos(), m.colstart(), m.colend()}};
        return kOpOk;
    }
    case 0x070404: {
        VRAX::CSetSeamsEnable m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.seamsEnable = m.is_enable();
        // The seam enable is one setting for the whole processor, but each card's record repeats
        // it, so all cards are reported.
        all();
        return kOpOk;
    }
    case 0x070405: {
        VRAX::CResetAllSeam m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        const int card = CardNumber(m.rcv_in_port(), m.rcv_index());
        if (card < 0)
            return kOpBadArgument;
        // An empty vector reads as neutral in SeamCode(), and Seams() fills it again on the next
        // write.
        s.cards[size_t(card)].vrax.seams.clear();
        return kOpOk;
    }
    case 0x070406: {
        VRAX::CSeamDeltaData m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SArea a;
        if (!DeltaFits(m, a))
            return kOpBadArgument;
        ApplyDelta(s, m, a);
        return kOpOk;
    }
    case 0x070407: {
        VRAX::CMultiSeamDeltaData m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (size_t(m.delta_datas_size()) > kMaxListEntries)
            return kOpBadArgument;
        std::vector<SArea> areas(size_t(m.delta_datas_size()));
        // First pass: check the records and keep their areas. Only when all of them fit does the
        // second pass write, so one bad record leaves the codes unchanged.
        for (int i = 0; i < m.delta_datas_size(); ++i)
            if (!DeltaFits(m.delta_datas(i), areas[size_t(i)]))
                return kOpBadArgument;
        // Records may overlap and are applied in the order sent, with the limit applied at each
        // step: code 250 with +10 and then -10 goes to 254 and ends at 244, not 250.
        for (int i = 0; i < m.delta_datas_size(); ++i)
            ApplyDelta(s, m.delta_datas(i), areas[size_t(i)]);
        return kOpOk;
    }
    case 0x070408: {
        VRAX::CMultiSeamRealData m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (size_t(m.seam_datas_size()) > kMaxListEntries)
            return kOpBadArgument;
        // Absolute codes: one value a pixel of the area, row by row.
        std::vector<SArea> areas(size_t(m.seam_datas_size()));
        for (int i = 0; i < m.seam_datas_size(); ++i) {
            const VRAX::CSeamRealData& d = m.seam_datas(i);
            SArea& a = areas[size_t(i)];
            if (!ReadArea(d, a) || int64_t(d.data_size()) != int64_t(a.width) * a.height)
                return kOpBadArgument;
            // The range is checked here because the second pass narrows the value to a byte, where
            // 256 would turn into 0.
            for (const VRAX::CSeamPointRealData& p : d.data())
                if (p.value() < 0 || p.value() > 255)
                    return kOpBadArgument;
        }
        // Where areas overlap, the later record wins.
        for (int i = 0; i < m.seam_datas_size(); ++i) {
            const VRAX::CSeamRealData& d = m.seam_datas(i);
            const SArea& a = areas[size_t(i)];
            std::vector<uint8_t>& codes = Seams(s.cards[size_t(a.card)].vrax);
            int p = 0;
            for (int32_t y = a.y; y < a.y + a.height; ++y)
                for (int32_t x = a.x; x < a.x + a.width; ++x)
                    codes[size_t(y) * kSimCardWidth + size_t(x)] = uint8_t(d.data(p++).value());
        }
        return kOpOk;
    }
    case 0x070501: {
        // The processor reads the gains back from the card and reports the card.
        VRAX::CColorAdjustReadbackData m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        const int card = CardNumber(m.rcv_in_port(), m.rcv_index());
        if (card < 0 || size_t(m.op_module_indexs_size()) > kMaxListEntries)
            return kOpBadArgument;
        if (m.is_op_module())
            for (int32_t module : m.op_module_indexs())
                if (module < 0 || module >= kSimModules)
                    return kOpBadArgument;
        // Nothing in the state changes. Listing the card makes Handle() send its record, and that
        // record carries the gains asked for. The module list is checked but does not narrow the
        // report.
        changed.push_back(card);
        return kOpOk;
    }
    case 0x070502: {
        VRAX::CColorAdjustSetTargetData m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (size_t(m.gain_datas_size()) > kMaxListEntries)
            return kOpBadArgument;
        for (const VRAX::CGainData& g : m.gain_datas()) {
            if (CardNumber(g.rcv_in_port(), g.rcv_index()) < 0)
                return kOpBadArgument;
            // The module index counts only for a module-wise target; otherwise it is ignored and
            // may hold any value.
            if (m.is_op_module() && (g.module_index() < 0 || g.module_index() >= kSimModules))
                return kOpBadArgument;
            for (int32_t v : {g.bright_gain(), g.red_gain(), g.green_gain(), g.blue_gain(), g.white_bright_gain(),
                              g.white_red_gain(), g.white_green_gain(), g.white_blue_gain()})
                if (v < 0)
                    return kOpBadArgument;
        }
        // Runs only after the loop above has accepted all entries. When several entries name the
        // same module, the last one stays.
        for (const VRAX::CGainData& g : m.gain_datas()) {
            const int card = CardNumber(g.rcv_in_port(), g.rcv_index());
            const SimModuleGains gains = {{g.bright_gain(), g.red_gain(), g.green_gain(), g.blue_gain(),
                                           g.white_bright_gain(), g.white_red_gain(), g.white_green_gain(),
                                           g.white_blue_gain()}};
            // A module-wise target sets one module; otherwise the whole card.
            for (int module = 0; module < kSimModules; ++module)
                if (!m.is_op_module() || module == g.module_index())
                    s.cards[size_t(card)].vrax.gains[size_t(module)] = gains;
            changed.push_back(card);
        }
        return kOpOk;
    }
    default:
        return std::nullopt;
    }
}

// The keys written here are the ones FromJson() reads; a field added to the state needs a line in
// both, or it falls back to its default after a load.
Json::Value CSimReceiverCommands::ToJson() const
{
    const SSimReceiverState& s = m_state;
    Json::Value v(Json::objectValue);
    Json::Value cards(Json::arrayValue);
    for (const SSimCard& c : s.cards) {
        Json::Value j(Json::objectValue);
        j["beacon"] = c.beacon;
        j["testPattern"] = c.testPattern;
        j["calibration"] = c.calibration;
        j["osdEnable"] = c.osdEnable;
        j["osdShowType"] = c.osdShowType;
        j["osdBigFont"] = c.osdBigFont;
        j["osdFrontPage"] = c.osdFrontPage;
        j["errorsCleared"] = c.errorsCleared;
        j["restarted"] = c.restarted;
        j["reloads"] = c.reloads;
        j["parameterSaves"] = c.parameterSaves;
        j["vrax"] = VraxJson(c.vrax);
        cards.append(j);
    }
    v["cards"] = cards;
    v["vraxMode"] = s.vraxMode;
    Json::Value before(Json::arrayValue);
    for (const SSimCardVrax& b : s.vraxBefore)
        before.append(VraxJson(b));
    v["vraxBefore"] = before;
    v["screenShowInfo"] = s.screenShowInfo;
    v["seamsEnable"] = s.seamsEnable;
    v["globalCalibration"] = s.globalCalibration;
    v["crosshair"] = IntArrayJson(s.crosshair);
    return v;
}

// Builds a fresh state and replaces the old one at the end, so nothing from before the load
// survives. A value that is not an object resets everything to the defaults.
void CSimReceiverCommands::FromJson(const Json::Value& v)
{
    SSimReceiverState s;
    if (v.isObject()) {
        const Json::Value& cards = v["cards"];
        // With a different number of cards the list is not used at all and the cards keep their
        // defaults; the settings below are still read.
        if (cards.isArray() && cards.size() == s.cards.size()) {
            for (Json::ArrayIndex i = 0; i < cards.size(); ++i) {
                const Json::Value& j = cards[i];
                SSimCard& c = s.cards[i];
                c.beacon = JsonBool(j, "beacon", false);
                c.testPattern = JsonInt(j, "testPattern", 0);
                c.calibration = JsonInt(j, "calibration", 0);
                c.osdEnable = JsonBool(j, "osdEnable", false);
                c.osdShowType = JsonInt(j, "osdShowType", 0);
                c.osdBigFont = JsonBool(j, "osdBigFont", false);
                c.osdFrontPage = JsonInt(j, "osdFrontPage", 0);
                c.errorsCleared = JsonBool(j, "errorsCleared", false);
                c.restarted = JsonBool(j, "restarted", false);
                c.reloads = JsonInt(j, "reloads", 0);
                c.parameterSaves = JsonInt(j, "parameterSaves", 0);
                // Tested for an object first, as looking up a key in a JSON value of another kind,
                // such as a number, is an error in jsoncpp.
                c.vrax = VraxFromJson(j.isObject() ? j["vrax"] : Json::Value());
            }
        }
        s.vraxMode = JsonBool(v, "vraxMode", false);
        const Json::Value& before = v["vraxBefore"];
        // The copy is loaded only while the mode is on and only when it covers all cards. If it is
        // left out, leaving the mode with discard finds the sizes unequal and restores nothing.
        if (s.vraxMode && before.isArray() && before.size() == s.cards.size())
            for (const Json::Value& b : before)
                s.vraxBefore.push_back(VraxFromJson(b));
        s.screenShowInfo = JsonInt(v, "screenShowInfo", 0);
        s.seamsEnable = JsonBool(v, "seamsEnable", false);
        s.globalCalibration = JsonInt(v, "globalCalibration", 0);
        IntArrayFromJson(v["crosshair"], s.crosshair);
    }
    m_state = s;
}

} // namespace velmorasim
