/*
 * Exercises a processor device as a whole: which setters mark it as modified, which interfaces it
 * hands out, and what copying, comparing, creating a project and failed archive operations do to
 * its state. Most tests start from a fixture that fills a device with one project and a small set
 * of sources, ports and cabinets, then clears the modified flag so that a later mark can only come
 * from the call under test. The marking cases run as a table against a new fixture per row, and
 * the result is held against the production marking table in both directions. A second, shared
 * fixture supplies default values, so that a case can choose a value that differs from the default
 * and stays the same when the case is repeated.
 */
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PackedValue.h"
#include "device/DeviceMarking.h"
#include "registry/ProcessorW7M.h"
#include "registry/ProcessorW7j.h"
#include "support/TempHome.h"

namespace {

// Fills Data1 alone and leaves the rest at its default, so two ids are equal exactly when their
// numbers are. The fixture gives its objects separate numbers, and the tests pick further ones,
// such as 0x602 beside the cabinet's 0x601, for objects that must not exist yet.
SUUID Id(uint32_t n)
{
    SUUID id;
    id.Data1 = n;
    return id;
}

// A W7m device with a current project, two input sources, two output
// ports and a fibre: enough for every setter to find what it changes.
struct DeviceFixture {
    // Declared ahead of the constructor body that uses them, the device and the masks below are
    // ready before the first setter runs. The tests address sources, ports and the fibre through
    // these members, so a change to a mask here carries through to the cases.
    CProcessorW7M device{Id(0x100), 3};
    SSignalMask source{1, 2, 0, 0, 1};
    // Differs from the first source in one value only. The second source is there so that a signal
    // layer can be switched from one existing source to another.
    SSignalMask source2{1, 2, 0, 1, 1};
    SOutputMask port{1, 3, 0, 0};
    SOutputMask port2{1, 3, 0, 1};
    SOutputMask fiber{2, 4, 0, 0};
    // Id of a signal layer that the constructor does not add; cases that need it add it in their
    // prepare step. It is unrelated to tier, which is the id of the cabinet layer that comes with
    // the project.
    SUUID layer = Id(0x501);
    SUUID tier = Id(0x801);
    SUUID cabinet = Id(0x601);
    SUUID group = Id(0x701);
    SUUID package = Id(0xA01);
    // Static, so that lambdas without a captured fixture member can name it as
    // DeviceFixture::kType. The library entry and the cabinet both use it, which is what links the
    // two.
    static constexpr uint32_t kType = 5;

