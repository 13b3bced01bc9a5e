#pragma once
// The device registry behind g_pDevicesData: one device object per
// processor identity, ordered by identity, under the registry's own lock,
// and the cabinet library that belongs to the whole application.
#include <map>
#include <memory>
#include <string>

#include "VelmoraTQModel/IDevicesData.h"
#include "lock/RWLock.h"

class IRuntimeData;
class CCabinetLibraryData;

class CDevicesData final : public IDevicesData {
public:
    // The run-time data answers which processor is current; null means the
    // published g_pRuntimeData.
    explicit CDevicesData(IRuntimeData* runtime = nullptr);
    ~CDevicesData();
    CDevicesData(const CDevicesData&) = delete;
    CDevicesData& operator=(const CDevicesData&) = delete;

    bool AddDevice(const SUUID& id, int32_t type, const std::string& name, int32_t kind) override;
    bool FindDeviceIdByIp(uint32_t ip, SUUID& id) override;
    bool GetDeviceIp(const SUUID& id, uint32_t& ip) override;
    int32_t GetDeviceCount() override;
    bool GetDeviceIdAt(int32_t index, SUUID& id) override;
    void RemoveDevice(const SUUID& id) override;
    bool RemoveAllDevices() override;
    bool GetDevice(const SUUID& id, IDeviceBase** device) override;
    bool Reserved9() override { return false; }
    bool Reserved10() override { return false; }
    bool GetCurDevice(IDeviceBase** device) override;
    bool QueryCurInterface(const char* iid, void** out) override;
    bool QueryDeviceInterface(const SUUID& id, const char* iid, void** out) override;
    bool GetCabinetLibrary(ICabinetLibrary** library) override;
    IDeviceBase* CreateDevice(const SUUID& id, int32_t type, int32_t kind) override;
    bool GetDeviceByRecord(const uint8_t* record, IDeviceBase** device) override;

    // The data folder a local simulator keeps for the processor of id.
    static std::string SimulatorFolder(const SUUID& id);

private:
    IRuntimeData* Runtime() const;
    void DestroyAll();

    CRWLock m_lock;
    std::map<SUUID, IDeviceBase*> m_devices;
    // The application-wide cabinet library, apart from every device's own.
    std::unique_ptr<CCabinetLibraryData> m_cabinetLibrary;
    IRuntimeData* m_runtime;
};
