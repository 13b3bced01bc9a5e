/*
 * Joins the feature interfaces in one class whose calls fan out to privately owned feature
 * objects. A client reaches an interface through QueryInterface and calls a setter; the setter's
 * "changed" result passes back through Marked, which can raise the modified flag, and TakeModified
 * later collects it. Next to the interfaces stand device operations for project archives, presets,
 * cabinet layouts, cube text and pictures. Id, kind and the modified flag live in the device
 * itself, while the settings live in the features, which exist exactly as long as the device does.
 */
#pragma once
// The model of one processor: identity, kind, the modified flag and one
// feature object behind each feature interface. Almost every feature
// operation goes to the same operation of its feature object; the device
// adds the marking of itself as modified (DeviceMarking.h) and the few
// operations that combine several features. The device has no lock of its
// own: each feature object guards itself, and the device never holds two
// feature locks at once.
#include <atomic>
#include <memory>
#include <mutex>

#include "VelmoraTQModel/I3DLUT.h"
#include "VelmoraTQModel/IBlackout.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IColorCurves.h"
#include "VelmoraTQModel/IColorReplace.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDynaGamut.h"
#include "VelmoraTQModel/IFailover.h"
#include "VelmoraTQModel/IFreeze.h"
#include "VelmoraTQModel/IGlobalColor.h"
#include "VelmoraTQModel/IHealthSetting.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IPresetsParam.h"
#include "VelmoraTQModel/IPrismora.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/IScaler.h"
#include "VelmoraTQModel/ITestPattern.h"
#include "VelmoraTQModel/IVRAX.h"
#include "VelmoraTQModel/IViewParam.h"

namespace tinyxml2 {
class XMLDocument;
}
// Used below only by reference, so the declaration is enough and users of this header are spared
// the archive helper's own header.
class CArchiveHelper;
namespace tqproject {
class CParsedXml;
}
// The feature classes stay incomplete here. A unique_ptr member allows that as long as the
// constructor and destructor are defined where the classes are complete; making either one inline
// in this header would stop it from compiling.
class CPrcBasicData;
class CPrcStatusData;
class CRcvStatusData;
class CRcvStatusRefresh;
class CInputSignal;
class COutputPort;
class CCabinetLibraryData;
class CColorReplace;
class CPrismora;
class CColorCurves;
class C3DLUT;
class CScaler;
class CTestPattern;
class CFreeze;
class CBlackout;
class CGlobalColor;
class CNetwork;
class CFailover;
class CViewParam;
class CCabinetLayout;
class CPresetsParam;
class CHealthSetting;
class CVRAX;
class CDynaGamut;

