/*
 * Builds a namespace holding a veth pair by running `ip` commands, and deletes it again in the
 * destructor. The constructor stops at the first step that fails and leaves the reason in
 * m_skipReason, which ScopedEnter checks before it enters.
 */
#include "support/VethPairNamespace.h"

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

CVethPairNamespace::CVethPairNamespace()
{
    if (geteuid() != 0) {
        m_skipReason = "needs root to create a network namespace with a veth pair";
        return;
    }
    if (!Run("ip netns list")) {
        m_skipReason = "`ip netns` is not available";
        return;
    }
    const int n = g_counter++;
    // The process id keeps test programs running side by side apart, the counter the objects
    // within one; the ends need only the counter, as they are created inside the namespace.
    const std::string tag = std::to_string(getpid() % 100000) + "_" + std::to_string(n);
    m_name = "tqveth_" + tag;
    m_endA = "tqa" + std::to_string(n);
    m_endB = "tqb" + std::to_string(n);
    if (!Run("ip netns add " + m_name)) {
        m_skipReason = "cannot create network namespace " + m_name;
        return;
    }
    // Set before the links are made, so a namespace whose pair fails is still deleted.
    m_created = true;
    const std::string in = "ip -n " + m_name + " ";
    if (!Run(in + "link add " + m_endA + " type veth peer name " + m_endB)
        || !Run(in + "link set " + m_endA + " up") || !Run(in + "link set " + m_endB + " up")) {
        m_skipReason = "cannot set up the veth pair in " + m_name;
        return;
    }
}

CVethPairNamespace::~CVethPairNamespace()
{
    if (m_created)
        Run("ip netns del " + m_name);
}

// Without a usable namespace m_enter stays null: the thread stays where it was and Entered() is
// false.
CVethPairNamespace::ScopedEnter::ScopedEnter(const CVethPairNamespace& ns)
{
    if (!ns.SkipReason().empty() || ns.Name().empty())
        return;
    m_enter = std::make_unique<CScopedNetns>("/var/run/netns/" + ns.Name());
}

CVethPairNamespace::ScopedEnter::~ScopedEnter() = default;

bool CVethPairNamespace::ScopedEnter::Entered() const
{
    return m_enter && m_enter->Entered();
}

} // namespace tqtest
