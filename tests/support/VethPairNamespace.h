#pragma once
// A network namespace of the test's own with one veth pair inside it, for
// raw-Ethernet tests that must never touch a real adapter. Needs root and
// `ip netns`; SkipReason() tells why it cannot be had. The namespace (and the
// pair with it) is deleted when the object goes.
#include "support/NamespacePair.h"

#include <memory>
#include <string>

namespace tqtest {

class CVethPairNamespace {
public:
    CVethPairNamespace();
    ~CVethPairNamespace();
    CVethPairNamespace(const CVethPairNamespace&) = delete;
    CVethPairNamespace& operator=(const CVethPairNamespace&) = delete;

    // Empty when the namespace and both ends are up; otherwise why not.
    const std::string& SkipReason() const { return m_skipReason; }
    const std::string& Name() const { return m_name; }
    const std::string& EndA() const { return m_endA; }
    const std::string& EndB() const { return m_endB; }

    // Moves the calling thread into the namespace for the scope's lifetime.
    // Sockets and capture handles opened meanwhile stay bound to it.
    class ScopedEnter {
    public:
        explicit ScopedEnter(const CVethPairNamespace& ns);
        ~ScopedEnter();
        bool Entered() const;
        ScopedEnter(const ScopedEnter&) = delete;
        ScopedEnter& operator=(const ScopedEnter&) = delete;

    private:
        std::unique_ptr<CScopedNetns> m_enter;
    };

private:
    std::string m_name;
    std::string m_endA;
    std::string m_endB;
    std::string m_skipReason;
    bool m_created = false;
};

} // namespace tqtest
