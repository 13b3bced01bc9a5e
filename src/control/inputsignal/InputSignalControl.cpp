#include "inputsignal/InputSignalControl.h"

#include <map>
#include <utility>
#include <vector>

#include "TQHVNDevice/IPelorinOP.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"

namespace {

constexpr int kLayersChanged = 3;

IInputSignal* CurInputSignal() { return tqctl::CurFeature<IInputSignal>(tqiid::IInputSignal); }

} // namespace

void CInputSignalControl::Attach(CObserver* observer) { CSubject::Attach(observer); }
void CInputSignalControl::Detach(CObserver* observer) { CSubject::Detach(observer); }

bool CInputSignalControl::SetLayerLayout(int32_t layoutType, bool notify)
{
    if (!Refresh())
        return false;
    if (m_pPelorinOP->SetLayerLayoutInfo(tqctl::CurPrcId(), layoutType) < 0)
        return false;
    IInputSignal* model = CurInputSignal();
    if (!model)
        return false;
    if (model->SetSignalLayerLayoutType(layoutType) && notify)
        Notify(kLayersChanged);
    return true;
}

void CInputSignalControl::SetSignalLayerScaler(const QUuid& layerId, const SSignalRect& rect, bool notify)
{
    if (!Refresh())
        return;
    IInputSignal* model = CurInputSignal();
    if (!model)
        return;
    const SUUID layer = ToGuid(layerId);
    const int32_t zoomMode = model->GetSignalLayerAspectRatio(layer);
    const SPrcSignalLayerScaler command{tqctl::IdText(layerId), {rect.x, rect.y, rect.width, rect.height, zoomMode}};
    if (m_pPelorinOP->SetSignalLayerScaler(tqctl::CurPrcId(), command) < 0)
        return;
    if (model->SetSignalLayerScaler(layer, SScalerRect{rect.x, rect.y, rect.width, rect.height}) && notify)
        Notify(kLayersChanged);
}

void CInputSignalControl::DeleteSignalLayer(const QUuid& layerId, bool notify)
{
    if (!Refresh())
        return;
    IInputSignal* model = CurInputSignal();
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
        Notify(kLayersChanged);
}

bool CInputSignalControl::ReorderSignalLayer(const QUuid& layerId, bool toFront, bool notify)
{
    if (!Refresh())
        return false;
    const SUUID processor = tqctl::CurPrcId();
    IInputSignal* model = CurInputSignal();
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
        Notify(kLayersChanged);
    return true;
}
