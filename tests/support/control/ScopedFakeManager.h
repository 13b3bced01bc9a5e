#pragma once
// Makes the controls use a fake device manager for the lifetime of a scope.
#include "support/FakeDeviceManager.h"

namespace tqtest {

class CScopedFakeManager {
public:
    explicit CScopedFakeManager(CFakeDeviceManager* manager);
    ~CScopedFakeManager();
    CScopedFakeManager(const CScopedFakeManager&) = delete;
    CScopedFakeManager& operator=(const CScopedFakeManager&) = delete;
};

} // namespace tqtest
