/*
 * Decodes the block chains that a Z processor returns into one large record. Both parsers work in
 * two passes: they split the reply and remember the last usable block of each type, then run one
 * Apply function per remembered block in a fixed order that does not follow the reply. Until the
 * first Apply function runs, the record is untouched, so a refused reply changes nothing. Blocks
 * absent from a reply leave their part of the record as it was, and block 7 also depends on fields
 * written by blocks 1 and 3. MergeDetailFields carries detail data from one record to another.
 */
#include "processor/z/ProcessorZInfo.h"

#include "processor/z/ZBlockChain.h"
#include "TQHVNDevice/ZProcessorRecord.h"

#include <tqcommon/Assert.h>
#include <tqcommon/ResultCodes.h>
#include <tqcommon/ZeroPaddedBytes.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kSourcePath = "Hw/Hw_m4T/HVNDevice/Processor/ProcessorZ/ProcessorZInfo";

// Most bytes taken from a block of each type; fields beyond read as zero.
constexpr size_t kNoCap = ~size_t(0);
// Byte offsets in this file count from the start of the block, its 8-byte header included, so a
// cap of 138 allows bytes 0-137.
constexpr size_t kCapBlock2 = 138;
constexpr size_t kCapBlock3 = 114;
// Just enough for the single 64-bit value in bytes 8-15.
constexpr size_t kCapBlock4 = 16;
constexpr size_t kCapBlock5 = 183;
constexpr size_t kCapBlock10 = 524;
// The end of the last sub-entry of the last of four groups: 3 * 73 + 17 + 4 * 16 = 300.
constexpr size_t kCapBlock12 = 300;
constexpr size_t kCapBlock13 = 36;
constexpr size_t kCapBlock14 = 40;
constexpr size_t kCapBlock15 = 37;
constexpr size_t kCapBlock17 = 25;
constexpr size_t kCapBlock18 = 264;
constexpr size_t kCapBlock33 = 28;
// Ends with the 32-bit value in bytes 776-779.
constexpr size_t kCapDetail19 = 780;
constexpr size_t kCapDetail20 = 649;
constexpr size_t kCapDetail21 = 65;
constexpr size_t kCapDetail24 = 272;
constexpr size_t kCapDetail35 = 143;
constexpr size_t kCapDetail37 = 332;
constexpr size_t kCapDetail38 = 69;
constexpr size_t kCapDetail39 = 384;
constexpr size_t kCapDetail43 = 9;
constexpr size_t kCapDetail44 = 1040;
constexpr size_t kCapDetail45 = 1033;
constexpr size_t kCapDetail46 = 1552;
constexpr size_t kCapDetail47 = 1084;
constexpr size_t kCapDetail48 = 232;
constexpr size_t kCapDetail49 = 29;

// Entry sizes of the lists as the blocks carry them.
constexpr size_t kListAEntryBytes = 20;
// Lists A and B use 20 bytes per entry although only the first 15 are decoded; the stride must
// stay at the full size or every later entry would shift.
constexpr size_t kListBEntryBytes = 20;
constexpr size_t kListCEntryBytes = 18;
// List A starts here; bytes 14-16 of the identity block are not read.
constexpr size_t kBlock1Head = 17;
constexpr size_t kPortAreaBytes = 8;
constexpr size_t kPortEntryBytes = 3;
constexpr size_t kInputEntryBytes = 21;
constexpr size_t kBlock9EntryBytes = 16;
constexpr size_t kBlock10EntryBytes = 16;
constexpr size_t kOutputHeaderBytes = 8;
constexpr size_t kBlock12GroupBytes = 73;
constexpr size_t kBlock12SubEntryBytes = 16;
constexpr size_t kBlock25Head = 14;
constexpr size_t kBlock25EntryBytes = 14;
constexpr size_t kBlock41EntryBytes = 6;
// Stands in for the multiplier when block 7 ends before the byte that carries it.
constexpr uint8_t kPortMapDefaultMultiplier = 10;

// A block's bytes as far as its cap; every read beyond them gives zero, so
// a short block leaves the fields it does not carry zero and nothing is
// ever read outside the reply.
using CBlockBytes = tq::ZeroPaddedBytes;

CBlockBytes BlockBytes(const SZBlockView& block, size_t cap)
{
    // The smaller of block length and cap is the readable size. A 200-byte status block is read up
    // to byte 113, while a 60-byte one gives zero from byte 60 on.
    return CBlockBytes(block.data, std::min(block.length, cap));
}

// 1 when the byte at `at` is not zero.
uint8_t IsSet(const CBlockBytes& b, size_t at) { return b.U8(at) != 0 ? 1 : 0; }

// Whole entries of `entryBytes` after the 8-byte header, at most `capacity`.
size_t EntriesAfterHeader(const SZBlockView& block, size_t entryBytes, size_t capacity)
{
    // The subtraction is unsigned, so the block must be at least as long as its header. A 30-byte
    // block with 8-byte entries gives 22 / 8 = 2 entries, and the remaining 6 bytes are not
    // counted.
    return std::min((block.length - kZBlockHeaderLength) / entryBytes, capacity);
}

bool FillsWholeEntries(const SZBlockView& block, size_t entryBytes)
{
    // A block with only its header passes, since 0 bytes are zero whole entries; a 30-byte block
    // with 8-byte entries fails, since 22 leaves a rest of 6.
    return (block.length - kZBlockHeaderLength) % entryBytes == 0;
}

// ---- basic reply ----

