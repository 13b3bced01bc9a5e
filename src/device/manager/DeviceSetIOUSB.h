#pragma once
// The command path of a single-connection device (class 0, and class 51: the
// raw-Ethernet processor). Target ids always go into the frame; the
// connection-addressed operations are not offered (0xE0830002).
#include <atomic>

#include "manager/DeviceSetIO.h"
#include "core/ThreadNotifyCallback.h"

class CDeviceSetIOUSB : public CDeviceSetIO {
public:
    // The link's connection becomes the connection.
    explicit CDeviceSetIOUSB(const SDeviceLink& link);
    CDeviceSetIOUSB(std::unique_ptr<CCmdAnalysis> analysis, uint32_t linkIp);
    ~CDeviceSetIOUSB() override;

    // Replaces the connection.
    bool AddChain(CDeviceChainIO* chain) override;
    // Clears the connection only for address 0 (true); false otherwise.
    bool RemoveChain(uint32_t address) override;
    bool ClearChains() override;
    bool GetChains(std::vector<CDeviceChainIO*>& chains) override;

    int32_t SendCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2, const void* data,
                    int32_t dataLen) override;
    // 0xE0830001 without a connection; otherwise the number of records added.
    int32_t SendCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                         uint8_t param2, const void* data, int32_t dataLen,
                         std::vector<SCmdReply*>& replies) override;
    int32_t QueryCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2, const void* data,
                     int32_t dataLen, int32_t timeoutMs, void* reply, int32_t* replyLength) override;
    // Sends nothing; 0.
    int32_t QueryCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                          uint8_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                          std::vector<SCmdReply*>& replies) override;

private:
    int32_t SendMultiLocked(const std::vector<int32_t>& targets, const SCmdParam& param,
                            std::vector<SCmdReply*>& replies);

    // Changed under m_mutex (after any command in flight); GetChains reads it without waiting.
    std::atomic<CDeviceChainIO*> m_pChain{nullptr};
    CThreadNotifyCallback m_notify;
};
