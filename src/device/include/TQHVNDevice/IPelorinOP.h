#pragma once
// The operations of the Pelorin processor link, handed out by the device
// manager and the device operation objects. The control layer calls a
// command with the processor's 16-byte id; the link object finds the link
// that leads to that processor, serialises the protobuf request and sends it.
//
// The slot order is a contract between the libraries: link lookups,
// detection and status queries, processor settings and upgrade, projects and
// parameter packs, NotSupported, the operations on the current project,
// receiving cards, VRAX, then link events and sending. The argument records
// of the command operations are in the Pelorin*Args.h headers.
#include <cstdint>
#include <string>
#include <vector>

#include "tqcommon/Guid.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "TQHVNDevice/PelorinPictureArgs.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "TQHVNDevice/PelorinReceiverArgs.h"
#include "TQHVNDevice/PelorinSettingsArgs.h"

struct SChainKey;

class IPelorinOP {
public:
    // Address (network byte order) of the processor's link; 0xFFFFFFFF (-1)
    // when the identity text is not known.
    virtual uint32_t GetDeviceIp(const std::string& identity) = 0;
    // Port, or channel id, of the processor's link; -1 when not known.
    virtual int32_t GetDevicePort(const std::string& identity) = 0;
    virtual int32_t GetDeviceLinkKind(const std::string& identity) = 0;
    // The identity of the first link (in link-key order) whose port is
    // `port`; empty when none.
    virtual std::string GetGuidByIndex(int32_t port) = 0;

    // Finds every processor behind the set's links, rebuilds the link table
    // from the answers and reports each processor's full state to the host.
    // The processors named in `leftOut` (identity texts) keep their table
    // entries and are not asked. 0, or E_FAIL when no host sink is registered.
    virtual int32_t DetectAll(const std::vector<std::string>& leftOut) = 0;
    // Asks the processor behind one link for its identity and records it in
    // the link table; nothing is reported to the host. E_FAIL when nothing
    // answered or the identity is already held by another link (reported,
    // the table left as it was).
    virtual int32_t DetectPrcBasicInfoByLink(uint32_t address, uint32_t port, uint32_t channel, GUID& id) = 0;

    // Sends the link hello on the processor's link without waiting for an
    // answer. E_FAIL for an unknown processor, 0xE0830001 when the device
    // set holds no connection for its link.
    virtual int32_t SendLinkHello(const GUID& id) = 0;

    // ---- detection and status queries ----
    // Each asks one known processor and reports the answer to the host: 0,
    // E_FAIL for an unknown processor, a failed query or no host sink,
    // 0xE0830013 for an answer that does not decode (nothing is reported).
    virtual int32_t DetectPrcBasicInfo(const GUID& id) = 0;
    virtual int32_t DetectPrcStatusInfo(const GUID& id) = 0;
    virtual int32_t DetectPrcInputSignal(const GUID& id) = 0;
    virtual int32_t DetectPrcOutputPort(const GUID& id) = 0;
    virtual int32_t DetectPrcRcvStatus(const GUID& id) = 0;
    virtual int32_t DetectPrcCurrentProject(const GUID& id) = 0;
    virtual int32_t DetectPrcRcvParamPacks(const GUID& id) = 0;
    virtual int32_t DetectPrcLogInfo(const GUID& id) = 0;
    virtual int32_t DetectPrcTranscInfo(const GUID& id) = 0;
    // The same for every processor of the set at once (the basic-info sweep
    // rebuilds the link table); E_FAIL when a processor's answer failed.
    virtual int32_t DetectAllPrcBasicInfo() = 0;
    virtual int32_t DetectAllPrcStatusInfo() = 0;
    virtual int32_t DetectAllPrcOutputPort() = 0;
    virtual int32_t DetectAllPrcRcvStatus() = 0;

