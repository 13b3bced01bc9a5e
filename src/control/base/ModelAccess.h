#pragma once
// Finding the model's feature interfaces of the current processor, or of
// one given by id, by their interface-ID texts.
#include <string>

#include <QUuid>

#include "VelmoraTQControl/GuidText.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "tqcommon/Guid.h"

namespace tqctl {

// The feature interface of the current processor, or null.
template <class T>
T* CurFeature(const char* iid)
{
    void* found = nullptr;
    if (!g_pDevicesData || !g_pDevicesData->QueryCurInterface(iid, &found))
        return nullptr;
    return static_cast<T*>(found);
}

// The feature interface of the processor with that id, or null.
template <class T>
T* DeviceFeature(const SUUID& id, const char* iid)
{
    void* found = nullptr;
    if (!g_pDevicesData || !g_pDevicesData->QueryDeviceInterface(id, iid, &found))
        return nullptr;
    return static_cast<T*>(found);
}

// The current processor's id; the null id without one.
inline SUUID CurPrcId() { return g_pRuntimeData ? g_pRuntimeData->GetCurPrcID() : SUUID(); }

// The identity text a processor command names a layer, group or cabinet by.
inline std::string IdText(const QUuid& id) { return tq::GuidToText(ToGuid(id)); }

} // namespace tqctl
