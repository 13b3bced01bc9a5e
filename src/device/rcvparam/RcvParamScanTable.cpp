// Parameter set: scan tables. The default table for the current settings
// with its chip-family branches, the double-buffer and MBI5124-type records,
// the switch pass of the SC6618-multi chips, the multi-refresh styles and
// their rearrangement, the table for a refresh multiple and the flat
// calibration table.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chip/AXS6018Lib.h"
#include "chip/SC6618MultiLib.h"
#include "platform/UserFolders.h"
#include "chipcalc/scan/ScanCaliculatorEx.h"
#include "chipcalc/scan/ScanCaliculatorEx_5124.h"
#include "chipcalc/scan/ScanCalculator.h"
#include "rcvparam/ScanTableText.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteWriter.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using namespace scantext;

namespace {

// Builds the scan tables, which say which gray bit each step shows and for how long, how steps
// form groups and in which order the rows are visited. The default builder clears the table, fills
// it from a file, a chip library or the scan calculator according to chip family, and writes the
// row order last. The multi-refresh builder cuts the highest bits into equal pieces, and the
// even-numbered styles pass its table through a rearranging step. Groups name steps by index, so
// whatever moves steps has to rebuild the groups as well.
const char* const kScanTableFile = "scantable.txt";
const char* const kMultiScanTableFile = "scantable_6618Multi.txt";
constexpr int kChipICND2263 = 280;
// Entries of the SC6618-multi high-bits list (400 bytes).
constexpr int kHighBitsEntries = 100;
// The groups the LS9917 pass writes into the second half of the table.
constexpr int kMaxSwitchGroups = 64;
// Frame time the double-buffer record's line time is derived from, in ns.
constexpr double kDoubleBufFrameNs = 16166667.0;
// Byte positions in the double-buffer and MBI5124-type records. The order offset, group count,
// result and line time each take two bytes, high byte first.
constexpr size_t kExOrderFlagPos = 4;
constexpr size_t kExOrderOffsetPos = 5;
constexpr size_t kExGroupCountPos = 7;
constexpr size_t kExModePos = 9;
constexpr size_t kExResultPos = 13;
constexpr size_t kExLineTimePos = 15;
constexpr size_t kExScanCountPos = 3;
constexpr int kExRecordBytes = 12;
constexpr int kExHeaderBytes = 20;

uint8_t* Bytes(SScanTable& table) { return reinterpret_cast<uint8_t*>(&table); }

// Keeps the low 16 bits of the value, high byte first: 0x1234 becomes 0x12, 0x34.
void PutBE16(uint8_t* p, unsigned value)
{
    p[0] = uint8_t(value >> 8);
    p[1] = uint8_t(value);
}

// The row order of a scan style: 2 goes down and back up (2n entries), 1
// visits the even rows before the odd ones, any other style goes in order.
std::vector<int> ScanOrder(int style, int n)
{
    // For five rows style 1 gives 0 2 4 1 3; for three rows style 2 gives 0 1 2 2 1 0, with the
    // turning row listed twice. Zero or fewer rows give an empty order.
    std::vector<int> order;
    if (n <= 0)
        return order;
    if (style == 2) {
        for (int i = 0; i < n; ++i)
            order.push_back(i);
        for (int i = n - 1; i >= 0; --i)
            order.push_back(i);
    } else if (style == 1) {
        for (int i = 0; i < n; i += 2)
            order.push_back(i);
        for (int i = 1; i < n; i += 2)
            order.push_back(i);
    } else {
        for (int i = 0; i < n; ++i)
            order.push_back(i);
    }
    return order;
}

// The stored count is the number of entries, not of rows, so style 2 records twice the scan count.
void WriteScanOrder(SScanTable& table, const std::vector<int>& order)
{
    Bytes(table)[kScanCountPos] = uint8_t(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        SetOrder(table, int(i), order[i]);
}

// The order list of the double-buffer and MBI5124-type records: byte 3 the
// entry count, byte 4 its flag, bytes 5-6 its offset behind the segment
// records; entries past the record's end are dropped.
void WriteExOrder(uint8_t* t, int style, int n)
{
    const std::vector<int> order = ScanOrder(style, n);
    t[kExScanCountPos] = uint8_t(style == 2 ? 2 * n : n);
    t[kExOrderFlagPos] = 1;
    // The group count is read back from the record, so the caller must have written it already.
    // With 4 groups the list starts at 4 * 12 + 20 = 68.
    const unsigned groups = unsigned(t[kExGroupCountPos]) << 8 | t[kExGroupCountPos + 1];
    const size_t offset = size_t(groups) * kExRecordBytes + kExHeaderBytes;
    PutBE16(t + kExOrderOffsetPos, unsigned(offset));
    for (size_t i = 0; i < order.size() && offset + i < sizeof(SScanTableEx); ++i)
        t[offset + i] = uint8_t(order[i]);
}

// e times 2^i, kept to the 24-bit duration field.
uint32_t Doubled(uint32_t e, int i)
{
    if (e == 0)
        return 0;
    // Any nonzero e shifted by 24 or more exceeds a 24-bit field, so the limit is returned
    // directly. Smaller shifts are done in 64 bits, where a 32-bit value cannot overflow before it
    // is capped.
    if (i >= 24)
        return kMaxDuration;
    return uint32_t(std::min<uint64_t>(uint64_t(e) << i, kMaxDuration));
}

bool FileExists(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

} // namespace

int CHWParamRcvGeneral::LoadFromFile(const char* path, SScanTable* table)
{
    if (!path || !table)
        return E_FAIL;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A file that cannot be opened still sends the table through the parser, with no data,
        // before the error is returned.
        ReadScanTableText(nullptr, 0, *table);
        return hvn::E_FILE_CANNOT_OPEN;
    }
    std::vector<uint8_t> data;
    data.resize(kMaxFileBytes);
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));
    // A file shorter than the buffer is the normal case; the vector is cut to the bytes really
    // read so that the parser sees no padding. Content past kMaxFileBytes is not read.
    data.resize(size_t(in.gcount()));
    ReadScanTableText(data.data(), data.size(), *table);
    return 0;
}

