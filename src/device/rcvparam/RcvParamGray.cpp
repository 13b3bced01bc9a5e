// Parameter set: grey levels. Which depths each driver IC offers, its
// default depth, how a chosen depth reaches the register images and is read
// back from them, the level and grey steps shown to the operator, the level
// mask conversions and the sixteen grey-compensation values.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "TQHVNDevice/ChipCustom.h"
#include "chip/ChipTypeTable.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Level L is bit L - 1 of a mask, so 0x8000 offers 16 alone. This bound is shared by the mask
// test, the clamps and the shift that turns a level into grey steps.
constexpr int kMaxGray = 20;
// Chips above this id offer no grey level of their own (empty mask).
constexpr int kLargestGrayTableId = 302;

// Per-id rules of the grey tables; ids come from the driver-IC table by name
// so the lists below read like the chip lists they were taken from.
enum EMaskRule : uint8_t {
    kMaskFixed = 0,
    kMaskConventional,    // 9-16 with high refresh, else 5-16
    kMaskSum2017,         // 10-16 with high refresh, else 5-16
    kMaskHighRefreshScan, // 5-16, or 12-16 / 9-16 by PWM and scan method
    kMaskLamp,            // 16 for WS2816/SK9810 compatibles, else 8
    kMaskMbi5153,         // by the compatible chip
    kMaskD8027,           // by hrStyleFlags bit 4
    kMaskSum2028,         // by the number of scans in a frame
};

enum EDefaultRule : uint8_t {
    kDefaultFromMask = 0,
    kDefaultFixed,
    kDefault14Or12, // by high refresh
    kDefault16Or14, // by the compatible chip
    kDefault16Or8,  // by the compatible chip
};

// Indexed by chip id. An id that no list names keeps the zero values: an empty fixed mask, a
// default worked out from that mask, and a shown level that follows the high-refresh raise. With a
// maskRule other than kMaskFixed, GetSupporttedGray works the mask out and the entry in mask has
// no effect.
struct SGrayTables {
    std::array<uint32_t, chiptable::kLargestChipId + 1> mask{};
    std::array<uint8_t, chiptable::kLargestChipId + 1> maskRule{};
    std::array<uint8_t, chiptable::kLargestChipId + 1> defaultLevel{};
    std::array<uint8_t, chiptable::kLargestChipId + 1> defaultRule{};
    std::array<bool, chiptable::kLargestChipId + 1> keepsShownLevel{};
};

int IdOf(const char16_t* name)
{
    const int index = chiptable::FindByName(name);
    const SChipTypeItem* item = chiptable::ItemAt(index);
    // A name without a table item trips the assert. If execution goes on, ForEach drops the -1 and
    // the chip keeps its zero entries.
    TQ_ASSERT_MSG(item != nullptr, "chip name in the grey tables");
    return item ? item->id : -1;
}

template <typename Fn>
void ForEach(std::initializer_list<const char16_t*> names, Fn fn)
{
    for (const char16_t* name : names) {
        const int id = IdOf(name);
        if (id >= 0 && id <= chiptable::kLargestChipId)
            fn(id);
    }
}

void SetMask(SGrayTables& t, uint32_t mask, std::initializer_list<const char16_t*> names,
             std::initializer_list<int> ids = {})
{
    ForEach(names, [&](int id) { t.mask[id] = mask; });
    // Bare ids skip the range check that ForEach makes for names, so they must lie within 0 to
    // chiptable::kLargestChipId. A chip listed twice keeps the mask set last.
    for (int id : ids)
        t.mask[id] = mask;
}

void SetMaskRule(SGrayTables& t, EMaskRule rule, std::initializer_list<const char16_t*> names,
                 std::initializer_list<int> ids = {})
{
    ForEach(names, [&](int id) { t.maskRule[id] = rule; });
    for (int id : ids)
        t.maskRule[id] = rule;
}

void SetDefault(SGrayTables& t, EDefaultRule rule, uint8_t level,
                std::initializer_list<const char16_t*> names, std::initializer_list<int> ids = {})
{
    // The level is read back under kDefaultFixed alone, which is why the lists with a computed
    // rule pass 0.
    auto put = [&](int id) {
        t.defaultRule[id] = rule;
        t.defaultLevel[id] = level;
    };
    ForEach(names, put);
    for (int id : ids)
        put(id);
}

