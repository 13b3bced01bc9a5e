/*
 * Keeps chip register lists as editable vectors and moves them to and from tagged byte blocks. The
 * three classes find an entry in different ways: by register number in a packed word with one byte
 * per colour, by 16-bit address, or by position in the list. The inline options fix a register, a
 * start bit and a bit count and pass them to the bit-field reader or writer of their class, so
 * together they form a bit map of the chip. A list has to be filled first, by the default fillers,
 * by appending or by LoadBlock, because the ICND3065 and ICND2260 options drop writes to a
 * register the list does not hold. The two classes with 3-byte entries also carry a stored count
 * next to the list, and that count is what goes into the block header.
 */
#pragma once
// Register lists of the list-configured driver ICs (ICND3065, XM11202G and
// XM10480G, ICND2260), held by value in a receiving-card parameter set and
// copied whole by its getters and setters. Callers change a copy and store
// it back.
//
// Each list is stored in the receiving-card parameter buffer as one block:
// u16 block length, u16 tag, u16 0, u16 entry count, then the entries
// (little-endian). The readers take no more entries than the block holds.
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
// One 3-byte register entry. The XM serial chips read it as a 16-bit
// little-endian address and a value; the ICND2260 reads the same bytes as
// register number, value bits 8-15, value bits 0-7.
struct SChipRegEntry {
    // For the ICND2260 this field mixes two things: its low byte is the register number and its
    // high byte is the upper half of the value. Register 6 holding 0x1234 is address 0x1206 with
    // value 0x34, which gives the bytes 06 12 34.
    uint16_t address;
    uint8_t value;
};
#pragma pack(pop)
// Without the packing, the alignment of uint16_t would pad the entry to 4 bytes, and the 8 + 3n
// block lengths would no longer match the entries in memory.
static_assert(sizeof(SChipRegEntry) == 3, "SChipRegEntry is 3 bytes");

// Block tags of the three register lists in the parameter buffer.
constexpr uint16_t kICND3065BlockTag = 0xDB0A;
// Both XM chips use this tag, so a block does not tell which chip it belongs to. That is why
// CXM11202GRegData::LoadBlock takes the chip type from its caller.
constexpr uint16_t kXMRegBlockTag = 0xD10A;
constexpr uint16_t kICND2260BlockTag = 0xD90A;
// Length of the block header in front of the entries.
constexpr int kChipRegBlockHeader = 8;

// ---------------------------------------------------------------------------
// ICND3065: a list of 32-bit words, bits 0-7 the register index and bits
// 8-15, 16-23, 24-31 the values of colours 0, 1 and 2. Lookups by register
// take the first word of that register; a missing register reads 0 and
// ignores writes. Colour 0, 1, 2 selects its byte; any other colour byte 3.
class TQHVNDEVICE_EXPORT CICND3065ChipData {
public:
    // Appends without looking for an earlier word of the same register. A duplicate is counted and
    // lengthens the block, but lookups by register keep finding the first one. Example: 0x3020100D
    // is register 13 with 0x10 for colour 0, 0x20 for colour 1 and 0x30 for colour 2.
    void AddRegWord(uint32_t word) { m_words.push_back(word); }
    // Refers to the live list. Adding words may reallocate the vector, so do not keep iterators or
    // element references across AddRegWord or LoadBlock.
    const std::vector<uint32_t>& GetWords() const { return m_words; }
    int GetWordCount() const { return int(m_words.size()); }
    void ClearWords() { m_words.clear(); }

    uint32_t GetRegWord(int reg) const;
    // Takes a position in the list, not a register number. The two match only where the list
    // happens to be filled in register order, so use GetRegIndexAt to learn which register a
    // position holds.
    uint32_t GetWordAt(int pos) const;
    int GetRegIndexAt(int pos) const;
    int GetColour0ByteAt(int pos) const { return GetColourByteAt(0, pos); }
    int GetColour1ByteAt(int pos) const { return GetColourByteAt(1, pos); }
    int GetColour2ByteAt(int pos) const { return GetColourByteAt(2, pos); }
    void SetColour0ByteAt(int pos, uint8_t v) { SetColourByteAt(0, pos, v); }
    void SetColour1ByteAt(int pos, uint8_t v) { SetColourByteAt(1, pos, v); }
    void SetColour2ByteAt(int pos, uint8_t v) { SetColourByteAt(2, pos, v); }

    // The value comes first here, while SetAllColours takes it last and the XM class takes it
    // second. The arguments are plain ints, so a swapped call still compiles. startBit counts
    // within the 8-bit colour byte, not within the 32-bit word.
    void SetRegBits(int value, int colour, int reg, int startBit, int bitCount);
    unsigned GetRegBits(int colour, int reg, int startBit, int bitCount) const;

