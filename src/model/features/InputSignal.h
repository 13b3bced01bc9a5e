#pragma once
// A processor's input sources, reference input, global HDR settings and
// signal layers; see IInputSignal. Detection merges into the sources without
// wiping the operator's settings.
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/SDeviceCommand.h"
#include "lock/RWLock.h"

class CInputSignal {
public:
    static constexpr int32_t kDefaultLayoutType = 6;

    CInputSignal() { Reset(); }
    CInputSignal(const CInputSignal&) = delete;
    CInputSignal& operator=(const CInputSignal&) = delete;

    bool SetReferenceIn(const SReferenceIn& reference);
    SReferenceIn GetReferenceIn() const;
    bool SetInputSources(const InputSourceList& sources);
    void GetInputSources(InputSourceList& out) const;
    bool UpdateInputSource(const SInputSourceInfo& source);
    bool RemoveInputSource(const SSignalMask& mask);
    void GetSignalMasks(SignalMaskList& out) const;
    int32_t GetSignalMaskCount() const;
    SSignalMask GetSignalMaskAt(int32_t index) const;
    SInputSourceInfo GetInputSource(const SSignalMask& mask) const;
    bool IsSignalConnected(const SSignalMask& mask) const;
    bool SetSignalConnected(const SSignalMask& mask, bool connected);
    SInputSourceStatus GetSignalStatus(const SSignalMask& mask) const;
    bool SetSignalEDID(const SSignalMask& mask, const SSignalEDID& edid);
    SSignalEDID GetSignalEDID(const SSignalMask& mask) const;
    bool SetSignalEDIDRange(const SSignalMask& mask, const SSignalEDIDRange& range);
    SSignalEDIDRange GetSignalEDIDRange(const SSignalMask& mask) const;
    bool SetSignalFormat(const SSignalMask& mask, const SSignalFormat& format);
    SSignalFormat GetSignalFormat(const SSignalMask& mask) const;
    bool SetSignalColorAdjust(const SSignalMask& mask, const SColorAdjustInfo& adjust);
    SColorAdjustInfo GetSignalColorAdjust(const SSignalMask& mask) const;
    bool SetSignalHightlight(const SSignalMask& mask, const SColorHighlight& highlight);
    SColorHighlight GetSignalHightlight(const SSignalMask& mask) const;
    bool SetSignalShadow(const SSignalMask& mask, const SColorShadow& shadow);
    SColorShadow GetSignalShadow(const SSignalMask& mask) const;
    bool SetSignalBalance(const SSignalMask& mask, const SSignalBalance& balance);
    SSignalBalance GetSignalBalance(const SSignalMask& mask) const;
    bool SetSignalLowLatency(const SSignalMask& mask, bool lowLatency);
    bool GetSignalLowLatency(const SSignalMask& mask) const;
    bool SetSignalColorspace(const SSignalMask& mask, const SInputColorSpace& space);
    SInputColorSpace GetSignalColorspace(const SSignalMask& mask) const;
    bool SetSignalLayerLayoutType(int32_t layoutType);
    int32_t GetSignalLayerLayoutType() const;
    bool SetViewportRect(const SSignalMask& mask, const SViewportRect& rect);
    SViewportRect GetViewportRect(const SSignalMask& mask) const;
    bool SetViewportType(const SSignalMask& mask, int32_t type);
    int32_t GetViewportType(const SSignalMask& mask) const;
    bool SetSignalCropSwitch(const SSignalMask& mask, bool crop);
    bool GetSignalCropSwitch(const SSignalMask& mask) const;
    // Where each layer showing the source draws which part of its picture,
    // keyed by z value. Layers that would need a division by zero (a source
    // crop 0 wide or high, a fill scaled to nothing) get no entry.
    void GetLayerDisplayRects(const SSignalMask& mask, LayerDisplayRectMap& out) const;
    bool SetGlobalHDRInfo(const SGlobalHDRInfo& info);
    SGlobalHDRInfo GetGlobalHDRInfo() const;
    bool AddSignalLayer(const SUUID& id, const SSignalLayer& layer);
    SSignalLayer GetSignalLayer(const SUUID& id) const;
    bool DeleteSignalLayer(const SUUID& id);
    bool ClearSignalLayers();
    bool GetSignalLayerList(SignalLayerList& out) const;
    bool SetSignalLayerScaler(const SUUID& id, const SScalerRect& rect);
    SScalerRect GetSignalLayerScaler(const SUUID& id) const;
    bool SetSignalLayerAspectRatio(const SUUID& id, int32_t ratio);
    int32_t GetSignalLayerAspectRatio(const SUUID& id) const;
    SSignalMask GetLayerInputSource(const SUUID& id) const;
    bool SetSignalLayerZOrder(const SUUID& id, int32_t zValue);
    int32_t GetSignalLayerZOrder(const SUUID& id) const;
    bool LockSignalLayer(const SUUID& id, bool lock);
    bool IsSignalLayerLocked(const SUUID& id) const;
    bool SetLayerInputSource(const SUUID& id, const SSignalMask& mask);

    // Settings, HDR record, layout type and layers back to their start;
    // the sources, their detected state and the reference input stay.
    void Reset();
    bool IsEqual(const CInputSignal* other) const;
    // Sources the target lacks are copied whole; sources it holds take every
    // setting IsEqual compares (EDID, format, colour adjustment, highlight,
    // shadow, colour space, balance, low latency, viewport), so an undo
    // restores all of them. Their detected state and EDID limits stay: those
    // are the processor's live report, not an edit.
    void CopyTo(CInputSignal* target) const;
    // Codes 2 to 9 carrying other's settings of the sources both hold.
    void GetDifferences(const CInputSignal* other, SDeviceCommandList& out) const;
    void SetSignalStatus(const SSignalMask& mask, const SInputSourceStatus& status);
    bool GetSignalLayerMap(SignalLayerMap& out) const;

private:
    using SourceMap = std::map<SSignalMask, SInputSourceInfo>;

    template <class T, class Same>
    bool SetSourceField(const SSignalMask& mask, T SInputSourceInfo::*field, const T& value, Same same);
    template <class T>
    T GetSourceField(const SSignalMask& mask, T SInputSourceInfo::*field, const T& absent) const;
    template <class T>
    bool SetLayerField(const SUUID& id, T SSignalLayer::*field, const T& value);
    template <class T>
    T GetLayerField(const SUUID& id, T SSignalLayer::*field, const T& absent) const;
    SourceMap SnapshotSources() const;

    mutable CRWLock m_lock;
    SReferenceIn m_reference;
    SourceMap m_sources;
    SignalLayerMap m_layers;
    int32_t m_layoutType = kDefaultLayoutType;
    SGlobalHDRInfo m_hdr;
};
