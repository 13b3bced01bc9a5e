/*
 * Stores card records, module states and six lists of per-module data, and answers questions about
 * them by three keys: scIndex, portIndex and rcvIndex. The public calls turn their arguments into
 * keys with a chosen set of wildcards, take m_mutex and leave the work to helpers that expect it
 * to be held. Cards are kept sorted, so CardRange can narrow a search before ForEachCard checks
 * each record; the other lists keep arrival order and are scanned from the front. The lists own
 * their records and look-ups hand out raw pointers, which end with the record. Changes to cards
 * and module states take the hold mutex first, then m_mutex.
 */
#include "receiver/ReceiverInfo.h"

#include "TQHVNDevice/ResultCodes.h"
#include "processor/base/ModelNames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

using namespace rcvcard;

namespace {

using SKey = CReceiverInfo::SKey;

// The three sets decide which argument values mean "all". Whether 255 or 0xFFFF is an index or a
// wildcard depends on the set a method picks, so changing it changes what callers select.
constexpr uint8_t kMinus1 = CReceiverInfo::kAnyMinus1;
constexpr uint8_t kMinus1FFFF = CReceiverInfo::kAnyMinus1 | CReceiverInfo::kAnyFFFF;
constexpr uint8_t kAll = CReceiverInfo::kAnyMinus1 | CReceiverInfo::kAny255 | CReceiverInfo::kAnyFFFF;

SKey Key(int32_t value, uint8_t wildcards) { return SKey{value, wildcards}; }
const SKey kAnyKey{-1, CReceiverInfo::kAnyMinus1};

bool Bit(const SRcvCardRecord& r, size_t offset, int bit) { return (r.bytes[offset] >> bit) & 1; }
bool TypeIn(const SRcvCardRecord& r, std::initializer_list<int32_t> types)
{
    const int32_t type = TypeCode(r);
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Load code of one card: bits 1-2 of the load-code byte, then bits 1-2 of the extended flags.
int32_t CardLoadCode(const SRcvCardRecord& r)
{
    // The load-code byte gives the upper two bits. With 0x02 there and 0x04 in the extended flags
    // the code is (1 << 2) | 2 = 6; the range is 0 to 15.
    return (((r.bytes[kLoadCodeBits] >> 1) & 3) << 2) | ((r.bytes[kExtFlags] >> 1) & 3);
}

// The sort keys of a held card record, or of a key array being searched for.
std::array<int32_t, 3> KeysOf(const std::unique_ptr<SRcvCardRecord>& r)
{
    // Arrays compare element by element, which makes scIndex the first sort key, then portIndex,
    // then rcvIndex.
    return {ScIndex(*r), PortIndex(*r), RcvIndex(*r)};
}
std::array<int32_t, 3> KeysOf(const int32_t* key) { return {key[0], key[1], key[2]}; }

int32_t ClampToInt32(int64_t v)
{
    // Needed for edges computed as position plus size in 64 bits, which can lie outside 32 bits.
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

template <class Record>
bool KeysMatch(const Record& r, SKey sc, SKey port, SKey rcv)
{
    return sc.Matches(r.scIndex) && port.Matches(r.portIndex) && rcv.Matches(r.rcvIndex);
}

// Gives null for a negative index or one past the end. Ptr names the element's pointer type so
// that both returns agree, as the deduced return type requires.
template <class List>
auto* At(const List& list, int32_t index)
{
    using Ptr = decltype(list.front().get());
    if (index < 0 || size_t(index) >= list.size())
        return Ptr(nullptr);
    return list[size_t(index)].get();
}

// Scans from the front, so among several matches the earliest in the list wins; null when there is
// none.
template <class List>
auto* First(const List& list, SKey sc, SKey port, SKey rcv)
{
    using Ptr = decltype(list.front().get());
    for (const auto& r : list) {
        if (KeysMatch(*r, sc, port, rcv))
            return r.get();
    }
    return Ptr(nullptr);
}

// Deletes the records a remove operation (-1 wildcards) selects, except `keep`.
template <class List, class Record>
bool RemoveFrom(List& list, int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const Record* keep)
{
    const SKey sc = Key(scIndex, kMinus1), port = Key(portIndex, kMinus1), rcv = Key(rcvIndex, kMinus1);
    // `keep` is compared by address, so that record survives even when its keys match. Kept
    // records move forward in their old order, and the erase below frees the others.
    const auto end = std::remove_if(list.begin(), list.end(), [&](const auto& r) {
        return r.get() != keep && KeysMatch(*r, sc, port, rcv);
    });
    const bool removed = end != list.end();
    list.erase(end, list.end());
    return removed;
}

// Removes the records with the new record's keys and appends it (once).
template <class List, class Record>
void ReplaceByKey(List& list, Record* record)
{
    // The record itself is passed as `keep`: if it is already in the list, removing its namesakes
    // must not free it.
    RemoveFrom(list, record->scIndex, record->portIndex, record->rcvIndex, record);
    for (const auto& held : list) {
        // A record already held stays where it is. A second owner for the same pointer would free
        // it twice.
        if (held.get() == record)
            return;
    }
    // From here on the list owns the record.
    list.emplace_back(record);
}

} // namespace

bool CReceiverInfo::SKey::Any() const
{
    // -1 counts as a wildcard whatever flags the key has. 255 and 0xFFFF do so only with their
    // flag and are plain values otherwise.
    return value == -1 || (value == 255 && (wildcards & kAny255)) || (value == 0xFFFF && (wildcards & kAnyFFFF));
}

CReceiverInfo::CReceiverInfo() = default;
CReceiverInfo::~CReceiverInfo() = default;

// While a hold lives, cards and module states cannot be added, removed or cleared by another
// thread, so pointers to them stay valid. A null store gives a hold that does nothing.
CReceiverInfo::CRecordsHold::CRecordsHold(CReceiverInfo* store) : m_store(store)
{
    if (m_store)
        m_store->m_holdMutex.lock();
}

CReceiverInfo::CRecordsHold::~CRecordsHold()
{
    // Uses the store again, so the store must outlive its holds.
    if (m_store)
        m_store->m_holdMutex.unlock();
}

// --- card records: selection ---------------------------------------------------

std::pair<size_t, size_t> CReceiverInfo::CardRange(SKey sc, SKey port, SKey rcv) const
{
    // The list is ordered by (scIndex, portIndex, rcvIndex): the leading keys
    // that are not wildcards narrow the range to their equal run.
    int prefix = 0;
    // Counts the leading keys that are fixed. scIndex 1, any port and card 3 give a prefix of 1:
    // the range then covers all cards of scIndex 1, and ForEachCard filters for card 3. A wildcard
    // scIndex means the whole list.
    if (!sc.Any())
        prefix = port.Any() ? 1 : (rcv.Any() ? 2 : 3);
    if (prefix == 0)
        return {0, m_cards.size()};
    const int32_t key[3] = {sc.value, port.value, rcv.value};
    auto less = [prefix](const std::array<int32_t, 3>& a, const std::array<int32_t, 3>& b) {
        // Only the prefix is compared, so records that differ in later keys count as equal and
        // form one run.
        return std::lexicographical_compare(a.begin(), a.begin() + prefix, b.begin(), b.begin() + prefix);
    };
    // equal_range compares a record with the key and the key with a record, which is why KeysOf
    // has a version for each. The search is right only while the list is sorted.
    const auto range = std::equal_range(m_cards.begin(), m_cards.end(), key,
                                        [&](const auto& a, const auto& b) { return less(KeysOf(a), KeysOf(b)); });
    // A half-open range of positions; both ends are equal when no card fits.
    return {size_t(range.first - m_cards.begin()), size_t(range.second - m_cards.begin())};
}

template <class F>
void CReceiverInfo::ForEachCard(SKey sc, SKey port, SKey rcv, F f) const
{
    const auto range = CardRange(sc, port, rcv);
    for (size_t i = range.first; i < range.second; ++i) {
        SRcvCardRecord* r = m_cards[i].get();
        // All three keys are tested again, since the range covers the leading ones only. The
        // callback stops the walk by returning false, and it must not add or remove cards, because
        // the range was fixed beforehand.
        if (sc.Matches(ScIndex(*r)) && port.Matches(PortIndex(*r)) && rcv.Matches(RcvIndex(*r)) && !f(r))
            return;
    }
}

template <class Test>
int32_t CReceiverInfo::AllCards(SKey sc, SKey port, SKey rcv, Test test) const
{
    // Starts as true, so a selection without any card answers 1. Predicates that need another
    // answer for an empty store test for it before calling. The walk ends at the first card that
    // fails.
    bool all = true;
    ForEachCard(sc, port, rcv, [&](const SRcvCardRecord* r) {
        all = test(*r);
        return all;
    });
    return all ? 1 : 0;
}

int32_t CReceiverInfo::CountCards(SKey sc, SKey port, SKey rcv) const
{
    int32_t n = 0;
    ForEachCard(sc, port, rcv, [&](const SRcvCardRecord*) {
        ++n;
        return true;
    });
    return n;
}

SRcvCardRecord* CReceiverInfo::FirstCard(SKey sc, SKey port, SKey rcv) const
{
    // As the list is sorted, this is the match with the lowest keys.
    SRcvCardRecord* found = nullptr;
    ForEachCard(sc, port, rcv, [&](SRcvCardRecord* r) {
        found = r;
        return false;
    });
    return found;
}

int32_t CReceiverInfo::AllTypesIn(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                  std::initializer_list<int32_t> types) const
{
    // Takes no lock, so GetMaxLoadCode can call it several times under its own; m_mutex must be
    // held already.
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), Key(rcvIndex, kMinus1),
                    [&](const SRcvCardRecord& r) { return TypeIn(r, types); });
}