void CHWParamRcvGeneral::CalScanTalbeDefault(SScanTable& table)
{
    ClearScanTable(table);
    const int k = GetRefreshSegmentIndex();
    const int n = GetScanMode();
    const int gray = GetGrayLevel();
    int scanLen = GetCardScanLenExtra();
    // With the lowest bit of serialType set, the line is counted three times over for the segment
    // timing.
    if (serialType & 0x01)
        scanLen *= 3;
    CScanCalculator calc;
    SGraySegTable segments{};
    // The segment times are worked out before the chip family is known, but the segments are read
    // only in the last branch, for chips without a special case.
    calc.CalSegmentTime(k + 1, gray, hrMinOE, scanLen, GetSerialClockFrequency(), 8.0f * float(GetLuminanceLevelDec()),
                        n, HR_GetHighRefreshStyle(), &segments);

    if (IsSC6618SeriesChip()) {
        LoadFromFile((GetUserDataDirectory() + kScanTableFile).c_str(), &table);
    } else if (IsSC6618MultiChip()) {
        // The library writes the file at the path it is given; a file left by
        // an earlier computation is removed first, so only what the library
        // wrote now is read. Without a library the table stays cleared.
        const std::string path = GetUserDataDirectory() + kMultiScanTableFile;
        std::remove(path.c_str());
        if (sc6618MultiLib) {
            // The path has to be set before the parameters are generated, since that is where the
            // library writes its table. The switch pass comes after loading because it reads the
            // group count and step bits of the loaded table.
            sc6618MultiLib->SetScanTxtPath(tq::Utf8ToUtf16(path).c_str());
            GenSC6618MultiParamToBuf();
            if (FileExists(path))
                LoadFromFile(path.c_str(), &table);
            CalScanTalbeSwitchInfo(&table);
        }
    } else if (IsFM6128Series()) {
        // A split count of 0 is taken as 1 to avoid dividing by zero.
        const int split = GetSplitSegment() != 0 ? GetSplitSegment() : 1;
        calc.CalScanTable(&table, 60.0f, k + 1, n, GetCardScanLen() / split, 0, GetSerialClockFrequency(),
                          8.0f * float(GetLuminanceLevelDec()), GetScanScaleRatio());
    } else if (IsDP3263Series()) {
        calc.SelectGrayTable(&table, GetSumChipCurrent(), (chipCustomPlus.bytes[25] >> 1) & 0x03);
    } else if (IsD8027Series() || IsGW6808Series()) {
        calc.FillScanTableItems(&table, (hrStyleFlags & 0x10) != 0, gray);
    } else if (IsAXS6018Series()) {
        for (int i = 0; i < n; ++i)
            SetOrder(table, i, i);
        int first = 0;
        int second = 0;
        int firstList[CScanCalculator::kAxsListEntries] = {};
        int secondList[CScanCalculator::kAxsListEntries] = {};
        if (axs6018Lib)
            axs6018Lib->axs6018_GetBitsOrder(n, gray, &first, &second, firstList, secondList);
        calc.FillScanTableValues(&table, first, second, firstList, secondList);
    } else if (GetChipType() == kChipICND2263) {
        for (int i = 0; i < n; ++i)
            SetOrder(table, i, i);
        calc.FinishScanTable(&table);
    } else {
        calc.CalGraySegTable(&table, &segments);
    }

    // Written after the branches, so the configured scan style decides the row order even where a
    // file or a branch above has already set one.
    WriteScanOrder(table, ScanOrder(hrScanStyle, n));

    if (IsSC6618MultiChip() && sc6618MultiLib) {
        // Starting from -1, the flag leaves the order alone unless the library sets it to 1. The
        // rows then run from n - 1 down to 0 and the count becomes n again, which also replaces
        // the doubled order of style 2.
        int reverse = -1;
        sc6618MultiLib->GetRowReverseFlag(&reverse);
        if (reverse == 1) {
            std::vector<int> order;
            for (int i = n - 1; i >= 0; --i)
                order.push_back(i);
            WriteScanOrder(table, order);
        }
    }
}

