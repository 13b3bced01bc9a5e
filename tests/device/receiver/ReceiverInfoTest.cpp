// Tests of the receiving-card store's lists and queries.
#include "receiver/ReceiverInfo.h"

#include "TQHVNDevice/ResultCodes.h"
#include "processor/base/ModelNames.h"
#include "support/InterfaceSlot.h"

#include "StoreRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace rcvcard;

namespace {

// The caller owns the new record until AddReceiver accepts it. Type 20 is a plain default that
// matches none of the type predicates tested below.
SRcvCardRecord* Card(int32_t sc, int32_t port, int32_t rcv, int32_t type = 20)
{
    return storetest::NewCard(sc, port, rcv, type);
}
using storetest::NewCardAt;

using Key = std::tuple<int32_t, int32_t, int32_t>;
// Tuples compare field by field, so this order of sending card, port and card is also the order
// the store is expected to keep.
Key KeyOf(const SRcvCardRecord* r) { return Key{ScIndex(*r), PortIndex(*r), RcvIndex(*r)}; }

// Goes through GetCount and GetInfo rather than a find, so the list is seen exactly as it is
// stored, with no wildcard in play.
std::vector<Key> Keys(CReceiverInfo& info)
{
    std::vector<Key> keys;
    for (int32_t i = 0; i < info.GetCount(); ++i)
        keys.push_back(KeyOf(info.GetInfo(i)));
    return keys;
}

// Six cards over two sending cards, ports 0, 1 and 255 and a sending card 0xFFFF.
void AddSix(CReceiverInfo& info)
{
    // The adds are deliberately out of order. Sending card 0 gets four cards, on ports 0 (two), 1
    // and 255, which is where most expected counts below come from.
    for (Key k : {Key{1, 0, 0}, Key{0, 255, 0}, Key{0, 1, 0}, Key{0, 0, 1}, Key{0xFFFF, 0, 0}, Key{0, 0, 0}})
        info.AddReceiver(Card(std::get<0>(k), std::get<1>(k), std::get<2>(k)));
}

// Gives a heap record of either module type with its three keys set. As with the cards, the store
// frees it after a successful add.
template <class Record>
Record* Module(int32_t sc, int32_t port, int32_t rcv)
{
    return storetest::NewModule<Record>(sc, port, rcv);
}

} // namespace

// Cards are kept in key order whatever the order they come in; a same-key add
// frees the old record and takes its place; null and a held record change nothing.
TEST(ReceiverInfo, AddKeepsOrderAndReplacesByKey)
{
    CReceiverInfo info;
    EXPECT_EQ(0, info.AddReceiver(nullptr));
    AddSix(info);
    // 255 and 0xFFFF are sorted as plain numbers and so come last in their field; being wildcards
    // in some look-ups does not affect the order.
    EXPECT_EQ((std::vector<Key>{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 255, 0}, {1, 0, 0}, {0xFFFF, 0, 0}}),
              Keys(info));

    SRcvCardRecord* replacement = Card(0, 1, 0, 77);
    EXPECT_EQ(1, info.AddReceiver(replacement)); // the old (0, 1, 0) is freed (AddressSanitizer checks)
    EXPECT_EQ(6, info.GetCount());
    EXPECT_EQ(replacement, info.GetInfo(2));
    EXPECT_EQ(77, TypeCode(*info.GetInfo(2)));
    // Adding the held pointer again must be noticed before the same-key record is freed, or the
    // list would be left with a pointer to freed memory.
    EXPECT_EQ(1, info.AddReceiver(replacement));
    EXPECT_EQ(6, info.GetCount());
    EXPECT_EQ(replacement, info.GetInfo(2));

    // The index is checked at both ends: 6 is one past the last card, and -1 is a bad index here,
    // not a wildcard.
    EXPECT_EQ(nullptr, info.GetInfo(6));
    EXPECT_EQ(nullptr, info.GetInfo(-1));
    // Clearing frees the records, so replacement must not be used after this line.
    EXPECT_EQ(1, info.ClearRcvDetectData());
    EXPECT_EQ(0, info.GetCount());
    EXPECT_EQ(nullptr, info.GetInfo(0));
}

// Ascending adds (the detection's order) and a reversed run end in the same order.
TEST(ReceiverInfo, OrderHoldsForAnyAddOrder)
{
    CReceiverInfo ascending, descending;
    for (int32_t port = 0; port < 4; ++port) {
        for (int32_t rcv = 0; rcv < 50; ++rcv) {
            ascending.AddReceiver(Card(0, port, rcv));
            // The second store gets the same 200 keys backwards, from (0, 3, 49) down to (0, 0,
            // 0), so each card has to go in at the front of the list.
            descending.AddReceiver(Card(0, 3 - port, 49 - rcv));
        }
    }
    const std::vector<Key> keys = Keys(ascending);
    ASSERT_EQ(200u, keys.size());
    // Checked apart from the comparison below, since two stores could agree with each other and
    // both be in the wrong order.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys, Keys(descending));
}

