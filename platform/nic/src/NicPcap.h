#pragma once
// The default backend of the Nic_ functions: libpcap on the real adapters,
// and a connection to a card simulator on the virtual adapters.
#include "NicCardLink.h"
#include "hvnnic/NicAdapterScan.h"
#include "hvnnic/NicBackend.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

struct pcap;

namespace hvnnic {

class CNicPcap : public INicBackend {
public:
    CNicPcap() = default;
    ~CNicPcap() override;

    int DetectInstalled() override;
    int GetAdapterCount(int32_t* count, int refresh) override;
    int GetAdapterInfo(int index, char* name, int nameSize, char* description,
                       int descriptionSize, uint16_t* state) override;
    int SenderStart(const char* adapterName) override;
    int ClearSendCache() override;
    int SenderStop() override;
    int DestroyAllScreen() override;
    int IsSenderRunning() override;
    int SetBlockFlags(int block) override;
    int ClearReadCache() override;
    int Write(const uint8_t* frame, int length) override;
    int Read(uint8_t* buffer, int32_t* length, int timeoutMs) override;

private:
    void CloseLocked();
    int DrainLocked();

    std::mutex m_listMutex;
    std::vector<NicAdapterEntry> m_adapters;
    bool m_scanned = false;

    std::mutex m_mutex;          // guards the capture handle and the card link
    struct pcap* m_handle = nullptr;
    CNicCardLink m_cardLink;     // open while the sender runs on a virtual adapter
    std::atomic<int> m_block{0};
};

} // namespace hvnnic