    DeviceFixture()
    {
        // The project comes before everything else because CreateProject starts the project
        // features afresh: settings made earlier, such as port colours or signal layers, would be
        // lost. It also supplies the cabinet layer, under the id kept in tier, that the layer
        // setters and the cabinet refer to.
        SNewProjectParam project;
        project.projectId = Id(0x900);
        project.layerId = tier;
        project.layerName = "Tier 1";
        device.CreateProject(project);
        SInputSourceInfo a;
        a.sMask = source;
        SInputSourceInfo b;
        b.sMask = source2;
        device.SetInputSources({a, b});
        SOutputPortInfo p;
        p.sPortMask = port;
        SOutputPortInfo q;
        q.sPortMask = port2;
        // The order of this list matters: port gets global index 0 and port2 index 1, and the
        // backup pairs in the CreateProject test refer to the ports by these numbers.
        device.SetOutputPortList({p, q});
        SFiberPortInfo f;
        f.sFiberMask = fiber;
        f.ports = {port};
        device.SetFiberPortList({f});
        // A cabinet type in the device's library, one group and one
        // cabinet of that type on port 0, and the card behind it.
        SCabinetPackInfo pack;
        // The three records refer to one another by id: the type names this package through
        // packID, and the cabinet names the type through ParamType. They are added in that order,
        // so that whatever a record refers to is already in the device.
        pack.PackId = package;
        device.AddPackage(pack);
        SCabinetParam param;
        param.paramID = kType;
        param.packID = package;
        device.AddPackageParam(param);
        SGroupInfo g;
        g.id = group;
        device.AddGroup(g);
        // The cabinet is given a layer but no group, although a group exists. That leaves
        // SetCabinetBelongGroup a real change to make; with the group filled in here, its first
        // call would have nothing to report.
        SCabinetInfo c;
        c.id = cabinet;
        c.ParamType = kType;
        c.BelongLayer = tier;
        device.AddCabinet(c);
        SReceiverStatus card;
        card.sPortMask = port;
        // The card setters in the marking table address a card by this port and the number 0.
        // Without a status entry for the port they would have nothing to change.
        device.SetRcvStatus(port, card);
        // The additions above mark the device themselves, AddPackage and AddCabinet among them.
        // Taking the flag with clear gives the tests an unmarked device; without it, a check that
        // nothing was marked would fail from the start.
        device.TakeModified(true);
    }
    // Only builds the record and does not touch the device. It starts on the first source, so
    // switching the layer to source2 is a change.
    SSignalLayer Layer() const
    {
        SSignalLayer l;
        l.id = layer;
        l.sMask = source;
        return l;
    }
};

// A device as the fixture leaves it, to read defaults from.
DeviceFixture& Fresh()
{
    // Built once, on the first call, and shared by all later callers. It has to be treated as
    // read-only even though the reference is not const: a setter called on it would alter the
    // defaults from which later cases work out their new values.
    static DeviceFixture fresh;
    return fresh;
}

// One row of the marking test. The interface and operation names must match an entry of the
// production marking table, because the test looks the pair up before it runs the change.
struct MarkingCase {
    const char* iface;
    const char* operation;
    // Called twice on the same fixture and must ask for the same value both times. For this reason
    // the toggling cases negate the value of Fresh() and not that of f.device: a flag that
    // defaults to false is set to true twice, whereas negating the device's own value would flip
    // it back on the second call and report a change again.
    std::function<bool(DeviceFixture&)> change;
    // Sets up state the fixture lacks. It runs before the modified flag is cleared, so its own
    // marks do not count; null means no preparation.
    std::function<void(DeviceFixture&)> prepare = nullptr;
    bool alwaysTrue = false;  // the feature reports true on every call
};

// The vector is returned by value and its lambdas must outlive this function, so the local data
// they need is captured by copy. The fixture is passed in on the call, which lets one row run
// against any fixture.
std::vector<MarkingCase> MarkingCases()
{
    // Set3DLUTTable receives a bare pointer without a length, so the table has to hold the full
    // k3DLUTEntryCount entries; a shorter one would be read past its end. Every entry is the same
    // mid value, which is enough to differ from the table the device starts with.
    std::vector<S3DLUTEntry> lut(k3DLUTEntryCount, S3DLUTEntry{0.5f, 0.5f, 0.5f});
    // Captured by copy the picture stays an array inside the lambda, so sizeof picture there is 4,
    // the byte count, and not the size of a pointer.
    const uint8_t picture[4] = {1, 2, 3, 4};
    // Prepare step shared by the rows that delete, clear or edit a signal layer. Without it
    // f.layer would not exist and those setters would have no layer to work on.
    auto addLayer = [](DeviceFixture& f) { f.device.AddSignalLayer(f.layer, f.Layer()); };
    // Rows without a final true must report false on the repeat. For a deletion that holds because
    // the object is gone: DeleteGroup finds the group once and then no more. Adding the same
    // signal layer twice also reports false the second time, while AddGroup, AddLayer and
    // AddCabinet report true again and carry the flag. Rows that start from the device's own
    // record, such as SetPrismoraList, write a fixed value into it (hue 12.5), so the second call
    // submits an identical record.
    return {
        // IRcvStatusData (settings sent to cards)
        {"IRcvStatusData", "SetBeaconEnable", [](DeviceFixture& f) { return f.device.SetBeaconEnable(f.port, 0, true); }},
        {"IRcvStatusData", "SetRcvTestMode", [](DeviceFixture& f) { return f.device.SetRcvTestMode(f.port, 0, enTest_White, 60.0f); }},
        {"IRcvStatusData", "SetRcvCaliMode", [](DeviceFixture& f) { return f.device.SetRcvCaliMode(f.port, 0, enRcvBrightCali); }},
        {"IRcvStatusData", "SetAllRcvCaliMode", [](DeviceFixture& f) { return f.device.SetAllRcvCaliMode(enModuleBrightCali); }, nullptr, true},
        {"IRcvStatusData", "SetOSDEnable", [](DeviceFixture& f) { return f.device.SetOSDEnable(f.port, 0, true); }},
        {"IRcvStatusData", "SetLargeFont", [](DeviceFixture& f) { return f.device.SetLargeFont(f.port, 0, true); }},
        {"IRcvStatusData", "SetRcvColorGamut", [](DeviceFixture& f) { SPColorGamutInfo g; g.rb = 100.0f; return f.device.SetRcvColorGamut(f.port, 0, g, g); }},
        {"IRcvStatusData", "SetRcvUpgradeStatus", [](DeviceFixture& f) { SRcvUpgradeStatus u; u.file_length = 9; return f.device.SetRcvUpgradeStatus(f.port, 0, u); }},
        {"IRcvStatusData", "SetRcvUpgradeCurStatus", [](DeviceFixture& f) { return f.device.SetRcvUpgradeCurStatus(f.port, 0, 3); }},
        {"IRcvStatusData", "ResetAllRcvUpgradeStatus", [](DeviceFixture& f) { return f.device.ResetAllRcvUpgradeStatus(); }, nullptr, true},
        {"IRcvStatusData", "SetCurBrightness", [](DeviceFixture& f) { return f.device.SetCurBrightness(f.port, 0, 0.5f); }},
        {"IRcvStatusData", "SetModuleInfo", [](DeviceFixture& f) { SPModuleInfo m; m.jxIndex = 1; return f.device.SetModuleInfo(f.port, 0, 1, m); }},
        {"IRcvStatusData", "SetAllAdvSeamEnable", [](DeviceFixture& f) { return f.device.SetAllAdvSeamEnable(true); }, nullptr, true},
        // ICabinetLibrary
        {"ICabinetLibrary", "Touch", [](DeviceFixture& f) { return f.device.Touch(); }, nullptr, true},
        {"ICabinetLibrary", "AddPackage", [](DeviceFixture& f) { SCabinetPackInfo p; p.PackId = Id(0xA02); return f.device.AddPackage(p); }, nullptr, true},
        {"ICabinetLibrary", "DeletePackage", [](DeviceFixture& f) { return f.device.DeletePackage(f.package); }},
        {"ICabinetLibrary", "ClearPackages", [](DeviceFixture& f) { return f.device.ClearPackages(); }},
        {"ICabinetLibrary", "SetPackageZOrder", [](DeviceFixture& f) { return f.device.SetPackageZOrder(f.package, 3); }, nullptr, true},
        {"ICabinetLibrary", "RestoreDefaultPackages", [](DeviceFixture& f) { return f.device.RestoreDefaultPackages(); }, nullptr, true},
        // ICabinetLayout
        {"ICabinetLayout", "AddLayer", [](DeviceFixture& f) { return f.device.AddLayer(SLayerInfo{Id(0x802), "Tier 2", 1, true}); }, nullptr, true},
        {"ICabinetLayout", "SetLayerName", [](DeviceFixture& f) { return f.device.SetLayerName(f.tier, "Front"); }},
        {"ICabinetLayout", "SetLayerZOrder", [](DeviceFixture& f) { return f.device.SetLayerZOrder(f.tier, 3); }},
        {"ICabinetLayout", "SetLayersShow", [](DeviceFixture& f) { return f.device.SetLayersShow(f.tier, false); }},
        {"ICabinetLayout", "AddGroup", [](DeviceFixture& f) { SGroupInfo g; g.id = Id(0x702); return f.device.AddGroup(g); }, nullptr, true},
        {"ICabinetLayout", "DeleteGroup", [](DeviceFixture& f) { return f.device.DeleteGroup(f.group); }},
        {"ICabinetLayout", "ClearGroups", [](DeviceFixture& f) { return f.device.ClearGroups(); }},
        {"ICabinetLayout", "SetGroupName", [](DeviceFixture& f) { return f.device.SetGroupName(f.group, "Left"); }},
        {"ICabinetLayout", "SetGroupColor", [](DeviceFixture& f) { return f.device.SetGroupColor(f.group, SGroupColor{1, 2, 3, 255}); }},
        {"ICabinetLayout", "SetGroupLock", [](DeviceFixture& f) { return f.device.SetGroupLock(f.group, true); }},
        {"ICabinetLayout", "SetGroupPositon", [](DeviceFixture& f) { return f.device.SetGroupPositon(f.group, tqmodel::PackPair(5, 6)); }},
        {"ICabinetLayout", "SetGroupOverrideColor", [](DeviceFixture& f) { SOverrideColor c; c.ColorBEnable = true; return f.device.SetGroupOverrideColor(f.group, c); }},
        {"ICabinetLayout", "SetGroupOverrideGain", [](DeviceFixture& f) { SOverrideGain g; g.GainEnable = true; return f.device.SetGroupOverrideGain(f.group, g); }},
        {"ICabinetLayout", "AddCabinet", [](DeviceFixture& f) { SCabinetInfo c; c.id = Id(0x602); return f.device.AddCabinet(c); }, nullptr, true},
        {"ICabinetLayout", "DeleteCabinet", [](DeviceFixture& f) { return f.device.DeleteCabinet(f.cabinet); }},
        {"ICabinetLayout", "ClearCabinets", [](DeviceFixture& f) { return f.device.ClearCabinets(true); }},
        {"ICabinetLayout", "SetCabinetMarked", [](DeviceFixture& f) { return f.device.SetCabinetMarked(f.cabinet, true); }},
        {"ICabinetLayout", "SetCabinetZOrder", [](DeviceFixture& f) { return f.device.SetCabinetZOrder(f.cabinet, 4); }},
        {"ICabinetLayout", "SetCabinetBelongLayer", [](DeviceFixture& f) { return f.device.SetCabinetBelongLayer(f.cabinet, Id(0x803)); }},
        {"ICabinetLayout", "SetCabinetBelongGroup", [](DeviceFixture& f) { return f.device.SetCabinetBelongGroup(f.cabinet, f.group); }},
        {"ICabinetLayout", "SetCabinetParamType", [](DeviceFixture& f) { return f.device.SetCabinetParamType(f.cabinet, 6); }, nullptr, true},
        {"ICabinetLayout", "SetCabinetSize", [](DeviceFixture& f) { return f.device.SetCabinetSize(f.cabinet, tqmodel::PackPair(256, 256)); }},
        {"ICabinetLayout", "SetCabinetPosition", [](DeviceFixture& f) { return f.device.SetCabinetPosition(f.cabinet, tqmodel::PackPair(128, 0)); }},
        {"ICabinetLayout", "SetCabinetStringIndex", [](DeviceFixture& f) { return f.device.SetCabinetStringIndex(f.cabinet, 2); }},
        {"ICabinetLayout", "SetCabinetLocked", [](DeviceFixture& f) { return f.device.SetCabinetLocked(f.cabinet, true); }},
        {"ICabinetLayout", "SetCabinetOverrideGain", [](DeviceFixture& f) { SOverrideGain g; g.GainEnable = true; return f.device.SetCabinetOverrideGain(f.cabinet, g); }},
        {"ICabinetLayout", "SetUsedParamColorSpace", [](DeviceFixture& f) { SCabinetColorSpace c; c.fullColor = 1.0; return f.device.SetUsedParamColorSpace(DeviceFixture::kType, c); }, nullptr, true},
        {"ICabinetLayout", "UpdateCabinetFromRcvStatus", [](DeviceFixture& f) { SPColorGamutInfo g; g.rb = 50.0f; return f.device.UpdateCabinetFromRcvStatus(DeviceFixture::kType, g); }},
        // IInputSignal
        {"IInputSignal", "SetSignalEDID", [](DeviceFixture& f) { SSignalEDID v; v.width = 3840; return f.device.SetSignalEDID(f.source, v); }},
        {"IInputSignal", "SetSignalFormat", [](DeviceFixture& f) { SSignalFormat v; v.eColorFormat = 2; return f.device.SetSignalFormat(f.source, v); }},
        {"IInputSignal", "SetSignalColorAdjust", [](DeviceFixture& f) { SColorAdjustInfo v; v.dHue = 7; return f.device.SetSignalColorAdjust(f.source, v); }},
        {"IInputSignal", "SetSignalHightlight", [](DeviceFixture& f) { SColorHighlight v; v.dRedHightlight = 90; return f.device.SetSignalHightlight(f.source, v); }},
        {"IInputSignal", "SetSignalShadow", [](DeviceFixture& f) { SColorShadow v; v.dBlueShadow = 80; return f.device.SetSignalShadow(f.source, v); }},
        {"IInputSignal", "SetSignalBalance", [](DeviceFixture& f) { SSignalBalance v; v.iBalance = 4; return f.device.SetSignalBalance(f.source, v); }},
        {"IInputSignal", "SetSignalLowLatency", [](DeviceFixture& f) { return f.device.SetSignalLowLatency(f.source, true); }},
        {"IInputSignal", "SetSignalColorspace", [](DeviceFixture& f) { SInputColorSpace v; v.enQuickSet = 3; return f.device.SetSignalColorspace(f.source, v); }},
        {"IInputSignal", "SetViewportRect", [](DeviceFixture& f) { SViewportRect v; v.x = 16; return f.device.SetViewportRect(f.source, v); }},
        {"IInputSignal", "SetViewportType", [](DeviceFixture& f) { return f.device.SetViewportType(f.source, 2); }},
        {"IInputSignal", "SetSignalCropSwitch", [](DeviceFixture& f) { return f.device.SetSignalCropSwitch(f.source, true); }},
        {"IInputSignal", "SetGlobalHDRInfo", [](DeviceFixture& f) { SGlobalHDRInfo v; v.eHDRFormat = 2; return f.device.SetGlobalHDRInfo(v); }},
        {"IInputSignal", "AddSignalLayer", [](DeviceFixture& f) { return f.device.AddSignalLayer(f.layer, f.Layer()); }},
        {"IInputSignal", "DeleteSignalLayer", [](DeviceFixture& f) { return f.device.DeleteSignalLayer(f.layer); }, addLayer},
        {"IInputSignal", "ClearSignalLayers", [](DeviceFixture& f) { return f.device.ClearSignalLayers(); }, addLayer, true},
        {"IInputSignal", "SetSignalLayerScaler", [](DeviceFixture& f) { SScalerRect v; v.sScalerRectw = 640; return f.device.SetSignalLayerScaler(f.layer, v); }, addLayer},
        {"IInputSignal", "SetSignalLayerAspectRatio", [](DeviceFixture& f) { return f.device.SetSignalLayerAspectRatio(f.layer, 2); }, addLayer},
        {"IInputSignal", "SetSignalLayerZOrder", [](DeviceFixture& f) { return f.device.SetSignalLayerZOrder(f.layer, 4); }, addLayer},
        {"IInputSignal", "LockSignalLayer", [](DeviceFixture& f) { return f.device.LockSignalLayer(f.layer, true); }, addLayer},
        {"IInputSignal", "SetLayerInputSource", [](DeviceFixture& f) { return f.device.SetLayerInputSource(f.layer, f.source2); }, addLayer},
        // IOutputPort
        {"IOutputPort", "SetPortBackup", [](DeviceFixture& f) { return f.device.SetPortBackup(f.port2, true, f.port); }},
        {"IOutputPort", "SetNetworkPortColor", [](DeviceFixture& f) { return f.device.SetNetworkPortColor(f.port, SPortColor{1, 2, 3, 255}); }},
        {"IOutputPort", "SetNetworkPortOrder", [](DeviceFixture& f) { return f.device.SetNetworkPortOrder(f.port, true); }},
        {"IOutputPort", "SetFiberBackup", [](DeviceFixture& f) { SOutputMask none; return f.device.SetFiberBackup(f.fiber, true, none); }},
        // IColorReplace
        {"IColorReplace", "SetColorReplaceEnable", [](DeviceFixture& f) { return f.device.SetColorReplaceEnable(true); }},
        {"IColorReplace", "SetOriTargetColor", [](DeviceFixture& f) { SOriTargetColor v; v.targetR = 9; return f.device.SetOriTargetColor(v); }},
        {"IColorReplace", "SetReplaceRule", [](DeviceFixture& f) { SReplaceRule v; v.dColorTolerance = 5; return f.device.SetReplaceRule(v); }},
        {"IColorReplace", "SetColorReplaceShow", [](DeviceFixture& f) { SReplaceShow v; v.eMethod = 1; return f.device.SetColorReplaceShow(v); }},
        // IPrismora
        {"IPrismora", "SetPrismoraEnable", [](DeviceFixture& f) { return f.device.SetPrismoraEnable(true); }},
        {"IPrismora", "SetPrismoraList", [](DeviceFixture& f) { SPrismoraList v = f.device.GetPrismoraList(); v.colors[3].hue = 12.5; return f.device.SetPrismoraList(v); }},
        {"IPrismora", "SetColorHSV", [](DeviceFixture& f) { return f.device.SetColorHSV(2, SPrismoraHSV{1.0, 2.0, 3.0}); }},
        {"IPrismora", "SetColorRGB", [](DeviceFixture& f) { return f.device.SetColorRGB(1, SPrismoraRGB{0.1, 0.2, 0.3}); }},
        // IColorCurves (the point setters report true every time)
        {"IColorCurves", "SetColorCurvesEnable", [](DeviceFixture& f) { return f.device.SetColorCurvesEnable(true); }},
        {"IColorCurves", "SetCurCurvesType", [](DeviceFixture& f) { return f.device.SetCurCurvesType(2); }},
        {"IColorCurves", "SetCurvePoints", [](DeviceFixture& f) { return f.device.SetCurvePoints(1, {{0.f, 0.f}, {1.f, 0.5f}}); }, nullptr, true},
        {"IColorCurves", "SetCurCurvesLock", [](DeviceFixture& f) { return f.device.SetCurCurvesLock(true); }},
        {"IColorCurves", "SetReferencePosition", [](DeviceFixture& f) { return f.device.SetReferencePosition({{0.25f, 0.25f}}); }, nullptr, true},
        // I3DLUT
        {"I3DLUT", "Set3DLUTEnable", [](DeviceFixture& f) { return f.device.Set3DLUTEnable(true); }},
        {"I3DLUT", "Set3DLUTStrength", [](DeviceFixture& f) { return f.device.Set3DLUTStrength(42.0); }},
        {"I3DLUT", "Set3DLUTTable", [lut](DeviceFixture& f) { return f.device.Set3DLUTTable(lut.data()); }},
        {"I3DLUT", "Set3DLUTFileName", [](DeviceFixture& f) { return f.device.Set3DLUTFileName("look.cube"); }},
        {"I3DLUT", "Set3DLUTTitle", [](DeviceFixture& f) { return f.device.Set3DLUTTitle("Look"); }},
        // IScaler
        {"IScaler", "SetScalerEnable", [](DeviceFixture& f) { return f.device.SetScalerEnable(false); }},
        {"IScaler", "SetViewportSize", [](DeviceFixture& f) { SAreaRect v; v.width = 1280; return f.device.SetViewportSize(v); }},
        {"IScaler", "SetZoomMode", [](DeviceFixture& f) { return f.device.SetZoomMode(3); }},
        {"IScaler", "SetAspectRatio", [](DeviceFixture& f) { return f.device.SetAspectRatio(4); }},
        {"IScaler", "SetActiveAreaRect", [](DeviceFixture& f) { SAreaRect v; v.left = 8; return f.device.SetActiveAreaRect(v); }},
        // ITestPattern
        {"ITestPattern", "SetTestPatternEnable", [](DeviceFixture& f) { return f.device.SetTestPatternEnable(true); }},
        {"ITestPattern", "SetTestPatternType", [](DeviceFixture& f) { return f.device.SetTestPatternType(3); }},
        {"ITestPattern", "SetTestpatternFormat", [](DeviceFixture& f) { return f.device.SetTestpatternFormat(tqmodel::PackPair(2, 1)); }},
        {"ITestPattern", "SetAdjustment", [](DeviceFixture& f) { STestPatternAdjustment v; v.speed = 9; return f.device.SetAdjustment(v); }},
        {"ITestPattern", "SetCustomColor", [](DeviceFixture& f) { STestPatternColor v; v.red = 1; return f.device.SetCustomColor(v); }},
        {"ITestPattern", "SetTestPatternPicture", [picture](DeviceFixture& f) { return f.device.SetTestPatternPicture(picture, sizeof picture); }},
        // IFreeze, IBlackout
        {"IFreeze", "SetFreeze", [](DeviceFixture& f) { return f.device.SetFreeze(true); }},
        {"IBlackout", "SetBlackout", [](DeviceFixture& f) { return f.device.SetBlackout(true); }},
        {"IBlackout", "SetBlackoutFadeTime", [](DeviceFixture& f) { return f.device.SetBlackoutFadeTime(2.5); }},
        // IGlobalColor
        {"IGlobalColor", "SetGlobalBrightness", [](DeviceFixture& f) { return f.device.SetGlobalBrightness(Fresh().device.GetGlobalBrightness() + 1); }},
        {"IGlobalColor", "SetBrightnessOverdrive", [](DeviceFixture& f) { return f.device.SetBrightnessOverdrive(!Fresh().device.GetBrightnessOverdrive()); }},
        {"IGlobalColor", "SetColorTemperatureOnOff", [](DeviceFixture& f) { return f.device.SetColorTemperatureOnOff(!Fresh().device.GetColorTemperatureOnOff()); }},
        {"IGlobalColor", "SetGlobalColorTemperature", [](DeviceFixture& f) { return f.device.SetGlobalColorTemperature(5123); }},
        {"IGlobalColor", "SetGamma", [](DeviceFixture& f) { return f.device.SetGamma(2.6); }},
        {"IGlobalColor", "SetLightScience", [](DeviceFixture& f) { return f.device.SetLightScience(uint16_t(Fresh().device.GetLightScience() ^ 4u)); }},
        {"IGlobalColor", "SetColorGain", [](DeviceFixture& f) { SColorGain v; v.iRedGain = 90; return f.device.SetColorGain(v); }},
        {"IGlobalColor", "SetBrightnessAdjustType", [](DeviceFixture& f) { return f.device.SetBrightnessAdjustType(Fresh().device.GetBrightnessAdjustType() ^ 1u); }},
        {"IGlobalColor", "SetGrayscaleOptimization", [](DeviceFixture& f) { return f.device.SetGrayscaleOptimization(!Fresh().device.GetGrayscaleOptimization()); }},
        {"IGlobalColor", "SetThermalEffectRemoval", [](DeviceFixture& f) { SThermalEffectRemoval v; v.iSource = 2; return f.device.SetThermalEffectRemoval(v); }},
        {"IGlobalColor", "SetPeakBrightness", [](DeviceFixture& f) { return f.device.SetPeakBrightness(Fresh().device.GetPeakBrightness() ^ 1u); }},
        // INetwork
        {"INetwork", "SetVideoNetworkBitDepth", [](DeviceFixture& f) { return f.device.SetVideoNetworkBitDepth(Fresh().device.GetVideoNetworkBitDepth() + 2); }},
        {"INetwork", "SetAdditionalVideoDelay", [](DeviceFixture& f) { return f.device.SetAdditionalVideoDelay(3); }},
        {"INetwork", "SetGenlockSource", [](DeviceFixture& f) { SGenlockInfo v; v.source = 2; return f.device.SetGenlockSource(v); }},
        {"INetwork", "SetGenLockFrameMulti", [](DeviceFixture& f) { return f.device.SetGenLockFrameMulti(Fresh().device.GetGenLockFrameMulti() + 1); }},
        {"INetwork", "SetPhaseOffset", [](DeviceFixture& f) { SPhaseOffset v; v.offset = 2; return f.device.SetPhaseOffset(v); }},
        {"INetwork", "SetFramerateMulti", [](DeviceFixture& f) { SFramerateMulti v; v.FramerateMultiMode = 1; return f.device.SetFramerateMulti(v); }},
        {"INetwork", "SetFrameMultiplexing", [](DeviceFixture& f) { FrameInfoArray v = f.device.GetFrameMultiplexing(); v[1].iOffsetX = 5; return f.device.SetFrameMultiplexing(v); }},
        {"INetwork", "SetFrameImage", [picture](DeviceFixture& f) { return f.device.SetFrameImage(2, picture, sizeof picture); }},
        {"INetwork", "SetShutterSync", [](DeviceFixture& f) { SShutterSync v; v.eMode = 1; return f.device.SetShutterSync(v); }},
        {"INetwork", "SetLowLatency", [](DeviceFixture& f) { return f.device.SetLowLatency(!Fresh().device.GetLowLatency()); }},
        {"INetwork", "SetVirtualPixels", [](DeviceFixture& f) { SVirtualPixels v; v.eMode = 1; return f.device.SetVirtualPixels(v); }},
        {"INetwork", "Set3DInfo", [](DeviceFixture& f) { S3DInfo v = f.device.Get3DInfo(); v.eType = 1; return f.device.Set3DInfo(v); }},
        // IFailover
        {"IFailover", "SetFailOverRole", [](DeviceFixture& f) { return f.device.SetFailOverRole(2); }},
        {"IFailover", "SetFailoverBehavior", [](DeviceFixture& f) { return f.device.SetFailoverBehavior(1); }},
        {"IFailover", "SetForbiddenVSyncSwitch", [](DeviceFixture& f) { return f.device.SetForbiddenVSyncSwitch(!Fresh().device.GetForbiddenVSyncSwitch()); }},
        // IViewParam
        {"IViewParam", "SetCanvasSelectItem", [](DeviceFixture& f) { return f.device.SetCanvasSelectItem(4); }},
        {"IViewParam", "SetCanvasSize", [](DeviceFixture& f) { return f.device.SetCanvasSize(tqmodel::PackPair(1920, 1080)); }},
        {"IViewParam", "SetBackgroundInfo", [](DeviceFixture& f) { SBackgroundInfo v; v.offsetX = 3; return f.device.SetBackgroundInfo(v); }},
        {"IViewParam", "SetBackgroundPicture", [picture](DeviceFixture& f) { return f.device.SetBackgroundPicture(picture, sizeof picture); }},
        {"IViewParam", "SetGridInfo", [](DeviceFixture& f) { SGridInfo v; v.iSpacing = 32; return f.device.SetGridInfo(v); }},
        {"IViewParam", "SetHDREnable", [](DeviceFixture& f) { return f.device.SetHDREnable(!Fresh().device.GetHDREnable()); }},
        {"IViewParam", "SetCanvasEditEnable", [](DeviceFixture& f) { return f.device.SetCanvasEditEnable(!Fresh().device.GetCanvasEditEnable()); }},
        {"IViewParam", "SetShowGroupName", [](DeviceFixture& f) { return f.device.SetShowGroupName(!Fresh().device.GetShowGroupName()); }},
        {"IViewParam", "SetViewScaling", [](DeviceFixture& f) { return f.device.SetViewScaling(1.75); }},
        {"IViewParam", "SetViewStartPos", [](DeviceFixture& f) { return f.device.SetViewStartPos(tqmodel::PackPair(10, 20)); }},
        // IPresetsParam (clearing a slot reports true every time)
        {"IPresetsParam", "ClearPreset", [](DeviceFixture& f) { return f.device.ClearPreset(3); }, nullptr, true},
        {"IPresetsParam", "SetPresetName", [](DeviceFixture& f) { return f.device.SetPresetName(5, "Evening"); }},
        // IHealthSetting (SetInputSignalInfo reports true every time)
        {"IHealthSetting", "SetAlwaysDisplay", [](DeviceFixture& f) { SHealthSetting h; Fresh().device.GetHealthSetting(h); return f.device.SetAlwaysDisplay(!h.bAlwaysDisplay); }},
        {"IHealthSetting", "SetVideoInputAlert", [](DeviceFixture& f) { SHealthSetting h; Fresh().device.GetHealthSetting(h); return f.device.SetVideoInputAlert(!h.bVideoInputAlert); }},
        {"IHealthSetting", "SetInputSignalInfo", [](DeviceFixture& f) { SHealthInputAlert v; v.sMask = f.source; return f.device.SetInputSignalInfo(v); }, nullptr, true},
        {"IHealthSetting", "SetNetworkCableAlert", [](DeviceFixture& f) { SHealthSetting h; Fresh().device.GetHealthSetting(h); return f.device.SetNetworkCableAlert(!h.bNetworkCable); }},
        {"IHealthSetting", "SetRcvTemperature", [](DeviceFixture& f) { SRcvTemperatureAlert v; v.dRcvTemperature = 70; return f.device.SetRcvTemperature(v); }},
        {"IHealthSetting", "SetRcvHumidity", [](DeviceFixture& f) { SRcvHumidityAlert v; v.iRcvHumidity = 50; return f.device.SetRcvHumidity(v); }},
        {"IHealthSetting", "SetVoltage", [](DeviceFixture& f) { SRcvVoltageAlert v; v.bVoltage2 = true; return f.device.SetVoltage(v); }},
        {"IHealthSetting", "SetPSU", [](DeviceFixture& f) { SHealthSetting h; Fresh().device.GetHealthSetting(h); return f.device.SetPSU(!h.bPSU); }},
        {"IHealthSetting", "SetFan", [](DeviceFixture& f) { SHealthSetting h; Fresh().device.GetHealthSetting(h); return f.device.SetFan(!h.bFan); }},
        {"IHealthSetting", "SetEmailNotify", [](DeviceFixture& f) { SHealthSetting h; Fresh().device.GetHealthSetting(h); return f.device.SetEmailNotify(!h.bEmailNotify); }},
        {"IHealthSetting", "SetRecoveryNotify", [](DeviceFixture& f) { SHealthSetting h; Fresh().device.GetHealthSetting(h); return f.device.SetRecoveryNotify(!h.bRecoveryNotify); }},
        {"IHealthSetting", "SetSenderMail", [](DeviceFixture& f) { SSenderMail v; v.sSenderAddress = "a@b.c"; return f.device.SetSenderMail(v); }},
        {"IHealthSetting", "SetReceiverMails", [](DeviceFixture& f) { return f.device.SetReceiverMails({SReceiverMail{"Op", "op@b.c"}}); }},
        // IDynaGamut
        {"IDynaGamut", "SetDynaOnOff", [](DeviceFixture& f) { return f.device.SetDynaOnOff(true); }},
        {"IDynaGamut", "SetDynaColorSpace", [](DeviceFixture& f) { SDynaColorSpace v; v.enQuickSet = 2; return f.device.SetDynaColorSpace(v); }},
        {"IDynaGamut", "SetDynaColorTempAdjust", [](DeviceFixture& f) { return f.device.SetDynaColorTempAdjust(true); }},
    };
}

} // namespace