    // Derived values (colour 0 unless a colour is given).
    float GetGclkFrequencyRatio() const;
    void SetGclkRatio(int multiplier, int divider, int prescaler);
    int GetColourLineDclk(int colour) const;
    int GetLineDclkCount() const;
    int GetReg7() const;
    void SetReg7(int value);
    int GetReg7TimesFour() const { return GetReg7() * 4; }
    void SetGclkMultiplier(int multiplier);
    int GetGclkMultiplier() const;
    // Follows the current multiplier, where GetReg7TimesFour uses a fixed 4. For a nonzero GetReg7
    // the two agree only while the multiplier is 4.
    int GetReg7TimesMultiplier() const { return GetReg7() * GetGclkMultiplier(); }
    void SetScanNum(int n);
    int GetScanNum() const;
    void SetReg3Count(int n);
    int GetReg3Count() const;
    int GetGrayLevel() const;
    static int SelectorToCode(int selector);
    static int CodeToSelector(int code);
    void SetDefaultRegs();

    // Chip options; per-colour options take the colour first.
    void SetGainPercent(int colour, int percent);
    int GetGainPercent(int colour) const;
    void ResetGainPercent();
    void SetReg30Field(int colour, int v) { SetRegBits(v, colour, 30, 0, 5); }
    int GetReg30Field(int colour) const { return int(GetRegBits(colour, 30, 0, 5)); }
    void SetReg13Field(int colour, int v) { SetRegBits(v, colour, 13, 0, 5); }
    int GetReg13Field(int colour) const { return int(GetRegBits(colour, 13, 0, 5)); }
    void SetReg16Select(int selector);
    int GetReg16Select() const;
    // Register 25 is shared by two options: this one covers bits 2-6 and SetReg25Low bits 0-1.
    // High 5 with low 2 gives 5 * 4 + 2 = 22 in those seven bits; bit 7 belongs to neither.
    void SetReg25High(int colour, int v) { SetRegBits(v, colour, 25, 2, 5); }
    int GetReg25High(int colour) const { return int(GetRegBits(colour, 25, 2, 5)); }
    void SetReg25Low(int colour, int v) { SetRegBits(v, colour, 25, 0, 2); }
    int GetReg25Low(int colour) const { return int(GetRegBits(colour, 25, 0, 2)); }
    void SetReg14Field(int colour, int v) { SetRegBits(v, colour, 14, 0, 5); }
    int GetReg14Field(int colour) const { return int(GetRegBits(colour, 14, 0, 5)); }
    // The two halves of register 60 are separate options: high 0xA with low 3 makes the byte 0xA3.
    void SetReg60High(int colour, int v) { SetRegBits(v, colour, 60, 4, 4); }
    int GetReg60High(int colour) const { return int(GetRegBits(colour, 60, 4, 4)); }
    void SetReg60Low(int colour, int v) { SetRegBits(v, colour, 60, 0, 4); }
    int GetReg60Low(int colour) const { return int(GetRegBits(colour, 60, 0, 4)); }
    // Reduces the argument to 0 or 1 first. The field is one bit wide, and a nonzero value such as
    // 2 has a zero lowest bit, so it would not fit the field as "on".
    void SetReg56Flag(int colour, int v) { SetRegBits(v ? 1 : 0, colour, 56, 4, 1); }
    int GetReg56Flag(int colour) const { return int(GetRegBits(colour, 56, 4, 1)); }
    // Options without a colour argument are written through SetAllColours but read back from
    // colour 0 alone. If another colour's byte is changed separately, for instance with
    // SetRegBits, the getter does not show it.
    void SetReg36Flag(int v) { SetAllColours(36, 3, 1, v ? 1 : 0); }
    int GetReg36Flag() const { return int(GetRegBits(0, 36, 3, 1)); }
    void SetReg32Flag(int v) { SetAllColours(32, 6, 1, v ? 1 : 0); }
    int GetReg32Flag() const { return int(GetRegBits(0, 32, 6, 1)); }
    void SetReg12(int colour, int v) { SetRegBits(v, colour, 12, 0, 8); }
    int GetReg12(int colour) const { return int(GetRegBits(colour, 12, 0, 8)); }
    void SetReg31Flag(int colour, int v) { SetRegBits(v ? 1 : 0, colour, 31, 5, 1); }
    int GetReg31Flag(int colour) const { return int(GetRegBits(colour, 31, 5, 1)); }
    void SetReg43Field(int colour, int v) { SetRegBits(v, colour, 43, 2, 5); }
    int GetReg43Field(int colour) const { return int(GetRegBits(colour, 43, 2, 5)); }
    void SetReg29Select(int colour, int selector);
    int GetReg29Select(int colour) const;
    void SetReg29Field(int colour, int v) { SetRegBits(v, colour, 29, 2, 2); }
    int GetReg29Field(int colour) const { return int(GetRegBits(colour, 29, 2, 2)); }
    void SetMode34(int colour, int mode);
    int GetMode34(int colour) const;
    // A two-bit field used as a switch: a nonzero argument sets both bits. The getter reports 1
    // only for the pattern 3, so a loaded list with 1 or 2 in these bits reads as 0.
    void SetReg36Low(int v) { SetAllColours(36, 0, 2, v ? 3 : 0); }
    int GetReg36Low() const { return GetRegBits(0, 36, 0, 2) == 3 ? 1 : 0; }
    // Level 2 is stored as the bit pattern 3, and other arguments go in unchanged: 0 gives 0, 1
    // gives 1, 2 gives 3. Register 36 also holds the options at bits 0-1 and bit 3.
    void SetReg36High(int v) { SetAllColours(36, 4, 2, v == 2 ? 3 : v); }
    int GetReg36High() const;
    void SetReg35Value(int colour, int v);
    int GetReg35Value(int colour) const;
    void SetReg40Flag(int v) { SetAllColours(40, 3, 1, v ? 1 : 0); }
    int GetReg40Flag() const { return int(GetRegBits(0, 40, 3, 1)); }
    void SetReg57Low(int colour, int v) { SetRegBits(v, colour, 57, 0, 4); }
    int GetReg57Low(int colour) const { return int(GetRegBits(colour, 57, 0, 4)); }
    void SetReg57High(int colour, int v) { SetRegBits(v, colour, 57, 4, 4); }
    int GetReg57High(int colour) const { return int(GetRegBits(colour, 57, 4, 4)); }
    void SetReg58Low(int colour, int v) { SetRegBits(v, colour, 58, 0, 4); }
    int GetReg58Low(int colour) const { return int(GetRegBits(colour, 58, 0, 4)); }
    void SetReg58High(int colour, int v) { SetRegBits(v, colour, 58, 4, 4); }
    int GetReg58High(int colour) const { return int(GetRegBits(colour, 58, 4, 4)); }
    void SetReg59Low(int colour, int v) { SetRegBits(v, colour, 59, 0, 4); }
    int GetReg59Low(int colour) const { return int(GetRegBits(colour, 59, 0, 4)); }
    void SetReg4And5Flag(int v);
    int GetReg4And5Flag() const;
    // Stored with an offset of one, so the two bits cover -1 to 2: -1 is stored as 0 and 2 as 3. A
    // missing register reads 0 and therefore comes back as -1, not 0.
    void SetReg128High(int colour, int v) { SetRegBits(v + 1, colour, 128, 4, 2); }
    int GetReg128High(int colour) const { return int(GetRegBits(colour, 128, 4, 2)) - 1; }
    // Uses the same offset of one as SetReg128High, at bits 1-2. An argument of 1 is stored as 2,
    // which puts 0x04 into the byte.
    void SetReg128Low(int colour, int v) { SetRegBits(v + 1, colour, 128, 1, 2); }
    int GetReg128Low(int colour) const { return int(GetRegBits(colour, 128, 1, 2)) - 1; }
    void SetMode19(int colour, int mode);
    int GetMode19(int colour) const;
    void SetReg22Flag(int v) { SetAllColours(22, 1, 1, v ? 1 : 0); }
    int GetReg22Flag() const { return int(GetRegBits(0, 22, 1, 1)); }