void CHWParamRcvGeneral::CalScanTable()
{
    SScanTable table{};
    CalScanTalbeDefault(table);
}

void CHWParamRcvGeneral::CalScanTalbeDefault(SScanTableEx& table)
{
    uint8_t* t = table.bytes;
    const int k = GetRefreshSegmentIndex();
    const int n = GetScanMode();
    // Has to come before WriteExOrder, which derives the position of the order list from this
    // count.
    PutBE16(t + kExGroupCountPos, unsigned(k + 1));
    // An eighth of the minimum OE, rounded up to a whole unit unless flag 0x10 allows fractions.
    float unit = 0.125f * hrMinOE;
    if (!(hrStyleFlags & 0x10))
        unit = std::ceil(unit);
    CScanCaliculatorEx calc;
    calc.InitTable(&table, k + 1, GetGrayLevel(), unit);
    const int result = calc.CalScanTable(&table, int(std::trunc(hrBaseRefresh)), n,
                                         float(8 * GetLuminanceLevelDec()));
    // The calculator's result is stored only when the low three bits of the mode byte are 1.
    if ((t[kExModePos] & 0x07) == 1)
        PutBE16(t + kExResultPos, unsigned(result));
    // The frame is shared by 2 * n * (k + 1) + 1 lines and the time is counted in units of 8 ns.
    // With n = 16 and k = 3 that is 129 lines of 125323 ns, or 15665.375 units, stored as 15666.
    const double lineTime = std::ceil(kDoubleBufFrameNs / (2.0 * n * (k + 1) + 1.0) * 0.125);
    PutBE16(t + kExLineTimePos, unsigned(lineTime));
    WriteExOrder(t, hrScanStyle, n);
}

