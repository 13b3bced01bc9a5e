/*
 * Handlers hooked into a fake operations object play the cards' side of each command. A settings
 * handler first asks Refused whether this call was queued to fail, then Targets which cards the
 * pack reaches, and writes the new values into those cards' records; DetectOne later hands the
 * same records out. The masks, records, beacon flags and refusal queues are shared by all
 * handlers. The handlers capture this object, so it must stay in place for as long as the fake can
 * call them.
 */
#include "SettingCards.h"

#include <cstring>

#include "RcvOpScene.h"

namespace tqtest {

namespace {

// Shown in the test mode byte while the beacon is on, in place of the pattern's own 0 or 1.
constexpr uint8_t kIdentifyShown = 3;
// Bit 2 of the calibration byte, kept apart from the correction kind in bits 0 and 1 so that
// either command can change its part alone.
constexpr uint8_t kFromModulesBit = 0x04;
constexpr int32_t kEveryCardIndex = 0xFFFF;

} // namespace

// 256 bytes of 8 bits cover card numbers 0 to 2047.
const CSettingCards::Bytes kEveryCardBitmap(256, 0xFF);

// Card 10 sets bit 2 of byte 1, which is 0x04. Card numbers must lie within 0 to 2047, since the
// byte index is not checked.
CSettingCards::Bytes CardBitmap(std::initializer_list<int32_t> cards)
{
    CSettingCards::Bytes bits(256, 0);
    for (int32_t card : cards)
        bits[size_t(card / 8)] |= uint8_t(1u << (card % 8));
    return bits;
}

CSettingCards::CSettingCards(CFakeReceiverOP& ops, const std::vector<Place>& places) : m_ops(ops)
{
    for (const Place& place : places) {
        auto record = CardRecord(place.second);
        rcvcard::SetKeys(*record, 0, place.first, place.second);
        rcvcard::SetU16(*record, rcvcard::kBrightness, 4096);
        m_records[place] = std::move(record);
        m_held[place.first] = kEveryCardBitmap;
    }
    ops.OnFill<int32_t, int32_t, const SCardMaskParam*>(
        "SendCardMask", [this](int32_t&, int32_t& port, const SCardMaskParam*& m) {
            // Logged before the refusal check, so a refused selection also uses up a number that
            // lostSelections counts by.
            masks.emplace_back(port, Bytes(m->mask, m->mask + 256));
            if (Refused("SendCardMask"))
                return;
            if (lostSelections.count(masks.size() - 1) != 0)
                return;
            m_held[port] = masks.back().second;
        });
    ops.OnFill<int32_t, int32_t, int32_t, float>(
        "SetModuleBrightRatio", [this](int32_t&, int32_t& port, int32_t&, float& ratio) {
            if (Refused("SetModuleBrightRatio"))
                return;
            // The ratio is rounded to the nearest step: 0.5 gives 2048 and 1.0 gives 4096. The
            // card argument 0 is ignored because everyCard is true.
            for (const Place& p : Targets(port, 0, true))
                rcvcard::SetU16(*m_records[p], rcvcard::kBrightness, uint16_t(ratio * 4096.0f + 0.5f));
        });
    ops.OnFill<int32_t, int32_t, int32_t, const SRcvTestModeParam*>(
        "SetRcvTestMode", [this](int32_t&, int32_t& port, int32_t& card, const SRcvTestModeParam*& param) {
            if (Refused("SetRcvTestMode"))
                return;
            for (const Place& p : Targets(port, card)) {
                SRcvCardRecord& r = *m_records[p];
                const bool on = param->mode == 1;
                // A lit beacon keeps the mode byte at 3, while the pattern bytes below still take
                // the new setting; MarkPositionEnable needs them to restore the mode once the
                // beacon goes off.
                rcvcard::SetU8(r, rcvcard::kTestMode, m_beacon[p] ? kIdentifyShown : param->mode);
                rcvcard::SetU8(r, rcvcard::kTestPattern, on ? 1 : 0);
                rcvcard::SetU8(r, rcvcard::kTestPatternNumber, on ? param->extra : 0);
                rcvcard::SetF32(r, rcvcard::kTestFrameRate, param->rate);
            }
        });
    ops.OnFill<int32_t, int32_t, int32_t, uint8_t>(
        "MarkPositionEnable", [this](int32_t&, int32_t& port, int32_t& card, uint8_t& flag) {
            if (Refused("MarkPositionEnable"))
                return;
            for (const Place& p : Targets(port, card)) {
                SRcvCardRecord& r = *m_records[p];
                m_beacon[p] = flag != 0;
                const uint8_t mode = rcvcard::GetU8(r, rcvcard::kTestPattern) != 0 ? 1 : 0;
                rcvcard::SetU8(r, rcvcard::kTestMode, flag != 0 ? kIdentifyShown : mode);
            }
        });
    ops.OnFill<int32_t, int32_t, int32_t, uint8_t>(
        "SetEnableCorrect", [this](int32_t&, int32_t& port, int32_t& card, uint8_t& kind) {
            if (Refused("SetEnableCorrect"))
                return;
            const uint8_t bits = kind == 0x77 ? 1 : kind == 0x99 ? 2 : 0;
            for (const Place& p : Targets(port, card)) {
                SRcvCardRecord& r = *m_records[p];
                // Only the low two bits are replaced: 0x06 with kind 0x77 becomes 0x05, leaving
                // the source bit as it was.
                rcvcard::SetU8(r, rcvcard::kCaliState, uint8_t((rcvcard::GetU8(r, rcvcard::kCaliState) & ~3) | bits));
            }
        });
    ops.OnFill<int32_t, int32_t, int32_t, uint8_t>(
        "SetCaliCoefFrom", [this](int32_t&, int32_t& port, int32_t& card, uint8_t& source) {
            if (Refused("SetCaliCoefFrom"))
                return;
            for (const Place& p : Targets(port, card)) {
                SRcvCardRecord& r = *m_records[p];
                const uint8_t state = rcvcard::GetU8(r, rcvcard::kCaliState);
                rcvcard::SetU8(r, rcvcard::kCaliState,
                               uint8_t(source != 0 ? state | kFromModulesBit : state & ~kFromModulesBit));
            }
        });
    // Nothing is stored, but the call must still use up its queued result, or a later save would
    // get the wrong one.
    ops.OnFill<int32_t, int32_t, int32_t, const uint8_t*>(
        "SaveToFlash", [this](int32_t&, int32_t&, int32_t&, const uint8_t*&) { Refused("SaveToFlash"); });
    ops.OnFill<int32_t, int32_t, int32_t, SRcvCardRecord**>(
        "DetectOne", [this](int32_t&, int32_t& port, int32_t& card, SRcvCardRecord**& record) {
            if (Refused("DetectOne"))
                return;
            const auto held = m_records.find({port, card});
            // For an unknown place the caller's pointer is left untouched. Otherwise it points at
            // a record still owned here, so later packs show through it.
            if (held != m_records.end())
                *record = held->second.get();
        });
}

void CSettingCards::Refuse(const std::string& name, const std::vector<int32_t>& results)
{
    // The results go into two queues, one for what the fake returns and one for whether the cards
    // act. Both must advance once per call: with {0, -1} the first command takes effect and the
    // second does not.
    m_ops.QueueResults(name, results);
    m_refusals[name].insert(m_refusals[name].end(), results.begin(), results.end());
}

bool CSettingCards::Refused(const std::string& name)
{
    std::deque<int32_t>& queued = m_refusals[name];
    if (queued.empty())
        return false;
    const int32_t result = queued.front();
    queued.pop_front();
    return result < 0;
}

uint16_t CSettingCards::Brightness(int32_t port, int32_t card)
{
    return rcvcard::GetU16(Record(port, card), rcvcard::kBrightness);
}

bool CSettingCards::Chosen(const Bytes& mask, int32_t card)
{
    return (mask[size_t(card / 8)] >> (card % 8) & 1) != 0;
}

std::vector<CSettingCards::Place> CSettingCards::Targets(int32_t port, int32_t card, bool everyCard)
{
    std::vector<Place> out;
    for (auto& [place, record] : m_records) {
        if (place.first != port || !Chosen(m_held[port], place.second))
            continue;
        if (!everyCard && card != -1 && card != kEveryCardIndex && card != place.second)
            continue;
        if (deaf.count(place) != 0)
            continue;
        auto once = deafFor.find(place);
        // Only a pack that would otherwise have arrived uses up a miss, so a count of 2 loses two
        // such packs and the third lands. Targets must therefore run once per pack.
        if (once != deafFor.end() && once->second > 0) {
            --once->second;
            continue;
        }
        out.push_back(place);
    }
    return out;
}

} // namespace tqtest