void ApplyIdentity(const CBlockBytes& b, SZProcessorRecord& r)
{
    r.typeCode = b.U8(8);
    r.firmwareVersion = b.U16LE(9);
    // The announced counts are kept beside the capped ones: the capped ones bound the loops and
    // the record, the announced ones locate the next list.
    const size_t a = b.U8(11);
    const size_t bc = b.U8(12);
    const size_t c = b.U8(13);
    r.listACount = uint8_t(std::min(a, kZListACapacity));
    r.listBCount = uint8_t(std::min(bc, kZListBCapacity));
    r.listCCount = uint8_t(std::min(c, kZListCCapacity));
    // All three arrays are cleared first so that a shorter list does not leave entries of an
    // earlier reply behind.
    std::memset(r.listA, 0, sizeof(r.listA));
    std::memset(r.listB, 0, sizeof(r.listB));
    std::memset(r.listC, 0, sizeof(r.listC));

    // The lists follow each other as announced; entries beyond the
    // record's capacity are skipped, entries beyond the block read as zero.
    size_t at = kBlock1Head;
    for (size_t i = 0; i < r.listACount; ++i) {
        const size_t e = at + i * kListAEntryBytes;
        SZListAEntry& x = r.listA[i];
        x.byteAt0 = b.U8(e);
        x.u16At1 = b.U16LE(e + 1);
        x.byteAt3 = b.U8(e + 3);
        x.byteAt4 = b.U8(e + 4);
        x.byteAt5 = b.U8(e + 5);
        x.byteAt6 = b.U8(e + 6);
        x.u16At7 = b.U16LE(e + 7);
        x.u16At9 = b.U16LE(e + 9);
        x.u16At11 = b.U16LE(e + 11);
        x.u16At13 = b.U16LE(e + 13);
    }
    // Advances by the announced count, not the stored one. With a = 2 and bc = 1, list A starts at
    // 17, list B at 17 + 40 = 57 and list C at 57 + 20 = 77.
    at += a * kListAEntryBytes;
    for (size_t i = 0; i < r.listBCount; ++i) {
        const size_t e = at + i * kListBEntryBytes;
        SZListBEntry& x = r.listB[i];
        x.byteAt0 = b.U8(e);
        x.u16At1 = b.U16LE(e + 1);
        x.byteAt3 = b.U8(e + 3);
        x.byteAt4 = b.U8(e + 4);
        x.byteAt5 = b.U8(e + 5);
        x.byteAt6 = b.U8(e + 6);
        x.u16At7 = b.U16LE(e + 7);
        x.u32At9 = b.U32LE(e + 9);
        x.u16At13 = b.U16LE(e + 13);
    }
    at += bc * kListBEntryBytes;
    for (size_t i = 0; i < r.listCCount; ++i) {
        // Entries are 18 bytes apart, but only the first four bytes are taken.
        const size_t e = at + i * kListCEntryBytes;
        SZListCEntry& x = r.listC[i];
        x.byteAt0 = b.U8(e);
        x.byteAt1 = b.U8(e + 1);
        x.u16At2 = b.U16LE(e + 2);
    }
}

void ApplyNaming(const CBlockBytes& b, SZProcessorRecord& r)
{
    // The group is filled in a zeroed local and then assigned whole, so nothing of an earlier
    // reply survives in it. Most of the other Apply functions use the same pattern.
    SZNamingGroup n{};
    b.Copy(8, n.name, sizeof(n.name));
    // Byte 104 carries two flags: bit 0 goes to the first field and bit 1 to the second.
    n.productTypeFlag0 = b.U8(104) & 1;
    n.productTypeFlag1 = (b.U8(104) >> 1) & 1;
    b.Copy(105, n.customProductType, sizeof(n.customProductType));
    n.byteAt121 = b.U8(121);
    b.Copy(122, n.bytesAt122, sizeof(n.bytesAt122));
    r.naming = n;
}

// Source bits of the feature flags, in record order: 50 from word A (bit 32
// inverted), then 8 from word B.
constexpr uint8_t kWordABits[] = {0,  1,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                  18, 19, 20, 21, 23, 24, 25, 26, 27, 30, 31, 32, 35, 37, 38, 39, 41,
                                  42, 43, 44, 45, 46, 49, 50, 52, 53, 55, 56, 58, 59, 60, 61, 63};
constexpr uint8_t kWordBBits[] = {34, 35, 36, 38, 39, 42, 46, 47};
constexpr uint8_t kInvertedWordABit = 32;
static_assert(sizeof(kWordABits) + sizeof(kWordBBits) == kZFeatureFlagCount, "every flag has a source bit");
// These checks tie table positions to named fields at three points. Bit 6 is the sixth entry of
// kWordABits, so a6 must be at offset 5; bit 32 is the 29th, so notA32 must be at 28. A change to
// the tables or the structure has to keep both in step.
static_assert(offsetof(SZFeatureFlags, a6) == 5, "flag order");
static_assert(offsetof(SZFeatureFlags, notA32) == 28, "flag order");
static_assert(offsetof(SZFeatureFlags, b34) == sizeof(kWordABits), "flag order");

SZFeatureFlags UnpackFeatureFlags(uint64_t wordA, uint64_t wordB)
{
    SZFeatureFlags flags{};
    // The flags are written as consecutive bytes, so the structure must consist of one-byte fields
    // in exactly the order of the two bit tables.
    uint8_t* out = reinterpret_cast<uint8_t*>(&flags);
    size_t i = 0;
    for (uint8_t bit : kWordABits) {
        uint8_t v = uint8_t((wordA >> bit) & 1);
        // The record stores the opposite of this bit, so a word A of zero, as from a block too
        // short to carry it, gives notA32 = 1 while the other flags are 0.
        if (bit == kInvertedWordABit)
            v ^= 1;
        out[i++] = v;
    }
    for (uint8_t bit : kWordBBits)
        out[i++] = uint8_t((wordB >> bit) & 1);
    return flags;
}

void ApplyStatus(const CBlockBytes& b, SZProcessorRecord& r)
{
    SZStatusGroup s{};
    s.wordA = b.U64LE(8);
    s.wordB = b.U64LE(16);
    // Only the stored count is limited to the record's capacity.
    s.portCount = uint8_t(std::min<size_t>(b.U8(32), kZPortCapacity));
    s.u32At33 = b.U32LE(33);
    s.u16At37 = b.U16LE(37);
    s.byte39Set = IsSet(b, 39);
    s.u16At40 = b.U16LE(40);
    b.Copy(42, s.bytesAt42, sizeof(s.bytesAt42));
    s.bitDepthCode = b.U8(50);
    s.u32At51 = b.U32LE(51);
    s.u16At55 = b.U16LE(55);
    s.frameRateIndex = b.U8(58);
    s.byteAt57 = b.U8(57);
    s.u16At59 = b.U16LE(59);
    s.u32At61 = b.U32LE(61);
    s.byteAt94 = b.U8(94);
    s.u32At65 = b.U32LE(65);
    s.byteAt103 = b.U8(103);
    s.u32At90 = b.U32LE(90);
    s.u32At75 = b.U32LE(75);
    s.byteAt89 = b.U8(89);
    s.byteAt98 = b.U8(98);
    s.byteAt100 = b.U8(100);
    s.u16At101 = b.U16LE(101);
    r.status = s;
    r.statusByteAt73 = b.U8(73);
    r.statusByteAt74 = b.U8(74);
    r.statusByteAt110 = b.U8(110);
    // The flags come from the two words just read; ApplyPortMap later uses a3 from here, so the
    // status block must be applied before block 7.
    r.flags = UnpackFeatureFlags(s.wordA, s.wordB);
    r.statusByte108Set = IsSet(b, 108);
    r.statusByte113Set = IsSet(b, 113);
}

