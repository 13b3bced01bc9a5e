// Signal layers: an input placed on the canvas with a rectangle, a zoom
// mode, a stacking order and a lock. Every change goes to the processor
// first (the layer named by its identity text) and into the model only
// when the processor took it; observers hear event 3. Adding and deleting
// keep the run-time control's current and selected items in step.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "inputsignal/InputSignalAccess.h"
#include "inputsignal/InputSignalControl.h"

using tqctl::input::Current;

namespace {

SPrcScalerRect ScalerCommand(const SSignalRect& rect, int32_t zoomMode)
{
    return SPrcScalerRect{rect.x, rect.y, rect.width, rect.height, zoomMode};
}

} // namespace

void CInputSignalControl::AddSignalLayer(const QUuid& layerId, const SSignalLayer& layer, bool notify)
{
    IInputSignal* model = RefreshedModel();
    if (!model)
        return;
    // The lock flag is not part of the command; the model keeps it.
    const SScalerRect& r = layer.sScalerRect;
    const SPrcNewSignalLayer command{tqctl::IdText(layerId), layer.sMask, layer.zValue,
                                     SPrcScalerRect{r.sScalerRectx, r.sScalerRecty, r.sScalerRectw, r.sScalerRecth,
                                                    layer.eAspectRatio}};
    if (m_pPelorinOP->AddNewSignalLayer(tqctl::CurPrcId(), command) < 0)
        return;
    const bool changed = model->AddSignalLayer(ToGuid(layerId), layer);
    // The new layer's input becomes the current item whatever the model
    // said, so the views follow the operator's last act.
    if (g_pRuntimeControl) {
        g_pRuntimeControl->SetSelectedItem(layer.sMask, false);
        g_pRuntimeControl->SetActiveItem(layer.sMask, false);
    }
    if (changed && notify)
        Notify(kEventLayersChanged);
}

void CInputSignalControl::DeleteSignalLayer(const QUuid& layerId, bool notify)
{
    IInputSignal* model = RefreshedModel();
    if (!model)
        return;
    if (m_pPelorinOP->DeleteSignalLayer(tqctl::CurPrcId(), SPrcIdFlag{tqctl::IdText(layerId), false}) < 0)
        return;
    if (!model->DeleteSignalLayer(ToGuid(layerId)))
        return;
    // The deleted layer leaves the run-time selection; the rest keeps its order.
    if (g_pRuntimeControl) {
        QList<QUuid> selected;
        g_pRuntimeControl->GetSelectedItemList(selected);
        selected.removeAll(layerId);
        g_pRuntimeControl->SetSelectedItemList(selected, false);
    }
    if (notify)
        Notify(kEventLayersChanged);
}

// The selection is emptied as soon as the processor took the command,
// before the model lets go of the layers.
void CInputSignalControl::ClearSignalLayers(bool notify)
{
    IInputSignal* model = RefreshedModel();
    if (!model)
        return;
    if (m_pPelorinOP->DeleteSignalLayer(tqctl::CurPrcId(), SPrcIdFlag{std::string(), true}) < 0)
        return;
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetSelectedItemList(QList<QUuid>(), false);
    if (model->ClearSignalLayers() && notify)
        Notify(kEventLayersChanged);
}

void CInputSignalControl::SetSignalLayerScaler(const QUuid& layerId, const SSignalRect& rect, bool notify)
{
    IInputSignal* model = RefreshedModel();
    if (!model)
        return;
    const SUUID layer = ToGuid(layerId);
    const int32_t zoomMode = model->GetSignalLayerAspectRatio(layer);
    if (m_pPelorinOP->SetSignalLayerScaler(tqctl::CurPrcId(), SPrcSignalLayerScaler{tqctl::IdText(layerId),
                                                                                    ScalerCommand(rect, zoomMode)}) < 0)
        return;
    if (model->SetSignalLayerScaler(layer, tqctl::input::ToScaler(rect)) && notify)
        Notify(kEventLayersChanged);
}

