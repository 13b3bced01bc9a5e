/*
 * Keeps the processors in one map from identity to device object, next to the cabinet library.
 * AddDevice creates the object for a new identity, and lookups hand out pointers that the registry
 * still owns, so they are good only until the device is removed. Lookups take m_lock for reading;
 * adding, removing and destruction take it for writing. The current device is not stored here: its
 * identity comes from the runtime data on each call. Removing a single device can also delete its
 * simulator folder on disk.
 */
#include "registry/DevicesData.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "cabinet/CabinetLibraryData.h"
#include "registry/ProcessorW7M.h"
#include "registry/ProcessorW7j.h"
#include "tqcommon/UserDirs.h"

namespace {

constexpr const char* kSimulatorFolder = "/Halvane/Velmora/Simulators/Processor/";

// QueryInterface must store an IPrcStatusData pointer itself, because the cast back from a void
// pointer adjusts no address. A null device gives null, so callers need to test only the result.
IPrcStatusData* StatusOf(IDeviceBase* device)
{
    void* status = nullptr;
    if (!device || !device->QueryInterface(tqiid::IPrcStatusData, &status))
        return nullptr;
    return static_cast<IPrcStatusData*>(status);
}

IPrcBasicData* BasicOf(IDeviceBase* device)
{
    void* basic = nullptr;
    if (!device || !device->QueryInterface(tqiid::IPrcBasicData, &basic))
        return nullptr;
    return static_cast<IPrcBasicData*>(basic);
}

// The identity text names one folder: 35 characters, upper-case hex digits
// and three dashes, nothing that could climb out of the simulator folder.
bool IsIdentityText(const std::string& text)
{
    if (text.size() != 35)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Digit groups of 8, 4, 4 and 16 with three dashes make the 35 characters; a lower-case
        // digit is refused.
        const bool dash = i == 8 || i == 13 || i == 18;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// Removes the processor's data folder with everything in it. A symbolic
// link, at the top or inside, goes without what it points to; the
// simulator folder itself stays. Failures are ignored.
void RemoveSimulatorFolder(const std::string& path)
{
    // SimulatorFolder returns an empty path when there is no documents directory or the identity
    // text has another form; nothing is deleted then.
    if (path.empty())
        return;
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::exists(status))
        return;
    std::filesystem::remove_all(path, error);
}

} // namespace

CDevicesData::CDevicesData(IRuntimeData* runtime)
    : m_cabinetLibrary(std::make_unique<CCabinetLibraryData>()), m_runtime(runtime)
{
}

CDevicesData::~CDevicesData()
{
    CWriteLockGuard guard(&m_lock);
    DestroyAll();
    m_cabinetLibrary.reset();
}

// The pointer given at construction wins; otherwise the global is read anew on each call, so one
// set later is picked up. Both may be null, so callers check the result.
IRuntimeData* CDevicesData::Runtime() const { return m_runtime ? m_runtime : g_pRuntimeData; }

// Takes no lock itself: the caller must hold m_lock for writing, as the destructor and
// RemoveAllDevices do.
void CDevicesData::DestroyAll()
{
    for (auto& entry : m_devices)
        delete entry.second;
    m_devices.clear();
}

std::string CDevicesData::SimulatorFolder(const SUUID& id)
{
    const std::string documents = tq::DocumentsDirectory();
    const std::string text = tq::GuidToText(id);
    if (documents.empty() || !IsIdentityText(text))
        return {};
    return documents + kSimulatorFolder + text;
}

IDeviceBase* CDevicesData::CreateDevice(const SUUID& id, int32_t type, int32_t kind)
{
    if (type == CProcessorW7M::kTypeCode)
        return new CProcessorW7M(id, kind);
    if (type == CProcessorW7j::kTypeCode)
        return new CProcessorW7j(id, kind);
    return nullptr;
}

bool CDevicesData::AddDevice(const SUUID& id, int32_t type, const std::string& name, int32_t kind)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_devices.find(id);
    // A known identity keeps its object, whatever type or kind is passed; only its name and
    // processor type are set again below.
    IDeviceBase* device = found != m_devices.end() ? found->second : CreateDevice(id, type, kind);
    // A type code that fits neither processor class adds no entry, and the call still returns
    // true.
    if (!device)
        return true;
    if (IPrcStatusData* status = StatusOf(device))
        status->SetPrcName(name);
    if (IPrcBasicData* basic = BasicOf(device))
        basic->SetProcessorType(type);
    m_devices[id] = device;
    return true;
}