// Every operation of the marking table marks the device exactly when the
// feature reports a change; a repeat of the same value leaves the flag
// clear. Every table entry of a built interface is exercised here.
TEST(DeviceMarking, EachMarkingOperationMarksOnAChangeOnly)
{
    // Collects "interface::operation" names as the cases run, for the completeness check after the
    // loop. The interface belongs to the key, so equal operation names in two interfaces would
    // stay apart.
    std::set<std::string> covered;
    for (const MarkingCase& c : MarkingCases()) {
        // All rows share the same assertions, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.iface) + "::" + c.operation);
        // Guards against a misspelt or outdated row. Being an ASSERT, it ends the whole test at
        // the first such row, and the rows after it do not run.
        ASSERT_TRUE(MarksDevice(c.iface, c.operation));
        // A new device per row keeps the rows independent: one that deletes the cabinet cannot
        // affect the next one that moves it.
        DeviceFixture f;
        if (c.prepare)
            c.prepare(f);
        // Clears what the prepare step marked; adding a signal layer is itself a marking
        // operation, so the check after the change would otherwise pass even if the change marked
        // nothing.
        f.device.TakeModified(true);
        EXPECT_TRUE(c.change(f));
        // Reads and clears together, so that the check after the repeat sees only what the repeat
        // did.
        EXPECT_TRUE(f.device.TakeModified(true));
        // The second call repeats the first. SetFreeze(true) returns true and marks, then returns
        // false and leaves the flag clear; Touch returns true and marks on both calls. The
        // returned value and the flag are both compared with alwaysTrue, which ties the mark to
        // the report and not to whether a stored value really moved.
        const bool again = c.change(f);
        EXPECT_EQ(again, c.alwaysTrue);
        EXPECT_EQ(f.device.TakeModified(false), c.alwaysTrue);
        covered.insert(std::string(c.iface) + "::" + std::string(c.operation));
    }
    // Operations whose bodies belong to the project files are the only
    // ones left.
    const std::set<std::string> elsewhere{"IPrcStatusData::ResetAllFeatures", "IPresetsParam::SavePreset"};
    // The reverse check: the loop above proves that the rows are in the marking table, this one
    // that the table's entries have a row. A new entry in kMarkingTable therefore fails here until
    // a case is added above or its name is put in the set of exceptions.
    for (const SMarkingEntry& entry : kMarkingTable) {
        const std::string name = std::string(entry.iface) + "::" + std::string(entry.operation);
        if (elsewhere.count(name))
            continue;
        EXPECT_TRUE(covered.count(name)) << name << " has no case";
    }
}