void ApplyPicture(const CBlockBytes& b, SZProcessorRecord& r)
{
    SZPictureGroup p{};
    p.level = b.F32LE(8);
    b.Copy(12, p.bytesAt12, sizeof(p.bytesAt12));
    b.Copy(16, p.bytesAt16, sizeof(p.bytesAt16));
    p.colourTemperature = b.U16LE(24);
    p.byteAt28 = b.U8(28);
    p.byte26Set = IsSet(b, 26);
    b.Copy(29, p.groupsAt29, sizeof(p.groupsAt29));
    p.byteAt81 = b.U8(81);
    b.Copy(82, p.valuesAt82, sizeof(p.valuesAt82));
    p.byteAt114 = b.U8(114);
    p.u16At115 = b.U16LE(115);
    // Only the exact value 1 sets this field, unlike the IsSet fields, where every non-zero value
    // counts.
    p.byte125IsOne = b.U8(125) == 1 ? 1 : 0;
    p.byteAt130 = b.U8(130);
    b.Copy(131, p.groupsAt131, sizeof(p.groupsAt131));
    r.picture = p;
}

// Blocks 6, 9, 11 and 41: the entries after the header, up to the record's
// capacity; record entries beyond them become zero.
void ApplyPortAreas(const SZBlockView& block, SZProcessorRecord& r)
{
    const size_t n = EntriesAfterHeader(block, kPortAreaBytes, kZPortCapacity);
    // The view ends after the last whole entry. With 24 bytes, entries 0 and 1 are read from bytes
    // 8-23.
    const CBlockBytes b = BlockBytes(block, kNoCap).Limit(kZBlockHeaderLength + n * kPortAreaBytes);
    // The loop runs over the record's full capacity, not over n, and this is what overwrites old
    // areas beyond the block with zeros.
    for (size_t i = 0; i < kZPortCapacity; ++i) {
        const size_t e = kZBlockHeaderLength + i * kPortAreaBytes;
        r.portAreas[i] = SZPortArea{b.U16LE(e), b.U16LE(e + 2), b.U16LE(e + 4), b.U16LE(e + 6)};
    }
}

// Block 7, read with the type code and flag A3 already in the record. List
// 1 (d + e entries of 3 bytes) follows the 10-byte head; after it come the
// extra byte, the multiplier m and list 2 (m * e entries), each only when
// the block still has room for it.
void ApplyPortMap(const CBlockBytes& b, SZProcessorRecord& r)
{
    const size_t d = b.U8(8);
    const size_t e = b.U8(9);
    const size_t list1 = 10;
    // With d = 2 and e = 1, list 1 takes bytes 10-18, the extra byte is 19, the multiplier 20, and
    // list 2 starts at 21.
    const size_t list1End = list1 + (d + e) * kPortEntryBytes;
    // Tested before subtracting because the sizes are unsigned; a block that ends inside list 1
    // gives 0 instead of a huge number.
    const size_t left = b.Size() > list1End ? b.Size() - list1End : 0;
    // Needs two bytes after list 1, since the extra byte comes first. With only one byte left, the
    // extra byte is read and m is still 10.
    const size_t m = left >= 2 ? b.U8(list1End + 1) : kPortMapDefaultMultiplier;
    const size_t list2 = list1End + 2; // reads beyond the block give zero entries

    SZPortMap map{};
    map.count1 = uint8_t(d);
    map.extraByte = left >= 1 ? b.U8(list1End) : 0;
    auto setPort = [&](size_t port, size_t entry) {
        if (port >= kZPortCapacity)
            return; // more ports than the record holds: cut
        map.values[port] = b.U16LE(entry);
        map.attributes[port] = b.U8(entry + 2);
    };
    // Both values come from blocks 1 and 3 of this reply, or from what the record already held if
    // the reply lacks those blocks.
    const uint32_t type = r.typeCode;
    const bool a3 = r.flags.a3 != 0;
    if (a3 && (type == 51 || type == 56)) {
        // Here list 2 supplies the first ports and the last e entries of list 1 follow them. With
        // d = 2, e = 1 and m = 10, ports 0-9 come from list 2 and port 10 from the entry at byte
        // 10 + 2 * 3 = 16; the first d entries of list 1 are counted in count1 but not stored as
        // ports.
        map.count2 = uint8_t(e);
        map.count3 = uint8_t(m * e);
        for (size_t i = 0; i < map.count3 && i < kZPortCapacity; ++i)
            setPort(i, list2 + i * kPortEntryBytes);
        for (size_t j = 0; j < e && map.count3 + j < kZPortCapacity; ++j)
            setPort(map.count3 + j, list1 + (d + j) * kPortEntryBytes);
    } else if (type == 54 || type == 61) {
        // These types use only the first d entries; count2 and count3 stay 0 even when the block
        // announces a non-zero e.
        for (size_t i = 0; i < d && i < kZPortCapacity; ++i)
            setPort(i, list1 + i * kPortEntryBytes);
    } else if (type == 21) {
        // For this type the e entries count only with flag a3. The factor is then fixed at 2 and
        // the multiplier from the block is ignored; without a3, count2 and count3 stay 0.
        const size_t ports = a3 ? d + e : d;
        if (a3) {
            map.count2 = uint8_t(e);
            map.count3 = uint8_t(2 * e);
        }
        for (size_t i = 0; i < ports && i < kZPortCapacity; ++i)
            setPort(i, list1 + i * kPortEntryBytes);
    } else {
        // All remaining cases, including types 51 and 56 without a3, take list 1 in its own order.
        // The multiplier affects only count3 here, and the entries of list 2 are not stored.
        map.count2 = uint8_t(e);
        map.count3 = uint8_t(m * e);
        for (size_t i = 0; i < d + e && i < kZPortCapacity; ++i)
            setPort(i, list1 + i * kPortEntryBytes);
    }
    r.portMap = map;
}

