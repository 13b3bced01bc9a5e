#pragma once
// The device-access part of every control that talks to the current
// processor or its receiving cards. An operation calls Refresh first and
// ends with its failure value when Refresh fails; otherwise it uses the
// interfaces Refresh cached, which belong to the device manager's current
// device set and are never freed here. The lookup first makes the set of
// the selected processor current (ProcessorSets.h).
#include "TQHVNDevice/DeviceInterfacesFwd.h"

class IDeviceManager;

// The current device set's objects as one lookup found them.
struct SCurrentObjects {
    IDeviceManager* manager = nullptr;
    IPelorinOP* pelorin = nullptr;
    IReceiverOP* receiverOP = nullptr;
    IReceiverUpgrade* receiverUpgrade = nullptr;
    IReceiverInfo* receiverInfo = nullptr;
};

class CInterfaceControl {
public:
    CInterfaceControl() = default;

    // Under the manager's lock: clears every cached interface, makes the
    // selected processor's set current, then caches the current set's
    // Pelorin operations object and its receiving-card operations, upgrade
    // and information interfaces (each null until the set offers it, and
    // the card ones null while the selected processor is gone). True when a device is current, that is when the
    // current set offers the Pelorin operations object; receiving-card work
    // checks its own pointer.
    bool Refresh();

    // The same lookup into the caller's record, leaving the cached pointers
    // alone: for operations that run on several threads at once.
    static SCurrentObjects LookUpCurrent();

protected:
    IDeviceManager* m_pDeviceManager = nullptr;
    IPelorinOP* m_pPelorinOP = nullptr;
    IReceiverOP* m_pReceiverOP = nullptr;
    IReceiverUpgrade* m_pReceiverUpgrade = nullptr;
    IReceiverInfo* m_pReceiverInfo = nullptr;
};