// Follows the double-buffer variant, with the group count written first and the order list last,
// but rounds the minimum OE up in every case and writes neither a result nor a line time.
void CHWParamRcvGeneral::CalScanTalbeDefault(SScanTableEx_5124& table)
{
    uint8_t* t = table.bytes;
    const int k = GetRefreshSegmentIndex();
    const int n = GetScanMode();
    PutBE16(t + kExGroupCountPos, unsigned(k + 1));
    CScanCaliculatorEx_5124 calc(k + 1, GetGrayLevel());
    calc.CalScanTable(&table, int(std::ceil(0.125f * hrMinOE)));
    WriteExOrder(t, hrScanStyle, n);
}

// Completes a loaded table with data from the chip library. For the LS9917 series it first
// rewrites the groups; then, for all chips, it looks for the switch bit. An empty table, or a
// failed library call for the control values, leaves the switch bit as it was.
void CHWParamRcvGeneral::CalScanTalbeSwitchInfo(SScanTable* table)
{
    if (!table)
        return;
    uint8_t* bytes = Bytes(*table);
    const int g = bytes[kGroupCountPos];
    if (g == 0)
        return;
    if (IsLS9917Series()) {
        int list[kHighBitsEntries] = {};
        int a = 0;
        int count = 0;
        const int ret = sc6618MultiLib ? sc6618MultiLib->GetHighBitsNumList(list, &a, &count) : -1;
        TQ_ASSERT(ret == 0);
        if (ret == 0) {
            // With a = 4, group 2 covers steps 8 to 11. With a = 1 each group takes two steps and
            // shares one with the next: 0 to 1, 1 to 2.
            const auto group = [a](int i, int& first, int& last) {
                first = a == 1 ? i : a * i;
                last = a == 1 ? i + 1 : a * i + a - 1;
            };
            for (int i = 0; i < g && i < kClearedGroups; ++i) {
                int first = 0;
                int last = 0;
                group(i, first, last);
                SetGroup(*table, i, first, last);
            }
            // Groups past the first kClearedGroups go into the second half of the table as pairs
            // of first and last step. With more than 64 groups none of these are written.
            if (g > kClearedGroups && g <= kMaxSwitchGroups) {
                for (int i = kClearedGroups; i < g; ++i) {
                    int first = 0;
                    int last = 0;
                    group(i, first, last);
                    bytes[kSecondHalfPos + 2 * size_t(i - kClearedGroups)] = uint8_t(first);
                    bytes[kSecondHalfPos + 2 * size_t(i - kClearedGroups) + 1] = uint8_t(last);
                }
            }
        }
    }
    if (!sc6618MultiLib)
        return;
    int info[4] = {};
    if (sc6618MultiLib->GetControlInfor(&info[0], &info[1], &info[2], &info[3]) != 0)
        return;
    const int m = info[3];
    // With no repeated blocks to compare, the highest bit among the first g steps is taken.
    if (m <= 1) {
        int largest = 0;
        for (int i = 0; i < g; ++i)
            largest = std::max(largest, StepBit(*table, i));
        bytes[kSwitchBitPos] = uint8_t(largest);
        return;
    }
    const int b = g / m;
    if (b <= 1)
        return;
    // The steps are seen as m blocks of b, and the same position is compared across the blocks.
    // With g = 12 and m = 3, position 1 means steps 1, 5 and 9. At the first position where the
    // blocks differ, the bit just before it is stored. Starting at 1 keeps i - 1 valid; if no
    // position differs, the byte stays unchanged.
    for (int i = 1; i < b; ++i) {
        const int bit = StepBit(*table, i);
        for (int j = 1; j < m; ++j) {
            if (StepBit(*table, i + j * b) != bit) {
                bytes[kSwitchBitPos] = uint8_t(StepBit(*table, i - 1));
                return;
            }
        }
    }
}

