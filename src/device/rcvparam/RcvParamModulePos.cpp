// Parameter set: module positions, line direction, line extents and output
// counts.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "TQHVNDevice/ResultCodes.h"
#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <utility>

namespace {

// Builds and turns lists of module records, each holding an output, a place in that output's chain
// and a pixel rectangle in big-endian words. GetDefaultModulePos checks the grid and passes on to
// one of four direction methods, which share a row walk and a column walk that write through
// CModulePosWriter. The custom list is instead turned in place when the line direction or module
// rotation changes. The later methods derive extents, module counts and output counts from lineDir
// and the output style fields.
constexpr int kMaxModules = SRcvGeneralMembers::kModulePosCount;

uint16_t ReadBE16(const SModulePos& p, int at)
{
    return uint16_t((p.bytes[at] << 8) | p.bytes[at + 1]);
}

void WriteBE16(SModulePos& p, int at, unsigned value)
{
    p.bytes[at] = uint8_t(value >> 8);
    p.bytes[at + 1] = uint8_t(value);
}

// Lines kept for split counts 3 to 8 (index s).
int LinesKept(int s)
{
    // Each entry from 1 on is 32 / s rounded down, so lines times segments stays within 32
    // outputs: 10 x 3 = 30, 4 x 7 = 28.
    static const int kLimit[9] = {0, 32, 16, 10, 8, 6, 5, 4, 4};
    return s >= 1 && s <= 8 ? kLimit[s] : 0;
}

// Writes the default list one entry at a time: entries whose chain place
// would pass 7 are not counted, and nothing is written past 64 entries.
class CModulePosWriter {
public:
    CModulePosWriter(SModulePos* out, int pw, int ph)
        : m_out(out), m_pw(pw), m_ph(ph)
    {
    }

    void Emit(int col, int row, int output, int place)
    {
        // A refused module leaves no gap, as m_count moves only with a written record. It also
        // raises no error, so a list can be shorter than the grid.
        if (place < 0 || place > 7 || m_count >= kMaxModules)
            return;
        SModulePos& p = m_out[m_count++];
        p.bytes[0] = uint8_t(output);
        p.bytes[1] = uint8_t(place);
        WriteBE16(p, 2, unsigned(col * m_pw));
        WriteBE16(p, 4, unsigned(row * m_ph));
        WriteBE16(p, 6, unsigned(m_pw));
        WriteBE16(p, 8, unsigned(m_ph));
    }

    int Count() const { return m_count; }

private:
    SModulePos* m_out;
    int m_pw;
    int m_ph;
    int m_count = 0;
};

// The split check shared by the four directions: E_FAIL for a segment count
// outside 1..8, odd halves, or lines that do not divide into segments.
bool SplitFits(int s, int modulesPerLine)
{
    if (s < 1 || s > 8)
        return false;
    if (s == 2)
        return modulesPerLine % 2 == 0;
    if (s >= 3)
        return modulesPerLine % s == 0;
    return true;
}

} // namespace

int CHWParamRcvGeneral::GetDefaultModulePos(int* pCount, SModulePos* pModulePos)
{
    if (!pModulePos || !pCount)
        return E_FAIL;
    *pCount = 0;
    const int pw = physicalModuleWidth;
    const int ph = physicalModuleHeight;
    // The area without void lines must be a whole number of modules each way: 128 x 64 with 32 x
    // 16 modules gives 4 x 4. Testing for zero first keeps the remainders from dividing by zero.
    if (pw == 0 || ph == 0 || maxWidth % pw != 0 || maxHeight % ph != 0)
        return E_FAIL;
    if ((long long)(maxWidth / pw) * (maxHeight / ph) > kMaxModules)
        return E_FAIL;
    // The direction functions lay the grid over the area with its void
    // lines; a grid that grows past 64 modules that way is refused too.
    const int cols = std::max(0, GetRcvMaxWidth() / pw);
    const int rows = std::max(0, GetRcvMaxHeight() / ph);
    if (cols * rows > kMaxModules)
        return E_FAIL;
    switch (lineDir) {
    case 0: return GetDefaultModulePosR2L(pCount, pModulePos);
    case 1: return GetDefaultModulePosL2R(pCount, pModulePos);
    case 2: return GetDefaultModulePosT2B(pCount, pModulePos);
    case 3: return GetDefaultModulePosB2T(pCount, pModulePos);
    default:
        tq::ReportAssert("0", "HWParamRcvGeneral", __LINE__);
        return E_FAIL;
    }
}

