#pragma once
// A scriptable TCP device on a loopback address for tests of the TCP links.
//
// It listens on an ephemeral port, accepts one connection at a time (a new
// connection replaces the old one), splits what it receives into hello,
// keep-alive and request frames, records them, and answers requests through
// a handler run on its own thread. Failure switches make it drop requests,
// delay or fragment its writes, corrupt checksums, close in the middle of a
// frame, stop reading or reset the connection after some bytes.
//
// Every wait is bounded: WaitFor gives up after its time-out.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tqtest {

class FakeTcpPeer {
public:
    enum class Kind { Hello, KeepAlive, Request };
    struct Message {
        Kind kind;
        std::vector<uint8_t> bytes;
        int connection; // 1 for the first accepted connection
    };
    // Called on the peer's thread for each request (not for hello or keep-alive).
    using Handler = std::function<void(FakeTcpPeer& peer, const std::vector<uint8_t>& request)>;
    // Length of the request frame at the head of `data`, 0 when more bytes are needed.
    using Splitter = std::function<size_t(const uint8_t* data, size_t size)>;

    // headerLength 8: keep-alive 99 99 00 08 .., other frames with their
    // length at bytes 3-4; 4: keep-alive 99 99 04 00, length at bytes 2-3.
    explicit FakeTcpPeer(uint32_t headerLength = 8, const std::string& address = "127.0.0.1");
    ~FakeTcpPeer();
    FakeTcpPeer(const FakeTcpPeer&) = delete;
    // Ends the peer's thread (handlers included); the records stay readable.
    // Tests whose handlers use objects declared after the peer call it first.
    void Stop();
    FakeTcpPeer& operator=(const FakeTcpPeer&) = delete;

    bool IsListening() const { return m_port != 0; }
    uint32_t Address() const { return m_address; }  // network byte order
    uint16_t Port() const { return m_port; }        // host order
    uint16_t PortNet() const;                       // network order

    void SetHandler(Handler handler);
    void SetSplitter(Splitter splitter);

    // Failure switches.
    void SetEchoKeepAlive(bool echo);         // default true
    void SetDropRequests(int count);          // ignore the next count requests (-1: all)
    void SetWriteDelayMs(int ms);             // before each Send
    void SetFragmentWrites(size_t chunk, int gapMs); // each Send in pieces of chunk bytes
    void SetCorruptNextFrames(int count);     // the last byte of the next count frames sent is changed
    void SetCloseMidFrameNext();              // the next Send writes half a frame and closes
    void SetReading(bool read);               // false: received bytes stay in the socket
    void SetResetAfterBytes(size_t bytes);    // reset the connection once it received this many bytes
    void SetAcceptConnections(bool accept);   // false: new connections are closed at once

    // Actions (any thread).
    bool Send(const std::vector<uint8_t>& bytes);    // honours the switches
    bool SendRaw(const std::vector<uint8_t>& bytes); // ignores them
    void CloseConnection();
    void StopListening();

    // Records.
    std::vector<Message> Messages() const;
    std::vector<std::vector<uint8_t>> Requests() const;
    size_t Count(Kind kind) const;
    int ConnectionCount() const;
    size_t BytesReceivedOnConnection() const;
    // Bytes the kernel holds for the current connection that the peer has not read yet.
    size_t UnreadBytes() const;
    // Waits (bounded) until pred holds; pred runs under no lock of the peer.
    bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 3000) const;
    bool WaitForCount(Kind kind, size_t count, int timeoutMs = 3000) const;
    bool WaitForConnections(int count, int timeoutMs = 3000) const;

    // Frame builders, independent of the library's own.
    // A link frame: F6 00, 0, length at 3-4, 0 0 0, kind, five key bytes,
    // fragment count and index, payload, 8-bit sum.
    static std::vector<uint8_t> LinkFrame(uint8_t kind, uint64_t key40, uint16_t count, uint16_t index,
                                          const std::vector<uint8_t>& payload);
    static std::vector<uint8_t> NotifyFrame(int32_t id, uint16_t count, uint16_t index,
                                            const std::vector<uint8_t>& payload);
    // A frame of the 8-byte header mode: command at 0-1, length at 3-4.
    static std::vector<uint8_t> VFrame(uint16_t command, const std::vector<uint8_t>& payload);
    // A frame of the 4-byte header mode: two bytes, length at 2-3.
    static std::vector<uint8_t> ShortFrame(uint8_t b0, uint8_t b1, const std::vector<uint8_t>& payload);

private:
    void run();
    void onAccept();
    void onReadable();
    void splitInput();
    bool writeLocked(const std::vector<uint8_t>& bytes, bool honourSwitches);
    size_t defaultSplit(const uint8_t* data, size_t size) const;

    uint32_t m_headerLength;
    uint32_t m_address = 0;
    uint16_t m_port = 0;
    int m_listenFd = -1;
    int m_connFd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;

    mutable std::mutex m_mutex; // records and switches
    mutable std::condition_variable m_cond;
    std::mutex m_writeMutex;    // writes on the connection
    std::vector<Message> m_messages;
    std::vector<uint8_t> m_input;
    int m_connections = 0;
    size_t m_bytesOnConnection = 0;
    Handler m_handler;
    Splitter m_splitter;
    bool m_echo = true;
    int m_drop = 0;
    int m_writeDelayMs = 0;
    size_t m_chunk = 0;
    int m_chunkGapMs = 0;
    int m_corrupt = 0;
    bool m_closeMid = false;
    bool m_reading = true;
    size_t m_resetAfter = 0;
    bool m_accept = true;
    bool m_stopListening = false;
};

} // namespace tqtest
