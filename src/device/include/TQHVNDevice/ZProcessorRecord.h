#pragma once
// The Z-family processor record: one processor found behind a link, filled
// from its basic information reply and its detail reply. The layout is fixed
// (packed, every reserved byte listed) because the record is handed out whole
// by pointer. Field names that carry a position tell where the value comes
// from in its block: `u16At3` is the little-endian 16-bit value of block (or
// entry) bytes 3-4, `byteAt8` block byte 8, and so on.
#include <cstddef>
#include <cstdint>

// Capacities of the record's lists; a reply announcing more is cut to these.
constexpr size_t kZListACapacity = 16;
constexpr size_t kZListBCapacity = 16;
constexpr size_t kZListCCapacity = 16;
constexpr size_t kZPortCapacity = 44;
constexpr size_t kZPortAttributeBytes = 45;
constexpr size_t kZInputCapacity = 32;
constexpr size_t kZInputKindBytes = 21;
constexpr size_t kZBlock9Entries = 32;
constexpr size_t kZBlock10Entries = 32;
constexpr size_t kZBlock12Groups = 4;
constexpr size_t kZBlock12SubEntries = 4;
constexpr size_t kZOutputRecords = 33;      // 32 from block 11, the 33rd from detail block 24
constexpr size_t kZOutputHeaderRecords = 32;
constexpr size_t kZBlock18Values = 44;
constexpr size_t kZBlock25Entries = 4;
constexpr size_t kZBlock41Entries = 32;
constexpr size_t kZDetail19Entries = 16;
constexpr size_t kZDetail20Entries = 16;
constexpr size_t kZDetail37Entries = 32;
constexpr size_t kZDetail39Groups = 4;
constexpr size_t kZDetail43DataBytes = 32;
constexpr size_t kZDetail44Entries = 64;
constexpr size_t kZDetail45Entries = 64;
constexpr size_t kZDetail46Groups = 16;
constexpr size_t kZDetail47Entries = 4;
constexpr size_t kZDetail48Entries = 10;
constexpr size_t kZFeatureFlagCount = 58;

#pragma pack(push, 1)

// ---- identity lists (block 1) ----

struct SZListAEntry {            // from a 20-byte entry; entry bytes 15-19 are not kept
    uint8_t byteAt0;
    uint8_t reserved1;
    uint16_t u16At1;
    uint8_t byteAt3;
    uint8_t byteAt4;
    uint8_t byteAt5;
    uint8_t byteAt6;
    uint16_t u16At7;
    uint16_t u16At9;
    uint16_t u16At11;
    uint16_t u16At13;
};
static_assert(sizeof(SZListAEntry) == 16, "list A entry");

struct SZListBEntry {            // from a 20-byte entry
    uint8_t byteAt0;
    uint8_t reserved1;
    uint16_t u16At1;
    uint8_t byteAt3;
    uint8_t byteAt4;
    uint8_t byteAt5;
    uint8_t byteAt6;
    uint16_t u16At7;
    uint8_t reserved10[2];
    uint32_t u32At9;
    uint16_t u16At13;
    uint8_t reserved18[2];
};
static_assert(sizeof(SZListBEntry) == 20, "list B entry");

struct SZListCEntry {            // from an 18-byte entry
    uint8_t byteAt0;
    uint8_t byteAt1;
    uint16_t u16At2;
};
static_assert(sizeof(SZListCEntry) == 4, "list C entry");

// ---- naming (block 2) ----

struct SZNamingGroup {
    char name[96];               // zero-terminated processor name at its start
    uint8_t productTypeFlag0;    // byte 104 bit 0: a custom product type is present
    uint8_t productTypeFlag1;    // byte 104 bit 1: the custom product type is shown
    char customProductType[16];  // bytes 105-120
    uint8_t byteAt121;
    uint8_t bytesAt122[12];
    uint8_t reserved;
};
static_assert(sizeof(SZNamingGroup) == 128, "naming group");

// ---- picture settings (block 5) ----

struct SZPictureGroup {
    float level;                 // bytes 8-11: picture level, 1.0 = 100 %
    uint8_t bytesAt12[4];
    uint8_t bytesAt16[8];
    uint16_t colourTemperature;  // bytes 24-25
    uint8_t byteAt28;
    uint8_t byte26Set;           // byte 26 not 0
    uint8_t groupsAt29[4][12];
    uint8_t byteAt81;
    uint8_t reserved61[3];
    uint8_t valuesAt82[4][8];
    uint8_t byteAt114;
    uint8_t reserved105;
    uint16_t u16At115;
    uint8_t byte125IsOne;        // byte 125 equals 1
    uint8_t byteAt130;
    uint8_t reserved110[2];
    uint8_t groupsAt131[4][12];
};
static_assert(sizeof(SZPictureGroup) == 160, "picture group");