namespace {

// Output and chain place of a module of a split line: `line` is the line
// number, k the segment and q the place counted in the walk's direction, m
// the modules per segment. `lowFirst` is the right-to-left and top-to-bottom
// numbering (chains run against the walk), the other two run with it.
void SplitOutputPlace(int line, int k, int q, int m, int s, bool symmetric, bool lowFirst, int& output, int& place)
{
    // With two segments and symmetric set, place 0 is at the middle on both sides. For 8 modules
    // (m = 4) segment 0 gets places 3, 2, 1, 0 and segment 1 gets 0, 1, 2, 3. Other segment counts
    // ignore symmetric.
    if (s == 2) {
        output = lowFirst ? 2 * line + k : 2 * line + 1 - k;
        if (symmetric)
            place = k == 0 ? m - 1 - q : q;
        else
            place = lowFirst ? m - 1 - q : q;
        return;
    }
    output = lowFirst ? line * s + k : line * s + (s - 1 - k);
    place = lowFirst ? m - 1 - q : q;
}

// Rows are lines: R2L when rightToLeft, else L2R.
int HorizontalPositions(int* pCount, SModulePos* out, int C, int R, int pw, int ph, int s, bool symmetric,
                        bool rightToLeft)
{
    *pCount = 0;
    if (s < 1 || s > 8)
        return E_FAIL;
    // An empty grid is a success with a count of 0, but a bad segment count has failed before
    // this.
    if (R < 1 || C < 1)
        return 0;
    if (!SplitFits(s, C))
        return E_FAIL;
    CModulePosWriter w(out, pw, ph);
    const int m = C / s;
    const int lines = std::min(R, LinesKept(s));
    for (int r = 0; r < lines; ++r) {
        for (int c = 0; c < C; ++c) {
            if (s == 1) {
                // Unsplit, a row is one chain on the output of its row number. In a row of 10
                // going right to left, columns 0 and 1 would get places 9 and 8, so Emit drops
                // them.
                w.Emit(c, r, r, rightToLeft ? C - 1 - c : c);
                continue;
            }
            int output = 0;
            int place = 0;
            SplitOutputPlace(r, c / m, c % m, m, s, symmetric, rightToLeft, output, place);
            w.Emit(c, r, output, place);
        }
    }
    *pCount = w.Count();
    return 0;
}

// Columns are lines: T2B when topToBottom, else B2T.
int VerticalPositions(int* pCount, SModulePos* out, int C, int R, int pw, int ph, int s, bool symmetric,
                      bool topToBottom)
{
    *pCount = 0;
    if (s < 1 || s > 8)
        return E_FAIL;
    if (C < 1 || R < 1)
        return 0;
    if (!SplitFits(s, R))
        return E_FAIL;
    CModulePosWriter w(out, pw, ph);
    if (s == 1) {
        for (int r = 0; r < R; ++r) {
            for (int c = 0; c < std::min(C, 32); ++c) {
                const int output = topToBottom ? c : C - 1 - c;
                w.Emit(c, r, output, topToBottom ? r : R - 1 - r);
            }
        }
        *pCount = w.Count();
        return 0;
    }
    const int m = R / s;
    const int lines = std::min(C, LinesKept(s));
    for (int j = 0; j < lines; ++j) {
        const int c = topToBottom ? j : C - 1 - j;
        for (int r = R - 1; r >= 0; --r) {
            // p counts rows from the bottom. With R = 8, s = 2, topToBottom and no symmetric, the
            // bottom row is segment 0 with place 3 and the top row segment 1 with place 0.
            const int p = R - 1 - r;
            int output = 0;
            int place = 0;
            SplitOutputPlace(j, p / m, p % m, m, s, symmetric, topToBottom, output, place);
            w.Emit(c, r, output, place);
        }
    }
    *pCount = w.Count();
    return 0;
}

} // namespace