void CReceiverInfo::RemoveCards(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SRcvCardRecord* keep)
{
    // scIndex -1 selects every record whatever the other keys; otherwise -1
    // is the only wildcard for port and card.
    const SKey sc = Key(scIndex, kMinus1);
    const SKey port = scIndex == -1 ? kAnyKey : Key(portIndex, kMinus1);
    const SKey rcv = scIndex == -1 ? kAnyKey : Key(rcvIndex, kMinus1);
    const auto range = CardRange(sc, port, rcv);
    const auto first = m_cards.begin() + std::ptrdiff_t(range.first);
    const auto last = m_cards.begin() + std::ptrdiff_t(range.second);
    // Only the range is compacted, and the order of the kept cards does not change, so the list is
    // still sorted afterwards. Cards behind the range move up in the erase.
    const auto end = std::remove_if(first, last, [&](const std::unique_ptr<SRcvCardRecord>& r) {
        return r.get() != keep && sc.Matches(ScIndex(*r)) && port.Matches(PortIndex(*r)) &&
               rcv.Matches(RcvIndex(*r));
    });
    m_cards.erase(end, last);
}

// --- card records: predicates ----------------------------------------------------

int32_t CReceiverInfo::IsAllUnknownType(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Passes when each selected card has type code 68, and also when no card is selected.
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey,
                    [](const SRcvCardRecord& r) { return TypeCode(r) == 68; });
}

