// The V operations object: display settings of a screen group (cutting
// lines, screen state, test patterns, seams, camera correction), its input
// layers and its subtitle and logo overlays; and the helpers every
// screen-group setting shares.
#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Fill = CProcessorVOP::EGroupFill;
using Row = CProcessorVOP::SGroupRow;

// command, sub-command, flags, payload length, fill
constexpr Row kCuttingLineSwitch{0x1009, 0, 0, 2, Fill::Switch};
constexpr Row kCuttingLineCoordinate{0x100A, 0, 0, 67, Fill::None};
constexpr Row kCuttingLineSwitchEx{0x100D, 0, 0, 2, Fill::Byte};
constexpr Row kCuttingLineCoordinateEx{0x100D, 0, 0, 67, Fill::None};
constexpr Row kScreenOnOrOff{0x1010, 0, 0, 2, Fill::Switch};
constexpr Row kLockScreen{0x1011, 0, 0, 2, Fill::Switch};
constexpr Row kTestMode{0x1012, 0, 0, 3, Fill::None};
constexpr Row kTestModeRGB{0x1013, 0, 0, 7, Fill::None};
constexpr Row kSeamsSwitch{0x1014, 0, 0, 12, Fill::None};
constexpr Row kSeamsCrosshair{0x1015, 0, 0, 15, Fill::None};
constexpr Row kCameraCorrect{0x1016, 0, 0, 29, Fill::None};
constexpr Row kLayerSource{0x1020, 0, 0, 8, Fill::None};
constexpr Row kLayerCoordinate{0x1021, 0, 0, 23, Fill::None};
constexpr Row kLayerOriginalCoordinate{0x1022, 0, 0, 18, Fill::None};
constexpr Row kDeleteLayer{0x1023, 0, 0, 2, Fill::None};
constexpr Row kWindowOrder{0x1024, 0, 0, 3, Fill::None};
constexpr Row kSubtitleParam{0x1030, 1, 2, 1124, Fill::None};
constexpr Row kSubtitleCoordinate{0x1031, 0, 0, 11, Fill::None};
constexpr Row kSubtitleSwitch{0x1032, 0, 0, 2, Fill::Switch};
constexpr Row kLogoCoordinate{0x1040, 0, 0, 5, Fill::Long};
constexpr Row kLogoSwitch{0x1041, 0, 0, 2, Fill::Switch};

uint8_t OneIf(uint8_t value) { return value != 0 ? 1 : 0; }

uint8_t SwitchBits(const uint8_t* switches, int count)
{
    uint8_t bits = 0;
    for (int i = 0; i < count; ++i)
        bits |= uint8_t(OneIf(switches[i]) << i);
    return bits;
}

// A group index as a payload byte to check: a negative index is out of range too.
uint32_t GroupIndex(int32_t group) { return static_cast<uint32_t>(group); }

} // namespace

// ---- shared by the screen-group settings ---------------------------------------------

int32_t CProcessorVOP::GroupReady(const void* record, bool needDevice) const
{
    if (!m_pV || (needDevice && !m_pDeviceInfo))
        return hvn::E_NO_DEVICE_OBJECT;
    if (!record)
        return hvn::E_NULL_ARG;
    return 0;
}

int32_t CProcessorVOP::GroupSend(uint32_t processor, const SGroupRow& row, const std::vector<uint32_t>& head,
                                 const Bytes& tail)
{
    Bytes payload;
    if (const int32_t rc = PackBytes(head, payload))
        return rc;
    payload.insert(payload.end(), tail.begin(), tail.end());
    TQ_ASSERT(payload.size() <= row.length);
    payload.resize(row.length, 0);
    return SendPayload(processor, row.cmd, payload, row.sub, row.flags);
}

int32_t CProcessorVOP::GroupValuePayload(int32_t group, uint32_t value, const SGroupRow& row, Bytes& payload)
{
    if (group < 0 || group > 0xFF)
        return hvn::E_VALUE_TOO_WIDE;
    tq::ByteWriter w(row.length);
    w.U8(static_cast<uint8_t>(group));
    switch (row.fill) {
    case EGroupFill::None:
        break;
    case EGroupFill::Switch:
        w.U8(value != 0 ? 1 : 0);
        break;
    case EGroupFill::Byte:
        w.U8(static_cast<uint8_t>(value));
        break;
    case EGroupFill::InvertLowBit:
        w.U8(static_cast<uint8_t>(value ^ 1u));
        break;
    case EGroupFill::Word:
        w.U16LE(static_cast<uint16_t>(value));
        break;
    case EGroupFill::NarrowByte:
        if (value > 0xFF)
            return hvn::E_VALUE_TOO_WIDE;
        w.U8(static_cast<uint8_t>(value));
        break;
    case EGroupFill::NarrowWord:
        if (value > 0xFFFF)
            return hvn::E_VALUE_TOO_WIDE;
        w.U16LE(static_cast<uint16_t>(value));
        break;
    case EGroupFill::Long:
        w.U32LE(value);
        break;
    }
    TQ_ASSERT(w.Size() == row.length);
    payload = w.Take();
    return 0;
}