// Declares pw, ph, C, R and symmetric in the method that uses it, so it has to stand directly in
// the body, not under an if. It repeats the 64-module limit because the direction methods can also
// be called directly. The last line has no semicolon; the use supplies it.
#define TQ_CHECK_POS_ARGS()                                                    \
    if (!pCount || !pModulePos) {                                              \
        tq::ReportAssert("pCount && pModulePos", "HWParamRcvGeneral", __LINE__); \
        return E_FAIL;                                               \
    }                                                                          \
    const int pw = physicalModuleWidth, ph = physicalModuleHeight;             \
    if (pw == 0 || ph == 0) {                                                  \
        *pCount = 0;                                                           \
        return E_FAIL;                                               \
    }                                                                          \
    const int C = GetRcvMaxWidth() / pw, R = GetRcvMaxHeight() / ph;           \
    if (C * R > kMaxModules && C > 0 && R > 0) {                               \
        *pCount = 0;                                                           \
        return E_FAIL;                                               \
    }                                                                          \
    const bool symmetric = (splitStyle & 0x02) != 0

int CHWParamRcvGeneral::GetDefaultModulePosR2L(int* pCount, SModulePos* pModulePos)
{
    TQ_CHECK_POS_ARGS();
    return HorizontalPositions(pCount, pModulePos, C, R, pw, ph, GetSplitSegment(), symmetric, true);
}

int CHWParamRcvGeneral::GetDefaultModulePosL2R(int* pCount, SModulePos* pModulePos)
{
    TQ_CHECK_POS_ARGS();
    return HorizontalPositions(pCount, pModulePos, C, R, pw, ph, GetSplitSegment(), symmetric, false);
}

int CHWParamRcvGeneral::GetDefaultModulePosT2B(int* pCount, SModulePos* pModulePos)
{
    TQ_CHECK_POS_ARGS();
    return VerticalPositions(pCount, pModulePos, C, R, pw, ph, GetSplitSegment(), symmetric, true);
}

int CHWParamRcvGeneral::GetDefaultModulePosB2T(int* pCount, SModulePos* pModulePos)
{
    TQ_CHECK_POS_ARGS();
    return VerticalPositions(pCount, pModulePos, C, R, pw, ph, GetSplitSegment(), symmetric, false);
}

#undef TQ_CHECK_POS_ARGS

bool CHWParamRcvGeneral::GetIsSetCustomModulePosSusseed()
{
    if (!customModulePosEnabled || customModulePosCount <= 0)
        return true;
    const int width = GetRcvMaxWidth();
    const int height = GetRcvMaxHeight();
    const int n = std::min(customModulePosCount, kMaxModules);
    for (int i = 0; i < n; ++i) {
        const SModulePos& p = customModulePos[i];
        // The sums are taken as int, so a start plus size past 65535 does not wrap and is caught.
        // Overlaps between modules are not tested.
        if (ReadBE16(p, 2) + ReadBE16(p, 6) > width || ReadBE16(p, 4) + ReadBE16(p, 8) > height)
            return false;
    }
    return true;
}

void CHWParamRcvGeneral::ResetCustomModulePosPosInfo()
{
    customModulePosCount = 0;
    std::fill(std::begin(customModulePos), std::end(customModulePos), SModulePos{});
}

