#pragma once
// The operations object of the Pelorin processors, one per device set. It
// keeps which processor sits behind which link of the set (CPelorinLinkTable),
// sends serialised protobuf messages over the set's command path in three
// ways (synchronous, asynchronous, cancellable upload with progress), and
// passes the link events of the set's connections on to the host, always
// naming the processor by its identity text.
//
// The command operations of the families share one shape: the processor's
// 16-byte id becomes its identity text, the text finds the link key (E_FAIL
// without sending when the processor is not known), the request message is
// serialised into max(size, 1) bytes and sent with the operation's variant
// (SendCommandSync, SendCommandAsync, QueryCommand, SendFileChunked).
//
// Threads: commands come on the callers' threads, link events on the
// connections' receive threads. The link table's mutex is the only lock of
// this object; it is never held while sending or calling the host. Each
// report holds a lease on the host sink only while it calls the host, never
// across a send or a wait, so unregistering the sink waits for reports only.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TQHVNDevice/IPelorinOP.h"
#include "core/ChainKey.h"
#include "core/HostCallBackGuard.h"
#include "link/IPelorinAsyncRecallBack.h"
#include "pelorin/PelorinLinkTable.h"

class CDeviceSetIO;
class IHostCallBack;
struct SCmdReply;
struct SPelorinCommandRow;

namespace google::protobuf {
class MessageLite;
}

class CPelorinOP : public IPelorinOP, public IPelorinAsyncRecallBack {
public:
    // Where the host sink (a lease on it, empty when none is registered) and
    // the host type come from (the device manager in the library; tests give
    // their own).
    using HostCallBackSource = std::function<CHostCallBackLease()>;
    using HostTypeSource = std::function<int32_t()>;

    static constexpr int32_t kAnswerBufferBytes = 256;
    static constexpr int32_t kUploadFinalTimeoutMs = 48000;

    // Registers the object with the command path as the notification sink of
    // every connection of the set. The path is borrowed.
    CPelorinOP(CDeviceSetIO* path, HostCallBackSource host, HostTypeSource hostType);
    virtual ~CPelorinOP();
    CPelorinOP(const CPelorinOP&) = delete;
    CPelorinOP& operator=(const CPelorinOP&) = delete;

    // IPelorinOP: link lookups and link operations
    uint32_t GetDeviceIp(const std::string& identity) override;
    int32_t GetDevicePort(const std::string& identity) override;
    int32_t GetDeviceLinkKind(const std::string& identity) override;
    std::string GetGuidByIndex(int32_t port) override;
    int32_t DetectAll(const std::vector<std::string>& leftOut) override;
    int32_t DetectPrcBasicInfoByLink(uint32_t address, uint32_t port, uint32_t channel, GUID& id) override;
    int32_t SendLinkHello(const GUID& id) override;

    // IPelorinOP: detection and status queries (PelorinDetect.cpp, PelorinSweep.cpp)
    int32_t DetectPrcBasicInfo(const GUID& id) override;
    int32_t DetectPrcStatusInfo(const GUID& id) override;
    int32_t DetectPrcInputSignal(const GUID& id) override;
    int32_t DetectPrcOutputPort(const GUID& id) override;
    int32_t DetectPrcRcvStatus(const GUID& id) override;
    int32_t DetectPrcCurrentProject(const GUID& id) override;
    int32_t DetectPrcRcvParamPacks(const GUID& id) override;
    int32_t DetectPrcLogInfo(const GUID& id) override;
    int32_t DetectPrcTranscInfo(const GUID& id) override;
    int32_t DetectAllPrcBasicInfo() override;
    int32_t DetectAllPrcStatusInfo() override;
    int32_t DetectAllPrcOutputPort() override;
    int32_t DetectAllPrcRcvStatus() override;
    int32_t NotSupported() override;

