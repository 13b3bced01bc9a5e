// Current reduction of a register block, the 126-step current segment table
// of the flash image, the gain words and the frame-number flag.
#include "chipcalc/ChipCurrentCalculator.h"
#include "chipcalc/ChipCurrentFields.h"
#include "chipcalc/ChipMath.h"

#include "TQHVNDevice/ChipCustom.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ResultCodes.h"

#include <cstring>

using namespace chipcalc;

namespace {

// Lowers current codes inside a register block, fills a table of current bytes per step, and
// converts between gain values and register words. The public methods do not call one another:
// each asks m_pParam for the chip type and picks a bit layout from it, so a chip has to be listed
// separately in each method that must support it. DropCurrent changes the caller's block in place,
// while GetChipCurrentData edits a local copy. For colours 0 to 2, GetChipCurrentGainVal reads
// back the value that GetChipCurrentData packed.
constexpr unsigned long kSegmentEntries = 126;
constexpr unsigned long kSegmentBytes = kSegmentEntries * 4;

int Scaled(int code, double factor) { return Round(double(code) * factor); }

// Lowers one colour's code in place; false for chips without a row.
bool DropColour(SChipCustom& c, int colour, int chip)
{
    // References into c, so a write through them lands in the caller's register block.
    uint8_t& l = L(c, colour);
    uint8_t& h = H(c, colour);
    uint8_t& l2 = L2(c, colour);
    if (chip == 10) {
        SetByteBits(l, 2, 6, Scaled((l >> 2) & 0x3F, 0.8));
    } else if (In(chip, {11, 43, 45, 55, 129, 132, 176, 177, 203, 242, 259})) {
        SetByteBits(l, 0, 6, Scaled(l & 0x3F, 0.8));
    } else if (In(chip, {30, 130})) {
        const int v = Scaled(l & 0x3F, 0.8);
        SetByteBits(l, 0, 6, v > 63 ? 63 : v);
    } else if (In(chip, {20, 21, 23, 59})) {
        l = uint8_t(Scaled(l, 0.8));
    } else if (chip == 22) {
        SetWord49(c, colour, Scaled(GetWord49(c, colour), 0.8));
    } else if (chip == 31) {
        SetBitStringCode(c, colour, Scaled(GetBitStringCode(c, colour, false), 0.8), false);
    } else if (In(chip, {162, 168})) {
        // The four-bit code is split: its lowest bit is bit 7 of l, the other three are bits 0 to
        // 2 of h. Code 10 scales to 8, which puts 0 in l and 4 in h.
        const int code = ((l >> 7) & 1) | ((h & 7) << 1);
        const int v = Scaled(code, 0.8);
        SetByteBits(l, 7, 1, v & 1);
        SetByteBits(h, 0, 3, (v >> 1) & 7);
    } else if (In(chip, {163, 183})) {
        SetByteBits(l, 0, 5, Scaled(l & 0x1F, 0.8));
    } else if (In(chip, {171, 172})) {
        // The stored code has its upper two bits flipped, so it is unflipped before scaling and
        // flipped again afterwards. A stored 0x0C is 20, scales to 16 and goes back as 0x08.
        const int raw = (l2 & 0x1F) ^ 0x18;
        SetByteBits(l2, 0, 5, (Scaled(raw, 0.8) & 0x1F) ^ 0x18);
    } else if (chip == 178) {
        SetByteBits(l2, 0, 5, Scaled(l2 & 0x1F, 0.8));
    } else if (chip == 16) {
        SetWord16(c, colour, Scaled(GetWord49(c, colour), 0.88));
    } else if (In(chip, {17, 18, 24, 25, 27, 28, 42, 47, 52, 57, 83, 86, 196, 198, 200, 218, 221, 222, 228})) {
        SetByteBits(l, 0, 6, Scaled(l & 0x3F, 0.88));
    } else if (In(chip, {46, 82})) {
        SetWord49(c, colour, Scaled(GetWord49(c, colour), 0.88));
    } else if (In(chip, {131, 197})) {
        SetMBI5353Code(c, colour, Scaled(GetMBI5353Code(c, colour), 0.88));
    } else if (In(chip, {133, 206, 207, 217, 226})) {
        SetICN2053Code(c, colour, Scaled(GetICN2053Code(c, colour), 0.88));
    } else if (In(chip, {179, 184})) {
        // Reading and writing must use the same flag, or the scaled code would be stored in the
        // wrong polarity.
        const bool inverted = chip == 179;
        SetFM6126Code(c, colour, Scaled(GetFM6126Code(c, colour, inverted), 0.88), inverted);
    } else {
        return false;
    }
    return true;
}

} // namespace

void CChipCurrentCalculator::DropCurrent(SChipCustom& custom) const
{
    const int chip = m_pParam->GetChipType();
    // Support depends on the chip alone, so an unlisted chip leaves at the first colour with
    // nothing changed. The reduction is cumulative: a second call takes a code of 50 from 40 down
    // to 32.
    for (int colour = 0; colour < 3; ++colour)
        if (!DropColour(custom, colour, chip))
            return;
}