void ApplyInputs(const CBlockBytes& b, SZProcessorRecord& r)
{
    // The announced count is capped by the record but not compared with the block length, so
    // announced inputs that the block does not carry are counted and read as zeros.
    const size_t n = std::min<size_t>(b.U8(8), kZInputCapacity);
    r.inputCount = uint8_t(n);
    std::memset(r.inputKinds, 0, sizeof(r.inputKinds));
    std::memset(r.inputs, 0, sizeof(r.inputs));
    for (size_t i = 0; i < n; ++i) {
        // Input 0 starts at byte 9, right after the count, and input 1 at 9 + 21 = 30.
        const size_t e = 9 + i * kInputEntryBytes;
        SZInputRecord& x = r.inputs[i];
        const uint8_t status = b.U8(e + 1);
        x.kind = b.U8(e);
        x.status = status;
        x.byteAt2 = b.U8(e + 2);
        x.u16At3 = b.U16LE(e + 3);
        x.u16At5 = b.U16LE(e + 5);
        x.u16At7 = b.U16LE(e + 7);
        x.u16At9 = b.U16LE(e + 9);
        x.u16At11 = b.U16LE(e + 11);
        x.u16At13 = b.U16LE(e + 13);
        x.frameRate = b.F32LE(e + 15);
        x.byteAt19 = b.U8(e + 19);
        // The three bits are split out beside the raw status byte; a status of 0x12 sets bits 1
        // and 4 and leaves bit 6 clear.
        x.statusBit1 = (status >> 1) & 1;
        x.statusBit4 = (status >> 4) & 1;
        x.statusBit6 = (status >> 6) & 1;
        // The list of kinds has its own capacity, so this check is needed besides the input limit.
        if (i < kZInputKindBytes)
            r.inputKinds[i] = x.kind;
    }
}

void ApplyBlock9(const SZBlockView& block, SZProcessorRecord& r)
{
    const size_t n = EntriesAfterHeader(block, kBlock9EntryBytes, kZBlock9Entries);
    // Limited to whole entries, so the loop below zeroes every record entry the block does not
    // fill.
    const CBlockBytes b = BlockBytes(block, kNoCap).Limit(kZBlockHeaderLength + n * kBlock9EntryBytes);
    for (size_t i = 0; i < kZBlock9Entries; ++i) {
        const size_t e = kZBlockHeaderLength + i * kBlock9EntryBytes;
        SZBlock9Entry x{};
        x.byteAt0 = b.U8(e);
        x.byte1Bit0 = b.U8(e + 1) & 1;
        // The mask keeps the bit in its place, so this field is 0 or 2, whereas the one above is 0
        // or 1.
        x.byte1Mask2 = b.U8(e + 1) & 2;
        x.u16At2 = b.U16LE(e + 2);
        x.u16At4 = b.U16LE(e + 4);
        x.u16At6 = b.U16LE(e + 6);
        x.u16At8 = b.U16LE(e + 8);
        r.block9[i] = x;
    }
}

void ApplyBlock10(const CBlockBytes& b, SZProcessorRecord& r)
{
    r.block10Value = b.U32LE(8);
    for (size_t i = 0; i < kZBlock10Entries; ++i) {
        // Entries follow the 32-bit value at 8-11, so the first starts at 12. The cap of 524
        // leaves room for (524 - 12) / 16 = 32 of them.
        const size_t e = 12 + i * kBlock10EntryBytes;
        SZBlock10Entry x{};
        x.byteAt0 = b.U8(e);
        x.floatAt1 = b.F32LE(e + 1);
        x.byteAt5 = b.U8(e + 5);
        x.u16At6 = b.U16LE(e + 6);
        x.u16At8 = b.U16LE(e + 8);
        x.u16At10 = b.U16LE(e + 10);
        x.u16At12 = b.U16LE(e + 12);
        r.block10[i] = x;
    }
}

// The 8-byte output record header at `e`: written into the first 11 bytes
// of the record; its data part is left alone.
void ReadOutputHeader(const CBlockBytes& b, size_t e, SZOutputRecord& o)
{
    // Byte 7 packs three fields. For 0x1B they are 16 from mask 16, 3 from the low three bits and
    // 1 from bit 3.
    const uint8_t byte7 = b.U8(e + 7);
    o.byteAt0 = b.U8(e);
    o.byteAt1 = b.U8(e + 1);
    o.byte7Mask16 = byte7 & 16;
    o.u16At2 = b.U16LE(e + 2);
    o.u16At4 = b.U16LE(e + 4);
    o.byteAt6 = b.U8(e + 6);
    o.byte7Mask7 = byte7 & 7;
    o.byte7Bit3 = (byte7 >> 3) & 1;
}

void ApplyOutputHeaders(const SZBlockView& block, SZProcessorRecord& r)
{
    const size_t n = EntriesAfterHeader(block, kOutputHeaderBytes, kZOutputHeaderRecords);
    const CBlockBytes b = BlockBytes(block, kNoCap).Limit(kZBlockHeaderLength + n * kOutputHeaderBytes);
    // Headers beyond the block become zero, while the data part of each record keeps its earlier
    // content.
    for (size_t i = 0; i < kZOutputHeaderRecords; ++i)
        ReadOutputHeader(b, kZBlockHeaderLength + i * kOutputHeaderBytes, r.outputs[i]);
}

// Four groups of 73 bytes counted from the block start (header included);
// each carries up to 4 sub-entries of 16 bytes from its byte 17.
void ApplyBlock12(const CBlockBytes& b, SZProcessorRecord& r)
{
    for (size_t g = 0; g < kZBlock12Groups; ++g) {
        // The 8 header bytes are counted once only, through the offsets inside the group.
        // Sub-entries of group 0 end at 17 + 64 = 81, which is where byteAt8 of group 1 lies (73 +
        // 8).
        const size_t at = g * kBlock12GroupBytes;
        SZBlock12Group x{};
        x.byteAt8 = b.U8(at + 8);
        x.u16At12 = b.U16LE(at + 12);
        x.u16At14 = b.U16LE(at + 14);
        // Capping the count keeps the inner loop inside the array and inside the group's own
        // bytes; unused sub-entries stay zero.
        x.subEntryCount = uint8_t(std::min<size_t>(b.U8(at + 16), kZBlock12SubEntries));
        for (size_t j = 0; j < x.subEntryCount; ++j) {
            const size_t e = at + 17 + j * kBlock12SubEntryBytes;
            SZBlock12SubEntry& s = x.subEntries[j];
            s.byteAt0 = b.U8(e);
            s.byteAt1 = b.U8(e + 1);
            s.u16At4 = b.U16LE(e + 4);
            s.u16At6 = b.U16LE(e + 6);
            s.u16At8 = b.U16LE(e + 8);
            s.u16At10 = b.U16LE(e + 10);
            s.u16At12 = b.U16LE(e + 12);
            s.u16At14 = b.U16LE(e + 14);
        }
        r.block12[g] = x;
    }
}