namespace {

enum class EPosTurn { R90, R180, R270, Mirror };

// Turns the first `count` records inside a W x H area, in 16-bit arithmetic.
void TurnPositions(SModulePos* list, int count, uint16_t W, uint16_t H, EPosTurn turn)
{
    for (int i = 0; i < count; ++i) {
        SModulePos& p = list[i];
        // All four values are read before any is written, since quarter turns swap the axes.
        // Output and place, bytes 0 and 1, stay as they are.
        const uint16_t x = ReadBE16(p, 2), y = ReadBE16(p, 4), w = ReadBE16(p, 6), h = ReadBE16(p, 8);
        uint16_t nx = x, ny = y, nw = w, nh = h;
        switch (turn) {
        case EPosTurn::R90:
            // Clockwise with y counted downwards. In a 128 x 64 area a 32 x 16 module at 0,0 goes
            // to 48,0 and becomes 16 x 32; R270 puts it at 0,96.
            nx = uint16_t(H - y - h);
            ny = x;
            nw = h;
            nh = w;
            break;
        case EPosTurn::R180:
            // A module reaching past the area wraps modulo 65536 here rather than being clamped,
            // and a second half turn brings it back.
            nx = uint16_t(W - x - w);
            ny = uint16_t(H - y - h);
            break;
        case EPosTurn::R270:
            nx = y;
            ny = uint16_t(W - x - w);
            nw = h;
            nh = w;
            break;
        case EPosTurn::Mirror:
            nx = uint16_t(W - x - w);
            break;
        }
        WriteBE16(p, 2, nx);
        WriteBE16(p, 4, ny);
        WriteBE16(p, 6, nw);
        WriteBE16(p, 8, nh);
    }
}

} // namespace

// The turn works with the area's size from before it and does not swap maxWidth and maxHeight; a
// caller that changes them must do so afterwards. The clamp keeps a negative or too large count
// inside the array.
void CHWParamRcvGeneral::SetModulePos_R90()
{
    TurnPositions(customModulePos, std::clamp(customModulePosCount, 0, kMaxModules), maxWidth, maxHeight, EPosTurn::R90);
}

void CHWParamRcvGeneral::SetModulePos_R180()
{
    TurnPositions(customModulePos, std::clamp(customModulePosCount, 0, kMaxModules), maxWidth, maxHeight, EPosTurn::R180);
}

void CHWParamRcvGeneral::SetModulePos_R270()
{
    TurnPositions(customModulePos, std::clamp(customModulePosCount, 0, kMaxModules), maxWidth, maxHeight, EPosTurn::R270);
}

void CHWParamRcvGeneral::SetModulePos_Mirror()
{
    TurnPositions(customModulePos, std::clamp(customModulePosCount, 0, kMaxModules), maxWidth, maxHeight,
                  EPosTurn::Mirror);
}

// Codes are 0 right to left, 1 left to right, 2 top to bottom, 3 bottom to top. An unchanged or
// unknown direction leaves the list alone, and lineDir itself is not written.
void CHWParamRcvGeneral::UpdateModulePos(int oldDir, int newDir)
{
    switch (oldDir) {
    case 0: UpdateModulePos_RL(newDir); break;
    case 1: UpdateModulePos_LR(newDir); break;
    case 2: UpdateModulePos_TB(newDir); break;
    case 3: UpdateModulePos_BT(newDir); break;
    default: break;
    }
}

void CHWParamRcvGeneral::UpdateModulePos_RL(int newDir)
{
    switch (newDir) {
    case 1: SetModulePos_Mirror(); break;
    case 2: SetModulePos_R270(); break;
    case 3: SetModulePos_R90(); break;
    default: break;
    }
}

void CHWParamRcvGeneral::UpdateModulePos_LR(int newDir)
{
    switch (newDir) {
    case 0: SetModulePos_Mirror(); break;
    case 2: SetModulePos_R90(); break;
    case 3: SetModulePos_R270(); break;
    default: break;
    }
}

