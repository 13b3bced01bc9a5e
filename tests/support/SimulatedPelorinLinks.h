#pragma once
// A command path with several simulated Pelorin processors, one per link
// key, for tests of the detections and sweeps. Each link answers queries
// from its own table (command id to result and answer bytes); a query for a
// command without a row times out; a synchronous command without a row is
// acknowledged. A key list whose first address is 0xFFFFFFFF addresses every
// link, in key order. Every call is recorded.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "manager/DeviceSetIO.h"
#include "pelorin/PelorinLinkTable.h"
#include "support/ScriptedCommandPath.h"

namespace tqtest {

class CSimulatedPelorinLinks : public CDeviceSetIO {
public:
    CSimulatedPelorinLinks();

    // Adds a link (replacing its table) and returns nothing; answers are set with Answer.
    void AddLink(const SChainKey& key);
    void Answer(const SChainKey& key, uint32_t commandId, const SPathAnswer& answer);
    std::vector<SPathCommand> Commands();
    void ClearCommands();

    void SetNotifySink(IPelorinAsyncRecallBack* sink) override { m_sink = sink; }
    int32_t QueryCmdToChain(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1, int32_t param2,
                            const void* data, int32_t dataLen, int32_t timeoutMs, void* reply,
                            int32_t* replyLength) override;
    int32_t QueryCmdToChainEx(const SChainKey* key, uint32_t cmd, uint8_t option, int32_t param1, int32_t param2,
                              const void* data, int32_t dataLen, int32_t timeoutMs, SCmdReply** out) override;
    int32_t QueryCmdToChains(const std::vector<SChainKey>& keys, uint32_t cmd, uint8_t option, int32_t param1,
                             int32_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                             std::vector<SCmdReply*>& replies) override;

private:
    SPathCommand Record(const char* op, const std::vector<SChainKey>& keys, uint32_t cmd, uint8_t option,
                        int32_t param1, int32_t param2, const void* data, int32_t dataLen, int32_t timeoutMs);
    // The link's answer, or a time-out when the link or the row is missing.
    SPathAnswer AnswerOf(const SChainKey& key, uint32_t cmd, bool acknowledge);

    std::mutex m_mutex;
    std::map<SChainKey, std::map<uint32_t, SPathAnswer>, SChainKeyLess> m_links;
    std::vector<SPathCommand> m_commands;
    IPelorinAsyncRecallBack* m_sink = nullptr;
};

} // namespace tqtest
