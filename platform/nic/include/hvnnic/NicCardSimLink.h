#pragma once
// The wire between the sender and a card simulator (tools/velmora_cardsim):
// a Unix-domain SOCK_SEQPACKET socket in Linux's abstract namespace, one
// Ethernet frame per packet. Each running simulator keeps a data folder
// below the per-user simulator folder and writes the socket's name into the
// file kSocketFile there; the sender lists a virtual adapter for every
// simulator it can reach that way. Both ends accept peers of the same user
// only.
#include <cstddef>
#include <string>
#include <vector>

namespace hvnnic {

// Adapter name prefix: a simulator called "east" is "velmora-cards-east".
constexpr char kCardSimAdapterPrefix[] = "velmora-cards-";
constexpr char kCardSimDescription[] = "Simulated receiving cards";
// The speed the virtual adapter reports, Mbit/s.
constexpr int kCardSimSpeed = 1000;
// Largest frame the virtual wire carries: an Ethernet frame without its
// check sequence. Larger packets are dropped at both ends.
constexpr size_t kCardSimMaxFrame = 1514;
// File of a simulator's data folder that holds its socket name.
constexpr char kCardSimSocketFile[] = "socket";
// Longest socket name (an abstract address holds 107 bytes after its NUL).
constexpr size_t kCardSimMaxSocketName = 100;

// Documents + "/Halvane/Velmora/Simulators/Cards/" (empty without HOME).
std::string CardSimRootFolder();

// Simulator names are 1 to 32 characters of letters, digits, '-' and '_'.
bool IsValidCardSimName(const std::string& name);

// Connects to the simulator whose data folder is `folder` (with a trailing
// slash). Returns the connected socket, or -1 when no simulator of this user
// answers there.
int ConnectCardSim(const std::string& folder);

// Binds a listening SOCK_SEQPACKET socket on the abstract name. -1 on
// failure (errno set), for example when another process holds the name.
int ListenCardSim(const std::string& socketName);

// True when the peer of a connected Unix socket runs as this process's user.
bool IsSameUserPeer(int fd);

// Names of the simulators that answer now, sorted.
std::vector<std::string> RunningCardSims();

} // namespace hvnnic