bool CDevicesData::FindDeviceIdByIp(uint32_t ip, SUUID& id)
{
    CReadLockGuard guard(&m_lock);
    // If two devices have the same address, the first in map order wins; id is untouched when none
    // matches.
    for (const auto& entry : m_devices) {
        IPrcStatusData* status = StatusOf(entry.second);
        if (status && status->GetNetworkParam().ipAddress == ip) {
            id = entry.first;
            return true;
        }
    }
    return false;
}

bool CDevicesData::GetDeviceIp(const SUUID& id, uint32_t& ip)
{
    CReadLockGuard guard(&m_lock);
    auto found = m_devices.find(id);
    if (found == m_devices.end())
        return false;
    IPrcStatusData* status = StatusOf(found->second);
    if (!status)
        return false;
    ip = status->GetNetworkParam().ipAddress;
    return true;
}

int32_t CDevicesData::GetDeviceCount()
{
    CReadLockGuard guard(&m_lock);
    return int32_t(m_devices.size());
}

bool CDevicesData::GetDeviceIdAt(int32_t index, SUUID& id)
{
    CReadLockGuard guard(&m_lock);
    if (index < 0 || size_t(index) >= m_devices.size())
        return false;
    // An index is a position in the map, so it may name another device after an addition or
    // removal.
    auto it = m_devices.begin();
    std::advance(it, index);
    id = it->first;
    return true;
}

void CDevicesData::RemoveDevice(const SUUID& id)
{
    bool removed = false;
    {
        CWriteLockGuard guard(&m_lock);
        auto found = m_devices.find(id);
        if (found != m_devices.end()) {
            found->second->Release();
            m_devices.erase(found);
            removed = true;
        }
    }
    // The simulator's data folder goes after the registry's lock is
    // released: file-system work never holds up the registry.
    IRuntimeData* runtime = Runtime();
    // An unknown identity deletes nothing on disk, and neither does a removal while GetNetworkMode
    // returns false.
    if (removed && runtime && runtime->GetNetworkMode())
        RemoveSimulatorFolder(SimulatorFolder(id));
}

// Leaves the simulator folders on disk, unlike RemoveDevice.
bool CDevicesData::RemoveAllDevices()
{
    CWriteLockGuard guard(&m_lock);
    DestroyAll();
    return true;
}

bool CDevicesData::GetDevice(const SUUID& id, IDeviceBase** device)
{
    CReadLockGuard guard(&m_lock);
    auto found = m_devices.find(id);
    if (found == m_devices.end())
        return false;
    // With a null device pointer the call just tells whether the identity is registered.
    if (device)
        *device = found->second;
    return true;
}

bool CDevicesData::GetCurDevice(IDeviceBase** device)
{
    IRuntimeData* runtime = Runtime();
    if (!runtime)
        return false;
    IDeviceBase* current = nullptr;
    if (!GetDevice(runtime->GetCurPrcID(), &current) || !current)
        return false;
    if (device)
        *device = current;
    return true;
}

bool CDevicesData::QueryCurInterface(const char* iid, void** out)
{
    // Held through QueryInterface, so RemoveDevice cannot take the device away between the lookup
    // and the query.
    CReadLockGuard guard(&m_lock);
    IDeviceBase* device = nullptr;
    if (!GetCurDevice(&device))
        return false;
    return device->QueryInterface(iid, out);
}

bool CDevicesData::QueryDeviceInterface(const SUUID& id, const char* iid, void** out)
{
    CReadLockGuard guard(&m_lock);
    IDeviceBase* device = nullptr;
    if (!GetDevice(id, &device) || !device)
        return false;
    return device->QueryInterface(iid, out);
}

bool CDevicesData::GetDeviceByRecord(const uint8_t* record, IDeviceBase** device)
{
    if (!record || !Runtime())
        return false;
    SUUID id;
    // The record must begin with the identity and have at least sizeof(SUUID) bytes. It is copied
    // because a byte pointer need not be aligned for an SUUID.
    std::memcpy(&id, record, sizeof(id));
    IDeviceBase* found = nullptr;
    if (!GetDevice(id, &found) || !found)
        return false;
    if (device)
        *device = found;
    return true;
}

bool CDevicesData::GetCabinetLibrary(ICabinetLibrary** library)
{
    CReadLockGuard guard(&m_lock);
    // The registry keeps ownership, so the pointer is good only as long as the registry lives.
    if (library)
        *library = m_cabinetLibrary.get();
    return true;
}