    // Block 0xDB0A: length 8 + 4n.
    int GetBlockLength() const { return kChipRegBlockHeader + 4 * GetWordCount(); }
    // Appends the block; 0xE0830000 (nothing written) when its length would
    // not fit the 16-bit length field.
    int SaveBlock(std::vector<uint8_t>& out) const;
    // Replaces the list with the words of a block; 0xE0830010 for a block
    // shorter than its header or with another tag (the list is then kept).
    int LoadBlock(const uint8_t* data, size_t size);

private:
    int FindReg(int reg) const;
    // The colour comes before the position. Both are ints, so the order has to be watched at the
    // call.
    int GetColourByteAt(int colour, int pos) const;
    void SetColourByteAt(int colour, int pos, uint8_t v);
    void SetAllColours(int reg, int startBit, int bitCount, int value);

    // The vector's size is the one word count of this class. Unlike the two classes below, there
    // is no stored count to keep in step.
    std::vector<uint32_t> m_words;
};

// ---------------------------------------------------------------------------
// XM11202G (chip type 114) and XM10480G (chip type 269): the sequence of
// (address, value) pairs written into the chip. The count is kept equal to
// the list by the default fillers and the block reader; appending leaves it.
class TQHVNDEVICE_EXPORT CXM11202GRegData {
public:
    // An entry appended by hand is not in the stored count until SetCount is called. After three
    // appends to a fresh object GetEntryCount gives 3 while GetCount still gives 0.
    void AddRegEntry(const SChipRegEntry& entry) { m_entries.push_back(entry); }
    void AddRegEntry(uint16_t address, uint8_t value) { m_entries.push_back({address, value}); }
    const std::vector<SChipRegEntry>& GetEntries() const { return m_entries; }
    // Length of the list itself.
    int GetEntryCount() const { return int(m_entries.size()); }
    // Leaves the stored count and the chip type as they were. Follow it with SetCount when the
    // list is refilled by appending.
    void ClearEntries() { m_entries.clear(); }
    // The stored entry count.
    int GetCount() const { return m_count; }
    // Changes the number alone; the list is neither cut nor extended.
    void SetCount(int count) { m_count = count; }
    uint16_t GetChipType() const { return m_chipType; }
    // Decides which addresses the Variant options use from now on. Entries already in the list are
    // not converted, so set the type that the list was built for before using those options.
    void SetChipType(uint16_t chipType) { m_chipType = chipType; }

