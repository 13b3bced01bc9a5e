#pragma once
// A bare libpcap handle on one end of a test's veth pair: the far side of a
// raw-Ethernet exchange (a card stand-in), reading and writing whole frames.
#include <cstdint>
#include <string>
#include <vector>

struct pcap;

namespace tqtest {

class CRawFramePort {
public:
    // Opens the interface (of the calling thread's network namespace).
    explicit CRawFramePort(const std::string& interfaceName);
    ~CRawFramePort();
    CRawFramePort(const CRawFramePort&) = delete;
    CRawFramePort& operator=(const CRawFramePort&) = delete;

    bool IsOpen() const { return m_handle != nullptr; }
    const std::string& Error() const { return m_error; }

    bool Send(const std::vector<uint8_t>& frame);
    // The next incoming frame whose bytes 0..5 equal dst, waiting at most
    // timeoutMs of real time; empty when none came.
    std::vector<uint8_t> Receive(const uint8_t dst[6], int timeoutMs);

private:
    struct pcap* m_handle = nullptr;
    std::string m_error;
};

} // namespace tqtest