void ApplyBlock13(const CBlockBytes& b, SZProcessorRecord& r)
{
    SZBlock13Group x{};
    x.u16At8 = b.U16LE(8);
    x.u32At10 = b.U32LE(10);
    x.byteAt14 = b.U8(14);
    x.u32At15 = b.U32LE(15);
    b.Copy(28, x.bytesAt28, sizeof(x.bytesAt28));
    r.block13 = x;
}

void ApplyBlock14(const CBlockBytes& b, SZProcessorRecord& r)
{
    SZBlock14Group x{};
    x.byteAt8 = b.U8(8);
    x.u32At9 = b.U32LE(9);
    x.u32At13 = b.U32LE(13);
    x.u32At17 = b.U32LE(17);
    x.u16At21 = b.U16LE(21);
    r.block14 = x;
}

void ApplyBlock15(const CBlockBytes& b, SZProcessorRecord& r)
{
    SZBlock15Group x{};
    const uint8_t byte10 = b.U8(10);
    x.u16At8 = b.U16LE(8);
    // These four fields hold the masked value rather than 0 or 1: a byte of 0x0D gives 1, 0, 4 and
    // 8.
    x.byte10Mask1 = byte10 & 1;
    x.byte10Mask2 = byte10 & 2;
    x.byte10Mask4 = byte10 & 4;
    x.byte10Mask8 = byte10 & 8;
    b.Copy(11, x.bytesAt11, sizeof(x.bytesAt11));
    b.Copy(19, x.bytesAt19, sizeof(x.bytesAt19));
    x.u16At35 = b.U16LE(35);
    x.u32At27 = b.U32LE(27);
    r.block15 = x;
}

void ApplyBlock17(const CBlockBytes& b, SZProcessorRecord& r)
{
    SZBlock17Group x{};
    x.byteAt8 = b.U8(8);
    b.Copy(9, x.bytesAt9, sizeof(x.bytesAt9));
    b.Copy(17, x.bytesAt17, sizeof(x.bytesAt17));
    r.block17 = x;
}

void ApplyBlock18(const CBlockBytes& b, SZProcessorRecord& r)
{
    // The cap of 264 leaves room for (264 - 8) / 4 = 64 values; those missing from a short block
    // become zero.
    for (size_t i = 0; i < kZBlock18Values; ++i)
        r.block18[i] = b.U32LE(8 + 4 * i);
}

void ApplyBlock25(const CBlockBytes& b, SZProcessorRecord& r)
{
    // The count is a 16-bit value capped by the record only, so it can exceed the entries the
    // block really carries; the surplus entries are zero.
    const size_t n = std::min<size_t>(b.U16LE(8), kZBlock25Entries);
    r.block25Count = uint16_t(n);
    std::memset(r.block25, 0, sizeof(r.block25));
    for (size_t i = 0; i < n; ++i) {
        // Bytes 10-13 are skipped: entry 0 starts at 14 and entry 1 at 28.
        const size_t e = kBlock25Head + i * kBlock25EntryBytes;
        SZBlock25Entry& x = r.block25[i];
        x.u16At0 = b.U16LE(e);
        x.u16At3 = b.U16LE(e + 3);
        x.byteAt2 = b.U8(e + 2);
        b.Copy(e + 6, x.bytesAt6, sizeof(x.bytesAt6));
    }
}

void ApplyBlock33(const CBlockBytes& b, SZProcessorRecord& r)
{
    // Only these two fields are assigned; the group is not cleared first as most others are.
    r.block33.byteAt8 = b.U8(8);
    r.block33.byteAt10 = b.U8(10);
}

void ApplyBlock41(const SZBlockView& block, SZProcessorRecord& r)
{
    const size_t n = EntriesAfterHeader(block, kBlock41EntryBytes, kZBlock41Entries);
    const CBlockBytes b = BlockBytes(block, kNoCap).Limit(kZBlockHeaderLength + n * kBlock41EntryBytes);
    // Copies each entry unchanged; entries past the limited view are filled with zeros.
    for (size_t i = 0; i < kZBlock41Entries; ++i)
        b.Copy(kZBlockHeaderLength + i * kBlock41EntryBytes, r.block41[i].bytes, sizeof(r.block41[i].bytes));
}

bool IsBasicKeptType(uint8_t type)
{
    // These types make a reply count as a detection reply. Types 17 and 18 are left out on purpose
    // of the test in ParseDetectReply: they are applied when present but do not suffice alone.
    return (type >= 1 && type <= 15) || type == 25 || type == 33 || type == 41;
}

// Processors of these type codes carry no block-25 list.
bool TypeHasNoBlock25(uint32_t typeCode)
{
    return typeCode == 8 || typeCode == 18 || typeCode == 21 || typeCode == 54;
}

// ---- detail reply ----

void ApplyDetail19(const CBlockBytes& b, SZProcessorRecord& r)
{
    for (size_t i = 0; i < kZDetail19Entries; ++i) {
        // The distance between entries in the block is the size of the record's structure, so
        // adding a field or padding to SZDetail19Entry would shift every entry after the first.
        const size_t e = 8 + i * sizeof(SZDetail19Entry);
        SZDetail19Entry& x = r.detail19[i];
        b.Copy(e, x.bytes, sizeof(x.bytes));
        // Of byte 47 of the entry, only bit 0 is kept here.
        x.lastByteBit0 = b.U8(e + 47) & 1;
    }
    r.detail19Value = b.U32LE(776);
}

