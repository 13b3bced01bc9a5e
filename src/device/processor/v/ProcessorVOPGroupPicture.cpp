// The V operations object: picture settings of a screen group (brightness,
// colour, exact colour, HDR), its name, EDID and canvas, and the splicing,
// names, signals and coordinates of its outputs.
#include <algorithm>
#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "tqcommon/ByteWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Fill = CProcessorVOP::EGroupFill;
using Row = CProcessorVOP::SGroupRow;

// command, sub-command, flags, payload length, fill
constexpr Row kBright{0x1050, 0, 1, 3, Fill::Word};
constexpr Row kColorTemperatureSwitch{0x1051, 0, 1, 2, Fill::Byte};
constexpr Row kColorTemperature{0x1052, 0, 1, 3, Fill::Word};
constexpr Row kColorRed{0x1053, 0, 0, 3, Fill::Word};
constexpr Row kColorGreen{0x1054, 0, 0, 3, Fill::Word};
constexpr Row kColorBlue{0x1055, 0, 0, 3, Fill::Word};
constexpr Row kTone{0x1056, 0, 0, 3, Fill::Word};
constexpr Row kSaturation{0x1057, 0, 0, 3, Fill::Word};
constexpr Row kBrightCompensation{0x1058, 0, 0, 3, Fill::Word};
constexpr Row kBrightContrast{0x1059, 0, 0, 3, Fill::Word};
constexpr Row kLowBright{0x105A, 0, 0, 2, Fill::Switch};
constexpr Row kExactColorEnable{0x105B, 0, 0, 2, Fill::Switch};
constexpr Row kOutSpaceMode{0x105C, 0, 0, 2, Fill::NarrowByte};
constexpr Row kOutSpaceCustomColor{0x105D, 0, 0, 33, Fill::None};
constexpr Row kLCPColorMode{0x105E, 0, 0, 2, Fill::NarrowByte};
constexpr Row kLCPMeasureColor{0x105F, 0, 0, 49, Fill::None};
constexpr Row kLCBColorMode{0x1060, 0, 0, 2, Fill::NarrowByte};
constexpr Row kLCBStandColorSpace{0x1061, 0, 0, 2, Fill::NarrowByte};
constexpr Row kLCBLuminance{0x1062, 0, 0, 3, Fill::NarrowWord};
constexpr Row kLCBMeasureColor{0x1064, 0, 0, 49, Fill::None};
constexpr Row kHdrMode{0x1067, 0, 0, 2, Fill::NarrowByte};
constexpr Row kHdrDynamicCalibra{0x1068, 0, 0, 2, Fill::Switch};
constexpr Row kName{0x1070, 0, 0, 65, Fill::None};
constexpr Row kEdid{0x1071, 0, 0, 268, Fill::None};
constexpr Row kSwitchover{0x1072, 0, 0, 1, Fill::None};
constexpr Row kCanvas{0x1073, 0, 0, 9, Fill::None};
constexpr Row kCanvasSwitch{0x1073, 1, 2, 2, Fill::InvertLowBit};
constexpr Row kCanvasEx{0x1073, 2, 2, 13, Fill::None};
constexpr Row kOutputSplice{0x10A0, 0, 0, 5, Fill::None};
constexpr Row kOutputName{0x10A1, 0, 0, 66, Fill::None};
constexpr Row kOutputSignal{0x10A2, 0, 0, 8, Fill::None};
constexpr Row kOutputCoordinate{0x10A3, 0, 0, 18, Fill::None};

uint32_t GroupIndex(int32_t group) { return static_cast<uint32_t>(group); }

template <size_t N, class T>
Bytes Raw(const T (&bytes)[N])
{
    const auto* first = reinterpret_cast<const uint8_t*>(bytes);
    return Bytes(first, first + N * sizeof(T));
}

} // namespace

// ---- brightness and colour --------------------------------------------------------------

int32_t CProcessorVOP::SetScreenGroupBright(const int32_t* processors, int32_t count, const SVGroupValue16* record)
{
    return GroupListValue(processors, count, record, kBright);
}