// Splits the gray bits into low ones, shown once each, and high ones, shown in several pieces.
// Count is the wanted number of split bits; fewer are split when the gray level leaves too little
// room.
void CHWParamRcvGeneral::CalMultiRefreshScanTalbe(SScanTable& table, int count)
{
    ClearScanTable(table);
    const int gray = GetGrayLevel();
    const int sclk = GetSerialClockFrequency();
    const long long t = sclk != 0 ? GetTranTimeWide() / sclk : 0;
    int low = 0;
    int split = 0;
    if (t >= 2) {
        // p is the smallest power, at least 1, with 2^p >= t; t = 100 gives 7. With count 3, gray
        // 14 gives low = 11 and split = 3, while gray 9 gives low = 7 and split = 2. In each case
        // low + split equals gray.
        int p = 1;
        while ((1LL << p) < t)
            ++p;
        if (p + count < gray) {
            low = gray - count;
            split = count;
        } else {
            low = std::min(p, gray);
            split = gray - low;
        }
    } else if (count < gray) {
        low = gray - count;
        split = count;
    } else {
        low = 0;
        split = gray;
    }

    const uint32_t e = uint32_t(std::max(GetMinOE(), 0) / 8);
    for (int i = 0; i < low; ++i)
        SetStep(table, i, i, Doubled(e, i));
    // The highest low bit gets a group of its own, as long as one piece of a split bit; all lower
    // bits share group 0.
    SetGroup(table, 0, 0, low - 2);
    SetGroup(table, 1, low - 1, low - 1);
    // Two groups for the low bits plus 2 + 4 + 8 pieces make 16 = 2^(3 + 1) for a split of 3.
    Bytes(table)[kGroupCountPos] = uint8_t(split + 1 < 31 ? (1u << (split + 1)) : 0);

    // Each piece lasts as long as the highest low bit. Bit low therefore needs two pieces to reach
    // twice that time, the next bit four, and so on. Both loops stop when the step table is full.
    const uint32_t d = low > 0 ? Doubled(e, low - 1) : 0;
    int step = low;
    int group = 2;
    for (int bit = low; bit < gray && step < kMaxSteps; ++bit) {
        const long long pieces = 1LL << std::min(bit - low + 1, 30);
        for (long long j = 0; j < pieces && step < kMaxSteps; ++j, ++step, ++group) {
            SetStep(table, step, bit, d);
            SetGroup(table, group, step, step);
        }
    }
}

void CHWParamRcvGeneral::CalScanTalbeStyle1(SScanTable& table) { CalMultiRefreshScanTalbe(table, 3); }
void CHWParamRcvGeneral::CalScanTalbeStyle3(SScanTable& table) { CalMultiRefreshScanTalbe(table, 2); }
void CHWParamRcvGeneral::CalScanTalbeStyle5(SScanTable& table) { CalMultiRefreshScanTalbe(table, 1); }

// The rearranging step overwrites its source as well, so the table is first built in a local one.
// Styles 4 and 6 do the same with two and one split bits.
void CHWParamRcvGeneral::CalScanTalbeStyle2(SScanTable& table)
{
    SScanTable own{};
    CalMultiRefreshScanTalbe(own, 3);
    RearraneScanTalbe(own, table);
}

void CHWParamRcvGeneral::CalScanTalbeStyle4(SScanTable& table)
{
    SScanTable own{};
    CalMultiRefreshScanTalbe(own, 2);
    RearraneScanTalbe(own, table);
}

void CHWParamRcvGeneral::CalScanTalbeStyle6(SScanTable& table)
{
    SScanTable own{};
    CalMultiRefreshScanTalbe(own, 1);
    RearraneScanTalbe(own, table);
}

