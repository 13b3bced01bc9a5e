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
    if (!Refresh())
        return;
    bool changed = false;
    for (const SUUID& prc : Selected(scope)) {
        F* feature = nullptr;
        if (order == EOrder::InterfaceFirst) {
            feature = tqctl::DeviceFeature<F>(prc, iid);
            if (!feature)
                continue;
        }
        if (send(*m_pPelorinOP, prc, feature) < 0)
            continue;
        if (order == EOrder::CommandFirst) {
            feature = tqctl::DeviceFeature<F>(prc, iid);
            if (!feature)
                continue;
        }
        if (store(*feature, prc))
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