int32_t CProcessorVOP::SetScreenGroupColorTemperatureSwitch(const int32_t* processors, int32_t count,
                                                            const SVGroupByte* record)
{
    return GroupListValue(processors, count, record, kColorTemperatureSwitch);
}

int32_t CProcessorVOP::SetScreenGroupColorTemperature(const int32_t* processors, int32_t count,
                                                      const SVGroupValue16* record)
{
    return GroupListValue(processors, count, record, kColorTemperature);
}

int32_t CProcessorVOP::SetScreenGroupColorRed(uint32_t processor, const SVGroupValue16* record)
{
    return GroupValue(processor, record, kColorRed);
}

int32_t CProcessorVOP::SetScreenGroupColorGreen(uint32_t processor, const SVGroupValue16* record)
{
    return GroupValue(processor, record, kColorGreen);
}

int32_t CProcessorVOP::SetScreenGroupColorBlue(uint32_t processor, const SVGroupValue16* record)
{
    return GroupValue(processor, record, kColorBlue);
}

int32_t CProcessorVOP::SetScreenGroupTone(uint32_t processor, const SVGroupValue16* record)
{
    return GroupValue(processor, record, kTone);
}

int32_t CProcessorVOP::SetScreenGroupSaturation(uint32_t processor, const SVGroupValue16* record)
{
    return GroupValue(processor, record, kSaturation);
}

int32_t CProcessorVOP::SetScreenGroupBrightCompensation(uint32_t processor, const SVGroupValue16* record)
{
    return GroupValue(processor, record, kBrightCompensation);
}

int32_t CProcessorVOP::SetScreenGroupBrightContrast(uint32_t processor, const SVGroupValue16* record)
{
    return GroupValue(processor, record, kBrightContrast);
}

int32_t CProcessorVOP::SetScreenLowBright(uint32_t processor, const SVGroupByte* record)
{
    return GroupValue(processor, record, kLowBright);
}

// ---- exact colour and HDR ------------------------------------------------------------

int32_t CProcessorVOP::SetExactColorEnable(uint32_t processor, const SVGroupByte* record)
{
    return GroupValue(processor, record, kExactColorEnable);
}

int32_t CProcessorVOP::SetExactColorOutSpaceMode(uint32_t processor, const SVGroupValue32* record)
{
    return GroupValue(processor, record, kOutSpaceMode);
}

int32_t CProcessorVOP::SetExactColorOutSpaceCustomColor(uint32_t processor, const SVGroupColorData* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    return GroupSend(processor, kOutSpaceCustomColor, {GroupIndex(record->group)}, Raw(record->data));
}

int32_t CProcessorVOP::SetExactColorLCPColorMode(uint32_t processor, const SVGroupValue32* record)
{
    return GroupValue(processor, record, kLCPColorMode);
}

int32_t CProcessorVOP::SetExactColorLCPMeasureColor(uint32_t processor, const SVGroupMeasuredColor* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    return GroupSend(processor, kLCPMeasureColor, {GroupIndex(record->group)}, Raw(record->data));
}

int32_t CProcessorVOP::SetExactColorLCBColorMode(uint32_t processor, const SVGroupValue32* record)
{
    return GroupValue(processor, record, kLCBColorMode);
}

int32_t CProcessorVOP::SetExactColorLCBStandColorSpace(uint32_t processor, const SVGroupValue32* record)
{
    return GroupValue(processor, record, kLCBStandColorSpace);
}

int32_t CProcessorVOP::SetExactColorLCBLuminance(uint32_t processor, const SVGroupValue32* record)
{
    return GroupValue(processor, record, kLCBLuminance);
}

int32_t CProcessorVOP::SetExactColorLCBMeasureColor(uint32_t processor, const SVGroupMeasuredColor* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    return GroupSend(processor, kLCBMeasureColor, {GroupIndex(record->group)}, Raw(record->data));
}

int32_t CProcessorVOP::SetHdrMode(uint32_t processor, const SVGroupValue32* record)
{
    return GroupValue(processor, record, kHdrMode);
}

int32_t CProcessorVOP::SetHdrDynamicCalibra(uint32_t processor, const SVGroupByte* record)
{
    return GroupValue(processor, record, kHdrDynamicCalibra);
}

