#include "NicPcap.h"

#include "hvnnic/HvnNic.h"
#include "hvnnic/NicCardSimLink.h"
#include "hvnnic/NicFrame.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <pcap/pcap.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hvnnic {
namespace {

// Bounds one drain of the capture buffer.
constexpr int kMaxFramesPerDrain = 100000;
constexpr int kCaptureBufferBytes = 4 * 1024 * 1024;

} // namespace

CNicPcap::~CNicPcap()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseLocked();
}

int CNicPcap::DetectInstalled()
{
    // The capture library counts as installed when this process may open a
    // raw handle with it (needs CAP_NET_RAW).
    char err[PCAP_ERRBUF_SIZE] = {};
    pcap_t* probe = pcap_create("any", err);
    if (probe == nullptr)
        return E_FAIL;
    pcap_set_snaplen(probe, 64);
    pcap_set_buffer_size(probe, 64 * 1024);
    const int rc = pcap_activate(probe);
    pcap_close(probe);
    return rc < 0 ? hvn::E_SENDER_NOT_RUNNING : 0;
}

int CNicPcap::GetAdapterCount(int32_t* count, int refresh)
{
    if (count == nullptr)
        return hvn::E_BAD_ARG;
    std::lock_guard<std::mutex> lock(m_listMutex);
    if (refresh != 0 || !m_scanned) {
        m_adapters = ScanAdapters();
        // The virtual adapter of each running card simulator, after the
        // real adapters.
        for (const std::string& name : RunningCardSims()) {
            NicAdapterEntry entry;
            entry.name = kCardSimAdapterPrefix + name;
            entry.description = kCardSimDescription;
            entry.state = static_cast<uint16_t>(kCardSimSpeed);
            m_adapters.push_back(entry);
        }
        m_scanned = true;
    }
    *count = static_cast<int32_t>(m_adapters.size());
    return 0;
}

int CNicPcap::GetAdapterInfo(int index, char* name, int nameSize, char* description,
                             int descriptionSize, uint16_t* state)
{
    std::lock_guard<std::mutex> lock(m_listMutex);
    if (index < 0 || static_cast<size_t>(index) >= m_adapters.size() || state == nullptr)
        return hvn::E_BAD_ARG;
    const NicAdapterEntry& entry = m_adapters[static_cast<size_t>(index)];
    if (!CopyAdapterText(entry.name.c_str(), name, nameSize)
        || !CopyAdapterText(entry.description.c_str(), description, descriptionSize))
        return hvn::E_BAD_ARG;
    *state = entry.state;
    return 0;
}

void CNicPcap::CloseLocked()
{
    m_cardLink.Close();
    if (m_handle != nullptr) {
        pcap_close(m_handle);
        m_handle = nullptr;
    }
}

int CNicPcap::SenderStart(const char* adapterName)
{
    if (adapterName == nullptr || *StripDevicePrefix(adapterName) == '\0')
        return hvn::E_BAD_ARG;
    const char* device = StripDevicePrefix(adapterName);

    std::lock_guard<std::mutex> lock(m_mutex);
    CloseLocked();

    const size_t prefix = sizeof kCardSimAdapterPrefix - 1;
    if (std::strncmp(device, kCardSimAdapterPrefix, prefix) == 0) {
        // A virtual adapter needs no capture rights: it is a connection to
        // a card simulator of this user.
        if (!m_cardLink.Open(device + prefix)) {
            std::fprintf(stderr, "HVNNic: no card simulator answers as %s\n", device);
            return hvn::E_SENDER_NOT_RUNNING;
        }
        return 0;
    }

    char err[PCAP_ERRBUF_SIZE] = {};
    pcap_t* handle = pcap_create(device, err);
    if (handle == nullptr) {
        std::fprintf(stderr, "HVNNic: cannot open adapter %s: %s\n", device, err);
        return hvn::E_SENDER_NOT_RUNNING;
    }
    pcap_set_snaplen(handle, NIC_MAX_FRAME);
    pcap_set_promisc(handle, 1);
    pcap_set_immediate_mode(handle, 1);
    pcap_set_buffer_size(handle, kCaptureBufferBytes);
    const int rc = pcap_activate(handle);
    if (rc < 0) {
        std::fprintf(stderr, "HVNNic: cannot start the sender on %s: %s\n", device, pcap_geterr(handle));
        pcap_close(handle);
        return hvn::E_SENDER_NOT_RUNNING;
    }
    if (pcap_datalink(handle) != DLT_EN10MB) {
        std::fprintf(stderr, "HVNNic: %s is not an Ethernet adapter\n", device);
        pcap_close(handle);
        return hvn::E_SENDER_NOT_RUNNING;
    }
    // Only frames that arrive, never the ones this sender writes.
    pcap_setdirection(handle, PCAP_D_IN);

    bpf_program program{};
    if (pcap_compile(handle, &program, kCardFrameFilter, 1, PCAP_NETMASK_UNKNOWN) != 0
        || pcap_setfilter(handle, &program) != 0) {
        std::fprintf(stderr, "HVNNic: cannot set the card frame filter on %s: %s\n", device,
                     pcap_geterr(handle));
        pcap_freecode(&program);
        pcap_close(handle);
        return hvn::E_SENDER_NOT_RUNNING;
    }
    pcap_freecode(&program);
    if (pcap_setnonblock(handle, 1, err) != 0 || pcap_get_selectable_fd(handle) < 0) {
        std::fprintf(stderr, "HVNNic: cannot poll adapter %s\n", device);
        pcap_close(handle);
        return hvn::E_SENDER_NOT_RUNNING;
    }
    m_handle = handle;
    return 0;
}

