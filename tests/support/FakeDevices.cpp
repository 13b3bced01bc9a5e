#include "support/FakeDevices.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace fakedev {

uint32_t LoopbackAddress() { return htonl(INADDR_LOOPBACK); }

Bytes SearchReply(uint16_t tcpPort, uint8_t link, uint8_t category, size_t length)
{
    Bytes r(length < 23 ? 23 : length, 0);
    r[0] = 0xEA;
    r[4] = 1;
    r[7] = uint8_t(tcpPort);
    r[8] = uint8_t(tcpPort >> 8);
    r[21] = link;
    r[22] = category;
    r.resize(length);
    return r;
}

bool IsSearchRequest(const Bytes& request) { return request.size() == 256 && request[0] == 0xEB; }

Responder SearchAnswer(uint16_t commandPort, uint8_t link, uint8_t category)
{
    return [=](const Bytes& request) {
        std::vector<Bytes> out;
        if (IsSearchRequest(request))
            out.push_back(SearchReply(commandPort, link, category));
        return out;
    };
}

namespace {

int BindLoopback(int type, uint16_t* port, uint32_t address = htonl(INADDR_LOOPBACK))
{
    const int fd = socket(AF_INET, type, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(*port);
    a.sin_addr.s_addr = address;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

std::string AddressText(uint32_t address)
{
    in_addr a{};
    a.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

void Answer(tqtest::FakeUdpPeer& peer, const Responder& responder)
{
    peer.SetHandler([responder](tqtest::FakeUdpPeer& p, const tqtest::FakeUdpPeer::Datagram& request) {
        for (const Bytes& reply : responder(request.bytes))
            p.Reply(reply);
    });
}

} // namespace

UdpResponder::UdpResponder(Responder responder) : m_peer("127.0.0.1", 0) { Answer(m_peer, responder); }

UdpResponder::UdpResponder(Responder responder, uint16_t port, uint32_t address)
    : m_peer(AddressText(address), port)
{
    Answer(m_peer, responder);
}

std::vector<Bytes> UdpResponder::Requests()
{
    std::vector<Bytes> requests;
    for (const tqtest::FakeUdpPeer::Datagram& d : m_peer.Received())
        requests.push_back(d.bytes);
    return requests;
}

TcpResponder::TcpResponder(Responder responder) : m_responder(std::move(responder))
{
    m_listen = BindLoopback(SOCK_STREAM, &m_port);
    listen(m_listen, 8);
    m_thread = std::thread([this] { Run(); });
}

TcpResponder::~TcpResponder()
{
    m_stop = true;
    m_thread.join();
    close(m_listen);
}

std::vector<Bytes> TcpResponder::Requests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

namespace {

// Length of the frame at the start of the stream, 0 while unknown.
size_t FrameLength(const Bytes& s)
{
    if (s.empty())
        return 0;
    if (s[0] == 0x82)
        return 17;
    if (s[0] == 0x99) {
        if (s.size() < 3)
            return 0;
        return s[2] == 0x04 ? 4 : 8;
    }
    if (s[0] == 0xAA)
        return 262;
    if (s[0] == 0x01) {
        if (s.size() < 3)
            return 0;
        return s[2] == 62 ? 62 : 128;
    }
    return 1; // unknown byte: skip it
}

} // namespace

void TcpResponder::Run()
{
    std::vector<int> clients;
    std::vector<Bytes> streams;
    while (!m_stop) {
        std::vector<pollfd> fds;
        fds.push_back({m_listen, POLLIN, 0});
        for (int c : clients)
            fds.push_back({c, POLLIN, 0});
        if (poll(fds.data(), fds.size(), 5) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int c = accept(m_listen, nullptr, nullptr);
            if (c >= 0) {
                clients.push_back(c);
                streams.emplace_back();
                ++m_connections;
            }
        }
        // Only the clients polled in this pass have an entry in fds; one
        // accepted just now waits for the next pass.
        const size_t polled = fds.size() - 1;
        for (size_t i = 0; i < polled; ++i) {
            if (!(fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            uint8_t buffer[4096];
            const ssize_t n = recv(clients[i], buffer, sizeof(buffer), 0);
            if (n <= 0) {
                close(clients[i]);
                clients[i] = -1;
                continue;
            }
            Bytes& s = streams[i];
            s.insert(s.end(), buffer, buffer + n);
            for (;;) {
                const size_t len = FrameLength(s);
                if (len == 0 || s.size() < len)
                    break;
                Bytes frame(s.begin(), s.begin() + long(len));
                s.erase(s.begin(), s.begin() + long(len));
                if (len == 1)
                    continue;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_requests.push_back(frame);
                }
                if (frame[0] == 0x82 || frame[0] == 0x99)
                    continue;
                for (const Bytes& reply : m_responder(frame))
                    send(clients[i], reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        }
        for (size_t i = clients.size(); i-- > 0;) {
            if (clients[i] < 0) {
                clients.erase(clients.begin() + long(i));
                streams.erase(streams.begin() + long(i));
            }
        }
    }
    for (int c : clients)
        close(c);
}

uint16_t UnusedTcpPort()
{
    uint16_t port = 0;
    const int fd = BindLoopback(SOCK_STREAM, &port);
    close(fd); // bound but never listening, then released
    return port;
}

} // namespace fakedev
