// A companion library of the flat interface's C test program: what an
// outside program does through GetHwDeviceManager (choosing the search mode,
// starting the raw-Ethernet sender) offered as C functions. It links the
// shared device library, so the program and this library work on one
// manager.
#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinProjectArgs.h"

#define FLAT_HELPER_API extern "C" __attribute__((visibility("default")))

FLAT_HELPER_API void* FlatHelperManager(void) { return GetHwDeviceManager(); }

FLAT_HELPER_API int FlatHelperSetSearchMode(int mode) { return GetHwDeviceManager()->SetSearchMode(mode); }

// Turns the alternative class codes on (non-zero) or off for the searches
// that follow.
FLAT_HELPER_API void FlatHelperSetAltClassFlag(int on) { GetHwDeviceManager()->SetAltClassFlag(on != 0); }

// Waits (at most `timeoutMs`) until the manager lists the adapter named
// `adapter`, then starts the sender on it. 0 when the sender runs there.
FLAT_HELPER_API int FlatHelperStartSender(const char* adapter, int timeoutMs)
{
    IDeviceManager* manager = GetHwDeviceManager();
    const std::string path = std::string("\\Device\\NPF_") + adapter;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::vector<SNetAdapter> adapters;
        manager->GetNetAdapters(adapters);
        for (const SNetAdapter& a : adapters) {
            if (a.path == path) {
                manager->StartSender(path);
                return manager->GetCurSenderName() == path ? 0 : -1;
            }
        }
        if (std::chrono::steady_clock::now() >= end)
            return -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Reaches the processors whose search responder listens on 127.0.0.1 at
// `port`: the alternative class codes off first (with them a V processor's
// number would be read as an address), then the search by that address.
// The search's result.
FLAT_HELPER_API int FlatHelperReachByAddress(int port)
{
    IDeviceManager* manager = GetHwDeviceManager();
    manager->SetAltClassFlag(false);
    const uint32_t address = htonl(INADDR_LOOPBACK);
    const int32_t ports[1] = {port};
    return manager->SearchDevicesByAddress(&address, ports, 1);
}

// Asks the Pelorin processor whose search port on 127.0.0.1 is `udpPort`
// (the current device, found by a search before) to export the project
// (`pack` 0) or cabinet parameter pack (`pack` 1) with the id text `id`.
// The export record starts with the caller's *length bytes of `data`; its
// bytes come back there (at most `room`, *length set to their number). The
// export's result, or -1000 when the current device leads to no such
// processor.
FLAT_HELPER_API int FlatHelperExport(int udpPort, int pack, const char* id, unsigned char* data, int* length, int room)
{
    IDeviceManager* manager = GetHwDeviceManager();
    IPelorinOP* op = manager->GetPelorinOP();
    GUID processor{};
    const int32_t tcpPort = manager->GetTcpPortByUdpPort(udpPort);
    if (!op || op->DetectPrcBasicInfoByLink(htonl(INADDR_LOOPBACK), uint32_t(tcpPort), uint32_t(udpPort), processor) != 0)
        return -1000;
    SPrcExport out;
    out.id = id;
    out.data.assign(data, data + *length);
    const int result = pack ? op->ExportCabinetParamPack(processor, out) : op->ExportProject(processor, out);
    *length = int(std::min<size_t>(out.data.size(), size_t(room)));
    if (*length > 0)
        std::memcpy(data, out.data.data(), size_t(*length));
    return result;
}

// The manager's emulation export of a receiver with the default parameters;
// its result.
FLAT_HELPER_API int FlatHelperExportEmulation(int flag)
{
    CHWParamReceiver receiver;
    return GetHwDeviceManager()->ExportEmulationData(&receiver, flag);
}