void FillMasks(SGrayTables& t)
{
    SetMask(t, 0x8000,
            {u"SCL8032", u"GW6803", u"LS9901", u"LS9903", u"LS9004", u"LS9936", u"LS9931", u"LS9929C",
             u"TX1816ZC", u"ICN2053", u"UCS9812", u"MY9373", u"UCS8903", u"LS9960", u"LS9918", u"LS9929",
             u"LS9961", u"LS9930", u"LS9919", u"LS9917", u"LS9920", u"LS9926", u"LS9935", u"LS9935B",
             u"LS9928", u"LS9806", u"MY9758", u"MY9748", u"CNS7153", u"ICND2163", u"CNS7253", u"TLC6983",
             u"HX5031", u"APE5054", u"SM16803", u"SK9813", u"HBS2918", u"MBI6033", u"ICND3100", u"LS9933",
             u"SK9814", u"HB200B"},
            {144, 145, 146, 147});
    // Bits 11 to 15, so levels 12 to 16.
    SetMask(t, 0xF800,
            {u"MBI5166", u"MBI5266", u"MBI5124", u"MBI5124N", u"TLC5929", u"DP3263", u"MBI5125", u"MBI5125N",
             u"MBI5359", u"MBI5759", u"RT5965", u"SM16219"},
            {202, 227});
    SetMask(t, 0xF000,
            {u"HX8864", u"SM16369S", u"CFD555A", u"MBI5353", u"MBI5353B", u"SM16259", u"ICND2112", u"HX8055",
             u"SM16359", u"MBI5353C/5354", u"MBI5754", u"MBI5264", u"SM16380", u"MBI5850B", u"HX8863/HX8865",
             u"MBI5265", u"CNS7363"});
    // Bits 13 and 15: levels 14 and 16, with 15 not on offer.
    SetMask(t, 0xA000,
            {u"MBI5050", u"MBI5051", u"SCL8060A2", u"SCL8060A7", u"SCL8080", u"MBI5052", u"MBI5053", u"MBI5152",
             u"MBI5151", u"SCL8061A3", u"MBI5051B"});
    SetMask(t, 0xFFF0, {u"WDL3600A", u"TM2908", u"LD1512", u"MT1836A"});
    SetMask(t, 0x0800, {u"TLS3001", u"TLC5971", u"TLC5946", u"UCS5603A"});
    SetMask(t, 0x0010, {u"LPD6803"});
    SetMask(t, 0x8800, {u"MBI5040", u"MBI5030"});
    SetMask(t, 0xFE00,
            {u"SUM2030", u"SUM2032", u"SUM2032D131", u"SUM2031", u"SUM2033", u"SUM2130", u"SUM2131",
             u"SUM2032D141"});
    SetMask(t, 0x0080, {u"LC8812B"});
    SetMask(t, 0x1C00, {u"ICND2263"});
    SetMask(t, 0xFC00, {u"RT5967"});
    // Levels 10 and 16 with nothing between them.
    SetMask(t, 0x8200, {u"MBI6023", u"MBI6024", u"MBI6030"});
    SetMask(t, 0xC000, {u"MBI5850"});
    SetMask(t, 0x0001, {u"SM16188"});
    SetMask(t, 0x3800, {u"MBI6328"});
    SetMask(t, 0x2000, {u"FM6128"});
    SetMask(t, 0x00F0, {u"LPD8806"});
    // Bits 7, 11, 13 and 15: levels 8, 12, 14 and 16.
    SetMask(t, 0xA880, {u"MY9221", u"MY9291", u"MY9231", u"MY9235", u"C12020", u"TX1812", u"RT7920"});
    SetMask(t, 0x1800, {u"AXS6018"});
    SetMask(t, 0xFF80,
            {u"MBI5034", u"MBI5041/5042", u"MY9262", u"MY9268", u"MY9269", u"MY9266", u"SM16136",
             u"MBI5041B/5045", u"MY9366", u"MY9266B", u"SCL8080A2", u"MY9376", u"MBIA043", u"MBI5043",
             u"MBI5049"});
    SetMask(t, 0x8880, {u"UCS8603"});
    SetMask(t, 0x3000, {u"SM16169S", u"CFD455A"});
    SetMask(t, 0xE000, {u"XM11202G", u"SCL8081B", u"XM10480G"});

    // The depths of the chips from here on depend on current settings, so the table holds a rule
    // and the mask is worked out at each call of GetSupporttedGray.
    SetMaskRule(t, kMaskConventional,
                {u"Conventional chip", u"Conventional serial(RGB)", u"Conventional serial(R8G8B8)",
                 u"Conventional serial(R16G16B16)"});
    SetMaskRule(t, kMaskSum2017, {u"SUM2017", u"SUM2019"}, {7});
    SetMaskRule(t, kMaskHighRefreshScan,
                {u"MY9868", u"MY9862", u"DP3246", u"ICN2038S", u"SUM2117", u"ICN2038SN", u"SM16237S",
                 u"SM16237N", u"MY9866", u"SUM2017TD", u"SM16237DS", u"FM6126", u"F6648", u"SM16218N",
                 u"FM6127", u"D2618", u"ICND2100", u"CS2017", u"CS2017N", u"FM6129", u"CFD135A"});
    SetMaskRule(t, kMaskLamp,
                {u"TM1812", u"P9813", u"WS2813", u"TM1804", u"TM1826", u"UCS1903", u"UCS1912", u"WS2801",
                 u"TM1905", u"GS8208", u"UCS1903B", u"TM1916", u"HBS1920/1923", u"SM16813P/SCICT2023",
                 u"HBS1510E", u"HKA5831"},
                {77});
    SetMaskRule(t, kMaskMbi5153, {u"MBI5153", u"FM6153/6253", u"MBI5253", u"MBI5254"});
    SetMaskRule(t, kMaskD8027, {u"D8027"});
    SetMaskRule(t, kMaskSum2028, {u"SUM2028"});
}

void FillDefaults(SGrayTables& t)
{
    // A chip missing from these lists, such as MBI5124, keeps kDefaultFromMask: a stored level
    // that its mask lacks gives way to the highest one offered, 16 for 0xF800.
    SetDefault(t, kDefaultFixed, 16,
               {u"MBI5034", u"MBI5041/5042", u"MBI5050", u"MBI5051", u"MY9262", u"MY9268", u"SCL8060A2",
                u"SCL8032", u"SCL8060A7", u"MY9269", u"MY9266", u"SCL8080", u"MBI5052", u"MBI5053", u"SM16136",
                u"SUM2030", u"MBI5040", u"MBI6023", u"MBI6024", u"MBI6030", u"MBI5152", u"SUM2032",
                u"SUM2032D131", u"MBI5041B/5045", u"MY9221", u"MY9291", u"MY9231", u"MBI5151", u"SCL8080A3",
                u"MY9366", u"SUM2031", u"MY9266B", u"SCL8080A2", u"MY9376", u"HX8864", u"MBIA043", u"MBI5043",
                u"MBI5049", u"MY9235", u"GW6803", u"XM11202G", u"CFD555A", u"GW6808", u"SUM2033", u"SUM2130",
                u"SUM2131", u"ICN2053", u"UCS9812", u"MY9373", u"UCS8903", u"SM16389", u"MY9758", u"ICN2055",
                u"ICN2065", u"MBI5359", u"ICN2200", u"MY9748", u"ICND2112", u"MBI5850", u"CNS7153",
                u"ICND2163", u"MBI5759", u"ICN2076", u"SCL8081", u"CNS7253", u"TLC6983", u"HX5031",
                u"SUM2032D141", u"APE5054", u"ICND2210", u"SCL8081B", u"SM16803", u"WDL3600A", u"TM2908",
                u"XM10480G", u"SK9813", u"SM16509/SM16389SF", u"MBI5850B", u"HBS2918", u"MBI6033", u"SM16219",
                u"LD1512", u"ICND3100", u"SM16609", u"MT1836A", u"SK9814", u"UCS8603", u"HB200B",
                u"HX8863/HX8865", u"MBI5265", u"ICND2168", u"ICND2260", u"ICND2169", u"CNS7363", u"ICND3065"});
    SetDefault(t, kDefaultFixed, 15, {u"MBI5264"});
    SetDefault(t, kDefaultFixed, 14,
               {u"FM6128", u"MBI6328", u"DP5525", u"RT5965", u"CFD455A", u"ICND2263", u"ICND2152"});
    SetDefault(t, kDefaultFixed, 13, {u"D8027", u"RT5967", u"AXS6018"});
    SetDefault(t, kDefaultFixed, 12, {u"TLS3001", u"TLC5971", u"TLC5946", u"UCS5603A", u"RT7920"});
    SetDefault(t, kDefaultFixed, 8, {u"LC8812B"});
    SetDefault(t, kDefaultFixed, 7, {u"LPD8806"});
    SetDefault(t, kDefaultFixed, 5, {u"LPD6803"});
    SetDefault(t, kDefaultFixed, 1, {u"SM16188"});
    SetDefault(t, kDefault14Or12, 0,
               {u"Conventional chip", u"Conventional serial(RGB)", u"Conventional serial(R8G8B8)",
                u"Conventional serial(R16G16B16)", u"SUM2017", u"MY9868", u"MY9862", u"SUM2019", u"DP3246",
                u"ICN2038S", u"SUM2117", u"ICN2038SN", u"SM16237S", u"SM16237N", u"MY9866", u"SUM2017TD",
                u"SM16237DS", u"FM6126", u"F6648", u"SM16218N", u"FM6127", u"D2618", u"ICND2100", u"CS2017",
                u"CS2017N", u"FM6129", u"CFD135A"},
               {7});
    SetDefault(t, kDefault16Or14, 0,
               {u"MBI5153", u"MBI5051B", u"SM16369S", u"MBI5353", u"FM6153/6253", u"MBI5353B", u"SM16259",
                u"MBI5253", u"MBI5254", u"SM16359", u"SM16169S", u"MBI5353C/5354", u"MBI5754", u"SM16380"},
               {202, 227});
    SetDefault(t, kDefault16Or8, 0,
               {u"TM1812", u"P9813", u"WS2813", u"TM1804", u"TM1826", u"UCS1903", u"UCS1912", u"WS2801",
                u"C12020", u"TM1905", u"TX1812", u"UCS1903B", u"TM1916", u"HBS1920/1923",
                u"SM16813P/SCICT2023", u"HBS1510E", u"HKA5831"},
               {77});
}

