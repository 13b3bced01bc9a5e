#pragma once
// The four shapes every feature operation of the control follows, written
// once: the current-processor setter, the selection-wide setter (in either
// order of interface and command) and the two getters.
#include "TQHVNDevice/IPelorinOP.h"
#include "base/ModelAccess.h"
#include "prcother/ProcessorOtherControl.h"

template <class F, class Send, class Store>
void CProcessorOtherControl::SetOnCurrent(const char* iid, int event, Send send, Store store)
{
    if (!Refresh())
        return;
    if (send(*m_pPelorinOP, tqctl::CurPrcId()) < 0)
        return;
    F* feature = tqctl::CurFeature<F>(iid);
    if (feature && store(*feature))
        Notify(event);
}

template <class F, class Send, class Store>
void CProcessorOtherControl::SetOnSelected(const char* iid, int event, EScope scope, EOrder order, Send send,
                                           Store store)
{
    SetOnSelected<F>(iid, event, scope, order, send, store, [](F&) { return 0; });
}

template <class F, class Send, class Store, class Read>
void CProcessorOtherControl::SetOnSelected(const char* iid, int event, EScope scope, EOrder order, Send send,
                                           Store store, Read read)
{
    if (!Refresh())
        return;
    bool changed = false;
    for (const SUUID& prc : Selected(scope)) {
        F* feature = tqctl::DeviceFeature<F>(prc, iid);
        if (order == EOrder::InterfaceFirst && !feature)
            continue;
        const bool heldBefore = feature != nullptr;
        const auto before = heldBefore ? read(*feature) : decltype(read(*feature))();
        if (send(*m_pPelorinOP, prc, order == EOrder::InterfaceFirst ? feature : nullptr) < 0)
            continue;
        if (order == EOrder::CommandFirst) {
            feature = tqctl::DeviceFeature<F>(prc, iid);
            if (!feature)
                continue;
        }
        if (store(*feature, prc) || (heldBefore && !(read(*feature) == before)))
            changed = true;
    }
    if (changed)
        Notify(event);
}

template <class F, class T, class Get>
T CProcessorOtherControl::GetOfCurrent(const char* iid, T fallback, Get get)
{
    F* feature = tqctl::CurFeature<F>(iid);
    return feature ? T(get(*feature)) : fallback;
}

template <class F, class T, class Get>
T CProcessorOtherControl::GetOfSelected(const char* iid, EScope scope, T fallback, Get get)
{
    for (const SUUID& prc : Selected(scope)) {
        if (F* feature = tqctl::DeviceFeature<F>(prc, iid))
            return T(get(*feature));
    }
    return fallback;
}