std::vector<uint8_t> CProcessorVOP::RectBytes(const SVPoint& position, const SVExtent& size)
{
    tq::ByteWriter w(16);
    w.I32LE(position.x);
    w.I32LE(position.y);
    w.I32LE(size.width);
    w.I32LE(size.height);
    return w.Take();
}

// ---- cutting lines and screen state ---------------------------------------------------

int32_t CProcessorVOP::SetScreenGroupCuttingLineSwitch(uint32_t processor, const SVGroupByte* record)
{
    return GroupValue(processor, record, kCuttingLineSwitch);
}

int32_t CProcessorVOP::GroupCuttingLine(uint32_t processor, const SVGroupCuttingLine* record, const SGroupRow& row)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    const SVGroupCuttingLine& r = *record;
    return GroupSend(processor, row, {GroupIndex(r.group), r.p, r.q}, Bytes(r.data, r.data + sizeof r.data));
}

int32_t CProcessorVOP::SetScreenGroupCuttingLineCoordinate(uint32_t processor, const SVGroupCuttingLine* record)
{
    return GroupCuttingLine(processor, record, kCuttingLineCoordinate);
}

int32_t CProcessorVOP::SetScreenGroupCuttingLineSwitchEx(uint32_t processor, const SVGroupByte* record)
{
    return GroupValue(processor, record, kCuttingLineSwitchEx);
}

int32_t CProcessorVOP::SetScreenGroupCuttingLineCoordinateEx(uint32_t processor, const SVGroupCuttingLine* record)
{
    return GroupCuttingLine(processor, record, kCuttingLineCoordinateEx);
}

int32_t CProcessorVOP::SetScreenOnOrOff(uint32_t processor, const SVGroupByte* record)
{
    return GroupValue(processor, record, kScreenOnOrOff);
}

int32_t CProcessorVOP::SetScreenLockScreen(uint32_t processor, const SVGroupByte* record)
{
    return GroupValue(processor, record, kLockScreen);
}

int32_t CProcessorVOP::SetScreenTestMode(uint32_t processor, const SVGroupTestMode* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    Bytes mode;
    if (const int32_t rc = PackBytes({record->mode}, mode))
        return rc;
    return GroupSend(processor, kTestMode, {GroupIndex(record->group)}, Bytes{mode[0], record->value});
}

int32_t CProcessorVOP::SetScreenTestModeRGB(uint32_t processor, const SVGroupTestColor* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    if (const int32_t rc = CheckWords({record->red, record->green, record->blue}))
        return rc;
    tq::ByteWriter w(6);
    w.U16LE(static_cast<uint16_t>(record->red));
    w.U16LE(static_cast<uint16_t>(record->green));
    w.U16LE(static_cast<uint16_t>(record->blue));
    return GroupSend(processor, kTestModeRGB, {GroupIndex(record->group)}, w.Data());
}

// ---- seams and camera correction: the group index goes out whole ---------------------

int32_t CProcessorVOP::SetScreenGroupSeamsSwitch(uint32_t processor, const SVGroupSeams* record)
{
    if (const int32_t rc = GroupReady(record, true))
        return rc;
    tq::ByteWriter w(kSeamsSwitch.length);
    w.I32LE(record->group);
    w.U32LE(record->values[0]);
    w.U32LE(record->values[1]);
    return GroupSend(processor, kSeamsSwitch, {}, w.Data());
}

int32_t CProcessorVOP::SetScreenGroupSeamsCrosshair(uint32_t processor, const SVGroupCrosshair* record)
{
    if (const int32_t rc = GroupReady(record, true))
        return rc;
    const SVGroupCrosshair r = *record;
    tq::ByteWriter w(kSeamsCrosshair.length);
    w.I32LE(r.group);
    w.U8(r.value);
    for (uint16_t v : r.values)
        w.U16LE(v);
    w.U16LE(r.value2);
    return GroupSend(processor, kSeamsCrosshair, {}, w.Data());
}