// Setters outside the table change their value but never mark: processor
// basic data, VRAX and what detection reports.
TEST(DeviceMarking, OtherSettersNeverMark)
{
    struct Case {
        const char* name;
        // Returns whether the value changed. It must be true, so that an unmarked device cannot be
        // explained by a setter that did nothing.
        std::function<bool(DeviceFixture&)> change;
    };
    // These changes run once per device, so a case may derive its new value from the device
    // itself, as SetVRAXStatus does by negating the current state. SetProcessorType is judged by
    // reading the value back, its own result being left out of the check.
    const std::vector<Case> cases{
        {"SetProcessorType", [](DeviceFixture& f) { f.device.SetProcessorType(22); return f.device.GetProcessorType() == 22; }},
        {"SetFrameRate", [](DeviceFixture& f) { return f.device.SetFrameRate(50.0); }},
        {"SetVRAXStatus", [](DeviceFixture& f) { return f.device.SetVRAXStatus(!f.device.GetVRAXStatus()); }},
        {"SetCalibrationType", [](DeviceFixture& f) { return f.device.SetCalibrationType(f.device.GetCalibrationType() + 1); }},
        {"SetSignalConnected", [](DeviceFixture& f) { return f.device.SetSignalConnected(f.source, false); }},
        {"SetSignalLayerLayoutType", [](DeviceFixture& f) { return f.device.SetSignalLayerLayoutType(2); }},
        {"SetPortType", [](DeviceFixture& f) { return f.device.SetPortType(f.port, 7); }},
        {"SetPrcName", [](DeviceFixture& f) { return f.device.SetPrcName("Stage left"); }},
        {"SetDynaGamutLumaPercent", [](DeviceFixture& f) { return f.device.SetDynaGamutLumaPercent(4, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture ends with the flag cleared, so no further clearing is needed before the
        // change.
        DeviceFixture f;
        EXPECT_TRUE(c.change(f));
        EXPECT_FALSE(f.device.TakeModified(false));
    }
}

// The modified flag: SetModified reports a change, TakeModified with the
// clear flag reads and clears in one step.
TEST(DeviceBase, ModifiedFlagIsSetOnceAndTakenWithClear)
{
    CProcessorW7M device(Id(1), 0);
    // True here also shows that a new device starts unmarked, because SetModified reports whether
    // the flag moved. The second call finds the flag set already and reports false.
    EXPECT_TRUE(device.SetModified(true));
    EXPECT_FALSE(device.SetModified(true));
    // Returns the flag as it was and leaves it cleared. The read after it, which does not clear,
    // sees false, and setting false on a clear flag is no change either.
    EXPECT_TRUE(device.TakeModified(true));
    EXPECT_FALSE(device.TakeModified(false));
    EXPECT_FALSE(device.SetModified(false));
}

// Interface query by text: the twelve project features are refused until a
// project is current; unknown, lower-case and null texts fail and leave the
// out pointer alone.
TEST(DeviceBase, QueryInterfaceFollowsTheTableAndTheCurrentProject)
{
    struct Row {
        const char* iid;
        bool needsProject;
        // Gives the address the query has to return. The cast goes to the interface first and to
        // void* second: with several base classes, each base part can lie at its own offset in the
        // object, so converting the device pointer straight to void* would give the address of
        // CDeviceBase and not that of the interface.
        std::function<void*(CDeviceBase&)> expected;
    };
    // Twelve rows need a project and eleven do not. The flag follows the query rules and not what
    // a project resets: IDynaGamut and INetwork are handed out without a project although
    // CreateProject resets values behind both.
    const std::vector<Row> rows{
        {tqiid::IPrcBasicData, false, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IPrcBasicData*>(&d)); }},
        {tqiid::IPrcStatusData, false, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IPrcStatusData*>(&d)); }},
        {tqiid::IRcvStatusData, false, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IRcvStatusData*>(&d)); }},
        {tqiid::ICabinetLibrary, false, [](CDeviceBase& d) { return static_cast<void*>(static_cast<ICabinetLibrary*>(&d)); }},
        {tqiid::IInputSignal, false, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IInputSignal*>(&d)); }},
        {tqiid::IOutputPort, false, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IOutputPort*>(&d)); }},
        {tqiid::IColorReplace, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IColorReplace*>(&d)); }},
        {tqiid::IPrismora, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IPrismora*>(&d)); }},
        {tqiid::IColorCurves, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IColorCurves*>(&d)); }},
        {tqiid::I3DLUT, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<I3DLUT*>(&d)); }},
        {tqiid::IScaler, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IScaler*>(&d)); }},
        {tqiid::ITestPattern, false, [](CDeviceBase& d) { return static_cast<void*>(static_cast<ITestPattern*>(&d)); }},
        {tqiid::IFreeze, false, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IFreeze*>(&d)); }},
        {tqiid::IBlackout, false, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IBlackout*>(&d)); }},
        {tqiid::IGlobalColor, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IGlobalColor*>(&d)); }},
        {tqiid::INetwork, false, [](CDeviceBase& d) { return static_cast<void*>(static_cast<INetwork*>(&d)); }},
        {tqiid::IFailover, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IFailover*>(&d)); }},
        {tqiid::IViewParam, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IViewParam*>(&d)); }},
        {tqiid::IPresetsParam, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IPresetsParam*>(&d)); }},
        {tqiid::ICabinetLayout, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<ICabinetLayout*>(&d)); }},
        {tqiid::IHealthSetting, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IHealthSetting*>(&d)); }},
        {tqiid::IVRAX, true, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IVRAX*>(&d)); }},
        {tqiid::IDynaGamut, false, [](CDeviceBase& d) { return static_cast<void*>(static_cast<IDynaGamut*>(&d)); }},
    };
    // 12 plus 11 rows. A row lost in an edit would otherwise go unnoticed, since the loop checks
    // only the rows it finds.
    ASSERT_EQ(rows.size(), 23u);

    // Built bare and not through the fixture, because the fixture creates a project and the
    // refusals can be seen only before one is current.
    CProcessorW7j device(Id(7), 1);
    // The order of the two passes matters: the project made in the second pass stays current, so
    // the pass without a project has to come first. The checks after the loop therefore run with a
    // project as well.
    for (bool withProject : {false, true}) {
        if (withProject) {
            SNewProjectParam project;
            project.projectId = Id(0x77);
            ASSERT_TRUE(device.CreateProject(project));
        }
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.iid) + (withProject ? " with project" : " without project"));
            void* out = &device;  // a marker the refusals must leave alone
            // A row that needs no project is granted in both passes; one that does, such as
            // IScaler, is refused in the first and granted in the second.
            const bool granted = withProject || !row.needsProject;
            EXPECT_EQ(device.QueryInterface(row.iid, &out), granted);
            // On a refusal the expected value is the marker itself, which shows that the query
            // neither stored a result nor reset the pointer to null.
            EXPECT_EQ(out, granted ? row.expected(device) : static_cast<void*>(&device));
        }
    }

    // Both the unknown id and the device's base id lead to the same IDeviceBase pointer, so a
    // caller can compare the two to tell whether it holds the same device. They are checked apart
    // from the rows above, which cover the features.
    void* out = nullptr;
    EXPECT_TRUE(device.QueryInterface(tqiid::IDUnknown, &out));
    EXPECT_EQ(out, static_cast<void*>(static_cast<IDeviceBase*>(&device)));
    out = nullptr;
    EXPECT_TRUE(device.QueryInterface(tqiid::IDeviceBase, &out));
    EXPECT_EQ(out, static_cast<void*>(static_cast<IDeviceBase*>(&device)));

    // The id text is compared with regard to case: the same id in lower case counts as unknown.
    std::string lower = tqiid::IPrcStatusData;
    // The cast to unsigned char is required because std::tolower has undefined behaviour for
    // negative values other than EOF, and plain char may be signed.
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    out = nullptr;
    EXPECT_FALSE(device.QueryInterface(lower.c_str(), &out));
    EXPECT_FALSE(device.QueryInterface("01DC769E-C7CE-401E-92D5-12345588132", &out));
    EXPECT_FALSE(device.QueryInterface("", &out));
    EXPECT_FALSE(device.QueryInterface(nullptr, &out));
    // One check covers the four refusals above: out was null before them, and none of them stored
    // anything.
    EXPECT_EQ(out, nullptr);
    // The id is a valid one here, so the refusal comes from the missing out pointer alone.
    EXPECT_FALSE(device.QueryInterface(tqiid::IPrcStatusData, nullptr));
}