// ---- port map (block 7) and port areas (block 6) ----

struct SZPortMap {
    uint8_t count1;
    uint8_t count2;
    uint8_t count3;
    uint8_t attributes[kZPortAttributeBytes]; // bit 0: the port is usable
    uint16_t values[kZPortCapacity];
    uint8_t extraByte;
    uint8_t reserved;
};
static_assert(sizeof(SZPortMap) == 138, "port map");

struct SZPortArea {
    uint16_t x;
    uint16_t y;
    uint16_t width;
    uint16_t height;
};
static_assert(sizeof(SZPortArea) == 8, "port area");

// ---- inputs (block 8) ----

struct SZInputRecord {           // from a 21-byte entry
    uint8_t kind;                // entry byte 0
    uint8_t status;              // entry byte 1; not 0: the input carries a signal
    uint8_t byteAt2;
    uint8_t reserved3;
    uint16_t u16At3;
    uint16_t u16At5;
    uint16_t u16At7;
    uint16_t u16At9;
    uint16_t u16At11;
    uint16_t u16At13;
    float frameRate;             // entry bytes 15-18, Hz
    uint8_t byteAt19;
    uint8_t reserved21;
    uint8_t statusBit1;
    uint8_t statusBit4;
    uint8_t statusBit6;
    uint8_t reserved25[3];
};
static_assert(sizeof(SZInputRecord) == 28, "input record");

// ---- lists of blocks 9, 10, 12 ----

struct SZBlock9Entry {           // from a 16-byte entry
    uint8_t byteAt0;
    uint8_t byte1Bit0;           // 0 or 1
    uint8_t byte1Mask2;          // byte 1 masked with 2: 0 or 2
    uint8_t reserved3;
    uint16_t u16At2;
    uint16_t u16At4;
    uint16_t u16At6;
    uint16_t u16At8;
};
static_assert(sizeof(SZBlock9Entry) == 12, "block-9 entry");

struct SZBlock10Entry {          // from a 16-byte entry
    uint8_t byteAt0;
    uint8_t reserved1[3];
    float floatAt1;
    uint8_t byteAt5;
    uint8_t reserved9;
    uint16_t u16At6;
    uint16_t u16At8;
    uint16_t u16At10;
    uint16_t u16At12;
    uint8_t reserved18[2];
};
static_assert(sizeof(SZBlock10Entry) == 20, "block-10 entry");

struct SZBlock12SubEntry {       // from a 16-byte sub-entry
    uint8_t byteAt0;
    uint8_t byteAt1;
    uint16_t u16At4;
    uint16_t u16At6;
    uint16_t u16At8;
    uint16_t u16At10;
    uint16_t u16At12;
    uint16_t u16At14;
};
static_assert(sizeof(SZBlock12SubEntry) == 14, "block-12 sub-entry");

struct SZBlock12Group {          // from a 73-byte group (offsets from the group start)
    uint8_t byteAt8;
    uint8_t reserved1;
    uint16_t u16At12;
    uint16_t u16At14;
    uint8_t subEntryCount;       // at most 4
    uint8_t reserved7;
    SZBlock12SubEntry subEntries[kZBlock12SubEntries];
};
static_assert(sizeof(SZBlock12Group) == 64, "block-12 group");

// ---- small groups of blocks 13, 14, 15, 17, 33 ----

struct SZBlock13Group {
    uint16_t u16At8;             // its first byte (block byte 8) is the halving flag
    uint8_t reserved2[2];
    uint32_t u32At10;
    uint8_t byteAt14;
    uint8_t reserved9;
    uint32_t u32At15;
    uint8_t bytesAt28[8];
    uint8_t reserved22[2];
};
static_assert(sizeof(SZBlock13Group) == 24, "block-13 group");

struct SZBlock14Group {
    uint8_t byteAt8;
    uint8_t reserved1[3];
    uint32_t u32At9;
    uint32_t u32At13;
    uint32_t u32At17;
    uint16_t u16At21;
    uint8_t reserved18[2];
};
static_assert(sizeof(SZBlock14Group) == 20, "block-14 group");

