#pragma once
// What the device manager's adapter and sender operations run on: the
// capture check, the adapter list and the raw-Ethernet library's one sender.
// The manager keeps the name of the adapter it started the sender on; the
// callers hold the manager's lock.
#include "core/FamilyFactories.h"

class CRawSender : public IRawSenderControl {
public:
    bool IsPcapInstalled() override;
    void GetNetAdapters(std::vector<SNetAdapter>& adapters) override;
    // True when the library runs the sender on that adapter.
    bool StartSender(const std::string& adapterName) override;
    void ClearSendCache() override;
    void StopSender() override;
    void DestroyAllScreen() override;
};