// Copy, compare and differences accept no null or foreign argument and
// leave both devices alone.
TEST(DeviceBase, NullArgumentsChangeNothing)
{
    CProcessorW7M device(Id(1), 0);
    // A value other than the default, so that a copy from null that reset the device would show in
    // the last check.
    device.SetDynaOnOff(true);
    device.CopyTo(nullptr);
    EXPECT_FALSE(device.IsEqual(nullptr));
    // An empty list alone does not mean that two devices are equal: for null the list is empty
    // while IsEqual is false. Callers that need to tell the cases apart have to ask IsEqual.
    EXPECT_TRUE(device.GetDifferences(nullptr).empty());
    EXPECT_TRUE(device.GetDynaOnOff());
}

// CopyTo moves exactly the input signals, the view parameters and the
// dynamic gamut (and the cabinet layout); identity, kind, the modified flag
// and every other feature stay with the target.
TEST(DeviceBase, CopyToMovesExactlyTheEditableParts)
{
    DeviceFixture source;
    // A device of another class with its own id and type and without a project, so the test also
    // shows that copying works between the two processor classes and does not need a current
    // project on the target.
    CProcessorW7j target(Id(0x200), 9);
    SInputColorSpace space;
    space.enQuickSet = 4;
    ASSERT_TRUE(source.device.SetSignalColorspace(source.source, space));
    ASSERT_TRUE(source.device.SetCanvasSize(tqmodel::PackPair(3840, 2160)));
    ASSERT_TRUE(source.device.SetDynaOnOff(true));
    // Not copied:
    ASSERT_TRUE(source.device.SetFreeze(true));
    // These values differ from the defaults, as the ASSERT on the reported change confirms. That
    // is what makes their absence from the target meaningful later.
    ASSERT_TRUE(source.device.SetGamma(2.8));
    ASSERT_TRUE(source.device.SetPrcName("Source"));
    // Makes sure the source is marked whatever the setters above did, so that the clear flag on
    // the target at the end shows that CopyTo neither copies the mark nor sets one.
    source.device.SetModified(true);

    // Without this check the equality after the copy could hold for devices that were equal from
    // the start.
    EXPECT_FALSE(source.device.IsEqual(&target));
    source.device.CopyTo(&target);
    // Equality holds in both directions although freeze, gamma, name, id and class still differ:
    // IsEqual and GetDifferences look only at the parts that CopyTo moves. An equal result
    // therefore says nothing about the other features.
    EXPECT_TRUE(source.device.IsEqual(&target));
    EXPECT_TRUE(target.IsEqual(&source.device));
    EXPECT_TRUE(source.device.GetDifferences(&target).empty());

    // The test gave the target no input source of its own, so finding the setting under the
    // source's mask shows that the copy brings the input records along and does not merely update
    // existing ones.
    EXPECT_EQ(target.GetSignalColorspace(source.source).enQuickSet, 4);
    EXPECT_EQ(target.GetCanvasSize(), tqmodel::PackPair(3840, 2160));
    EXPECT_TRUE(target.GetDynaOnOff());

    EXPECT_FALSE(target.GetFreeze());
    EXPECT_NE(target.GetGamma(), 2.8);
    // "Processor" is the name the target was created with; the processor type 22 further down
    // likewise comes with its class, since the constructor call passes only the id and the device
    // type 9.
    EXPECT_EQ(target.GetPrcName(), "Processor");
    EXPECT_EQ(target.GetDeviceId(), Id(0x200));
    EXPECT_EQ(target.GetDeviceType(), 9);
    EXPECT_EQ(target.GetProcessorType(), 22);
    EXPECT_FALSE(target.TakeModified(false));
}