int32_t CReceiverInfo::IsAllClassC(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey,
                    [](const SRcvCardRecord& r) { return r.bytes[kClassC] != 0; });
}

int32_t CReceiverInfo::IsAllFpgaVersionOk(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey, [](const SRcvCardRecord& r) {
        // Feature bit 3 or a class A mark passes a card whatever its version. Otherwise it needs a
        // class B mark, major version 2, or 10 and above; a plain card with major version 5 fails.
        if (Bit(r, kFeatureFlags, 3) || r.bytes[kClassA] != 0)
            return true;
        const int32_t major = GetI32(r, kFpgaMajor);
        return r.bytes[kClassB] != 0 || major == 2 || major >= 10;
    });
}

int32_t CReceiverInfo::IsAllFeature6(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The feature bit counts only for type codes above 27; a lower type fails even with the bit
    // set.
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey,
                    [](const SRcvCardRecord& r) { return TypeCode(r) > 27 && Bit(r, kFeatureFlags, 6); });
}

int32_t CReceiverInfo::IsAllExtFlag6(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey,
                    [](const SRcvCardRecord& r) { return Bit(r, kExtFlags, 6); });
}

int32_t CReceiverInfo::IsAllExtFlag4(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty store answers 0. With cards held but none under the given keys, the answer is still
    // 1.
    if (m_cards.empty())
        return 0;
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey,
                    [](const SRcvCardRecord& r) { return Bit(r, kExtFlags, 4); });
}

int32_t CReceiverInfo::IsAllFeature7(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey,
                    [](const SRcvCardRecord& r) { return Bit(r, kFeatureFlags, 7); });
}

int32_t CReceiverInfo::GetFirstExtFlag5()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns the byte of the first card as stored, not reduced to 0 or 1. IsAllExtFlag5 looks
    // elsewhere: at bit 5 of the extended flags.
    return m_cards.empty() ? 0 : m_cards.front()->bytes[kExtFlag5];
}