void FillShownLevels(SGrayTables& t)
{
    // These chips are exempt from the raise that GetShowGrayLevel applies under high refresh.
    ForEach({u"MY9862", u"MY9866", u"FM6129", u"SM16218N", u"MY9868", u"MBI5124N", u"MBI5124", u"TLC5929",
             u"MBI5125N", u"MBI5125", u"MBI5166", u"MBI5266", u"SUM2017", u"SUM2019", u"SUM2117", u"SUM2017TD",
             u"ICN2038S", u"DP3246", u"CS2017", u"CS2017N", u"CFD135A", u"ICN2038SN", u"ICND2100", u"SM16237S",
             u"SM16237N", u"SM16237DS", u"F6648", u"FM6126", u"FM6127", u"FM6128", u"D2618"},
            [&](int id) { t.keepsShownLevel[id] = true; });
    t.keepsShownLevel[7] = true;
}

const SGrayTables& GrayTables()
{
    // Built on first use and constant afterwards, so the name lookups run once. The three fills
    // write different arrays, so their order does not matter.
    static const SGrayTables tables = [] {
        SGrayTables t;
        FillMasks(t);
        FillDefaults(t);
        FillShownLevels(t);
        return t;
    }();
    return tables;
}

// Smallest L with 2^L >= n, as the chips' documentation computes it (single
// precision); 0 for n of 0 or 1.
int Log2Ceil(uint64_t n)
{
    // log10(0) is minus infinity and must not reach the conversion to int; a zero product
    // therefore gives level 0.
    if (n == 0)
        return 0;
    const float v = std::log10(float(n)) / 0.30103f;
    return int(std::ceil(v));
}

int Bits(uint8_t byte, int start, int count)
{
    return (byte >> start) & ((1 << count) - 1);
}

bool InMask(uint32_t mask, int level)
{
    return level >= 1 && level <= kMaxGray && (mask & (1u << (level - 1))) != 0;
}

// Raw byte copies of the four register structures, so that a field can be addressed by byte and
// bit. The sizes of these arrays decide how many bytes memcpy moves in both directions and must
// match the structures.
struct SImages {
    uint8_t C[16];
    uint8_t E[4];
    uint8_t G[6];
    uint8_t P[256];
};

} // namespace

// --- supported and default levels -------------------------------------------

unsigned long CHWParamRcvGeneral::GetSupporttedGray() const
{
    const int type = GetChipType();
    // Checked before the tables are indexed. An id above the limit gets an empty mask, under which
    // InMask rejects every level.
    if (type > kLargestGrayTableId)
        return 0;
    const SGrayTables& t = GrayTables();
    uint32_t mask = t.mask[type];
    switch (t.maskRule[type]) {
    case kMaskConventional:
        mask = IsHighRefreshValid() ? 0xFF00 : 0xFFF0;
        break;
    case kMaskSum2017:
        mask = IsHighRefreshValid() ? 0xFE00 : 0xFFF0;
        break;
    case kMaskHighRefreshScan:
        // Levels 5 to 16 without high refresh. With it the range is 9 to 16, except that a chip
        // that is not PWM and has low scan method 2 starts at 12.
        if (!IsHighRefreshValid())
            mask = 0xFFF0;
        else
            mask = (!IsPWMChip() && GetScanMethod_Low() == 2) ? 0xF800 : 0xFF00;
        break;
    case kMaskLamp: {
        const int ex = GetChipTypeEx();
        // Compatible ids 66 and 70 get level 16 alone, the others level 8 alone. kDefault16Or8
        // tests the same two ids, so change both together or the default drops out of the mask.
        mask = (ex == 66 || ex == 70) ? 0x8000 : 0x0080;
        break;
    }
    case kMaskMbi5153: {
        const int ex = GetChipTypeEx();
        // 208 offers 13 to 16, 258 offers 14 and 16, and the rest 13 and 14.
        mask = ex == 208 ? 0xF000 : ex == 258 ? 0xA000 : 0x3000;
        break;
    }
    case kMaskD8027:
        // 0x1E80 is level 8 plus 10 to 13, and 0x7800 is 12 to 15; the fixed default of 13 lies in
        // both.
        mask = (hrStyleFlags & 0x10) ? 0x1E80 : 0x7800;
        break;
    case kMaskSum2028:
        mask = Sum2028Mask();
        break;
    default:
        break;
    }
    // Placed after the switch so that it overrides the rule's result: ids 0 and 1 with colorKind
    // below 2 are held to levels 1 to 8.
    if ((type == 0 || type == 1) && colorKind < 2)
        mask = 0x00FF;
    return mask;
}