void CHWParamRcvGeneral::UpdateModulePos_TB(int newDir)
{
    switch (newDir) {
    case 0: SetModulePos_R90(); break;
    case 1:
        // The mirror uses maxWidth, so it must run before the quarter turn. Together they exchange
        // x with y and width with height.
        SetModulePos_Mirror();
        SetModulePos_R270();
        break;
    case 3: SetModulePos_R180(); break;
    default: break;
    }
}

void CHWParamRcvGeneral::UpdateModulePos_BT(int newDir)
{
    switch (newDir) {
    case 0: SetModulePos_R270(); break;
    case 1: SetModulePos_R90(); break;
    case 2: SetModulePos_R180(); break;
    default: break;
    }
}

namespace {

void TurnByDegrees(CHWParamRcvGeneral& p, int degrees)
{
    // A step back becomes the matching forward turn: from 90 to 0 is -90, turned as 270. Angles
    // that are not quarter turns change nothing.
    if (degrees < 0)
        degrees += 360;
    switch (degrees) {
    case 90: p.SetModulePos_R90(); break;
    case 180: p.SetModulePos_R180(); break;
    case 270: p.SetModulePos_R270(); break;
    default: break;
    }
}

} // namespace

void CHWParamRcvGeneral::UpdateMulti_ModulePos(int oldRotation, int newRotation)
{
    if (oldRotation == newRotation)
        return;
    TurnByDegrees(*this, CMultiModuleData::GetModuleRotation(newRotation) - CMultiModuleData::GetModuleRotation(oldRotation));
}

void CHWParamRcvGeneral::UpdateShape_ModulePos(int oldRotation, int newRotation)
{
    if (oldRotation == newRotation)
        return;
    TurnByDegrees(*this, CShapeModuleData::GetModuleRotation(unsigned(newRotation))
                             - CShapeModuleData::GetModuleRotation(unsigned(oldRotation)));
}

void CHWParamRcvGeneral::SetLineDirEx(int dir)
{
    if (dir == lineDir)
        return;
    const auto horizontal = [](int d) { return d == 0 || d == 1; };
    const auto vertical = [](int d) { return d == 2 || d == 3; };
    // Module sizes follow the line axis, so they swap only between horizontal and vertical: 32 x
    // 16 becomes 16 x 32 from 0 to 2 and stays from 0 to 1. The test reads the old lineDir, so the
    // assignment comes last.
    if ((horizontal(lineDir) && vertical(dir)) || (vertical(lineDir) && horizontal(dir))) {
        std::swap(moduleWidth, moduleHeight);
        std::swap(physicalModuleWidth, physicalModuleHeight);
    }
    lineDir = dir;
}

int CHWParamRcvGeneral::GetMaxInLineDir()
{
    if (lineDir == 0 || lineDir == 1)
        return GetRcvMaxWidth();
    if (lineDir == 2 || lineDir == 3)
        return GetRcvMaxHeight();
    return 0;
}

int CHWParamRcvGeneral::GetMaxVertLineDir()
{
    if (lineDir == 0 || lineDir == 1)
        return GetRcvMaxHeight();
    if (lineDir == 2 || lineDir == 3)
        return GetRcvMaxWidth();
    return 0;
}

int CHWParamRcvGeneral::GetModuleCountInLineDir()
{
    if (unsigned(lineDir) > 3) {
        tq::ReportAssert("0", "HWParamRcvGeneral", __LINE__);
        return 0;
    }
    const int extent = int16_t(GetMaxInLineDir());
    const int size = lineDir <= 1 ? moduleWidth : moduleHeight;
    if (size == 0)
        return 0;
    // A partly filled module counts: 100 over 32 gives 4. GetModuleCountVertLineDir rounds down
    // and gives 3.
    return extent / size + (extent % size > 0 ? 1 : 0);
}

