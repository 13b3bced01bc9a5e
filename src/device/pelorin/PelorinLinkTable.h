#pragma once
// Which Pelorin processor sits behind which link of a device set: the link
// map (link key to identity text), the identity map (identity text to link
// key) and the per-link flag that lets an upload to that link go on. One
// mutex guards all three; it is held only while a map is read or changed,
// never while sending or calling the host.
//
// Identity texts are kept in one form: the 35-character upper-case text of
// the processor's 16-byte id. Texts are canonicalised before they key or
// look up a map, so "12345678-9abc-..." and "12345678-9ABC-..." name the same
// processor; a text that is not an identity is refused.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/ChainKey.h"
#include "tqcommon/Guid.h"

// Link keys in order: address (unsigned), then port, then channel (signed).
struct SChainKeyLess {
    bool operator()(const SChainKey& a, const SChainKey& b) const
    {
        if (a.address != b.address)
            return a.address < b.address;
        if (a.port != b.port)
            return a.port < b.port;
        return a.channel < b.channel;
    }
};

inline bool SameChainKey(const SChainKey& a, const SChainKey& b)
{
    return a.address == b.address && a.port == b.port && a.channel == b.channel;
}

class CPelorinLinkTable {
public:
    // Records the processor behind the link in both maps. A link or an
    // identity recorded before is moved, so each processor has one link and
    // each link one processor. False (nothing recorded) for a text that is
    // not an identity.
    bool Record(const SChainKey& key, const std::string& identityText);
    // Empties the link and identity maps (the transfer flags stay).
    void Clear();

    bool FindKey(const std::string& identityText, SChainKey& key) const;
    bool FindKey(const GUID& id, SChainKey& key) const;
    bool FindIdentity(const SChainKey& key, std::string& identityText) const;
    // The identity of the first link, in key order, whose port is `port`; empty when none.
    std::string IdentityByPort(int32_t port) const;
    size_t Count() const;
    // Every link with its processor, in link-key order.
    std::vector<std::pair<SChainKey, std::string>> Entries() const;

    // Entries are created on first use and never removed; an absent entry reads as false.
    void SetTransferAllowed(const SChainKey& key, bool allowed);
    bool IsTransferAllowed(const SChainKey& key) const;

private:
    mutable std::mutex m_mutex;
    std::map<SChainKey, std::string, SChainKeyLess> m_linkMap;
    std::map<std::string, SChainKey> m_identityMap;
    std::map<SChainKey, bool, SChainKeyLess> m_transferAllowed;
};
