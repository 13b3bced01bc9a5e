// Fuzz entry: untrusted register-list blocks through the three readers; a
// loaded set must save and load back to itself. A loaded set then goes into
// a parameter set of its chip and through the timing and gamma rules that
// read it (refresh, register write-back, display ratio, line length, grey
// level); the scan count and clock code of that parameter set come from the
// bytes after the block (defaults when there are none). A count the rules
// write back is held at its field's limits, never wrapped.
#include "TQHVNDevice/ChipRegData.h"
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/ChipTimingCalculator.h"
#include "chipcalc/GammaTableCalculator.h"

#include "tqcommon/ByteReader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Scan count and clock code of the parameter set: the three bytes after the
// block's length (scan, clock low, clock high).
struct Timing {
    uint8_t scan = 16;
    uint16_t clock = 5;
};

Timing TimingAfterBlock(const uint8_t* block, size_t n)
{
    Timing t;
    if (n < 2)
        return t;
    const size_t length = tq::LoadU16LE(block);
    if (length >= n)
        return t;
    const uint8_t* extra = block + length;
    const size_t left = n - length;
    t.scan = extra[0];
    if (left >= 3)
        t.clock = uint16_t(extra[1] | (extra[2] << 8));
    return t;
}

bool HasRegister3(const CICND3065ChipData& set)
{
    for (uint32_t w : set.GetWords())
        if ((w & 0xFF) == 3)
            return true;
    return false;
}

int RunRules(CHWParamRcvGeneral& p, const Timing& t, int chip, int ex)
{
    p.chipType = uint16_t(chip);
    p.chipTypeEx = uint16_t(ex);
    p.scanMode = t.scan;
    p.serialClockFrequency = t.clock;
    p.grayLevel = 16;
    CChipTimingCalculator calc(&p);
    const int refresh = calc.CalRefreshFreqByChip();
    // A frame too short for one refresh writes the smallest count, never a
    // count wrapped round to the largest.
    if (chip == 309 && t.scan != 0 && refresh <= 0 && HasRegister3(p.GetICND3065RegData())
        && p.GetICND3065RegData().GetReg3Count() != 1)
        std::abort();
    calc.CalRefreshFreqForAccurate(refresh);
    calc.CalMaxSizeByChip();
    calc.GetDclkNumberLeft();
    calc.CalChipInsertBlackVal();
    p.GetGrayLevel();
    CGammaTableCalculator gamma(&p);
    gamma.CalGamaTable();
    return refresh;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t* block = data + 1;
    const size_t n = size - 1;
    const Timing timing = TimingAfterBlock(block, n);
    std::vector<uint8_t> out;
    switch (data[0] % 3) {
    case 0: {
        CICND3065ChipData set;
        if (set.LoadBlock(block, n) == 0 && set.SaveBlock(out) == 0) {
            CICND3065ChipData back;
            if (back.LoadBlock(out.data(), out.size()) != 0 || back.GetWords() != set.GetWords())
                std::abort();
            set.GetLineDclkCount();
            set.GetGrayLevel();
            set.GetGainPercent(0);
            set.GetReg7TimesMultiplier();
            CHWParamRcvGeneral p;
            p.SetICND3065RegData(set);
            RunRules(p, timing, 309, 0);
        }
        break;
    }
    case 1: {
        CXM11202GRegData set;
        if (set.LoadBlock(block, n, 269) == 0 && set.SaveBlock(out) == 0) {
            CXM11202GRegData back;
            if (back.LoadBlock(out.data(), out.size(), 269) != 0 || back.GetEntryCount() != set.GetEntryCount())
                std::abort();
            set.GetGrayLevel();
            set.GetScaleProduct0();
            CHWParamRcvGeneral p;
            p.SetXM11202GRegData(set);
            RunRules(p, timing, 269, 0);
            RunRules(p, timing, 114, 0);
        }
        break;
    }
    default: {
        CICNChipRegData set;
        if (set.LoadBlock(block, n) == 0 && set.SaveBlock(out) == 0) {
            CICNChipRegData back;
            if (back.LoadBlock(out.data(), out.size()) != 0 || back.GetEntryCount() != set.GetEntryCount())
                std::abort();
            set.GetGrayLevel();
            set.GetExtraGclkCount();
            set.GetGclkTotal();
            set.GetGclkFrequencyRatio();
            set.GetReg29Offset();
            CHWParamRcvGeneral p;
            p.SetICND2260RegData(set);
            RunRules(p, timing, 299, 0);
        }
        break;
    }
    }
    return 0;
}
