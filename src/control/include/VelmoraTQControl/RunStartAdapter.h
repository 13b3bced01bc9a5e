#pragma once
// The network adapter that network-interface mode starts on in this run,
// as the program's command line names it. Nothing of it is stored.
#include <string>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/INetAdapterData.h"

// The first adapter refresh that lists adapters makes the named adapter the
// current one instead of the first listed, when it is among them; that
// refresh ends the choice either way. Set it before the first refresh; an
// empty name clears it.
VELMORATQCONTROL_EXPORT void SetRunStartAdapter(const std::string& name);

// The adapter's device name: its name without the capture-device prefix
// ("\Device\NPF_") it is listed with; the whole name when it has none.
VELMORATQCONTROL_EXPORT std::string AdapterDeviceName(const SNetAdapterInfo& adapter);

// Whether `name` names the adapter: its device name itself, or that name
// without the capture-device prefix ("\Device\NPF_") it is listed with.
VELMORATQCONTROL_EXPORT bool IsAdapterNamed(const SNetAdapterInfo& adapter, const std::string& name);