int32_t CReceiverInfo::IsAllExtFlag5(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cards.empty())
        return 0;
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey,
                    [](const SRcvCardRecord& r) { return Bit(r, kExtFlags, 5); });
}

int32_t CReceiverInfo::IsAllCapBit1()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cards.empty())
        return 0;
    return AllCards(kAnyKey, kAnyKey, kAnyKey, [](const SRcvCardRecord& r) { return r.bytes[kCapBit1] != 0; });
}

int32_t CReceiverInfo::IsAllCapBit1Ex(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cards.empty())
        return 0;
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey,
                    [](const SRcvCardRecord& r) { return r.bytes[kCapBit1] != 0; });
}

int32_t CReceiverInfo::GetCapBit2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const SKey sc = Key(scIndex, kMinus1), port = Key(portIndex, kMinus1);
    // For all cards of a port, an empty selection answers 0, unlike a bare AllCards. For a single
    // card the first match decides, and a missing card gives 0.
    if (rcvIndex == -1) {
        if (CountCards(sc, port, kAnyKey) == 0)
            return 0;
        return AllCards(sc, port, kAnyKey, [](const SRcvCardRecord& r) { return r.bytes[kCapBit2] != 0; });
    }
    // No extra wildcards here: 255 and 0xFFFF are taken as card indexes.
    const SRcvCardRecord* r = FirstCard(sc, port, Key(rcvIndex, 0));
    return r && r->bytes[kCapBit2] != 0 ? 1 : 0;
}

int32_t CReceiverInfo::IsAllCapBit2(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cards.empty())
        return 0;
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey,
                    [](const SRcvCardRecord& r) { return r.bytes[kCapBit2] != 0; });
}

int32_t CReceiverInfo::IsAllSupportVirtualCali(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cards.empty())
        return 0;
    return AllCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey,
                    [](const SRcvCardRecord& r) { return r.bytes[kCapBit4] != 0; });
}

int32_t CReceiverInfo::GetMaxLoadCode(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t flag)
{
    constexpr int32_t kUnit = 65536;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Without cards only the flag decides: 0x10000 when set, else 0x20000.
    if (m_cards.empty())
        return flag ? kUnit : 0x20000;

    // Every card counts here, whatever the keys.
    bool zeroSeen = false;
    int32_t candidate = 0;
    for (const auto& r : m_cards) {
        const int32_t code = CardLoadCode(*r);
        if (code == 0)
            zeroSeen = true;
        else if (candidate == 0 || (code + 1) * kUnit < candidate)
            candidate = (code + 1) * kUnit;
    }

    const SKey sc = Key(scIndex, kMinus1), port = Key(portIndex, kMinus1);
    // Comes before the load codes are used, so a selection of type 68 alone gives 0x80000 whatever
    // codes the store holds.
    if (AllCards(sc, port, kAnyKey, [](const SRcvCardRecord& r) { return TypeCode(r) == 68; }))
        return 0x80000;
    // One zero code anywhere in the store sets the candidate aside and lets the types decide. Each
    // test needs all selected cards in one set, and the first that fits wins, so the order
    // matters.
    if (zeroSeen) {
        if (AllTypesIn(scIndex, portIndex, rcvIndex, {29}))
            return flag ? 0x20000 : 0x30000;
        if (AllTypesIn(scIndex, portIndex, rcvIndex, {45}))
            return flag ? 0x18000 : 0x20000;
        // Type 53 is in this set and in the next. Cards of type 53 alone end here, where the flag
        // counts; a mix of 53 and 55 fails here and gets 0x40000 from the next test.
        if (AllTypesIn(scIndex, portIndex, rcvIndex, {47, 48, 51, 52, 53}))
            return flag ? 0x30000 : 0x40000;
        if (AllTypesIn(scIndex, portIndex, rcvIndex, {53, 55, 64}))
            return 0x40000;
        if (AllTypesIn(scIndex, portIndex, rcvIndex, {56, 59}))
            return 0x20000;
    } else if (candidate != 0) {
        return candidate;
    }
    // Reached when a zero code was seen and the selected types fit none of the sets, for example a
    // mix of 29 and 45.
    return flag ? kUnit : 0x20000;
}

int32_t CReceiverInfo::IsAllType29(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return AllTypesIn(scIndex, portIndex, rcvIndex, {29});
}

