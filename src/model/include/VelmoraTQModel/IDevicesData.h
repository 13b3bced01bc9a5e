#pragma once
// The registry of every processor the application knows: one device object
// per identity, made from the processor's type code, and the answers to
// interface queries for the current processor or one given by identity.
// Pointers handed out are borrowed; a device made by CreateDevice belongs to
// its caller, who frees it with Release. The order of the operations is the
// contract with the control library.
#include <cstdint>
#include <string>

#include "VelmoraTQModel/ModelTypes.h"

class IDeviceBase;
class ICabinetLibrary;

class IDevicesData {
public:
    // Registers (or renames and retypes) the device of id; an unsupported
    // type code adds nothing. Always true.
    virtual bool AddDevice(const SUUID& id, int32_t type, const std::string& name, int32_t kind) = 0;
    virtual bool FindDeviceIdByIp(uint32_t ip, SUUID& id) = 0;
    virtual bool GetDeviceIp(const SUUID& id, uint32_t& ip) = 0;
    virtual int32_t GetDeviceCount() = 0;
    virtual bool GetDeviceIdAt(int32_t index, SUUID& id) = 0;
    virtual void RemoveDevice(const SUUID& id) = 0;
    virtual bool RemoveAllDevices() = 0;
    virtual bool GetDevice(const SUUID& id, IDeviceBase** device) = 0;
    virtual bool Reserved9() = 0;
    virtual bool Reserved10() = 0;
    virtual bool GetCurDevice(IDeviceBase** device) = 0;
    virtual bool QueryCurInterface(const char* iid, void** out) = 0;
    virtual bool QueryDeviceInterface(const SUUID& id, const char* iid, void** out) = 0;
    virtual bool GetCabinetLibrary(ICabinetLibrary** library) = 0;
    // A new device of the model for type 12 or 22, not registered; null for
    // any other type.
    virtual IDeviceBase* CreateDevice(const SUUID& id, int32_t type, int32_t kind) = 0;
    // GetDevice with the identity given as a 16-byte record (the memory of
    // an SUUID); false for a null record.
    virtual bool GetDeviceByRecord(const uint8_t* record, IDeviceBase** device) = 0;

protected:
    ~IDevicesData() = default;
};
