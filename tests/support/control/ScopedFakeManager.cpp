/*
 * Routes the controls' manager entry to a fake held in one file-wide pointer, so scopes must not
 * overlap.
 */
#include "support/control/ScopedFakeManager.h"

#include "base/ManagerEntry.h"

namespace tqtest {
namespace {

CFakeDeviceManager* g_installed = nullptr;

IDeviceManager* InstalledFake() { return g_installed; }

} // namespace

CScopedFakeManager::CScopedFakeManager(CFakeDeviceManager* manager)
{
    g_installed = manager;
    tqctl::SetManagerEntry(&InstalledFake);
}

CScopedFakeManager::~CScopedFakeManager()
{
    // The entry is reset first, so it can't hand out the cleared pointer.
    tqctl::SetManagerEntry(nullptr);
    g_installed = nullptr;
}

} // namespace tqtest