    // IPelorinOP: processor settings and firmware upgrade (PelorinSettingsCommands.cpp)
    int32_t SetPrcName(const GUID& id, const std::string& name) override;
    int32_t SetPrcNetwork(const GUID& id, const SPrcNetworkSetting& network) override;
    int32_t SetPrcRcvsRearLedlight(const GUID& id, bool on, int32_t identifyType) override;
    int32_t PrcRestoreFactory(const GUID& id, bool keepAddress, bool keepEdid, bool keepLayout) override;
    int32_t SetPrcTestpattern(const GUID& id, bool enable, int32_t item) override;
    int32_t SetPrcFreezeout(const GUID& id, bool on) override;
    int32_t SetPrcBlackout(const GUID& id, bool on) override;
    int32_t SetPrcTimeInfo(const GUID& id, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                           int32_t second) override;
    int32_t ImportPrcUpgradeFile(const GUID& id, SPrcUpgradeFile& file) override;
    int32_t AskForUpgradePack(const GUID& id, std::vector<SPrcUpgradeProgram>& programs) override;
    int32_t SetPrcUpgradeSelect(const GUID& id, const std::vector<SPrcUpgradeChip>& chips) override;
    int32_t CancelPrcUpgradeFileImport(const GUID& id) override;
    int32_t AskForUpgradeProcess(const GUID& id, std::vector<SPrcUpgradeTarget>& targets) override;
    int32_t SetPrcPushrule(const GUID& id, const SPrcPushRule& rule) override;
    int32_t PrcResetTranscInfo(const GUID& id, bool resetAll, const std::vector<SPrcBoardInfo>& boards) override;

    // IPelorinOP: projects and cabinet parameter packs (PelorinProjectCommands.cpp)
    int32_t OpenProject(const GUID& id, const std::string& projectId) override;
    int32_t CloseCurProject(const GUID& id) override;
    int32_t AddNewProject(const GUID& id, const SPrcNewProject& project) override;
    int32_t DeleteProject(const GUID& id, const std::string& projectId) override;
    int32_t ImportProject(const GUID& id, const SPrcProjectImport& file) override;
    int32_t ExportProject(const GUID& id, SPrcExport& out) override;
    int32_t RenameProject(const GUID& id, const std::string& projectId, const std::string& name) override;
    int32_t SaveCurProject(const GUID& id) override;
    int32_t SaveAsCurProject(const GUID& id, const std::string& fileName, const std::string& newProjectId) override;
    int32_t ImportCanvasLayout(const GUID& id, const SPrcLayoutData& layout) override;
    int32_t ImportCabinetParamPack(const GUID& id, SPrcParamPack& pack) override;
    int32_t ExportCabinetParamPack(const GUID& id, SPrcExport& out) override;
    int32_t DeleteCabinetParamPack(const GUID& id, const std::string& packageId) override;
    int32_t SetCabinetParamPackZOrder(const GUID& id, const std::string& packageId, int32_t zorder) override;
    int32_t SetCabinetParamFirstPack(const GUID& id, int32_t typeId, const std::string& packageId) override;
    int32_t RestoreDefaultParamPack(const GUID& id) override;