// One object stands behind all the interfaces, so pointers to different interfaces may differ in
// address and still mean the same device. A new interface needs a base here, a feature member, its
// creation and reset in the constructor and destructor, and a row in kInterfaces; without the row
// QueryInterface returns false for it. If two bases declare the same name with the same
// parameters, a single override here serves both.
class CDeviceBase : public IDeviceBase,
                    public IPrcBasicData,
                    public IPrcStatusData,
                    public IRcvStatusData,
                    public IInputSignal,
                    public IOutputPort,
                    public ICabinetLibrary,
                    public IColorReplace,
                    public IPrismora,
                    public IColorCurves,
                    public I3DLUT,
                    public IScaler,
                    public ITestPattern,
                    public IFreeze,
                    public IBlackout,
                    public IGlobalColor,
                    public INetwork,
                    public IFailover,
                    public IViewParam,
                    public ICabinetLayout,
                    public IPresetsParam,
                    public IHealthSetting,
                    public IVRAX,
                    public IDynaGamut {
public:
    // Creates every feature object, so the forwarding operations can use the members without
    // testing for null.
    CDeviceBase();
    ~CDeviceBase() override;
    // A copy could not share the features, since each has one owner, and the layout and the
    // refresh refer to the features of their own device. CopyTo transfers contents between two
    // existing devices instead.
    CDeviceBase(const CDeviceBase&) = delete;
    CDeviceBase& operator=(const CDeviceBase&) = delete;

    // IDeviceBase
    bool QueryInterface(const char* iid, void** out) override;
    // Changes the target, not this device. Parts not copied, such as presets, network and global
    // color, keep the target's own values.
    void CopyTo(IDeviceBase* target) override;
    bool IsEqual(IDeviceBase* other) override;
    // The result is a list of commands in a fixed order, input signals first and dynamic gamut
    // last. The argument is the device compared against, and neither device is changed.
    SDeviceCommandList GetDifferences(IDeviceBase* other) override;
    // Does not free the device and counts no references. Pointers from QueryInterface therefore
    // have no lifetime of their own: they end when the owner destroys the device.
    void Release() override {}
    // Has no effect, so calling it or leaving it out makes no difference.
    void Reserved6() override {}
    // Gives no result, so success cannot be read from the call. The signed 32-bit size limits a
    // buffer to 2147483647 bytes.
    void LoadProjectFromBuffer(const uint8_t* bytes, int32_t size) override;
    bool SaveProject(const std::string& path, bool withPresets, int64_t unused,
                     const SProjectFileOptions& options) override;
    bool LoadProject(const std::string& path, const SProjectFileOptions& options, bool withPresets) override;
    SUUID GetDeviceId() override { return m_id; }
    // Writes the id without a lock, so it belongs to the setup of a device, before other threads
    // can read it. It does not raise the modified flag.
    void SetDeviceId(const SUUID& id) override { m_id = id; }
    // The kind stored by SetDeviceKind, 0 until a processor model sets it. It fits in one byte and
    // is separate from GetProcessorType, which deals in a full 32-bit value.
    uint8_t GetDeviceType() override { return m_kind; }
    bool LoadCabinetLayoutFile(const std::string& path) override;
    bool SaveCabinetLayoutFile(const std::string& path) override;
    // Answers true without doing any work, so the result says nothing about the state of the
    // device.
    bool Reserved15() override { return true; }
    bool Reserved16() override { return true; }
    bool ImportCabinetPackage(const std::string& path) override;
    // Passing true takes the flag away, so with two clients that both clear, only one sees a given
    // change. Pass false to look without consuming it.
    bool TakeModified(bool clear) override;
    // The result means "the flag changed", not "success": setting the value it already has returns
    // false.
    bool SetModified(bool value) override;
    bool SaveColorGamutXml(const std::string& path) override;
    bool LoadColorGamutXml(const std::string& path) override;
    bool SaveParamListXml(const std::string& path) override;
    bool LoadParamListXml(const std::string& path) override;
    bool RenameProjectArchive(const std::string& path, const std::string& newName) override;
    bool Reserved26() override { return true; }

    // IPrcBasicData
    int32_t GetProcessorType() override;
    void SetProcessorType(int32_t type) override;
    void SetMacAddress(std::string mac) override;
    std::string GetMacAddress() override;
    void SetFirmwareList(const std::vector<SPrcFirmwareInfo>& list) override;
    void GetFirmwareList(std::vector<SPrcFirmwareInfo>& list) override;
    void SetCapability(SPrcCapability capability) override;
    SPrcCapability GetCapability() override;
    // Count and entry are fetched by separate calls, with no lock held between them, so the list
    // can change in the middle of a loop. GetFirmwareList fetches everything in one call.
    int32_t GetFirmwareCount() override;
    SPrcFirmwareInfo GetFirmwareAt(int32_t index) override;
    void SetPreviewAddress(std::string address) override;
    std::string GetPreviewAddress() override;
    SCanvasLimits GetCanvasLimits() override;
    void SetRunInfo(uint64_t info) override;
    uint64_t GetRunInfo() override;
    bool SetFrameRate(double rate) override;
    double GetFrameRate() override;
    bool AddFirmwareInfos(std::vector<SPrcFirmwareInfo> list) override;
    bool RemoveBoardFirmware(const SBoardMask& board) override;
    // IPrcStatusData
    bool SetPrcName(const std::string& name) override;
    std::string GetPrcName() override;
    void SetTemperatures(const std::vector<SPrcTemperature>& list) override;
    bool UpdateTemperature(const SPrcTemperature& reading) override;
    void GetTemperatures(std::vector<SPrcTemperature>& list) override;
    // Decides what QueryInterface gives out: with a null id, interfaces such as ICabinetLayout,
    // IGlobalColor and IPresetsParam are refused until a real id is set.
    bool SetCurProjectId(const SUUID& id) override;
    SUUID GetCurProjectId() override;
    void SetProjectMap(const std::map<SUUID, SProjectInfo>& map) override;
    void GetProjectMap(std::map<SUUID, SProjectInfo>& map) override;
    bool AddProject(const SUUID& id, const SProjectInfo& info) override;
    bool SetProjectInfo(const SUUID& id, const SProjectInfo& info) override;
    SProjectInfo GetProjectInfo(const SUUID& id) override;
    // Declared with the processor status but carried out across many features. These are reset in
    // place, not replaced, so interface pointers obtained earlier stay valid and show the new
    // project's values. The result is true in every case.
    bool CreateProject(const SNewProjectParam& param) override;
    bool RemoveProject(const SUUID& id) override;
    bool SetProjectName(const SUUID& id, const std::string& name) override;
    void SetProjectModifyTime(const SUUID& id, const SDateTime& time) override;
    void SetNetworkParam(const SPrcNetworkParam& param) override;
    SPrcNetworkParam GetNetworkParam() override;
    void SetCabinetRearLed(bool on) override;
    bool IsCabinetRearLed() override;
    void SetOnlyRearIndicator(bool on) override;
    bool IsOnlyRearIndicator() override;
    void SetLogLimits(uint64_t limits) override;
    uint64_t GetLogLimits() override;
    bool AppendHistoryLog(const std::string& line) override;
    void SetHistoryLog(const std::vector<std::string>& log) override;
    void GetHistoryLog(std::vector<std::string>& log) override;
    bool SetTranscInfo(const std::vector<STranscInfo>& list) override;
    void GetTranscInfo(std::vector<STranscInfo>& list) override;
    bool IsOtherSoftwareConnected() override;
    bool SetOtherSoftwareConnected(bool on) override;
    SGenlockInfo GetCurGenlockSource() override;
    bool SetCurGenlockSource(const SGenlockInfo& source) override;
    bool GetCabinetMaxBrightMap(std::map<int32_t, int32_t>& map) override;
    bool SetCabinetMaxBrightMap(const std::map<int32_t, int32_t>& map) override;
    void ClearPrcStatus() override;
    void ResetUpgradeProgress() override;
    void SetExtraValue(int32_t value) override;
    int32_t GetExtraValue() override;
    bool SetUpgradeFilePath(const std::string& path) override;
    void GetUpgradeFilePath(std::string& path) override;
    bool SetUpgradeItems(const std::vector<SPrcUpgradeInfo>& items) override;
    void SetAllUpgradeItemsSelected(bool selected) override;
    void SetAllUpgradeItemsFlag(bool flag) override;
    bool SetUpgradeItemState(const SPrcUpgradeInfo& item, const SUpgradeItemState& state) override;
    void GetUpgradeItemState(const SPrcUpgradeInfo& item, SUpgradeItemState& state) override;
    void GetUpgradeItems(std::map<SPrcUpgradeInfo, SUpgradeItemState>& items) override;
    bool IsUpgradeFinished() override;
    void SetUpgradeState(const SUpgradeState& state) override;
    SUpgradeState GetUpgradeState() override;
    bool SetUpgrading(bool on) override;
    bool IsUpgrading() override;
    bool SetUpgradePercent(int32_t percent) override;
    int32_t GetUpgradePercent() override;
    bool SetUpgradeDone(bool done) override;
    bool IsUpgradeDone() override;
    bool SetTransferring(bool on) override;
    bool IsTransferring() override;
    bool TakeUpgradeChanged() override;
    bool ResetAllFeatures() override;
    // Puts the features back without making a project: the project list and the current id stay as
    // they are. The result is true in every case.
    bool ResetFeatures() override;
    // IRcvStatusData
    void ClearPortRcvStatus(int32_t globalPortIndex) override;
    // Card records outlive a change of project: neither CreateProject nor ResetFeatures clears
    // them, so a caller who wants them gone has to ask.
    void ClearRcvStatus() override;
    bool SetRcvStatus(const SOutputMask& port, const SReceiverStatus& status) override;
    bool UpdateRcvStatusList(RcvStatusArray list) override;
    bool RemoveRcvStatus(const SOutputMask& port, int32_t index) override;
    bool RemoveRcvStatusList(const RcvCardKeyList& keys) override;
    bool SetRcvStatusList(const RcvStatusArray& list) override;
    void GetRcvStatusArray(RcvStatusArray& out) override;
    void GetRcvStatusList(RcvStatusMap& out) override;
    bool SetPortRcvStatusMap(const SOutputMask& port, const RcvStatusPortMap& cards) override;
    void GetPortRcvStatusMap(const SOutputMask& port, RcvStatusPortMap& out) override;
    // Same question as GetRcvStatus, with the port named by its global index. Both report through
    // the bool whether to rely on out, so test it before reading the record.
    bool GetRcvStatusByIndex(int32_t globalPortIndex, int32_t index, SReceiverStatus& out) override;
    bool GetRcvStatus(const SOutputMask& port, int32_t index, SReceiverStatus& out) override;
    int32_t ConvertRcvIndex(int32_t portIndex, int32_t index) override;
    bool SetBeaconEnable(const SOutputMask& port, int32_t index, bool on) override;
    bool SetRcvTestMode(const SOutputMask& port, int32_t index, ERcvTestMode mode, float frameRate) override;
    bool SetRcvCaliMode(const SOutputMask& port, int32_t index, ERcvCaliMode mode) override;
    bool SetAllRcvCaliMode(ERcvCaliMode mode) override;
    bool SetOSDEnable(const SOutputMask& port, int32_t index, bool on) override;
    bool SetLargeFont(const SOutputMask& port, int32_t index, bool on) override;
    bool SetRcvColorGamut(const SOutputMask& port, int32_t index, const SPColorGamutInfo& origin, const SPColorGamutInfo& after) override;
    bool ClearCableError(const SOutputMask& port) override;
    bool SetRcvUpgradeStatus(const SOutputMask& port, int32_t index, const SRcvUpgradeStatus& status) override;
    bool SetRcvUpgradeCurStatus(const SOutputMask& port, int32_t index, int32_t curStatus) override;
    bool ResetAllRcvUpgradeStatus() override;
    bool SetCurBrightness(const SOutputMask& port, int32_t index, float brightness) override;
    bool SetModuleInfo(const SOutputMask& port, int32_t index, int32_t moduleKey, SPModuleInfo module) override;
    bool SetModuleColorGamut(bool after, const SOutputMask& port, int32_t index, int32_t jxIndex, int32_t inIndex, const SPColorGamutInfo& gamut) override;
    bool GetAdvSeamEnable() override;
    bool SetAllAdvSeamEnable(bool on) override;
    int32_t GetRcvStatusCount() override;
    int32_t GetPortRcvStatusCount(const SOutputMask& port) override;
    // IInputSignal
    bool SetReferenceIn(const SReferenceIn& reference) override;
    SReferenceIn GetReferenceIn() override;
    bool SetInputSources(const InputSourceList& sources) override;
    void GetInputSources(InputSourceList& out) override;
    bool UpdateInputSource(const SInputSourceInfo& source) override;
    bool RemoveInputSource(const SSignalMask& mask) override;
    // Delivers the masks in one call, which avoids the gap between GetSignalMaskCount and
    // GetSignalMaskAt, where another thread may change the sources.
    void GetSignalMasks(SignalMaskList& out) override;
    int32_t GetSignalMaskCount() override;
    SSignalMask GetSignalMaskAt(int32_t index) override;
    SInputSourceInfo GetInputSource(const SSignalMask& mask) override;
    bool IsSignalConnected(const SSignalMask& mask) override;
    bool SetSignalConnected(const SSignalMask& mask, bool connected) override;
    SInputSourceStatus GetSignalStatus(const SSignalMask& mask) override;
    bool SetSignalEDID(const SSignalMask& mask, const SSignalEDID& edid) override;
    SSignalEDID GetSignalEDID(const SSignalMask& mask) override;
    bool SetSignalEDIDRange(const SSignalMask& mask, const SSignalEDIDRange& range) override;
    SSignalEDIDRange GetSignalEDIDRange(const SSignalMask& mask) override;
    bool SetSignalFormat(const SSignalMask& mask, const SSignalFormat& format) override;
    SSignalFormat GetSignalFormat(const SSignalMask& mask) override;
    bool SetSignalColorAdjust(const SSignalMask& mask, const SColorAdjustInfo& adjust) override;
    SColorAdjustInfo GetSignalColorAdjust(const SSignalMask& mask) override;
    bool SetSignalHightlight(const SSignalMask& mask, const SColorHighlight& highlight) override;
    SColorHighlight GetSignalHightlight(const SSignalMask& mask) override;
    bool SetSignalShadow(const SSignalMask& mask, const SColorShadow& shadow) override;
    SColorShadow GetSignalShadow(const SSignalMask& mask) override;
    bool SetSignalBalance(const SSignalMask& mask, const SSignalBalance& balance) override;
    SSignalBalance GetSignalBalance(const SSignalMask& mask) override;
    bool SetSignalLowLatency(const SSignalMask& mask, bool lowLatency) override;
    bool GetSignalLowLatency(const SSignalMask& mask) override;
    bool SetSignalColorspace(const SSignalMask& mask, const SInputColorSpace& space) override;
    SInputColorSpace GetSignalColorspace(const SSignalMask& mask) override;
    bool SetSignalLayerLayoutType(int32_t layoutType) override;
    int32_t GetSignalLayerLayoutType() override;
    bool SetViewportRect(const SSignalMask& mask, const SViewportRect& rect) override;
    SViewportRect GetViewportRect(const SSignalMask& mask) override;
    bool SetViewportType(const SSignalMask& mask, int32_t type) override;
    int32_t GetViewportType(const SSignalMask& mask) override;
    bool SetSignalCropSwitch(const SSignalMask& mask, bool crop) override;
    bool GetSignalCropSwitch(const SSignalMask& mask) override;
    void GetLayerDisplayRects(const SSignalMask& mask, LayerDisplayRectMap& out) override;
    bool SetGlobalHDRInfo(const SGlobalHDRInfo& info) override;
    SGlobalHDRInfo GetGlobalHDRInfo() override;
    bool AddSignalLayer(const SUUID& id, const SSignalLayer& layer) override;
    SSignalLayer GetSignalLayer(const SUUID& id) override;
    bool DeleteSignalLayer(const SUUID& id) override;
    bool ClearSignalLayers() override;
    bool GetSignalLayerList(SignalLayerList& out) override;
    bool SetSignalLayerScaler(const SUUID& id, const SScalerRect& rect) override;
    SScalerRect GetSignalLayerScaler(const SUUID& id) override;
    bool SetSignalLayerAspectRatio(const SUUID& id, int32_t ratio) override;
    int32_t GetSignalLayerAspectRatio(const SUUID& id) override;
    SSignalMask GetLayerInputSource(const SUUID& id) override;
    bool SetSignalLayerZOrder(const SUUID& id, int32_t zValue) override;
    int32_t GetSignalLayerZOrder(const SUUID& id) override;
    bool LockSignalLayer(const SUUID& id, bool lock) override;
    bool IsSignalLayerLocked(const SUUID& id) override;
    bool SetLayerInputSource(const SUUID& id, const SSignalMask& mask) override;
    // IOutputPort
    bool SetOutputPortList(const OutputPortList& ports) override;
    bool GetOutputPortMap(OutputPortMap& out) override;
    bool GetOutputPortInfo(const SOutputMask& mask, SOutputPortInfo& out) override;
    int32_t GetPortMaskCount() override;
    int32_t GetNextGlobalPortIndex() override;
    // Expects a position from 0 to GetPortMaskCount() - 1. That is not the global index of the
    // port, which GetPortMaskByGlobalIndex takes.
    SOutputMask GetPortMaskAt(int32_t index) override;
    SOutputMask GetPortMaskByGlobalIndex(int32_t globalIndex) override;
    bool SetPortType(const SOutputMask& mask, int32_t type) override;
    int32_t GetPortType(const SOutputMask& mask) override;
    bool SetPortConnected(const SOutputMask& mask, bool connected) override;
    bool IsPortConnected(const SOutputMask& mask) override;
    // The primary only has a meaning together with backup = true; when clearing a backup the
    // device itself passes an empty mask.
    bool SetPortBackup(const SOutputMask& mask, bool backup, const SOutputMask& primary) override;
    bool IsPortBackup(const SOutputMask& mask) override;
    SOutputMask GetPortPrimary(const SOutputMask& mask) override;
    bool SetNetworkPortColor(const SOutputMask& mask, const SPortColor& color) override;
    SPortColor GetNetworkPortColor(const SOutputMask& mask) override;
    bool SetNetworkPortOrder(const SOutputMask& mask, bool order) override;
    bool GetNetworkPortOrder(const SOutputMask& mask) override;
    bool SetPortTransmitRate(const SOutputMask& mask, double rate) override;
    double GetPortTransmitRate(const SOutputMask& mask) override;
    // Takes the index by which a project's fiber backup pairs name a fiber, and gives the mask
    // that the other fiber operations expect.
    SOutputMask GetFiberMaskByIndex(int32_t globalIndex) override;
    bool SetFiberPortList(const FiberPortList& fibers) override;
    SFiberPortInfo GetFiberPortInfo(const SOutputMask& mask) override;
    // The keys of the map are the fiber masks themselves, so a key can be passed directly to
    // operations such as SetFiberBackup.
    bool GetFiberPortMap(FiberPortMap& out) override;
    bool SetFiberConnected(const SOutputMask& mask, bool connected) override;
    // Setting up a new project clears the backup of every fiber before it applies its pairs, but
    // only when the project backs up by fiber.
    bool SetFiberBackup(const SOutputMask& mask, bool backup, const SOutputMask& primary) override;
    bool IsFiberBackup(const SOutputMask& mask) override;
    SOutputMask GetFiberPrimary(const SOutputMask& mask) override;
    // ICabinetLibrary
    bool Touch() override;
    // The cabinet library answers without a current project and is kept when a project is created,
    // so its packages are shared by the projects of the device.
    int32_t GetPackageCount() override;
    SCabinetPackInfo GetPackageAt(int32_t index) override;
    SCabinetPackInfo GetPackage(SUUID packId) override;
    // The package is passed by non-const reference, so the call is free to write to the caller's
    // object. Pass a copy if the original must stay unchanged.
    bool AddPackage(SCabinetPackInfo& package) override;
    bool DeletePackage(SUUID packId) override;
    bool ClearPackages() override;
    bool SetPackageZOrder(SUUID packId, int32_t order) override;
    int32_t GetPackageZOrder(SUUID packId) override;
    int32_t GetCabinetTypeCount() override;
    int32_t GetPackageTypeCount(SUUID packId) override;
    bool AddPackageParam(SCabinetParam param) override;
    // Type ids are unsigned in most of the library and signed in much of the layout interface. The
    // conversion is silent: 4294967295 here corresponds to -1 there.
    SCabinetParam GetPackageRecordAt(uint32_t typeId) override;
    SCabinetParam GetPackageRecordById(SUUID packId, uint32_t typeId) override;
    bool GetPackageMap(CabinetTypeMap& out) override;
    bool SelectParamPackage(uint32_t typeId, SUUID packId) override;
    bool SetCabinetTypeGamut(uint32_t typeId, SPColorGamutInfo gamut) override;
    uint64_t GetCabinetTypeSize(uint32_t typeId) override;
    int32_t Reserved() override;
    bool RestoreDefaultPackages() override;
    // IColorReplace
    bool SetColorReplaceEnable(bool enable) override;
    bool GetColorReplaceEnable() override;
    bool SetOriTargetColor(const SOriTargetColor& color) override;
    SOriTargetColor GetOriTargetColor() override;
    bool SetReplaceRule(const SReplaceRule& rule) override;
    SReplaceRule GetReplaceRule() override;
    bool SetColorReplaceShow(const SReplaceShow& show) override;
    SReplaceShow GetColorReplaceShow() override;
    // IPrismora
    bool SetPrismoraEnable(bool enable) override;
    bool GetPrismoraEnable() override;
    bool SetPrismoraList(const SPrismoraList& list) override;
    SPrismoraList GetPrismoraList() override;
    bool SetColorHSV(int32_t index, const SPrismoraHSV& color) override;
    SPrismoraHSV GetColorHSV(int32_t index) override;
    bool SetColorRGB(int32_t index, const SPrismoraRGB& color) override;
    SPrismoraRGB GetColorRGB(int32_t index) override;
    // IColorCurves
    bool SetColorCurvesEnable(bool enable) override;
    bool GetColorCurvesEnable() override;
    bool SetCurCurvesType(int32_t type) override;
    int32_t GetCurCurvesType() override;
    bool SetCurvePoints(int32_t type, const CurvePointList& points) override;
    CurvePointList GetCurvesPoints(int32_t type) override;
    bool SetCurCurvesLock(bool lock) override;
    bool GetCurCurvesLock() override;
    bool SetReferencePosition(const CurvePointList& points) override;
    CurvePointList GetReferencePosition() override;
    // Returns a vector by value, so the caller owns it and can alter it without any effect on the
    // device.
    std::vector<int32_t> GetCurvesTable(int32_t type, int32_t kind) override;
    // I3DLUT
    bool Set3DLUTEnable(bool enable) override;
    bool Get3DLUTEnable() override;
    bool Set3DLUTStrength(double strength) override;
    double Get3DLUTStrength() override;
    // The pointer carries no length, so the caller must supply as many entries as the LUT object
    // reads. A shorter array would be read past its end.
    bool Set3DLUTTable(const S3DLUTEntry* entries) override;
    // Passes on the LUT object's pointer unchanged. It comes without a count, and a lock the LUT
    // object may take inside the call no longer covers reading through it.
    S3DLUTEntry* Get3DLUTTable() override;
    bool Set3DLUTFileName(const std::string& name) override;
    std::string Get3DLUTFileName() override;
    bool Set3DLUTTitle(const std::string& title) override;
    std::string Get3DLUTTitle() override;
    // IScaler
    bool SetScalerEnable(bool enable) override;
    bool GetScalerEnable() override;
    bool SetViewportSize(const SAreaRect& viewport) override;
    SAreaRect GetViewportSize() override;
    bool SetZoomMode(int32_t mode) override;
    int32_t GetZoomMode() override;
    bool SetAspectRatio(int32_t ratio) override;
    int32_t GetAspectRatio() override;
    bool SetActiveAreaRect(const SAreaRect& area) override;
    SAreaRect GetActiveAreaRect() override;
    // ITestPattern
    bool SetTestPatternEnable(bool enable) override;
    bool GetTestPatternEnable() override;
    bool SetTestPatternType(int32_t type) override;
    int32_t GetTestPatternType() override;
    bool SetTestpatternFormat(uint64_t packed) override;
    uint64_t GetTestpatternFormat() override;
    std::string GetTestPatternPictureString() override;
    bool SetAdjustment(const STestPatternAdjustment& adjustment) override;
    STestPatternAdjustment GetAdjustment() override;
    bool SetCustomColor(const STestPatternColor& color) override;
    STestPatternColor GetCustomColor() override;
    // The data is given by pointer and length, not as a zero-terminated text, so picture bytes of
    // value 0 are part of it.
    bool SetTestPatternPicture(const uint8_t* bytes, uint64_t length) override;
    SharedBytes GetTestPatternPictureData() override;
    uint64_t GetTestPatternPictureSize() override;
    std::string GetTestPatternPictureDigest() override;
    // IFreeze
    bool SetFreeze(bool freeze) override;
    bool GetFreeze() override;
    // IBlackout
    bool SetBlackout(bool blackout) override;
    bool GetBlackout() override;
    bool SetBlackoutFadeTime(double seconds) override;
    double GetBlackoutFadeTime() override;
    // IGlobalColor
    bool SetGlobalBrightness(int32_t brightness) override;
    int32_t GetGlobalBrightness() override;
    bool SetBrightnessOverdrive(bool on) override;
    bool GetBrightnessOverdrive() override;
    bool SetColorTemperatureOnOff(bool on) override;
    bool GetColorTemperatureOnOff() override;
    bool SetGlobalColorTemperature(int32_t kelvin) override;
    int32_t GetGlobalColorTemperature() override;
    bool SetGamma(double gamma) override;
    double GetGamma() override;
    bool SetLightScience(uint16_t flags) override;
    uint16_t GetLightScience() override;
    bool SetColorGain(const SColorGain& gain) override;
    SColorGain GetColorGain() override;
    bool SetBrightnessAdjustType(uint64_t packed) override;
    uint64_t GetBrightnessAdjustType() override;
    bool SetGrayscaleOptimization(bool on) override;
    bool GetGrayscaleOptimization() override;
    bool SetThermalEffectRemoval(const SThermalEffectRemoval& value) override;
    SThermalEffectRemoval GetThermalEffectRemoval() override;
    bool SetPeakBrightness(uint64_t packed) override;
    uint64_t GetPeakBrightness() override;
    // INetwork
    bool SetVideoNetworkBitDepth(int32_t depth) override;
    int32_t GetVideoNetworkBitDepth() override;
    bool SetAdditionalVideoDelay(int32_t delay) override;
    int32_t GetAdditionalVideoDelay() override;
    bool SetGenlockSource(const SGenlockInfo& source) override;
    SGenlockInfo GetGenlockSource() override;
    bool SetGenLockFrameMulti(int32_t multiple) override;
    int32_t GetGenLockFrameMulti() override;
    bool SetPhaseOffset(const SPhaseOffset& offset) override;
    SPhaseOffset GetPhaseOffset() override;
    bool SetFramerateMulti(const SFramerateMulti& multi) override;
    SFramerateMulti GetFramerateMulti() override;
    bool SetFrameMultiplexing(const FrameInfoArray& frames) override;
    FrameInfoArray GetFrameMultiplexing() override;
    // The bytes are described by pointer and length, and the index names the frame.
    // GetFrameImageData, GetFrameImageSize and GetFrameImageDigest take the same index.
    bool SetFrameImage(int32_t index, const uint8_t* bytes, uint64_t length) override;
    std::string GetFrameImageDigest(int32_t index) override;
    SharedBytes GetFrameImageData(int32_t index) override;
    uint64_t GetFrameImageSize(int32_t index) override;
    std::vector<std::string> GetFrameImageDigestList() override;
    bool SetShutterSync(const SShutterSync& sync) override;
    SShutterSync GetShutterSync() override;
    bool SetLowLatency(bool lowLatency) override;
    bool GetLowLatency() override;
    bool SetVirtualPixels(const SVirtualPixels& pixels) override;
    SVirtualPixels GetVirtualPixels() override;
    bool Set3DInfo(const S3DInfo& info) override;
    S3DInfo Get3DInfo() override;
    // IFailover
    bool SetFailOverRole(int32_t role) override;
    int32_t GetFailOverRole() override;
    bool SetFailoverBehavior(int32_t behavior) override;
    int32_t GetFailoverBehavior() override;
    bool SetForbiddenVSyncSwitch(bool forbidden) override;
    bool GetForbiddenVSyncSwitch() override;
    // IViewParam
    bool SetCanvasSelectItem(int32_t item) override;
    int32_t GetCanvasSelectItem() override;
    // Expects width and height packed with tqmodel::PackPair(width, height), as CreateProject
    // does. A bare width is not a valid size.
    bool SetCanvasSize(uint64_t packed) override;
    uint64_t GetCanvasSize() override;
    bool SetBackgroundInfo(const SBackgroundInfo& info) override;
    SBackgroundInfo GetBackgroundInfo() override;
    bool SetBackgroundPicture(const uint8_t* bytes, uint64_t length) override;
    // Signed, while the sizes of the test pattern and frame pictures are unsigned. In a comparison
    // of the two the signed value is converted, so a -1 would count as the largest 64-bit number.
    int64_t GetBackgroundPictureSize() override;
    SharedBytes GetBackgroundPictureData() override;
    std::string GetBackgroundPictureDigest() override;
    bool SetGridInfo(const SGridInfo& grid) override;
    SGridInfo GetGridInfo() override;
    bool SetHDREnable(bool enable) override;
    bool GetHDREnable() override;
    bool SetCanvasEditEnable(bool enable) override;
    bool GetCanvasEditEnable() override;
    bool SetShowGroupName(bool show) override;
    bool GetShowGroupName() override;
    bool SetViewScaling(double scaling) override;
    double GetViewScaling() override;
    bool SetViewStartPos(uint64_t packed) override;
    uint64_t GetViewStartPos() override;
    // ICabinetLayout
    bool AddLayer(SLayerInfo layer) override;
    bool DeleteLayer(SUUID id) override;
    // Pairs with GetLayerAt for walking the layers by position. The layout can change between the
    // two calls; GetLayerList fetches all layers in one.
    int32_t GetLayerCount() override;
    SUUID GetLayerAt(int32_t index) override;
    SLayerInfo GetLayer(SUUID id) override;
    bool GetLayerList(LayerInfoList& out) override;
    bool SetLayerName(SUUID id, std::string name) override;
    std::string GetLayerName(SUUID id) override;
    bool SetLayerZOrder(SUUID id, int32_t zOrder) override;
    int32_t GetLayerZOrder(SUUID id) override;
    bool SetLayersShow(SUUID id, bool show) override;
    bool GetLayersShow(SUUID id) override;
    bool AddGroup(SGroupInfo group) override;
    bool DeleteGroup(SUUID id) override;
    bool ClearGroups() override;
    int32_t GetGroupCount() override;
    SUUID GetGroupAt(int32_t index) override;
    SGroupInfo GetGroup(SUUID id) override;
    void GetGroupList(GroupInfoList& out) override;
    bool SetGroupMarked(SUUID id, bool marked) override;
    bool GetGroupMarked(SUUID id) override;
    bool SetGroupName(SUUID id, std::string name) override;
    std::string GetGroupName(SUUID id) override;
    bool SetGroupColor(SUUID id, SGroupColor color) override;
    SGroupColor GetGroupColor(SUUID id) override;
    bool SetGroupLock(SUUID id, bool locked) override;
    bool GetGroupLock(SUUID id) override;
    bool SetGroupPositon(SUUID id, uint64_t position) override;
    uint64_t GetGroupPositon(SUUID id) override;
    bool SetGroupOverrideColor(SUUID id, SOverrideColor color) override;
    SOverrideColor GetGroupOverrideColor(SUUID id) override;
    bool SetGroupOverrideGain(SUUID id, SOverrideGain gain) override;
    SOverrideGain GetGroupOverrideGain(SUUID id) override;
    // Answers by cabinet what IRcvStatusData answers by port and card. The layout object receives
    // a pointer to the card status at construction, so both views draw on the same records.
    bool GetCabinetRcvStatus(SUUID cabinetId, SReceiverStatus& out) override;
    bool GetGroupRcvStatusList(SUUID groupId, RcvStatusList& out) override;
    bool GetTypeRcvStatusList(int32_t typeId, RcvStatusList& out) override;
    bool AddCabinet(SCabinetInfo cabinet) override;
    bool DeleteCabinet(SUUID id) override;
    bool ClearCabinets(bool keepParams) override;
    int32_t GetCabinetCount() override;
    SCabinetInfo GetCabinet(SUUID id) override;
    void GetCabinetList(CabinetInfoList& out) override;
    void GetCabinetListOfPort(int32_t port, CabinetInfoList& out) override;
    bool GetCabinetListOfGroup(SUUID groupId, CabinetInfoList& out) override;
    SCabinetsRect GetCabinetsRect(int32_t port) override;
    int32_t GetCabinetPortIndex(SUUID id) override;
    bool SetCabinetMarked(SUUID id, bool marked) override;
    bool GetCabinetMarked(SUUID id) override;
    bool SetCabinetZOrder(SUUID id, int32_t zOrder) override;
    int32_t GetCabinetZOrder(SUUID id) override;
    bool SetCabinetBelongLayer(SUUID id, SUUID layerId) override;
    SUUID GetCabinetBelongLayer(SUUID id) override;
    bool SetCabinetBelongGroup(SUUID id, SUUID groupId) override;
    SUUID GetCabinetBelongGroup(SUUID id) override;
    // Takes the type as a signed number, while GetCabinetParamType returns it unsigned. For ids up
    // to 2147483647 both agree; beyond that, compare only after converting to one type.
    bool SetCabinetParamType(SUUID id, int32_t typeId) override;
    uint32_t GetCabinetParamType(SUUID id) override;
    bool SetCabinetSize(SUUID id, uint64_t size) override;
    uint64_t GetCabinetSize(SUUID id) override;
    bool SetCabinetPosition(SUUID id, uint64_t position) override;
    uint64_t GetCabinetPosition(SUUID id) override;
    bool SetCabinetStringIndex(SUUID id, int32_t layoutIndex) override;
    int32_t GetCabinetStringIndex(SUUID id) override;
    bool SetCabinetLocked(SUUID id, bool locked) override;
    bool GetCabinetLocked(SUUID id) override;
    bool SetCabinetOverrideGain(SUUID id, SOverrideGain gain) override;
    SOverrideGain GetCabinetOverrideGain(SUUID id) override;
    void GetCabinetParamList(CabinetParamList& out) override;
    SCabinetParam GetCabinetParam(int32_t typeId) override;
    bool SetUsedParamColorSpace(int32_t typeId, SCabinetColorSpace space) override;
    bool UpdateCabinetFromRcvStatus(int32_t typeId, SPColorGamutInfo gamut) override;
    void GetUsedParamColorSpace(uint32_t typeId, SCabinetColorSpace& out) override;
    bool GetCabinetTypeFlag(int32_t typeId) override;
    bool SetCabinetTypeFlag(int32_t typeId, bool flag) override;
    int32_t GetCabinetCountOfParam(int32_t typeId) override;
    // IPresetsParam
    int32_t GetPresetCount() override;
    bool ClearPreset(int32_t index) override;
    bool IsPresetValid(int32_t index) override;
    bool SetPresetName(int32_t index, const std::string& name) override;
    bool SavePreset(int32_t index, const SPresetInfo& info) override;
    SPresetInfo GetPresetInfo(int32_t index) override;
    bool LoadPreset(int32_t index) override;
    // IHealthSetting
    void GetHealthSetting(SHealthSetting& out) override;
    bool SetAlwaysDisplay(bool on) override;
    bool SetVideoInputAlert(bool on) override;
    bool SetInputSignalInfo(const SHealthInputAlert& alert) override;
    bool SetNetworkCableAlert(bool on) override;
    bool SetRcvTemperature(const SRcvTemperatureAlert& alert) override;
    bool SetRcvHumidity(const SRcvHumidityAlert& alert) override;
    bool SetVoltage(const SRcvVoltageAlert& alert) override;
    bool SetPSU(bool on) override;
    bool SetFan(bool on) override;
    bool SetEmailNotify(bool on) override;
    bool SetRecoveryNotify(bool on) override;
    bool SetSenderMail(const SSenderMail& mail) override;
    bool SetReceiverMails(const std::vector<SReceiverMail>& mails) override;
    // IVRAX
    bool GetVRAXStatus() override;
    bool SetVRAXStatus(bool status) override;
    int32_t GetCalibrationType() override;
    bool SetCalibrationType(int32_t type) override;
    int32_t GetScreenShowInfo() override;
    bool SetScreenShowInfo(int32_t info) override;
    bool SetSeamRealData(const SSeamRealData& data) override;
    bool RemoveSeamRealData(const SSeamArea& area) override;
    bool ClearSeamRealData() override;
    // The map and list forms hand out the data through a parameter. Going through the result needs
    // no lock in the caller, because it no longer depends on the call.
    bool GetSeamRealDataMap(SeamRealDataMap& out) override;
    bool GetSeamRealDataList(std::vector<SSeamRealData>& out) override;
    bool AdjustSeamRealData(int32_t type, double amount) override;
    bool FillSeamValues(int32_t unused, int32_t value) override;
    bool FillSeamDelta(const SSeamArea& area, int32_t value) override;
    bool SetSeamDeltaData(const SSeamDeltaData& data) override;
    bool RemoveSeamDeltaData(const SSeamArea& area) override;
    bool ClearSeamDeltaData() override;
    bool GetSeamDeltaDataMap(SeamDeltaDataMap& out) override;
    bool AdjustSeamDeltaData(int32_t type, double amount) override;
    // IDynaGamut
    bool SetDynaOnOff(bool on) override;
    bool GetDynaOnOff() override;
    bool SetDynaColorSpace(const SDynaColorSpace& space) override;
    SDynaColorSpace GetDynaColorSpace() override;
    bool SetCustomColorGamut(const SDColorGamutInfo& gamut) override;
    SDColorGamutInfo GetCustomColorGamut() override;
    // Gives a pointer to a const map, so entries can be read through it but not changed. Changes
    // go through SetDynaGamutLumaPercent and ClearDynaGamutLuma.
    const DynaGamutLumaMap* GetDynaGamutLuma() override;
    bool SetDynaGamutLumaPercent(uint32_t paramId, int32_t value) override;
    void ClearDynaGamutLuma() override;
    bool SetDynaColorTempAdjust(bool on) override;
    bool GetDynaColorTempAdjust() override;
    // Operations of the device outside the interfaces.
    void SetSignalStatus(const SSignalMask& mask, const SInputSourceStatus& status);
    void GetPortMaskList(std::vector<SOutputMask>& out);
    // The module is given through out and the bool tells whether there was one to give, so check
    // the result first.
    bool GetModuleInfo(const SOutputMask& port, int32_t index, int32_t moduleKey, SPModuleInfo& out);
    // Recomputes what other features keep per cabinet type from every card
    // record (after a project load).
    void RefreshCabinetGamuts();

    // The project's feature settings ("Functions") and the preset files of
    // an archive (src/model/project/). The Format/Apply forms work on the
    // document's bytes, the file forms on a path.
    bool SaveFunctionsXml(const std::string& path);
    bool LoadFunctionsXml(const std::string& path);
    std::string FormatFunctionsXml();
    // Takes the document as bytes in memory, so the same content can be applied without going
    // through a path.
    bool ApplyFunctionsXml(const std::string& bytes);
    bool SavePresetFiles(const std::string& folder);
    bool LoadPresetFiles(const std::string& folder);
    // The preset document of the current settings, and its application.
    std::string FormatPresetDocument(int32_t index, const SPresetInfo& info);
    // Applies settings to this device, so what was set before is replaced by what the document
    // holds. FormatPresetDocument makes the matching bytes.
    bool ApplyPresetDocument(const std::string& bytes);
    // The cabinet layout part (also the .calf file).
    std::string FormatCabinetLayoutXml();
    bool ApplyCabinetLayoutXml(const std::string& bytes);
    bool SaveCabinetLayoutXml(const std::string& path);
    bool LoadCabinetLayoutXml(const std::string& path, bool deleteAfterReading);
    // The same, from a document already parsed (src/model/project/), and
    // over an element view of either form it takes.
    bool ApplyCabinetLayout(const tqproject::CParsedXml& parsed);
    // Only declared here. Its definition has to be visible, or explicitly instantiated, for each
    // Element type it is used with; otherwise the program fails at link time.
    template <typename Element>
    bool ApplyCabinetLayoutElements(const Element& doc);
    // The 3D LUT as a cube text file.
    std::string FormatCubeFile();
    // Returns nothing, unlike LoadCubeFile, so a caller that needs to know the outcome cannot
    // learn it from this form.
    void ApplyCubeFile(const std::string& bytes);
    bool SaveCubeFile(const std::string& path);
    bool LoadCubeFile(const std::string& path);
    // The pictures a project archive holds for the steps (a frame's index,
    // or the background or test pattern), given to their features in that
    // order; those the archive lacks or that do not unpack are left alone.
    void LoadHeldPictures(const CArchiveHelper& zip, const std::vector<int32_t>& steps);
    // The basic information of an archive. The record carries the project
    // id, name and RK versions; its other fields are not used.
    bool SaveBasicInformation(const std::string& path, SUUID projectId);
    // The record is written by the call, whereas SaveBasicInformationFromRecord only reads one. A
    // record from here can be handed on to it.
    bool LoadBasicInformation(const std::string& path, SProjectInfo& record);
    bool SaveBasicInformationFromRecord(const std::string& path, const SProjectInfo& record);
    // Enters the project of an archive into the project list, under the id
    // of the text (written into the archive) or, when empty, its own.
    bool RegisterProjectArchive(const std::string& archive, const std::string& idText);
    // The sub-package beside a cabinet package ("<base>_sub.scbp"): the
    // package's card configurations, XML files and pictures.
    void BuildSubPackage(const std::string& path);
    // The pictures of an archive, as raw bytes.
    bool SaveBackgroundPicFile(const std::string& path);
    bool LoadBackgroundPicFile(const std::string& path);
    bool SaveTestPatternPicFile(const std::string& path);
    bool LoadTestPatternPicFile(const std::string& path);
    bool SaveFramePicFile(int32_t index, const std::string& path);
    bool LoadFramePicFile(int32_t index, const std::string& path);

protected:
    // The processor models fill in the kind they were made with.
    void SetDeviceKind(int32_t kind) { m_kind = uint8_t(kind & 0xFF); }

private:
    // Opens the private feature objects to CDeviceSections, so renaming a member or changing its
    // type can affect that class as well.
    friend class CDeviceSections;

    // The argument is the setter's result, so the feature has already finished its work, and
    // released any lock of its own, when the flag is raised. Marks is fixed at compile time from
    // the marking table. For an enabled LUT, a further Set3DLUTEnable(true) that reports false
    // leaves the flag as it is; a reported change sets it. The flag is never cleared here, and the
    // result is passed on as it came.
    template <bool Marks>
    bool Marked(bool changed)
    {
        if (Marks && changed)
            SetModified(true);
        return changed;
    }
    static CDeviceBase* FromInterface(IDeviceBase* device);
    // Needs the status data, so it can only be asked while that object exists, which holds from
    // construction to destruction.
    bool HasCurrentProject();
    void ApplyBackupPairs(const SNewProjectParam& param);

    // A plain member without a lock, unlike the settings inside the features.
    SUUID m_id;
    // Holds the low eight bits of what SetDeviceKind is given: 18 stays 18, while 300 is stored as
    // 44. Kinds must stay below 256 to remain distinct.
    uint8_t m_kind = 0;
    // Atomic because setters on different threads can raise it while another thread takes it, and
    // the device has no common lock that would cover both.
    std::atomic<bool> m_modified{false};
    // From here on each feature has exactly one owner, the device. The objects are created once
    // and never replaced during its life, which is what lets other parts keep pointers to them.
    std::unique_ptr<CPrcBasicData> m_basicData;
    std::unique_ptr<CPrcStatusData> m_statusData;
    // The layout and the refresh both refer to this object, so exchanging it for a new one would
    // leave them pointing at the old one. Change its contents instead.
    std::unique_ptr<CRcvStatusData> m_rcvStatus;
    std::unique_ptr<CInputSignal> m_inputSignal;
    // The layout holds a pointer to this object, so port changes reach it without the device
    // passing them on.
    std::unique_ptr<COutputPort> m_outputPort;
    // Referred to by both the layout and the refresh, and for that reason created before either.
    std::unique_ptr<CCabinetLibraryData> m_cabinetLibrary;
    std::unique_ptr<CColorReplace> m_colorReplace;
    std::unique_ptr<CPrismora> m_prismora;
    std::unique_ptr<CColorCurves> m_colorCurves;
    std::unique_ptr<C3DLUT> m_lut3D;
    std::unique_ptr<CScaler> m_scaler;
    std::unique_ptr<CTestPattern> m_testPattern;
    std::unique_ptr<CFreeze> m_freeze;
    std::unique_ptr<CBlackout> m_blackout;
    std::unique_ptr<CGlobalColor> m_globalColor;
    std::unique_ptr<CNetwork> m_network;
    // Also handed to the layout at construction, so it must keep its address for the life of the
    // device.
    std::unique_ptr<CFailover> m_failover;
    std::unique_ptr<CViewParam> m_viewParam;
    // Knows the library, the ports, the fail-over and the card status by plain pointer and owns
    // none of them; the members above do.
    std::unique_ptr<CCabinetLayout> m_cabinetLayout;
    std::unique_ptr<CPresetsParam> m_presets;
    std::unique_ptr<CHealthSetting> m_healthSetting;
    // The refresh keeps a reference to this object and to the dynamic gamut below, so both come
    // before it in construction.
    std::unique_ptr<CVRAX> m_vrax;
    std::unique_ptr<CDynaGamut> m_dynaGamut;
    // The card-list operations over the card status and the features that
    // keep data per cabinet type.
    std::unique_ptr<CRcvStatusRefresh> m_rcvRefresh;
    std::mutex m_saveMutex;
};