uint32_t CHWParamRcvGeneral::Sum2028Mask() const
{
    // GetSplitSegment is not declared const, so this const method needs the cast to call it.
    auto* self = const_cast<CHWParamRcvGeneral*>(this);
    const int split = self->GetSplitSegment();
    const int s = self->GetCardScanLen() / (split > 0 ? split : 1);
    const double c = GetSerialClockFrequency();
    const double d = GetLuminanceLevelDec();
    const double m = GetScanMode();
    const float T = float((double(s) * (c / 125000.0) * 16.0 + d / 1000000.0) * m);
    // No time per scan (scan count 0): as many scans as fit, the widest mask.
    const double scans = T > 0.0f ? 16.7 / double(T) : 1e9;
    const long long k = scans >= 1e9 ? 1000000000LL : static_cast<long long>(std::trunc(scans));
    // k is how many times T fits into 16.7, and each doubling of it adds one level on top of 8 to
    // 10. T = 2.0 gives 8.35, so k = 8 and the mask 0x1F80, levels 8 to 13. The cap at 1e9 comes
    // before the cast because a tiny T could give a quotient that long long cannot hold.
    if (k <= 1)
        return 0x0380;
    if (k <= 3)
        return 0x0780;
    if (k <= 7)
        return 0x0F80;
    if (k <= 15)
        return 0x1F80;
    if (k <= 31)
        return 0x3F80;
    if (k <= 63)
        return 0x7F80;
    return 0xFF80;
}

bool CHWParamRcvGeneral::IsGrayLevelSupportted(int level) const
{
    return level >= 1 && level <= kMaxGray && IsGrayLevelInSupportMask(level);
}

bool CHWParamRcvGeneral::IsGrayLevelInSupportMask(int level) const
{
    // Keeps the shift below within 0 to 31. The tighter limit of 20 is applied by
    // IsGrayLevelSupportted.
    if (level < 1 || level > 32)
        return false;
    return (GetSupporttedGray() & (1ul << (level - 1))) != 0;
}

unsigned char CHWParamRcvGeneral::GetDefaultGray() const
{
    const int type = GetChipType();
    // The bound is the table size and not kLargestGrayTableId, so a default can exist for an id
    // whose mask comes back empty.
    if (type <= chiptable::kLargestChipId) {
        const SGrayTables& t = GrayTables();
        const int ex = GetChipTypeEx();
        switch (t.defaultRule[type]) {
        case kDefaultFixed:
            return t.defaultLevel[type];
        case kDefault14Or12:
            return IsHighRefreshValid() ? 14 : 12;
        case kDefault16Or14:
            // For chips under kMaskMbi5153 this is the deepest level on offer: both ids reach 16,
            // the others stop at 14.
            return (ex == 208 || ex == 258) ? 16 : 14;
        case kDefault16Or8:
            return (ex == 66 || ex == 70) ? 16 : 8;
        default:
            break;
        }
    }
    // No rule applies, so the stored level is kept if the mask allows it or is empty; otherwise
    // the loop takes the highest level allowed. A stored 15 under mask 0xA000 becomes 16. Before
    // that test a stored 0 counts as 1 and a stored 200 as 20.
    int g = grayLevel > kMaxGray ? kMaxGray : grayLevel;
    if (g == 0)
        g = 1;
    const uint32_t mask = uint32_t(GetSupporttedGray());
    if (mask == 0 || InMask(mask, g))
        return uint8_t(g);
    for (int level = kMaxGray; level >= 1; --level) {
        if (InMask(mask, level))
            return uint8_t(level);
    }
    return uint8_t(g);
}

// --- effective level -----------------------------------------------------------

unsigned char CHWParamRcvGeneral::GetGrayLevel()
{
    // Reading the level also writes it: a value that the mask lacks is replaced by the default,
    // then the depth held in the registers replaces that. The check has to come first, because
    // deriving the depth can read the level again and must find a usable one.
    if (grayLevel < 1 || grayLevel > kMaxGray || !InMask(uint32_t(GetSupporttedGray()), grayLevel))
        grayLevel = GetDefaultGray();

    int derived = -1;
    if (DeriveGrayFromRegisters(derived))
        grayLevel = uint8_t(derived);

    // Callers see one level less under the normal scan method while grayLevel keeps the full
    // depth. GetShowGrayValue adds the one back.
    if (IsSupportNormalScanMethod() && normalScanMethodOn)
        return uint8_t(grayLevel - 1);
    return grayLevel;
}