int32_t CReceiverInfo::IsAllType45(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return AllTypesIn(scIndex, portIndex, rcvIndex, {45});
}

int32_t CReceiverInfo::IsAllTypeSetA(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Shares type 53 with IsAllTypeSetB, so cards of that type alone satisfy both.
    return AllTypesIn(scIndex, portIndex, rcvIndex, {47, 48, 51, 52, 53});
}

int32_t CReceiverInfo::IsAllTypeSetB(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return AllTypesIn(scIndex, portIndex, rcvIndex, {53, 55, 64});
}

int32_t CReceiverInfo::IsAllTypeSetC(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return AllTypesIn(scIndex, portIndex, rcvIndex, {56, 59});
}

// --- card records: counts and look-ups ---------------------------------------------

int32_t CReceiverInfo::GetCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int32_t(m_cards.size());
}

int32_t CReceiverInfo::GetCountEx(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Here -1, 255 and 0xFFFF all mean every scIndex or port. GetCountEx2 accepts -1 only, so a
    // port of 255 there counts just the cards on port 255.
    return CountCards(Key(scIndex, kAll), Key(portIndex, kAll), kAnyKey);
}

int32_t CReceiverInfo::GetCountEx2(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return CountCards(Key(scIndex, kMinus1), Key(portIndex, kMinus1), kAnyKey);
}

int32_t CReceiverInfo::GetCountEx3(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // For the card key 255 remains an ordinary index; only -1 and 0xFFFF select all.
    return CountCards(Key(scIndex, kAll), Key(portIndex, kAll), Key(rcvIndex, kMinus1FFFF));
}

int32_t CReceiverInfo::GetTypeNameAndVersion(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, char* buffer,
                                             int32_t length)
{
    int32_t type = 0, fpgaMajor = 0, fpgaMinor = 0, fwMajor = 0, fwMinor = 0;
    bool variant = false;
    {
        // The fields are copied out under the lock and the name is built after it is released, so
        // the record is not touched once another thread could remove it.
        std::lock_guard<std::mutex> lock(m_mutex);
        const SRcvCardRecord* r = FirstCard(Key(scIndex, kMinus1), Key(portIndex, kMinus1), Key(rcvIndex, kMinus1));
        if (!r)
            return E_FAIL;
        type = TypeCode(*r);
        fpgaMajor = GetI32(*r, kFpgaMajor);
        fpgaMinor = GetI32(*r, kFpgaMinor);
        fwMajor = GetI32(*r, kFirmwareMajor);
        fwMinor = GetI32(*r, kFirmwareMinor);
        variant = (r->bytes[kModelFlags] & kModelFlagVariant) != 0;
    }
    // A null buffer is accepted with a length of 0 or less; the call then only tells that the card
    // exists.
    if (!buffer && length > 0)
        return E_FAIL;
    // The type and the FPGA version numbers are cut to one byte, the firmware numbers are passed
    // whole.
    const std::string text = GetCardModelName(uint8_t(type), uint8_t(fpgaMajor), uint8_t(fpgaMinor), fwMajor, fwMinor,
                                              0, variant);
    // Copies at most `length` characters and adds no terminating zero: a length of 4 yields the
    // first four characters of a longer name. The caller has to terminate the text.
    const size_t n = length > 0 ? std::min(size_t(length), text.size()) : 0;
    if (n > 0)
        std::memcpy(buffer, text.data(), n);
    return 0;
}

SRcvBoundRect CReceiverInfo::GetBoundRect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    bool any = false;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    // Cards of 128 x 128 at (0, 0) and (128, 0) give the rectangle 0, 0, 256, 128. If no card
    // counts, all four edges are 0.
    ForEachCard(Key(scIndex, kAll), Key(portIndex, kAll), Key(rcvIndex, kMinus1FFFF), [&](const SRcvCardRecord* r) {
        const int64_t x = GetI32(*r, kX), y = GetI32(*r, kY);
        const int64_t w = GetI32(*r, kWidth), h = GetI32(*r, kHeight);
        // Skips a card only if both sides exceed 2048; one of 4096 x 512 still counts. Returning
        // true goes on to the next card.
        if (w > 2048 && h > 2048)
            return true;
        // The first card sets the edges itself. Starting from zeros would stretch the rectangle to
        // the origin for a wall that begins at x = 1000.
        if (!any) {
            left = x;
            top = y;
            right = x + w;
            bottom = y + h;
            any = true;
        } else {
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + w);
            bottom = std::max(bottom, y + h);
        }
        return true;
    });
    SRcvBoundRect rect;
    rect.left = ClampToInt32(left);
    rect.top = ClampToInt32(top);
    rect.right = ClampToInt32(right);
    rect.bottom = ClampToInt32(bottom);
    return rect;
}

