// The screen-group elements of the detection replies, each converted into
// the group's record, list entry or preset scene it names.
#include "processor/v/ScreenGroupInfo.h"

#include <cstring>

#include "TQHVNDevice/ResultCodes.h"

namespace {

using tq::ZeroPaddedBytes;

uint8_t Bit(uint32_t value, int bit) { return uint8_t((value >> bit) & 1); }
int32_t I32(const ZeroPaddedBytes& e, size_t at) { return static_cast<int32_t>(e.U32LE(at)); }
int16_t I16(const ZeroPaddedBytes& e, size_t at) { return static_cast<int16_t>(e.U16LE(at)); }
int32_t DepthFromBits(uint32_t bits) { return (bits & 1) ? 10 : (bits & 2) ? 12 : 8; }

// The 0x3A fields of a layer (the placement and the original cut aside).
void FillLayer(SScreenGroupLayer& l, const ZeroPaddedBytes& e)
{
    l.group = e.U8(0);
    l.layer = e.U8(1);
    l.sourceSlot = e.U16LE(2);
    l.sourceBoardType = e.U8(4);
    l.sourceBoardVariant = e.U8(5);
    l.sourcePortType = e.U8(6);
    l.sourcePort = e.U8(7);
    for (int i = 0; i < 3; ++i)
        l.switches[i] = Bit(e.U8(8), i);
    l.valueZ = e.U8(9);
    l.valueT = I16(e, 11);
    l.x = I32(e, 13);
    l.y = I32(e, 17);
    l.width = I32(e, 21);
    l.height = I32(e, 25);
}

} // namespace

