// Z-family information replies: the basic and detail reply parsers and the
// carry-over of detail fields between records.
#include "core/DeviceLink.h"
#include "processor/z/ProcessorZInfo.h"
#include "TQHVNDevice/ZProcessorRecord.h"

#include "support/AssertCapture.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One block of the given type whose header announces `announced` bytes
// (its own length when 0); the payload is zero.
Bytes InfoBlock(uint8_t type, size_t length, size_t announced = 0)
{
    // The block is at least the 8 header bytes long. Byte 4 is the type and bytes 6 and 7 hold the
    // length, low byte first, counting the header: 780 is 0x030C and is stored as 0x0C, 0x03.
    // Passing a different announced length is how the tests build broken chains.
    Bytes b(length, 0);
    const size_t field = announced ? announced : length;
    b[4] = type;
    b[6] = uint8_t(field);
    b[7] = uint8_t(field >> 8);
    return b;
}

// The Put helpers overwrite bytes in place, low byte first, and don't grow the vector, so the
// block must already be long enough. Offsets count from the start of the block, header included,
// which is the numbering the record's field names use.
void Put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

void Put64(Bytes& b, size_t at, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

void PutF32(Bytes& b, size_t at, float f)
{
    uint32_t v;
    // The bits are copied as they are; a cast would convert the float to a whole number.
    std::memcpy(&v, &f, 4);
    Put32(b, at, v);
}

// The blocks stay in the order given. That matters, because some results depend on which block
// comes first.
Bytes JoinInfo(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::unique_ptr<SZProcessorRecord> NewRecord() { return std::make_unique<SZProcessorRecord>(); }

int32_t ParseBasic(const Bytes& reply, SZProcessorRecord* r)
{
    // The basic parser is static and needs no object. It writes into the caller's record.
    return CProcessorZInfo::ParseDetectReply(reply.data(), reply.size(), r);
}

int32_t ParseDetail(const Bytes& reply, SZProcessorRecord* r)
{
    // The detail parser is a member, so a throwaway object with a default link is enough; the
    // record to fill is still passed in.
    CProcessorZInfo info(SDeviceLink{}, nullptr);
    return info.ParseDetailReply(reply.data(), reply.size(), r);
}

Bytes IdentityBlock(uint8_t typeCode)
{
    // 17 bytes is the header plus type code, version and the three list counts. The counts stay
    // zero, so no list entries follow.
    Bytes b = InfoBlock(1, 17);
    b[8] = typeCode;
    return b;
}

Bytes StatusBlock(uint64_t wordA, uint64_t wordB = 0)
{
    // The two flag words sit at bytes 8 and 16. The length of 114 makes byte 113 the last one,
    // which a later test sets and reads.
    Bytes b = InfoBlock(3, 114);
    Put64(b, 8, wordA);
    Put64(b, 16, wordB);
    return b;
}

// A port map block: d + e list-1 entries (value 100 + i, attribute i | 1),
// then, when given, the extra byte, the multiplier and list 2 (value 500 + i,
// attribute 0x80 | i).
Bytes PortMapBlock(uint8_t d, uint8_t e, int extra = -1, int m = -1, size_t list2Entries = 0)
{
    Bytes b = InfoBlock(7, 10);
    b[8] = d;
    b[9] = e;
    // Each entry is three bytes: a 16-bit value and an attribute. The high byte is always written
    // as 0, so the value 100 + i must stay below 256. The attributes are 1, 1, 3, 3 and so on.
    for (size_t i = 0; i < size_t(d) + e; ++i) {
        b.push_back(uint8_t(100 + i));
        b.push_back(0);
        b.push_back(uint8_t(i | 1));
    }
    // A negative argument leaves the byte out altogether, which is not the same as sending 0. The
    // multiplier is the byte after the extra one, so it can only be given together with it.
    if (extra >= 0)
        b.push_back(uint8_t(extra));
    if (m >= 0)
        b.push_back(uint8_t(m));
    for (size_t i = 0; i < list2Entries; ++i) {
        b.push_back(uint8_t(500 + i));
        b.push_back(uint8_t((500 + i) >> 8));
        b.push_back(uint8_t(0x80 | i));
    }
    // The length is written last, once the size is final; the header made at the start announced
    // only 10 bytes.
    Put16(b, 6, uint16_t(b.size()));
    return b;
}

bool SameBytes(const SZProcessorRecord& a, const SZProcessorRecord& b)
{
    // Compares the raw bytes, padding included. This works because the second record is always
    // made with memcpy from the first.
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

} // namespace

// Malformed and unusable replies give E_MALFORMED and leave the record
// exactly as it was.
TEST(ZInfoReply, MalformedRepliesLeaveRecordUntouched)
{
    // Valid by itself, as the last check of this test needs it to be. In the cases that join it
    // with a bad block, only the second block can be the reason for the failure.
    const Bytes name = InfoBlock(2, 138);
    struct Case {
        const char* what;
        Bytes reply;
    };
    // Three kinds of failure share one code. The chain may be broken: a length below 8, or one
    // past what is left. The blocks may be ones that don't count on their own, such as types 17
    // and 18 or the detail types. Or the only block is dropped for its length: 9 - 8 = 1 is no
    // whole 8-byte area, and 20 - 8 = 12 is no whole 16-byte entry.
    const Case cases[] = {
        {"reply of 8 bytes", Bytes(8, 0)},
        {"empty reply", Bytes()},
        {"first block announces 7 bytes", JoinInfo({InfoBlock(2, 8, 7), Bytes(20, 0)})},
        {"first block announces more than the reply", InfoBlock(2, 40, 41)},
        {"second block announces more than is left", JoinInfo({name, InfoBlock(3, 20, 21)})},
        {"second block announces fewer than 8", JoinInfo({name, InfoBlock(3, 20, 4)})},
        {"only a type-17 block", InfoBlock(17, 25)},
        {"only type-17 and type-18 blocks", JoinInfo({InfoBlock(17, 25), InfoBlock(18, 184)})},
        {"only detail blocks", JoinInfo({InfoBlock(19, 780), InfoBlock(44, 100)})},
        {"only a type-6 block of 9 bytes", InfoBlock(6, 9)},
        {"only a type-9 block of a broken length", InfoBlock(9, 20)},
    };
    for (const Case& c : cases) {
        auto record = NewRecord();
        // The fill is not zero, so a parser that clears the record before it fails is caught as
        // well.
        std::memset(record.get(), 0xA5, sizeof(*record));
        auto before = NewRecord();
        std::memcpy(before.get(), record.get(), sizeof(*record));
        EXPECT_EQ(ParseBasic(c.reply, record.get()), hvn::E_MALFORMED) << c.what;
        EXPECT_TRUE(SameBytes(*record, *before)) << c.what;
    }
    auto record = NewRecord();
    EXPECT_EQ(CProcessorZInfo::ParseDetectReply(nullptr, 40, record.get()), hvn::E_MALFORMED);
    // The reply is valid here, so the null record alone causes this other code.
    EXPECT_EQ(ParseBasic(name, nullptr), hvn::E_NULL_ARG);
}

// A type-2 block with 5 stray bytes after it parses; the trailing bytes are
// ignored and the naming group is filled.
TEST(ZInfoReply, NamingBlockWithTrailingBytes)
{
    Bytes b = InfoBlock(2, 138);
    std::memcpy(&b[8], "Hall A", 6);
    // Two flags share one byte: 0x03 has bits 0 and 1 set, and they become the two product-type
    // flags.
    b[104] = 0x03;
    std::memcpy(&b[105], "Custom-9", 8);
    b[121] = 0x77;
    // Byte 133 is 122 + 11, the entry checked below.
    b[133] = 0x66;
    // Five bytes are too few for another header, so the chain ends there without an error. With 8
    // or more left over, they would be read as a block and its length checked.
    const Bytes reply = JoinInfo({b, Bytes{1, 2, 3, 4, 5}});
    auto r = NewRecord();
    ASSERT_EQ(ParseBasic(reply, r.get()), 0);
    EXPECT_STREQ(r->naming.name, "Hall A");
    EXPECT_EQ(r->naming.productTypeFlag0, 1);
    EXPECT_EQ(r->naming.productTypeFlag1, 1);
    EXPECT_EQ(std::string(r->naming.customProductType, 8), "Custom-9");
    EXPECT_EQ(r->naming.byteAt121, 0x77);
    EXPECT_EQ(r->naming.bytesAt122[11], 0x66);
    EXPECT_EQ(r->typeCode, 0u);

    // A short naming block fills what it carries; the rest stays zero.
    Bytes shortName = InfoBlock(2, 12);
    std::memcpy(&shortName[8], "ABCD", 4);
    auto s = NewRecord();
    ASSERT_EQ(ParseBasic(shortName, s.get()), 0);
    EXPECT_EQ(std::string(s->naming.name), "ABCD");
    EXPECT_EQ(s->naming.productTypeFlag0, 0);
}

// The status block: port count capped at 44, the feature flags copied from
// their source bits (bit 32 inverted), the status fields from their bytes.
TEST(ZInfoReply, StatusBlockAndFeatureFlags)
{
    struct Case {
        const char* what;
        uint64_t wordA;
        uint64_t wordB;
        std::vector<size_t> setFlags; // offsets in SZFeatureFlags
    };
    // The expected flags are given as byte offsets in SZFeatureFlags. Bit 32 is stored inverted,
    // so a word of 0 sets notA32 and the rows that set bit 32 leave it at 0. The last row sets
    // bits that have no flag of their own: they remain readable only in the stored words.
    const Case cases[] = {
        {"word A = 0 sets only the inverse-A32 flag", 0, 0, {offsetof(SZFeatureFlags, notA32)}},
        {"bit 12 of word A", 1ull << 12, 0, {offsetof(SZFeatureFlags, a12), offsetof(SZFeatureFlags, notA32)}},
        {"bit 32 of word A clears the inverse flag", 1ull << 32, 0, {}},
        {"bits 0, 6, 63 of A and 47 of B", 1ull | (1ull << 6) | (1ull << 63) | (1ull << 32), 1ull << 47,
         {offsetof(SZFeatureFlags, a0), offsetof(SZFeatureFlags, a6), offsetof(SZFeatureFlags, a63),
          offsetof(SZFeatureFlags, b47)}},
        {"unlisted bits 2, 22, 40 of A and 0 of B set nothing", (1ull << 2) | (1ull << 22) | (1ull << 40) | (1ull << 32),
         1, {}},
    };
    for (const Case& c : cases) {
        Bytes b = StatusBlock(c.wordA, c.wordB);
        // 60 ports are announced and 44 are kept, the size of the record's port tables.
        b[32] = 60;
        auto r = NewRecord();
        ASSERT_EQ(ParseBasic(b, r.get()), 0) << c.what;
        EXPECT_EQ(r->status.portCount, 44) << c.what;
        EXPECT_EQ(uint64_t(r->status.wordA), c.wordA) << c.what;
        EXPECT_EQ(uint64_t(r->status.wordB), c.wordB) << c.what;
        // The group is read as an array of one-byte flags, so each flag can be checked, including
        // the ones that must stay 0. This needs the group to hold nothing but single bytes up to
        // kZFeatureFlagCount.
        const uint8_t* flags = reinterpret_cast<const uint8_t*>(&r->flags);
        for (size_t i = 0; i < kZFeatureFlagCount; ++i) {
            const bool expected = std::find(c.setFlags.begin(), c.setFlags.end(), i) != c.setFlags.end();
            EXPECT_EQ(flags[i], expected ? 1 : 0) << c.what << " flag index " << i;
        }
    }

    Bytes b = StatusBlock(0);
    b[32] = 8;
    // Stored low byte first, so block byte 36 receives 0x01, the highest part of the number.
    Put32(b, 33, 0x01020304);
    // The value is reduced to set or not set: 7 here and 9 at byte 108 both become 1, while the 0
    // at byte 113 stays 0.
    b[39] = 7;
    b[50] = 2;
    b[57] = 0xEE;
    b[58] = 3;
    Put32(b, 75, 0xA1B2C3D4);
    b[73] = 0x73;
    b[74] = 0x74;
    Put16(b, 101, 0xBEEF);
    b[108] = 9;
    b[110] = 0x6E;
    b[113] = 0;
    auto r = NewRecord();
    ASSERT_EQ(ParseBasic(b, r.get()), 0);
    EXPECT_EQ(r->status.portCount, 8);
    EXPECT_EQ(uint32_t(r->status.u32At33), 0x01020304u); // its last byte, block byte 36, is the fixed-rate flag
    EXPECT_EQ(r->status.byte39Set, 1);
    EXPECT_EQ(r->status.bitDepthCode, 2);
    EXPECT_EQ(r->status.byteAt57, 0xEE);
    EXPECT_EQ(r->status.frameRateIndex, 3);
    EXPECT_EQ(r->status.u32At75, 0xA1B2C3D4u);
    EXPECT_EQ(r->status.u16At101, 0xBEEF);
    EXPECT_EQ(r->statusByteAt73, 0x73);
    EXPECT_EQ(r->statusByteAt74, 0x74);
    EXPECT_EQ(r->statusByteAt110, 0x6E);
    EXPECT_EQ(r->statusByte108Set, 1);
    EXPECT_EQ(r->statusByte113Set, 0);
}

// The identity block: type code, version, and the three lists mapped entry
// by entry; counts above the record's 16 entries are cut without shifting
// the lists that follow.
TEST(ZInfoReply, IdentityBlockLists)
{
    // List A announces 18 entries, two more than the record holds, and lists B and C follow it.
    // This is the layout in which a wrong skip would show.
    const uint8_t a = 18, bcount = 1, c = 2;
    Bytes b = InfoBlock(1, 17);
    b[8] = 44;
    Put16(b, 9, 0x0132);
    b[11] = a;
    b[12] = bcount;
    b[13] = c;
    for (size_t i = 0; i < a; ++i) {
        // Entries of lists A and B are 20 bytes long, those of list C are 18. The lists follow
        // each other without gaps from byte 17 on.
        Bytes e(20, 0);
        // The first byte carries the entry index, so the checks can tell which entry ended up
        // where.
        e[0] = uint8_t(i);
        e[1] = 0x11;
        e[2] = 0x22;
        e[6] = 0x66;
        Put16(e, 13, uint16_t(0x1300 + i));
        e[15] = 0xFF; // not kept
        b.insert(b.end(), e.begin(), e.end());
    }
    Bytes eb(20, 0);
    eb[0] = 0xB0;
    Put16(eb, 7, 0x0807);
    Put32(eb, 9, 0x0C0B0A09);
    Put16(eb, 13, 0x0E0D);
    b.insert(b.end(), eb.begin(), eb.end());
    for (size_t i = 0; i < c; ++i) {
        Bytes e(18, 0);
        e[0] = uint8_t(0xC0 + i);
        e[1] = 0xC1;
        Put16(e, 2, 0x0302);
        b.insert(b.end(), e.begin(), e.end());
    }
    // The full length is 17 + 18 * 20 + 20 + 2 * 18 = 433 bytes.
    Put16(b, 6, uint16_t(b.size()));
    auto r = NewRecord();
    ASSERT_EQ(ParseBasic(b, r.get()), 0);
    EXPECT_EQ(r->typeCode, 44u);
    EXPECT_EQ(r->firmwareVersion, 0x0132);
    // The count is cut to 16, so it can be used directly as an index limit for the record's list.
    EXPECT_EQ(r->listACount, 16);
    EXPECT_EQ(r->listBCount, 1);
    EXPECT_EQ(r->listCCount, 2);
    EXPECT_EQ(r->listA[15].byteAt0, 15);
    EXPECT_EQ(r->listA[3].reserved1, 0);
    EXPECT_EQ(r->listA[3].u16At1, 0x2211);
    EXPECT_EQ(r->listA[3].byteAt6, 0x66);
    EXPECT_EQ(r->listA[3].u16At13, 0x1303);
    // List B starts at 17 + 18 * 20 = 377. If the parser moved on by the 16 kept entries only, it
    // would start at 337 and read entry 16 of list A.
    EXPECT_EQ(r->listB[0].byteAt0, 0xB0);
    EXPECT_EQ(r->listB[0].u16At7, 0x0807);
    EXPECT_EQ(r->listB[0].u32At9, 0x0C0B0A09u);
    EXPECT_EQ(r->listB[0].u16At13, 0x0E0D);
    EXPECT_EQ(r->listC[1].byteAt0, 0xC1);
    EXPECT_EQ(r->listC[1].byteAt1, 0xC1);
    EXPECT_EQ(r->listC[1].u16At2, 0x0302);

    // Lists announced past the end of the block read as zero.
    Bytes shortBlock = InfoBlock(1, 17);
    // Two entries of 20 bytes are announced, but only one byte follows. The count stays 2, the
    // first entry gets its first byte and the rest reads as zero, so a count doesn't prove that an
    // entry arrived in full.
    shortBlock[11] = 2;
    shortBlock.push_back(0x42);
    Put16(shortBlock, 6, uint16_t(shortBlock.size()));
    auto s = NewRecord();
    ASSERT_EQ(ParseBasic(shortBlock, s.get()), 0);
    EXPECT_EQ(s->listACount, 2);
    EXPECT_EQ(s->listA[0].byteAt0, 0x42);
    EXPECT_EQ(s->listA[0].u16At1, 0);
    EXPECT_EQ(s->listA[1].byteAt0, 0);
}

// The port map variants, each read with the type code and flag A3 the
// reply carries (wherever the blocks stand in the reply).
TEST(ZInfoReply, PortMapVariants)
{
    const uint64_t a3 = 1ull << 3;
    struct Case {
        const char* what;
        uint8_t typeCode;
        uint64_t wordA;
        Bytes map;
        uint8_t count1, count2, count3;
        std::vector<uint16_t> values; // the used ports, in order; the rest stay 0
        uint8_t extra;
    };
    // count1 is d, count2 is e, and count3 is e times the multiplier, which is 10 if the block has
    // none: e = 2 gives 20, and m = 3 with e = 1 gives 3. For types 51 and 56 with A3, list 2
    // fills the first count3 ports and list 1 goes on from its entry d: 500 to 503, then 102 and
    // 103. If list 2 is short, its places stay 0 and list 1 still starts after them. For type 21
    // with A3 the count is 4, not 9 * 2 = 18.
    const Case cases[] = {
        {"d=4 e=2 no tail, type 30", 30, 0, PortMapBlock(4, 2), 4, 2, 20, {100, 101, 102, 103, 104, 105}, 0},
        {"tail with m=3, type 30", 30, 0, PortMapBlock(2, 1, 0x5A, 3), 2, 1, 3, {100, 101, 102}, 0x5A},
        {"extra byte only keeps m=10", 30, 0, PortMapBlock(1, 1, 0x33), 1, 1, 10, {100, 101}, 0x33},
        {"A3, type 51: list 2 then list 1 from d", 51, a3, PortMapBlock(2, 2, 1, 2, 4), 2, 2, 4,
         {500, 501, 502, 503, 102, 103}, 1},
        {"A3, type 56, list 2 shorter than announced", 56, a3, PortMapBlock(1, 1, 0, 3, 1), 1, 1, 3,
         {500, 0, 0, 101}, 0},
        {"type 51 without A3 is a plain map", 51, 0, PortMapBlock(2, 2, 1, 2, 4), 2, 2, 4, {100, 101, 102, 103}, 1},
        {"type 54: only list 1's first d", 54, a3, PortMapBlock(3, 2, 7, 4), 3, 0, 0, {100, 101, 102}, 7},
        {"type 61: only list 1's first d", 61, 0, PortMapBlock(2, 2), 2, 0, 0, {100, 101}, 0},
        {"type 21 without A3", 21, 0, PortMapBlock(3, 2), 3, 0, 0, {100, 101, 102}, 0},
        {"type 21 with A3", 21, a3, PortMapBlock(3, 2, 0, 9), 3, 2, 4, {100, 101, 102, 103, 104}, 0},
    };
    for (const Case& c : cases) {
        // Type code and flag A3 come from other blocks, which may stand after the map. The map can
        // therefore be worked out only once the whole chain has been read, and both orders must
        // give the same record.
        for (bool mapFirst : {false, true}) {
            const Bytes reply = mapFirst ? JoinInfo({c.map, StatusBlock(c.wordA), IdentityBlock(c.typeCode)})
                                         : JoinInfo({IdentityBlock(c.typeCode), StatusBlock(c.wordA), c.map});
            auto r = NewRecord();
            ASSERT_EQ(ParseBasic(reply, r.get()), 0) << c.what;
            const SZPortMap& m = r->portMap;
            EXPECT_EQ(m.count1, c.count1) << c.what << " map first " << mapFirst;
            EXPECT_EQ(m.count2, c.count2) << c.what << " map first " << mapFirst;
            EXPECT_EQ(m.count3, c.count3) << c.what << " map first " << mapFirst;
            EXPECT_EQ(m.extraByte, c.extra) << c.what;
            for (size_t i = 0; i < kZPortCapacity; ++i) {
                const uint16_t expected = i < c.values.size() ? c.values[i] : 0;
                EXPECT_EQ(m.values[i], expected) << c.what << " port " << i << " map first " << mapFirst;
                // The value tells which list an entry came from: 500 and up is list 2 with
                // attribute 0x80 | i, 100 and up is list 1 with i | 1. A value must travel with
                // the attribute of its own entry.
                if (expected >= 500) {
                    EXPECT_EQ(m.attributes[i], 0x80 | (expected - 500)) << c.what << " port " << i;
                } else if (expected >= 100) {
                    EXPECT_EQ(m.attributes[i], (expected - 100) | 1) << c.what << " port " << i;
                } else {
                    EXPECT_EQ(m.attributes[i], 0) << c.what << " port " << i;
                }
            }
            // The attribute table has one entry more than there are ports, and a port map never
            // fills it.
            EXPECT_EQ(m.attributes[44], 0) << c.what;
        }
    }
}

// A port map announcing more ports than the record holds is cut at 44
// ports; nothing beyond the record's port table is written.
TEST(ZInfoReply, PortMapCutToCapacity)
{
    auto r = NewRecord();
    // 40 + 20 entries are sent. Only the 44 stored ports are cut; the counts keep 40, 20 and 20 *
    // 10 = 200. Code that loops up to these counts must limit itself to the port table.
    ASSERT_EQ(ParseBasic(JoinInfo({IdentityBlock(30), PortMapBlock(40, 20)}), r.get()), 0);
    EXPECT_EQ(r->portMap.count1, 40);
    EXPECT_EQ(r->portMap.count2, 20);
    EXPECT_EQ(r->portMap.count3, 200);
    EXPECT_EQ(r->portMap.values[43], 143);
    EXPECT_EQ(r->portMap.attributes[44], 0);
    EXPECT_EQ(r->portMap.extraByte, 0);
    EXPECT_EQ(r->portAreas[0].x, 0);

    // Type 51 with A3 whose list 2 alone exceeds the capacity.
    auto s = NewRecord();
    // 20 * 3 = 60 entries of list 2 already overfill the table, so nothing of list 1 finds a place
    // and port 43 holds 500 + 43.
    const Bytes reply = JoinInfo({IdentityBlock(51), StatusBlock(1ull << 3), PortMapBlock(1, 20, 0, 3, 60)});
    ASSERT_EQ(ParseBasic(reply, s.get()), 0);
    EXPECT_EQ(s->portMap.count3, 60);
    EXPECT_EQ(s->portMap.values[43], 543);
    EXPECT_EQ(s->portMap.attributes[44], 0);
}

// Blocks of fixed-size entries are kept only when their length is whole
// entries; kept ones fill up to the record's capacity.
TEST(ZInfoReply, FixedEntryBlocks)
{
    // Two areas of 8 bytes each follow the header: x, y, width and height, 16 bits each. The
    // second one starts at byte 16, and its height is 6 bytes further on.
    Bytes areas = InfoBlock(6, 8 + 2 * 8);
    Put16(areas, 8, 10);
    Put16(areas, 10, 20);
    Put16(areas, 12, 1920);
    Put16(areas, 14, 1080);
    Put16(areas, 16 + 6, 540);
    auto r = NewRecord();
    ASSERT_EQ(ParseBasic(JoinInfo({InfoBlock(2, 20), areas}), r.get()), 0);
    EXPECT_EQ(r->portAreas[0].x, 10);
    EXPECT_EQ(r->portAreas[0].y, 20);
    EXPECT_EQ(r->portAreas[0].width, 1920);
    EXPECT_EQ(r->portAreas[0].height, 1080);
    EXPECT_EQ(r->portAreas[1].height, 540);

    // A type-6 block of 9 bytes is ignored: the earlier areas stay.
    Bytes odd = InfoBlock(6, 9);
    odd[8] = 0x55;
    // The good block comes first, and the odd one is dropped without clearing what was stored. The
    // reply still succeeds because one block was kept.
    ASSERT_EQ(ParseBasic(JoinInfo({areas, odd}), r.get()), 0);
    EXPECT_EQ(r->portAreas[0].x, 10);

    // 50 areas announced by length: 44 kept.
    Bytes many = InfoBlock(6, 8 + 50 * 8);
    // Entry 43 is the last one with a place in the record; entry 44 carries a value too, so a
    // write past the table would change the input count checked below.
    Put16(many, 8 + 43 * 8, 4343);
    Put16(many, 8 + 44 * 8, 4444);
    auto m = NewRecord();
    ASSERT_EQ(ParseBasic(many, m.get()), 0);
    EXPECT_EQ(m->portAreas[43].x, 4343);
    EXPECT_EQ(m->inputCount, 0); // the byte after the port areas

    Bytes b9 = InfoBlock(9, 8 + 16);
    // Byte 1 of the entry gives two results: bit 0 as 0 or 1, and mask 2 in place, so 2 and not 1.
    // The Mask fields keep the bit's own value, which also holds for the 16 and 7 from block 11.
    b9[8] = 9;
    b9[9] = 0x03;
    Put16(b9, 16, 0x1616);
    Bytes b11 = InfoBlock(11, 8 + 8);
    b11[8] = 0xA0;
    Put16(b11, 12, 0x0C0B);
    // 0x1F is 16 + 8 + 7: mask 16 gives 16, bit 3 gives 1 and mask 7 gives 7.
    b11[15] = 0x1F; // bits 4, 3 and 0-2
    // One entry of 6 bytes, of which the first 4 are kept.
    Bytes b41 = InfoBlock(41, 8 + 6);
    b41[8] = 0x41;
    b41[11] = 0x44;
    b41[12] = 0x45; // not kept
    auto f = NewRecord();
    ASSERT_EQ(ParseBasic(JoinInfo({b9, b11, b41}), f.get()), 0);
    EXPECT_EQ(f->block9[0].byteAt0, 9);
    EXPECT_EQ(f->block9[0].byte1Bit0, 1);
    EXPECT_EQ(f->block9[0].byte1Mask2, 2);
    EXPECT_EQ(f->block9[0].u16At8, 0x1616);
    EXPECT_EQ(f->outputs[0].byteAt0, 0xA0);
    EXPECT_EQ(f->outputs[0].u16At4, 0x0C0B);
    EXPECT_EQ(f->outputs[0].byte7Mask16, 16);
    EXPECT_EQ(f->outputs[0].byte7Mask7, 7);
    EXPECT_EQ(f->outputs[0].byte7Bit3, 1);
    EXPECT_EQ(f->block41[0].bytes[0], 0x41);
    EXPECT_EQ(f->block41[0].bytes[3], 0x44);
    EXPECT_EQ(f->block41[1].bytes[0], 0);
}

// A type-41 block of exactly 8 bytes is reported as a consistency failure
// and kept with all entries zero; the parse succeeds.
TEST(ZInfoReply, EmptyBlock41IsReported)
{
    // Collects the consistency reports while it lives, so the failed check can be counted and
    // compared.
    tqtest::AssertCapture capture;
    auto r = NewRecord();
    // The naming block behind it shows that parsing goes on after the report.
    ASSERT_EQ(ParseBasic(JoinInfo({InfoBlock(41, 8), InfoBlock(2, 20)}), r.get()), 0);
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "dataBufLen > 0");
    EXPECT_EQ(reports[0].file, "ProcessorZInfo");

    // On its own it still counts as a kept block.
    auto s = NewRecord();
    // An empty block of type 41 is enough for success, unlike the type-6 block of 9 bytes, which
    // makes the reply fail when it stands alone. The capture is still active, so its count goes
    // from 1 to 2.
    EXPECT_EQ(ParseBasic(JoinInfo({InfoBlock(41, 8), Bytes(3, 0)}), s.get()), 0);
    EXPECT_EQ(capture.Count(), 2u);
}

// The block-25 list is kept unless the identity block met before it names
// type code 8, 18, 21 or 54; more than 4 entries are cut to 4.
TEST(ZInfoReply, Block25DependsOnEarlierTypeCode)
{
    // The entry count is at byte 8 and the entries start at byte 14, each 14 bytes long.
    Bytes b25 = InfoBlock(25, 14);
    Put16(b25, 8, 6);
    for (size_t i = 0; i < 6; ++i) {
        Bytes e(14, 0);
        Put16(e, 0, uint16_t(0x2500 + i));
        e[2] = 0x02;
        Put16(e, 3, 0x0403);
        e[6] = 0x06;
        e[13] = 0x0D;
        b25.insert(b25.end(), e.begin(), e.end());
    }
    Put16(b25, 6, uint16_t(b25.size()));
    struct Case {
        const char* what;
        Bytes reply;
        uint16_t count;
    };
    // The type code counts only as far as it is known when block 25 is met. With type 21 the list
    // is dropped if the identity block came first and kept if it comes later. The port map behaves
    // differently: there the order of blocks makes no difference, so the two must not be handled
    // at the same point of the parse.
    const Case cases[] = {
        {"after type 21", JoinInfo({IdentityBlock(21), b25}), 0},
        {"after type 8", JoinInfo({IdentityBlock(8), b25}), 0},
        {"after type 18", JoinInfo({IdentityBlock(18), b25}), 0},
        {"after type 54", JoinInfo({IdentityBlock(54), b25}), 0},
        {"before type 21", JoinInfo({b25, IdentityBlock(21)}), 4},
        {"after type 30", JoinInfo({IdentityBlock(30), b25}), 4},
        {"without an identity block", b25, 4},
    };
    for (const Case& c : cases) {
        auto r = NewRecord();
        ASSERT_EQ(ParseBasic(c.reply, r.get()), 0) << c.what;
        EXPECT_EQ(r->block25Count, c.count) << c.what;
        if (c.count) {
            // Index 3 is the last entry kept of the 6 sent.
            EXPECT_EQ(r->block25[3].u16At0, 0x2503) << c.what;
            EXPECT_EQ(r->block25[3].u16At3, 0x0403) << c.what;
            EXPECT_EQ(r->block25[3].byteAt2, 0x02) << c.what;
            EXPECT_EQ(r->block25[3].bytesAt6[0], 0x06) << c.what;
            EXPECT_EQ(r->block25[3].bytesAt6[7], 0x0D) << c.what;
        } else {
            // A dropped list leaves its entries at zero too, not only the count.
            EXPECT_EQ(r->block25[0].u16At0, 0) << c.what;
        }
    }
}

// Inputs: each 21-byte entry mapped into a 28-byte record; the kind byte is
// also listed for the first 21 inputs; more than 32 inputs are cut.
TEST(ZInfoReply, InputsBlock)
{
    // Byte 8 is the count, and the entries follow from byte 9, so 40 inputs make 9 + 40 * 21 = 849
    // bytes.
    Bytes b = InfoBlock(8, 9);
    b[8] = 40;
    for (size_t i = 0; i < 40; ++i) {
        Bytes e(21, 0);
        e[0] = uint8_t(i + 1);
        // 0x52 is 64 + 16 + 2. The byte is stored whole and also split into the three single flags
        // checked below.
        e[1] = 0x52; // bits 1, 4, 6
        Put16(e, 13, 0x0D0E);
        PutF32(e, 15, 59.94f);
        e[19] = 0x13;
        b.insert(b.end(), e.begin(), e.end());
    }
    Put16(b, 6, uint16_t(b.size()));
    auto r = NewRecord();
    ASSERT_EQ(ParseBasic(b, r.get()), 0);
    // The entries beyond 32 are dropped, and the count is cut with them.
    EXPECT_EQ(r->inputCount, 32);
    EXPECT_EQ(r->inputKinds[0], 1);
    // The list of kinds has 21 places, fewer than the 32 inputs, so it needs a limit of its own.
    // Kinds are numbered from 1, hence 21 at index 20.
    EXPECT_EQ(r->inputKinds[20], 21);
    EXPECT_EQ(r->inputs[31].kind, 32);
    EXPECT_EQ(r->inputs[5].status, 0x52);
    EXPECT_EQ(r->inputs[5].u16At13, 0x0D0E);
    EXPECT_FLOAT_EQ(r->inputs[5].frameRate, 59.94f);
    EXPECT_EQ(r->inputs[5].byteAt19, 0x13);
    EXPECT_EQ(r->inputs[5].statusBit1, 1);
    EXPECT_EQ(r->inputs[5].statusBit4, 1);
    EXPECT_EQ(r->inputs[5].statusBit6, 1);
    // Still zero, so neither the 8 inputs cut off nor the kinds ran over into the next list.
    EXPECT_EQ(r->block9[0].byteAt0, 0); // the list after the inputs

    // An 8-byte inputs block means no inputs.
    auto s = NewRecord();
    // The block has no room even for its count byte. That is a valid reply with a count of 0, not
    // an error.
    ASSERT_EQ(ParseBasic(JoinInfo({InfoBlock(8, 8), Bytes(2, 0)}), s.get()), 0);
    EXPECT_EQ(s->inputCount, 0);
}

// The remaining basic groups take their fields from the published bytes;
// the picture level, colour temperature and the block-13 halving flag are
// the values later queries read.
TEST(ZInfoReply, SmallGroups)
{
    Bytes b4 = InfoBlock(4, 16);
    Put64(b4, 8, 0x0102030405060708ull);
    Bytes b5 = InfoBlock(5, 183);
    PutF32(b5, 8, 0.25f);
    Put16(b5, 24, 5600);
    // 3 becomes 1 at byte 26, where any non-zero value counts as set. The field for byte 125 is
    // named for being equal to 1, and the test sends exactly that.
    b5[26] = 3;
    b5[125] = 1;
    // Groups of 12 bytes start at 131, so 131 + 3 * 12 + 11 = 178.
    b5[178] = 0x78;
    Bytes b10 = InfoBlock(10, 524);
    Put32(b10, 8, 0x10101010);
    // A 32-bit value comes first and 32 entries of 16 bytes follow from byte 12: 12 + 512 = 524.
    // The float below sits at offset 1 of its entry, so it is not aligned.
    b10[12 + 31 * 16] = 0x1F;
    PutF32(b10, 12 + 16 + 1, 1.5f);
    // Four entries of 73 bytes fill 8 + 292 = 300. Each has 9 bytes in front, the last being the
    // sub-entry count, and room for four sub-entries of 16 bytes.
    Bytes b12 = InfoBlock(12, 300);
    b12[73 * 3 + 8] = 0x38;
    // A count of 9 would reach past the entry's own 73 bytes; the record has 4 places, and the
    // fourth is filled below to show it is still read.
    b12[73 * 3 + 16] = 9; // cut to 4 sub-entries
    Put16(b12, 73 * 3 + 17 + 3 * 16 + 14, 0x1414);
    Bytes b13 = InfoBlock(13, 36);
    b13[8] = 1;
    Put32(b13, 15, 0x15151515);
    b13[35] = 0x35;
    Bytes b14 = InfoBlock(14, 40);
    Put16(b14, 21, 0x2121);
    Bytes b15 = InfoBlock(15, 37);
    // All four low bits are set, but the fields take single masks in place: mask 1 gives 1 and
    // mask 8 gives 8.
    b15[10] = 0x0F;
    Put16(b15, 35, 0x3535);
    Put32(b15, 27, 0x27272727);
    Bytes b17 = InfoBlock(17, 25);
    b17[8] = 0x17;
    b17[24] = 0x24;
    Bytes b18 = InfoBlock(18, 264);
    Put32(b18, 8 + 43 * 4, 0x18181818);
    Bytes b33 = InfoBlock(33, 28);
    b33[8] = 0x33;
    b33[10] = 0x10;

    auto r = NewRecord();
    ASSERT_EQ(ParseBasic(JoinInfo({b4, b5, b10, b12, b13, b14, b15, b17, b18, b33}), r.get()), 0);
    EXPECT_EQ(r->block4Value, 0x0102030405060708ull);
    EXPECT_FLOAT_EQ(r->picture.level, 0.25f);
    EXPECT_EQ(r->picture.colourTemperature, 5600);
    EXPECT_EQ(r->picture.byte26Set, 1);
    EXPECT_EQ(r->picture.byte125IsOne, 1);
    EXPECT_EQ(r->picture.groupsAt131[3][11], 0x78);
    EXPECT_EQ(uint32_t(r->block10Value), 0x10101010u);
    EXPECT_EQ(r->block10[31].byteAt0, 0x1F);
    EXPECT_FLOAT_EQ(r->block10[1].floatAt1, 1.5f);
    EXPECT_EQ(r->block12[3].byteAt8, 0x38);
    EXPECT_EQ(r->block12[3].subEntryCount, 4);
    EXPECT_EQ(r->block12[3].subEntries[3].u16At14, 0x1414);
    // Only the low byte of this 16-bit field is the flag, so a reader has to mask it.
    EXPECT_EQ(r->block13.u16At8 & 0xFF, 1); // the halving flag
    EXPECT_EQ(uint32_t(r->block13.u32At15), 0x15151515u);
    EXPECT_EQ(r->block13.bytesAt28[7], 0x35);
    EXPECT_EQ(r->block14.u16At21, 0x2121);
    EXPECT_EQ(r->block15.byte10Mask1, 1);
    EXPECT_EQ(r->block15.byte10Mask8, 8);
    EXPECT_EQ(r->block15.u16At35, 0x3535);
    EXPECT_EQ(r->block15.u32At27, 0x27272727u);
    EXPECT_EQ(r->block17.byteAt8, 0x17);
    EXPECT_EQ(r->block17.bytesAt17[7], 0x24);
    EXPECT_EQ(r->block18[43], 0x18181818u);
    EXPECT_EQ(r->block33.byteAt8, 0x33u);
    EXPECT_EQ(r->block33.byteAt10, 0x10u);

    // A later block of the same type wins.
    Bytes later = InfoBlock(4, 40);
    Put64(later, 8, 7);
    later[16] = 0xFF;
    ASSERT_EQ(ParseBasic(JoinInfo({b4, later}), r.get()), 0);
    EXPECT_EQ(r->block4Value, 7u);
}

// Detail reply: each detail group filled from its block; blocks of the
// basic reply are not taken; a detail reply without detail blocks fails
// and leaves the record untouched.
TEST(ZInfoReply, DetailReplyGroups)
{
    // 16 entries of 48 bytes and a closing 32-bit value: 8 + 768 + 4 = 780. In the last byte of an
    // entry 0x03 has two bits set, but the field takes bit 0 only.
    Bytes d19 = InfoBlock(19, 780);
    d19[8 + 15 * 48] = 0x19;
    d19[8 + 15 * 48 + 47] = 0x03;
    Put32(d19, 776, 0x19191919);
    // 9 + 16 * 40 = 649, so the block itself has room for 16 entries. A count of 20 is cut to that
    // before any entry is read.
    Bytes d20 = InfoBlock(20, 649);
    d20[8] = 20; // cut to 16
    d20[9 + 15 * 40] = 0xA0;
    d20[9 + 15 * 40 + 32] = 0xB2;
    Bytes d21 = InfoBlock(21, 65);
    Put64(d21, 8, 0x2121212121212121ull);
    d21[32] = 0x03;
    Put32(d21, 48, 0x48484848);
    // This block goes into output entry 32, one of the entries that block 11 of the basic reply
    // also describes, with the same flag bit in byte 7. Bytes 16 to 271 are its 256 data bytes.
    Bytes d24 = InfoBlock(24, 272);
    d24[8] = 0x24;
    d24[15] = 0x08;
    d24[16] = 0xD0;
    d24[271] = 0xDF;
    Bytes d35 = InfoBlock(35, 143);
    d35[8] = 0x03;
    d35[9] = 0x09;
    d35[142] = 0x42;
    Bytes d37 = InfoBlock(37, 332);
    // 32 entries of five 16-bit values start at byte 12; offset 6 is the value with index 3.
    Put16(d37, 12 + 31 * 10 + 6, 0x3737);
    Bytes d38 = InfoBlock(38, 69);
    d38[8] = 5;
    // Byte 63 is 58 + 5. Any non-zero value here becomes 1, as at byte 8.
    d38[63] = 2;
    Put16(d38, 66, 0x6666);
    Bytes d39 = InfoBlock(39, 384);
    d39[9] = 0x39;
    Put16(d39, 16 + 3 * 92 + 5, 0x0506);
    // Offset 90 is 20 + 35 * 2, the last 16-bit value of the entry.
    Put16(d39, 16 + 3 * 92 + 90, 0x9090);
    Bytes d43 = InfoBlock(43, 20);
    d43[8] = 0x43;
    // The block is only 20 bytes long, and the expected data length is 0 whatever this byte says.
    d43[11] = 5; // no data length is taken
    Bytes d44 = InfoBlock(44, 1040);
    Put16(d44, 8, 0x4444);
    Put16(d44, 272 + 63 * 12 + 6, 0x4406);
    Bytes d45 = InfoBlock(45, 1033);
    d45[8] = 0x45;
    Put16(d45, 9 + 63 * 16 + 6, 0x4506);
    Bytes d46 = InfoBlock(46, 1552);
    d46[10] = 0x46;
    // 8 + 43 * 2 = 94 is the last 16-bit value of the last entry.
    Put16(d46, 16 + 15 * 96 + 94, 0x4694);
    Bytes d47 = InfoBlock(47, 1084);
    Put16(d47, 12, 0x4712);
    d47[32 + 3 * 263 + 1] = 9;
    // Entries are 263 bytes long: the data starts at offset 7 and ends at 7 + 255 = 262.
    d47[32 + 3 * 263 + 262] = 0x62;
    Bytes d48 = InfoBlock(48, 232);
    Put32(d48, 13, 0x48131313);
    Put32(d48, 32 + 9 * 20 + 16, 0x48161616);
    Bytes d49 = InfoBlock(49, 29);
    d49[8] = 0x49;
    Put32(d49, 17, 0x49171717);
    Bytes basic = InfoBlock(2, 20);
    basic[8] = 'X';

    auto r = NewRecord();
    // The blocks go from the highest type to the lowest, so the parser can't rely on rising types.
    // The basic block at the end must be skipped without making the reply fail.
    const Bytes reply = JoinInfo({d49, d48, d47, d46, d45, d44, d43, d39, d38, d37, d35, d24, d21, d20, d19, basic});
    ASSERT_EQ(ParseDetail(reply, r.get()), 0);
    EXPECT_EQ(r->detail19[15].bytes[0], 0x19);
    EXPECT_EQ(r->detail19[15].lastByteBit0, 1);
    EXPECT_EQ(uint32_t(r->detail19Value), 0x19191919u);
    EXPECT_EQ(r->detail20Count, 16);
    EXPECT_EQ(r->detail20[15].bytesAt0[0], 0xA0);
    EXPECT_EQ(r->detail20[15].bytesAt32[0], 0xB2);
    EXPECT_EQ(r->detail21.u64At8, 0x2121212121212121ull);
    EXPECT_EQ(r->detail21.byte32Bit0, 1);
    EXPECT_EQ(r->detail21.u32At48, 0x48484848u);
    EXPECT_EQ(r->outputs[32].byteAt0, 0x24);
    EXPECT_EQ(r->outputs[32].byte7Bit3, 1);
    EXPECT_EQ(r->outputs[32].data[0], 0xD0);
    EXPECT_EQ(r->outputs[32].data[255], 0xDF);
    EXPECT_EQ(r->detail35.byte8Bit0, 1);
    EXPECT_EQ(r->detail35.byteAt9, 9);
    EXPECT_EQ(r->detail35.bytesAt15[127], 0x42);
    EXPECT_EQ(r->detail37[31].values[3], 0x3737);
    EXPECT_EQ(r->detail38.byte8Set, 1);
    EXPECT_EQ(r->detail38.bytes58Set[5], 1);
    EXPECT_EQ(r->detail38.u16At66, 0x6666);
    EXPECT_EQ(r->detail39ByteAt9, 0x39u);
    EXPECT_EQ(r->detail39[3].u16At5, 0x0506u);
    EXPECT_EQ(r->detail39[3].u16At20[35], 0x9090);
    EXPECT_EQ(r->detail43.byteAt8, 0x43);
    EXPECT_EQ(r->detail43.dataLength, 0);
    EXPECT_EQ(r->detail44.u16At8, 0x4444);
    EXPECT_EQ(r->detail44.entries[63].u16At6, 0x4406);
    EXPECT_EQ(r->detail45.byteAt8, 0x45);
    EXPECT_EQ(r->detail45.entries[63].u16At6, 0x4506);
    EXPECT_EQ(r->detail46ByteAt10, 0x46u);
    EXPECT_EQ(r->detail46[15].u16At8[43], 0x4694u);
    EXPECT_EQ(r->detail47U16At12, 0x4712u);
    EXPECT_EQ(r->detail47[3].byte1Set, 1);
    EXPECT_EQ(r->detail47[3].bytesAt7[255], 0x62);
    EXPECT_EQ(uint32_t(r->detail48U32At13), 0x48131313u);
    EXPECT_EQ(r->detail48[9].u32At16, 0x48161616u);
    EXPECT_EQ(r->detail49.byteAt8, 0x49);
    EXPECT_EQ(r->detail49.u32At17, 0x49171717u);
    EXPECT_EQ(r->naming.name[0], 0); // a basic block in a detail reply is skipped

    // A type-20 block whose count byte is 255 empties the list.
    Bytes empty20 = InfoBlock(20, 649);
    // 255 is not cut to 16 like the 20 above but means an empty list. The entry bytes that come
    // with it are not taken, and entry 15 from the earlier reply is cleared, so no old data stays
    // behind the new count.
    empty20[8] = 255;
    empty20[9] = 0x77;
    ASSERT_EQ(ParseDetail(empty20, r.get()), 0);
    EXPECT_EQ(r->detail20Count, 0);
    EXPECT_EQ(r->detail20[0].bytesAt0[0], 0);
    EXPECT_EQ(r->detail20[15].bytesAt0[0], 0);

    // A reply with basic blocks only, or a malformed chain, changes nothing.
    auto before = NewRecord();
    std::memcpy(before.get(), r.get(), sizeof(*r));
    // Both blocks are valid in a basic reply but count for nothing here. The second call has a
    // usable first block, yet the broken length behind it fails the whole reply.
    EXPECT_EQ(ParseDetail(JoinInfo({InfoBlock(2, 20), InfoBlock(3, 114)}), r.get()), hvn::E_MALFORMED);
    EXPECT_EQ(ParseDetail(JoinInfo({d19, InfoBlock(20, 30, 31)}), r.get()), hvn::E_MALFORMED);
    EXPECT_TRUE(SameBytes(*r, *before));
}

// Merging carries the detail groups of blocks 19, 20, 21, 24, 35, 37, 39,
// 43, 46 and the front of 38 from the old record; those of 44, 45, 47, 48
// and 49 and the basic fields stay as the new record has them.
TEST(ZInfoReply, MergeDetailFieldsCarriesOnlyTheListedGroups)
{
    auto old = NewRecord();
    // The old record is all 0x5C and the new one all zero, so each byte of the result tells which
    // record it came from.
    std::memset(old.get(), 0x5C, sizeof(*old));
    auto fresh = NewRecord();
    std::memset(fresh.get(), 0x00, sizeof(*fresh));
    fresh->typeCode = 30;
    CProcessorZInfo info(SDeviceLink{}, nullptr);
    // The new record comes first and is changed; the old one is only the source. Swapping the two
    // would overwrite the stored record with the fresh one's empty detail groups.
    ASSERT_EQ(info.MergeDetailFields(fresh.get(), old.get()), 0);

    auto allIs = [](const void* p, size_t n, uint8_t v) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            if (b[i] != v)
                return false;
        }
        return true;
    };
    const SZProcessorRecord& n = *fresh;
