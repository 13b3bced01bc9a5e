#include "hvnnic/HvnNic.h"

#include "NicPcap.h"
#include "hvnnic/NicBackend.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace hvnnic {
namespace {

std::atomic<INicBackend*> g_backend{nullptr};

INicBackend& Backend()
{
    INicBackend* installed = g_backend.load();
    if (installed != nullptr)
        return *installed;
    static CNicPcap pcapBackend;
    return pcapBackend;
}

const char kDevicePrefix[] = "\\Device\\NPF_";

} // namespace

void SetNicBackend(INicBackend* backend)
{
    g_backend.store(backend);
}

bool CopyAdapterText(const char* text, char* out, int size)
{
    if (out == nullptr || size <= 0)
        return false;
    const size_t room = static_cast<size_t>(size) - 1;
    const size_t n = text != nullptr ? std::min(std::strlen(text), room) : 0;
    if (n > 0)
        std::memcpy(out, text, n);
    out[n] = '\0';
    return true;
}

const char* StripDevicePrefix(const char* adapterName)
{
    const size_t prefix = sizeof(kDevicePrefix) - 1;
    if (std::strncmp(adapterName, kDevicePrefix, prefix) == 0)
        return adapterName + prefix;
    return adapterName;
}

} // namespace hvnnic

using hvnnic::Backend;

extern "C" {

int Nic_DetectIsInstallWinpCap(void) { return Backend().DetectInstalled(); }

int Nic_GetNetAdapterCount(int32_t* count, int refresh) { return Backend().GetAdapterCount(count, refresh); }

int Nic_GetNetAdapterInfo(int index, char* name, int nameSize, char* description,
                          int descriptionSize, uint16_t* state)
{
    return Backend().GetAdapterInfo(index, name, nameSize, description, descriptionSize, state);
}

int Nic_SenderStart(const char* adapterName) { return Backend().SenderStart(adapterName); }
int Nic_ClearSendCache(void) { return Backend().ClearSendCache(); }
int Nic_SenderStop(void) { return Backend().SenderStop(); }
int Nic_DestroyAllScreen(void) { return Backend().DestroyAllScreen(); }
int Nic_IsSenderRunning(void) { return Backend().IsSenderRunning(); }
int Nic_SetBlockFlags(int block) { return Backend().SetBlockFlags(block); }
int Nic_ClearReadCache(void) { return Backend().ClearReadCache(); }
int Nic_Write(const uint8_t* frame, int length) { return Backend().Write(frame, length); }

int Nic_Read(uint8_t* buffer, int32_t* length, int timeoutMs, int reserved1, int reserved2)
{
    (void)reserved1;
    (void)reserved2;
    return Backend().Read(buffer, length, timeoutMs);
}

} // extern "C"