    SChipRegEntry GetEntryAt(int index) const;
    int GetAddressAt(int index) const;
    int GetValueAt(int index) const;
    void SetValueAt(int index, uint8_t value);
    // The order is address, value, start bit, bit count, which differs from SetRegBits of the
    // ICND3065 class. Bits count within the 8-bit value of the entry.
    void SetRegBits(int address, int value, int startBit, int bitCount);
    unsigned GetRegBits(int address, int startBit, int bitCount) const;
    // The two address series run in opposite directions: products 0, 1, 2 take their scale from
    // 0xA5A2, 0xA5A1, 0xA5A0 but their multiplier from 0xD180, 0xD181, 0xD182. Keep the pairs
    // together when editing.
    float GetScaleProduct0() const { return ScaleProduct(0xA5A2, 0xD180); }
    float GetScaleProduct1() const { return ScaleProduct(0xA5A1, 0xD181); }
    float GetScaleProduct2() const { return ScaleProduct(0xA5A0, 0xD182); }
    int GetGrayLevel() const;
    void SetDefaultXM11202G();
    void SetDefaultXM10480G();

    // Register options (addresses of the XM10480G where the two differ).
    void SetRegB284(int v) { SetByte(0xB284, v); }
    int GetRegB284() const { return GetByte(0xB284); }
    // This register and 0xD6A1 have a getter but no named setter. SetRegBits or SetValueAt can
    // still change them.
    int GetRegB2E6() const { return GetByte(0xB2E6); }
    int GetRegD6A1() const { return GetByte(0xD6A1); }
    // Address 0xC0A1 has two meanings. Here it is the address used for chip types other than 269,
    // while for 269 the same address holds the scan number. A wrong chip type would therefore
    // overwrite a different setting instead of missing its entry.
    void SetRegC0A1(int v) { SetByte(Variant(0xC0A1, 0xC0A0), v); }
    int GetRegC0A1() const { return GetByte(Variant(0xC0A1, 0xC0A0)); }
    void SetScanNum(int scan) { SetByte(Variant(0xC0A2, 0xC0A1), scan); }
    int GetScanNum() const { return GetByte(Variant(0xC0A2, 0xC0A1)); }
    void SetRegB2EA(int v) { SetByte(0xB2EA, v); }
    int GetRegB2EA() const { return GetByte(0xB2EA); }
    void SetRegB2EB(int v) { SetByte(0xB2EB, v); }
    int GetRegB2EB() const { return GetByte(0xB2EB); }
    // Register 0xA5A2 is split into bits 6-7 here and bits 0-5 in SetRegA5A2Low. High 2 with low 5
    // gives 2 * 64 + 5 = 0x85. The register is also the scale input of GetScaleProduct0, so a
    // change here can alter that product.
    void SetRegA5A2High(int v) { SetRegBits(0xA5A2, v, 6, 2); }
    int GetRegA5A2High() const { return int(GetRegBits(0xA5A2, 6, 2)); }
    void SetRegA5A1High(int v) { SetRegBits(0xA5A1, v, 6, 2); }
    int GetRegA5A1High() const { return int(GetRegBits(0xA5A1, 6, 2)); }
    void SetRegA5A0High(int v) { SetRegBits(0xA5A0, v, 6, 2); }
    int GetRegA5A0High() const { return int(GetRegBits(0xA5A0, 6, 2)); }
    void SetRegA5A2Low(int v) { SetRegBits(0xA5A2, v, 0, 6); }
    int GetRegA5A2Low() const { return int(GetRegBits(0xA5A2, 0, 6)); }
    void SetRegA5A1Low(int v) { SetRegBits(0xA5A1, v, 0, 6); }
    int GetRegA5A1Low() const { return int(GetRegBits(0xA5A1, 0, 6)); }
    void SetRegA5A0Low(int v) { SetRegBits(0xA5A0, v, 0, 6); }
    int GetRegA5A0Low() const { return int(GetRegBits(0xA5A0, 0, 6)); }
    void SetRegD180(int v) { SetByte(0xD180, v); }
    int GetRegD180() const { return GetByte(0xD180); }
    void SetRegD181(int v) { SetByte(0xD181, v); }
    int GetRegD181() const { return GetByte(0xD181); }
    void SetRegD182(int v) { SetByte(0xD182, v); }
    int GetRegD182() const { return GetByte(0xD182); }
    void SetRegA5D3(int v) { SetByte(0xA5D3, v); }
    int GetRegA5D3() const { return GetByte(0xA5D3); }
    void SetRegA5D2(int v) { SetByte(0xA5D2, v); }
    int GetRegA5D2() const { return GetByte(0xA5D2); }
    void SetRegA5D1(int v) { SetByte(0xA5D1, v); }
    int GetRegA5D1() const { return GetByte(0xA5D1); }
    void SetRegA5C3(int v) { SetByte(0xA5C3, v); }
    int GetRegA5C3() const { return GetByte(0xA5C3); }
    void SetRegA5C2(int v) { SetByte(0xA5C2, v); }
    int GetRegA5C2() const { return GetByte(0xA5C2); }
    void SetRegA5C1(int v) { SetByte(0xA5C1, v); }
    int GetRegA5C1() const { return GetByte(0xA5C1); }
    void SetRegD781(int v) { SetByte(0xD781, v); }
    int GetRegD781() const { return GetByte(0xD781); }
    void SetRegD791(int v) { SetByte(0xD791, v); }
    int GetRegD791() const { return GetByte(0xD791); }
    void SetRegD7A1(int v) { SetByte(0xD7A1, v); }
    int GetRegD7A1() const { return GetByte(0xD7A1); }
    void SetRegD6B5Low(int v) { SetRegBits(0xD6B5, v, 0, 4); }
    int GetRegD6B5Low() const { return int(GetRegBits(0xD6B5, 0, 4)); }
    void SetRegD6B5High(int v) { SetRegBits(0xD6B5, v, 4, 4); }
    int GetRegD6B5High() const { return int(GetRegBits(0xD6B5, 4, 4)); }
    void SetRegD6B4(int v) { SetByte(0xD6B4, v); }
    int GetRegD6B4() const { return GetByte(0xD6B4); }
    void SetRegD6BE(int v) { SetByte(0xD6BE, v); }
    int GetRegD6BE() const { return GetByte(0xD6BE); }
    void SetRegD6BD(int v) { SetByte(0xD6BD, v); }
    int GetRegD6BD() const { return GetByte(0xD6BD); }
    void SetRegD6BC(int v) { SetByte(0xD6BC, v); }
    int GetRegD6BC() const { return GetByte(0xD6BC); }
    // On chip type 269 this option and its siblings at 0xD796 and 0xD7A6 sit one address higher.
    // The neighbouring options at 0xD781, 0xD791 and 0xD7A1 do not move.
    void SetRegD786(int v) { SetByte(Variant(0xD786, 0xD787), v); }
    int GetRegD786() const { return GetByte(Variant(0xD786, 0xD787)); }
    void SetRegD796(int v) { SetByte(Variant(0xD796, 0xD797), v); }
    int GetRegD796() const { return GetByte(Variant(0xD796, 0xD797)); }
    void SetRegD7A6(int v) { SetByte(Variant(0xD7A6, 0xD7A7), v); }
    int GetRegD7A6() const { return GetByte(Variant(0xD7A6, 0xD7A7)); }
    void SetReg0012(int v) { SetByte(0x0012, v); }
    int GetReg0012() const { return GetByte(0x0012); }
    void SetReg003A(int v) { SetByte(0x003A, v); }
    int GetReg003A() const { return GetByte(0x003A); }
    void SetRegA4F0(int v) { SetByte(0xA4F0, v); }
    int GetRegA4F0() const { return GetByte(0xA4F0); }
    void SetRegA4F1(int v) { SetByte(0xA4F1, v); }
    int GetRegA4F1() const { return GetByte(0xA4F1); }
    void SetRegA4F2(int v) { SetByte(0xA4F2, v); }
    int GetRegA4F2() const { return GetByte(0xA4F2); }
    // The value takes two consecutive entries. On chip type 269 the pair starts one address
    // higher: 0x1234 goes to 0xD782 and 0xD783 as 0x12 and 0x34, or to 0xD783 and 0xD784 for type
    // 269.
    void SetRegD782Pair(int v) { SetPair(Variant(0xD782, 0xD783), v); }
    int GetRegD782Pair() const { return GetPair(Variant(0xD782, 0xD783)); }
    void SetRegD792Pair(int v) { SetPair(Variant(0xD792, 0xD793), v); }
    int GetRegD792Pair() const { return GetPair(Variant(0xD792, 0xD793)); }
    void SetRegD7A2Pair(int v) { SetPair(Variant(0xD7A2, 0xD7A3), v); }
    int GetRegD7A2Pair() const { return GetPair(Variant(0xD7A2, 0xD7A3)); }
    void SetRegD0A0Flag(int v);
    int GetRegD0A0Flag() const;