    // ---- processor settings and firmware upgrade ----
    // Each takes the processor's id first: E_FAIL without sending when the
    // processor is not known, else the result of the send.
    virtual int32_t SetPrcName(const GUID& id, const std::string& name) = 0;
    virtual int32_t SetPrcNetwork(const GUID& id, const SPrcNetworkSetting& network) = 0;
    virtual int32_t SetPrcRcvsRearLedlight(const GUID& id, bool on, int32_t identifyType) = 0;
    virtual int32_t PrcRestoreFactory(const GUID& id, bool keepAddress, bool keepEdid, bool keepLayout) = 0;
    virtual int32_t SetPrcTestpattern(const GUID& id, bool enable, int32_t item) = 0;
    virtual int32_t SetPrcFreezeout(const GUID& id, bool on) = 0;
    virtual int32_t SetPrcBlackout(const GUID& id, bool on) = 0;
    virtual int32_t SetPrcTimeInfo(const GUID& id, int32_t year, int32_t month, int32_t day, int32_t hour,
                                   int32_t minute, int32_t second) = 0;
    // Imports a firmware or package file (see SPrcUpgradeFile); a file that
    // fails its checks gives 0xE0830000 before anything is sent, a cancelled
    // import 0xE0831021.
    virtual int32_t ImportPrcUpgradeFile(const GUID& id, SPrcUpgradeFile& file) = 0;
    // Appends the programs of the imported package; the query's result.
    virtual int32_t AskForUpgradePack(const GUID& id, std::vector<SPrcUpgradeProgram>& programs) = 0;
    // Tells the host about each selected chip (progress 0, status 2), then
    // sends the selection after a 100 ms pause; E_FAIL without sending when
    // no host sink is registered and the list is not empty.
    virtual int32_t SetPrcUpgradeSelect(const GUID& id, const std::vector<SPrcUpgradeChip>& chips) = 0;
    // Clears the link's transfer flag (a running import stops after its
    // current piece or part) and tells the processor.
    virtual int32_t CancelPrcUpgradeFileImport(const GUID& id) = 0;
    // Appends the upgrade targets and their state; 0, or E_FAIL.
    virtual int32_t AskForUpgradeProcess(const GUID& id, std::vector<SPrcUpgradeTarget>& targets) = 0;
    virtual int32_t SetPrcPushrule(const GUID& id, const SPrcPushRule& rule) = 0;
    virtual int32_t PrcResetTranscInfo(const GUID& id, bool resetAll, const std::vector<SPrcBoardInfo>& boards) = 0;

    // ---- projects and cabinet parameter packs ----
    virtual int32_t OpenProject(const GUID& id, const std::string& projectId) = 0;
    virtual int32_t CloseCurProject(const GUID& id) = 0;
    virtual int32_t AddNewProject(const GUID& id, const SPrcNewProject& project) = 0;
    virtual int32_t DeleteProject(const GUID& id, const std::string& projectId) = 0;
    virtual int32_t ImportProject(const GUID& id, const SPrcProjectImport& file) = 0;
    // The processor's answer bytes go to `out.data` (untouched when the
    // answer fails or is empty); the query's result. A processor that
    // refuses the export (an id it does not hold) answers with its refusal:
    // 0xE0830035, `out.data` untouched. ExportCabinetParamPack alike.
    virtual int32_t ExportProject(const GUID& id, SPrcExport& out) = 0;
    virtual int32_t RenameProject(const GUID& id, const std::string& projectId, const std::string& name) = 0;
    virtual int32_t SaveCurProject(const GUID& id) = 0;
    virtual int32_t SaveAsCurProject(const GUID& id, const std::string& fileName, const std::string& newProjectId) = 0;
    virtual int32_t ImportCanvasLayout(const GUID& id, const SPrcLayoutData& layout) = 0;
    virtual int32_t ImportCabinetParamPack(const GUID& id, SPrcParamPack& pack) = 0;
    virtual int32_t ExportCabinetParamPack(const GUID& id, SPrcExport& out) = 0;
    virtual int32_t DeleteCabinetParamPack(const GUID& id, const std::string& packageId) = 0;
    virtual int32_t SetCabinetParamPackZOrder(const GUID& id, const std::string& packageId, int32_t zorder) = 0;
    virtual int32_t SetCabinetParamFirstPack(const GUID& id, int32_t typeId, const std::string& packageId) = 0;
    virtual int32_t RestoreDefaultParamPack(const GUID& id) = 0;