// Both macros check every byte of a field and print its name on failure. CARRIED expects the old
// record's fill, KEPT_NEW the new record's zeros.
#define CARRIED(field) EXPECT_TRUE(allIs(&n.field, sizeof(n.field), 0x5C)) << #field
#define KEPT_NEW(field) EXPECT_TRUE(allIs(&n.field, sizeof(n.field), 0x00)) << #field
    CARRIED(detail19);
    CARRIED(detail19Value);
    CARRIED(detail20Count);
    CARRIED(detail20);
    CARRIED(detail21);
    CARRIED(reserved21828);
    // Of the outputs, only entry 32 is detail data, filled from block 24. Entry 31 is checked
    // further down and must stay as the basic reply left it.
    CARRIED(outputs[32]);
    CARRIED(detail35);
    CARRIED(detail37);
    CARRIED(detail39ByteAt8);
    CARRIED(detail39ByteAt9);
    CARRIED(detail39);
    CARRIED(detail43.byteAt8);
    CARRIED(detail43.dataLength);
    CARRIED(detail43.data);
    CARRIED(detail46ByteAt8);
    CARRIED(detail46ByteAt10);
    CARRIED(detail46);
    CARRIED(detail38.byte8Set);
    CARRIED(detail38.bytesAt9);
    CARRIED(detail38.bytesAt41);
    CARRIED(detail38.byteAt57);
    // The carried part of group 38 ends inside this array: its first byte comes from the old
    // record and the next one is the new record's. Copying the whole group would break the checks
    // that follow.
    EXPECT_EQ(n.detail38.bytes58Set[0], 0x5C);
    EXPECT_EQ(n.detail38.bytes58Set[1], 0x00);
    KEPT_NEW(detail38.byteAt64);
    KEPT_NEW(detail38.u16At66);
    KEPT_NEW(detail44);
    KEPT_NEW(detail45);
    KEPT_NEW(detail47);
    KEPT_NEW(detail47U32At8);
    KEPT_NEW(detail48);
    KEPT_NEW(detail48U32At13);
    KEPT_NEW(detail49);
    KEPT_NEW(outputs[31]);
    KEPT_NEW(naming);
    KEPT_NEW(status);
    KEPT_NEW(flags);
