// Refresh time per driver chip.
#include "chipcalc/scan/RefreshTimeCalculator.h"

#include "TQHVNDevice/ResultCodes.h"
#include "chipcalc/ChipTimingCalculator.h"

#include <algorithm>

namespace {

bool isIn(int chip, std::initializer_list<int> chips)
{
    return std::find(chips.begin(), chips.end(), chip) != chips.end();
}

// Chips whose refresh comes from their own calculation: success, nothing
// written.
const std::initializer_list<int> kNoFormula = {71,  114, 116, 117, 119, 122, 124, 187, 191, 193, 194,
                                               201, 204, 205, 214, 229, 232, 249, 253, 256, 257, 261,
                                               269, 272, 273, 282, 293, 298, 299, 300, 309};

// Counts n from the least significant bit and gives 0 or 1, so the result serves both as a
// condition and as part of a table index.
int bit(int byte, int n)
{
    return (byte >> n) & 1;
}

} // namespace

// Picks k, the gray clocks per line, in one long if chain keyed by chip number, then forms a
// single product at the end. Both outputs are written only there, so an early return leaves the
// caller's values as they were.
int CRefreshTimeCalculator::GetOneRefreshTimeNormalScanNoBlank(double& refreshTime, double& part) const
{
    if (m_pParam->IsNormalChipInclueSerail())
        return E_FAIL;
    const int chip = m_pParam->GetChipType();
    // Success here looks the same to the caller as a computed result, so refreshTime and part need
    // known values before the call.
    if (isIn(chip, kNoFormula))
        return 0;

    const SChipCustom custom = m_pParam->GetChipCustom();
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const SChipGrobalConfig global = m_pParam->GetChipGrobalConfig();
    const uint32_t globalWord = global.word;
    const int cust2 = custom.bytes[2], cust3 = custom.bytes[3], cust8 = custom.bytes[8], cust11 = custom.bytes[11];
    const int plus0 = p.bytes[0], plus1 = p.bytes[1], plus2 = p.bytes[2], plus7 = p.bytes[7], plus19 = p.bytes[19];
    const int glob0 = int(globalWord & 0xFF), glob1 = int((globalWord >> 8) & 0xFF);
    const double s = double(m_pParam->GetScanMode());
    // The top bit of custom byte 0 replaces the serial clock setting with a 15-bit value, high
    // part first: bytes 0x81 and 0x2C give 0x012C, so g is 300.
    double g = (custom.bytes[0] & 0x80) ? double(((custom.bytes[0] & 0x7F) << 8) | custom.bytes[1])
                                        : double(m_pParam->GetSerialClockFrequency());
    const int ex = m_pParam->GetChipTypeEx();
    const bool b6 = bit(cust3, 6);
    // A double, because one branch below yields fractional counts.
    double k = 0;
    double extra = 0;

    if (isIn(chip, {42, 52})) {
        // Their count follows the gray level. Reading the effective level
        // may correct the set's stored level, as every reader's does.
        const int gray = const_cast<CHWParamRcvGeneral*>(m_pParam)->GetGrayLevel();
        // Only levels 14 and 16 heed b6; every other level takes 1025.
        if (gray == 16)
            k = b6 ? 513 : 1025;
        else if (gray == 14)
            k = b6 ? 257 : 513;
        else
            k = 1025;
    } else if (isIn(chip, {16, 17, 18, 27, 28, 29, 31, 46, 80, 81, 83})) {
        // b6 halves the count for 18, 27 and 28 alone; the other chips of this list stay at 1025
        // whatever the bit says.
        k = (isIn(chip, {18, 27, 28}) && b6) ? 513 : 1025;
    } else if (isIn(chip, {19, 26, 44, 53, 58, 59, 215})) {
        k = 1025;
    } else if ((chip == 47 && ex != 138) || chip == 196) {
        // Chip 47 gets here only when its extended type is not 138; with 138 it falls through to
        // its own table further down. Bit 2 of cust8 and b6 each move one step down the row 513,
        // 257, 129.
        if (!bit(cust8, 2))
            k = b6 ? 257 : 513;
        else
            k = b6 ? 129 : 257;
    } else if (chip == 65) {
        static const int kByIndex[8] = {1024, 512, 512, 256, 512, 256, 256, 128};
        // Index bits 2 and 1 are bits 7 and 6 of cust3, and index bit 0 is bit 2 of cust8. Each
        // set bit halves the count: cust3 0xC0 with cust8 0x04 gives index 7, so 128.
        k = kByIndex[(((cust3 >> 6) << 1) & 7) | ((cust8 >> 2) & 1)];
    } else if (chip == 131 || chip == 197) {
        static const int kByIndex[8] = {1024, 512, 256, 128, 512, 256, 128, 64};
        // Bit 4 of glob1 becomes index bit 2, and bits 2-3 of glob0 the low two. With glob1 0x10
        // and glob0 0x08 the index is 4 + 2 = 6, so k is 128.
        k = kByIndex[(((glob1 >> 4) << 2) & 7) | ((glob0 >> 2) & 3)];
    } else if (chip == 22) {
        k = 1024;
    } else if (chip == 21 || chip == 23) {
        k = 1025;
        // Undoes the override taken from custom byte 0: these two chips use the serial clock
        // setting in every case.
        g = double(m_pParam->GetSerialClockFrequency());
    } else if (isIn(chip, {30, 43, 45, 55, 129, 130, 132, 242})) {
        // Floating division on purpose of the value: code 1 gives 512.5, where an integer shift
        // would drop the half.
        k = 1025.0 / double(1 << ((cust2 >> 3) & 3));
    } else if (isIn(chip, {20, 24, 25, 54, 57, 64, 137, 139})) {
        if (chip == 54) {
            k = bit(cust8, 0) ? 128 : 512;
        } else if (chip == 139) {
            static const int kByCode[4] = {513, 257, 129, 65};
            k = kByCode[cust8 & 3];
        } else if (chip == 64) {
            k = (cust8 & 3) ? 256 : 512;
        } else if (chip == 137) {
            k = 512;
        } else {
            k = bit(cust2, 0) ? 128 : 512;
        }
    } else if (isIn(chip, {133, 207, 280, 303})) {
        static const int k207[4] = {522, 266, 138, 74};
        static const int kOther[4] = {1034, 522, 266, 138};
        const int m = (cust3 >> 4) & 3;
        // Chips 280 and 303 get a value here too, but the tests below replace it, so the table
        // counts for 133 and 207 only.
        k = chip == 207 ? k207[m] : kOther[m];
        if (chip == 280) {
            k = plus7;
        } else if (chip == 303) {
            const int code = (plus1 >> 4) & 3;
            // Codes 0 and 2 share 128, and the counts do not rise with the code.
            k = code == 1 ? 256 : code == 3 ? 512 : 128;
        }
    } else if (isIn(chip, {206, 226, 302})) {
        k = 138;
    } else if (chip == 199) {
        // Bits 4-6 are read as a range: 0-1 start at 1024, 2-3 at 512 and 4-7 at 128, and bit 7
        // halves the start. For plus1 0xA0 the field is 2 and bit 7 is set, so k is 256.
        if (((plus1 >> 4) & 7) <= 1)
            k = bit(plus1, 7) ? 512 : 1024;
        else if (!bit(plus1, 6))
            k = bit(plus1, 7) ? 256 : 512;
        else
            k = bit(plus1, 7) ? 64 : 128;
    } else if (chip == 47) {
        static const int kByCode[4] = {1025, 513, 257, 129};
        k = kByCode[(cust2 >> 5) & 3];
    } else if (chip == 222 || chip == 277) {
        static const int k277[4] = {67, 515, 259, 131};
        static const int k222[4] = {0, 0, 257, 129};
        k = chip == 277 ? k277[(cust2 >> 5) & 3] : k222[(cust2 >> 5) & 3];
    } else if (chip == 86 || chip == 221) {
        static const int kByCode[4] = {67, 515, 259, 131};
        k = kByCode[(cust2 >> 5) & 3];
    } else if (chip == 198) {
        // Differs from the table of 86 and 221 in entry 0 alone, 1027 against 67.
        static const int kByCode[4] = {1027, 515, 259, 131};
        k = kByCode[(cust2 >> 5) & 3];
    } else if (chip == 203) {
        static const int kByCode[4] = {512, 256, 128, 64};
        k = kByCode[cust2 & 3];
    } else if (chip == 200) {
        if (bit(cust8, 2))
            k = b6 ? 128 : 256;
        else
            k = b6 ? 256 : 512;
    } else if (chip == 228 || chip == 295) {
        int scramble = 0;
        int gclk = 0;
        const CChipTimingCalculator timing(const_cast<CHWParamRcvGeneral*>(m_pParam));
        if (chip == 228)
            timing.GetScrambleAndGclkMBI5264(scramble, gclk);
        else
            timing.GetScrambleAndGclkMBI5265(scramble, gclk);
        // Only the gray clock count is used; scramble is there because the call needs a place for
        // it.
        k = gclk;
    } else if (chip == 218) {
        // Bit 2 of cust8 is tested first, so the extended type 234 matters only while that bit is
        // clear.
        if (bit(cust8, 2))
            k = b6 ? 128 : 256;
        else if (ex == 234 && bit(cust3, 7))
            k = b6 ? 64 : 128;
        else
            k = b6 ? 256 : 512;
        // Works like 4 more gray clocks per line for each step of the 3-bit field: a field of 3
        // adds 12 * g * s.
        extra = 4.0 * double((plus0 >> 1) & 7) * g * s;
    } else if (chip == 223) {
        const int top = plus1 >> 6;
        const bool b4 = bit(plus1, 4);
        const bool b5 = bit(plus1, 5);
        const bool p5 = bit(plus2, 5);
        int first;
        if (top == 2)
            first = p5 ? 256 : b5 ? 512 : 1024;
        else if (top == 3)
            first = p5 ? 128 : b5 ? 256 : 512;
        else if (top == 1)
            first = b5 ? 1024 : 2048;
        else
            first = b5 ? 2048 : 4096;
        // For top 2 and 3, p5 outranks b5; b4 then halves whatever was chosen. With plus1 0xB0 and
        // p5 clear, top is 2 and b5 gives 512, which b4 brings to 256.
        k = b4 ? first / 2 : first;
    } else if (chip == 210) {
        k = bit(plus1, 7) ? 258 : 514;
    } else if (chip == 202 || chip == 227) {
        k = 513;
    } else if (chip == 245) {
        const int code = (cust11 >> 3) & 3;
        k = code == 1 ? 512 : code == 2 ? 1024 : 256;
    } else if (chip == 224) {
        if (bit(cust8, 2))
            k = b6 ? 128 : 256;
        else
            k = b6 ? 256 : 512;
        // The low five bits of plus19 lengthen the line by 0 to 31 clocks on top of the chosen
        // count.
        k += plus19 & 0x1F;
    } else {
        return E_FAIL;
    }
    // With 16 scan lines, g 10 and k 513 this is 82080; extra is 0 except for chip 218.
    refreshTime = s * g * k + extra;
    part = 0;
    return 0;
}