SRcvCardRecord* CReceiverInfo::GetInfo(int32_t index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The index is a place in the sorted list, so it can mean another card after an add or a
    // remove.
    return At(m_cards, index);
}

SRcvCardRecord* CReceiverInfo::GetInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only -1 selects all here, whereas FindReceiver also takes 0xFFFF that way.
    return FirstCard(Key(scIndex, kMinus1), Key(portIndex, kMinus1), Key(rcvIndex, kMinus1));
}

SRcvCardRecord* CReceiverInfo::FindReceiver(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return FirstCard(Key(scIndex, kMinus1FFFF), Key(portIndex, kMinus1FFFF), Key(rcvIndex, kMinus1FFFF));
}

void CReceiverInfo::FindReceivers2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   std::vector<SRcvCardRecord*>& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ForEachCard(Key(scIndex, kMinus1), Key(portIndex, kMinus1), Key(rcvIndex, kMinus1), [&](SRcvCardRecord* r) {
        // Appends to `out` without clearing it. The pointers still belong to the store.
        out.push_back(r);
        return true;
    });
}

void CReceiverInfo::FindReceivers(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                  std::vector<SRcvCardRecord*>& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The port key alone also accepts 255 as a wildcard; for scIndex and rcvIndex that is a plain
    // index.
    ForEachCard(Key(scIndex, kMinus1FFFF), Key(portIndex, kAll), Key(rcvIndex, kMinus1FFFF), [&](SRcvCardRecord* r) {
        out.push_back(r);
        return true;
    });
}

// --- card records: changes ------------------------------------------------------------

int32_t CReceiverInfo::AddReceiver(SRcvCardRecord* record)
{
    if (!record)
        return 0;
    // A result of 1 means the store now owns the record; with 0 it remains the caller's.
    const int32_t key[3] = {ScIndex(*record), PortIndex(*record), RcvIndex(*record)};
    // A stored card has real keys: a -1 would make the record stand for every
    // card a remove selects with it, so such a record is refused (and stays
    // the caller's) before it can replace or shadow any held card.
    if (key[0] == -1 || key[1] == -1 || key[2] == -1)
        return 0;
    // The hold comes before m_mutex, as in the other changing calls. Taking them the other way
    // round in one place could leave two threads waiting for each other, and waiting for a hold
    // with m_mutex taken would block all look-ups.
    const CRecordsHold hold(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Binary-search insertion keeps the order; detection adds in ascending
    // order, so the place is usually the end. A record with the same keys is
    // freed and the new one takes its place.
    const auto pos = std::lower_bound(m_cards.begin(), m_cards.end(), key,
                                      [](const auto& held, const int32_t* k) { return KeysOf(held) < KeysOf(k); });
    if (pos != m_cards.end() && KeysOf(*pos) == KeysOf(key)) {
        // Resetting the owner to the pointer it already holds would free the record and keep a
        // dangling pointer.
        if (pos->get() != record)
            pos->reset(record);
        return 1;
    }
    // Inserting at the lower bound keeps the list sorted for CardRange. For the same reason the
    // keys of a held record must not be changed in place.
    m_cards.emplace(pos, record);
    return 1;
}

int32_t CReceiverInfo::RemoveReceivers(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    const CRecordsHold hold(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    RemoveCards(scIndex, portIndex, rcvIndex, nullptr);
    // Answers 1 even if no card matched, unlike RemoveModuleStates.
    return 1;
}

int32_t CReceiverInfo::RemoveReceiversEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    return RemoveReceivers(scIndex, portIndex, rcvIndex);
}

int32_t CReceiverInfo::ClearRcvDetectData()
{
    const CRecordsHold hold(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Frees the records, so pointers from earlier look-ups are no longer valid.
    m_cards.clear();
    return 1;
}

// --- module states -----------------------------------------------------------------------

bool CReceiverInfo::RemoveStates(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                 const SRcvModuleStateRecord* keep)
{
    // Takes no lock of its own; the caller must hold m_mutex.
    return RemoveFrom(m_moduleStates, scIndex, portIndex, rcvIndex, keep);
}

int32_t CReceiverInfo::GetModuleCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int32_t(m_moduleStates.size());
}

int32_t CReceiverInfo::GetModuleCountEx(int32_t scIndex, int32_t portIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const SKey sc = Key(scIndex, kMinus1), port = Key(portIndex, kMinus1);
    // This list is not sorted, so the whole of it is checked.
    return int32_t(std::count_if(m_moduleStates.begin(), m_moduleStates.end(),
                                 [&](const auto& r) { return KeysMatch(*r, sc, port, kAnyKey); }));
}

int32_t CReceiverInfo::GetModuleCountEx2(int32_t scIndex, int32_t portIndex)
{
    return GetModuleCountEx(scIndex, portIndex);
}

SRcvModuleStateRecord* CReceiverInfo::GetModuleStateInfo(int32_t index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The index follows the order of arrival. Replacing a state with a new record moves it to the
    // end.
    return At(m_moduleStates, index);
}

SRcvModuleStateRecord* CReceiverInfo::GetModuleStateInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // This look-up takes 0xFFFF as a wildcard and FindModuleStateInfo does not, the reverse of
    // GetInfoEx and FindReceiver for cards.
    return First(m_moduleStates, Key(scIndex, kMinus1FFFF), Key(portIndex, kMinus1FFFF), Key(rcvIndex, kMinus1FFFF));
}