    // IPelorinOP: input signals, colour tools, 3D LUT, scaler, test pattern, global colour (PelorinPictureCommands.cpp)
    int32_t SetSignalEDID(const GUID& id, const SPrcSignalEdid& edid) override;
    int32_t SetSignalFormat(const GUID& id, const SPrcSignalFormat& format) override;
    int32_t SetGlobalHDRInfo(const GUID& id, const SPrcGlobalHdr& hdr) override;
    int32_t SetSignalColorAdjust(const GUID& id, const SPrcSignalColorAdjust& adjust) override;
    int32_t SetSignalHightlight(const GUID& id, const SPrcSignalRgb& highlight) override;
    int32_t SetSignalShadow(const GUID& id, const SPrcSignalRgb& shadow) override;
    int32_t SetSignalColorspace(const GUID& id, const SPrcColorSpace& space) override;
    int32_t SetSignalBalance(const GUID& id, const SPrcSignalBalance& balance) override;
    int32_t SetSignalLowLatency(const GUID& id, const SPrcSignalLowLatency& lowLatency) override;
    int32_t SetColorRepalceEnable(const GUID& id, bool enable) override;
    int32_t SetOriTargetColor(const GUID& id, const SPrcOriTargetColor& colors) override;
    int32_t SetReplaceRule(const GUID& id, const SPrcReplaceRule& rule) override;
    int32_t SetColorReplaceShow(const GUID& id, const SPrcColorReplaceShow& show) override;
    int32_t SetPrismoraEnable(const GUID& id, bool enable) override;
    int32_t SetColorHSV(const GUID& id, const SPrcColorHsv& hsv) override;
    int32_t SetColorRGB(const GUID& id, const SPrcColorRgb& rgb) override;
    int32_t SetColorCurvesEnable(const GUID& id, bool enable) override;
    int32_t SetCurCurvesType(const GUID& id, int32_t curveType) override;
    int32_t SetCurCurvesLock(const GUID& id, bool locked) override;
    int32_t SetCurvesPosition(const GUID& id, const SPrcCurvesPosition& position) override;
    int32_t SetCurvesTable(const GUID& id, const SPrcCurvesTable& table) override;
    int32_t SetReferencePosition(const GUID& id, const std::vector<SPrcCurvePoint>& points) override;
    int32_t Set3DLUTEnable(const GUID& id, bool enable) override;
    int32_t Clear3DLUTData(const GUID& id) override;
    int32_t Set3DLUTStrength(const GUID& id, int32_t strength) override;
    int32_t Set3DLUTFileInfo(const GUID& id, const SPrc3DLutFileInfo& info) override;
    int32_t Set3DLUTTable(const GUID& id, const std::vector<SPrcCubePosition>& table) override;
    int32_t SetScalerEnable(const GUID& id, bool enable) override;
    int32_t SetViewportRect(const GUID& id, const SPrcRect& rect) override;
    int32_t SetViewportScalerMode(const GUID& id, int32_t scalerMode) override;
    int32_t SetActiveAreaAspectRatio(const GUID& id, int32_t ratioMode) override;
    int32_t SetActiveAreaRect(const GUID& id, const SPrcRect& rect) override;
    int32_t SetTestpatternFormat(const GUID& id, const SPrcTestpatternFormat& format) override;
    int32_t SetAdjustment(const GUID& id, const SPrcPatternAdjustment& adjustment) override;
    int32_t SetCustomColor(const GUID& id, const SPrcRgb& color) override;
    int32_t ImportPicture(const GUID& id, const SPrcPicture& picture) override;
    int32_t CaptureSignalAsPic(const GUID& id) override;
    int32_t ClearCustomPicture(const GUID& id) override;
    int32_t SetBlackoutFadeTime(const GUID& id, int32_t fadeTime) override;
    int32_t SetGlobalBrightness(const GUID& id, const SPrcGlobalBrightness& brightness) override;
    int32_t SetGlobalColorTemperature(const GUID& id, const SPrcColorTemperature& temperature) override;
    int32_t SetGamma(const GUID& id, int32_t gamma) override;
    int32_t SetLightScience(const GUID& id, const SPrcLightScience& science) override;
    int32_t SetColorGain(const GUID& id, const SPrcColorGain& gain) override;
    int32_t SetBrightnessAdjustType(const GUID& id, const SPrcBrightnessAdjust& adjust) override;
    int32_t SetGrayscaleOptimization(const GUID& id, bool enable) override;
    int32_t SetThermalEffectRemoval(const GUID& id, const SPrcThermalRemoval& removal) override;
    int32_t SetPeakBrightness(const GUID& id, const SPrcPeakBrightness& peak) override;

