#pragma once
// The current TCP link to a processor or media player. It keeps the
// connection open with a keep-alive thread (one frame a second) and a receive
// thread (a pass every 3 ms), greets the device with a hello after every
// reconnect, matches replies to any number of pending requests by their
// 40-bit reply key, joins fragmented replies and notifications of the link
// frame (F6 00), and reports a lost link and every notification to the
// notification sink.
//
// Receiving: bytes go into a persistent stream buffer and are parsed
// incrementally (CLinkFrameStream), so a read may end anywhere in a frame.
// A partial frame that gets no further bytes for 300 ms is given up and the
// stream resynchronises.
//
// Silence: when nothing was received or sent for 3000 ms (20000 ms to
// 127.0.0.1) the link is renewed (and greeted); when that fails the sink
// hears OnLinkTimeout, and the next attempt waits for another silence limit.
//
// Threads: Execute and each receive pass run under the exec mutex; the
// keep-alive thread takes only the keep-alive mutex. All of them write
// through the socket's own mutex with per-call deadlines, so one's send
// time-out never applies to another's transfer.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "link/DeviceChainIO.h"
#include "link/LinkFrameStream.h"
#include "link/SocketPlatform.h"
#include "wire/PelorinPieceJoiner.h"

class CDeviceChainIOTCP : public CDeviceChainIO {
public:
    static constexpr int64_t kLocalSilenceMs = 20000;
    static constexpr int64_t kRemoteSilenceMs = 3000;
    static constexpr int64_t kKeepAlivePeriodMs = 1000;
    static constexpr int kReceivePassMs = 3;
    static constexpr int kSendTimeoutMs = 2000;
    static constexpr int kHelloTimeoutMs = 20;
    static constexpr int kKeepAliveTimeoutMs = 20;
    static constexpr int kSendBufferBytes = 0x400000;
    static constexpr int64_t kStalePartialMs = 300;
    static constexpr int kMaxReadsPerPass = 64;
    static constexpr int kSinkDetachWaitMs = 2000;
    // Notifications being joined: bytes per notification, ids at once, and
    // how long an unfinished one is kept after its last fragment.
    static constexpr size_t kMaxNotifyBytes = 64u * 1024u * 1024u;
    static constexpr size_t kMaxNotifyIds = 64;
    static constexpr int64_t kNotifyStaleMs = 30000;

    // linkKind: 2 newer media player, 3 S or Z processor, 4 V or Pelorin
    // processor (8-byte headers). Address in network byte order, port in
    // host order. Connects (waiting up to 2 s) and starts both threads; a
    // failed connect leaves a usable object that Execute reconnects.
    // hostType gives the host-type code of the hello; without one it is the
    // process-wide device manager's.
    CDeviceChainIOTCP(int32_t linkKind, uint32_t address, uint16_t port, uint16_t channelId,
                      std::function<int32_t()> hostType = nullptr);
    ~CDeviceChainIOTCP() override;

    void SetNotifySink(IPelorinAsyncRecallBack* sink) override;
    uint32_t GetIp() override;
    int32_t GetPort() override;
    uint16_t GetChannelId() override;
    bool IsConnected() override;
    bool Execute(STransaction* transaction) override;
    bool HandleReplyV(STransaction* transaction) override;
    void CancelTransaction(STransaction* transaction) override;

    // The Z-protocol handler of this chain (rules of the command table).
    bool TakeReplyZ(STransaction* transaction);
    // Writes the 17-byte hello: 0 when written, E_FAIL when not connected or
    // the write failed.
    int32_t SendHello();

    // Caps of notifications being joined (defaults kMaxNotifyBytes, kMaxNotifyIds).
    void SetNotifyLimits(size_t maxBytes, size_t maxIds);

    int32_t GetLinkKind() const { return m_linkKind; }
    size_t GetPendingCount();

private:
    struct SPending {
        STransaction* transaction = nullptr;
        int32_t timeoutMs = 0;
        CMicrosecondTimer timer;
        uint16_t nextFragment = 0;
        bool fragmentsBroken = false;
    };
    struct SNotifyAssembly {
        explicit SNotifyAssembly(size_t cap) : joiner(cap) {}
        CPelorinPieceJoiner joiner;
        int64_t lastMs = 0;
    };

    void keepAliveLoop();
    void receiveLoop();
    void receiveStep();
    void sendKeepAlive();
    bool reconnectLocked();
    bool isLocal() const;
    void completePending(std::map<uint64_t, SPending>::iterator it, int32_t result);
    void failAllPending(int32_t result);
    void expirePending();
    void readAvailable();
    void processFrames();
    void onFrame(const SLinkFrameView& frame);
    void onLinkFrame(const uint8_t* data, uint32_t length);
    void onNotifyFragment(int32_t id, uint16_t count, uint16_t index, const uint8_t* payload, uint32_t length);
    void onOtherFrame(const uint8_t* data, uint32_t length);
    void onAcknowledge();
    void dropStaleNotifications(int64_t nowMs);
    void updateWanted();
    // Runs `call` on the notify sink, if one is set, and counts the call as
    // running until it returns, so SetNotifySink can wait for it.
    void callSink(const std::function<void(IPelorinAsyncRecallBack*)>& call);

    const int32_t m_linkKind;
    const uint32_t m_address;
    const uint16_t m_port;
    const uint16_t m_channelId;
    const std::function<int32_t()> m_hostType;
    CSocketPlatform m_socket;
    CLinkFrameStream m_stream;

    // Guarded by the exec mutex.
    std::map<uint64_t, SPending> m_pending;
    std::map<int32_t, SNotifyAssembly> m_notify;
    size_t m_notifyByteCap = kMaxNotifyBytes;
    size_t m_notifyIdCap = kMaxNotifyIds;
    bool m_hadActivity = false;
    int64_t m_lastActivityMs = 0;
    int64_t m_lastDataMs = 0;
    bool m_wasConnected = false;
    const uint8_t* m_frame = nullptr; // the frame a handler reads
    uint32_t m_frameLength = 0;

    std::atomic<bool> m_stop{false};
    std::atomic<uint8_t> m_keepAliveState{1};
    // The notify sink and the threads inside one of its calls right now.
    // Replacing the sink waits (bounded) until no other thread is inside a
    // call of the old one, so its owner may be destroyed after the switch.
    std::mutex m_sinkMutex;
    std::condition_variable m_sinkCond;
    IPelorinAsyncRecallBack* m_sink = nullptr;
    std::vector<std::thread::id> m_sinkCallers;
    int64_t m_keepAliveDueMs = 0;
    std::condition_variable m_keepAliveCond;
    std::condition_variable m_receiveCond;
    std::thread m_keepAliveThread;
    std::thread m_receiveThread;
};