    // Does nothing; E_FAIL.
    virtual int32_t NotSupported() = 0;

    // ---- current project: input signals, colour tools, 3D LUT, scaler, test pattern, blackout and global colour ----
    virtual int32_t SetSignalEDID(const GUID& id, const SPrcSignalEdid& edid) = 0;
    virtual int32_t SetSignalFormat(const GUID& id, const SPrcSignalFormat& format) = 0;
    virtual int32_t SetGlobalHDRInfo(const GUID& id, const SPrcGlobalHdr& hdr) = 0;
    virtual int32_t SetSignalColorAdjust(const GUID& id, const SPrcSignalColorAdjust& adjust) = 0;
    virtual int32_t SetSignalHightlight(const GUID& id, const SPrcSignalRgb& highlight) = 0;
    virtual int32_t SetSignalShadow(const GUID& id, const SPrcSignalRgb& shadow) = 0;
    virtual int32_t SetSignalColorspace(const GUID& id, const SPrcColorSpace& space) = 0;
    virtual int32_t SetSignalBalance(const GUID& id, const SPrcSignalBalance& balance) = 0;
    virtual int32_t SetSignalLowLatency(const GUID& id, const SPrcSignalLowLatency& lowLatency) = 0;
    virtual int32_t SetColorRepalceEnable(const GUID& id, bool enable) = 0;
    virtual int32_t SetOriTargetColor(const GUID& id, const SPrcOriTargetColor& colors) = 0;
    virtual int32_t SetReplaceRule(const GUID& id, const SPrcReplaceRule& rule) = 0;
    virtual int32_t SetColorReplaceShow(const GUID& id, const SPrcColorReplaceShow& show) = 0;
    virtual int32_t SetPrismoraEnable(const GUID& id, bool enable) = 0;
    virtual int32_t SetColorHSV(const GUID& id, const SPrcColorHsv& hsv) = 0;
    virtual int32_t SetColorRGB(const GUID& id, const SPrcColorRgb& rgb) = 0;
    virtual int32_t SetColorCurvesEnable(const GUID& id, bool enable) = 0;
    virtual int32_t SetCurCurvesType(const GUID& id, int32_t curveType) = 0;
    virtual int32_t SetCurCurvesLock(const GUID& id, bool locked) = 0;
    virtual int32_t SetCurvesPosition(const GUID& id, const SPrcCurvesPosition& position) = 0;
    virtual int32_t SetCurvesTable(const GUID& id, const SPrcCurvesTable& table) = 0;
    virtual int32_t SetReferencePosition(const GUID& id, const std::vector<SPrcCurvePoint>& points) = 0;
    virtual int32_t Set3DLUTEnable(const GUID& id, bool enable) = 0;
    virtual int32_t Clear3DLUTData(const GUID& id) = 0;
    virtual int32_t Set3DLUTStrength(const GUID& id, int32_t strength) = 0;
    virtual int32_t Set3DLUTFileInfo(const GUID& id, const SPrc3DLutFileInfo& info) = 0;
    virtual int32_t Set3DLUTTable(const GUID& id, const std::vector<SPrcCubePosition>& table) = 0;
    virtual int32_t SetScalerEnable(const GUID& id, bool enable) = 0;
    virtual int32_t SetViewportRect(const GUID& id, const SPrcRect& rect) = 0;
    virtual int32_t SetViewportScalerMode(const GUID& id, int32_t scalerMode) = 0;
    virtual int32_t SetActiveAreaAspectRatio(const GUID& id, int32_t ratioMode) = 0;
    virtual int32_t SetActiveAreaRect(const GUID& id, const SPrcRect& rect) = 0;
    virtual int32_t SetTestpatternFormat(const GUID& id, const SPrcTestpatternFormat& format) = 0;
    virtual int32_t SetAdjustment(const GUID& id, const SPrcPatternAdjustment& adjustment) = 0;
    virtual int32_t SetCustomColor(const GUID& id, const SPrcRgb& color) = 0;
    virtual int32_t ImportPicture(const GUID& id, const SPrcPicture& picture) = 0;
    virtual int32_t CaptureSignalAsPic(const GUID& id) = 0;
    virtual int32_t ClearCustomPicture(const GUID& id) = 0;
    virtual int32_t SetBlackoutFadeTime(const GUID& id, int32_t fadeTime) = 0;
    virtual int32_t SetGlobalBrightness(const GUID& id, const SPrcGlobalBrightness& brightness) = 0;
    virtual int32_t SetGlobalColorTemperature(const GUID& id, const SPrcColorTemperature& temperature) = 0;
    virtual int32_t SetGamma(const GUID& id, int32_t gamma) = 0;
    virtual int32_t SetLightScience(const GUID& id, const SPrcLightScience& science) = 0;
    virtual int32_t SetColorGain(const GUID& id, const SPrcColorGain& gain) = 0;
    virtual int32_t SetBrightnessAdjustType(const GUID& id, const SPrcBrightnessAdjust& adjust) = 0;
    virtual int32_t SetGrayscaleOptimization(const GUID& id, bool enable) = 0;
    virtual int32_t SetThermalEffectRemoval(const GUID& id, const SPrcThermalRemoval& removal) = 0;
    virtual int32_t SetPeakBrightness(const GUID& id, const SPrcPeakBrightness& peak) = 0;