SRcvModuleStateRecord* CReceiverInfo::FindModuleStateInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return First(m_moduleStates, Key(scIndex, kMinus1), Key(portIndex, kMinus1), Key(rcvIndex, kMinus1));
}

void CReceiverInfo::FindModuleStates(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     std::vector<SRcvModuleStateRecord*>& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const SKey sc = Key(scIndex, kMinus1FFFF), port = Key(portIndex, kMinus1FFFF), rcv = Key(rcvIndex, kMinus1FFFF);
    for (const auto& r : m_moduleStates) {
        if (KeysMatch(*r, sc, port, rcv))
            out.push_back(r.get());
    }
}

int32_t CReceiverInfo::AddModuleState(SRcvModuleStateRecord* record)
{
    if (!record)
        return 0;
    const CRecordsHold hold(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Frees any held state with the same keys, so a card keeps one state at a time.
    ReplaceByKey(m_moduleStates, record);
    return 1;
}

int32_t CReceiverInfo::ClearModuleStateData()
{
    const CRecordsHold hold(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_moduleStates.clear();
    return 1;
}

int32_t CReceiverInfo::RemoveModuleStates(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    const CRecordsHold hold(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Answers 1 only if at least one state was removed.
    return RemoveStates(scIndex, portIndex, rcvIndex, nullptr) ? 1 : 0;
}

int32_t CReceiverInfo::RemoveModuleStatesEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    return RemoveModuleStates(scIndex, portIndex, rcvIndex);
}

// --- module-data lists -------------------------------------------------------------------------

bool CReceiverInfo::RemoveData(EDataList list, int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                               const SRcvModuleDataRecord* keep)
{
    // Expects m_mutex to be held, which RemoveDataOp sees to.
    return RemoveFrom(m_moduleData[list], scIndex, portIndex, rcvIndex, keep);
}

SRcvModuleDataRecord* CReceiverInfo::DataAt(EDataList list, int32_t index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return At(m_moduleData[list], index);
}

SRcvModuleDataRecord* CReceiverInfo::FindData(EDataList list, SKey sc, SKey port, SKey rcv)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Takes finished keys, so each public look-up chooses its own wildcards.
    return First(m_moduleData[list], sc, port, rcv);
}

int32_t CReceiverInfo::AddData(EDataList list, SRcvModuleDataRecord* record)
{
    if (!record)
        return 0;
    // Only m_mutex is taken for these lists. A CRecordsHold therefore does not delay their changes
    // and does not keep pointers to their records valid.
    std::lock_guard<std::mutex> lock(m_mutex);
    ReplaceByKey(m_moduleData[list], record);
    return 1;
}

int32_t CReceiverInfo::RemoveDataOp(EDataList list, int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Passes on whether anything was removed; RemoveModuleMonitors drops this and answers 1
    // regardless.
    return RemoveData(list, scIndex, portIndex, rcvIndex, nullptr) ? 1 : 0;
}

int32_t CReceiverInfo::ClearData(EDataList list)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_moduleData[list].clear();
    return 1;
}

