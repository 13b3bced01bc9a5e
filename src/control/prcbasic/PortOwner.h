#pragma once
// Finding and ending the process that holds a local port. The socket
// tables of the kernel (/proc/net/tcp, /proc/net/udp) give the socket of a
// local IPv4 port; the descriptors under /proc/<pid>/fd give its process.
#include <cstdint>
#include <string>

#include "VelmoraTQControl/VelmoraTQControlExport.h"

namespace tqctl {

// Kind 0 looks in the IPv4 TCP table, kind 1 in the IPv4 UDP table. The id
// of the process that owns the local port; 0 when none is found or the
// tables cannot be read; -1 for any other kind. Pure look-up: ends nothing.
VELMORATQCONTROL_EXPORT int64_t FindPortOwnerProcess(int32_t kind, int32_t port);

// Asks the process to end (SIGTERM: a simulator then stops with exit code
// 0); true when the request was delivered.
VELMORATQCONTROL_EXPORT bool TerminateProcessById(int64_t pid);

// The program a process runs (its resolved executable path) and the user it
// runs as; false when the process cannot be read.
bool ProcessProgram(int64_t pid, std::string& program, uint32_t& uid);

// Looks up `port` in the lines of one socket table (the text of
// /proc/net/tcp or /proc/net/udp): the inode of the first row whose local
// port matches, 0 when none does.
uint64_t SocketInodeOfPort(const std::string& table, int32_t port);

} // namespace tqctl