    // Block 0xD10A: length 8 + 3n, the stored count in the header.
    int GetBlockLength() const { return kChipRegBlockHeader + 3 * GetEntryCount(); }
    // The block length follows the list but the header count comes from the stored count, so bring
    // the two into step before saving. Three entries make a block of 8 + 3 * 3 = 17 bytes whatever
    // the stored count is.
    int SaveBlock(std::vector<uint8_t>& out) const;
    // Replaces list and count with a block's entries (at most as many as the
    // block holds) and takes the given chip type; 0xE0830010 for a short
    // block or another tag (the set is then kept).
    int LoadBlock(const uint8_t* data, size_t size, uint16_t chipType);

private:
    int FindAddress(int address) const;
    int GetByte(int address) const { return int(GetRegBits(address, 0, 8)); }
    void SetByte(int address, int v) { SetRegBits(address, v, 0, 8); }
    // The lower address holds the high byte, the opposite of the little-endian block fields. With
    // 0x12 at the first address and 0x34 at the next the result is 18 * 256 + 52 = 4660.
    int GetPair(int first) const { return GetByte(first) * 256 + GetByte(first + 1); }
    void SetPair(int first, int v)
    {
        // The two masks keep 16 bits of the value; higher bits are dropped. 0x12345 is stored as
        // 0x23 and 0x45 and reads back as 0x2345.
        SetByte(first, (v >> 8) & 0xFF);
        SetByte(first + 1, v & 0xFF);
    }
    // Every type other than 269 gets the XM11202G address, not just 114, so an unexpected type is
    // treated as an XM11202G without a warning.
    int Variant(int xm11202g, int xm10480g) const { return m_chipType == 269 ? xm10480g : xm11202g; }
    float ScaleProduct(int scaleAddress, int multiplierAddress) const;