void ApplyDetail20(const CBlockBytes& b, SZProcessorRecord& r)
{
    // The old list is cleared before the empty check, so an empty reply really empties the record.
    r.detail20Count = 0;
    std::memset(r.detail20, 0, sizeof(r.detail20));
    const uint8_t n = b.U8(8);
    if (n == 0 || n == 0xFF)
        return; // an empty list
    r.detail20Count = uint8_t(std::min<size_t>(n, kZDetail20Entries));
    for (size_t i = 0; i < r.detail20Count; ++i) {
        // As in detail 19, the structure size serves as the distance between entries in the block,
        // so its layout must match the block's.
        const size_t e = 9 + i * sizeof(SZDetail20Entry);
        b.Copy(e + 32, r.detail20[i].bytesAt32, sizeof(r.detail20[i].bytesAt32));
        b.Copy(e, r.detail20[i].bytesAt0, sizeof(r.detail20[i].bytesAt0));
    }
}

void ApplyDetail21(const CBlockBytes& b, SZProcessorRecord& r)
{
    SZDetail21Group x{};
    x.u64At8 = b.U64LE(8);
    x.u32At16 = b.U32LE(16);
    x.u32At24 = b.U32LE(24);
    x.byte32Bit0 = b.U8(32) & 1;
    b.Copy(33, x.bytesAt33, sizeof(x.bytesAt33));
    x.u32At41 = b.U32LE(41);
    x.u16At45 = b.U16LE(45);
    x.byteAt47 = b.U8(47);
    x.u32At48 = b.U32LE(48);
    r.detail21 = x;
}

// The 33rd output record, whole: its header from bytes 8-15, its data from
// bytes 16-271.
void ApplyDetail24(const CBlockBytes& b, SZProcessorRecord& r)
{
    // This slot belongs to the detail reply, and MergeDetailFields carries it over separately for
    // that reason.
    SZOutputRecord& o = r.outputs[kZOutputRecords - 1];
    ReadOutputHeader(b, 8, o);
    b.Copy(16, o.data, sizeof(o.data));
}

void ApplyDetail35(const CBlockBytes& b, SZProcessorRecord& r)
{
    SZDetail35Group x{};
    x.byte8Bit0 = b.U8(8) & 1;
    x.byteAt9 = b.U8(9);
    x.byteAt10 = b.U8(10);
    b.Copy(15, x.bytesAt15, sizeof(x.bytesAt15));
    r.detail35 = x;
}

void ApplyDetail37(const CBlockBytes& b, SZProcessorRecord& r)
{
    for (size_t i = 0; i < kZDetail37Entries; ++i) {
        // Each entry takes 10 bytes, of which the four 16-bit values use 8; the last two are
        // skipped. Entry 1 starts at 22, and the cap of 332 has room for 32 entries.
        const size_t e = 12 + i * 10;
        for (size_t k = 0; k < 4; ++k)
            r.detail37[i].values[k] = b.U16LE(e + 2 * k);
    }
}

void ApplyDetail38(const CBlockBytes& b, SZProcessorRecord& r)
{
    SZDetail38Group x{};
    x.byte8Set = IsSet(b, 8);
    b.Copy(9, x.bytesAt9, sizeof(x.bytesAt9));
    b.Copy(41, x.bytesAt41, sizeof(x.bytesAt41));
    x.byteAt57 = b.U8(57);
    // The array size sets how many bytes are tested, so it must match the run that starts at byte
    // 58 and ends before byte 64.
    for (size_t i = 0; i < sizeof(x.bytes58Set); ++i)
        x.bytes58Set[i] = IsSet(b, 58 + i);
    x.byteAt64 = b.U8(64);
    x.byte65Set = IsSet(b, 65);
    x.u16At66 = b.U16LE(66);
    x.byteAt68 = b.U8(68);
    r.detail38 = x;
}

void ApplyDetail39(const CBlockBytes& b, SZProcessorRecord& r)
{
    r.detail39ByteAt8 = b.U8(8);
    r.detail39ByteAt9 = b.U8(9);
    for (size_t g = 0; g < kZDetail39Groups; ++g) {
        // A group is 92 bytes: the 6 values at 8 end at 20, and the 36 values at 20 end at 20 + 72
        // = 92. The cap of 384 holds (384 - 16) / 92 = 4 groups.
        const size_t at = 16 + g * 92;
        SZDetail39Group x{};
        x.byteAt0 = b.U8(at);
        x.byteAt4 = b.U8(at + 4);
        x.u16At5 = b.U16LE(at + 5);
        for (size_t k = 0; k < 6; ++k)
            x.u16At8[k] = b.U16LE(at + 8 + 2 * k);
        for (size_t k = 0; k < 36; ++k)
            x.u16At20[k] = b.U16LE(at + 20 + 2 * k);
        r.detail39[g] = x;
    }
}

// The block carries only its byte 8; no data length or data is taken.
void ApplyDetail43(const CBlockBytes& b, SZProcessorRecord& r)
{
    // Assigning a zeroed group also clears the data length and data left from earlier.
    SZDetail43Group x{};
    x.byteAt8 = b.U8(8);
    r.detail43 = x;
}

void ApplyDetail44(const CBlockBytes& b, SZProcessorRecord& r)
{
    // Written in place through a reference, not through a zeroed local; the entries are still
    // replaced whole one by one.
    SZDetail44Group& x = r.detail44;
    x.u16At8 = b.U16LE(8);
    b.Copy(10, x.bytesAt10, sizeof(x.bytesAt10));
    x.u16At266 = b.U16LE(266);
    x.u32At268 = b.U32LE(268);
    for (size_t i = 0; i < kZDetail44Entries; ++i) {
        // Entries are 12 bytes apart, and the cap of 1040 has room for (1040 - 272) / 12 = 64.
        // Bytes 2 and 8-11 of an entry are not read.
        const size_t e = 272 + i * 12;
        SZDetail44Entry y{};
        y.byteAt0 = b.U8(e);
        y.byteAt1 = b.U8(e + 1);
        y.byteAt3 = b.U8(e + 3);
        y.byteAt4 = b.U8(e + 4);
        y.byteAt5 = b.U8(e + 5);
        y.u16At6 = b.U16LE(e + 6);
        x.entries[i] = y;
    }
}

void ApplyDetail45(const CBlockBytes& b, SZProcessorRecord& r)
{
    SZDetail45Group& x = r.detail45;
    x.byteAt8 = b.U8(8);
    x.reserved1 = 0;
    for (size_t i = 0; i < kZDetail45Entries; ++i) {
        // Entries start right after the single byte at 8, and the cap of 1033 has room for (1033 -
        // 9) / 16 = 64.
        const size_t e = 9 + i * 16;
        SZDetail45Entry y{};
        b.Copy(e, y.bytesAt0, sizeof(y.bytesAt0));
        y.u16At6 = b.U16LE(e + 6);
        x.entries[i] = y;
    }
}