// Each look-up takes its own wildcards: 255 counts every port for GetCountEx
// but names port 255 for GetInfoEx; 0xFFFF is a wildcard only where listed.
TEST(ReceiverInfo, WildcardsPerOperation)
{
    CReceiverInfo info;
    AddSix(info);
    using Info = CReceiverInfo;
    // Each row is one call on the same six cards. GetCountEx3(0, 255, 0), for example, takes every
    // port of sending card 0 but only card 0, which leaves (0, 0, 0), (0, 1, 0) and (0, 255, 0),
    // so 3.
    struct Count {
        const char* what;
        std::function<int32_t(Info&)> op;
        int32_t expected;
    } counts[] = {
        {"GetCountEx(0, 255)", [](Info& i) { return i.GetCountEx(0, 255); }, 4},
        {"GetCountEx(0, -1)", [](Info& i) { return i.GetCountEx(0, -1); }, 4},
        {"GetCountEx(0, 0xFFFF)", [](Info& i) { return i.GetCountEx(0, 0xFFFF); }, 4},
        {"GetCountEx(255, 0)", [](Info& i) { return i.GetCountEx(255, 0); }, 4},
        {"GetCountEx(0xFFFF, -1)", [](Info& i) { return i.GetCountEx(0xFFFF, -1); }, 6},
        {"GetCountEx(0, 1)", [](Info& i) { return i.GetCountEx(0, 1); }, 1},
        {"GetCountEx(2, -1)", [](Info& i) { return i.GetCountEx(2, -1); }, 0},
        {"GetCountEx2(0, 255)", [](Info& i) { return i.GetCountEx2(0, 255); }, 1},
        {"GetCountEx2(0xFFFF, -1)", [](Info& i) { return i.GetCountEx2(0xFFFF, -1); }, 1},
        {"GetCountEx2(-1, 0)", [](Info& i) { return i.GetCountEx2(-1, 0); }, 4},
        {"GetCountEx3(0, 0, 0xFFFF)", [](Info& i) { return i.GetCountEx3(0, 0, 0xFFFF); }, 2},
        {"GetCountEx3(0, 0, 255)", [](Info& i) { return i.GetCountEx3(0, 0, 255); }, 0},
        {"GetCountEx3(0, 255, 0)", [](Info& i) { return i.GetCountEx3(0, 255, 0); }, 3},
        {"GetCountEx3(-1, -1, 0)", [](Info& i) { return i.GetCountEx3(-1, -1, 0); }, 5},
        {"FindReceivers(0xFFFF, 255, 0xFFFF)",
         [](Info& i) { std::vector<SRcvCardRecord*> v; i.FindReceivers(0xFFFF, 255, 0xFFFF, v); return int32_t(v.size()); },
         6},
        {"FindReceivers(255, -1, -1)",
         [](Info& i) { std::vector<SRcvCardRecord*> v; i.FindReceivers(255, -1, -1, v); return int32_t(v.size()); },
         0},
        {"FindReceivers2(0, 255, -1)",
         [](Info& i) { std::vector<SRcvCardRecord*> v; i.FindReceivers2(0, 255, -1, v); return int32_t(v.size()); },
         1},
        {"FindReceivers2(0, 0xFFFF, -1)",
         [](Info& i) { std::vector<SRcvCardRecord*> v; i.FindReceivers2(0, 0xFFFF, -1, v); return int32_t(v.size()); },
         0},
    };
    for (const Count& c : counts)
        EXPECT_EQ(c.expected, c.op(info)) << c.what;

    // Each find gives the first match in list order, so GetInfoEx(-1, -1, 1) gives (0, 0, 1). The
    // key is compared only in rows that expect a card; the others leave it empty.
    struct Find {
        const char* what;
        std::function<SRcvCardRecord*(Info&)> op;
        bool found;
        Key key;
    } finds[] = {
        {"GetInfoEx(0, 255, -1)", [](Info& i) { return i.GetInfoEx(0, 255, -1); }, true, {0, 255, 0}},
        {"GetInfoEx(0, 0xFFFF, -1)", [](Info& i) { return i.GetInfoEx(0, 0xFFFF, -1); }, false, {}},
        {"GetInfoEx(0xFFFF, -1, -1)", [](Info& i) { return i.GetInfoEx(0xFFFF, -1, -1); }, true, {0xFFFF, 0, 0}},
        {"GetInfoEx(-1, -1, 1)", [](Info& i) { return i.GetInfoEx(-1, -1, 1); }, true, {0, 0, 1}},
        {"GetInfoEx(1, 0, 0)", [](Info& i) { return i.GetInfoEx(1, 0, 0); }, true, {1, 0, 0}},
        {"FindReceiver(0xFFFF, 0xFFFF, 1)", [](Info& i) { return i.FindReceiver(0xFFFF, 0xFFFF, 1); }, true, {0, 0, 1}},
        {"FindReceiver(0, 255, 0)", [](Info& i) { return i.FindReceiver(0, 255, 0); }, true, {0, 255, 0}},
        {"FindReceiver(255, -1, -1)", [](Info& i) { return i.FindReceiver(255, -1, -1); }, false, {}},
        {"FindReceiver(1, -1, 0xFFFF)", [](Info& i) { return i.FindReceiver(1, -1, 0xFFFF); }, true, {1, 0, 0}},
    };
    for (const Find& f : finds) {
        SRcvCardRecord* r = f.op(info);
        EXPECT_EQ(f.found, r != nullptr) << f.what;
        if (r && f.found) {
            EXPECT_EQ(f.key, KeyOf(r)) << f.what;
        }
    }

    // The lists come in list order.
    std::vector<SRcvCardRecord*> all;
    // Both finds append and neither clears the vector: six cards from the first call and the two
    // of sending card 0, port 0 from the second make eight. A caller that reuses a vector must
    // clear it itself.
    info.FindReceivers(-1, -1, -1, all);
    info.FindReceivers2(0, 0, -1, all);
    ASSERT_EQ(8u, all.size());
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(info.GetInfo(i), all[size_t(i)]);
    EXPECT_EQ(info.GetInfo(0), all[6]);
    EXPECT_EQ(info.GetInfo(1), all[7]);
}

