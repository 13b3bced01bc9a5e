#pragma once
// Two network namespaces of the test's own joined by a veth pair: the first
// end 192.0.2.1/24, the second 192.0.2.2/24 (the documentation block a
// simulated V processor accepts), loopback up in both and no route out of
// either, so nothing sent there reaches a real adapter's network. Needs root
// and `ip netns`; SkipReason() tells why the pair cannot be had. Both
// namespaces (and the pair with them) are deleted when the object goes.
#include <string>

namespace tqtest {

class CNamespacePair {
public:
    static constexpr const char* kFirstAddress = "192.0.2.1";
    static constexpr const char* kSecondAddress = "192.0.2.2";

    CNamespacePair();
    ~CNamespacePair();
    CNamespacePair(const CNamespacePair&) = delete;
    CNamespacePair& operator=(const CNamespacePair&) = delete;

    // Empty when both namespaces are up and addressed; otherwise why not.
    const std::string& SkipReason() const { return m_skipReason; }
    const std::string& First() const { return m_first; }
    const std::string& Second() const { return m_second; }
    // The namespace files (/var/run/netns/NAME), for setns, nsenter and the
    // program runs that take a namespace.
    std::string FirstPath() const { return "/var/run/netns/" + m_first; }
    std::string SecondPath() const { return "/var/run/netns/" + m_second; }

private:
    std::string m_first;
    std::string m_second;
    std::string m_skipReason;
    bool m_createdFirst = false;
    bool m_createdSecond = false;
};

// Moves the calling thread into the network namespace of a namespace file
// for the scope's lifetime. Sockets opened meanwhile stay bound to it, and
// threads started meanwhile live in it.
class CScopedNetns {
public:
    explicit CScopedNetns(const std::string& path);
    ~CScopedNetns();
    bool Entered() const { return m_entered; }
    CScopedNetns(const CScopedNetns&) = delete;
    CScopedNetns& operator=(const CScopedNetns&) = delete;

private:
    int m_oldNs = -1;
    bool m_entered = false;
};

} // namespace tqtest
