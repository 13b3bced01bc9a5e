#pragma once
// A small test network of the test's own: one namespace for the host side
// (the program or the device library) holding a Linux bridge with
// 192.0.2.1/24, and one namespace per member (a simulated processor, say),
// each joined to the bridge by a veth pair and addressed 192.0.2.2/24,
// 192.0.2.3/24, ... Loopback is up everywhere and there is no route out, so
// nothing sent there reaches a real adapter's network. The namespace names
// carry the process id and a counter, so tests running at the same time
// never share one; the interfaces live inside those namespaces only.
//
// Needs root and `ip netns`; SkipReason() tells why the network cannot be
// had. Every namespace (and with them the bridge and the veth pairs) is
// deleted when the object goes, whatever the test's outcome; namespaces of
// this kind left behind by a test process that no longer runs are deleted
// when the next one is made.
#include <string>
#include <vector>

namespace tqtest {

class CNamespaceBridge {
public:
    static constexpr const char* kHostAddress = "192.0.2.1";

    // `members` namespaces behind the bridge (1 to 16).
    explicit CNamespaceBridge(int members);
    ~CNamespaceBridge();
    CNamespaceBridge(const CNamespaceBridge&) = delete;
    CNamespaceBridge& operator=(const CNamespaceBridge&) = delete;

    // Empty when every namespace is up and addressed; otherwise why not.
    const std::string& SkipReason() const { return m_skipReason; }
    int MemberCount() const { return static_cast<int>(m_members.size()); }
    // The namespace files (/var/run/netns/NAME), for setns, CScopedNetns,
    // VSimChild::Start and the program runs that take a namespace.
    std::string HostPath() const { return "/var/run/netns/" + m_host; }
    std::string MemberPath(int member) const;
    // "192.0.2.<2 + member>".
    static std::string MemberAddress(int member);

private:
    std::string m_host;
    std::vector<std::string> m_members;
    std::vector<std::string> m_created;
    std::string m_skipReason;
};

} // namespace tqtest