    // ---- current project: video network, failover, view, cabinet layout, output ports, presets, signal splicing, health and dynamic gamut ----
    virtual int32_t SetVideoNetworkBitDepth(const GUID& id, int32_t bitDepth) = 0;
    virtual int32_t SetAdditionalVideoDelay(const GUID& id, int32_t videoDelay) = 0;
    virtual int32_t SetGenlockSource(const GUID& id, const SPrcGenlockSource& source) = 0;
    virtual int32_t SetPhaseOffset(const GUID& id, const SPrcPhaseOffset& offset) = 0;
    virtual int32_t SetFramerateMulti(const GUID& id, const SPrcFramerateMulti& multi) = 0;
    virtual int32_t SetFrameMultiplexing(const GUID& id, const std::vector<SPrcFrameMultiplexing>& frames) = 0;
    virtual int32_t SetShuttersync(const GUID& id, const SPrcShutterSync& shutter) = 0;
    virtual int32_t SetGenLockFrameMulti(const GUID& id, int32_t frameMulti) = 0;
    virtual int32_t SetLowLatency(const GUID& id, bool enable) = 0;
    virtual int32_t SetVirtualPixels(const GUID& id, const SPrcVirtualPixels& pixels) = 0;
    virtual int32_t Set3DInfo(const GUID& id, const SPrc3DInfo& info) = 0;
    virtual int32_t SetFrameImage(const GUID& id, const SPrcFrameImage& image) = 0;
    virtual int32_t SetFailOverRole(const GUID& id, int32_t role) = 0;
    virtual int32_t SetFailOverBehavior(const GUID& id, int32_t behavior) = 0;
    virtual int32_t SetNetportBackup(const GUID& id, const std::vector<SPrcPortBackup>& backups) = 0;
    virtual int32_t SetForbiddenVSyncSwitch(const GUID& id, bool forbidden) = 0;
    virtual int32_t SetFiberBackup(const GUID& id, const std::vector<SPrcPortBackup>& backups) = 0;
    virtual int32_t SetCanvasSizeFramerate(const GUID& id, const SPrcCanvasSize& size) = 0;
    virtual int32_t SetBackgroundConfig(const GUID& id, const SPrcBackgroundConfig& config) = 0;
    virtual int32_t ImportBackground(const GUID& id, const SPrcPicture& picture) = 0;
    virtual int32_t ClearBackground(const GUID& id) = 0;
    virtual int32_t SetGridInfo(const GUID& id, const SPrcGridInfo& grid) = 0;
    virtual int32_t SetHDREnable(const GUID& id, bool enable) = 0;
    virtual int32_t SetCanvasEditEnable(const GUID& id, bool enable) = 0;
    virtual int32_t SetShowGroupName(const GUID& id, bool enable) = 0;
    virtual int32_t SetViewScalingOffset(const GUID& id, const SPrcViewScaling& scaling) = 0;
    virtual int32_t AddNewLayer(const GUID& id, const SPrcNewLayer& layer) = 0;
    virtual int32_t DeleteLayer(const GUID& id, const std::string& layerId) = 0;
    virtual int32_t SetLayerName(const GUID& id, const SPrcIdName& layer) = 0;
    virtual int32_t SetLayersZorder(const GUID& id, const SPrcIdInt& layer) = 0;
    virtual int32_t SetLayersShow(const GUID& id, const SPrcIdFlag& layer) = 0;
    virtual int32_t AddNewGroup(const GUID& id, const SPrcNewGroup& group) = 0;
    virtual int32_t DeleteGroup(const GUID& id, const std::string& groupId) = 0;
    virtual int32_t SetGroupName(const GUID& id, const SPrcIdName& group) = 0;
    virtual int32_t SetGroupColor(const GUID& id, const SPrcGroupColor& color) = 0;
    virtual int32_t SetGroupLock(const GUID& id, const SPrcIdFlag& group) = 0;
    virtual int32_t SetGroupPositon(const GUID& id, const SPrcIdPosition& group) = 0;
    virtual int32_t SetGroupOverrideColor(const GUID& id, const SPrcGroupOverrideColor& color) = 0;
    virtual int32_t SetGroupOverrideGain(const GUID& id, const SPrcGroupOverrideGain& gain) = 0;
    virtual int32_t AddNewCabinet(const GUID& id, const SPrcCabinet& cabinet) = 0;
    virtual int32_t DeleteCabinet(const GUID& id, const std::vector<std::string>& cabinetIds) = 0;
    virtual int32_t SetCabinetZOrder(const GUID& id, const SPrcIdInt& cabinet) = 0;
    virtual int32_t SetCabinetBelongLayer(const GUID& id, const SPrcCabinetsText& cabinets) = 0;
    virtual int32_t SetCabinetBelongGroup(const GUID& id, const SPrcCabinetsText& cabinets) = 0;
    virtual int32_t SetCabinetParamType(const GUID& id, const SPrcCabinetsParamType& cabinets) = 0;
    virtual int32_t SetCabinetPosition(const GUID& id, const std::vector<SPrcIdPosition>& positions) = 0;
    virtual int32_t SetCabinetStringIndex(const GUID& id, const std::vector<SPrcIdInt>& indexes) = 0;
    virtual int32_t SetCabinetLocked(const GUID& id, const SPrcCabinetsFlag& cabinets) = 0;
    virtual int32_t SetCabinetOverrideGain(const GUID& id, const SPrcCabinetsOverrideGain& cabinets) = 0;
    virtual int32_t SetUsedParamColorSpace(const GUID& id,
                                           const std::vector<SPrcUsedParamColorSpace>& spaces) = 0;
    virtual int32_t AddMultiCabinet(const GUID& id, const std::vector<SPrcCabinet>& cabinets) = 0;
    virtual int32_t DeleteAndSetLayout(const GUID& id, const SPrcDeleteAndSetLayout& layout) = 0;
    virtual int32_t SetNetworkPortColor(const GUID& id, const SPrcPortColor& color) = 0;
    virtual int32_t SetNetworkPortOrder(const GUID& id, const SPrcPortOrder& order) = 0;
    virtual int32_t CancelPreset(const GUID& id, int32_t presetIndex) = 0;
    virtual int32_t SetPresetName(const GUID& id, const SPrcPresetName& preset) = 0;
    virtual int32_t SetPresetConfig(const GUID& id, const SPrcPresetConfig& preset) = 0;
    virtual int32_t LoadPreset(const GUID& id, int32_t presetIndex) = 0;
    virtual int32_t AddNewSignalLayer(const GUID& id, const SPrcNewSignalLayer& layer) = 0;
    virtual int32_t DeleteSignalLayer(const GUID& id, const SPrcIdFlag& layer) = 0;
    virtual int32_t LockSignalLayer(const GUID& id, const SPrcIdFlag& layer) = 0;
    virtual int32_t SetSignalLayerScaler(const GUID& id, const SPrcSignalLayerScaler& layer) = 0;
    virtual int32_t SetSignalLayerZOrder(const GUID& id, const std::vector<SPrcIdInt>& orders) = 0;
    virtual int32_t SetSignalCutInfo(const GUID& id, const SPrcSignalCut& cut) = 0;
    virtual int32_t SetLayerLayoutInfo(const GUID& id, int32_t layoutType) = 0;
    virtual int32_t SetSignalCropSwith(const GUID& id, const SPrcSignalCrop& crop) = 0;
    virtual int32_t SetLayerInputSource(const GUID& id, const SPrcLayerInput& input) = 0;
    virtual int32_t SetBInputAlert(const GUID& id, bool alert) = 0;
    virtual int32_t SetInputSignalInfo(const GUID& id, const SPrcInputSignalAlert& input) = 0;
    virtual int32_t SetCableErrorRate(const GUID& id, bool alert) = 0;
    virtual int32_t SetRcvTemperatureInfo(const GUID& id, const SPrcAlertLimit& temperature) = 0;
    virtual int32_t SetRcvHumidity(const GUID& id, const SPrcAlertLimit& humidity) = 0;
    virtual int32_t SetVoltage(const GUID& id, const SPrcVoltages& voltages) = 0;
    virtual int32_t SetPSU(const GUID& id, bool allPowerAlert) = 0;
    virtual int32_t SetBFan(const GUID& id, bool alert) = 0;
    virtual int32_t SetBEmailNotify(const GUID& id, bool notify) = 0;
    virtual int32_t SetBRecoveryNotify(const GUID& id, bool notify) = 0;
    virtual int32_t SetSenderMail(const GUID& id, const SPrcSenderMail& mail) = 0;
    virtual int32_t SetReceiverMails(const GUID& id, const std::vector<SPrcReceiverMail>& receivers) = 0;
    virtual int32_t SetAlwaysDisplay(const GUID& id, bool alert) = 0;
    virtual int32_t SetDynamicEnable(const GUID& id, bool enable) = 0;
    virtual int32_t SetDynaColorSpace(const GUID& id, const SPrcColorSpace& space) = 0;
    virtual int32_t SetCustomColorGamut(const GUID& id, const SPrcCustomColorGamut& gamut) = 0;
    virtual int32_t SetDynamicColorTemp(const GUID& id, bool enable) = 0;