// Spreads the long steps among the short ones, cuts new groups and finally mirrors the whole
// sequence. The two tables must be different objects: dst is cleared while src is still needed,
// and src is later overwritten as scratch space.
void CHWParamRcvGeneral::RearraneScanTalbe(SScanTable& src, SScanTable& dst)
{
    const int g = Bytes(src)[kGroupCountPos];
    const int c = (g == 0 || g > kMaxGroups) ? 0 : GroupLast(src, g - 1);
    const int total = c + 1;
    // Positions of the same parity as the last one take the long steps, so the sequence ends on a
    // long step. With c = 9 the source steps land in the order 0 9 3 6 2 8 1 5 4 7.
    const int c0 = c % 2;
    ClearScanTable(dst);
    Bytes(dst)[kGroupCountPos] = uint8_t(g);

    const auto copyStep = [&](int to, int from) {
        SetStep(dst, to, StepBit(src, from), StepDuration(src, from));
    };
    // Lane c0 takes the longest steps from the top down, lane c0 + 2 the next.
    int from = c;
    for (int pos = c0; pos < total; pos += 4)
        copyStep(pos, from--);
    for (int pos = c0 + 2; pos < total && from >= 0; pos += 4)
        copyStep(pos, from--);
    // The rest: even steps rising in lane 1 - c0, odd steps falling in 3 - c0.
    const int rest = from + 1;
    int even = 0;
    for (int pos = 1 - c0; pos < total && even < rest; pos += 4, even += 2)
        copyStep(pos, even);
    // The falling lane starts at the highest odd step left; when the last remaining index is even,
    // it begins one lower.
    int odd = rest - 1;
    if (odd >= 0 && odd % 2 == 0)
        --odd;
    for (int pos = 3 - c0; pos < total && odd >= 1; pos += 4, odd -= 2)
        copyStep(pos, odd);

    // A group closes at each step whose bit reaches the last step of the source's first group.
    // With 11 low bits and 3 split ones that is bit 9: bits 9 and 10 and the 14 pieces close 16
    // groups, the number kept in g.
    const int threshold = Bytes(src)[kGroupsPos + 1];
    int group = 0;
    int start = 0;
    for (int i = 0; i <= c; ++i) {
        if (StepBit(dst, i) >= threshold) {
            SetGroup(dst, group++, start, i);
            start = i + 1;
        }
    }

    // Mirroring reads from a copy, since writing in place would destroy steps not yet moved. Step
    // i goes to c - i, and a group's first and last swap roles: with c = 24, group 2 to 5 becomes
    // 19 to 22.
    std::memcpy(&src, &dst, sizeof(SScanTable));
    for (int i = 0; i <= c; ++i)
        SetStep(dst, c - i, StepBit(src, i), StepDuration(src, i));
    for (int j = 0; j < g; ++j)
        SetGroup(dst, g - 1 - j, c - GroupLast(src, j), c - GroupFirst(src, j));
}

void CHWParamRcvGeneral::CalScanTalbeMulti(SScanTable& table, int multi)
{
    ClearScanTable(table);
    const int gray = GetGrayLevel();
    const int scanLen = GetCardScanLenExtra();
    const int sclk = GetSerialClockFrequency();
    const float close = 8.0f * float(GetLuminanceLevelDec());
    const int n = GetScanMode();
    const int style = HR_GetHighRefreshStyle();
    CScanCalculator calc;
    const float oe = calc.CalMinOEFromSegment(240, multi, style, gray, scanLen, sclk, close, n);
    // If the configured minimum OE is longer than the one this refresh multiple allows, the table
    // is left cleared. Otherwise the segments are computed from the calculated OE, not the
    // configured one.
    if (8.0f * float(GetMinOE()) > oe)
        return;
    SGraySegTable segments{};
    calc.CalSegmentTime(multi, gray, oe, scanLen, sclk, close, n, style, &segments);
    calc.CalGraySegTable(&table, &segments);
}

void CHWParamRcvGeneral::CalScanTalbeForCalibration(SScanTable& table, float factor)
{
    const int gray = GetGrayLevel();
    const int n = GetScanMode();
    const float product = std::ceil(float(GetTranTimeWide()) * factor);
    // Zero or negative products give a duration of 0, and large ones are held at the limit before
    // the conversion to an integer.
    const uint32_t a = product > 0.0f ? uint32_t(std::min(product, float(kMaxDuration))) : 0;
    for (int i = 0; i < gray; ++i) {
        // Every gray bit lasts equally long and forms a group of its own, in contrast to the
        // doubling durations of the other tables.
        SetStep(table, i, i, a);
        SetGroup(table, i, i, i);
    }
    Bytes(table)[kGroupCountPos] = uint8_t(gray);
    // Style 0 is passed on purpose of a plain rising row order, whatever hrScanStyle says.
    WriteScanOrder(table, ScanOrder(0, n));
}
