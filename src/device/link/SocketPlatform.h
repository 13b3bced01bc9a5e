#pragma once
// One IPv4 socket in the role of a UDP client (sends to and receives from one
// remembered remote address, optionally broadcast) or a TCP client (connects
// with a bounded wait and reconnects on request).
//
// The descriptor is kept non-blocking; every wait is a poll with a deadline,
// so the "blocking mode" and the send and receive time-outs are properties of
// each transfer, not socket options that another thread could change under
// it. The timed transfers (SendWithin, RecvWithin) take their time-out as an
// argument and are what threads that share one socket use; Send and Recv use
// the per-object defaults set by SetBlocking, SetSendTimeout and
// SetRecvTimeout, for single-threaded users.
//
// Socket-level waits (connect, send and receive deadlines) are kernel waits in
// real time; protocol time-outs above this layer go through the clock seam.
#include <cstdint>
#include <mutex>

class CSocketPlatform {
public:
    // A receive that found the peer gone or the socket failed.
    static constexpr int kClosed = -1;

    CSocketPlatform();
    virtual ~CSocketPlatform();
    CSocketPlatform(const CSocketPlatform&) = delete;
    CSocketPlatform& operator=(const CSocketPlatform&) = delete;

    // Datagram socket bound to (localAddress, localPort); the remote address
    // and port are remembered for SendTo. Addresses and ports in network
    // byte order. True when bound.
    bool CreateUDPClient(uint32_t remoteAddress, uint16_t remotePort, uint32_t localAddress, uint16_t localPort);
    // Connects the datagram socket to the remembered remote address, so the
    // kernel delivers only datagrams from it.
    bool ConnectUDPToRemote();
    // One datagram to the remembered remote address; count written, -1 when
    // not ready or on error.
    int SendTo(const void* data, int length);
    // One datagram from any sender (or only from the remote address after
    // ConnectUDPToRemote); count read, 0 when nothing is there in non-blocking
    // mode or before the receive time-out, -1 when not ready.
    int RecvFrom(void* buffer, int size);
    // As RecvFrom, also giving the sender's address and port (network order).
    int RecvFromAny(void* buffer, int size, uint32_t* senderAddress, uint16_t* senderPort);
    // As RecvFromAny, waiting at most timeoutMs (0: only what is there).
    int RecvFromWithin(void* buffer, int size, int timeoutMs, uint32_t* senderAddress, uint16_t* senderPort);

    // Stream socket to the remote address and port (network order), waiting
    // at most the connect time-out (2 seconds unless changed). Address 0
    // fails at once without creating a socket. True when connected.
    bool CreateTCPClient(uint32_t remoteAddress, uint16_t remotePort);
    // CreateTCPClient with the remembered address and port.
    bool Reconnect();
    // Writes with the object's blocking mode and send time-out. Count written
    // (may be short), -1 when not ready or nothing could be written.
    int Send(const void* data, int length);
    // One read with the object's blocking mode and receive time-out. Count
    // read, 0 when nothing arrived, kClosed when not ready or the peer closed.
    int Recv(void* buffer, int size);
    // Writes all bytes, waiting for room until timeoutMs has passed (0: only
    // what fits now). Count written, -1 when not ready or nothing written.
    int SendWithin(const void* data, int length, int timeoutMs);
    // One read, waiting at most timeoutMs for data (0: only what is there).
    // Count read, 0 when nothing arrived, kClosed when not ready or the peer
    // closed the connection (the socket is then closed and not ready).
    int RecvWithin(void* buffer, int size, int timeoutMs);

    // Default mode of Send and Recv: blocking waits up to the time-outs.
    void SetBlocking(bool blocking);
    bool SetBroadcast(bool on);
    // Defaults of Send and Recv in milliseconds (0: wait without limit).
    bool SetSendTimeout(int ms);
    bool SetRecvTimeout(int ms);
    bool SetSendBufSize(int bytes);
    bool SetRecvBufSize(int bytes);
    // Longest wait of CreateTCPClient (2000 ms by default).
    void SetConnectTimeout(int ms);
    // Polls the socket for the requested events; >0 ready, 0 timed out, -1
    // error or no socket.
    int WaitReady(bool read, bool write, bool error, int seconds, int milliseconds);

    // UDP: created and bound; TCP: connected.
    bool IsReady() const;
    bool WasReconnected() const;
    bool IsBlocking() const;
    uint32_t GetRemoteAddress() const; // network order
    uint16_t GetRemotePort() const;    // network order
    // Local address and port the socket is bound to (network order); 0 when none.
    bool GetLocalAddress(uint32_t* address, uint16_t* port) const;
    int GetHandle() const;
    void Close();

private:
    void closeLocked();
    int sendLocked(const void* data, int length, int timeoutMs, bool blocking);
    int recvLocked(void* buffer, int size, int timeoutMs, bool blocking, uint32_t* senderAddress,
                   uint16_t* senderPort);

    mutable std::mutex m_mutex;
    bool m_ready = false;
    bool m_reconnected = false;
    bool m_blocking = true;
    bool m_tcp = false;
    bool m_udpConnected = false;
    uint32_t m_remoteAddress = 0;
    uint16_t m_remotePort = 0;
    int m_fd = -1;
    int m_sendTimeoutMs = 0;
    int m_recvTimeoutMs = 0;
    int m_connectTimeoutMs = 2000;
};