bool CHWParamRcvGeneral::DeriveGrayFromRegisters(int& level)
{
    // level is written only when the result is true; on false the caller keeps the stored level.
    // The first group of calculation types is tried before compatible id 208, and the remaining
    // calculation types and type 228 come last, so the order of the tests decides which formula
    // applies.
    const SChipCustom custom = GetChipCustom();
    const SChipCustomEX exImage = GetChipCustomEX();
    const SChipGrobalConfig global = GetChipGrobalConfig();
    SChipCustomPlus plus = GetChipCustomPlus();
    SImages r{};
    std::memcpy(r.C, &custom, sizeof(r.C));
    std::memcpy(r.E, &exImage, sizeof(r.E));
    std::memcpy(r.G, &global, sizeof(r.G));
    std::memcpy(r.P, &plus, sizeof(r.P));
    const uint8_t* C = r.C;
    const uint8_t* P = r.P;

    const int type = GetChipType();
    const int ex = GetChipTypeEx();
    switch (GetGrayLevelCalType()) {
    case 8: {
        // 0 to 2 mean levels 16 to 18; 3 stands for no level and leaves the stored one in force.
        const int v = Bits(r.E[0], 0, 2);
        if (v == 3)
            return false;
        level = 16 + v;
        return true;
    }
    case 5: {
        // P[21] = 20 and a low field of 62 give 20 * 63 * 4 = 5040, which rounds up to level 13.
        // The cap at 65536 holds the result to 16.
        uint64_t n = uint64_t(P[21]) * (Bits(P[5], 0, 7) + 1) * 4;
        if (n > 65536)
            n = 65536;
        level = Log2Ceil(n);
        return true;
    }
    case 11:
        // The largest product is 128 * 128 * 4 - 1 = 65535, level 16, so this formula needs no
        // cap.
        level = Log2Ceil(uint64_t((Bits(P[9], 0, 7) + 1) * (Bits(P[5], 0, 7) + 1) * 4 - 1));
        return true;
    case 12: {
        // The formula of calculation type 5 with other bytes; type 282 has both fields two bytes
        // further on.
        uint64_t n = type == 282 ? uint64_t(Bits(P[7], 0, 7) + 1) * P[27] * 4
                                 : uint64_t(Bits(P[5], 0, 7) + 1) * P[25] * 4;
        if (n > 65536)
            n = 65536;
        level = Log2Ceil(n);
        return true;
    }
    case 7:
        level = Log2Ceil(uint64_t(Bits(P[1], 0, 7) + 1) * P[11] * 4);
        return true;
    case 14:
        // The two bits count down from 16, so 0 to 3 are levels 16 to 13.
        level = 16 - Bits(type == 293 ? P[1] : P[5], 6, 2);
        return true;
    case 21:
        // The inverse of the g - 13 that SetRegisterGray stores for type 204 in bytes 2, 4 and 6.
        // Reading the first byte is enough, as that case writes the three alike.
        level = 13 + Bits(C[2], 5, 2);
        return true;
    case 18:
        level = xm11202gRegData.GetGrayLevel();
        return true;
    case 19: {
        // The codes do not ascend: 0 to 3 mean 12, 14, 11 and 13, and bit 3 adds two, so code 1
        // with bit 3 set is 16. The codes SetRegisterGray picks for type 257 rest on this table,
        // so the two must change together.
        static constexpr int kLevels[4] = {12, 14, 11, 13};
        level = kLevels[Bits(C[3], 5, 2)] + ((C[3] & 0x08) ? 2 : 0);
        return true;
    }
    case 16: {
        // The depth follows the refresh rate, whose computation reads the
        // depth again: inside it the validated stored level stands.
        uint64_t refresh = 0;
        if (!RefreshForGrayLevel(refresh))
            return false;
        const int k = Bits(C[2], 5, 2);
        static constexpr int kBase[4] = {64, 512, 256, 128};
        static constexpr int kBaseSM16219[4] = {64, 0, 0, 128};
        const bool sm16219 = type == 277;
        // refresh / 60 drops its remainder. A refresh of 3000 with k = 1 gives 512 * 50 = 25600,
        // level 15 on a chip other than type 277; the doubling bit makes it 51200, level 16.
        uint64_t n = uint64_t(sm16219 ? kBaseSM16219[k] : kBase[k]) * (refresh / 60);
        if (sm16219 ? (C[2] & 0x80) : (P[6] & 0x80))
            n *= 2;
        level = Log2Ceil(n);
        return true;
    }
    case 20: {
        int a = 0;
        int b = 0;
        if (type == 303) {
            a = (P[0] & 0x10) ? 64 : 128;
            const int sel = Bits(P[1], 4, 2);
            b = sel == 1 ? 256 : sel == 3 ? 512 : 128;
        } else {
            // 0x0E in this byte gives b = 3 * 64 + 64 = 256 and a = 64, so the product is 16384
            // and the level 14. Type 281 ignores the product.
            const uint8_t u = P[19];
            b = Bits(u, 2, 2) * 64 + 64;
            a = (Bits(u, 1, 1) + 1) * 32;
        }
        level = type == 281 ? 16 : Log2Ceil(uint64_t(a) * uint64_t(b));
        return true;
    }
    default:
        break;
    }

    const int calType = GetGrayLevelCalType();
    // Tested ahead of the calculation types below, so compatible id 208 takes precedence over
    // them. These are the two bits that SetRegisterGray writes for type 200 with the same id.
    if (ex == 208) {
        level = 16 - Bits(C[3], 6, 2);
        return true;
    }
    if (calType == 23) {
        // s lifts the top level to 17 or 18, and 3 counts as 0. With s = 2 and a lower field of 1
        // the level is 16 + 2 - 1 = 17.
        int s = Bits(C[14], 4, 2);
        if (s == 3)
            s = 0;
        level = 16 + s - Bits(C[3], 5, 2);
        return true;
    }
    if (calType == 24) {
        level = icnd2260RegData.GetGrayLevel();
        return true;
    }
    if (calType == 25) {
        const uint64_t n = uint64_t(r.G[3]) * (Bits(C[7], 0, 7) + 1) * 4;
        level = Log2Ceil(n);
        if (type == 298 && level > 13)
            level = 13;
        return true;
    }
    if (calType == 26) {
        const uint64_t n = uint64_t(C[14]) * (Bits(C[3], 0, 7) + 1) * 4;
        // Unlike with Log2Ceil, an exact power of two goes to the next level, 8192 giving 14. The
        // result stays within 13 to 16, even for a product of 0.
        level = n < 8192 ? 13 : n < 16384 ? 14 : n < 32768 ? 15 : 16;
        return true;
    }
    if (type == 228) {
        const int f = Bits(P[18], 7, 1);
        const int t = 16 - (Bits(C[3], 7, 1) + 2 * Bits(C[8], 6, 1));
        // f adds one level to the two-bit depth. A t of 16 with f = 1 would come to 17, so the
        // read clears bit 7 in bytes 18, 20 and 22, stores the image and reports 16. For type 228,
        // asking for the level can therefore change the register image.
        if (t == 16 && f == 1) {
            for (int b : {18, 20, 22})
                plus.bytes[b] = uint8_t(plus.bytes[b] & 0x7F);
            SetChipCustomPlus(plus);
            level = 16;
        } else {
            level = t + f;
        }
        return true;
    }
    if (calType == 27) {
        level = icnd3065RegData.GetGrayLevel();
        return true;
    }
    if (calType == 28) {
        uint64_t refresh = 0;
        if (!RefreshForGrayLevel(refresh))
            return false;
        int rate = 0;
        int vsync = 0;
        GetFrameRateAndVsncTime(rate, vsync);
        // A frame rate of 0 (a shutter mode without a video rate) counts no
        // refreshes per frame.
        const uint64_t perFrame = rate > 0 ? refresh / uint64_t(rate) : 0;
        // A refresh of 3840, a rate of 60 and a field of 1 give 64 * 4 * 128 = 32768, level 15.
        // With perFrame 0 the result is the lowest level, 13.
        const uint64_t n = perFrame * (uint64_t(1) << (3 - Bits(C[2], 4, 2))) * 128;
        level = n < 16384 ? 13 : n < 32768 ? 14 : n < 65536 ? 15 : 16;
        return true;
    }
    return false;
}

