#include "support/NamespaceBridge.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tqtest {
namespace {

constexpr const char* kPrefix = "tqbridge_";
constexpr int kMaxMembers = 16;

std::atomic<int> g_counter{0};

bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The names `ip netns list` gives, one a line ("NAME" or "NAME (id: N)").
std::vector<std::string> ListedNamespaces()
{
    std::vector<std::string> names;
    FILE* pipe = ::popen("ip netns list 2>/dev/null", "r");
    if (!pipe)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string name(line);
        const size_t end = name.find_first_of(" \n");
        names.push_back(name.substr(0, end));
    }
    ::pclose(pipe);
    return names;
}

// Namespaces of this kind whose test process is gone: "tqbridge_<pid>_...".
void DeleteLeftovers()
{
    const std::string prefix = kPrefix;
    for (const std::string& name : ListedNamespaces()) {
        if (name.rfind(prefix, 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid <= 0 || pid == long(getpid()))
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        Run("ip netns del " + name);
    }
}

} // namespace

CNamespaceBridge::CNamespaceBridge(int members)
{
    if (members < 1 || members > kMaxMembers) {
        m_skipReason = "a bridge takes 1 to 16 members";
        return;
    }
    if (geteuid() != 0) {
        m_skipReason = "needs root to create network namespaces joined by a bridge";
        return;
    }
    if (!Run("ip netns list")) {
        m_skipReason = "`ip netns` is not available";
        return;
    }
    DeleteLeftovers();
    const std::string tag = std::to_string(getpid()) + "_" + std::to_string(g_counter++);
    m_host = kPrefix + tag + "_host";
    for (int i = 0; i < members; ++i)
        m_members.push_back(kPrefix + tag + "_m" + std::to_string(i));

    if (!Run("ip netns add " + m_host)) {
        m_skipReason = "cannot create the network namespace " + m_host;
        return;
    }
    m_created.push_back(m_host);
    const std::string inHost = "ip -n " + m_host + " ";
    if (!Run(inHost + "link set lo up") || !Run(inHost + "link add br0 type bridge stp_state 0")
        || !Run(inHost + "addr add " + kHostAddress + "/24 dev br0") || !Run(inHost + "link set br0 up")) {
        m_skipReason = "cannot set up the bridge in " + m_host;
        return;
    }
    for (int i = 0; i < members; ++i) {
        const std::string& member = m_members[size_t(i)];
        if (!Run("ip netns add " + member)) {
            m_skipReason = "cannot create the network namespace " + member;
            return;
        }
        m_created.push_back(member);
        // Names need be unique only inside their own namespace.
        const std::string hostEnd = "veth" + std::to_string(i);
        const std::string in = "ip -n " + member + " ";
        if (!Run(inHost + "link add " + hostEnd + " type veth peer name eth0 netns " + member)
            || !Run(inHost + "link set " + hostEnd + " master br0") || !Run(inHost + "link set " + hostEnd + " up")
            || !Run(in + "addr add " + MemberAddress(i) + "/24 dev eth0") || !Run(in + "link set eth0 up")
            || !Run(in + "link set lo up")) {
            m_skipReason = "cannot join " + member + " to the bridge";
            return;
        }
    }
}

CNamespaceBridge::~CNamespaceBridge()
{
    // Members first: their veth pairs leave the bridge with them.
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
        Run("ip netns del " + *it);
}

std::string CNamespaceBridge::MemberPath(int member) const
{
    if (member < 0 || member >= MemberCount())
        return std::string();
    return "/var/run/netns/" + m_members[size_t(member)];
}

std::string CNamespaceBridge::MemberAddress(int member)
{
    return "192.0.2." + std::to_string(2 + member);
}

} // namespace tqtest
