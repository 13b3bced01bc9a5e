/*
 * Walks from a port number to a process id through /proc in two steps: a row of a socket table
 * yields an inode, then the descriptor links of the running processes are searched for that inode.
 * FindPortOwnerProcess chains the two steps and answers 0 as soon as one of them finds nothing.
 * The row parser works on plain text, so it can run on any table handed to it. Ending a process
 * and reading its program need nothing but a process id. No state is kept between calls.
 */
#include "prcbasic/PortOwner.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tqctl {
namespace {

constexpr size_t kMaxTableBytes = 64u << 20;  // no socket table is that long

bool ReadTable(const char* path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    char chunk[65536];
    size_t total = 0;
    // The last chunk is usually short, which makes read() fail although bytes arrived; without the
    // gcount() test the tail of the table would be lost.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        total += static_cast<size_t>(in.gcount());
        if (total > kMaxTableBytes)
            return false;
        buffer.write(chunk, in.gcount());
    }
    text = buffer.str();
    return true;
}

bool ParseHex(const std::string& text, uint64_t& out)
{
    // Sixteen hex digits fill 64 bits, so longer text is refused before the conversion.
    if (text.empty() || text.size() > 16)
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text.c_str(), &end, 16);
    return errno == 0 && end && *end == '\0';
}

// The process with a descriptor on socket `inode`; 0 when none is found.
int64_t OwnerOfSocket(uint64_t inode)
{
    const std::string wanted = "socket:[" + std::to_string(inode) + "]";
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return 0;
    int64_t owner = 0;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Names such as "self" or "net" convert to 0 or leave a rest; purely numeric ones are
        // processes.
        if (pid <= 0 || !end || *end != '\0')
            continue;
        const std::string fdFolder = std::string("/proc/") + entry->d_name + "/fd";
        DIR* fds = ::opendir(fdFolder.c_str());
        // Another user's descriptors may be unreadable, so such a process is skipped and the
        // search can end with 0.
        if (!fds)
            continue;
        while (const dirent* fd = ::readdir(fds)) {
            if (fd->d_name[0] == '.')
                continue;
            char target[64];
            const std::string link = fdFolder + "/" + fd->d_name;
            // readlink adds no terminator, hence the spare byte. A cut-off target cannot match, as
            // the wanted text is at most 29 characters.
            const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
            if (n <= 0)
                continue;
            target[n] = '\0';
            if (wanted == target) {
                owner = pid;
                break;
            }
        }
        ::closedir(fds);
        if (owner)
            break;
    }
    ::closedir(proc);
    return owner;
}

} // namespace

uint64_t SocketInodeOfPort(const std::string& table, int32_t port)
{
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode ...
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inodeText;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inodeText))
            continue;
        const size_t colon = local.find(':');
        uint64_t localPort = 0;
        // The port is the hex part after the colon: "0100007F:1F90" gives 8080.
        if (colon == std::string::npos || !ParseHex(local.substr(colon + 1), localPort))
            continue;
        // The inode column is decimal. A socket without one (a closing
        // connection) belongs to no process.
        char* end = nullptr;
        errno = 0;
        const uint64_t inode = std::strtoull(inodeText.c_str(), &end, 10);
        if (errno != 0 || !end || *end != '\0' || inode == 0)
            continue;
        // Several rows can share a local port; the first one with a usable inode decides.
        if (static_cast<int64_t>(localPort) == port)
            return inode;
    }
    return 0;
}

int64_t FindPortOwnerProcess(int32_t kind, int32_t port)
{
    const char* path = nullptr;
    if (kind == 0)
        path = "/proc/net/tcp";
    else if (kind == 1)
        path = "/proc/net/udp";
    else
        return -1;
    std::string table;
    if (!ReadTable(path, table))
        return 0;
    const uint64_t inode = SocketInodeOfPort(table, port);
    return inode ? OwnerOfSocket(inode) : 0;
}

bool TerminateProcessById(int64_t pid)
{
    // kill() takes 0 and negative ids as process groups, so they must not reach it.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
}

bool ProcessProgram(int64_t pid, std::string& program, uint32_t& uid)
{
    if (pid <= 0)
        return false;
    const std::string base = "/proc/" + std::to_string(pid);
    struct stat st {};
    if (::stat(base.c_str(), &st) != 0)
        return false;
    char target[4096];
    const ssize_t n = ::readlink((base + "/exe").c_str(), target, sizeof target - 1);
    if (n <= 0)
        return false;
    // Both outputs are written after the last check, so a failed call leaves them untouched.
    target[n] = '\0';
    program = target;
    uid = st.st_uid;
    return true;
}

} // namespace tqctl