struct SZBlock15Group {
    uint16_t u16At8;
    uint8_t byte10Mask1;         // 0 or 1
    uint8_t byte10Mask2;         // 0 or 2
    uint8_t byte10Mask4;         // 0 or 4
    uint8_t byte10Mask8;         // 0 or 8
    uint8_t bytesAt11[8];
    uint8_t bytesAt19[8];
    uint16_t u16At35;
    uint32_t u32At27;
};
static_assert(sizeof(SZBlock15Group) == 28, "block-15 group");

struct SZBlock17Group {
    uint8_t byteAt8;
    uint8_t reserved1[3];
    uint8_t bytesAt9[8];
    uint8_t bytesAt17[8];
};
static_assert(sizeof(SZBlock17Group) == 20, "block-17 group");

struct SZBlock33Group {
    uint32_t byteAt8;            // block byte 8, widened
    uint32_t byteAt10;           // block byte 10, widened
};
static_assert(sizeof(SZBlock33Group) == 8, "block-33 group");

// ---- output records (block 11 headers, detail block 24 whole) ----

struct SZOutputRecord {          // header from an 8-byte entry, then the data part
    uint8_t byteAt0;
    uint8_t byteAt1;
    uint8_t byte7Mask16;         // 0 or 16
    uint8_t reserved3;
    uint16_t u16At2;
    uint16_t u16At4;
    uint8_t byteAt6;
    uint8_t byte7Mask7;
    uint8_t byte7Bit3;           // 0 or 1
    uint8_t reserved11;
    uint8_t data[256];
};
static_assert(sizeof(SZOutputRecord) == 268, "output record");

// ---- block 25, block 41 ----

struct SZBlock25Entry {          // from a 14-byte entry
    uint16_t u16At0;
    uint16_t u16At3;
    uint8_t byteAt2;
    uint8_t bytesAt6[8];
    uint8_t reserved13;
};
static_assert(sizeof(SZBlock25Entry) == 14, "block-25 entry");

struct SZBlock41Entry {          // bytes 0-3 of a 6-byte entry
    uint8_t bytes[4];
};
static_assert(sizeof(SZBlock41Entry) == 4, "block-41 entry");

// ---- detail groups ----

struct SZDetail19Entry {         // from a 48-byte entry
    uint8_t bytes[47];
    uint8_t lastByteBit0;
};
static_assert(sizeof(SZDetail19Entry) == 48, "detail-19 entry");

struct SZDetail20Entry {         // a 40-byte entry, its last 8 bytes moved to the front
    uint8_t bytesAt32[8];
    uint8_t bytesAt0[32];
};
static_assert(sizeof(SZDetail20Entry) == 40, "detail-20 entry");

struct SZDetail37Entry {         // the four 16-bit values at bytes 0-7 of a 10-byte entry
    uint16_t values[4];
};
static_assert(sizeof(SZDetail37Entry) == 8, "detail-37 entry");

struct SZDetail35Group {
    uint8_t byte8Bit0;
    uint8_t reserved1;
    uint16_t byteAt9;            // block byte 9, widened
    uint16_t byteAt10;           // block byte 10, widened
    uint8_t bytesAt15[128];
    uint8_t reserved134[2];
};
static_assert(sizeof(SZDetail35Group) == 136, "detail-35 group");

struct SZDetail38Group {
    uint8_t byte8Set;            // byte 8 not 0
    uint8_t bytesAt9[32];
    uint8_t bytesAt41[16];
    uint8_t byteAt57;
    uint8_t bytes58Set[6];       // bytes 58 to 63, each not 0
    uint8_t byteAt64;
    uint8_t byte65Set;
    uint16_t u16At66;
    uint8_t byteAt68;
    uint8_t reserved61[3];
};
static_assert(sizeof(SZDetail38Group) == 64, "detail-38 group");

struct SZDetail39Group {         // from a 92-byte group
    uint32_t byteAt0;
    uint32_t byteAt4;
    uint32_t u16At5;
    uint16_t u16At8[6];          // bytes 8-19
    uint16_t u16At20[36];        // bytes 20-91
};
static_assert(sizeof(SZDetail39Group) == 96, "detail-39 group");

struct SZDetail46Group {         // from a 96-byte group, every value widened to 32 bits
    uint32_t byteAt0;
    uint32_t byteAt4;
    uint32_t byteAt5;
    uint32_t u16At8[44];         // bytes 8-95
};
static_assert(sizeof(SZDetail46Group) == 188, "detail-46 group");

