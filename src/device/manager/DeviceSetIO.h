#pragma once
// The command path of one device: the single door through which every
// operation object sends commands to its device. It owns the device family's
// protocol analyser, holds the connections (borrowed from the device
// manager's link records), serialises commands with its mutex and turns one
// call into one or more command transactions, waits for them and hands the
// replies back.
//
// This base refuses every command (0xE0830002, or a count of 0): it is the
// type operation objects work on. CDeviceSetIONet (network and raw-Ethernet
// devices, several connections) and CDeviceSetIOUSB (single-connection
// devices) implement the operations. Tests use the scripted command path of
// tests/support (CScriptedCommandPath), which records every command.
//
// Targets: -1, 0xFFFF and 255 mean all targets. Replies of the multi
// operations are appended to the caller's vector and owned by the caller
// (free them with ClearCmdReplies).
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "link/CmdAnalysis.h"
#include "core/ChainKey.h"
#include "core/CmdParam.h"
#include "core/CmdReply.h"
#include "core/Transaction.h"

class CDeviceChainIO;
class CThreadNotifyCallback;
class IPelorinAsyncRecallBack;
struct SDeviceLink;

class CDeviceSetIO {
public:
    // Analyser chosen by the link's processor type and sub-type; link address from its connection.
    explicit CDeviceSetIO(const SDeviceLink& link);
    // A path with a given analyser (may be null) and link address.
    CDeviceSetIO(std::unique_ptr<CCmdAnalysis> analysis, uint32_t linkIp);
    virtual ~CDeviceSetIO();
    CDeviceSetIO(const CDeviceSetIO&) = delete;
    CDeviceSetIO& operator=(const CDeviceSetIO&) = delete;

    // Connection management (false in this base).
    virtual bool AddChain(CDeviceChainIO* chain);
    virtual bool RemoveChain(uint32_t address);
    virtual bool ClearChains();
    // The address the creating link's connection reported at construction.
    virtual uint32_t GetLinkId();
    virtual bool GetChains(std::vector<CDeviceChainIO*>& chains);
    // Asynchronous callback handed to every connection (the Pelorin link registers here).
    virtual void SetNotifySink(IPelorinAsyncRecallBack* sink);

    // One command to one target (or to all for -1, 0xFFFF, 255); the result of the exchange.
    virtual int32_t SendCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2,
                            const void* data, int32_t dataLen);
    // One command to several targets; returns the number of reply records added.
    virtual int32_t SendCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                                 uint8_t param2, const void* data, int32_t dataLen, std::vector<SCmdReply*>& replies);
    // One query; the replies are copied to `reply`, at most *replyLength bytes
    // (in: capacity, out: bytes copied).
    virtual int32_t QueryCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2,
                             const void* data, int32_t dataLen, int32_t timeoutMs, void* reply, int32_t* replyLength);
    // Queries to several targets; returns the number of reply records added (each with its data).
    virtual int32_t QueryCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                                  uint8_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                                  std::vector<SCmdReply*>& replies);
    // One command to the connection with that key, without waiting for a reply.
    virtual int32_t PostCmdToChain(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1, int32_t param2,
                                   const void* data, int32_t dataLen);
    virtual int32_t SendCmdToChains(const std::vector<SChainKey>& keys, uint32_t cmd, uint8_t option, int32_t param1,
                                    int32_t param2, const void* data, int32_t dataLen,
                                    std::vector<SCmdReply*>& replies);
    virtual int32_t QueryCmdToChain(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1,
                                    int32_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                                    void* reply, int32_t* replyLength);
    // As QueryCmdToChain; on success *out receives a new record with the reply (caller owns it).
    virtual int32_t QueryCmdToChainEx(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1,
                                      int32_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                                      SCmdReply** out);
    // A key list whose first address is 0xFFFFFFFF means every connection.
    virtual int32_t QueryCmdToChains(const std::vector<SChainKey>& keys, uint32_t cmd, uint8_t option,
                                     int32_t param1, int32_t param2, const void* data, int32_t dataLen,
                                     int32_t timeoutMs, std::vector<SCmdReply*>& replies);

    CCmdAnalysis* GetAnalysis() { return m_pAnalysis.get(); }

    static bool IsAllTargets(int32_t target) { return target == -1 || target == 0xFFFF || target == 255; }

protected:
    // One transaction on its way to one connection.
    struct SExchange {
        std::unique_ptr<STransaction> t{new STransaction};
        CDeviceChainIO* chain = nullptr;
        int32_t id = 0;        // the reply record's id
        bool accepted = false; // Execute returned true
    };

    // The fields every target-addressed operation fills (see CmdParam.h);
    // ids, count and param3 are the caller's.
    static SCmdParam TargetParam(uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2, const void* data,
                                 int32_t dataLen);
    // Fills the transaction through the analyser (false when it refuses),
    // then sets wait-reply (and the time-out for queries).
    bool BuildExchange(const SCmdParam& param, STransaction& t, bool query, int32_t timeoutMs);
    // Executes the exchanges on their connections and waits for the accepted
    // ones. The wait gives up when nothing arrived for the largest time-out
    // plus CThreadNotifyCallback::kWaitMarginMs; transactions still pending
    // then are taken back from their connections and keep E_FAIL.
    static void RunExchanges(CThreadNotifyCallback& notifier, std::vector<SExchange*>& exchanges);
    // For a query whose result is not negative: AnalyzeReply (0xE0830035 when
    // it refuses), then the replies copied to the caller, bounded by
    // *replyLength; *replyLength becomes the bytes copied. Returns the result.
    int32_t FinishQuery(STransaction& t, void* reply, int32_t* replyLength);
    // A reply record; for queries whose exchange succeeded, with a copy of the analysed replies.
    SCmdReply* MakeRecord(int32_t id, CDeviceChainIO* chain, STransaction& t, bool withData);

    uint32_t m_linkIp = 0;
    std::unique_ptr<CCmdAnalysis> m_pAnalysis;
    std::mutex m_mutex; // held for the whole of every send or query
};