    // The order is part of the data, because the entries are written to the chip as a sequence. Do
    // not sort the list to speed up address lookups.
    std::vector<SChipRegEntry> m_entries;
    int m_count = 0;
    uint16_t m_chipType = 114;
};

// ---------------------------------------------------------------------------
// ICND2260 (chip type 299): 238 16-bit registers, entry i holding register
// i. Options address their register by position; on a list too short to
// hold it a read gives 0 and a write does nothing. Per-colour options live on
// register r for colour 0, r + 16 for colour 1 and r + 32 for colour 2.
class TQHVNDEVICE_EXPORT CICNChipRegData {
public:
    // A full set therefore makes a block of 8 + 3 * 238 = 722 bytes.
    static constexpr int kRegisterCount = 238;

    // Append in register order and without gaps: options find register i at position i, so one
    // skipped or repeated entry shifts the registers behind it. The stored count is not changed.
    void AddRegEntry(const SChipRegEntry& entry) { m_entries.push_back(entry); }
    void AddRegEntry(uint16_t address, uint8_t value) { m_entries.push_back({address, value}); }
    const std::vector<SChipRegEntry>& GetEntries() const { return m_entries; }
    int GetEntryCount() const { return int(m_entries.size()); }
    // The stored count stays as it was, so set it again after refilling the list by appending.
    void ClearEntries() { m_entries.clear(); }
    int GetCount() const { return m_count; }
    void SetCount(int count) { m_count = count; }

    SChipRegEntry GetEntryAt(int index) const;
    int GetRegAddressAt(int index) const;
    int GetRegValueAt(int index) const;
    void SetRegValueAt(int index, int value);
    void SetRegHighAt(int index, uint8_t byte);
    void SetRegLowAt(int index, uint8_t byte);

    // GCLK and gray depth.
    void SetGclkNumerator(int v) { SetField(6, 0, 5, v); }
    int GetGclkNumerator() const;
    void SetGclkDivider(int v) { SetField(6, 5, 4, v); }
    int GetGclkDivider() const;
    // Takes the exponent, not the multiplier. Codes 0 to 3 read back from GetGclkMultiplier as 1,
    // 2, 4 and 8; passing 2 selects a multiplier of 4. On a list without register 0 the getter
    // gives 1, since the field reads 0.
    void SetGclkMultiplierCode(int code) { SetField(0, 4, 2, code); }
    int GetGclkMultiplier() const { return 1 << GetField(0, 4, 2); }
    int GetGclkFrequencyRatio() const;
    float GetGclkFrequencyRatioExact() const;
    void SetGclkCount(int v) { SetField(1, 0, 13, v); }
    int GetGclkCount() const { return GetField(1, 0, 13); }
    // Uses bits 8-14 of register 0, which also holds the multiplier code at bits 4-5 and the
    // option at bits 0-2. The range is 0 to 127.
    void SetByte1Count(int v) { SetField(0, 8, 7, v); }
    // Not const, like GetByte13Count, GetByte14Count, GetGclkTotal, GetGrayLevel and
    // GetReg29Offset. These calls need a modifiable object and do not compile on a const
    // reference.
    int GetByte1Count();
    // Shares register 4 with SetByte14Count: this field is bits 8-13, the other bits 0-5. Values 5
    // and 9 together make 0x0509.
    void SetByte13Count(int v) { SetField(4, 8, 6, v); }
    int GetByte13Count();
    void SetByte14Count(int v) { SetField(4, 0, 6, v); }
    int GetByte14Count();
    int GetGclkTotal();
    int GetGrayLevel();
    int GetExtraGclkCount() const;
    void SetDefaultRegs();

