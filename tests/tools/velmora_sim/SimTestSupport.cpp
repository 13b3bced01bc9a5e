#include "SimTestSupport.h"

#include "wire/SearchFrames.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "tqxmlarchive/ArchiveHelper.h"

#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

namespace simtest {

namespace {

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

} // namespace

uint16_t FreeUdpPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

SimChild::~SimChild()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_stdin >= 0)
        ::close(m_stdin);
}

bool SimChild::Start(uint16_t port, const std::string& folder, const std::vector<std::string>& extra)
{
    int in[2];
    if (::pipe(in) != 0)
        return false;
    std::vector<std::string> args = {VELMORA_SIM_PATH, std::to_string(port) + "[port]", "--folder=" + folder};
    args.insert(args.end(), extra.begin(), extra.end());
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(in[0], 0);
        ::close(in[0]);
        ::close(in[1]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The program's own working files (its project archives) stay in
        // the test's folder, not the user's.
        ::setenv("HOME", folder.c_str(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    m_stdin = in[1];
    if (m_pid < 0)
        return false;
    const std::string marker = folder + (folder.back() == '/' ? "" : "/") + std::to_string(port);
    const int64_t end = NowMs() + 5000;
    while (NowMs() < end) {
        std::ifstream f(marker);
        unsigned tcp = 0;
        if (f && (f >> tcp) && tcp > 0 && tcp < 65536) {
            m_tcpPort = uint16_t(tcp);
            return true;
        }
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int SimChild::Wait(int timeoutMs)
{
    const int64_t end = NowMs() + timeoutMs;
    while (NowMs() < end) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

int SimChild::Signal(int sig)
{
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, sig);
    return Wait(3000);
}

int SimChild::CloseStdin()
{
    if (m_stdin >= 0)
        ::close(m_stdin);
    m_stdin = -1;
    return Wait(3000);
}

Bytes Search(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    const Bytes req = BuildSearchRequest();
    sockaddr_in to = Loopback(port);
    ::sendto(fd, req.data(), req.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    pollfd p{fd, POLLIN, 0};
    Bytes out;
    if (::poll(&p, 1, 1000) > 0) {
        uint8_t buf[512];
        const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
        if (r > 0)
            out.assign(buf, buf + r);
    }
    ::close(fd);
    return out;
}

LinkClient::LinkClient(uint16_t tcpPort)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(tcpPort);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

LinkClient::~LinkClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LinkClient::SendRaw(const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        done += size_t(w);
    }
    return true;
}

bool LinkClient::SendRequest(uint32_t commandId, const Bytes& message, uint16_t mode, uint16_t tag, size_t pieceBytes)
{
    if (pieceBytes == 0)
        pieceBytes = pelorin::kPieceBytes;
    const size_t count = message.size() / pieceBytes + 1;
    for (size_t i = 0; i < count; ++i) {
        const size_t off = i * pieceBytes;
        const size_t n = std::min(pieceBytes, message.size() - off);
        pelorin::SPelorinRequest head;
        head.commandId = commandId;
        head.mode = mode;
        head.tag = tag;
        head.pieceCount = uint16_t(count);
        head.pieceIndex = uint16_t(i);
        if (!SendRaw(pelorin::BuildRequestFrame(head, message.data() + off, n)))
            return false;
    }
    return true;
}

bool LinkClient::Fill(int timeoutMs)
{
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return false;
    uint8_t buf[65536];
    const ssize_t r = ::recv(m_fd, buf, sizeof buf, 0);
    if (r <= 0)
        return false;
    m_in.insert(m_in.end(), buf, buf + r);
    return true;
}

bool LinkClient::Next(Frame& out, int timeoutMs)
{
    const int64_t end = NowMs() + timeoutMs;
    for (;;) {
        pelorin::SPelorinLinkFrame f;
        size_t used = 0;
        const pelorin::EFrameParse r = pelorin::ParseLinkFrame(m_in.data(), m_in.size(), f, used);
        if (r == pelorin::EFrameParse::Ok) {
            out.kind = f.kind;
            out.commandId = f.commandId;
            out.tag = f.tag;
            out.count = f.pieceCount;
            out.index = f.pieceIndex;
            out.payload.assign(f.payload, f.payload + f.payloadLength);
            m_in.erase(m_in.begin(), m_in.begin() + long(used));
            return true;
        }
        if (r != pelorin::EFrameParse::Truncated)
            return false;
        const int64_t left = end - NowMs();
        if (left <= 0 || !Fill(int(left)))
            return false;
    }
}

bool LinkClient::Answer(uint32_t commandId, Bytes& message, int timeoutMs)
{
    message.clear();
    const int64_t end = NowMs() + timeoutMs;
    Frame f;
    while (Next(f, int(std::max<int64_t>(1, end - NowMs())))) {
        if (f.kind != pelorin::kKindAnswer) {
            m_notes.push_back(f);
            continue;
        }
        if (f.commandId != commandId)
            return false;
        message.insert(message.end(), f.payload.begin(), f.payload.end());
        if (f.index + 1 == f.count)
            return true;
    }
    return false;
}

bool LinkClient::Notification(uint32_t commandId, Bytes& message, int timeoutMs)
{
    message.clear();
    for (size_t i = 0; i < m_notes.size(); ++i) {
        if (m_notes[i].commandId == commandId && m_notes[i].count == 1) {
            message = m_notes[i].payload;
            m_notes.erase(m_notes.begin() + long(i));
            return true;
        }
    }
    const int64_t end = NowMs() + timeoutMs;
    Frame f;
    while (Next(f, int(std::max<int64_t>(1, end - NowMs())))) {
        if (f.kind == pelorin::kKindAnswer || f.commandId != commandId) {
            m_notes.push_back(f);
            continue;
        }
        message.insert(message.end(), f.payload.begin(), f.payload.end());
        if (f.index + 1 == f.count)
            return true;
    }
    return false;
}

Bytes LinkClient::ReadRaw(size_t n, int timeoutMs)
{
    const int64_t end = NowMs() + timeoutMs;
    while (m_in.size() < n) {
        const int64_t left = end - NowMs();
        if (left <= 0 || !Fill(int(left)))
            break;
    }
    const size_t k = std::min(n, m_in.size());
    Bytes out(m_in.begin(), m_in.begin() + long(k));
    m_in.erase(m_in.begin(), m_in.begin() + long(k));
    return out;
}

bool LinkClient::ClosedByPeer(int timeoutMs)
{
    const int64_t end = NowMs() + timeoutMs;
    while (NowMs() < end) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, int(std::max<int64_t>(1, end - NowMs()))) <= 0)
            return false;
        uint8_t buf[4096];
        const ssize_t r = ::recv(m_fd, buf, sizeof buf, 0);
        if (r == 0 || (r < 0 && errno == ECONNRESET))
            return true;
        if (r < 0)
            return false;
    }
    return false;
}

GUID FixedId()
{
    GUID g;
    tq::GuidFromText("12345678-9ABC-DEF0-0102030405060708", g);
    return g;
}

velmorasim::SHandled Send(velmorasim::CSimProcessor& p, uint32_t id, const google::protobuf::MessageLite& m,
                          uint16_t mode)
{
    const std::string s = m.SerializeAsString();
    return p.Handle(id, mode, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

int32_t OpResult(const velmorasim::SHandled& h)
{
    ResponseFrame::CSyncResponse a;
    EXPECT_TRUE(h.answer);
    EXPECT_TRUE(a.ParseFromArray(h.payload.data(), int(h.payload.size())));
    return a.op_result();
}

bool ArchiveEntry(const std::vector<uint8_t>& archive, const std::string& name, std::string& out)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const std::string folder = dir.path().toStdString() + "/";
    {
        std::ofstream file(folder + "archive.zip", std::ios::binary);
        file.write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
        if (!file)
            return false;
    }
    CArchiveHelper zip;
    if (!zip.UnzipToFolder(folder + "archive.zip", folder + "entries"))
        return false;
    std::ifstream entry(folder + "entries/" + name, std::ios::binary);
    if (!entry)
        return false;
    out.assign(std::istreambuf_iterator<char>(entry), std::istreambuf_iterator<char>());
    return true;
}

} // namespace simtest