// RemoveReceivers: scIndex -1 empties the list whatever the other keys; 0xFFFF
// is a sending card of its own; port and card take -1 only.
TEST(ReceiverInfo, RemoveReceivers)
{
    using Remove = int32_t (CReceiverInfo::*)(int32_t, int32_t, int32_t);
    // Both methods go through the same script, each on a store of its own, so any difference
    // between them shows up as a failure.
    for (Remove remove : {&CReceiverInfo::RemoveReceivers, &CReceiverInfo::RemoveReceiversEx}) {
        CReceiverInfo info;
        AddSix(info);
        // Only the card whose sending card really is 0xFFFF goes. Were the value a wildcard here,
        // all cards with port 0 and card 0 would go too.
        EXPECT_EQ(1, (info.*remove)(0xFFFF, 0, 0));
        EXPECT_EQ((std::vector<Key>{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 255, 0}, {1, 0, 0}}), Keys(info));
        EXPECT_EQ(1, (info.*remove)(0, 255, -1)); // 255 names port 255
        EXPECT_EQ(1, (info.*remove)(0, -1, 1));
        EXPECT_EQ((std::vector<Key>{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}), Keys(info));
        // For port and card 0xFFFF is an ordinary value too, so nothing matches. The answer is
        // still 1: the result does not tell whether a card was removed.
        EXPECT_EQ(1, (info.*remove)(0, 0xFFFF, 0xFFFF));
        EXPECT_EQ(3, info.GetCount());
        EXPECT_EQ(1, (info.*remove)(0, 1, -1));
        EXPECT_EQ(1, (info.*remove)(7, -1, -1));
        EXPECT_EQ((std::vector<Key>{{0, 0, 0}, {1, 0, 0}}), Keys(info));
        // No card has port 5 or card 5, yet the list ends up empty, because -1 as the sending card
        // makes the other two keys irrelevant.
        EXPECT_EQ(1, (info.*remove)(-1, 5, 5));
        EXPECT_EQ(0, info.GetCount());
    }
}

// A record with -1 in one of its own keys is refused: nothing held is
// removed or replaced, the record is not listed, and it stays the caller's.
TEST(ReceiverInfo, RecordWithAWildcardKeyIsRefused)
{
    // One row for -1 in each key and one for all three. If such a record were used to look for the
    // one it replaces, its -1 would select many cards, and (-1, -1, -1) would select the whole
    // store.
    for (Key k : {Key{-1, 0, 0}, Key{0, -1, 0}, Key{0, 0, -1}, Key{-1, -1, -1}}) {
        SCOPED_TRACE(std::to_string(std::get<0>(k)) + "," + std::to_string(std::get<1>(k)) + "," +
                     std::to_string(std::get<2>(k)));
        CReceiverInfo info;
        AddSix(info);
        const std::vector<Key> before = Keys(info);
        // The unique_ptr frees the record at the end of the pass, which is right only because the
        // store refuses it. If the store took it, the record would be freed twice.
        std::unique_ptr<SRcvCardRecord> odd(Card(std::get<0>(k), std::get<1>(k), std::get<2>(k)));
        EXPECT_EQ(0, info.AddReceiver(odd.get()));
        EXPECT_EQ(before, Keys(info));
        // Equal keys alone would not prove the refusal, so the pointers are compared as well.
        for (int32_t i = 0; i < info.GetCount(); ++i)
            EXPECT_NE(odd.get(), info.GetInfo(i));
    }
}

// The model text: exactly `length` characters for a short buffer, no terminator, E_FAIL without a card.
TEST(ReceiverInfo, TypeNameAndVersion)
{
    CReceiverInfo info;
    char buffer[64];
    EXPECT_EQ(E_FAIL, info.GetTypeNameAndVersion(-1, -1, -1, buffer, sizeof(buffer)));

    SRcvCardRecord* r = Card(0, 1, 2, 32);
    SetI32(*r, kFpgaMajor, 4);
    SetI32(*r, kFpgaMinor, 7);
    SetI32(*r, kFirmwareMajor, 9);
    SetI32(*r, kFirmwareMinor, 9);
    info.AddReceiver(r);
    // The expected text comes from the same naming function, given the type, then the FPGA and
    // firmware versions set above. The test therefore checks which fields are passed on, not the
    // wording of the name.
    const std::string text = GetCardModelName(32, 4, 7, 9, 9, 0, false);
    // The short-buffer check below needs a name longer than five characters, or nothing would be
    // cut off.
    ASSERT_GT(text.size(), 5u);

    // The 0x7E filling shows a write past the given length: buffer[5] would change if a terminator
    // or a sixth character were written.
    std::memset(buffer, 0x7E, sizeof(buffer));
    EXPECT_EQ(0, info.GetTypeNameAndVersion(0, 1, 2, buffer, 5));
    EXPECT_EQ(text.substr(0, 5), std::string(buffer, 5));
    EXPECT_EQ(0x7E, buffer[5]);

    // No terminator is written, so the zero filling has to supply it. Passing one byte less than
    // the buffer size keeps the last byte zero, and std::string stops inside the buffer.
    std::memset(buffer, 0, sizeof(buffer));
    EXPECT_EQ(0, info.GetTypeNameAndVersion(-1, -1, -1, buffer, sizeof(buffer) - 1));
    EXPECT_EQ(text, std::string(buffer));

    // The store holds this very record, so a change made through r is seen by the next query
    // without adding it again.
    r->bytes[kModelFlags] = kModelFlagVariant;
    std::memset(buffer, 0, sizeof(buffer));
    EXPECT_EQ(0, info.GetTypeNameAndVersion(0, -1, -1, buffer, sizeof(buffer) - 1));
    EXPECT_EQ(GetCardModelName(32, 4, 7, 9, 9, 0, true), std::string(buffer));

    // A length of zero or less is not an error as long as a card is found and the buffer is not
    // null.
    EXPECT_EQ(0, info.GetTypeNameAndVersion(0, 1, 2, buffer, 0));
    EXPECT_EQ(0, info.GetTypeNameAndVersion(0, 1, 2, buffer, -3));
    EXPECT_EQ(E_FAIL, info.GetTypeNameAndVersion(0, 1, 2, nullptr, 10));
    EXPECT_EQ(E_FAIL, info.GetTypeNameAndVersion(0, 255, 2, buffer, 10)); // 255 is no wildcard here
}

