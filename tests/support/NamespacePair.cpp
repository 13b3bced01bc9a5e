#include "support/NamespacePair.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace tqtest {
namespace {

std::atomic<int> g_counter{0};

bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

CNamespacePair::CNamespacePair()
{
    if (geteuid() != 0) {
        m_skipReason = "needs root to create network namespaces with a veth pair";
        return;
    }
    if (!Run("ip netns list")) {
        m_skipReason = "`ip netns` is not available";
        return;
    }
    const int n = g_counter++;
    const std::string tag = std::to_string(getpid() % 100000) + "_" + std::to_string(n);
    m_first = "tqpair1_" + tag;
    m_second = "tqpair2_" + tag;
    const std::string endA = "tqp" + tag + "a";
    const std::string endB = "tqp" + tag + "b";
    m_createdFirst = Run("ip netns add " + m_first);
    m_createdSecond = m_createdFirst && Run("ip netns add " + m_second);
    if (!m_createdSecond) {
        m_skipReason = "cannot create the network namespaces " + m_first + " and " + m_second;
        return;
    }
    const std::string in1 = "ip -n " + m_first + " ";
    const std::string in2 = "ip -n " + m_second + " ";
    // Interface names are at most 15 characters.
    const std::string a = endA.substr(0, 15);
    const std::string b = endB.substr(0, 15);
    if (!Run(in1 + "link add " + a + " type veth peer name " + b + " netns " + m_second)
        || !Run(in1 + "addr add " + kFirstAddress + "/24 dev " + a) || !Run(in2 + "addr add " + kSecondAddress
                                                                             + "/24 dev " + b)
        || !Run(in1 + "link set " + a + " up") || !Run(in2 + "link set " + b + " up") || !Run(in1 + "link set lo up")
        || !Run(in2 + "link set lo up")) {
        m_skipReason = "cannot set up the veth pair between " + m_first + " and " + m_second;
        return;
    }
}

CNamespacePair::~CNamespacePair()
{
    if (m_createdSecond)
        Run("ip netns del " + m_second);
    if (m_createdFirst)
        Run("ip netns del " + m_first);
}

CScopedNetns::CScopedNetns(const std::string& path)
{
    m_oldNs = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int target = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_oldNs >= 0 && target >= 0 && setns(target, CLONE_NEWNET) == 0)
        m_entered = true;
    if (target >= 0)
        close(target);
}

CScopedNetns::~CScopedNetns()
{
    if (m_oldNs >= 0) {
        if (m_entered)
            setns(m_oldNs, CLONE_NEWNET);
        close(m_oldNs);
    }
}

} // namespace tqtest
