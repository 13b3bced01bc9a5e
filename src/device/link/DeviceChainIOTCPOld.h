#pragma once
// The TCP link of the older media players: no threads, one request at a
// time, replies read inside Execute, and the connection renewed before a send
// whenever it has been idle for more than 2000 ms. Sends are spaced at least
// 6 ms apart. Every read is bounded: a frame whose bytes stop coming for
// 300 ms is given up, and the reply wait ends at the transaction's time-out
// counted from the last frame.
#include <cstdint>
#include <vector>

#include "link/DeviceChainIO.h"
#include "link/SocketPlatform.h"

class CDeviceChainIOTCPOld : public CDeviceChainIO {
public:
    static constexpr int64_t kIdleRenewMs = 2000;
    static constexpr int64_t kReadRenewMs = 2500;
    static constexpr uint32_t kPacingUs = 6000;
    static constexpr int kSendTimeoutMs = 100;
    static constexpr int kReadPollMs = 2;
    static constexpr int64_t kEmptyReadWaitMs = 5;
    static constexpr int64_t kFrameGapLimitMs = 300;

    // Address in network byte order, port in host order.
    CDeviceChainIOTCPOld(uint32_t address, uint16_t port);

    uint32_t GetIp() override;
    int32_t GetPort() override;
    bool IsConnected() override;
    // Always false: the transaction is finished when it returns.
    bool Execute(STransaction* transaction) override;
    bool HandleReplyS(STransaction* transaction) override;

    // Frame length of a reply to `command` from its first four bytes (bytes
    // 2-3 big-endian): 1024 for 0x8000 and 0x8002, 5 for 0x8094 and 0x8095,
    // bytes 2-3 + 5 for 0xFF08, 0xFF09 and 0xFF59, otherwise bytes 2-3.
    static uint32_t ReplyLength(uint32_t command, const uint8_t* head);

private:
    bool sendRequest(STransaction* t);
    void readReplies(STransaction* t);
    // Reads until `target` bytes are in the buffer; false when the bytes stop
    // coming for 300 ms, the link drops, or (when asked) the reply time-out
    // has passed.
    bool readUntil(uint32_t target, bool withinReplyTimeout);
    bool replyTimedOut();
    bool isActiveWithin(int64_t ms) const;

    const uint32_t m_address;
    const uint16_t m_port;
    CSocketPlatform m_socket;
    bool m_hadActivity = false;
    int64_t m_lastActivityMs = 0;
    int32_t m_replyTimeoutMs = 500;
    CMicrosecondTimer m_replyTimer;
    std::vector<uint8_t> m_buffer;
    uint32_t m_received = 0;
};