// The bounds leave out only cards over 2048 pixels both ways; all zero when nothing counts.
TEST(ReceiverInfo, BoundRect)
{
    CReceiverInfo info;
    auto rect = [&](int32_t sc, int32_t port, int32_t rcv) {
        const SRcvBoundRect b = info.GetBoundRect(sc, port, rcv);
        return std::vector<int32_t>{b.left, b.top, b.right, b.bottom};
    };
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0}), rect(-1, -1, -1));

    // The last four numbers are left, top, width and height, so this card spans 128 to 228 across
    // and 64 to 114 down.
    info.AddReceiver(NewCardAt(0, 0, 0, 128, 64, 100, 50));
    info.AddReceiver(NewCardAt(0, 0, 1, 0, 5000, 3000, 3000));  // both over 2048: left out
    info.AddReceiver(NewCardAt(0, 1, 0, 20, 100, 3000, 10));    // only the width: counts
    info.AddReceiver(NewCardAt(0, 1, 1, 300, -28480, 10, 2049)); // only the height: counts
    // Exactly 2048 is not over the limit, so this card counts; its right edge is 5 + 2048 = 2053
    // and its bottom edge 6 + 2048 = 2054.
    info.AddReceiver(NewCardAt(1, 0, 0, 5, 6, 2048, 2048));

    // Each side may come from a different card: left 5 and bottom 2054 from the card on sending
    // card 1, right 20 + 3000 = 3020 from the wide card, and top -28480 from the tall one.
    EXPECT_EQ((std::vector<int32_t>{5, -28480, 3020, 2054}), rect(-1, -1, -1));
    // 255 stands for every port and 0xFFFF for every card here. Without sending card 1 the left
    // edge becomes 20 and the bottom edge 64 + 50 = 114.
    EXPECT_EQ((std::vector<int32_t>{20, -28480, 3020, 114}), rect(0, 255, 0xFFFF));
    EXPECT_EQ((std::vector<int32_t>{128, 64, 228, 114}), rect(0, 0, -1));
    // A card is selected, but it is the one left out for its size, so the answer is the same as
    // for no card at all.
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0}), rect(0, 0, 1));
    EXPECT_EQ((std::vector<int32_t>{5, 6, 2053, 2054}), rect(1, 0xFFFF, 0));
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0}), rect(2, -1, -1));
}

// The load code as one table: no card, unknown types, the smallest code, the
// type rules when a zero code was seen, and the fall-through.
TEST(ReceiverInfo, MaxLoadCode)
{
    // One card of a case. Its card number is not listed, since the loop below hands the numbers
    // out.
    struct CardRow {
        int32_t port;
        int32_t type;
        int32_t code; // 0-15: bits 2-3 from the load-code byte, bits 0-1 from the extended flags
    };
    struct Case {
        const char* what;
        std::vector<CardRow> cards;
        int32_t port; // the query's port (scIndex and rcvIndex -1)
        // The results expected with the last argument of GetMaxLoadCode set to 1 and to 0.
        int32_t withFlag, withoutFlag;
    } cases[] = {
        {"no card", {}, -1, 0x10000, 0x20000},
        {"smallest (code + 1) x 65536", {{0, 20, 4}, {0, 20, 2}, {0, 20, 15}}, -1, 0x30000, 0x30000},
        {"only type 68", {{0, 68, 4}, {0, 68, 0}}, -1, 0x80000, 0x80000},
        {"no selected card", {{0, 20, 4}}, 3, 0x80000, 0x80000},
        {"zero, type 29", {{0, 29, 0}}, -1, 0x20000, 0x30000},
        {"zero, type 45", {{0, 45, 0}, {0, 45, 3}}, -1, 0x18000, 0x20000},
        {"zero, set A", {{0, 47, 0}, {0, 52, 1}}, -1, 0x30000, 0x40000},
        {"zero, 53 is set A first", {{0, 53, 0}}, -1, 0x30000, 0x40000},
        {"zero, set B", {{0, 55, 0}, {0, 64, 0}}, -1, 0x40000, 0x40000},
        {"zero, set C", {{0, 56, 0}, {0, 59, 0}}, -1, 0x20000, 0x20000},
        {"zero, mixed types fall through", {{0, 29, 0}, {0, 45, 0}}, -1, 0x10000, 0x20000},
        {"zero beats a candidate", {{0, 20, 0}, {0, 20, 5}}, -1, 0x10000, 0x20000},
        {"other ports count for the codes", {{0, 29, 3}, {1, 20, 0}}, 0, 0x20000, 0x30000},
        {"other ports' codes, no zero", {{0, 29, 3}, {1, 20, 1}}, 0, 0x20000, 0x20000},
    };
    // The port narrows the cards whose types are tested, but the codes are taken from more than
    // that port. In the row with type 29 on port 0 and a zero code on port 1, the zero brings in
    // the type rules, and these then see only type 29. With code 1 on port 1 instead, the result
    // is (1 + 1) x 65536 = 0x20000.
    for (const Case& c : cases) {
        CReceiverInfo info;
        int32_t rcv = 0;
        for (const CardRow& row : c.cards) {
            // The card number goes up for every row, also across ports. Repeated numbers on one
            // port would make a card replace the one before it and drop its code from the case.
            SRcvCardRecord* r = Card(0, row.port, rcv++, row.type);
            // Both halves of the code are stored one bit up, in bits 1 and 2 of their byte. Code 4
            // gives 2 here and 0 in the extended flags; code 15 gives 6 in both.
            r->bytes[kLoadCodeBits] = uint8_t(((row.code >> 2) & 3) << 1);
            r->bytes[kExtFlags] = uint8_t((row.code & 3) << 1);
            info.AddReceiver(r);
        }
        EXPECT_EQ(c.withFlag, info.GetMaxLoadCode(-1, c.port, -1, 1)) << c.what;
        EXPECT_EQ(c.withoutFlag, info.GetMaxLoadCode(-1, c.port, -1, 0)) << c.what;
    }
}

