#pragma once
// The control of the processor features without a control of their own.
// It keeps no feature data: every value lives in the model. Its operations
// live in files by area (test pattern, blackout and freeze; video network
// and genlock; frames, shutter sync and 3D; restore, log and cabinet
// rectangle) and are each written as one row of the four shapes below:
// what the member sends, how it converts, what it stores, its event, its
// selection rule and its default.
#include <vector>

#include "VelmoraTQControl/IProcessorOtherControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"
#include "VelmoraTQModel/ModelTypes.h"

class ITestPattern;

class CProcessorOtherControl final : public IProcessorOtherControl, public CInterfaceControl, public CSubject {
    Q_OBJECT
public:
    CProcessorOtherControl() = default;
    ~CProcessorOtherControl() override = default;

    void Attach(CObserver* observer) override;
    void Detach(CObserver* observer) override;
    QRect GetCabinetsRect() override;

    // Test pattern, blackout and freeze.
    void SetTestPatternMode(bool on) override;
    bool GetTestPatternMode() override;
    void SetTestpatternFormat(const STestPatternFormat& format) override;
    STestPatternFormat GetTestpatternFormat() override;
    void SetAdjustment(const STestPatternAdjustment& adjustment) override;
    STestPatternAdjustment GetAdjustment() override;
    void SetCustomColor(const STestPatternColor& color) override;
    STestPatternColor GetCustomColor() override;
    void SetTestPatternIndex(int32_t index) override;
    int32_t GetTestPatternIndex() override;
    QImage GetTestPatternPicture() override;
    QByteArray GetTestPatternPictureBytes() override;
    void ImportPicture(const QImage& image) override;
    void SetBlackout(bool on) override;
    bool GetBlackout() override;
    void SetBlackoutFadeTime(double seconds) override;
    double GetBlackoutFadeTime() override;
    void SetFreeze(bool on) override;
    bool GetFreeze() override;

    // Video network and genlock.
    void SetVideoNetworkBitDepth(int32_t code) override;
    int32_t GetVideoNetworkBitDepth() override;
    void SetAdditionalVideoDelay(int32_t delay) override;
    int32_t GetAdditionalVideoDelay() override;
    void SetGenlockSource(const SGenlockSource& source) override;
    SGenlockSource GetGenlockSource() override;
    void SetGenLockFrameMulti(int32_t multiple) override;
    int32_t GetGenLockFrameMulti() override;
    void SetPhaseOffset(const SPhaseOffset& offset) override;
    SPhaseOffset GetPhaseOffset() override;
    void SetFramerateMulti(const SFramerateMulti& multi) override;
    SFramerateMulti GetFramerateMulti() override;

    // Frames, 3D, shutter sync and the rest of the network settings.
    void SetFrameMultiplexing(const FrameInfoArray& frames) override;
    FrameInfoArray GetFrameMultiplexing() override;
    void SetFrameImage(int32_t index, const QImage& image) override;
    QImage GetFrameImage(int32_t index) override;
    QByteArray GetFrameImageBytes(int32_t index) override;
    void Set3DInfo(const S3DInfo& info) override;
    S3DInfo Get3DInfo() override;
    void SetShutterSync(const SShutterSync& sync) override;
    SShutterSync GetShutterSync() override;
    void SetShutterSyncMode(int32_t mode) override;
    void SetLowLatency(bool on) override;
    bool GetLowLatency() override;
    void SetVirtualPixels(const SVirtualPixels& pixels) override;
    SVirtualPixels GetVirtualPixels() override;
    void SetForbiddenVSyncSwitch(bool forbidden) override;
    bool GetForbiddenVSyncSwitch() override;

    // Factory restore and history log.
    int32_t RestoreFactory(const SRestoreFactoryOption& option) override;
    void GetHistoryLog(QStringList& lines) override;
    void ExportHistoryLog(const QString& path) override;

private:
    // Which selected processors a selection-wide member acts on or reads.
    enum class EScope {
        Online,             // online
        OnlineWithProject,  // online and with a current project
    };
    // Whether a selection-wide member looks for the feature before it sends
    // (and skips a processor without it) or sends first.
    enum class EOrder { InterfaceFirst, CommandFirst };

    // Current-processor setter: Refresh; `send` (IPelorinOP&, the current
    // processor's id) gives the command's result; once accepted, `store`
    // (F&) answers whether the model changed, and `event` is told when it
    // did.
    template <class F, class Send, class Store>
    void SetOnCurrent(const char* iid, int event, Send send, Store store);
    // Selection-wide setter: Refresh; for every selected processor in
    // `scope`, `send` (IPelorinOP&, its id, its feature or null when sent
    // first) and, once accepted, `store` (F&, its id); `event` once after
    // the loop when any store changed the model.
    template <class F, class Send, class Store>
    void SetOnSelected(const char* iid, int event, EScope scope, EOrder order, Send send, Store store);
    // The same for a setting the processor reports back on its own at once:
    // its report may reach the model (on the link's thread) before `store`
    // runs, so `read` (F&, a value with ==) taken before the command and
    // after the store decides too whether the model changed.
    template <class F, class Send, class Store, class Read>
    void SetOnSelected(const char* iid, int event, EScope scope, EOrder order, Send send, Store store, Read read);
    // Current-processor getter: `get` (F&) of the current processor's
    // feature, `fallback` without one.
    template <class F, class T, class Get>
    T GetOfCurrent(const char* iid, T fallback, Get get);
    // Selection getter: `get` (F&) of the first selected processor in
    // `scope` that has the feature, `fallback` without one.
    template <class F, class T, class Get>
    T GetOfSelected(const char* iid, EScope scope, T fallback, Get get);

    // The selected processors in `scope`, in list order.
    static std::vector<SUUID> Selected(EScope scope);
    // The custom colour of one processor taken from one bit-depth code to
    // another: sent, and stored once the processor took it.
    void RescaleCustomColor(const SUUID& prc, ITestPattern& pattern, int32_t oldCode, int32_t newCode);
};