    // ---- receiving cards behind the processor ----
    virtual int32_t SetBeaconEnable(const GUID& id, const std::vector<std::string>& cabinetIds,
                                    bool enable) = 0;
    virtual int32_t AbandonAllBeacon(const GUID& id) = 0;
    virtual int32_t ResetCabinetRcv(const GUID& id, const std::string& cabinetId) = 0;
    virtual int32_t ReloadCabinet(const GUID& id, const std::vector<SPrcPortRcvs>& ports) = 0;
    virtual int32_t SetRcvTestPattern(const GUID& id, const SPrcCabinetInt& pattern) = 0;
    virtual int32_t SetRcvCalibration(const GUID& id, const SPrcCabinetInt& calibration) = 0;
    virtual int32_t SaveCabinetParam(const GUID& id, const std::vector<std::string>& cabinetIds) = 0;
    virtual int32_t SetOSDEnable(const GUID& id, const SPrcCabinetFlag& enable) = 0;
    virtual int32_t SetOSDShowType(const GUID& id, const SPrcCabinetInt& showType) = 0;
    virtual int32_t SetOSDBigFontEnable(const GUID& id, const SPrcCabinetFlag& enable) = 0;
    virtual int32_t SetOSDShowFrontPage(const GUID& id, const SPrcCabinetInt& page) = 0;
    virtual int32_t ClearCableError(const GUID& id, int32_t portIndex) = 0;

