#pragma once
// The input-signal control. Its operations live in four files beside this
// one: the reads (InputSignalControl.cpp), the texts and icons of an input
// and the EDID presets (InputSourceNames.cpp), the picture settings and HDR
// (PictureSettings.cpp), the viewport, crop and layout (ViewportSettings.cpp)
// and the signal layers (SignalLayers.cpp).
#include "VelmoraTQControl/IInputSignalControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"

class CInputSignalControl final : public IInputSignalControl, public CInterfaceControl, public CSubject {
    Q_OBJECT
public:
    CInputSignalControl() = default;
    ~CInputSignalControl() override = default;

    void Attach(CObserver* observer) override;
    void Detach(CObserver* observer) override;

    void GetSignalMaskList(std::vector<SSignalMask>& masks) override;
    int32_t GetSignalMaskCount() override;
    SSignalMask GetSignalMaskAt(uint32_t index) override;
    SInputSignalState GetInputSignalState(const SSignalMask& mask) override;
    bool IsSignalConnected(const SSignalMask& mask) override;
    SSignalTiming GetSignalTiming(const SSignalMask& mask) override;

    void SetSignalEDID(const SSignalMask& mask, const SSignalEDID& edid) override;
    SSignalEDID GetSignalEDID(const SSignalMask& mask) override;
    SSignalEDIDRange GetSignalEDIDRange(const SSignalMask& mask) override;
    QString GetEDIDPresetName(uint32_t index) override;
    QSize GetEDIDPresetSize(uint32_t index) override;
    double GetEDIDPresetFrameRate(uint32_t index) override;
    void SetSignalFormat(const QList<SSignalMask>& masks, const SSignalFormat& format) override;
    SSignalFormat GetSignalFormat(const SSignalMask& mask) override;
    void SetSignalColorAdjust(const QList<SSignalMask>& masks, const SColorAdjustInfo& adjust) override;
    SColorAdjustInfo GetSignalColorAdjust(const SSignalMask& mask) override;
    void SetSignalHightlight(const QList<SSignalMask>& masks, const SColorHighlight& highlight) override;
    SColorHighlight GetSignalHightlight(const SSignalMask& mask) override;
    void SetSignalShadow(const QList<SSignalMask>& masks, const SColorShadow& shadow) override;
    SColorShadow GetSignalShadow(const SSignalMask& mask) override;
    void SetSignalBalance(const QList<SSignalMask>& masks, const SSignalBalance& balance) override;
    SSignalBalance GetSignalBalance(const SSignalMask& mask) override;
    void SetSignalLowLatency(const QList<SSignalMask>& masks, bool lowLatency) override;
    bool GetSignalLowLatency(const SSignalMask& mask) override;
    void SetSignalColorspace(const SSignalMask& mask, const SInputColorSpace& space) override;
    SInputColorSpace GetSignalColorspace(const SSignalMask& mask) override;

    QString GetInputSourceName(const SSignalMask& mask) override;
    QString GetInputSourceTitle(const SSignalMask& mask) override;
    QString GetInputBoardName(const SSignalMask& mask) override;
    QString GetInputSourceIcon(const SSignalMask& mask, bool thumbnail) override;

    void SetGlobalHDRInfo(const SGlobalHDRInfo& info) override;
    SGlobalHDRInfo GetGlobalHDRInfo() override;
    SGlobalHDRInfo GetProcessorGlobalHDRInfo(const QUuid& processor) override;

    void SetViewportRect(const SSignalMask& mask, const SSignalRect& rect) override;
    SSignalRect GetViewportRect(const SSignalMask& mask) override;
    void SetViewportType(const SSignalMask& mask, int32_t type) override;
    int32_t GetViewportType(const SSignalMask& mask) override;
    void SetSignalCropSwitch(const SSignalMask& mask, bool crop) override;
    bool GetSignalCropSwitch(const SSignalMask& mask) override;
    void GetReferenceIn(SReferenceIn& reference) override;
    bool SetLayerLayout(int32_t layoutType, bool notify) override;
    int32_t GetLayerLayout() override;

    void SetSignalLayerScaler(const QUuid& layerId, const SSignalRect& rect, bool notify) override;
    void SetSignalLayerScalers(const QList<QUuid>& layerIds, const QList<SSignalRect>& rects) override;
    SSignalRect GetSignalLayerScaler(const QUuid& layerId) override;
    void SetSignalLayerAspectRatio(const QUuid& layerId, int32_t zoomMode) override;
    int32_t GetSignalLayerAspectRatio(const QUuid& layerId) override;
    void AddSignalLayer(const QUuid& layerId, const SSignalLayer& layer, bool notify) override;
    SSignalLayer GetSignalLayer(const QUuid& layerId) override;
    void DeleteSignalLayer(const QUuid& layerId, bool notify) override;
    void ClearSignalLayers(bool notify) override;
    bool GetSignalLayerList(std::vector<SSignalLayer>& layers) override;
    bool ReorderSignalLayer(const QUuid& layerId, bool toFront, bool notify) override;
    int32_t GetSignalLayerZOrder(const QUuid& layerId) override;
    void LockSignalLayer(const QUuid& layerId, bool lock) override;
    bool IsSignalLayerLocked(const QUuid& layerId) override;
    void SetLayerInputSource(const QUuid& layerId, const SSignalMask& mask, bool notify) override;

private:
    // Refresh, then the current processor's input signals: null when either
    // fails, for the changes that must not send without the model.
    IInputSignal* RefreshedModel();

    // One value for a list of inputs: a command per input (a refusal does
    // not stop the others); when at least one was taken the value is stored
    // for every listed input, and event 2 follows a stored change.
    template <class Send, class Store>
    void SetOnInputs(const QList<SSignalMask>& masks, Send send, Store store);
};