int32_t CScreenGroupInfo::ReceiveOutputName(const ZeroPaddedBytes& e)
{
    std::lock_guard<std::mutex> lock(m_spliceMutex);
    SScreenGroupOutput* port = GetSplicePort(e.U8(1));
    if (!port)
        return hvn::E_OUTPUT_NOT_HELD;
    port->name = SScreenGroupOutputName{};
    port->name.group = e.U8(0);
    port->name.output = e.U8(1);
    e.Copy(2, port->name.name, sizeof port->name.name);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveOutputSignal(const ZeroPaddedBytes& e)
{
    std::lock_guard<std::mutex> lock(m_spliceMutex);
    SScreenGroupOutput* port = GetSplicePort(e.U8(1));
    if (!port)
        return hvn::E_OUTPUT_NOT_HELD;
    SScreenGroupOutputSignal& s = port->signal;
    s = SScreenGroupOutputSignal{};
    s.group = e.U8(0);
    s.output = e.U8(1);
    s.sourceSlot = e.U16LE(2);
    s.sourceBoardType = e.U8(4);
    s.sourceBoardVariant = e.U8(5);
    s.sourcePortType = e.U8(6);
    s.sourcePort = e.U8(7);
    s.x = I32(e, 8);
    s.y = I32(e, 12);
    s.width = I32(e, 16);
    s.height = I32(e, 20);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveOutputSplice(const ZeroPaddedBytes& e)
{
    SScreenGroupOutputSplice& r = m_outputSplice;
    r = SScreenGroupOutputSplice{};
    r.group = e.U8(0);
    r.canvasWidth = I32(e, 1);
    r.canvasHeight = I32(e, 5);
    r.outputCount = e.U8(9);
    r.enabled = Bit(e.U8(10), 0);
    r.valueA = e.U8(11);
    r.valueB = e.U8(12);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveName(const ZeroPaddedBytes& e)
{
    m_name = SScreenGroupName{};
    m_name.group = e.U8(0);
    e.Copy(1, m_name.name, sizeof m_name.name);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveEdid(const ZeroPaddedBytes& e)
{
    SScreenGroupEDID& r = m_edid;
    r = SScreenGroupEDID{};
    r.group = e.U8(0);
    r.valueB1 = e.U16LE(3);
    r.valueB2 = I16(e, 5);
    r.valueA = I16(e, 7);
    const uint16_t flags = e.U16LE(9);
    r.bitDepth = DepthFromBits(flags);
    r.valueM = Bit(flags, 8);
    r.enabled = Bit(flags, 11);
    r.mode = Bit(flags, 12) ? 1 : Bit(flags, 13) ? 2 : 0;
    return 0;
}

int32_t CScreenGroupInfo::ReceiveLayer(const ZeroPaddedBytes& e)
{
    const int32_t index = e.U8(1);
    if (index > GetLayerCount())
        return hvn::E_LAYER_PLACEMENT;
    if (index == GetLayerCount())
        AppendLayer();
    FillLayer(*m_layers[size_t(index)], e);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveSubtitle(const ZeroPaddedBytes& e)
{
    SScreenGroupSubtitle& r = m_subtitle;
    r = SScreenGroupSubtitle{};
    r.group = e.U8(0);
    r.enabled = Bit(e.U8(1), 0);
    for (int i = 0; i < 4; ++i)
        r.values1to4[i] = I16(e, 2 + 2 * size_t(i));
    r.value5 = I16(e, 10);
    for (int i = 0; i < 3; ++i)
        r.flags1to3[i] = Bit(e.U8(14), i);
    e.Copy(15, r.fontName, sizeof r.fontName);
    for (int i = 0; i < 3; ++i)
        r.values6to8[i] = I16(e, 79 + 2 * size_t(i));
    r.flag4 = Bit(e.U8(85), 0);
    e.Copy(90, r.text, sizeof r.text);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveLogo(const ZeroPaddedBytes& e)
{
    m_logo = SScreenGroupLogo{};
    m_logo.group = e.U8(0);
    m_logo.enabled = Bit(e.U8(1), 0);
    m_logo.x = I16(e, 2);
    m_logo.y = I16(e, 4);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveColor(const ZeroPaddedBytes& e)
{
    m_colorBlock = SScreenGroupColorBlock{};
    SScreenGroupColor& r = m_colorBlock.color;
    r.group = e.U8(0);
    r.brightness = I16(e, 1);
    r.colorTemperatureSwitch = Bit(e.U8(3), 0);
    r.lowBrightnessSwitch = Bit(e.U8(3), 1);
    r.colorTemperature = I16(e, 4);
    r.red = I16(e, 6);
    r.green = I16(e, 8);
    r.blue = I16(e, 10);
    r.tone = I16(e, 16);
    r.saturation = I16(e, 18);
    r.brightnessCompensation = I16(e, 20);
    r.contrast = I16(e, 22);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveExactColor(const ZeroPaddedBytes& e)
{
    SScreenGroupExactColor& r = m_colorBlock.exact;
    r.enabled = Bit(e.U8(1), 0);
    r.outSpaceMode = e.U8(4);
    for (size_t i = 0; i < 8; ++i)
        r.outSpaceCustom[i] = e.F32LE(5 + 4 * i);
    r.lcpMode = e.U8(40);
    for (size_t i = 0; i < 12; ++i)
        r.lcpMeasured[i] = e.F32LE(41 + 4 * i);
    r.lcbMode = e.U8(92);
    r.lcbStandardSpace = e.U8(93);
    r.lcbLuminance = I16(e, 94);
    for (size_t i = 0; i < 12; ++i)
        r.lcbMeasured[i] = e.F32LE(96 + 4 * i);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveHdr(const ZeroPaddedBytes& e)
{
    m_colorBlock.hdr.mode = e.U8(1);
    m_colorBlock.hdr.dynamicCalibration = Bit(e.U8(2), 0);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveSceneList(int32_t group, int32_t count, const uint16_t* scenes)
{
    if (count < 0 || count > kMaxSceneListCount || (count > 0 && !scenes))
        return E_FAIL;
    m_sceneList = SScreenGroupSceneList{};
    m_sceneList.group = group;
    m_sceneList.count = uint16_t(count);
    for (int32_t i = 0; i < count; ++i)
        m_sceneList.scenes[i] = scenes[i];
    ClearScenes();
    for (int32_t i = 0; i < count; ++i) {
        std::lock_guard<std::mutex> lock(m_sceneMutex);
        const int32_t number = scenes[i];
        if (m_scenes.count(number) != 0)
            continue;
        m_scenes.emplace(number, std::make_unique<SPresetScene>());
    }
    return 0;
}

int32_t CScreenGroupInfo::ReceiveSceneName(const ZeroPaddedBytes& e)
{
    std::lock_guard<std::mutex> lock(m_sceneMutex);
    const uint16_t number = e.U16LE(0);
    SPresetScene* s = FindScene(number);
    if (!s)
        return 1;
    s->number = number;
    std::memset(s->name, 0, sizeof s->name);
    e.Copy(6, s->name, sizeof s->name);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveSceneLayer(int32_t scene, const ZeroPaddedBytes& e)
{
    std::lock_guard<std::mutex> lock(m_sceneMutex);
    SPresetScene* s = FindScene(scene);
    if (!s)
        return hvn::E_NO_SCENE;
    const size_t index = e.U8(1);
    if (index >= s->layers.size())
        return hvn::E_LAYER_INDEX;
    FillLayer(*s->layers[index], e);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveCuttingLine(const ZeroPaddedBytes& e)
{
    SScreenGroupCuttingLine& r = m_cuttingLine;
    r = SScreenGroupCuttingLine{};
    r.group = e.U8(0);
    r.enabled = Bit(e.U8(1), 0);
    r.count1 = e.U8(2);
    r.count2 = e.U8(3);
    for (size_t i = 0; i < 16; ++i) {
        r.positions1[i] = I32(e, 8 + 4 * i);
        r.positions2[i] = I32(e, 72 + 4 * i);
    }
    return 0;
}

int32_t CScreenGroupInfo::ReceiveScreenState(const ZeroPaddedBytes& e)
{
    m_state.screenOn = Bit(e.U8(1), 0);
    m_state.locked = Bit(e.U8(2), 0);
    m_state.testMode = e.U8(7);
    m_state.testRed = e.U16LE(8);
    m_state.testGreen = e.U16LE(10);
    m_state.testBlue = e.U16LE(12);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveSceneOption(const ZeroPaddedBytes& e)
{
    SScreenGroupSceneOption& r = m_sceneOption;
    r.group = e.U8(0);
    r.flagA = e.U8(1) == 1 ? 1 : 0;
    r.flagB = e.U8(2) == 1 ? 1 : 0;
    r.value1 = I32(e, 3);
    r.value2 = I16(e, 7);
    r.value3 = e.U16LE(14);
    for (size_t i = 0; i < 128; ++i)
        r.table[i] = I16(e, 16 + 2 * i);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveExtra1(const ZeroPaddedBytes& e)
{
    SScreenGroupExtraInfo1& r = m_extra1;
    r = SScreenGroupExtraInfo1{};
    r.group = e.U8(0);
    r.enabled = Bit(e.U8(1), 0);
    r.value1 = e.U8(2);
    r.value2 = e.U8(3);
    for (size_t i = 0; i < 32; ++i)
        r.table[i] = e.U16LE(8 + 2 * i);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveExtra2(const ZeroPaddedBytes& e)
{
    e.Copy(8, m_extra2.data, sizeof m_extra2.data);
    return 0;
}

int32_t CScreenGroupInfo::ReceiveExtra3(const ZeroPaddedBytes& e)
{
    const uint8_t part = e.U8(1);
    if (e.U8(2) != 0 || part > 1)
        return 0;
    SScreenGroupExtraPart& p = m_extra3.parts[part];
    p.kind = part;
    p.value = e.U8(2);
    const uint8_t mode = e.U8(6);
    p.mode = mode <= 3 ? mode : 3;
    p.value2 = e.U8(7);
    return 0;
}
