#pragma once
// The input signals and signal layers of the current Pelorin processor:
// which inputs it has and what each one receives, the picture settings of
// each input and the processor-wide HDR setting, the viewport and crop of an
// input, the signal layers that place inputs on the canvas, and the texts
// and icons a view shows for an input.
//
// A change goes to the processor first and into the model only when the
// processor took it; observers hear event 2 when a picture setting or the
// HDR setting changed and event 3 when a viewport, crop, layout or layer
// changed. Reads take the model only and answer fixed defaults without it.
// The HDR operations act on the selected processors that are online and
// have a current project; everything else on the current processor.
//
// The order of the operations is the contract with the GUI libraries: do
// not reorder.
#include <cstdint>
#include <vector>

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/IInputSignal.h"

class CObserver;

// A rectangle in pixels: the viewport of an input or a layer's place and
// size on the canvas.
struct SSignalRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The whole state of one input, and what the processor detects on it, under
// the names the control's callers use.
using SInputSignalState = SInputSourceInfo;
using SSignalTiming = SInputSourceStatus;

class VELMORATQCONTROL_EXPORT IInputSignalControl : public QObject {
public:
    static constexpr int kEventPictureChanged = 2;
    static constexpr int kEventLayersChanged = 3;

    virtual void Attach(CObserver* observer) = 0;
    virtual void Detach(CObserver* observer) = 0;

    // Inputs and what they receive.
    virtual void GetSignalMaskList(std::vector<SSignalMask>& masks) = 0;
    virtual int32_t GetSignalMaskCount() = 0;
    virtual SSignalMask GetSignalMaskAt(uint32_t index) = 0;
    virtual SInputSignalState GetInputSignalState(const SSignalMask& mask) = 0;
    virtual bool IsSignalConnected(const SSignalMask& mask) = 0;
    virtual SSignalTiming GetSignalTiming(const SSignalMask& mask) = 0;

    // Picture settings of one input or of a list of inputs; EDID presets.
    virtual void SetSignalEDID(const SSignalMask& mask, const SSignalEDID& edid) = 0;
    virtual SSignalEDID GetSignalEDID(const SSignalMask& mask) = 0;
    virtual SSignalEDIDRange GetSignalEDIDRange(const SSignalMask& mask) = 0;
    virtual QString GetEDIDPresetName(uint32_t index) = 0;
    virtual QSize GetEDIDPresetSize(uint32_t index) = 0;
    virtual double GetEDIDPresetFrameRate(uint32_t index) = 0;
    virtual void SetSignalFormat(const QList<SSignalMask>& masks, const SSignalFormat& format) = 0;
    virtual SSignalFormat GetSignalFormat(const SSignalMask& mask) = 0;
    virtual void SetSignalColorAdjust(const QList<SSignalMask>& masks, const SColorAdjustInfo& adjust) = 0;
    virtual SColorAdjustInfo GetSignalColorAdjust(const SSignalMask& mask) = 0;
    virtual void SetSignalHightlight(const QList<SSignalMask>& masks, const SColorHighlight& highlight) = 0;
    virtual SColorHighlight GetSignalHightlight(const SSignalMask& mask) = 0;
    virtual void SetSignalShadow(const QList<SSignalMask>& masks, const SColorShadow& shadow) = 0;
    virtual SColorShadow GetSignalShadow(const SSignalMask& mask) = 0;
    virtual void SetSignalBalance(const QList<SSignalMask>& masks, const SSignalBalance& balance) = 0;
    virtual SSignalBalance GetSignalBalance(const SSignalMask& mask) = 0;
    virtual void SetSignalLowLatency(const QList<SSignalMask>& masks, bool lowLatency) = 0;
    virtual bool GetSignalLowLatency(const SSignalMask& mask) = 0;
    virtual void SetSignalColorspace(const SSignalMask& mask, const SInputColorSpace& space) = 0;
    virtual SInputColorSpace GetSignalColorspace(const SSignalMask& mask) = 0;

    // What a view shows for an input: "1-HDMI1", "1-HDMI1 1920x1080@60.000Hz",
    // "1-HDMI", and the resource path of the connector icon.
    virtual QString GetInputSourceName(const SSignalMask& mask) = 0;
    virtual QString GetInputSourceTitle(const SSignalMask& mask) = 0;
    virtual QString GetInputBoardName(const SSignalMask& mask) = 0;
    virtual QString GetInputSourceIcon(const SSignalMask& mask, bool thumbnail) = 0;

    // HDR of the selected processors (online, with a current project).
    virtual void SetGlobalHDRInfo(const SGlobalHDRInfo& info) = 0;
    virtual SGlobalHDRInfo GetGlobalHDRInfo() = 0;
    virtual SGlobalHDRInfo GetProcessorGlobalHDRInfo(const QUuid& processor) = 0;

    // Viewport (cut) and crop of an input, the reference input, the layout
    // of the signal layers.
    virtual void SetViewportRect(const SSignalMask& mask, const SSignalRect& rect) = 0;
    virtual SSignalRect GetViewportRect(const SSignalMask& mask) = 0;
    virtual void SetViewportType(const SSignalMask& mask, int32_t type) = 0;
    virtual int32_t GetViewportType(const SSignalMask& mask) = 0;
    virtual void SetSignalCropSwitch(const SSignalMask& mask, bool crop) = 0;
    virtual bool GetSignalCropSwitch(const SSignalMask& mask) = 0;
    virtual void GetReferenceIn(SReferenceIn& reference) = 0;
    // True when the processor took the layout and the model could store it.
    virtual bool SetLayerLayout(int32_t layoutType, bool notify) = 0;
    virtual int32_t GetLayerLayout() = 0;

    // Signal layers.
    virtual void SetSignalLayerScaler(const QUuid& layerId, const SSignalRect& rect, bool notify) = 0;
    virtual void SetSignalLayerScalers(const QList<QUuid>& layerIds, const QList<SSignalRect>& rects) = 0;
    virtual SSignalRect GetSignalLayerScaler(const QUuid& layerId) = 0;
    virtual void SetSignalLayerAspectRatio(const QUuid& layerId, int32_t zoomMode) = 0;
    virtual int32_t GetSignalLayerAspectRatio(const QUuid& layerId) = 0;
    virtual void AddSignalLayer(const QUuid& layerId, const SSignalLayer& layer, bool notify) = 0;
    virtual SSignalLayer GetSignalLayer(const QUuid& layerId) = 0;
    virtual void DeleteSignalLayer(const QUuid& layerId, bool notify) = 0;
    virtual void ClearSignalLayers(bool notify) = 0;
    // True when there is at least one layer; without a model the vector is
    // left as it was.
    virtual bool GetSignalLayerList(std::vector<SSignalLayer>& layers) = 0;
    // Puts the layer in front of (toFront) or behind every other layer and
    // numbers all layers 0, 1, 2 ...; true when the processor took the order.
    virtual bool ReorderSignalLayer(const QUuid& layerId, bool toFront, bool notify) = 0;
    virtual int32_t GetSignalLayerZOrder(const QUuid& layerId) = 0;
    virtual void LockSignalLayer(const QUuid& layerId, bool lock) = 0;
    virtual bool IsSignalLayerLocked(const QUuid& layerId) = 0;
    virtual void SetLayerInputSource(const QUuid& layerId, const SSignalMask& mask, bool notify) = 0;
};
