#pragma once
// What every report handler does first: the processor's id from its
// identity text, and the device's feature interface of that id.
#include <string>

#include "base/ModelAccess.h"

namespace tqctl {

// The processor's (or a project's or pack's) id from its identity text;
// the null id for a malformed text.
inline SUUID IdOf(const std::string& idText) { return GuidFromText(idText); }

// The processor's feature interface, or null when the model, the device or
// the interface is missing.
template <class T>
T* PrcFeature(const std::string& idText, const char* iid)
{
    return DeviceFeature<T>(GuidFromText(idText), iid);
}

} // namespace tqctl
