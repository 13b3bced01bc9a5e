#pragma once
// A command path for tests of operation objects (function cards, fibre
// converters, Pelorin, receiving cards ...). It records every command it is
// given, with all arguments and the payload bytes, and answers from a script
// taken in order; when the script is empty it answers with the default
// answer, or with the responder function when one is set (a small simulated
// device). Thread-safe: workers of long operations may call it.
//
//   tqtest::CScriptedCommandPath path;
//   path.Script({0, {0x01, 0x02}});              // next command: result 0, reply 01 02
//   CFuncCardOP op(nullptr, &info, &path);
//   op.Something();
//   auto cmds = path.Commands();                   // what was sent, in order
//
// Multi-target and multi-connection operations take one answer per reply
// record they produce (one per target or key).
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "manager/DeviceSetIO.h"

namespace tqtest {

// One recorded command.
struct SPathCommand {
    std::string op;              // "SendCmd", "QueryCmd", "SendCmdMulti", "QueryCmdMulti", "PostCmdToChain",
                                 // "SendCmdToChains", "QueryCmdToChain", "QueryCmdToChainEx", "QueryCmdToChains"
    int32_t target = 0;          // single-target operations
    std::vector<int32_t> targets; // multi-target operations
    std::vector<SChainKey> keys;  // connection-addressed operations (one key for the single ones)
    uint32_t cmd = 0;
    uint8_t option = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;
    std::vector<uint8_t> data;
    int32_t timeoutMs = 0;       // queries
    int32_t capacity = 0;        // QueryCmd / QueryCmdToChain: the caller's reply capacity
};

struct SPathAnswer {
    int32_t result = 0;
    std::vector<uint8_t> reply; // copied to the caller for queries (bounded by its capacity)
};

class CScriptedCommandPath : public CDeviceSetIO {
public:
    using Responder = std::function<SPathAnswer(const SPathCommand&)>;

    CScriptedCommandPath();

    void Script(const SPathAnswer& answer);
    void SetDefaultAnswer(const SPathAnswer& answer);
    // Answers every command the script does not cover.
    void SetResponder(Responder responder);
    std::vector<SPathCommand> Commands();
    void ClearCommands();
    size_t ScriptLeft();

    bool AddChain(CDeviceChainIO* chain) override;
    bool RemoveChain(uint32_t address) override;
    bool ClearChains() override;
    bool GetChains(std::vector<CDeviceChainIO*>& chains) override;
    void SetNotifySink(IPelorinAsyncRecallBack* sink) override;
    IPelorinAsyncRecallBack* NotifySink();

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

private:
    // Records the command and takes `answers` answers for it.
    std::vector<SPathAnswer> Record(SPathCommand cmd, const void* data, int32_t dataLen, size_t answers);
    static int32_t CopyOut(const SPathAnswer& a, void* reply, int32_t* replyLength);
    static SCmdReply* MakeReply(int32_t id, int32_t port, int32_t channel, const SPathAnswer& a, bool withData);

    std::mutex m_mutex;
    std::deque<SPathAnswer> m_script;
    SPathAnswer m_default;
    Responder m_responder;
    std::vector<SPathCommand> m_commands;
    std::vector<CDeviceChainIO*> m_chains;
    IPelorinAsyncRecallBack* m_sink = nullptr;
};

} // namespace tqtest