bool CHWParamRcvGeneral::RefreshForGrayLevel(uint64_t& refresh)
{
    // CalRefreshFreq asks for the depth again, and that inner request comes back here. The flag
    // turns it away, so the inner GetGrayLevel answers with the stored level and the recursion
    // ends. On false, refresh is left untouched.
    if (m_grayFromRefreshBusy)
        return false;
    m_grayFromRefreshBusy = true;
    refresh = CalRefreshFreq(nullptr);
    m_grayFromRefreshBusy = false;
    return true;
}

// --- writing a level -------------------------------------------------------------

void CHWParamRcvGeneral::SetGrayLevel(unsigned char level)
{
    // The level is stored unchecked; GetGrayLevel compares it with the mask at the next read. The
    // registers have to follow at once, because a chip with a register formula takes its depth
    // from them and would bring the old level back.
    grayLevel = level;
    SetRegisterGray();
}

void CHWParamRcvGeneral::SetRegisterGray()
{
    // The images are loaded whole, edited in r, and written back only where a flag was set, so
    // bits outside the depth fields keep their values. A chip type without a case below leaves the
    // registers as they are.
    const int g = grayLevel;
    const int type = GetChipType();
    const int ex = GetChipTypeEx();

    SChipCustom custom = GetChipCustom();
    SChipCustomEX exImage = GetChipCustomEX();
    SChipGrobalConfig global = GetChipGrobalConfig();
    SChipCustomPlus plus = GetChipCustomPlus();
    SImages r{};
    std::memcpy(r.C, &custom, sizeof(r.C));
    std::memcpy(r.E, &exImage, sizeof(r.E));
    std::memcpy(r.G, &global, sizeof(r.G));
    std::memcpy(r.P, &plus, sizeof(r.P));
    uint8_t* C = r.C;
    uint8_t* P = r.P;
    bool customChanged = false;
    bool exChanged = false;
    bool globalChanged = false;
    bool plusChanged = false;
    // Puts the same value into each listed byte. Such bytes hold copies of one field and have to
    // stay equal: where DeriveGrayFromRegisters reads such a field, it looks at the first copy
    // alone.
    auto each = [](uint8_t* image, std::initializer_list<int> bytes, int start, int count, int value) {
        for (int b : bytes)
            SetByteBits(image[b], uint8_t(start), uint8_t(count), value);
    };

    switch (type) {
    case 53: // SCL8080A3
        each(r.E, {0}, 0, 2, g);
        exChanged = true;
        break;
    case 65: { // MBI5051B
        const int level = GetGrayLevel();
        // v joins three bits into 0 to 7; level 14 needs the upper half and level 16 the lower.
        // Adding or taking 4 flips the top bit and keeps the other two: v = 1 at level 14 becomes
        // 5, written as 2 and 1. When v already fits, the break leaves the switch with nothing
        // marked as changed.
        int v = Bits(C[3], 6, 2) * 2 + Bits(C[8], 2, 1);
        if (level == 14 && v < 4)
            v += 4;
        else if (level == 16 && v >= 4)
            v -= 4;
        else
            break;
        each(C, {3, 5, 7}, 6, 2, v / 2);
        each(C, {8, 10, 12}, 2, 1, v % 2);
        customChanged = true;
        break;
    }
    case 117: { // D8027
        // 16 - g is spread over three bytes, highest bit in byte 12, then byte 6, then byte 0:
        // level 13 is 3, so 0, 1, 1. Without the flag, or outside 10 to 16, the three bits are set
        // to 1.
        const bool deep = (hrStyleFlags & 0x10) && g >= 10 && g <= 16;
        const int t = 16 - g;
        each(P, {12}, 1, 1, deep ? (t >> 2) & 1 : 1);
        each(P, {6}, 1, 1, deep ? (t >> 1) & 1 : 1);
        each(P, {0}, 1, 1, deep ? t & 1 : 1);
        plusChanged = true;
        break;
    }
    case 119: // CFD555A
        each(C, {15}, 2, 2, 16 - g);
        each(r.E, {1, 3}, 2, 2, 16 - g);
        customChanged = exChanged = true;
        break;
    case 124: // MBI6328
        // Keeps 14 - g within 0 to 2; other levels leave the field alone.
        if (g >= 12 && g <= 14) {
            each(P, {0, 2, 4}, 5, 2, 14 - g);
            plusChanged = true;
        }
        break;
    case 131:
    case 197: { // MBI5353, MBI5353B
        const int level = GetGrayLevel();
        // The scan count less one is split into a multiple of 8 and a remainder: 20 scans give 19,
        // stored as 2 and 3. The limit of 32 keeps the first part within its two bits, and a count
        // of 0 is stored as zeros.
        int n = GetScanMode();
        if (n > 32)
            n = 32;
        each(r.G, {0}, 0, 2, n == 0 ? 0 : (n - 1) / 8);
        each(r.G, {1}, 5, 3, n == 0 ? 0 : (n - 1) % 8);
        // Equals 16 - level in two bits: 16 gives 0, 15 gives 1 and 13 gives 3.
        each(r.G, {0}, 4, 2, (0 - level) & 3);
        globalChanged = true;
        break;
    }
    case 200: // MBI5253
        // Id 208 offers four levels and needs two bits; other compatible chips use one bit that
        // marks level 13.
        if (ex == 208)
            each(C, {3, 5, 7}, 6, 2, 16 - g);
        else
            each(C, {3, 5, 7}, 7, 1, g == 13 ? 1 : 0);
        customChanged = true;
        break;
    case 204: // ICND2112
        each(C, {2, 4, 6}, 5, 2, g - 13);
        customChanged = true;
        break;
    case 205: // MBI5850
        // The lowest bit is enough to tell 15 from 16, the two levels in this chip's mask.
        each(P, {1}, 6, 1, g & 1);
        plusChanged = true;
        break;
    case 210: // MBI5759
        each(P, {1}, 4, 3, 16 - g);
        plusChanged = true;
        break;
    case 218: // MBI5254
        each(C, {3, 5, 7}, 7, 1, g == 13 ? 1 : 0);
        customChanged = true;
        break;
    case 223: // MBI5353C/5354
        each(P, {1}, 6, 2, 16 - g);
        plusChanged = true;
        break;
    case 224: { // MBI5754
        // 0 to 3 for levels 16 to 13, with the low bit in bytes 3, 5 and 7 and the high bit in
        // bytes 8, 10 and 12.
        const int t = 16 - g;
        each(C, {3, 5, 7}, 7, 1, t & 1);
        each(C, {8, 10, 12}, 6, 1, (t >> 1) & 1);
        customChanged = true;
        break;
    }
    case 228: { // MBI5264
        int f = Bits(P[18], 7, 1);
        // The two-bit field counts down from 16 + f. Level 13 with f = 1 would need 4, which does
        // not fit, so f is cleared first and t becomes 3. Level 14 with f = 1 also stores 3 and
        // reads back as 16 - 3 + 1 = 14.
        if (g == 13 && f == 1) {
            for (int b : {18, 20, 22})
                P[b] = uint8_t(P[b] & 0x7F);
            plusChanged = true;
            f = 0;
        }
        const int t = f + 16 - g;
        each(C, {3, 5, 7}, 7, 1, t & 1);
        each(C, {8, 10, 12}, 6, 1, (t >> 1) & 1);
        customChanged = true;
        break;
    }
    case 256: // RT5965
        each(C, {2, 4, 6}, 0, 1, g == 13 ? 1 : 0);
        customChanged = true;
        break;
    case 257: { // RT5967
        // The stored level is written: the effective level of this chip is
        // read back from these very bits and would return the old depth.
        const bool bit3 = (C[3] & 0x08) != 0;
        // Levels 13 and 14 can be expressed with bit 3 either way, so their code depends on it: 14
        // is code 1 with the bit clear, but code 0, meaning 12 + 2, with it set. -1 stands for a
        // level without a code, and nothing is written then.
        int v = -1;
        switch (g) {
        case 12: v = 0; break;
        case 14: v = bit3 ? 0 : 1; break;
        case 11: v = 2; break;
        case 13: v = bit3 ? 2 : 3; break;
        case 15: v = 3; break;
        case 16: v = 1; break;
        default: break;
        }
        if (v >= 0) {
            each(C, {3, 5, 7}, 5, 2, v);
            customChanged = true;
        }
        break;
    }
    case 261: // CFD455A
        each(C, {9, 11, 13}, 2, 1, (14 - g) & 1);
        customChanged = true;
        break;
    case 273: // MBI5850B
        each(P, {5}, 4, 2, 16 - g);
        plusChanged = true;
        break;
    default:
        break;
    }

    if (customChanged) {
        std::memcpy(&custom, r.C, sizeof(r.C));
        SetChipCustom(custom);
    }
    if (exChanged) {
        std::memcpy(&exImage, r.E, sizeof(r.E));
        SetChipCustomEX(exImage);
    }
    if (globalChanged) {
        std::memcpy(&global, r.G, sizeof(r.G));
        SetChipGrobalConfig(global);
    }
    if (plusChanged) {
        std::memcpy(&plus, r.P, sizeof(r.P));
        SetChipCustomPlus(plus);
    }
}