    // ---- VRAX seams and colour correction ----
    virtual int32_t SetVRAXStatus(const GUID& id, bool enter, bool saveAndQuit) = 0;
    virtual int32_t SetGlobalCalibration(const GUID& id, int32_t calibrationType) = 0;
    virtual int32_t SetScreenShowInfo(const GUID& id, int32_t showInfo) = 0;
    virtual int32_t SeamsReadbackTargetData(const GUID& id, SPrcSeamTargetData& target) = 0;
    virtual int32_t SeamsSendTargetData(const GUID& id, const SPrcSeamTargetData& target) = 0;
    virtual int32_t SeamsCrosshair(const GUID& id, const SPrcCrosshair& crosshair) = 0;
    virtual int32_t SetSeamsEnable(const GUID& id, bool enable) = 0;
    virtual int32_t ResetAllSeam(const GUID& id, int32_t rcvInPort, int32_t rcvIndex) = 0;
    virtual int32_t SendSeamDeltaData(const GUID& id, const SPrcSeamDelta& delta) = 0;
    virtual int32_t SendMultiSeamDeltaData(const GUID& id,
                                           int32_t delayTime, const std::vector<SPrcSeamDelta>& deltas) = 0;
    virtual int32_t SendMultiSeamRealData(const GUID& id,
                                          int32_t delayTime, const std::vector<SPrcSeamReal>& seams) = 0;
    virtual int32_t ColorAdjustReadbackData(const GUID& id, const SPrcColorReadback& readback) = 0;
    virtual int32_t ColorAdjustSetTargetData(const GUID& id,
                                             bool moduleFlag, const std::vector<SPrcGainData>& gains) = 0;

