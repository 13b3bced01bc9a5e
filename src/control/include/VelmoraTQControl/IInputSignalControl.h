#pragma once
// The input signals and signal layers of the current Pelorin processor. A
// change goes to the processor first and into the model only when the
// processor took it; observers hear event 3 when a layer or the layout
// changed. The order of the operations is the contract with the GUI
// libraries; this build holds the signal-layer operations the undo and redo
// of the run-time control need.
#include <cstdint>

#include <QObject>
#include <QUuid>

#include "VelmoraTQControl/VelmoraTQControlExport.h"

class CObserver;

// A rectangle in pixels: the viewport of an input or a layer's place and
// size on the canvas.
struct SSignalRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class VELMORATQCONTROL_EXPORT IInputSignalControl : public QObject {
public:
    virtual void Attach(CObserver* observer) = 0;
    virtual void Detach(CObserver* observer) = 0;
    // True when the processor took the layout and the model could store it.
    virtual bool SetLayerLayout(int32_t layoutType, bool notify) = 0;
    virtual void SetSignalLayerScaler(const QUuid& layerId, const SSignalRect& rect, bool notify) = 0;
    virtual void DeleteSignalLayer(const QUuid& layerId, bool notify) = 0;
    // Puts the layer in front of (toFront) or behind every other layer and
    // numbers all layers 0, 1, 2 ...; true when the processor took the order.
    virtual bool ReorderSignalLayer(const QUuid& layerId, bool toFront, bool notify) = 0;
};