// The predicates: what an empty store, a store with no selected card, a
// selection where every card passes and one where a card fails give.
TEST(ReceiverInfo, Predicates)
{
    using Info = CReceiverInfo;
    using Set = std::function<void(SRcvCardRecord&)>;
    // An empty store and a selection without cards are listed apart because some predicates
    // differ: IsAllExtFlag4 gives 0 for the first and 1 for the second. GetCapBit2 gives 0 for
    // both.
    struct Case {
        const char* what;
        std::function<int32_t(Info&, int32_t sc)> op;
        int32_t emptyStore;
        int32_t noSelection;
        Set pass; // makes a card pass
        Set fail; // makes a card fail
    };
    // The captures are by value because the returned function is called long after offset and v
    // are gone.
    auto setByte = [](size_t offset, uint8_t v) { return Set([=](SRcvCardRecord& r) { r.bytes[offset] = v; }); };
    auto setType = [](int32_t type) { return Set([=](SRcvCardRecord& r) { SetI32(r, kTypeCode, type); }); };
    // The failing flag bytes often set every bit but the tested one, such as 0xBF against 0x40, so
    // a test of the wrong bit is caught. Both IsAllFeature6 rows set the same bit and differ only
    // in type, 28 against 27, so there the type decides.
    const Case cases[] = {
        {"IsAllUnknownType", [](Info& i, int32_t sc) { return i.IsAllUnknownType(sc, -1); }, 1, 1, setType(68),
         setType(20)},
        {"IsAllClassC", [](Info& i, int32_t sc) { return i.IsAllClassC(sc, -1); }, 1, 1, setByte(kClassC, 1),
         setByte(kClassC, 0)},
        {"IsAllFeature6", [](Info& i, int32_t sc) { return i.IsAllFeature6(sc, -1); }, 1, 1,
         [](SRcvCardRecord& r) { SetI32(r, kTypeCode, 28); r.bytes[kFeatureFlags] = 0x40; },
         [](SRcvCardRecord& r) { SetI32(r, kTypeCode, 27); r.bytes[kFeatureFlags] = 0x40; }},
        {"IsAllExtFlag6", [](Info& i, int32_t sc) { return i.IsAllExtFlag6(sc, -1); }, 1, 1, setByte(kExtFlags, 0x40),
         setByte(kExtFlags, 0xBF)},
        {"IsAllExtFlag4", [](Info& i, int32_t sc) { return i.IsAllExtFlag4(sc, -1); }, 0, 1, setByte(kExtFlags, 0x10),
         setByte(kExtFlags, 0xEF)},
        {"IsAllFeature7", [](Info& i, int32_t sc) { return i.IsAllFeature7(sc, -1); }, 1, 1,
         setByte(kFeatureFlags, 0x80), setByte(kFeatureFlags, 0x7F)},
        {"IsAllExtFlag5", [](Info& i, int32_t sc) { return i.IsAllExtFlag5(sc, -1); }, 0, 1, setByte(kExtFlags, 0x20),
         setByte(kExtFlags, 0xDF)},
        {"IsAllCapBit1Ex", [](Info& i, int32_t sc) { return i.IsAllCapBit1Ex(sc, -1); }, 0, 1, setByte(kCapBit1, 1),
         setByte(kCapBit1, 0)},
        {"IsAllCapBit2", [](Info& i, int32_t sc) { return i.IsAllCapBit2(sc, -1); }, 0, 1, setByte(kCapBit2, 1),
         setByte(kCapBit2, 0)},
        {"IsAllSupportVirtualCali", [](Info& i, int32_t sc) { return i.IsAllSupportVirtualCali(sc, -1); }, 0, 1,
         setByte(kCapBit4, 1), setByte(kCapBit4, 0)},
        {"GetCapBit2 all", [](Info& i, int32_t sc) { return i.GetCapBit2(sc, -1, -1); }, 0, 0, setByte(kCapBit2, 1),
         setByte(kCapBit2, 0)},
        {"IsAllType29", [](Info& i, int32_t sc) { return i.IsAllType29(sc, -1, -1); }, 1, 1, setType(29), setType(30)},
        {"IsAllType45", [](Info& i, int32_t sc) { return i.IsAllType45(sc, -1, -1); }, 1, 1, setType(45), setType(29)},
        {"IsAllTypeSetA", [](Info& i, int32_t sc) { return i.IsAllTypeSetA(sc, -1, -1); }, 1, 1, setType(51),
         setType(55)},
        {"IsAllTypeSetB", [](Info& i, int32_t sc) { return i.IsAllTypeSetB(sc, -1, -1); }, 1, 1, setType(64),
         setType(47)},
        {"IsAllTypeSetC", [](Info& i, int32_t sc) { return i.IsAllTypeSetC(sc, -1, -1); }, 1, 1, setType(56),
         setType(53)},
    };
    for (const Case& c : cases) {
        CReceiverInfo info;
        EXPECT_EQ(c.emptyStore, c.op(info, -1)) << c.what << " on an empty store";
        SRcvCardRecord* a = Card(0, 0, 0);
        SRcvCardRecord* b = Card(0, 0, 1);
        SRcvCardRecord* other = Card(1, 0, 0);
        c.pass(*a);
        c.pass(*b);
        // This card lets one store serve several checks: a query for sending card 0 must not see
        // it, while a query for -1 must fail because of it.
        c.fail(*other); // another sending card: outside the selection of sc 0
        info.AddReceiver(a);
        info.AddReceiver(b);
        info.AddReceiver(other);
        // The store holds three cards but none on sending card 5, so this is the empty selection
        // and not the empty store.
        EXPECT_EQ(c.noSelection, c.op(info, 5)) << c.what << " with no selected card";
        EXPECT_EQ(1, c.op(info, 0)) << c.what << " when every selected card passes";
        EXPECT_EQ(0, c.op(info, -1)) << c.what << " when a selected card fails";
        // The second card is made to fail, not the first, so a predicate that looks only at the
        // first card is caught. The record is already in the store and is changed in place.
        c.fail(*b);
        EXPECT_EQ(0, c.op(info, 0)) << c.what << " when the second card fails";
    }
}

