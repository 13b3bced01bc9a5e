/*
 * Builds the records sent to the processor from the model's cabinet, gain and color records, and
 * finds the layouts that edits are applied to. The record builders only convert: ids become text
 * and fractional settings become integers through Scaled, without touching the model or the
 * device. The layout lookups go through the model's feature query, so their results can be null
 * and need a check before use.
 */
#include "cabinet/CabinetCommands.h"

#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ScaledValue.h"

namespace tqctl::cabinet {

ICabinetLayout* CurLayout() { return CurFeature<ICabinetLayout>(tqiid::ICabinetLayout); }

ICabinetLayout* LayoutOf(const QUuid& prcId) { return DeviceFeature<ICabinetLayout>(ToGuid(prcId), tqiid::ICabinetLayout); }

// Order and duplicates are kept, so the text at an index belongs to the id at that index.
std::vector<std::string> IdTexts(const QList<QUuid>& ids)
{
    std::vector<std::string> texts;
    texts.reserve(size_t(ids.size()));
    for (const QUuid& id : ids)
        texts.push_back(IdText(id));
    return texts;
}

// The map is not cleared first, so a caller that wants just these cabinets must pass an empty one.
void InsertAll(const CabinetInfoList& cabinets, CabinetInfoMap& out)
{
    for (const SCabinetInfo& cabinet : cabinets)
        out.insert(ToQUuid(cabinet.id), cabinet);
}

SPrcCabinet CabinetRecord(const SCabinetInfo& c)
{
    SPrcCabinet r;
    r.cabinetId = tq::GuidToText(c.id);
    r.portIndex = c.PortIndex;
    r.stringIndex = c.LayoutIndex;
    r.zorder = c.ZOrder;
    r.layerId = tq::GuidToText(c.BelongLayer);
    r.groupId = tq::GuidToText(c.BelongGroup);
    r.typeId = int32_t(c.ParamType);
    r.positionX = c.PositonX;
    r.positionY = c.PositonY;
    r.width = c.Width;
    r.height = c.Height;
    return r;
}

// Gains are sent multiplied by 100. The allowance in Scaled matters here: 1.15 times 100 lies just
// under 115 in floating point, and plain truncation would send 114.
SPrcOverrideGain GainRecord(const SOverrideGain& g)
{
    return SPrcOverrideGain{g.GainEnable, Scaled(g.iIntensityGain, 100.0), Scaled(g.iRedGain, 100.0),
                            Scaled(g.iGreenGain, 100.0), Scaled(g.iBlueGain, 100.0)};
}

// Gamma is the one scaled field, 2.2 going out as 220; brightness and color temperature are copied
// as they stand.
SPrcGroupOverrideColor OverrideColorRecord(const QUuid& groupId, const SOverrideColor& c)
{
    SPrcGroupOverrideColor r;
    r.groupId = IdText(groupId);
    r.enable = c.ColorBEnable;
    r.brightness = c.iBrightness;
    r.overdrive = c.bOverdriveEnable;
    r.colorTemperature = c.iColorTemperature;
    r.gamma = Scaled(c.dGamma, 100.0);
    r.gradix = c.bGRADIX;
    r.grayscaleRefinement = c.bGrayscaleRefinement;
    return r;
}

SPrcUsedParamColorSpace ColorSpaceRecord(uint32_t typeId, const SParamColorSpace& s)
{
    // A coordinate of 0.64 goes out as 64000. Values from about 21474.84 upward no longer fit
    // after scaling and are sent as the int32 maximum.
    constexpr double k = 100000.0;
    // Only its position tells what a value is, so the order must not change. After the type id and
    // the selected space, red, green and blue take six places each (space, three achievable
    // values, custom x and y). White takes four, having no custom pair, and the full color value
    // comes last: 2 + 18 + 4 + 1 = 25.
    const int32_t values[25] = {int32_t(typeId),
                                s.eColorSpaceSelected,
                                s.redSpace,
                                Scaled(s.achievaleRedX, k),
                                Scaled(s.achievaleRedY, k),
                                Scaled(s.achievaleRedL, k),
                                Scaled(s.customRedX, k),
                                Scaled(s.customRedY, k),
                                s.greenSpace,
                                Scaled(s.achievaleGreenX, k),
                                Scaled(s.achievaleGreenY, k),
                                Scaled(s.achievaleGreenL, k),
                                Scaled(s.customGreenX, k),
                                Scaled(s.customGreenY, k),
                                s.blueSpace,
                                Scaled(s.achievaleBlueX, k),
                                Scaled(s.achievaleBlueY, k),
                                Scaled(s.achievaleBlueL, k),
                                Scaled(s.customBlueX, k),
                                Scaled(s.customBlueY, k),
                                s.whiteSpace,
                                Scaled(s.achievaleWhiteX, k),
                                Scaled(s.achievaleWhiteY, k),
                                Scaled(s.achievaleWhiteL, k),
                                Scaled(s.fullColor, 1.0)};
    SPrcUsedParamColorSpace r;
    for (int i = 0; i < 25; ++i)
        r.values[i] = values[i];
    return r;
}

// Call this after groups have been removed from the layout, because it goes by the count at that
// moment. While any group remains, the counter keeps its value.
void ResetGroupCounterWhenNoGroup(ICabinetLayout& layout)
{
    if (layout.GetGroupCount() == 0 && g_pRuntimeData)
        g_pRuntimeData->SetGroupCounter(1);
}

} // namespace tqctl::cabinet

// Null means either that no device is current or that the model offers no layout, so one check
// covers both. Refresh also leaves the cached interfaces ready for the caller's command.
ICabinetLayout* CCabinetControl::RefreshedLayout() { return Refresh() ? tqctl::cabinet::CurLayout() : nullptr; }