// The difference list runs input signals, cabinet layout, view parameters,
// dynamic gamut, and each entry carries the other device's value.
TEST(DeviceBase, DifferencesComeInFeatureOrderWithTheOtherDevicesValues)
{
    // Both fixtures are built alike and use the same ids, so they start without differences. The
    // four edits to theirs below are then the only possible source of entries.
    DeviceFixture mine;
    DeviceFixture theirs;
    SSignalFormat format;
    format.eColorFormat = 3;
    ASSERT_TRUE(theirs.device.SetSignalFormat(theirs.source, format));
    // The position is changed on a cabinet that both devices hold under the same id, which makes
    // the difference a single position entry and not a cabinet added or removed.
    ASSERT_TRUE(theirs.device.SetCabinetPosition(theirs.cabinet, tqmodel::PackPair(640, 0)));
    ASSERT_TRUE(theirs.device.SetHDREnable(true));
    SDynaColorSpace space;
    space.enQuickSet = 1;
    ASSERT_TRUE(theirs.device.SetDynaColorSpace(space));

    // The direction matters: the list is asked of mine and carries the values of theirs, as the
    // steps that would bring mine in line. Swapping the two devices would give the old values
    // instead.
    const SDeviceCommandList list = mine.device.GetDifferences(&theirs.device);
    std::vector<int32_t> codes;
    for (const SDeviceCommand& command : list)
        codes.push_back(command.code);
    // An ASSERT, because the indexed checks below would read outside the vector if fewer than four
    // entries came back.
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0], kCmdSignalFormat);
    EXPECT_EQ(codes[1], 82);  // a cabinet's position
    // The view parameter entry is held to the range 54 to 61 and the dynamic gamut entry to 115 or
    // more. The test thus fixes the order of the features and leaves the exact code within those
    // two open.
    EXPECT_GE(codes[2], 54);
    EXPECT_LE(codes[2], 61);
    EXPECT_GE(codes[3], 115);
    // Checked with ASSERT before the next line dereferences the result, so an entry of another
    // kind ends the test and does not crash it.
    ASSERT_NE(list[0].As<SSignalFormatCommand>(), nullptr);
    EXPECT_EQ(list[0].As<SSignalFormatCommand>()->eColorFormat, 3);
    EXPECT_FALSE(mine.device.IsEqual(&theirs.device));
}