// The predicates over the whole store and the per-card forms.
TEST(ReceiverInfo, WholeStoreAndPerCardPredicates)
{
    CReceiverInfo info;
    EXPECT_EQ(0, info.IsAllCapBit1());
    EXPECT_EQ(0, info.GetFirstExtFlag5());
    EXPECT_EQ(0, info.GetCapBit2(-1, -1, 3));

    SRcvCardRecord* first = Card(0, 0, 0);
    SRcvCardRecord* second = Card(0, 1, 3);
    first->bytes[kCapBit1] = 1;
    first->bytes[kExtFlag5] = 1;
    second->bytes[kCapBit2] = 1;
    // Added in reverse on purpose. GetFirstExtFlag5 must read the first card in key order, which
    // is (0, 0, 0) and not the one added first.
    info.AddReceiver(second);
    info.AddReceiver(first);
    EXPECT_EQ(0, info.IsAllCapBit1());
    EXPECT_EQ(1, info.GetFirstExtFlag5());
    // Now both cards have the bit, and the answer turns from 0 to 1 without a new add.
    second->bytes[kCapBit1] = 1;
    EXPECT_EQ(1, info.IsAllCapBit1());

    // With a card number given, the answer is that card's own bit: card 3 has it, card 0 lacks it
    // and card 7 does not exist, which gives 0 as well.
    EXPECT_EQ(1, info.GetCapBit2(-1, -1, 3));
    EXPECT_EQ(0, info.GetCapBit2(-1, -1, 0));
    EXPECT_EQ(0, info.GetCapBit2(-1, -1, 7));
    // -1 asks about all selected cards, and card 0 lacks the bit. The next line narrows the
    // selection to port 1, where the only card has it.
    EXPECT_EQ(0, info.GetCapBit2(-1, -1, -1));
    EXPECT_EQ(1, info.GetCapBit2(0, 1, -1));
    EXPECT_EQ(0, info.GetCapBit2(0, 1, 0xFFFF)); // 0xFFFF names a card here

    // FPGA versions: cards with feature bit 3 or flag A are skipped; the others
    // need flag B or a major version of 2 or at least 10.
    struct Fpga {
        int32_t major;
        uint8_t classA, classB, features;
        int32_t ok;
    } fpga[] = {{3, 0, 0, 0, 0}, {2, 0, 0, 0, 1}, {10, 0, 0, 0, 1}, {9, 0, 0, 0, 0}, {3, 0, 1, 0, 1},
                {3, 1, 0, 0, 1}, {3, 0, 0, 0x08, 1}, {3, 0, 0, 0xF7, 0}};
    // The rows sit on both sides of the limits: major 9 fails and 10 passes. Features 0x08 excuses
    // a card with major 3, while 0xF7, every bit but that one, does not.
    for (const Fpga& f : fpga) {
        CReceiverInfo one;
        SRcvCardRecord* r = Card(0, 0, 0);
        SetI32(*r, kFpgaMajor, f.major);
        r->bytes[kClassA] = f.classA;
        r->bytes[kClassB] = f.classB;
        r->bytes[kFeatureFlags] = f.features;
        one.AddReceiver(r);
        EXPECT_EQ(f.ok, one.IsAllFpgaVersionOk(-1, -1)) << f.major << " " << int(f.features);
        // No card is on sending card 3, so the answer is 1 even in the rows where the card itself
        // fails.
        EXPECT_EQ(1, one.IsAllFpgaVersionOk(3, -1));
    }
    EXPECT_EQ(1, CReceiverInfo().IsAllFpgaVersionOk(-1, -1));
}

// Module-state records: kept in the order added, one per key (the old one freed),
// looked up with each operation's wildcards, removed and cleared.
TEST(ReceiverInfo, ModuleStates)
{
    CReceiverInfo info;
    EXPECT_EQ(0, info.AddModuleState(nullptr));
    auto* a = Module<SRcvModuleStateRecord>(0, 1, 2);
    // Gives the record heap memory of its own, so replacing it below also has to release its
    // entries.
    a->entries.resize(3);
    auto* b = Module<SRcvModuleStateRecord>(0, 0, 0);
    auto* c = Module<SRcvModuleStateRecord>(1, 0, 0);
    EXPECT_EQ(1, info.AddModuleState(a));
    EXPECT_EQ(1, info.AddModuleState(b));
    EXPECT_EQ(1, info.AddModuleState(c));
    // Index 1 is b although its key is lower than that of a: unlike the cards, module states are
    // not sorted.
    EXPECT_EQ(b, info.GetModuleStateInfo(1));
    auto* a2 = Module<SRcvModuleStateRecord>(0, 1, 2);
    // The pointer a is dead from here on. The new record goes to the end and does not take the old
    // one's place, so b and c move up to indexes 0 and 1.
    EXPECT_EQ(1, info.AddModuleState(a2)); // a is freed, a2 goes last
    // Adding the held record again succeeds and neither frees nor duplicates it.
    EXPECT_EQ(1, info.AddModuleState(a2));
    EXPECT_EQ(3, info.GetModuleCount());
    EXPECT_EQ(b, info.GetModuleStateInfo(0));
    EXPECT_EQ(c, info.GetModuleStateInfo(1));
    EXPECT_EQ(a2, info.GetModuleStateInfo(2));
    EXPECT_EQ(nullptr, info.GetModuleStateInfo(3));
    EXPECT_EQ(nullptr, info.GetModuleStateInfo(-1));

    EXPECT_EQ(2, info.GetModuleCountEx(0, -1));
    EXPECT_EQ(2, info.GetModuleCountEx2(-1, 0));
    // For module counts 255 names a port, whereas GetCountEx for cards takes it as every port.
    EXPECT_EQ(0, info.GetModuleCountEx(0, 255));
    // This look-up takes 0xFFFF as a wildcard, while FindModuleStateInfo on the next line takes it
    // as an ordinary key and finds nothing. The two cannot be swapped without checking the keys
    // that callers pass.
    EXPECT_EQ(a2, info.GetModuleStateInfoEx(0xFFFF, 1, 0xFFFF));
    EXPECT_EQ(nullptr, info.FindModuleStateInfo(0xFFFF, 1, 2));
    EXPECT_EQ(a2, info.FindModuleStateInfo(-1, 1, -1));
    std::vector<SRcvModuleStateRecord*> found;
    info.FindModuleStates(0, 0xFFFF, -1, found);
    EXPECT_EQ((std::vector<SRcvModuleStateRecord*>{b, a2}), found);

    // Unlike RemoveReceivers, the answer tells whether a record was removed: 0 when none matched.
    // The next call removes b and a2, so neither pointer may be used after it.
    EXPECT_EQ(0, info.RemoveModuleStates(2, -1, -1));
    EXPECT_EQ(1, info.RemoveModuleStates(0, -1, -1));
    EXPECT_EQ(1, info.GetModuleCount());
    EXPECT_EQ(0, info.RemoveModuleStatesEx(0, -1, -1));
    EXPECT_EQ(1, info.RemoveModuleStatesEx(-1, 0, 0));
    // Gives the clear something to free, since the remove above has emptied the list.
    info.AddModuleState(Module<SRcvModuleStateRecord>(4, 4, 4));
    EXPECT_EQ(1, info.ClearModuleStateData());
    EXPECT_EQ(0, info.GetModuleCount());
}