int32_t CProcessorVOP::SetScreenGroupCameraCorrect(uint32_t processor, const SVGroupCameraCorrect* record)
{
    if (const int32_t rc = GroupReady(record, true))
        return rc;
    tq::ByteWriter w(kCameraCorrect.length);
    w.I32LE(record->group);
    w.Bytes(record->data, sizeof record->data);
    w.U8(record->value);
    return GroupSend(processor, kCameraCorrect, {}, w.Data());
}

// ---- input layers ----------------------------------------------------------------------

int32_t CProcessorVOP::SetInputLayerVideoSource(uint32_t processor, const SVLayerSource* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    const SVLayerSource r = *record;
    // A negative slot clears the layer's source; the input is looked up
    // before the group and layer are checked.
    uint8_t address[6] = {};
    if (r.slot >= 0) {
        if (const int32_t rc = InputAddress(processor, r.slot, r.input, address))
            return rc;
    }
    return GroupSend(processor, kLayerSource, {GroupIndex(r.group), r.layer}, Bytes(address, address + 6));
}

int32_t CProcessorVOP::SetInputLayerCoordinate(uint32_t processor, const SVLayerCoordinate* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    const SVLayerCoordinate r = *record;
    Bytes z;
    if (const int32_t rc = PackBytes({r.z}, z))
        return rc;
    tq::ByteWriter w(21);
    w.U8(uint8_t(SwitchBits(r.switches, 3) | 0x08));
    w.U8(z[0]);
    w.U8(0);
    w.Bytes(RectBytes(r.position, r.size));
    w.U16LE(r.t);
    return GroupSend(processor, kLayerCoordinate, {GroupIndex(r.group), r.layer}, w.Data());
}

int32_t CProcessorVOP::SetInputLayerOriginalCoordinate(uint32_t processor, const SVGroupRect* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    const SVGroupRect r = *record;
    return GroupSend(processor, kLayerOriginalCoordinate, {GroupIndex(r.group), r.index},
                     RectBytes(r.position, r.size));
}

int32_t CProcessorVOP::DeleteInputLayer(uint32_t processor, const SVLayerRef* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    return GroupSend(processor, kDeleteLayer, {GroupIndex(record->group), record->layer});
}

int32_t CProcessorVOP::ChangeWindowOrder(uint32_t processor, const SVWindowOrder* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    return GroupSend(processor, kWindowOrder, {GroupIndex(record->group), record->first, record->second});
}

// ---- subtitle and logo overlays ------------------------------------------------------

int32_t CProcessorVOP::SetScreenGrounpSubtitleParam(uint32_t processor, const SVGroupSubtitle* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    const SVGroupSubtitle& r = *record;
    tq::ByteWriter w(kSubtitleParam.length);
    w.Fill(0, 3);
    w.U8(SwitchBits(r.switches, 3));
    w.Bytes(r.text, sizeof r.text);
    w.U16LE(r.a);
    w.U8(r.b);
    w.U8(OneIf(r.switch4));
    w.U16LE(r.c);
    w.U32LE(r.d);
    w.U8(r.e);
    w.U8(uint8_t(OneIf(r.switch5) | (OneIf(r.switch6) << 1)));
    w.U16LE(r.f);
    w.U32LE(r.g);
    w.Fill(0, 12);
    w.Bytes(r.data, sizeof r.data);
    return GroupSend(processor, kSubtitleParam, {GroupIndex(r.group), r.subtitle}, w.Data());
}

int32_t CProcessorVOP::SetScreenGroupSubtitleCoordinate(uint32_t processor, const SVGroupSubtitlePosition* record)
{
    if (const int32_t rc = GroupReady(record))
        return rc;
    const SVGroupSubtitlePosition r = *record;
    tq::ByteWriter w(10);
    w.I32LE(r.position.x);
    w.I32LE(r.position.y);
    w.U16LE(r.value);
    return GroupSend(processor, kSubtitleCoordinate, {GroupIndex(r.group)}, w.Data());
}

int32_t CProcessorVOP::SetScreenGroupSubtitleSwitch(uint32_t processor, const SVGroupByte* record)
{
    return GroupValue(processor, record, kSubtitleSwitch);
}

int32_t CProcessorVOP::SetScreenGroupLogoCoordinate(uint32_t processor, const SVGroupValue32* record)
{
    return GroupValue(processor, record, kLogoCoordinate);
}

int32_t CProcessorVOP::SetScreenGroupLogoSwitch(uint32_t processor, const SVGroupByte* record)
{
    return GroupValue(processor, record, kLogoSwitch);
}