// --- shown level and grey steps ---------------------------------------------------

int CHWParamRcvGeneral::GetShowGrayLevel(int level) const
{
    const int type = GetChipType();
    const bool keeps = type <= chiptable::kLargestChipId && GrayTables().keepsShownLevel[type];
    // Levels up to 13 rise by one, while 14, 15 and 16 become 16, 18 and 20; anything above 16
    // stays. The last step ends exactly at kMaxGray.
    if (IsHighRefreshValid() && m_customID != 17 && colorKind > 1 && !keeps) {
        if (level <= 13)
            level += 1;
        else if (level == 14)
            level = 16;
        else if (level == 15)
            level = 18;
        else if (level == 16)
            level = 20;
    }
    // The fixed answers from here on come after the raise and so override it.
    if (type == 180) // SM16188
        return 1;
    switch (type) {
    case 283: // HKA5831
    case 298: // ICND2168
    case 300: // ICND2169
    case 303: // ICND2152
    case 299: // ICND2260
    case 302: // CNS7363
        return 16;
    default:
        break;
    }
    if (IsICN2055Series() || IsDP5525Series() || IsSM16389Series() || IsICND3065Series() || IsSM16388Series()
        || IsXM11202GSeries() || IsICND2263Series() || IsICND2112Type() || (IsHX8864Series() && gammaCalcMethod == 2))
        return 16;
    return level;
}