#undef CARRIED
#undef KEPT_NEW
    EXPECT_EQ(n.typeCode, 30u);

    // A null on either side gives E_FAIL, unlike the parser, which answers E_NULL_ARG for a null
    // record.
    EXPECT_EQ(info.MergeDetailFields(nullptr, old.get()), E_FAIL);
    EXPECT_EQ(info.MergeDetailFields(fresh.get(), nullptr), E_FAIL);
}

// A detail reply parsed into an old record survives a new basic detection
// through the merge.
TEST(ZInfoReply, DetailSurvivesNewBasicDetection)
{
    CProcessorZInfo info(SDeviceLink{}, nullptr);
    auto old = NewRecord();
    ASSERT_EQ(ParseBasic(JoinInfo({IdentityBlock(30), StatusBlock(1ull << 6)}), old.get()), 0);
    Bytes d21 = InfoBlock(21, 65);
    Put32(d21, 16, 0xD21D21);
    Bytes d48 = InfoBlock(48, 232);
    d48[17] = 0x48;
    // The detail reply goes into the record that already holds the basic data, and the type code
    // and flag checked next must still be there.
    ASSERT_EQ(ParseDetail(JoinInfo({d21, d48}), old.get()), 0);
    EXPECT_EQ(old->typeCode, 30u);
    EXPECT_EQ(old->flags.a6, 1);

    auto fresh = NewRecord();
    // The new detection goes into an empty record, so at this point it has no detail data at all.
    // The merge must follow the parse and run before the old record is given up.
    ASSERT_EQ(ParseBasic(IdentityBlock(31), fresh.get()), 0);
    ASSERT_EQ(info.MergeDetailFields(fresh.get(), old.get()), 0);
    EXPECT_EQ(fresh->typeCode, 31u);
    EXPECT_EQ(fresh->detail21.u32At16, 0xD21D21u);
    // Group 48 is not among the carried ones, so its value from the old record is gone and has to
    // be asked for again.
    EXPECT_EQ(fresh->detail48ByteAt17, 0);
    // Flag A6 was set in the old record only. Basic fields are never carried, so a feature the new
    // reply doesn't report is off.
    EXPECT_EQ(fresh->flags.a6, 0);
}