    // IPelorinOP: network, failover, view, cabinet layout, ports, presets, splicing, health, gamut
    int32_t SetVideoNetworkBitDepth(const GUID& id, int32_t bitDepth) override;
    int32_t SetAdditionalVideoDelay(const GUID& id, int32_t videoDelay) override;
    int32_t SetGenlockSource(const GUID& id, const SPrcGenlockSource& source) override;
    int32_t SetPhaseOffset(const GUID& id, const SPrcPhaseOffset& offset) override;
    int32_t SetFramerateMulti(const GUID& id, const SPrcFramerateMulti& multi) override;
    int32_t SetFrameMultiplexing(const GUID& id, const std::vector<SPrcFrameMultiplexing>& frames) override;
    int32_t SetShuttersync(const GUID& id, const SPrcShutterSync& shutter) override;
    int32_t SetGenLockFrameMulti(const GUID& id, int32_t frameMulti) override;
    int32_t SetLowLatency(const GUID& id, bool enable) override;
    int32_t SetVirtualPixels(const GUID& id, const SPrcVirtualPixels& pixels) override;
    int32_t Set3DInfo(const GUID& id, const SPrc3DInfo& info) override;
    int32_t SetFrameImage(const GUID& id, const SPrcFrameImage& image) override;
    int32_t SetFailOverRole(const GUID& id, int32_t role) override;
    int32_t SetFailOverBehavior(const GUID& id, int32_t behavior) override;
    int32_t SetNetportBackup(const GUID& id, const std::vector<SPrcPortBackup>& backups) override;
    int32_t SetForbiddenVSyncSwitch(const GUID& id, bool forbidden) override;
    int32_t SetFiberBackup(const GUID& id, const std::vector<SPrcPortBackup>& backups) override;
    int32_t SetCanvasSizeFramerate(const GUID& id, const SPrcCanvasSize& size) override;
    int32_t SetBackgroundConfig(const GUID& id, const SPrcBackgroundConfig& config) override;
    int32_t ImportBackground(const GUID& id, const SPrcPicture& picture) override;
    int32_t ClearBackground(const GUID& id) override;
    int32_t SetGridInfo(const GUID& id, const SPrcGridInfo& grid) override;
    int32_t SetHDREnable(const GUID& id, bool enable) override;
    int32_t SetCanvasEditEnable(const GUID& id, bool enable) override;
    int32_t SetShowGroupName(const GUID& id, bool enable) override;
    int32_t SetViewScalingOffset(const GUID& id, const SPrcViewScaling& scaling) override;
    int32_t AddNewLayer(const GUID& id, const SPrcNewLayer& layer) override;
    int32_t DeleteLayer(const GUID& id, const std::string& layerId) override;
    int32_t SetLayerName(const GUID& id, const SPrcIdName& layer) override;
    int32_t SetLayersZorder(const GUID& id, const SPrcIdInt& layer) override;
    int32_t SetLayersShow(const GUID& id, const SPrcIdFlag& layer) override;
    int32_t AddNewGroup(const GUID& id, const SPrcNewGroup& group) override;
    int32_t DeleteGroup(const GUID& id, const std::string& groupId) override;
    int32_t SetGroupName(const GUID& id, const SPrcIdName& group) override;
    int32_t SetGroupColor(const GUID& id, const SPrcGroupColor& color) override;
    int32_t SetGroupLock(const GUID& id, const SPrcIdFlag& group) override;
    int32_t SetGroupPositon(const GUID& id, const SPrcIdPosition& group) override;
    int32_t SetGroupOverrideColor(const GUID& id, const SPrcGroupOverrideColor& color) override;
    int32_t SetGroupOverrideGain(const GUID& id, const SPrcGroupOverrideGain& gain) override;
    int32_t AddNewCabinet(const GUID& id, const SPrcCabinet& cabinet) override;
    int32_t DeleteCabinet(const GUID& id, const std::vector<std::string>& cabinetIds) override;
    int32_t SetCabinetZOrder(const GUID& id, const SPrcIdInt& cabinet) override;
    int32_t SetCabinetBelongLayer(const GUID& id, const SPrcCabinetsText& cabinets) override;
    int32_t SetCabinetBelongGroup(const GUID& id, const SPrcCabinetsText& cabinets) override;
    int32_t SetCabinetParamType(const GUID& id, const SPrcCabinetsParamType& cabinets) override;
    int32_t SetCabinetPosition(const GUID& id, const std::vector<SPrcIdPosition>& positions) override;
    int32_t SetCabinetStringIndex(const GUID& id, const std::vector<SPrcIdInt>& indexes) override;
    int32_t SetCabinetLocked(const GUID& id, const SPrcCabinetsFlag& cabinets) override;
    int32_t SetCabinetOverrideGain(const GUID& id, const SPrcCabinetsOverrideGain& cabinets) override;
    int32_t SetUsedParamColorSpace(const GUID& id, const std::vector<SPrcUsedParamColorSpace>& spaces) override;
    int32_t AddMultiCabinet(const GUID& id, const std::vector<SPrcCabinet>& cabinets) override;
    int32_t DeleteAndSetLayout(const GUID& id, const SPrcDeleteAndSetLayout& layout) override;
    int32_t SetNetworkPortColor(const GUID& id, const SPrcPortColor& color) override;
    int32_t SetNetworkPortOrder(const GUID& id, const SPrcPortOrder& order) override;
    int32_t CancelPreset(const GUID& id, int32_t presetIndex) override;
    int32_t SetPresetName(const GUID& id, const SPrcPresetName& preset) override;
    int32_t SetPresetConfig(const GUID& id, const SPrcPresetConfig& preset) override;
    int32_t LoadPreset(const GUID& id, int32_t presetIndex) override;
    int32_t AddNewSignalLayer(const GUID& id, const SPrcNewSignalLayer& layer) override;
    int32_t DeleteSignalLayer(const GUID& id, const SPrcIdFlag& layer) override;
    int32_t LockSignalLayer(const GUID& id, const SPrcIdFlag& layer) override;
    int32_t SetSignalLayerScaler(const GUID& id, const SPrcSignalLayerScaler& layer) override;
    int32_t SetSignalLayerZOrder(const GUID& id, const std::vector<SPrcIdInt>& orders) override;
    int32_t SetSignalCutInfo(const GUID& id, const SPrcSignalCut& cut) override;
    int32_t SetLayerLayoutInfo(const GUID& id, int32_t layoutType) override;
    int32_t SetSignalCropSwith(const GUID& id, const SPrcSignalCrop& crop) override;
    int32_t SetLayerInputSource(const GUID& id, const SPrcLayerInput& input) override;
    int32_t SetBInputAlert(const GUID& id, bool alert) override;
    int32_t SetInputSignalInfo(const GUID& id, const SPrcInputSignalAlert& input) override;
    int32_t SetCableErrorRate(const GUID& id, bool alert) override;
    int32_t SetRcvTemperatureInfo(const GUID& id, const SPrcAlertLimit& temperature) override;
    int32_t SetRcvHumidity(const GUID& id, const SPrcAlertLimit& humidity) override;
    int32_t SetVoltage(const GUID& id, const SPrcVoltages& voltages) override;
    int32_t SetPSU(const GUID& id, bool allPowerAlert) override;
    int32_t SetBFan(const GUID& id, bool alert) override;
    int32_t SetBEmailNotify(const GUID& id, bool notify) override;
    int32_t SetBRecoveryNotify(const GUID& id, bool notify) override;
    int32_t SetSenderMail(const GUID& id, const SPrcSenderMail& mail) override;
    int32_t SetReceiverMails(const GUID& id, const std::vector<SPrcReceiverMail>& receivers) override;
    int32_t SetAlwaysDisplay(const GUID& id, bool alert) override;
    int32_t SetDynamicEnable(const GUID& id, bool enable) override;
    int32_t SetDynaColorSpace(const GUID& id, const SPrcColorSpace& space) override;
    int32_t SetCustomColorGamut(const GUID& id, const SPrcCustomColorGamut& gamut) override;
    int32_t SetDynamicColorTemp(const GUID& id, bool enable) override;