SRcvModuleDataRecord* CReceiverInfo::GetModuleMonitorInfo(int32_t index) { return DataAt(kMonitorList, index); }

SRcvModuleDataRecord* CReceiverInfo::GetModuleMonitorInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    // Accepts -1 alone as a wildcard, while the FindModule...Info look-ups of the other data lists
    // also take 0xFFFF.
    return FindData(kMonitorList, Key(scIndex, kMinus1), Key(portIndex, kMinus1), Key(rcvIndex, kMinus1));
}

SRcvModuleDataRecord* CReceiverInfo::FindModuleMonitorByCard(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    return GetModuleMonitorInfoEx(scIndex, portIndex, rcvIndex);
}

int32_t CReceiverInfo::AddModuleMonitor(SRcvModuleDataRecord* record) { return AddData(kMonitorList, record); }

int32_t CReceiverInfo::ClearModuleMonitorData() { return ClearData(kMonitorList); }

int32_t CReceiverInfo::RemoveModuleMonitors(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    RemoveDataOp(kMonitorList, scIndex, portIndex, rcvIndex);
    return 1;
}

int32_t CReceiverInfo::RemoveModuleMonitorsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    return RemoveModuleMonitors(scIndex, portIndex, rcvIndex);
}

// The five lists of per-module data: the same operations on each.
#define TQ_MODULE_DATA_LIST(Name, List)                                                                       \
    SRcvModuleDataRecord* CReceiverInfo::GetModule##Name##Info(int32_t index) { return DataAt(List, index); } \
    SRcvModuleDataRecord* CReceiverInfo::FindModule##Name##Info(int32_t scIndex, int32_t portIndex,           \
                                                                int32_t rcvIndex)                             \
    {                                                                                                         \
        return FindData(List, Key(scIndex, kMinus1FFFF), Key(portIndex, kMinus1FFFF),                         \
                        Key(rcvIndex, kMinus1FFFF));                                                          \
    }                                                                                                         \
    SRcvModuleDataRecord* CReceiverInfo::FindModule##Name##InfoEx(int32_t scIndex, int32_t portIndex,         \
                                                                  int32_t rcvIndex)                           \
    {                                                                                                         \
        return FindData(List, Key(scIndex, kMinus1), Key(portIndex, kMinus1), Key(rcvIndex, kMinus1));       \
    }                                                                                                         \
    int32_t CReceiverInfo::AddModule##Name(SRcvModuleDataRecord* record) { return AddData(List, record); }    \
    int32_t CReceiverInfo::ClearModule##Name##Data() { return ClearData(List); }                              \
    int32_t CReceiverInfo::RemoveModule##Name##s(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)        \
    {                                                                                                         \
        return RemoveDataOp(List, scIndex, portIndex, rcvIndex);                                              \
    }

// Each use defines six members for one list. Their remove call answers 1 only when a record went,
// and its name gets an added "s", as in RemoveModuleCabinets.
TQ_MODULE_DATA_LIST(Cabinet, kCabinetList)
TQ_MODULE_DATA_LIST(MaxBright, kMaxBrightList)
TQ_MODULE_DATA_LIST(UID, kUidList)
TQ_MODULE_DATA_LIST(OriginGamut, kOriginGamutList)
TQ_MODULE_DATA_LIST(AfterGamut, kAfterGamutList)
#undef TQ_MODULE_DATA_LIST

// The second remove operation of the lists that have one does the same.
int32_t CReceiverInfo::RemoveModuleCabinetsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    return RemoveModuleCabinets(scIndex, portIndex, rcvIndex);
}

int32_t CReceiverInfo::RemoveModuleMaxBrightsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    return RemoveModuleMaxBrights(scIndex, portIndex, rcvIndex);
}

int32_t CReceiverInfo::RemoveModuleOriginGamutsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    return RemoveModuleOriginGamuts(scIndex, portIndex, rcvIndex);
}

// --- slots without effect ------------------------------------------------------------------------

int32_t CReceiverInfo::Reserved74(int32_t, int32_t, int32_t) { return 0; }
// Like its neighbours it ignores its arguments, takes no lock and answers 0.
int32_t CReceiverInfo::Reserved80(int32_t, int32_t, int32_t) { return 0; }
int32_t CReceiverInfo::Reserved82() { return 0; }
int32_t CReceiverInfo::Reserved91() { return 0; }