struct SZDetail47Entry {         // from a 263-byte entry
    uint32_t byteAt0;
    uint8_t byte1Set;
    uint8_t reserved5[3];
    uint32_t u16At2;
    uint8_t reserved12[4];
    uint8_t bytesAt7[256];
};
static_assert(sizeof(SZDetail47Entry) == 272, "detail-47 entry");

struct SZDetail48Entry {         // from a 20-byte entry
    uint8_t byteAt0;
    uint8_t byteAt1;
    uint16_t u16At4;
    uint16_t u16At6;
    uint16_t u16At8;
    uint32_t u32At12;
    uint32_t u32At16;
};
static_assert(sizeof(SZDetail48Entry) == 16, "detail-48 entry");

struct SZDetail43Group {
    uint8_t byteAt8;
    uint8_t reserved1;
    uint16_t dataLength;         // no data is carried: stays 0
    uint8_t data[kZDetail43DataBytes];
};
static_assert(sizeof(SZDetail43Group) == 36, "detail-43 group");

struct SZDetail44Entry {         // from a 12-byte entry
    uint8_t byteAt0;
    uint8_t byteAt1;
    uint8_t reserved2;
    uint8_t byteAt3;
    uint8_t byteAt4;
    uint8_t byteAt5;
    uint16_t u16At6;
    uint8_t reserved8[4];
};
static_assert(sizeof(SZDetail44Entry) == 12, "detail-44 entry");

struct SZDetail44Group {
    uint16_t u16At8;
    uint8_t bytesAt10[256];
    uint16_t u16At266;
    uint32_t u32At268;
    SZDetail44Entry entries[kZDetail44Entries];
};
static_assert(sizeof(SZDetail44Group) == 1032, "detail-44 group");

struct SZDetail45Entry {         // from a 16-byte entry
    uint8_t bytesAt0[6];
    uint16_t u16At6;
    uint8_t reserved8[8];
};
static_assert(sizeof(SZDetail45Entry) == 16, "detail-45 entry");

struct SZDetail45Group {
    uint8_t byteAt8;
    uint8_t reserved1;
    SZDetail45Entry entries[kZDetail45Entries];
};
static_assert(sizeof(SZDetail45Group) == 1026, "detail-45 group");

struct SZDetail49Group {
    uint8_t byteAt8;
    uint8_t reserved1;
    uint8_t bytesAt9[8];
    uint32_t u32At17;
};
static_assert(sizeof(SZDetail49Group) == 14, "detail-49 group");

struct SZDetail21Group {
    uint64_t u64At8;
    uint32_t u32At16;
    uint32_t u32At24;
    uint8_t byte32Bit0;
    uint8_t bytesAt33[8];
    uint32_t u32At41;
    uint16_t u16At45;
    uint8_t byteAt47;
    uint32_t u32At48;
};
static_assert(sizeof(SZDetail21Group) == 36, "detail-21 group");

// ---- status (block 3) ----

struct SZStatusGroup {
    uint64_t wordA;              // bytes 8-15: feature bits
    uint64_t wordB;              // bytes 16-23: feature bits
    uint8_t portCount;           // byte 32, at most 44
    uint32_t u32At33;            // its last byte (block byte 36) is the fixed-rate flag
    uint16_t u16At37;
    uint8_t byte39Set;
    uint16_t u16At40;
    uint8_t bytesAt42[8];
    uint8_t bitDepthCode;        // byte 50: 1 = 10 bits, 2 = 12 bits, else 8 bits
    uint8_t reserved35;
    uint32_t u32At51;
    uint16_t u16At55;
    uint8_t frameRateIndex;      // byte 58: 1, 2, 3 = 30, 50, 60 Hz
    uint8_t reserved43;
    uint16_t byteAt57;           // block byte 57, widened
    uint16_t u16At59;
    uint32_t u32At61;
    uint8_t byteAt94;
    uint8_t reserved53[3];
    uint32_t u32At65;
    uint8_t byteAt103;
    uint8_t reserved61[3];
    uint32_t u32At90;
    uint32_t u32At75;
    uint8_t byteAt89;
    uint8_t reserved73;
    uint8_t byteAt98;
    uint8_t byteAt100;
    uint16_t u16At101;
};
static_assert(sizeof(SZStatusGroup) == 78, "status group");