    // Link events of the device set's connections (see IPelorinAsyncRecallBack),
    // reported to the host with the processor's identity text. Nothing is
    // reported for a link that no known processor uses.
    virtual void OnLinkTimeout(uint32_t address, uint32_t port, uint32_t channel) = 0;
    virtual void OnAsyncProgress(uint32_t address, uint32_t port, uint32_t channel, int32_t percent) = 0;
    virtual void OnAsyncTransferState(uint32_t address, uint32_t port, uint32_t channel, int32_t state) = 0;
    virtual void OnAsyncNotify(uint32_t address, uint32_t port, uint32_t channel, int32_t commandId,
                               const uint8_t* payload, int32_t payloadLength) = 0;

    // One serialised message to the link, in pieces of 16000 bytes, each
    // answered by the processor's acknowledgement. 0 when every piece was
    // acknowledged for this command; the transport's failure; E_FAIL for an
    // empty acknowledgement or one for another command; 0xE0830013 for one
    // that does not decode; 0xE0830035 when the processor refused the
    // command (its op_result, not 0, is stored in *opResult when given).
    virtual int32_t SendSync(const SChainKey& key, uint32_t commandId, const uint8_t* data, int32_t length,
                             int32_t timeoutMs, int32_t* opResult = nullptr) = 0;
    // The pieces written to the link without waiting for the processor;
    // the result of writing the last piece.
    virtual int32_t SendAsync(const SChainKey& key, uint32_t commandId, const uint8_t* data, int32_t length) = 0;
    // A long message as an upload: the full pieces are written back to back
    // with progress reports (up to 80 percent) while the link's transfer
    // flag stays set; the final piece waits up to 48 s for the processor's
    // answer, which is copied to `answer` (capacity *answerLength in, bytes
    // copied out). 0xE0831021 when the flag was clear or cleared on the way
    // (the upload was cancelled), else the result of the last piece.
    virtual int32_t SendFileChunked(const SChainKey& key, uint32_t commandId, const uint8_t* data, int32_t length,
                                    uint8_t* answer, int32_t* answerLength) = 0;

protected:
    ~IPelorinOP() = default;
};