// ---- name, EDID, switch-over and canvas -------------------------------------------------

int32_t CProcessorVOP::SetScreenGroupName(uint32_t processor, const SVGroupName* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    return GroupSend(processor, kName, {GroupIndex(record->group)}, Raw(record->name));
}

int32_t CProcessorVOP::SetScreenGroupEDID(uint32_t processor, const SVGroupEdid* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    const SVGroupEdid e = *record;
    tq::ByteWriter w(kEdid.length);
    w.Fill(0, 2);
    w.Bytes(e.b, sizeof e.b);
    w.U16LE(e.a);
    w.U16LE(EdidFlagWord(e.bitDepth, e.m, e.enabled, e.mode));
    w.U8(0);
    if (e.mode == 1) {
        // d and e travel in one byte each.
        if (e.d > 0xFF || e.e > 0xFF)
            return hvn::E_VALUE_TOO_WIDE;
        w.Bytes(e.c, sizeof e.c);
        w.U8(static_cast<uint8_t>(e.d));
        w.U8(static_cast<uint8_t>(e.e));
        w.Bytes(e.f, sizeof e.f);
        w.U32LE(e.g);
    }
    return GroupSend(processor, kEdid, {GroupIndex(e.group)}, w.Data());
}

int32_t CProcessorVOP::SetScreenGroupSwitchover(uint32_t processor, const SVGroupRef* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    return GroupSend(processor, kSwitchover, {GroupIndex(record->group)});
}

int32_t CProcessorVOP::SetScreenGroupCanvas(uint32_t processor, const SVGroupCanvas* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    tq::ByteWriter w(8);
    w.I32LE(record->size.width);
    w.I32LE(record->size.height);
    return GroupSend(processor, kCanvas, {GroupIndex(record->group)}, w.Data());
}

int32_t CProcessorVOP::SetScreenGroupCanvasSwitch(uint32_t processor, const SVGroupByte* record)
{
    return GroupValue(processor, record, kCanvasSwitch);
}

int32_t CProcessorVOP::SetScreenGroupCanvasEx(uint32_t processor, const SVGroupCanvasEx* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    const SVGroupCanvasEx r = *record;
    if (const int32_t rc = CheckWords({r.u, r.v}))
        return rc;
    tq::ByteWriter w(12);
    w.U16LE(static_cast<uint16_t>(r.u));
    w.U16LE(static_cast<uint16_t>(r.v));
    w.Bytes(r.canvas, sizeof r.canvas);
    return GroupSend(processor, kCanvasEx, {GroupIndex(r.group)}, w.Data());
}

// ---- outputs of the group -------------------------------------------------------------

int32_t CProcessorVOP::SetScreenGroupOutputSplice(uint32_t processor, const SVGroupOutputSplice* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    const SVGroupOutputSplice r = *record;
    return GroupSend(processor, kOutputSplice,
                     {GroupIndex(r.group), r.output, r.enabled != 0 ? 1u : 0u, r.value1, r.value2});
}

int32_t CProcessorVOP::SetScreenGroupOutputName(uint32_t processor, const SVGroupOutputName* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    return GroupSend(processor, kOutputName, {GroupIndex(record->group), record->output}, Raw(record->name));
}

int32_t CProcessorVOP::SetScreenGroupOutputSignal(uint32_t processor, const SVGroupOutputSignal* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    const SVGroupOutputSignal r = *record;
    // No output (a negative slot, or one the processor does not have): six zero bytes.
    uint8_t address[6] = {};
    if (r.slot >= 0 && OutputAddress(processor, r.slot, r.number, address) != 0)
        std::fill(address, address + 6, uint8_t(0));
    return GroupSend(processor, kOutputSignal, {GroupIndex(r.group), r.output}, Bytes(address, address + 6));
}

int32_t CProcessorVOP::SetScreenGroupOutputCoordinate(uint32_t processor, const SVGroupRect* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    const SVGroupRect r = *record;
    return GroupSend(processor, kOutputCoordinate, {GroupIndex(r.group), r.index}, RectBytes(r.position, r.size));
}
