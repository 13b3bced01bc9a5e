#pragma once
// Helpers of the simulator tests: the real program started as a child with
// a pipe on its standard input, a plain loopback client that speaks the
// link with the library's frame code, and a few helpers for tests that drive
// a processor in-process.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "SimProcessor.h"
#include "wire/PelorinFrame.h"
#include "tqcommon/Guid.h"

namespace simtest {

using Bytes = std::vector<uint8_t>;

// A UDP port on 127.0.0.1 that was free a moment ago.
uint16_t FreeUdpPort();

class SimChild {
public:
    SimChild() = default;
    ~SimChild();
    SimChild(const SimChild&) = delete;
    SimChild& operator=(const SimChild&) = delete;

    // Starts the program with "<port>[port]", --folder=<folder> and `extra`;
    // waits (at most 5 s) for the ready marker. The marker is left in place.
    bool Start(uint16_t port, const std::string& folder, const std::vector<std::string>& extra = {});
    // The TCP port the marker names.
    uint16_t TcpPort() const { return m_tcpPort; }
    pid_t Pid() const { return m_pid; }
    // Sends the signal and waits (at most 3 s); the exit status, or -1.
    int Signal(int sig);
    // Closes the child's standard input and waits (at most 3 s).
    int CloseStdin();
    bool Running() const { return m_pid > 0; }

private:
    int Wait(int timeoutMs);
    pid_t m_pid = -1;
    int m_stdin = -1;
    uint16_t m_tcpPort = 0;
};

// Sends one search request to 127.0.0.1:port; the reply, or empty after 1 s.
Bytes Search(uint16_t port);

// One frame received from the simulator.
struct Frame {
    uint8_t kind = 0;
    uint32_t commandId = 0;
    uint16_t tag = 0;
    uint16_t count = 0;
    uint16_t index = 0;
    Bytes payload;
};

class LinkClient {
public:
    explicit LinkClient(uint16_t tcpPort);
    ~LinkClient();
    bool Connected() const { return m_fd >= 0; }
    bool SendRaw(const Bytes& bytes);
    // One message in pieces of `pieceBytes` (0: 16000) with the given tag.
    bool SendRequest(uint32_t commandId, const Bytes& message, uint16_t mode = 1, uint16_t tag = 0x1234,
                     size_t pieceBytes = 0);
    // The next link frame within timeoutMs; false on time-out, bad frame or a closed link.
    bool Next(Frame& out, int timeoutMs = 2000);
    // The next answer (kind 1) of a command, pieces joined; notifications
    // met on the way are kept in Notifications().
    bool Answer(uint32_t commandId, Bytes& message, int timeoutMs = 2000);
    // Waits for a notification of the id (pieces joined).
    bool Notification(uint32_t commandId, Bytes& message, int timeoutMs = 2000);
    // Raw bytes within timeoutMs (for keep-alive echoes and V detection replies).
    Bytes ReadRaw(size_t n, int timeoutMs = 2000);
    // True when the peer closed the link within timeoutMs.
    bool ClosedByPeer(int timeoutMs = 2000);
    std::vector<Frame>& Notifications() { return m_notes; }

private:
    bool Fill(int timeoutMs);
    int m_fd = -1;
    Bytes m_in;
    std::vector<Frame> m_notes;
};

// --- a processor driven in-process ---

// The message of a detection query: reserve = [0].
inline const Bytes kQuery = {0x0A, 0x01, 0x00};

// The identity the in-process tests give their processor.
GUID FixedId();

// Hands the message to the processor as the link would, pieces joined.
velmorasim::SHandled Send(velmorasim::CSimProcessor& p, uint32_t id, const google::protobuf::MessageLite& m,
                          uint16_t mode = 1);

// The op_result of a command's answer; the answer must be there and decode.
int32_t OpResult(const velmorasim::SHandled& h);

// One entry of a ZIP archive held in memory (a project archive the program
// sent); false when the bytes are no archive or lack the entry.
bool ArchiveEntry(const std::vector<uint8_t>& archive, const std::string& name, std::string& out);

} // namespace simtest