// The six module-data lists share one behaviour: order added, replace by key,
// index look-up, the find with 0xFFFF as a wildcard and the Ex find without,
// removes that tell whether they deleted, clear.
TEST(ReceiverInfo, ModuleDataLists)
{
    using Info = CReceiverInfo;
    using Rec = SRcvModuleDataRecord;
    // One row per list, made of member pointers, so the loop below runs the same steps on all of
    // them. A null find or removeEx means that the list is not tested for that call, and the loop
    // skips it.
    struct List {
        const char* name;
        int32_t (Info::*add)(Rec*);
        Rec* (Info::*at)(int32_t);
        Rec* (Info::*find)(int32_t, int32_t, int32_t);
        Rec* (Info::*findEx)(int32_t, int32_t, int32_t);
        int32_t (Info::*remove)(int32_t, int32_t, int32_t);
        int32_t (Info::*removeEx)(int32_t, int32_t, int32_t); // null: the list has one remove
        int32_t (Info::*clear)();
        bool removeTells; // the monitor removes always give 1
    } lists[] = {
        {"monitor", &Info::AddModuleMonitor, &Info::GetModuleMonitorInfo, nullptr, &Info::GetModuleMonitorInfoEx,
         &Info::RemoveModuleMonitors, &Info::RemoveModuleMonitorsEx, &Info::ClearModuleMonitorData, false},
        {"cabinet", &Info::AddModuleCabinet, &Info::GetModuleCabinetInfo, &Info::FindModuleCabinetInfo,
         &Info::FindModuleCabinetInfoEx, &Info::RemoveModuleCabinets, &Info::RemoveModuleCabinetsEx,
         &Info::ClearModuleCabinetData, true},
        {"max bright", &Info::AddModuleMaxBright, &Info::GetModuleMaxBrightInfo, &Info::FindModuleMaxBrightInfo,
         &Info::FindModuleMaxBrightInfoEx, &Info::RemoveModuleMaxBrights, &Info::RemoveModuleMaxBrightsEx,
         &Info::ClearModuleMaxBrightData, true},
        {"uid", &Info::AddModuleUID, &Info::GetModuleUIDInfo, &Info::FindModuleUIDInfo, &Info::FindModuleUIDInfoEx,
         &Info::RemoveModuleUIDs, nullptr, &Info::ClearModuleUIDData, true},
        {"origin gamut", &Info::AddModuleOriginGamut, &Info::GetModuleOriginGamutInfo,
         &Info::FindModuleOriginGamutInfo, &Info::FindModuleOriginGamutInfoEx, &Info::RemoveModuleOriginGamuts,
         &Info::RemoveModuleOriginGamutsEx, &Info::ClearModuleOriginGamutData, true},
        {"after gamut", &Info::AddModuleAfterGamut, &Info::GetModuleAfterGamutInfo, &Info::FindModuleAfterGamutInfo,
         &Info::FindModuleAfterGamutInfoEx, &Info::RemoveModuleAfterGamuts, nullptr, &Info::ClearModuleAfterGamutData,
         true},
    };
    for (const List& l : lists) {
        // A new store for each list keeps the records of one row out of the next, and its
        // destruction releases whatever the steps leave behind.
        CReceiverInfo info;
        EXPECT_EQ(0, (info.*l.add)(nullptr)) << l.name;
        Rec* a = Module<Rec>(0, 1, 2);
        // With data of its own, the replaced record must give back its buffer as well as itself.
        a->data.assign(40, 1);
        a->count = 2;
        Rec* b = Module<Rec>(0, 0, 0);
        Rec* c = Module<Rec>(1, 0, 0);
        for (Rec* r : {a, b, c})
            EXPECT_EQ(1, (info.*l.add)(r)) << l.name;
        // Same key as a, so a is freed and a2 is appended. The order becomes b, c, a2, as the
        // index checks below expect.
        Rec* a2 = Module<Rec>(0, 1, 2);
        EXPECT_EQ(1, (info.*l.add)(a2)) << l.name; // a is freed
        EXPECT_EQ(1, (info.*l.add)(a2)) << l.name;
        EXPECT_EQ(b, (info.*l.at)(0)) << l.name;
        EXPECT_EQ(c, (info.*l.at)(1)) << l.name;
        EXPECT_EQ(a2, (info.*l.at)(2)) << l.name;
        EXPECT_EQ(nullptr, (info.*l.at)(3)) << l.name;
        EXPECT_EQ(nullptr, (info.*l.at)(-1)) << l.name;

        if (l.find) {
            // Only a2 is on port 1, so it is the match once 0xFFFF opens the other two keys.
            EXPECT_EQ(a2, (info.*l.find)(0xFFFF, 1, 0xFFFF)) << l.name;
            EXPECT_EQ(c, (info.*l.find)(1, -1, -1)) << l.name;
        }
        // Here 0xFFFF names a sending card that no record has. Only -1 opens a key, as the next
        // line shows, and 255 names a port.
        EXPECT_EQ(nullptr, (info.*l.findEx)(0xFFFF, 1, 2)) << l.name;
        EXPECT_EQ(a2, (info.*l.findEx)(-1, 1, -1)) << l.name;
        EXPECT_EQ(nullptr, (info.*l.findEx)(0, 255, -1)) << l.name;

        // No record is on sending card 5. Most lists answer 0, but the monitor list answers 1, so
        // its result cannot be used to tell whether something was deleted.
        EXPECT_EQ(l.removeTells ? 0 : 1, (info.*l.remove)(5, -1, -1)) << l.name;
        // Removes both b and a2, the first and the last record, which leaves c alone at index 0.
        EXPECT_EQ(1, (info.*l.remove)(0, -1, -1)) << l.name;
        EXPECT_EQ(c, (info.*l.at)(0)) << l.name;
        EXPECT_EQ(nullptr, (info.*l.at)(1)) << l.name;
        if (l.removeEx) {
            // Takes out c, the last record, so the line after the check adds a new one for the
            // clear to work on. A list without this remove still holds c at that point.
            EXPECT_EQ(1, (info.*l.removeEx)(1, 0, -1)) << l.name;
            EXPECT_EQ(nullptr, (info.*l.at)(0)) << l.name;
            (info.*l.add)(Module<Rec>(3, 3, 3));
        }
        EXPECT_EQ(1, (info.*l.clear)()) << l.name;
        EXPECT_EQ(nullptr, (info.*l.at)(0)) << l.name;
    }
    // The monitor list's second find is the same search.
    CReceiverInfo info;
    // Keys 2, 3, 4 are all different, so a search that mixed up two of them would miss the record.
    Rec* m = Module<Rec>(2, 3, 4);
    info.AddModuleMonitor(m);
    EXPECT_EQ(m, info.FindModuleMonitorByCard(-1, 3, -1));
    EXPECT_EQ(nullptr, info.FindModuleMonitorByCard(0xFFFF, 3, 4));
}