// CreateProject makes the project current and starts the project features
// afresh, leaving freeze, blackout and VRAX; it marks nothing.
TEST(DeviceBase, CreateProjectResetsTheProjectFeaturesOnly)
{
    // The fixture already has a current project, so the creation below replaces one. The setters
    // that follow are wrapped in ASSERT_TRUE to prove that each value really left its default;
    // otherwise finding the default afterwards would say nothing about a reset.
    DeviceFixture f;
    ASSERT_TRUE(f.device.AddSignalLayer(f.layer, f.Layer()));
    ASSERT_TRUE(f.device.SetNetworkPortColor(f.port, SPortColor{1, 2, 3, 4}));
    ASSERT_TRUE(f.device.SetGamma(2.9));
    ASSERT_TRUE(f.device.SetScalerEnable(false));
    ASSERT_TRUE(f.device.SetPresetName(1, "P"));
    ASSERT_TRUE(f.device.SetDynaOnOff(true));
    ASSERT_TRUE(f.device.SetAdditionalVideoDelay(4));
    ASSERT_TRUE(f.device.SetFreeze(true));
    ASSERT_TRUE(f.device.SetBlackout(true));
    ASSERT_TRUE(f.device.SetVRAXStatus(true));
    ASSERT_TRUE(f.device.SetColorReplaceEnable(true));
    // The edits above have marked the device. Clearing the flag here lets the last check of the
    // test show that CreateProject itself marks nothing.
    f.device.TakeModified(true);

    SNewProjectParam project;
    project.projectId = Id(0xABC);
    project.projectName = "Second";
    // Values from here on differ from what a reset would leave, so the test can tell a feature
    // that took its value from the parameters from one that was merely reset.
    project.canvasSelectItem = 3;
    project.canvasWidth = 1920;
    project.canvasHeight = 1080;
    project.bHDREnable = true;
    project.failoverRole = 2;
    EXPECT_TRUE(f.device.CreateProject(project));

    // The new project is current at once, and its record can be looked up by the same id.
    EXPECT_EQ(f.device.GetCurProjectId(), Id(0xABC));
    EXPECT_EQ(f.device.GetProjectInfo(Id(0xABC)).projectName, "Second");
    SignalLayerList layers;
    f.device.GetSignalLayerList(layers);
    EXPECT_TRUE(layers.empty());
    // The port itself is kept and only its colour is reset: red goes from the 1 set above back to
    // its default of 193.
    EXPECT_EQ(f.device.GetNetworkPortColor(f.port).r, 193);
    EXPECT_NE(f.device.GetGamma(), 2.9);
    EXPECT_TRUE(f.device.GetScalerEnable());
    EXPECT_FALSE(f.device.IsPresetValid(1));
    // Not only the validity of the preset slot is checked but also its name, since "P" was set
    // without a preset being saved.
    EXPECT_EQ(f.device.GetPresetInfo(1).sName, "");
    EXPECT_FALSE(f.device.GetDynaOnOff());
    EXPECT_EQ(f.device.GetAdditionalVideoDelay(), 0);
    EXPECT_FALSE(f.device.GetColorReplaceEnable());
    // These four features are reset and then given the values of the new project, so they hold
    // neither the defaults nor the old state. Width and height arrive as separate fields and are
    // read back as one packed pair.
    EXPECT_EQ(f.device.GetCanvasSelectItem(), 3);
    EXPECT_EQ(f.device.GetCanvasSize(), tqmodel::PackPair(1920, 1080));
    EXPECT_TRUE(f.device.GetHDREnable());
    EXPECT_EQ(f.device.GetFailOverRole(), 2);
    // Untouched:
    EXPECT_TRUE(f.device.GetFreeze());
    EXPECT_TRUE(f.device.GetBlackout());
    // VRAX keeps its state although its interface is handed out only while a project is current.
    // Needing a project for the query and being reset by a new one are separate rules.
    EXPECT_TRUE(f.device.GetVRAXStatus());
    EXPECT_FALSE(f.device.TakeModified(false));
}

