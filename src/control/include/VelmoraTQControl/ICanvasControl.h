#pragma once
// The canvas of the current processor: its size (a preset or a custom
// size) and the processor's canvas limits, the editing switch, the view's
// zoom and scroll position, the background picture, the grid, HDR display,
// group names and the layers (tiers) of the cabinet layout. A change goes to
// the processor first and into the model only when the processor accepted
// it; readers answer from the model. Observers hear event 8 for a canvas,
// view or layer change and event 9 for the editing switch.
//
// The order of the operations (after QObject's) is the contract with the
// GUI libraries: do not reorder.
#include <cstdint>
#include <vector>

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUuid>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/CabinetRecords.h"
#include "VelmoraTQModel/IViewParam.h"

class CObserver;

// The processor's canvas limits: largest width, height and pixel count, and
// the preset indexes it supports (7, custom, last).
struct SCanvasCapability {
    int32_t canvasMaxWidth = 16384;
    int32_t canvasMaxHeight = 16384;
    int32_t canvasMaxPixel = 33554432;
    std::vector<int32_t> canvasSupportList;
};

using LayerInfoMap = QMap<QUuid, SLayerInfo>;

class VELMORATQCONTROL_EXPORT ICanvasControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kEventCanvasChanged = 8;
    static constexpr int kEventEditEnableChanged = 9;
    static constexpr int kCustomPreset = 7;
    // What SetCanvasSize answers when the size could not be set.
    static constexpr uint32_t kCanvasSizeFailed = 0x80000008;

    virtual void Attach(CObserver* observer) = 0;                                  // 12
    virtual void Detach(CObserver* observer) = 0;                                  // 13
    virtual int32_t GetCanvasSelectItem() = 0;                                     // 14 7 without a processor
    // Model only: no processor command, no event.
    virtual bool SetCanvasSelectItem(int32_t item) = 0;                            // 15
    virtual QRect GetCanvasRect() = 0;                                             // 16 null without a processor
    virtual QRect GetDeviceCanvasRect(const QUuid& prcId) = 0;                     // 17
    // 0 once the processor took the size; kCanvasSizeFailed when it refused
    // or no processor or canvas model could be had. Signal layers and
    // cabinets that no longer fit are clipped or deleted.
    virtual uint32_t SetCanvasSize(const QSize& size) = 0;                         // 18
    // Unless raw, the pixel limit is halved or quartered in 3D.
    virtual SCanvasCapability GetCanvasLimits(bool raw) = 0;                       // 19
    virtual int32_t GetCanvasMaxPixels() = 0;                                      // 20 60 without a processor
    virtual QString GetCanvasPresetName(int32_t index) = 0;                        // 21
    virtual QSize GetCanvasPresetSize(int32_t index) = 0;                          // 22
    virtual bool GetCanvasEditEnable() = 0;                                        // 23
    virtual void SetCanvasEditEnable(bool enable) = 0;                             // 24 event 9
    virtual bool GetViewScaling(double* scaling) = 0;                              // 25
    virtual void SetViewScaling(float scaling) = 0;                                // 26 event 8
    virtual bool GetViewStartPos(QPoint* pos) = 0;                                 // 27
    virtual void SetViewStartPos(const QPoint& pos) = 0;                           // 28 event 8
    virtual bool GetBackgroundInfo(SBackgroundInfo& info) = 0;                     // 29
    // info.name is the picture file; with newPicture and another file than
    // the one stored, the file is encoded as JPEG and sent. A picture whose
    // JPEG form is larger than kMaxBackgroundBytes is refused before anything
    // is sent.
    virtual void SetBackgroundInfo(const SBackgroundInfo& info, bool newPicture) = 0;  // 30 event 8
    virtual QImage GetBackgroundImage() = 0;                                       // 31
    virtual bool GetGridInfo(SGridInfo& grid) = 0;                                 // 32
    virtual void SetGridInfo(const SGridInfo& grid) = 0;                           // 33 event 8
    virtual bool GetHDREnable() = 0;                                               // 34
    virtual void SetHDREnable(bool enable) = 0;                                    // 35 event 8
    virtual bool GetShowGroupName() = 0;                                           // 36
    virtual void SetShowGroupName(bool show) = 0;                                  // 37 event 8
    // Appends the next layer number to layer.name.
    virtual bool AddLayer(SLayerInfo& layer) = 0;                                  // 38 event 8
    // Also deletes the layer's cabinets and takes the rest of their ports'
    // strings apart.
    virtual bool DeleteLayer(const QUuid& layerId) = 0;                            // 39 event 8
    virtual bool GetLayerMap(LayerInfoMap& layers) = 0;                            // 40
    virtual bool GetLayersByZOrder(QList<SLayerInfo>& layers) = 0;                 // 41
    virtual SLayerInfo GetLayer(const QUuid& layerId) = 0;                         // 42
    virtual int32_t GetLayerZOrder(const QUuid& layerId) = 0;                      // 43
    // False without a processor or layout, or when the processor refused a command.
    virtual bool SetLayers(const LayerInfoMap& layers) = 0;                        // 44 event 8
    virtual bool SetLayer(const QUuid& layerId, const SLayerInfo& layer) = 0;      // 45 event 8

    // The largest background picture the model stores.
    static constexpr int64_t kMaxBackgroundBytes = 0x7FFFFF;
};