void ApplyDetail46(const CBlockBytes& b, SZProcessorRecord& r)
{
    r.detail46ByteAt8 = b.U8(8);
    r.detail46ByteAt9 = b.U8(9);
    r.detail46ByteAt10 = b.U8(10);
    for (size_t g = 0; g < kZDetail46Groups; ++g) {
        // The 44 values starting at offset 8 fill the group exactly, 8 + 88 = 96; the cap of 1552
        // has room for 16 groups.
        const size_t at = 16 + g * 96;
        SZDetail46Group& x = r.detail46[g];
        x.byteAt0 = b.U8(at);
        x.byteAt4 = b.U8(at + 4);
        x.byteAt5 = b.U8(at + 5);
        for (size_t k = 0; k < 44; ++k)
            x.u16At8[k] = b.U16LE(at + 8 + 2 * k);
    }
}

void ApplyDetail47(const CBlockBytes& b, SZProcessorRecord& r)
{
    r.detail47U32At8 = b.U32LE(8);
    r.detail47U16At12 = b.U16LE(12);
    for (size_t i = 0; i < kZDetail47Entries; ++i) {
        // Entry 0 starts at 32 and entry 1 at 295; the cap of 1084 has room for (1084 - 32) / 263
        // = 4.
        const size_t e = 32 + i * 263;
        SZDetail47Entry& x = r.detail47[i];
        // Clears the fields not assigned below, since the entry is filled in place.
        std::memset(&x, 0, sizeof(x));
        x.byteAt0 = b.U8(e);
        x.byte1Set = IsSet(b, e + 1);
        x.u16At2 = b.U16LE(e + 2);
        b.Copy(e + 7, x.bytesAt7, sizeof(x.bytesAt7));
    }
}

void ApplyDetail48(const CBlockBytes& b, SZProcessorRecord& r)
{
    r.detail48U32At13 = b.U32LE(13);
    r.detail48ByteAt17 = b.U8(17);
    for (size_t i = 0; i < kZDetail48Entries; ++i) {
        // Entries are 20 bytes apart, and the cap of 232 has room for (232 - 32) / 20 = 10.
        const size_t e = 32 + i * 20;
        SZDetail48Entry x{};
        x.byteAt0 = b.U8(e);
        x.byteAt1 = b.U8(e + 1);
        x.u16At4 = b.U16LE(e + 4);
        x.u16At6 = b.U16LE(e + 6);
        x.u16At8 = b.U16LE(e + 8);
        x.u32At12 = b.U32LE(e + 12);
        x.u32At16 = b.U32LE(e + 16);
        r.detail48[i] = x;
    }
}

void ApplyDetail49(const CBlockBytes& b, SZProcessorRecord& r)
{
    SZDetail49Group x{};
    x.byteAt8 = b.U8(8);
    b.Copy(9, x.bytesAt9, sizeof(x.bytesAt9));
    x.u32At17 = b.U32LE(17);
    r.detail49 = x;
}

using DetailApply = void (*)(const CBlockBytes&, SZProcessorRecord&);
// One row per detail type. ParseDetailReply uses the table both to recognise a block and to apply
// it, so a new type needs only a row and its Apply function.
struct SDetailType {
    uint8_t type;
    size_t cap;
    DetailApply apply;
};

// The detail block types in the order they are applied.
const SDetailType kDetailTypes[] = {
    {19, kCapDetail19, &ApplyDetail19}, {20, kCapDetail20, &ApplyDetail20}, {21, kCapDetail21, &ApplyDetail21},
    {24, kCapDetail24, &ApplyDetail24}, {35, kCapDetail35, &ApplyDetail35}, {37, kCapDetail37, &ApplyDetail37},
    {38, kCapDetail38, &ApplyDetail38}, {39, kCapDetail39, &ApplyDetail39}, {43, kCapDetail43, &ApplyDetail43},
    {46, kCapDetail46, &ApplyDetail46}, {47, kCapDetail47, &ApplyDetail47}, {48, kCapDetail48, &ApplyDetail48},
    {49, kCapDetail49, &ApplyDetail49}, {44, kCapDetail44, &ApplyDetail44}, {45, kCapDetail45, &ApplyDetail45},
};

// The latest block of each type met in the reply (a later block wins).
using StagedBlocks = const SZBlockView* [256];

} // namespace