// CreateProject clears every backup of the kind the project uses, then
// applies its pairs by global port index.
TEST(DeviceBase, CreateProjectAppliesPortAndFibreBackupPairs)
{
    DeviceFixture f;
    // Sets the roles the wrong way round on purpose: port backs up port2. The project below asks
    // for the opposite, so the test sees both the removal of the old backup and the creation of
    // the new one.
    ASSERT_TRUE(f.device.SetPortBackup(f.port, true, f.port2));

    SNewProjectParam ports;
    ports.projectId = Id(0xA1);
    // The first number is the backup and the last one its primary, both as positions in the
    // fixture's port list. {1, true, 0} therefore makes port2 a backup of port, as the three
    // checks below confirm.
    ports.portBackupPairs = {SBackupPair{1, true, 0}};
    ASSERT_TRUE(f.device.CreateProject(ports));
    EXPECT_FALSE(f.device.IsPortBackup(f.port));
    EXPECT_TRUE(f.device.IsPortBackup(f.port2));
    EXPECT_EQ(f.device.GetPortPrimary(f.port2), f.port);

    SNewProjectParam fibres;
    fibres.projectId = Id(0xA2);
    // Selects fibres and not ports as the kind of backup, and with it which pair list is used.
    // Index 0 is the fixture's only fibre, so the pair names it on both sides; the check looks
    // just at its backup state.
    fibres.bBackupByFiber = true;
    fibres.fiberBackupPairs = {SBackupPair{0, true, 0}};
    ASSERT_TRUE(f.device.CreateProject(fibres));
    EXPECT_TRUE(f.device.IsFiberBackup(f.fiber));

    SNewProjectParam none;
    none.projectId = Id(0xA3);
    // The flag has to be set even though no pairs follow, because the clearing applies to the kind
    // of backup the project uses. With an empty list the step ends after the clearing, and the
    // fibre backup of the previous project is gone.
    none.bBackupByFiber = true;
    ASSERT_TRUE(f.device.CreateProject(none));
    EXPECT_FALSE(f.device.IsFiberBackup(f.fiber));
}

// Archives that cannot be written or read report failure and change nothing.
TEST(DeviceBase, ProjectFileOperationsReportFailure)
{
    DeviceFixture f;
    SProjectFileOptions options;
    // Below a plain file nothing can be made, not even by root.
    tqtest::TempDir dir;
    const std::string file = dir.Path() + "/file";
    // The stream is a temporary that closes at the end of this statement, so the file exists on
    // disk before the save is tried.
    std::ofstream(file) << "x";
    EXPECT_FALSE(f.device.SaveProject(file + "/p.capf", true, 0, options));
    EXPECT_FALSE(f.device.LoadProject(file + "/p.capf", options, true));
    // A failed load must leave no trace: preset slot 0 has not become valid, and the device,
    // unmarked since the fixture was built, has not been marked by either attempt.
    EXPECT_FALSE(f.device.IsPresetValid(0));
    EXPECT_FALSE(f.device.TakeModified(false));
    EXPECT_TRUE(f.device.Reserved15());
    EXPECT_TRUE(f.device.Reserved26());
}