// A module record added with -1 in a key replaces the records that key selects, as the list's remove does.
TEST(ReceiverInfo, ModuleAddWithWildcardKey)
{
    CReceiverInfo info;
    info.AddModuleCabinet(Module<SRcvModuleDataRecord>(0, 1, 0));
    info.AddModuleCabinet(Module<SRcvModuleDataRecord>(0, 1, 1));
    info.AddModuleCabinet(Module<SRcvModuleDataRecord>(0, 2, 0));
    // The -1 selects (0, 1, 0) and (0, 1, 1), and both are freed. The record on port 2 stays and
    // moves to index 0, and the new one follows at index 1. A card record with such a key is
    // refused instead.
    SRcvModuleDataRecord* all = Module<SRcvModuleDataRecord>(0, 1, -1);
    info.AddModuleCabinet(all);
    EXPECT_EQ(2, info.GetModuleCabinetInfo(0)->portIndex);
    EXPECT_EQ(all, info.GetModuleCabinetInfo(1));
    EXPECT_EQ(nullptr, info.GetModuleCabinetInfo(2));
}

// The slots without effect answer 0 and change nothing.
TEST(ReceiverInfo, SlotsWithoutEffect)
{
    CReceiverInfo info;
    AddSix(info);
    // The two lists are filled so that a slot that did remove or clear something would show in the
    // checks at the end.
    info.AddModuleUID(Module<SRcvModuleDataRecord>(0, 0, 0));
    info.AddModuleAfterGamut(Module<SRcvModuleDataRecord>(0, 0, 0));
    EXPECT_EQ(0, info.Reserved74(0, 0, 0));
    // With -1 in every key, a real remove would empty its list, which makes this the strictest
    // call to try.
    EXPECT_EQ(0, info.Reserved80(-1, -1, -1));
    EXPECT_EQ(0, info.Reserved82());
    EXPECT_EQ(0, info.Reserved91());
    EXPECT_EQ(6, info.GetCount());
    EXPECT_NE(nullptr, info.GetModuleUIDInfo(0));
    EXPECT_NE(nullptr, info.GetModuleAfterGamutInfo(0));
}

// The interface keeps its slot order (callers in other libraries rely on it).
TEST(ReceiverInfo, InterfaceSlots)
{
    using tqtest::Slot;
    // The slot is the position of the method in the virtual table. A method inserted or moved in
    // the interface shifts all later ones, and a library built against the old order would then
    // call the wrong method, so a changed number here breaks callers.
    EXPECT_EQ(0, Slot(&IReceiverInfo::IsAllUnknownType));
    EXPECT_EQ(14, Slot(&IReceiverInfo::GetMaxLoadCode));
    EXPECT_EQ(19, Slot(&IReceiverInfo::GetTypeNameAndVersion));
    EXPECT_EQ(23, Slot(&IReceiverInfo::GetBoundRect));
    EXPECT_EQ(32, Slot(&IReceiverInfo::GetModuleCabinetInfo));
    EXPECT_EQ(46, Slot(&IReceiverInfo::FindModuleAfterGamutInfoEx));
    // The virtual destructor takes two slots in the table, so the numbering jumps from 46 to 49.
    EXPECT_EQ(49, Slot(&IReceiverInfo::FindModuleStateInfo)); // the destructor pair at 47 and 48
    EXPECT_EQ(50, Slot(&IReceiverInfo::AddReceiver));
    EXPECT_EQ(58, Slot(&IReceiverInfo::RemoveReceivers));
    EXPECT_EQ(74, Slot(&IReceiverInfo::Reserved74));
    EXPECT_EQ(80, Slot(&IReceiverInfo::Reserved80));
    EXPECT_EQ(83, Slot(&IReceiverInfo::FindReceivers2));
    EXPECT_EQ(90, Slot(&IReceiverInfo::FindModuleStates));
    // Checking slots near both ends and at points between narrows down where a shift began: the
    // first wrong number lies just after it.
    EXPECT_EQ(91, Slot(&IReceiverInfo::Reserved91));
}