int CHWParamRcvGeneral::GetShowGrayValue()
{
    // Chips with a loaded library object take the maximum from it and skip the register formulas.
    // max starts at 0, which is the answer if the call does not fill it in.
    if (IsSC6660SeriesChip() && sc6660Lib) {
        int max = 0;
        sc6660Lib->GetGammaMax(&max);
        return max;
    }
    if (IsSC6618SeriesChip() && sc6618Lib) {
        int max = 0;
        sc6618Lib->GetGammaMax6618(&max);
        return max;
    }
    if (IsSC6618MultiChip() && sc6618MultiLib) {
        int max = 0;
        sc6618MultiLib->GetGammaMax6619(&max);
        return max;
    }

    const SChipCustom custom = GetChipCustom();
    const SChipCustomPlus plus = GetChipCustomPlus();
    const int calType = GetGrayLevelCalType();
    if (calType == 5) {
        const int n = plus.bytes[21] * (Bits(plus.bytes[5], 0, 7) + 1) * 4;
        // Within 4096 to 65536 the product is rounded up to a power of two, 5040 becoming 8192.
        // Outside that range it is returned as it is, so callers cannot count on a power of two.
        if (n < 4096 || n > 65536)
            return n;
        return 1 << Log2Ceil(uint64_t(n));
    }
    if (calType == 8 || calType == 10)
        return 1 << GetGrayLevel();
    if (calType == 3 || calType == 4) {
        const int f = GetRefreshFreqICN2053_8X();
        // The division drops its remainder: 1900 / 60 is 31, times 128 is 3968, and the result is
        // 4096. Without a refresh rate n is 0 and the result is 1.
        const uint64_t n = f > 0 ? uint64_t(f / 60) * (calType == 3 ? 128 : 64) : 0;
        const int c = Log2Ceil(n);
        // 1 << 31 does not fit a positive int, so the result is held at INT_MAX.
        return c >= 31 ? INT_MAX : 1 << c;
    }
    if (calType == 15) {
        const uint8_t l = custom.bytes[2];
        const uint8_t h = custom.bytes[3];
        const uint8_t g8 = custom.bytes[8];
        const uint8_t m9 = custom.bytes[9];
        const int k = gClock;
        const int w = GetLockRefresh();
        // With every field at 0 this is (1024 + 30) * 1 / 1 = 1054. The low two bits of l halve
        // the 1024 at each step, down to 128 at 3, and bit 0 of h halves the whole.
        const int v = (1024 / (1 << Bits(l, 0, 2)) + 4 * Bits(g8, 0, 4) + 2 * (16 * Bits(h, 3, 1) + Bits(m9, 4, 4)) + 30)
                      * (Bits(l, 2, 5) + 1) / (1 << Bits(h, 0, 1));
        const int A = w != 0 ? 16666667 / (w * 20000) : 3333333;
        // Without a GCLK setting, or when the quotient is 0, the depth comes
        // from the level as for any other chip.
        if (k != 0 && v != 0 && A / k / v != 0) {
            int c = int(std::trunc(std::log(double(A / k / v)))) - Bits(l, 0, 2) + Bits(h, 4, 1) + 12;
            if (c > 16)
                c = 16;
            return 1 << c;
        }
    }

    int s = GetShowGrayLevel(GetGrayLevel());
    if (IsSupportNormalScanMethod() && normalScanMethodOn)
        s += 1;
    // Held to 1 to 20, which keeps the shift valid and the result between 2 and 1048576.
    if (s < 1)
        s = 1;
    if (s > kMaxGray)
        s = kMaxGray;
    return 1 << s;
}

// --- mask conversions ----------------------------------------------------------

unsigned long CHWParamRcvGeneral::GrayLevelToBitMask(int level)
{
    // Level 14 becomes 0x2000. A level out of range is reported and gives 0, a mask that contains
    // no level.
    if (level < 1 || level > kMaxGray) {
        tq::ReportAssert("levlel>=1 && levlel<=20", "HWParamRcvGeneral", __LINE__);
        return 0;
    }
    return 1ul << (level - 1);
}

int CHWParamRcvGeneral::BitMaskToGrayLevel(unsigned long mask)
{
    // The mask must have exactly one bit set: 0x2000 gives 14. A mask of 0, a combined one such as
    // 0xA000 or a bit above level 20 is reported and read as 16.
    for (int level = 1; level <= kMaxGray; ++level) {
        if (mask == (1ul << (level - 1)))
            return level;
    }
    tq::ReportAssert("0", "HWParamRcvGeneral", __LINE__);
    return 16;
}

// --- grey compensation -----------------------------------------------------------

void CHWParamRcvGeneral::SetGrayCompensation(int index, int value)
{
    // The cast turns a negative index into a large one, so this single test covers both ends.
    if (unsigned(index) > 15)
        return;
    if (value < 0)
        value = 0;
    if (value > 15)
        value = 15;
    // Two values share a byte, the even index in the low half. Index 5 with value 9 puts 0x90 into
    // byte 2 and keeps its low half, which belongs to index 4.
    uint8_t& byte = grayCompensation[index / 2];
    if (index % 2 == 0)
        byte = uint8_t((byte & 0xF0) | value);
    else
        byte = uint8_t((byte & 0x0F) | (value << 4));
}

int CHWParamRcvGeneral::GetGrayCompensation(int index) const
{
    if (unsigned(index) > 15)
        return 0;
    const uint8_t byte = grayCompensation[index / 2];
    return index % 2 == 0 ? (byte & 0x0F) : (byte >> 4);
}

// --- brightness by grey level -----------------------------------------------------

namespace {
// The longest OE width the search tries, and the slowest refresh it accepts.
constexpr int kMaxLightInc = 1536;
constexpr unsigned kMinUsableRefresh = 100;
} // namespace

int CHWParamRcvGeneral::CalSuitableLightInc(int target)
{
    // The trial width reaches CalRefreshFreq through the member itself, so the old value is kept
    // here and put back before returning. Storing the result is left to the caller.
    const uint16_t kept = minOEWidth;
    int n = std::min(target, kMaxLightInc);
    for (;; --n) {
        minOEWidth = uint16_t(n);
        // Counting down makes the first hit the widest OE width with a refresh of at least 100. At
        // 1 or below the search ends without asking for the refresh, so a target of 0 comes back
        // as 0. A search can take over a thousand refresh calculations.
        if (n <= 1 || CalRefreshFreq(nullptr) >= kMinUsableRefresh)
            break;
    }
    minOEWidth = kept;
    return n;
}

int CHWParamRcvGeneral::CalMaxLightInc()
{
    return CalSuitableLightInc(kMaxLightInc);
}

int CHWParamRcvGeneral::ChangeBrightToMax()
{
    // Depth is traded for OE width: by the time the width is stored, the grey level and its
    // registers may already have been lowered.
    const int target = GetMaxInLineDir();
    const int r = LowerGrayForLightInc(target);
    minOEWidth = uint16_t(r);
    return r;
}

int CHWParamRcvGeneral::ChangeBrightToHalf()
{
    // Whole-number half, so 127 gives 63.
    const int target = GetMaxInLineDir() / 2;
    const int r = LowerGrayForLightInc(target);
    minOEWidth = uint16_t(target);
    return r;
}

int CHWParamRcvGeneral::LowerGrayForLightInc(int target)
{
    // level counts down from the value read here and is not read again, so the loop ends at 1 even
    // where the registers report another depth. Each pass writes the new level first, because the
    // refresh calculation behind the width search reads the depth. If minOEWidth already reaches
    // target, nothing is changed and it is returned as it is.
    int level = GetGrayLevel();
    int r = minOEWidth;
    while (r < target && level > 1) {
        --level;
        SetGrayLevel(uint8_t(level));
        r = CalSuitableLightInc(target);
    }
    return r;
}
