#pragma once
// A scripted command path that plays a chain of V processors for the tests
// of the V operations: queries (0x8099) are answered by the fake chain's
// reply blocks of the processor they name, broadcast queries by the
// processors of `broadcastOrder`, flash frames act on one flash store, and
// the boards of `boards` play the program upgrade procedure by script.
// Every command is recorded with the clock's time when it was given.
// Answers are given under one lock: an upgrade worker and a detecting
// caller may use the path at once.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "support/FakeVChain.h"
#include "support/ScriptedCommandPath.h"

namespace tqtest {

class CScriptedVChain : public CScriptedCommandPath {
public:
    using Bytes = std::vector<uint8_t>;

    // How one board goes through the upgrade procedure. Poll counts are
    // version queries of the board since the last upgrade step; -1: never.
    struct SBoardScript {
        int32_t erasePolls = 1; // the erase flag from this poll after the start on
        bool writeDone = true;  // the write flag after the write step
        int32_t checkPolls = 1; // the check-finished flag from this poll after the check on
        bool passed = true;     // the check-passed flag with it
    };

    CScriptedVChain();

    std::map<uint32_t, FakeVChain::SProcessor> processors;
    std::set<uint32_t> silent;
    // Queries that fail (processor, query block).
    std::function<bool(uint32_t, const Bytes&)> fails;
    // Processors that answer a broadcast to {-1}, in reply order.
    std::vector<uint32_t> broadcastOrder;
    int32_t multiRan = -1; // >= 0: QueryCmdMulti returns this, with no records
    std::vector<SPathCommand> multi;

    // Flash: erased bytes read as 0xFF; a write refused by sub-command. The
    // word write (0x04) is taken but not stored: what a processor does with
    // it is its own business, and storing it over the block's first data
    // bytes would spoil every read-back.
    std::map<uint32_t, uint8_t> flash;
    std::set<uint8_t> refusedFlash;
    // Board upgrade by slot; refused upgrade steps; the processor's basic
    // query fails once the check step was given.
    std::map<uint32_t, SBoardScript> boards;
    std::set<uint8_t> refusedSteps;
    bool silentAfterCheck = false;

    // Clock time (microseconds) of each recorded command, in order.
    std::vector<int64_t> Times();

    int32_t QueryCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                          uint8_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                          std::vector<SCmdReply*>& replies) override;

private:
    struct SBoardState {
        bool started = false;
        bool written = false;
        bool checked = false;
        int32_t polls = 0;
    };

    SPathAnswer Answer(uint32_t target, const SPathCommand& c);
    SPathAnswer AnswerFlash(const SPathCommand& c);
    SPathAnswer AnswerUpgrade(const SPathCommand& c);
    Bytes VersionBlock(uint16_t slot);

    std::mutex m_answerMutex;
    std::map<uint32_t, SBoardState> m_states;
    bool m_checkGiven = false;
    std::vector<int64_t> m_times;
};

} // namespace tqtest