    // IPelorinOP: receiving cards behind the processor (PelorinReceiverCommands.cpp)
    int32_t SetBeaconEnable(const GUID& id, const std::vector<std::string>& cabinetIds, bool enable) override;
    int32_t AbandonAllBeacon(const GUID& id) override;
    int32_t ResetCabinetRcv(const GUID& id, const std::string& cabinetId) override;
    int32_t ReloadCabinet(const GUID& id, const std::vector<SPrcPortRcvs>& ports) override;
    int32_t SetRcvTestPattern(const GUID& id, const SPrcCabinetInt& pattern) override;
    int32_t SetRcvCalibration(const GUID& id, const SPrcCabinetInt& calibration) override;
    int32_t SaveCabinetParam(const GUID& id, const std::vector<std::string>& cabinetIds) override;
    int32_t SetOSDEnable(const GUID& id, const SPrcCabinetFlag& enable) override;
    int32_t SetOSDShowType(const GUID& id, const SPrcCabinetInt& showType) override;
    int32_t SetOSDBigFontEnable(const GUID& id, const SPrcCabinetFlag& enable) override;
    int32_t SetOSDShowFrontPage(const GUID& id, const SPrcCabinetInt& page) override;
    int32_t ClearCableError(const GUID& id, int32_t portIndex) override;

