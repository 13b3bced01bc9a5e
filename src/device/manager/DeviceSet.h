#pragma once
// Everything the library holds about one device detection found: its
// identity (a new GUID that never changes), its command path, its
// information and its operation objects. Owned by the device manager; the
// connections belong to the manager's link records and are only borrowed.
#include <memory>

#include "TQHVNDevice/IDeviceSet.h"
#include "tqcommon/Guid.h"

class CDeviceInfo;
class CDeviceOP;
class CDeviceSetIO;
struct SDeviceLink;

class CDeviceSet : public IDeviceSet {
public:
    // Builds the command path by class (0 and 51 single connection, 68 none,
    // others network), then the information from the link (taking over its
    // detect-data block), then, when there is a command path, the operations.
    explicit CDeviceSet(SDeviceLink& link);
    // A set over a given command path (tests and tools); the path is owned.
    CDeviceSet(SDeviceLink& link, std::unique_ptr<CDeviceSetIO> path);
    virtual ~CDeviceSet();
    CDeviceSet(const CDeviceSet&) = delete;
    CDeviceSet& operator=(const CDeviceSet&) = delete;

    GUID GetDeviceId() override { return m_id; }
    int32_t GetDeviceClass() override;
    int32_t GetProcessorType() override;
    int32_t GetSubType() override;
    int32_t GetTypeCode() override;
    int32_t GetChainIps(uint32_t* out) override;
    int32_t GetChainAddresses(uint32_t* addresses, int32_t* channels) override;
    bool IsNetConnected() override;
    bool IsChainConnected(uint32_t address) override;
    IDeviceInfo* GetDeviceInfo() override;
    IDeviceOP* GetDeviceOP() override;

    // The command path (null for information-only devices).
    CDeviceSetIO* GetSetIO() { return m_pIO.get(); }
    CDeviceInfo* GetInfoObject() { return m_pInfo.get(); }

private:
    void Build(SDeviceLink& link);

    GUID m_id;
    std::unique_ptr<CDeviceSetIO> m_pIO;
    std::unique_ptr<CDeviceInfo> m_pInfo;
    std::unique_ptr<CDeviceOP> m_pOP;
};
