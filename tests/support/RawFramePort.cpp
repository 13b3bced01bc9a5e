#include "support/RawFramePort.h"

#include <pcap/pcap.h>
#include <poll.h>

#include <chrono>
#include <cstring>

namespace tqtest {

CRawFramePort::CRawFramePort(const std::string& interfaceName)
{
    char err[PCAP_ERRBUF_SIZE] = {};
    pcap_t* h = pcap_create(interfaceName.c_str(), err);
    if (h == nullptr) {
        m_error = err;
        return;
    }
    pcap_set_snaplen(h, 65535);
    pcap_set_promisc(h, 1);
    pcap_set_immediate_mode(h, 1);
    if (pcap_activate(h) < 0 || pcap_setnonblock(h, 1, err) != 0) {
        m_error = pcap_geterr(h);
        pcap_close(h);
        return;
    }
    pcap_setdirection(h, PCAP_D_IN);
    m_handle = h;
}

CRawFramePort::~CRawFramePort()
{
    if (m_handle != nullptr)
        pcap_close(m_handle);
}

bool CRawFramePort::Send(const std::vector<uint8_t>& frame)
{
    return m_handle != nullptr
        && pcap_inject(m_handle, frame.data(), frame.size()) == static_cast<int>(frame.size());
}

std::vector<uint8_t> CRawFramePort::Receive(const uint8_t dst[6], int timeoutMs)
{
    if (m_handle == nullptr)
        return {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int guard = 0; guard < 100000; ++guard) {
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        const int rc = pcap_next_ex(m_handle, &header, &data);
        if (rc < 0)
            return {};
        if (rc == 1) {
            if (header->caplen >= 6 && std::memcmp(data, dst, 6) == 0)
                return std::vector<uint8_t>(data, data + header->caplen);
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return {};
        pollfd pfd{pcap_get_selectable_fd(m_handle), POLLIN, 0};
        poll(&pfd, 1, static_cast<int>(left));
    }
    return {};
}

} // namespace tqtest
