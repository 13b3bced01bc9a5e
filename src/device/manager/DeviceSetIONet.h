#pragma once
// The command path of a device reached over the network or raw Ethernet,
// through one or more connections. Without the alternative class every
// command goes through the first connection with the target ids in the
// frame. With the alternative class (the link had the flag set and a class
// of 18 or 34) the set holds one connection per processor address and
// routes each command by address: the target is a processor address and the
// frame carries target id 0.
#include <mutex>
#include <vector>

#include "manager/DeviceSetIO.h"
#include "core/ThreadNotifyCallback.h"

class CDeviceSetIONet : public CDeviceSetIO, public CThreadNotifyCallback {
public:
    // The link's connection becomes the first connection.
    explicit CDeviceSetIONet(const SDeviceLink& link);
    // A path with a given analyser, link address and routing (tests and tools).
    CDeviceSetIONet(std::unique_ptr<CCmdAnalysis> analysis, uint32_t linkIp, bool altClass);
    ~CDeviceSetIONet() override;

    bool AddChain(CDeviceChainIO* chain) override;
    bool RemoveChain(uint32_t address) override;
    bool ClearChains() override;
    bool GetChains(std::vector<CDeviceChainIO*>& chains) override;
    void SetNotifySink(IPelorinAsyncRecallBack* sink) override;

    int32_t SendCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2, const void* data,
                    int32_t dataLen) override;
    int32_t SendCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                         uint8_t param2, const void* data, int32_t dataLen,
                         std::vector<SCmdReply*>& replies) override;
    int32_t QueryCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2, const void* data,
                     int32_t dataLen, int32_t timeoutMs, void* reply, int32_t* replyLength) override;
    int32_t QueryCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                          uint8_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                          std::vector<SCmdReply*>& replies) override;
    int32_t PostCmdToChain(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1, int32_t param2,
                           const void* data, int32_t dataLen) override;
    int32_t SendCmdToChains(const std::vector<SChainKey>& keys, uint32_t cmd, uint8_t option, int32_t param1,
                            int32_t param2, const void* data, int32_t dataLen,
                            std::vector<SCmdReply*>& replies) override;
    int32_t QueryCmdToChain(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1, int32_t param2,
                            const void* data, int32_t dataLen, int32_t timeoutMs, void* reply,
                            int32_t* replyLength) override;
    int32_t QueryCmdToChainEx(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1, int32_t param2,
                              const void* data, int32_t dataLen, int32_t timeoutMs, SCmdReply** out) override;
    int32_t QueryCmdToChains(const std::vector<SChainKey>& keys, uint32_t cmd, uint8_t option, int32_t param1,
                             int32_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                             std::vector<SCmdReply*>& replies) override;

    bool IsAltClass() const { return m_altClass; }

private:
    int32_t SendMultiLocked(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                            uint8_t param2, const void* data, int32_t dataLen, std::vector<SCmdReply*>& replies);
    // Alternative-class multi-target exchange (sends or queries).
    int32_t MultiByAddressLocked(const std::vector<int32_t>& targets, const SCmdParam& param, bool query,
                                 int32_t timeoutMs, std::vector<SCmdReply*>& replies);
    int32_t ToChainsLocked(const std::vector<SChainKey>& keys, const SCmdParam& param, bool query, int32_t timeoutMs,
                           bool allWhenFirstIsAll, std::vector<SCmdReply*>& replies);
    int32_t QueryToChainLocked(const SChainKey* key, const SCmdParam& param, int32_t timeoutMs, SExchange& x);
    CDeviceChainIO* FirstChain();
    CDeviceChainIO* ChainByAddress(uint32_t address, bool mustBeConnected);
    CDeviceChainIO* ChainByKey(const SChainKey& key, bool mustBeConnected);
    static SCmdParam ChainParam(uint32_t cmd, uint8_t option, int32_t param1, int32_t param2, const void* data,
                                int32_t dataLen);

    IPelorinAsyncRecallBack* m_pNotifySink = nullptr;
    // Changed under m_mutex and m_chainsMutex; commands read it under m_mutex,
    // the informational getters under m_chainsMutex.
    std::vector<CDeviceChainIO*> m_chains;
    bool m_altClass = false;
    std::mutex m_chainsMutex;
};