int CNicPcap::ClearSendCache()
{
    return SenderStop();
}

int CNicPcap::SenderStop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseLocked();
    return 0;
}

int CNicPcap::DestroyAllScreen()
{
    return SenderStop();
}

int CNicPcap::IsSenderRunning()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return (m_handle != nullptr || m_cardLink.IsOpen()) ? 0 : hvn::E_SENDER_NOT_RUNNING;
}

int CNicPcap::SetBlockFlags(int block)
{
    m_block = block != 0 ? 1 : 0;
    return 0;
}

int CNicPcap::DrainLocked()
{
    for (int i = 0; i < kMaxFramesPerDrain; ++i) {
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        const int rc = pcap_next_ex(m_handle, &header, &data);
        if (rc == 0)
            return 0;
        if (rc < 0)
            return E_FAIL;
    }
    return 0;
}

int CNicPcap::ClearReadCache()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cardLink.IsOpen())
        return m_cardLink.ClearReadCache();
    if (m_handle == nullptr)
        return hvn::E_SENDER_NOT_RUNNING;
    return DrainLocked();
}

int CNicPcap::Write(const uint8_t* frame, int length)
{
    if (frame == nullptr || length < static_cast<int>(kCardAddressBytes) || length > 65535)
        return hvn::E_BAD_ARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cardLink.IsOpen())
        return m_cardLink.Write(frame, length);
    if (m_handle == nullptr)
        return hvn::E_SENDER_NOT_RUNNING;
    const int written = pcap_inject(m_handle, frame, static_cast<size_t>(length));
    if (written < 0) {
        std::fprintf(stderr, "HVNNic: write failed: %s\n", pcap_geterr(m_handle));
        return hvn::E_NOT_WRITTEN;
    }
    if (written != length)
        return hvn::E_PARTIAL_WRITE;
    return 0;
}

int CNicPcap::Read(uint8_t* buffer, int32_t* length, int timeoutMs)
{
    if (buffer == nullptr || length == nullptr)
        return hvn::E_BAD_ARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cardLink.IsOpen())
        return m_cardLink.Read(buffer, length, timeoutMs, m_block != 0);
    if (m_handle == nullptr)
        return hvn::E_SENDER_NOT_RUNNING;
    const int64_t deadline = tq::NowMs() + std::max(0, timeoutMs);
    const int fd = pcap_get_selectable_fd(m_handle);
    for (;;) {
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        const int rc = pcap_next_ex(m_handle, &header, &data);
        if (rc < 0)
            return E_FAIL;
        if (rc == 1) {
            // The filter already holds back other frames; frames that were in
            // the buffer before it took effect are dropped here.
            if (!IsCardFrame(data, header->caplen))
                continue;
            const size_t n = std::min<size_t>(header->caplen, NIC_MAX_FRAME);
            std::memcpy(buffer, data, n);
            *length = static_cast<int32_t>(n);
            return 0;
        }
        if (m_block == 0)
            return hvn::E_REPLY_TIMEOUT;
        const int64_t left = deadline - tq::NowMs();
        if (left <= 0)
            return hvn::E_REPLY_TIMEOUT;
        pollfd pfd{fd, POLLIN, 0};
        const int64_t slice = std::min<int64_t>(left, 60000);
        const int ready = poll(&pfd, 1, static_cast<int>(slice));
        if (ready == 0 && slice == left)
            return hvn::E_REPLY_TIMEOUT;
        if (ready < 0 && errno != EINTR)
            return E_FAIL;
    }
}

} // namespace hvnnic
