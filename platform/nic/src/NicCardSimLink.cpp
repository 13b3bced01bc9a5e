#include "hvnnic/NicCardSimLink.h"

#include "tqcommon/UserDirs.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace hvnnic {
namespace {

// Fills an abstract address (leading NUL, no terminator); false for a name
// that does not fit or holds a NUL.
bool AbstractAddress(const std::string& name, sockaddr_un& addr, socklen_t& length)
{
    if (name.empty() || name.size() > kCardSimMaxSocketName || name.find('\0') != std::string::npos)
        return false;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return true;
}

// The socket name a simulator wrote into its folder (one line, no more than
// the longest name); empty when there is none.
std::string ReadSocketName(const std::string& folder)
{
    std::ifstream in(folder + kCardSimSocketFile, std::ios::binary);
    if (!in)
        return {};
    char buffer[kCardSimMaxSocketName + 2] = {};
    in.read(buffer, sizeof buffer);
    std::string name(buffer, static_cast<size_t>(in.gcount()));
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    if (name.size() > kCardSimMaxSocketName)
        return {};
    for (char c : name) {
        if (c < 0x21 || c > 0x7E)
            return {};
    }
    return name;
}

} // namespace

std::string CardSimRootFolder()
{
    const std::string docs = tq::DocumentsDirectory();
    if (docs.empty())
        return {};
    return docs + "/Halvane/Velmora/Simulators/Cards/";
}

bool IsValidCardSimName(const std::string& name)
{
    if (name.empty() || name.size() > 32)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

bool IsSameUserPeer(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer)
        return false;
    return peer.uid == ::getuid();
}

int ConnectCardSim(const std::string& folder)
{
    sockaddr_un addr{};
    socklen_t length = 0;
    if (!AbstractAddress(ReadSocketName(folder), addr, length))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0 || !IsSameUserPeer(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ListenCardSim(const std::string& socketName)
{
    sockaddr_un addr{};
    socklen_t length = 0;
    if (!AbstractAddress(socketName, addr, length)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0 || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::vector<std::string> RunningCardSims()
{
    std::vector<std::string> names;
    const std::string root = CardSimRootFolder();
    if (root.empty())
        return names;
    DIR* dir = ::opendir(root.c_str());
    if (dir == nullptr)
        return names;
    // A user keeps a handful of simulators; the bound keeps a cluttered
    // folder from stalling the adapter list.
    constexpr size_t kMaxEntries = 4096;
    size_t seen = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (++seen > kMaxEntries)
            break;
        const std::string name = entry->d_name;
        if (!IsValidCardSimName(name))
            continue;
        const int fd = ConnectCardSim(root + name + "/");
        if (fd < 0)
            continue;
        ::close(fd);
        names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace hvnnic