// The lists are parallel. A refused layer ends the walk at once: the layers
// before it keep their new rectangles, later ones are not sent and nobody
// is told. Ids without a rectangle (a shorter rectangle list) are left
// alone, as if the list ended with the last rectangle.
void CInputSignalControl::SetSignalLayerScalers(const QList<QUuid>& layerIds, const QList<SSignalRect>& rects)
{
    IInputSignal* model = RefreshedModel();
    if (!model)
        return;
    const SUUID processor = tqctl::CurPrcId();
    bool changed = false;
    const int count = std::min(layerIds.size(), rects.size());
    for (int i = 0; i < count; ++i) {
        const SUUID layer = ToGuid(layerIds[i]);
        const SPrcSignalLayerScaler command{tqctl::IdText(layerIds[i]),
                                            ScalerCommand(rects[i], model->GetSignalLayerAspectRatio(layer))};
        if (m_pPelorinOP->SetSignalLayerScaler(processor, command) < 0)
            return;
        changed = model->SetSignalLayerScaler(layer, tqctl::input::ToScaler(rects[i])) || changed;
    }
    if (changed)
        Notify(kEventLayersChanged);
}

void CInputSignalControl::SetSignalLayerAspectRatio(const QUuid& layerId, int32_t zoomMode)
{
    IInputSignal* model = RefreshedModel();
    if (!model)
        return;
    const SUUID layer = ToGuid(layerId);
    const SSignalRect stored = tqctl::input::FromScaler(model->GetSignalLayerScaler(layer));
    if (m_pPelorinOP->SetSignalLayerScaler(tqctl::CurPrcId(), SPrcSignalLayerScaler{tqctl::IdText(layerId),
                                                                                    ScalerCommand(stored, zoomMode)}) < 0)
        return;
    if (model->SetSignalLayerAspectRatio(layer, zoomMode))
        Notify(kEventLayersChanged);
}

void CInputSignalControl::LockSignalLayer(const QUuid& layerId, bool lock)
{
    IInputSignal* model = RefreshedModel();
    if (!model)
        return;
    if (m_pPelorinOP->LockSignalLayer(tqctl::CurPrcId(), SPrcIdFlag{tqctl::IdText(layerId), lock}) < 0)
        return;
    if (model->LockSignalLayer(ToGuid(layerId), lock))
        Notify(kEventLayersChanged);
}

// The command goes out before the model is looked for: without one the
// processor has the new input and nothing is stored.
void CInputSignalControl::SetLayerInputSource(const QUuid& layerId, const SSignalMask& mask, bool notify)
{
    if (!Refresh())
        return;
    if (m_pPelorinOP->SetLayerInputSource(tqctl::CurPrcId(), SPrcLayerInput{tqctl::IdText(layerId), mask}) < 0)
        return;
    IInputSignal* model = Current();
    if (model && model->SetLayerInputSource(ToGuid(layerId), mask) && notify)
        Notify(kEventLayersChanged);
}

bool CInputSignalControl::ReorderSignalLayer(const QUuid& layerId, bool toFront, bool notify)
{
    if (!Refresh())
        return false;
    const SUUID processor = tqctl::CurPrcId();
    IInputSignal* model = Current();
    if (!model)
        return false;
    SignalLayerList layers;
    model->GetSignalLayerList(layers);

    // Rank by stacking order, the moved layer at 10000 or -1; a rank already
    // taken gives way to the next free substitute rank counting down from
    // 1000, so every layer keeps exactly one place in list order.
    const SUUID moved = ToGuid(layerId);
    std::map<int64_t, SUUID> byRank;
    int64_t substitute = 1000;
    for (const SSignalLayer& layer : layers) {
        int64_t rank = layer.zValue;
        if (layer.id == moved)
            rank = toFront ? 10000 : -1;
        if (byRank.count(rank)) {
            while (byRank.count(substitute))
                --substitute;
            rank = substitute--;
        }
        byRank.emplace(rank, layer.id);
    }

    std::vector<SPrcIdInt> order;
    order.reserve(byRank.size());
    for (const auto& entry : byRank)
        order.push_back(SPrcIdInt{tq::GuidToText(entry.second), static_cast<int32_t>(order.size())});
    if (m_pPelorinOP->SetSignalLayerZOrder(processor, order) < 0)
        return false;

    bool changed = false;
    int32_t z = 0;
    for (const auto& entry : byRank)
        changed = model->SetSignalLayerZOrder(entry.second, z++) || changed;
    if (changed && notify)
        Notify(kEventLayersChanged);
    return true;
}