    // IPelorinOP: VRAX seams and colour correction (PelorinVraxCommands.cpp)
    int32_t SetVRAXStatus(const GUID& id, bool enter, bool saveAndQuit) override;
    int32_t SetGlobalCalibration(const GUID& id, int32_t calibrationType) override;
    int32_t SetScreenShowInfo(const GUID& id, int32_t showInfo) override;
    int32_t SeamsReadbackTargetData(const GUID& id, SPrcSeamTargetData& target) override;
    int32_t SeamsSendTargetData(const GUID& id, const SPrcSeamTargetData& target) override;
    int32_t SeamsCrosshair(const GUID& id, const SPrcCrosshair& crosshair) override;
    int32_t SetSeamsEnable(const GUID& id, bool enable) override;
    int32_t ResetAllSeam(const GUID& id, int32_t rcvInPort, int32_t rcvIndex) override;
    int32_t SendSeamDeltaData(const GUID& id, const SPrcSeamDelta& delta) override;
    int32_t SendMultiSeamDeltaData(const GUID& id, int32_t delayTime,
                                   const std::vector<SPrcSeamDelta>& deltas) override;
    int32_t SendMultiSeamRealData(const GUID& id, int32_t delayTime, const std::vector<SPrcSeamReal>& seams) override;
    int32_t ColorAdjustReadbackData(const GUID& id, const SPrcColorReadback& readback) override;
    int32_t ColorAdjustSetTargetData(const GUID& id, bool moduleFlag, const std::vector<SPrcGainData>& gains) override;

    // IPelorinOP and IPelorinAsyncRecallBack: link events
    void OnLinkTimeout(uint32_t address, uint32_t port, uint32_t channel) override;
    void OnAsyncProgress(uint32_t address, uint32_t port, uint32_t channel, int32_t percent) override;
    void OnAsyncTransferState(uint32_t address, uint32_t port, uint32_t channel, int32_t state) override;
    void OnAsyncNotify(uint32_t address, uint32_t port, uint32_t channel, int32_t commandId,
                       const uint8_t* payload, int32_t payloadLength) override;

    // IPelorinOP: sending
    int32_t SendSync(const SChainKey& key, uint32_t commandId, const uint8_t* data, int32_t length,
                     int32_t timeoutMs, int32_t* opResult = nullptr) override;
    int32_t SendAsync(const SChainKey& key, uint32_t commandId, const uint8_t* data, int32_t length) override;
    int32_t SendFileChunked(const SChainKey& key, uint32_t commandId, const uint8_t* data, int32_t length,
                            uint8_t* answer, int32_t* answerLength) override;

    // The processor-to-link table (recorded by the detections).
    CPelorinLinkTable& Links() { return m_links; }
    CDeviceSetIO* Path() { return m_path; }
    // A lease on the host sink now registered; empty when none is. Hold it
    // only while calling the host.
    CHostCallBackLease HostCallBackLease();

