/*
 * Lets a device search run with no network behind it. The host answers from public fields the test
 * fills in, the platform hands out queued chains as connections are requested, and a scripted
 * chain serves its queued answers in order. The platform logs the connections asked for and a
 * chain logs the requests sent, for the test to check afterwards. The detection parsers are
 * global, so a scope object swaps them in and puts the former ones back. Only the platform locks
 * its records, because chains may be created from several threads.
 */
#pragma once
// Fakes for the discovery tests: the device manager's settings, a scripted
// chain, a platform whose chains and adapters the test chooses, and the
// registered detection parsers.
#include "discovery/DetectParsers.h"
#include "discovery/DiscoveryHost.h"
#include "discovery/DiscoveryPlatform.h"
#include "link/DeviceChainIO.h"
#include "core/Transaction.h"
#include "tqcommon/ResultCodes.h"

#include <arpa/inet.h>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace disctest {

using Bytes = std::vector<uint8_t>;

inline uint32_t Ip(const char* text)
{
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return a.s_addr;
}

class FakeHost : public IDiscoveryHost {
public:
    int32_t searchMode = 0;
    int32_t detectMask = 1;
    bool altClass = true;
    std::vector<uint32_t> ipList;
    std::map<int32_t, bool> localPorts{{9099, false}};
    int32_t hostType = 8;
    std::vector<float> progress;
    // One existing link that FindLinkChain can report; the chain pointer is only handed on, not
    // owned.
    struct Known {
        int32_t classCode;
        uint32_t ip;
        int32_t processorType;
        uint16_t port;
        CDeviceChainIO* chain;
    };
    std::vector<Known> known;

    int32_t GetSearchMode() override { return searchMode; }
    int32_t GetDetectMask() override { return detectMask; }
    bool GetAltClassFlag() override { return altClass; }
    std::vector<uint32_t> GetSearchIpList() override { return ipList; }
    std::map<int32_t, bool> GetLocalPorts() override { return localPorts; }
    CDeviceChainIO* FindLinkChain(int32_t classCode, uint32_t ip, int32_t typeMask, uint16_t port) override
    {
        for (const Known& k : known) {
            // Class codes are compared by their high nibble, so 0x51 matches 0x5F but not 0x61.
            // The processor type needs just one bit in common with the mask, while address and
            // port must be equal. The first match in list order wins.
            if ((k.classCode & 0xF0) == (classCode & 0xF0) && k.ip == ip && (k.processorType & typeMask)
                && k.port == port)
                return k.chain;
        }
        return nullptr;
    }
    int32_t GetHostType() override { return hostType; }
    // Only the fractions are logged, in call order; the operation kind is dropped.
    void SetOperationProgress(int32_t kind, float fraction) override { progress.push_back(fraction); }
};

// A chain that finishes every transaction inside Execute with the next
// scripted answer (replies and result), and records what it was sent.
class ScriptedChain : public CDeviceChainIO {
public:
    struct Answer {
        std::vector<Bytes> replies;
        int32_t result = 0;
    };
    struct Sent {
        Bytes request;
        int32_t protocolType;
        uint32_t command;
        bool waitReply;
        std::vector<uint16_t> match;
    };

    explicit ScriptedChain(bool connected = true, uint32_t ip = 0) : m_connected(connected), m_ip(ip) {}
    // The count is shared by all scripted chains, so a test can tell that code which took over a
    // chain deleted it. It is not reset here, so compare it with an earlier value or set it to 0
    // first.
    ~ScriptedChain() override { ++destroyed; }

    void Script(std::vector<Bytes> replies, int32_t result = 0) { m_answers.push_back({std::move(replies), result}); }
    bool IsConnected() override { return m_connected; }
    uint32_t GetIp() override { return m_ip; }
    bool Execute(STransaction* t) override
    {
        // The request is copied before anything else happens, so the log stays valid after the
        // transaction is gone and also covers requests that get no answer.
        sent.push_back({Bytes(t->GetRequest(), t->GetRequest() + t->GetRequestLength()), t->GetProtocolType(),
                        t->GetCommand(), t->IsWaitReply(), t->GetMatchConditionList()});
        // A request that expects no reply succeeds at once and leaves the answer queue alone, so
        // scripts list answers only for requests that wait.
        if (!t->IsWaitReply()) {
            t->SetResult(0);
            return false;
        }
        // An exhausted script acts like a silent device: the request ends with a timeout.
        if (m_answers.empty()) {
            t->SetResult(hvn::E_REPLY_TIMEOUT);
            return false;
        }
        Answer a = m_answers.front();
        m_answers.pop_front();
        for (const Bytes& r : a.replies)
            t->AddReply(r.data(), uint16_t(r.size()));
        t->SetResult(a.result);
        // Execute returns false on all its paths, success included; the outcome is the result set
        // on the transaction.
        return false;
    }