int CChipCurrentCalculator::GetCurrentSegmentBuf(unsigned char* buffer, unsigned long length) const
{
    if (!buffer) {
        TQ_ASSERT_MSG(buffer, "buffer");
        return hvn::E_BAD_ARG;
    }
    // The table needs 126 * 4 = 504 bytes. A longer buffer is accepted and its tail is left alone;
    // the error returns come before the first write.
    if (length < kSegmentBytes)
        return hvn::E_BAD_ARG;
    const int chip = m_pParam->GetChipType();
    bool codeMode = false;
    double e = 0.0;
    struct Row {
        // The fraction used at step 0, from which the table rises towards the colour's own
        // fraction.
        double e;
        std::initializer_list<int> chips;
    };
    static const Row rows[] = {
        {0.125, {8,   16,  17,  18,  27,  28,  46,  47,  83,  86,  133, 164, 165,
                 196, 198, 200, 205, 206, 207, 210, 218, 221, 222, 223, 226, 228}},
        {0.0156, {11, 54, 64, 137, 139, 163, 176, 177, 183, 203, 259}},
        {0.077, {12, 30, 43, 45, 130, 242}},
        {0.0, {20}},
        {0.007, {21, 23, 142}},
        {0.031, {22}},
        {0.065, {24, 25, 57}},
        {0.25, {55, 129, 132, 135, 136}},
        {0.225, {80}},
        {0.07, {171, 172, 178}},
    };
    bool known = false;
    for (const Row& r : rows) {
        if (In(chip, r.chips)) {
            e = r.e;
            known = true;
            break;
        }
    }
    // Chips listed here have no starting fraction; their table scales the stored current codes
    // directly.
    if (!known && In(chip, {19, 26, 31, 42, 44, 52, 53, 58, 59, 65, 82, 85, 131, 197})) {
        codeMode = true;
        known = true;
    }
    if (!known)
        return hvn::E_CHIP_UNSUPPORTED;

    const int largest = m_pParam->GetMaxCurrent();
    const int codes[3] = {m_pParam->GetRedCurrent(), m_pParam->GetGreenCurrent(), m_pParam->GetBlueCurrent()};
    float fractions[3] = {255.0f, 255.0f, 255.0f};
    m_pParam->GetCurrentPercent(&fractions[0], &fractions[1], &fractions[2]);

    for (unsigned long i = 0; i < kSegmentEntries; ++i) {
        unsigned char* entry = buffer + 4 * i;
        entry[0] = 0;
        for (int colour = 0; colour < 3; ++colour) {
            int v;
            if (codeMode) {
                // Step i is a percentage of the stored code: code 80 gives 40 at step 50 and 100
                // at step 125.
                v = Round(double(float(float(codes[colour]) / 100.0f) * float(i)));
            } else {
                // A straight line through e at step 0 and the colour's fraction at step 100,
                // continued beyond it. With e = 0.25 and a fraction of 0.65, step 125 asks for
                // 0.75.
                const float f = float(e + (double(fractions[colour]) - e) * double(i) / 100.0);
                unsigned char code = 255;
                m_pParam->GetCurrentByPercent(f, &code);
                v = code;
            }
            // Steps above 100 go past the configured current, so only they are held to the
            // maximum.
            if (i > 100 && v > largest)
                v = largest;
            entry[1 + colour] = static_cast<unsigned char>(v);
        }
    }
    return 0;
}

unsigned short CChipCurrentCalculator::GetChipCurrentData(unsigned short value, unsigned char colour) const
{
    const int chip = m_pParam->GetChipType();
    SChipCustom c = m_pParam->GetChipCustom();
    if (chip == 133) {
        if (m_pParam->GetChipTypeEx() != 241 || colour > 2)
            return 0;
        uint8_t l2 = L2(c, colour);
        uint8_t h2 = H2(c, colour);
        // The nine-bit value is split 7 + 2, and the remaining bits of both registers are kept.
        // 0x155 puts 0x55 in bits 1 to 7 of l2 and 2 in the low bits of h2.
        SetByteBits(l2, 1, 7, value & 0x7F);
        SetByteBits(h2, 0, 2, (value >> 7) & 3);
        return static_cast<unsigned short>((h2 << 8) | l2);
    }
    if (chip == 200) {
        // Must come before the register access below, which is meant for colours 0 to 2.
        if (colour > 2)
            return value & 0xFF;
        uint8_t l = L(c, colour);
        SetByteBits(l, 0, 6, value & 0x3F);
        return static_cast<unsigned short>((H(c, colour) << 8) | l);
    }
    return 0;
}

unsigned short CChipCurrentCalculator::GetChipCurrentGainVal(unsigned short word) const
{
    const int chip = m_pParam->GetChipType();
    // Joins the two parts again: 0x02AA gives 0x55 and 2, hence 0x155. Bit 0 of the word is not
    // part of the value.
    if (chip == 133 && m_pParam->GetChipTypeEx() == 241)
        return static_cast<unsigned short>(((word >> 1) & 0x7F) | (((word >> 8) & 3) << 7));
    if (chip == 200)
        return word & 0x3F;
    return 0;
}

int CChipCurrentCalculator::GetCurrentFrameNum() const
{
    const int chip = m_pParam->GetChipType();
    return chip == 193 || chip == 194 || chip == 210 ? 1 : 0;
}
