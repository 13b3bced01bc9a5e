#pragma once
// The curves behind the common, HDR (PQ) and HLG gamma tables, apart from
// the parameter set: each fills a whole table of 8, 10 or 12 bits (one
// curve, copied to the three colours) from settings the caller has read.
// Any setting gives a defined table: NaN and out-of-range results become 0
// or the table's ceiling, never undefined behaviour.
#include <cstddef>
#include <cstdint>

namespace chipcalc {

// Curve types of the common table.
enum EGammaCurveType : int {
    kCurvePowerWithLinearFoot = 0,
    kCurvePowerPlain1 = 1,
    kCurvePowerPlain2 = 2,
    kCurveHlg = 3,
};

// Tone mappings of the HDR tables.
enum EToneMapping : int {
    kToneMappingNone = 0,
    kToneMappingFilmic = 1,
    kToneMappingAces = 2,
};

// The HLG curve at x: x^2/3 up to 0.5, the logarithmic part up to 1, -1
// outside 0..1.
double HlgCurve(double x);

// PQ transfer: Encode maps a luminance normalised to 10000 nits to a code
// 0..1, Decode maps a code back.
double PqEncode(double y);
double PqDecode(double v);

// Lowers the grey part (the top `grayLevel` bits of the 24) of a last
// entry by 2^(grayLevel - 10); a grey part smaller than that becomes 0.
uint32_t DropLastGray(uint32_t value, int grayLevel);

struct SCommonCurve {
    int bits = 8;                 // 8, 10 or 12
    double maximum = 0.0;         // M of the maximum-value rule
    uint32_t ceiling = 0xFFFFFF;  // C
    int curveType = 0;
    double gamma = 2.2;
    bool dropLast = false;        // lower the last 8-bit entry (grey level >= 10 only)
    int grayLevel = 16;
};
void CommonGammaCurve(uint8_t* table, const SCommonCurve& curve);

struct SHdrCurve {
    int bits = 8;
    int maximum = 0;              // M truncated, used by the low-grey lift
    uint32_t ceiling = 0xFFFFFF;
    double peak = 1000.0;         // nits, after the at-least-1000 rule
    int shift = 0;                // shift grey scale in table codes
    double gamma = 2.2;
    bool followGamma = false;     // the PQ curve raised to gamma / 2.4
    int toneMapping = kToneMappingNone;
    bool lowGrayLift = false;
};
void HdrGammaCurve(uint8_t* table, const SHdrCurve& curve);

struct SHlgCurve {
    int bits = 8;
    uint32_t ceiling = 0xFFFFFF;
    double gamma = 2.2;
    bool followGamma = false;     // the HLG curve raised to gamma / 2.4
    bool dropLast = false;
    int grayLevel = 16;
};
void HlgGammaCurve(uint8_t* table, const SHlgCurve& curve);

// The default shift grey scale of an HDR table of `bits` bits: from the
// ceiling and the shake bit count for the chips whose depth the ceiling
// carries (byCeiling), from the grey level otherwise; limited to 255 for
// 8 and 10 bits and 65535 for 12 bits.
int DefaultShiftGrayScale(int bits, uint32_t ceiling, int shakeBits, bool byCeiling, int grayLevel);

} // namespace chipcalc