    std::vector<Sent> sent;
    static int destroyed;

private:
    bool m_connected;
    uint32_t m_ip;
    std::deque<Answer> m_answers;
};

// A platform with the test's addresses, adapter count and chains.
class FakePlatform : public CDiscoveryPlatform {
public:
    std::vector<SLocalAddress> locals;
    int32_t localsResult = 0;
    int32_t adapters = 0;
    bool realChains = false;
    std::deque<CDeviceChainIO*> chains; // handed out in order by the New... calls
    // One request for a connection. The letter tells which call made it: T for TCP, O for the old
    // TCP kind, U for UDP, P for pcap. Fields that a call has no value for are 0.
    struct Made {
        char what;
        int32_t kind;
        uint32_t ip;
        uint16_t port;
        uint16_t channel;
    };
    std::vector<Made> made;

    int32_t GetLocalAddresses(std::vector<SLocalAddress>& out) override
    {
        out = locals;
        return localsResult;
    }
    int32_t GetNetAdapterCount() override { return adapters; }
    CDeviceChainIO* NewTcpChain(int32_t kind, uint32_t ip, uint16_t port, uint16_t channel,
                                std::function<int32_t()> hostType) override
    {
        // Logged before the chain is chosen, so a request that ends in nullptr shows up as well.
        Record({'T', kind, ip, port, channel});
        return realChains ? CDiscoveryPlatform::NewTcpChain(kind, ip, port, channel, std::move(hostType)) : Next();
    }
    CDeviceChainIO* NewTcpOldChain(uint32_t ip, uint16_t port) override
    {
        Record({'O', 0, ip, port, 0});
        return realChains ? CDiscoveryPlatform::NewTcpOldChain(ip, port) : Next();
    }
    CDeviceChainIO* NewUdpChain(uint32_t ip, uint16_t port) override
    {
        Record({'U', 0, ip, port, 0});
        return realChains ? CDiscoveryPlatform::NewUdpChain(ip, port) : Next();
    }
    CDeviceChainIO* NewPcapChain() override
    {
        Record({'P', 0, 0, 0, 0});
        // Packet capture chains come from the queue even when realChains is set.
        return Next();
    }

private:
    // The address search's discovery threads create chains at the same time.
    void Record(const Made& m)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        made.push_back(m);
    }
    CDeviceChainIO* Next()
    {
        // Record and Next lock separately, so with several threads the order of the log need not
        // match the order in which chains were handed out.
        std::lock_guard<std::mutex> lock(m_mutex);
        // An empty queue stands for a connection that cannot be made.
        if (chains.empty())
            return nullptr;
        CDeviceChainIO* c = chains.front();
        chains.pop_front();
        return c;
    }
    std::mutex m_mutex;
};

// Test parsers: the S type code is block byte 0x51; the Z type code is the
// first parsed byte and the class flag the second.
int32_t TestSParser(const uint8_t* block, int32_t* typeCode);
int32_t TestZParser(const uint8_t* data, size_t length, int32_t* typeCode, uint8_t* classFlag);

// The former parsers are saved before the new ones are set and restored on destruction, so nested
// scopes must end in the reverse order of their creation.
class ScopedTestParsers {
public:
    ScopedTestParsers() : ScopedTestParsers(&TestSParser, &TestZParser) {}
    ScopedTestParsers(SDetectReplyParser s, ZDetectReplyParser z)
        : oldS_(GetSDetectReplyParser()), oldZ_(GetZDetectReplyParser())
    {
        SetSDetectReplyParser(s);
        SetZDetectReplyParser(z);
    }
    ~ScopedTestParsers()
    {
        SetSDetectReplyParser(oldS_);
        SetZDetectReplyParser(oldZ_);
    }

private:
    SDetectReplyParser oldS_;
    ZDetectReplyParser oldZ_;
};

// Replies of the three families.
Bytes SReply(uint8_t typeCode, uint8_t byte1 = 0, bool zMark = false, uint8_t byte138 = 0, size_t length = 512);
Bytes ZReply(uint8_t typeCode, uint8_t classFlag, size_t length = 40, int lengthFieldDelta = 0);
Bytes VReply(uint8_t typeCode, bool altBit, size_t length = 64);

} // namespace disctest