    // Chip options.
    void SetReg0Bits0to2(int v) { SetField(0, 0, 3, v); }
    int GetReg0Bits0to2() const { return GetField(0, 0, 3); }
    void SetReg42Bits0to4(int colour, int v) { SetField(Bank(42, colour), 0, 5, v); }
    int GetReg42Bits0to4(int colour) const { return 31 - GetField(Bank(42, colour), 0, 5); }
    void SetReg34Bits5to9(int colour, int v) { SetField(Bank(34, colour), 5, 5, v); }
    int GetReg34Bits5to9(int colour) const { return GetField(Bank(34, colour), 5, 5); }
    // A second name for the field of SetReg34Bits5to9, not a second field. Writing through one
    // name changes what the other reads.
    void SetReg34Bits5to9B(int colour, int v) { SetReg34Bits5to9(colour, v); }
    int GetReg34Bits5to9B(int colour) const { return GetReg34Bits5to9(colour); }
    void SetReg105Bits0to5(int colour, int v) { SetField(Bank(105, colour), 0, 6, v); }
    int GetReg105Bits0to5(int colour) const { return GetField(Bank(105, colour), 0, 6); }
    void SetReg109Bits0to6(int colour, int v);
    int GetReg109Bits0to6(int colour) const { return GetField(Bank(109, colour), 0, 7); }
    // Overlaps SetReg34Bits0to4, which covers the same four bits and bit 4. After that setter
    // stores 19 (binary 10011), GetReg34Bits0to3 reads 3, so treat the two as views of one field.
    void SetReg34Bits0to3(int colour, int v) { SetField(Bank(34, colour), 0, 4, v); }
    int GetReg34Bits0to3(int colour) const { return GetField(Bank(34, colour), 0, 4); }
    void SetReg106Bits8to13(int colour, int v) { SetField(Bank(106, colour), 8, 6, v); }
    int GetReg106Bits8to13(int colour) const { return GetField(Bank(106, colour), 8, 6); }
    void SetReg106Bits0to5(int colour, int v) { SetField(Bank(106, colour), 0, 6, v); }
    int GetReg106Bits0to5(int colour) const { return GetField(Bank(106, colour), 0, 6); }
    void SetReg107Bits0to5(int colour, int v) { SetField(Bank(107, colour), 0, 6, v); }
    int GetReg107Bits0to5(int colour) const { return GetField(Bank(107, colour), 0, 6); }
    void SetReg32Bits0to12(int colour, int v) { SetField(Bank(32, colour), 0, 13, v); }
    int GetReg32Bits0to12(int colour) const { return GetField(Bank(32, colour), 0, 8); }
    // One-bit fields set through SetField here pass the argument on unchanged, unlike the flag
    // setters of the ICND3065 class. Callers should pass 0 or 1.
    void SetReg33Bit7(int colour, int v) { SetField(Bank(33, colour), 7, 1, v); }
    int GetReg33Bit7(int colour) const { return GetField(Bank(33, colour), 7, 1); }
    void SetReg44Bits0to5(int colour, int v) { SetField(Bank(44, colour), 0, 6, v); }
    int GetReg44Bits0to5(int colour) const { return GetField(Bank(44, colour), 0, 6); }
    void SetReg41Bit13(int colour, int v) { SetField(Bank(41, colour), 13, 1, v); }
    int GetReg41Bit13(int colour) const { return GetField(Bank(41, colour), 13, 1); }
    void SetReg46Bits13to14(int colour, int v) { SetField(Bank(46, colour), 13, 2, v); }
    int GetReg46Bits13to14(int colour) const { return GetField(Bank(46, colour), 13, 2); }
    // No colour argument and no Bank call: this register exists once, so the value is not kept per
    // colour.
    void SetReg21Bits0to3(int v) { SetField(21, 0, 4, v); }
    int GetReg21Bits0to3() const { return GetField(21, 0, 4); }
    void SetReg21Bit4(int v) { SetField(21, 4, 1, v); }
    int GetReg21Bit4() const { return GetField(21, 4, 1); }
    void SetReg45Bits4to5(int colour, int v) { SetField(Bank(45, colour), 4, 2, v); }
    int GetReg45Bits4to5(int colour) const { return GetField(Bank(45, colour), 4, 2); }
    void SetReg45Bits0to3(int colour, int v) { SetField(Bank(45, colour), 0, 4, v); }
    int GetReg45Bits0to3(int colour) const { return GetField(Bank(45, colour), 0, 4); }
    void SetReg41Bits0to6(int colour, int v) { SetField(Bank(41, colour), 0, 7, v); }
    int GetReg41Bits0to6(int colour) const { return GetField(Bank(41, colour), 0, 7); }
    void SetReg43Bits0to4(int colour, int v) { SetField(Bank(43, colour), 0, 5, v); }
    int GetReg43Bits0to4(int colour) const { return GetField(Bank(43, colour), 0, 5); }
    void SetReg29Bits14to15(int v) { SetField(29, 14, 2, v); }
    int GetReg29Bits14to15() const { return GetField(29, 14, 2); }
    void SetReg29Offset(int v);
    int GetReg29Offset();
    void SetReg2Bits9to10(int v) { SetField(2, 9, 2, v); }
    int GetReg2Bits9to10() const { return GetField(2, 9, 2); }
    // True for the value 1 alone; 2 and 3 in the field give 0 although they are nonzero.
    int IsReg2Bits9to10One() const { return GetReg2Bits9to10() == 1 ? 1 : 0; }
    void SetReg34Bits10to14(int colour, int v) { SetField(Bank(34, colour), 10, 5, v); }
    int GetReg34Bits10to14(int colour) const { return GetField(Bank(34, colour), 10, 5); }
    void SetReg34Bits0to4(int colour, int v) { SetField(Bank(34, colour), 0, 5, v); }
    int GetReg34Bits0to4(int colour) const { return GetField(Bank(34, colour), 0, 5); }
    void SetReg35Bits8to15(int colour, int v) { SetField(Bank(35, colour), 8, 8, v); }
    int GetReg35Bits8to15(int colour) const { return GetField(Bank(35, colour), 8, 8); }
    // The field crosses the byte border of the entry: bits 6-7 lie in the value byte and bits 8-10
    // in the upper byte of the address. 21 becomes 21 * 64 = 0x0540, so both bytes change, and
    // writing one of them directly would damage the field.
    void SetReg36Bits6to10(int colour, int v) { SetField(Bank(36, colour), 6, 5, v); }
    int GetReg36Bits6to10(int colour) const { return GetField(Bank(36, colour), 6, 5); }
    void SetReg3Value(int v) { SetField(3, 0, 16, v); }
    int GetReg3Value() const { return GetField(3, 0, 16); }
    void SetReg25Bits0to7(int v) { SetField(25, 0, 8, v); }
    int GetReg25Bits0to7() const { return GetField(25, 0, 8); }
    void SetReg24Value(int v) { SetField(24, 0, 16, v); }
    int GetReg24Value() const { return GetField(24, 0, 16); }
    void SetReg6Bit9Flag(int v);
    int GetReg6Bit9Flag() const;
    void SetReg180Bits4to5(int v) { SetField(180, 4, 2, v); }
    int GetReg180Bits4to5() const { return GetField(180, 4, 2); }
    void SetReg81Bit14(int v) { SetField(81, 14, 1, v); }
    int GetReg81Bit14() const { return GetField(81, 14, 1); }
    void SetMode89(int mode);
    int GetMode89() const;
    void SetSelect80(int selector);
    int GetSelect80() const;
    void SetSelect80On(int on);
    int GetSelect80On() const;

    // Block 0xD90A: length 8 + 3n, the stored count in the header.
    int GetBlockLength() const { return kChipRegBlockHeader + 3 * GetEntryCount(); }
    // As in the XM class, the length comes from the list and the header count from the stored
    // count; they must agree before saving.
    int SaveBlock(std::vector<uint8_t>& out) const;
    // No chip type is needed here, because the tag 0xD90A stands for this chip alone.
    int LoadBlock(const uint8_t* data, size_t size);

private:
    // Register 34 gives 34, 50 and 66 for colours 0, 1 and 2. The colour is not checked: 3 would
    // give register 82, which a full list holds, so the access would reach an unrelated register
    // instead of being dropped.
    static int Bank(int reg, int colour) { return reg + 16 * colour; }
    int GetField(int reg, int startBit, int bitCount) const;
    // The value comes last, unlike in SetRegBits of the other two classes. startBit counts across
    // the whole 16-bit register, so start plus count must not exceed 16.
    void SetField(int reg, int startBit, int bitCount, int value);

    // The index is the register number. Removing or inserting an entry in the middle would make
    // later options address the wrong registers.
    std::vector<SChipRegEntry> m_entries;
    int m_count = 0;
};