// The feature flags, each 0 or 1, copied from single bits of status words A
// and B (flagA12 from bit 12 of word A). notA32 is the inverse of bit 32.
struct SZFeatureFlags {
    uint8_t a0, a1, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, a21;
    uint8_t a23, a24, a25, a26, a27, a30, a31, notA32, a35, a37, a38, a39;
    uint8_t a41, a42, a43, a44, a45, a46, a49, a50, a52, a53, a55, a56, a58, a59, a60, a61, a63;
    uint8_t b34, b35, b36, b38, b39, b42, b46, b47;
};
static_assert(sizeof(SZFeatureFlags) == kZFeatureFlagCount, "feature flags");

// ---- the record ----

struct SZProcessorRecord {
    // identity (block 1)
    uint32_t processorNumber;    // set by the detection code, not by the parsers
    uint32_t typeCode;
    uint16_t firmwareVersion;    // high byte major, low byte minor
    uint8_t listACount;          // at most 16
    uint8_t listBCount;          // at most 16
    uint8_t listCCount;          // at most 16
    uint8_t reserved13;
    SZListAEntry listA[kZListACapacity];
    uint8_t reserved270[2];
    SZListBEntry listB[kZListBCapacity];
    SZListCEntry listC[kZListCCapacity];

    SZNamingGroup naming;                                  // block 2
    uint64_t block4Value;                                  // block 4 bytes 8-15
    SZPictureGroup picture;                                // block 5
    SZPortMap portMap;                                     // block 7
    SZPortArea portAreas[kZPortCapacity];                  // block 6

    // inputs (block 8)
    uint8_t inputCount;                                    // at most 32
    uint8_t inputKinds[kZInputKindBytes];
    SZInputRecord inputs[kZInputCapacity];

    SZBlock9Entry block9[kZBlock9Entries];
    SZBlock12Group block12[kZBlock12Groups];
    SZBlock13Group block13;
    SZBlock10Entry block10[kZBlock10Entries];              // block 10 bytes 12-523
    SZDetail37Entry detail37[kZDetail37Entries];
    SZBlock14Group block14;
    SZBlock15Group block15;
    SZOutputRecord outputs[kZOutputRecords];
    uint8_t reserved12812[20];
    SZBlock17Group block17;
    uint32_t block18[kZBlock18Values];                     // block 18 bytes 8-183
    uint8_t reserved13028[80];
    SZDetail19Entry detail19[kZDetail19Entries];
    uint8_t detail20Count;                                 // at most 16
    SZDetail20Entry detail20[kZDetail20Entries];
    uint8_t reserved14517;
    uint16_t statusByteAt73;                               // block 3 byte 73, widened
    uint16_t statusByteAt74;                               // block 3 byte 74, widened
    uint16_t block25Count;                                 // at most 4
    SZBlock25Entry block25[kZBlock25Entries];
    SZDetail35Group detail35;
    SZBlock33Group block33;
    SZDetail38Group detail38;
    uint32_t detail39ByteAt8;
    uint32_t detail39ByteAt9;
    SZDetail39Group detail39[kZDetail39Groups];
    uint32_t detail46ByteAt8;
    uint32_t detail46ByteAt9;
    uint32_t detail46ByteAt10;
    SZDetail46Group detail46[kZDetail46Groups];
    uint32_t detail47U32At8;
    uint32_t detail47U16At12;
    SZDetail47Entry detail47[kZDetail47Entries];
    uint8_t reserved19296[5];
    uint32_t detail48U32At13;
    uint8_t detail48ByteAt17;
    uint8_t reserved19306[2];
    SZDetail48Entry detail48[kZDetail48Entries];
    SZBlock41Entry block41[kZBlock41Entries];
    SZDetail43Group detail43;
    SZDetail44Group detail44;
    SZDetail45Group detail45;
    uint32_t detail19Value;                                // detail block 19 bytes 776-779
    uint32_t block10Value;                                 // block 10 bytes 8-11
    uint8_t reserved21698[2];
    SZStatusGroup status;                                  // block 3
    SZDetail49Group detail49;
    SZDetail21Group detail21;
    uint8_t reserved21828[13];
    uint8_t statusByteAt110;
    SZFeatureFlags flags;                                  // block 3 words A and B
    uint8_t statusByte108Set;
    uint8_t statusByte113Set;
    uint8_t reserved21902[2];
};

#pragma pack(pop)

static_assert(sizeof(SZProcessorRecord) == 21904, "Z processor record is 21904 bytes");
