// The chip control block of the basic pack: the parameter set's block is
// brought up to date for the chip (and keeps the changes), copied into the
// pack, and the pack's copy gets the GCLK counts of the register blocks.
#include "rcvparam/packs/PackBytes.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ChipCustom.h"
#include "TQHVNDevice/ParamPacks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using rcvpacket::CPackBytes;
using rcvpacket::IsOneOf;
namespace bp = parampack::basic;

namespace {

void PutBE16(SChipControl& control, int at, unsigned value)
{
    control.bytes[at] = uint8_t(value >> 8);
    control.bytes[at + 1] = uint8_t(value);
}

// Control time of the MBI5265 in 8 ns ticks (bytes 7-8 of the block).
unsigned Mbi5265ControlTime(unsigned clock, const SChipCustom& custom, const SChipCustomPlus& plus)
{
    const int d = plus.bytes[0] & 0x1F;
    int g = plus.bytes[1];
    if (g < 16 || d == 0)
        g = 16;
    const int dd = d == 0 ? 1 : d;
    const int lines = ((custom.bytes[8] & 3) * 256) | custom.bytes[9];
    const int linesPlus = std::max(3, lines) + 1;
    const int m = (custom.bytes[14] & 3) + 1;
    const int c = plus.bytes[19];
    const float t = float((2.0 * double(clock) / 125.0) * double(dd) / double(g) * 1000.0);
    const float product = t * float(m) * float(c + linesPlus);
    const double v = std::ceil(0.125 * double(product));
    return unsigned(static_cast<long long>(v)) & 0xFFFFu;
}

} // namespace

void CSendAndSaveRcvParam::UpdateChipControl(unsigned char* pack)
{
    CHWParamRcvGeneral& p = *m_pParam;
    const int chip = p.GetChipType();

    if (IsOneOf(chip, {25, 57, 20, 24, 54, 139, 64, 137})) {
        SChipControl control = p.GetChipControl();
        control.bytes[16] = p.IsShowWhenSendCmd();
        p.SetChipControl(control);
    }
    if (chip == 54 || chip == 64) {
        SChipControl control = p.GetChipControl();
        control.bytes[6] = 5;
        control.bytes[17] = 32;
        p.SetChipControl(control);
    }
    if (p.IsSpecialNotPWMType()) {
        SChipControl control = p.GetChipControl();
        control.bytes[7] = uint8_t(p.GetCurGray() & 0x0F);
        control.bytes[8] = uint8_t(tqchip::RoundChip(0.125f * p.hrMinOE));
        p.SetChipControl(control);
    }
    int lineDclk = 0;
    int count = 0;
    bool hasLineDclk = CalLineDclkOfIcnChips(lineDclk, count);
    if (!hasLineDclk && p.IsICND3065Series()) {
        lineDclk = p.GetICND3065RegData().GetLineDclkCount();
        hasLineDclk = true;
    }
    if (hasLineDclk) {
        SChipControl control = p.GetChipControl();
        PutBE16(control, 10, unsigned(lineDclk));
        PutBE16(control, 12, unsigned(lineDclk));
        p.SetChipControl(control);
    }
    if (chip == 295) {
        SChipControl control = p.GetChipControl();
        PutBE16(control, 7, Mbi5265ControlTime(p.GetSerialClockFrequency(), p.GetChipCustom(), p.GetChipCustomPlus()));
        p.SetChipControl(control);
    }

    // The pack's copy, with the GCLK counts of the pack's register bytes
    // (before the colour exchange); the set keeps its own block.
    SChipControl control = p.GetChipControl();
    SChipCustom custom;
    std::memcpy(custom.bytes, pack + bp::kChipCustom, sizeof custom.bytes);
    const SChipGrobalConfig global = rcvpacket::GlobalConfigFromBytes(pack + bp::kChipGlobal);
    p.SetGclkNumsOfChipControlByChipCustom(control, custom, global, p.GetChipCustomPlus(), chip);
    CPackBytes(pack, bp::kSize).PutBytes(bp::kChipControl, control.bytes, sizeof control.bytes);
}
