#pragma once
// What the Nic_ functions run on: libpcap by default; tests install an
// in-memory loop (NicLoop.h) behind the same functions.
#include <cstdint>

namespace hvnnic {

class INicBackend {
public:
    virtual ~INicBackend() = default;
    virtual int DetectInstalled() = 0;
    virtual int GetAdapterCount(int32_t* count, int refresh) = 0;
    virtual int GetAdapterInfo(int index, char* name, int nameSize, char* description,
                               int descriptionSize, uint16_t* state) = 0;
    virtual int SenderStart(const char* adapterName) = 0;
    virtual int ClearSendCache() = 0;
    virtual int SenderStop() = 0;
    virtual int DestroyAllScreen() = 0;
    virtual int IsSenderRunning() = 0;
    virtual int SetBlockFlags(int block) = 0;
    virtual int ClearReadCache() = 0;
    virtual int Write(const uint8_t* frame, int length) = 0;
    virtual int Read(uint8_t* buffer, int32_t* length, int timeoutMs) = 0;
};

// Installs a backend for every Nic_ function (nullptr restores libpcap).
// Not for use while another thread is inside a Nic_ function.
void SetNicBackend(INicBackend* backend);

// Installs a backend for the lifetime of a scope (tests).
class ScopedNicBackend {
public:
    explicit ScopedNicBackend(INicBackend* backend) { SetNicBackend(backend); }
    ~ScopedNicBackend() { SetNicBackend(nullptr); }
    ScopedNicBackend(const ScopedNicBackend&) = delete;
    ScopedNicBackend& operator=(const ScopedNicBackend&) = delete;
};

// Copies text into a buffer of size bytes, cut and zero-terminated.
// False when the buffer is null or has no room.
bool CopyAdapterText(const char* text, char* out, int size);

// "eth0" from "\Device\NPF_eth0"; other names unchanged.
const char* StripDevicePrefix(const char* adapterName);

} // namespace hvnnic
