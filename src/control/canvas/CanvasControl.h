#pragma once
#include <atomic>
#include <mutex>

#include "VelmoraTQControl/ICanvasControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"

class ICabinetLayout;

class CCanvasControl final : public ICanvasControl, public CInterfaceControl, public CSubject {
    Q_OBJECT
public:
    CCanvasControl() = default;
    ~CCanvasControl() override = default;

    void Attach(CObserver* observer) override { CSubject::Attach(observer); }
    void Detach(CObserver* observer) override { CSubject::Detach(observer); }
    int32_t GetCanvasSelectItem() override;
    bool SetCanvasSelectItem(int32_t item) override;
    QRect GetCanvasRect() override;
    QRect GetDeviceCanvasRect(const QUuid& prcId) override;
    uint32_t SetCanvasSize(const QSize& size) override;
    SCanvasCapability GetCanvasLimits(bool raw) override;
    int32_t GetCanvasMaxPixels() override;
    QString GetCanvasPresetName(int32_t index) override;
    QSize GetCanvasPresetSize(int32_t index) override;
    bool GetCanvasEditEnable() override;
    void SetCanvasEditEnable(bool enable) override;
    bool GetViewScaling(double* scaling) override;
    void SetViewScaling(float scaling) override;
    bool GetViewStartPos(QPoint* pos) override;
    void SetViewStartPos(const QPoint& pos) override;
    bool GetBackgroundInfo(SBackgroundInfo& info) override;
    void SetBackgroundInfo(const SBackgroundInfo& info, bool newPicture) override;
    QImage GetBackgroundImage() override;
    bool GetGridInfo(SGridInfo& grid) override;
    void SetGridInfo(const SGridInfo& grid) override;
    bool GetHDREnable() override;
    void SetHDREnable(bool enable) override;
    bool GetShowGroupName() override;
    void SetShowGroupName(bool show) override;
    bool AddLayer(SLayerInfo& layer) override;
    bool DeleteLayer(const QUuid& layerId) override;
    bool GetLayerMap(LayerInfoMap& layers) override;
    bool GetLayersByZOrder(QList<SLayerInfo>& layers) override;
    SLayerInfo GetLayer(const QUuid& layerId) override;
    int32_t GetLayerZOrder(const QUuid& layerId) override;
    bool SetLayers(const LayerInfoMap& layers) override;
    bool SetLayer(const QUuid& layerId, const SLayerInfo& layer) override;

private:
    // Sends a view setting with the current processor's id; once accepted,
    // stores it through the view model and sends `event` when it changed.
    template <class Send, class Store>
    void SetViewValue(Send send, Store store, int event);
    // The three layer commands for one layer, then (only when all three were
    // accepted) the three model setters; false when a command was refused.
    bool ApplyLayer(ICabinetLayout* layout, const SUUID& id, const SLayerInfo& layer, bool& changed);
    void ClipSignalLayers(int32_t width, int32_t height);
    void DeleteCabinetsOutside(int32_t width, int32_t height);

    // The number the next added layer gets; set at the first AddLayer from
    // the layer count of the processor current then, and only growing.
    std::once_flag m_layerNumberSet;
    std::atomic<int32_t> m_nextLayerNumber{1};
};