    // The family shape of one command (see above). `opResult` as in SendSync.
    int32_t SendCommandSync(const GUID& id, uint32_t commandId, const google::protobuf::MessageLite& request,
                            int32_t timeoutMs, int32_t* opResult = nullptr);
    int32_t SendCommandAsync(const GUID& id, uint32_t commandId, const google::protobuf::MessageLite& request);
    // One frame awaiting an answer; a non-empty answer is decoded into
    // `answer`. The query's result, or 0xE0830013 when the answer does not
    // decode, or the reply's own negative result.
    int32_t QueryCommand(const GUID& id, uint32_t commandId, const google::protobuf::MessageLite& request,
                         int32_t timeoutMs, google::protobuf::MessageLite& answer);

    // A command of the command table (PelorinCommandTable.h) with its
    // request message: synchronous or asynchronous as the row says.
    int32_t SendCommand(const SPelorinCommandRow& row, const GUID& id, const google::protobuf::MessageLite& request);
    // One frame awaiting an answer whose bytes are returned unparsed in
    // `answer` (left untouched when the answer fails or is empty).
    int32_t QueryCommandRaw(const GUID& id, const SPelorinCommandRow& row,
                            const google::protobuf::MessageLite& request, std::vector<uint8_t>& answer);

protected:
    // A complete notification from a known processor, decoded and reported
    // to the host (PelorinNotify.cpp).
    virtual void DispatchNotify(const std::string& identity, int32_t commandId, const uint8_t* payload,
                                int32_t payloadLength);

private:
    // One frame awaiting an answer, the common part of QueryCommand and
    // QueryCommandRaw: E_FAIL for an unknown processor, E_NULL_ARG without a
    // command path, E_BAD_ARG for a request that is not one frame; otherwise
    // the path's result, with its reply record (if any) in `reply`.
    int32_t QueryOneFrame(const GUID& id, uint32_t commandId, const google::protobuf::MessageLite& request,
                          int32_t timeoutMs, std::unique_ptr<SCmdReply>& reply);

    // ---- detections (PelorinDetect.cpp, PelorinSweep.cpp) ----
    // One query to a known processor; `identity` gets its canonical text.
    // 0 with the answer decoded, E_FAIL, or 0xE0830013 (dropped, reported).
    int32_t QueryProcessor(const GUID& id, uint32_t commandId, const google::protobuf::MessageLite& request,
                           int32_t timeoutMs, google::protobuf::MessageLite& answer, std::string& identity,
                           SChainKey* key = nullptr);
    // One query on one link, the answer decoded (diagnostics name `what`):
    // 0, E_FAIL (no command path, no answer) or 0xE0830013 (does not decode).
    int32_t QueryLink(const SChainKey& key, uint32_t commandId, const google::protobuf::MessageLite& request,
                      int32_t timeoutMs, google::protobuf::MessageLite& answer, const char* what);
    // One query to several links; the reply records are the caller's.
    void QueryLinks(const std::vector<SChainKey>& keys, uint32_t commandId,
                    const google::protobuf::MessageLite& request, int32_t timeoutMs,
                    std::vector<SCmdReply*>& replies);
    // One query to a known processor whose decoded answer `deliver` reports
    // to the host; E_FAIL without a host (PelorinDetectDelivery.h).
    template <class Request, class Answer>
    int32_t QueryAndDeliver(const GUID& id, uint32_t commandId,
                            void (*deliver)(IHostCallBack&, const std::string&, const Answer&));
    // Sends the PC's local time to a known processor (SetPrcTimeInfo); the result is not used.
    void SetClockToLocalTime(const GUID& id);
    // Notes an identity that answered on a second link (diagnostic and list).
    void ReportDuplicate(const std::string& identity, const SChainKey& kept, const SChainKey& other);

public:
    // Identities that answered on more than one link, in the order they were
    // seen; such a second link is neither recorded nor reported to the host.
    std::vector<std::string> DuplicateIdentities();

private:
    bool IdentityOfLink(uint32_t address, uint32_t port, uint32_t channel, std::string& identity);

    CDeviceSetIO* m_path;
    HostCallBackSource m_host;
    HostTypeSource m_hostType;
    CPelorinLinkTable m_links;
    std::mutex m_duplicateMutex;
    std::vector<std::string> m_duplicates;
};