int CHWParamRcvGeneral::GetModuleCountVertLineDir()
{
    if (unsigned(lineDir) > 3) {
        tq::ReportAssert("0", "HWParamRcvGeneral", __LINE__);
        return 0;
    }
    const int extent = int16_t(GetMaxVertLineDir());
    const int size = lineDir <= 1 ? moduleHeight : moduleWidth;
    return size == 0 ? 0 : extent / size;
}

int CHWParamRcvGeneral::GetModuleInputCount() const
{
    int q = 1;
    if (lineDir == 0 || lineDir == 1)
        q = moduleHeight ? physicalModuleHeight / moduleHeight : 0;
    else if (lineDir == 2 || lineDir == 3)
        q = moduleWidth ? physicalModuleWidth / moduleWidth : 0;
    // Only the low byte is tested, so 0 and 256 both give 1. In a horizontal direction a physical
    // module 32 high made of modules 16 high gives 2.
    return (q & 0xFF) == 0 ? 1 : q;
}

int CHWParamRcvGeneral::GetOutputCount() const
{
    if (outputExtendStyle & 0x01)
        return 32;
    switch (outputMode & 0x0F) {
    case 1: return 32;
    case 2: return 64;
    default: return 16;
    }
}

namespace {

// Output count of the extended rule; `real` selects the counts the card
// really drives (20, 24 and 28 for the smaller models).
int ExtendedOutputCount(uint8_t A, uint8_t B, bool real)
{
    if (A == 0 && B == 0)
        return 16;
    // The mode is tested before the style here, so 1, 3 and 5 decide alone whatever A holds.
    if (B == 1)
        return 32;
    if (B == 3)
        return 64;
    if (B == 5)
        return 128;
    if ((A >> 4) == 1 || A == 1)
        return real ? 20 : 32;
    static const int kCount[6] = {32, 32, 32, 32, 64, 128};
    static const int kReal[6] = {20, 24, 28, 32, 64, 128};
    // Pairs of low-nibble values share an entry: 4 and 5 give index 0, 12 gives 4 (64 outputs).
    // Values below 4 go negative and fall back to 16.
    const int i = ((A & 0x0F) >> 1) - 2;
    if (i < 0 || i > 5)
        return 16;
    return real ? kReal[i] : kCount[i];
}

} // namespace

int CHWParamRcvGeneral::GetOutputCountEx() const
{
    return ExtendedOutputCount(outputExtendStyle, uint8_t(outputMode & 0x0F), false);
}

int CHWParamRcvGeneral::GetRealOutPutCount() const
{
    return ExtendedOutputCount(outputExtendStyle, uint8_t(outputMode & 0x0F), true);
}

void CHWParamRcvGeneral::SetOutputExtendStyle(unsigned char style)
{
    // Only the low four bits of style survive the shift and cast; the member's low nibble, whose
    // bit 0 GetOutputCount reads, is kept.
    outputExtendStyle = uint8_t((outputExtendStyle & 0x0F) | (style << 4));
}

void CHWParamRcvGeneral::SetSerialType(int type)
{
    // Stored first, so 0 stays as it is and an unknown type is kept, cut to 8 bits, even though it
    // asserts.
    serialType = uint8_t(type);
    switch (type) {
    case 0: break;
    case 1: serialType = 0x11; break;
    case 2: serialType = 0x21; break;
    case 3: serialType = 0x31; break;
    default: tq::ReportAssert("0", "HWParamRcvGeneral", __LINE__); break;
    }
}

int CHWParamRcvGeneral::GetSpMoudleSetting() const
{
    if (!spModuleEnabled)
        return 0;
    // Bit 7 is set whenever the module is enabled and makes the result negative: -127 (0x81) for
    // module type 1, -128 (0x80) otherwise.
    return int(int8_t(0x80 | (spModuleType == 1 ? 0x01 : 0x00)));
}
