#pragma once
// A current Pelorin device for the controls: a fake manager installed in
// place of the real one, with one device set whose Pelorin object records
// every command.
#include "support/control/ScopedFakeManager.h"
#include "support/control/FakePelorinOP.h"

namespace tqtest {

struct CControlDevice {
    CFakePelorinOP pelorin;
    CFakeDeviceSet set{GUID(), &pelorin};
    CFakeDeviceManager manager;
    CScopedFakeManager installed{&manager};

    CControlDevice() { manager.SetCurrentSet(&set); }
};

} // namespace tqtest