// Returns 0 on success, E_NULL_ARG without a record, and E_MALFORMED when the chain cannot be
// split or holds no kept block.
int32_t CProcessorZInfo::ParseDetectReply(const uint8_t* reply, size_t length, SZProcessorRecord* record)
{
    if (!record)
        return hvn::E_NULL_ARG;
    std::vector<SZBlockView> blocks;
    if (SplitZBlockChain(reply, length, &blocks) != 0)
        return hvn::E_MALFORMED;

    // The slots point into the blocks vector, which therefore must not change until the last Apply
    // function has run.
    StagedBlocks staged = {};
    bool block25Met = false;
    bool keptMet = false;
    for (const SZBlockView& block : blocks) {
        switch (block.type) {
        case 6:
        case 11:
            // Inside the switch, continue goes on to the next block, so the bad block is not
            // staged. A good block of the same type met earlier stays in place.
            if (!FillsWholeEntries(block, block.type == 6 ? kPortAreaBytes : kOutputHeaderBytes))
                continue; // ignored
            break;
        case 9:
            if (!FillsWholeEntries(block, kBlock9EntryBytes))
                continue;
            break;
        case 41:
            if (!FillsWholeEntries(block, kBlock41EntryBytes))
                continue;
            if (block.length == kZBlockHeaderLength)
                tq::ReportAssert("dataBufLen > 0", kSourcePath, __LINE__); // kept, all entries zero
            break;
        case 25: {
            // The type code of the identity block met so far decides.
            const uint32_t typeSoFar = staged[1] ? BlockBytes(*staged[1], kNoCap).U8(8) : 0;
            block25Met = true;
            // If block 25 comes before any block 1, the type so far is 0 and the list is kept.
            if (TypeHasNoBlock25(typeSoFar)) {
                // Also drops a list staged earlier, for example when a block 25, an identity block
                // with type code 21 and another block 25 follow each other.
                staged[25] = nullptr; // met, nothing kept
                continue;
            }
            break;
        }
        default:
            break;
        }
        if (IsBasicKeptType(block.type) || block.type == 17 || block.type == 18)
            staged[block.type] = &block;
        if (IsBasicKeptType(block.type))
            keptMet = true;
    }
    // Reached before the record is written, so a reply with only types 17, 18 or unknown ones
    // fails without changing it.
    if (!keptMet && !block25Met)
        return hvn::E_MALFORMED;

    SZProcessorRecord& r = *record;
    // Dereferences the slot without a test, so each call must stand behind its own check for null.
    auto bytes = [&](uint8_t type, size_t cap) { return BlockBytes(*staged[type], cap); };
    // Identity and status have to stay ahead of block 7, which chooses its port layout from the
    // type code and flag a3 they store.
    if (staged[1])
        ApplyIdentity(bytes(1, kNoCap), r);
    if (staged[2])
        ApplyNaming(bytes(2, kCapBlock2), r);
    if (staged[3])
        ApplyStatus(bytes(3, kCapBlock3), r);
    if (staged[4])
        r.block4Value = bytes(4, kCapBlock4).U64LE(8);
    if (staged[5])
        ApplyPicture(bytes(5, kCapBlock5), r);
    if (staged[6])
        ApplyPortAreas(*staged[6], r);
    if (staged[7])
        ApplyPortMap(bytes(7, kNoCap), r);
    if (staged[8])
        ApplyInputs(bytes(8, kNoCap), r);
    if (staged[9])
        ApplyBlock9(*staged[9], r);
    if (staged[10])
        ApplyBlock10(bytes(10, kCapBlock10), r);
    if (staged[11])
        ApplyOutputHeaders(*staged[11], r);
    if (staged[12])
        ApplyBlock12(bytes(12, kCapBlock12), r);
    if (staged[13])
        ApplyBlock13(bytes(13, kCapBlock13), r);
    if (staged[14])
        ApplyBlock14(bytes(14, kCapBlock14), r);
    if (staged[15])
        ApplyBlock15(bytes(15, kCapBlock15), r);
    if (staged[25])
        ApplyBlock25(bytes(25, kNoCap), r);
    if (staged[33])
        ApplyBlock33(bytes(33, kCapBlock33), r);
    if (staged[41])
        ApplyBlock41(*staged[41], r);
    if (staged[17])
        ApplyBlock17(bytes(17, kCapBlock17), r);
    if (staged[18])
        ApplyBlock18(bytes(18, kCapBlock18), r);
    return 0;
}

// Same return codes and staging as ParseDetectReply, but with the types of kDetailTypes and
// without checks on entry sizes.
int32_t CProcessorZInfo::ParseDetailReply(const uint8_t* reply, size_t length, SZProcessorRecord* record)
{
    if (!record)
        return hvn::E_NULL_ARG;
    std::vector<SZBlockView> blocks;
    if (SplitZBlockChain(reply, length, &blocks) != 0)
        return hvn::E_MALFORMED;

    StagedBlocks staged = {};
    bool keptMet = false;
    for (const SZBlockView& block : blocks) {
        // A block whose type has no row matches nothing and is passed over; it causes an error
        // only if no block of the reply matches.
        for (const SDetailType& t : kDetailTypes) {
            if (t.type == block.type) {
                staged[block.type] = &block;
                keptMet = true;
            }
        }
    }
    if (!keptMet)
        return hvn::E_MALFORMED;
    // Walks the table, not the reply, so each type is applied at most once and the order of blocks
    // in the reply has no effect.
    for (const SDetailType& t : kDetailTypes) {
        if (staged[t.type])
            t.apply(BlockBytes(*staged[t.type], t.cap), *record);
    }
    return 0;
}

// Copies into the new record the fields that detail blocks 19, 20, 21, 24, 35, 37, 38, 39, 43 and
// 46 fill; those of 44, 45, 47, 48 and 49 keep the new record's values. The two pointers must name
// different records, because memcpy does not allow overlapping ranges.
int32_t CProcessorZInfo::MergeDetailFields(SZProcessorRecord* newRecord, const SZProcessorRecord* oldRecord)
{
    if (!newRecord || !oldRecord)
        return E_FAIL;
    SZProcessorRecord& n = *newRecord;
    const SZProcessorRecord& o = *oldRecord;
    std::memcpy(n.detail19, o.detail19, sizeof(n.detail19));
    n.detail19Value = o.detail19Value;
    n.detail20Count = o.detail20Count;
    std::memcpy(n.detail20, o.detail20, sizeof(n.detail20));
    n.detail21 = o.detail21;
    std::memcpy(n.reserved21828, o.reserved21828, sizeof(n.reserved21828));
    // The whole last output record is taken over, header and data, as detail block 24 filled it.
    n.outputs[kZOutputRecords - 1] = o.outputs[kZOutputRecords - 1];
    n.detail35 = o.detail35;
    std::memcpy(n.detail37, o.detail37, sizeof(n.detail37));
    // Of the detail-38 group: its flag, the 48 bytes after it and the two
    // bytes that follow them.
    constexpr size_t kDetail38Carried = offsetof(SZDetail38Group, bytes58Set) + 1;
    static_assert(kDetail38Carried == 1 + 48 + 2, "detail-38 carry-over");
    // Copies the first 51 bytes, which end with the first element of bytes58Set. The rest of that
    // array and the fields after it keep the new record's values, so the order of fields in the
    // structure matters here.
    std::memcpy(&n.detail38, &o.detail38, kDetail38Carried);
    n.detail39ByteAt8 = o.detail39ByteAt8;
    n.detail39ByteAt9 = o.detail39ByteAt9;
    std::memcpy(n.detail39, o.detail39, sizeof(n.detail39));
    n.detail43.byteAt8 = o.detail43.byteAt8;
    n.detail43.dataLength = o.detail43.dataLength;
    std::memcpy(n.detail43.data, o.detail43.data, sizeof(n.detail43.data));
    n.detail46ByteAt8 = o.detail46ByteAt8;
    n.detail46ByteAt9 = o.detail46ByteAt9;
    n.detail46ByteAt10 = o.detail46ByteAt10;
    std::memcpy(n.detail46, o.detail46, sizeof(n.detail46));
    return 0;
}
