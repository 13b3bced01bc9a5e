#pragma once
// A protocol analyser for tests. BuildRequest records the parameters and
// builds a plain request frame:
//   cmd (u32 LE), option, param1 (i32 LE), param2, param3 (u16 LE),
//   param4 (u16 LE), param5 (u16 LE), count (u16 LE), count x id (i32 LE), payload.
// It can refuse every request, or requests with several targets (as the
// family analysers do for commands that address one target). AnalyzeReply
// optionally strips a 4-byte header and can refuse the replies.
#include <cstdint>
#include <mutex>
#include <vector>

#include "link/CmdAnalysis.h"
#include "core/CmdParam.h"

namespace tqtest {

// A copy of one SCmdParam as the analyser saw it.
struct SSeenParam {
    uint32_t cmd = 0;
    uint8_t option = 0;
    std::vector<int32_t> ids;
    int32_t param1 = 0;
    uint8_t param2 = 0;
    uint16_t param3 = 0;
    std::vector<uint8_t> data;
    uint16_t param4 = 0;
    uint16_t param5 = 0;
};

class CScriptedAnalysis : public CCmdAnalysis {
public:
    CScriptedAnalysis() : CCmdAnalysis(0, "", 0) {}

    bool BuildRequest(const SCmdParam& param, STransaction* transaction) override;
    bool AnalyzeReply(STransaction* transaction) override;

    // Decodes a request built by BuildRequest.
    static SSeenParam Decode(const std::vector<uint8_t>& request);

    std::vector<SSeenParam> Seen();

    bool refuseAll = false;
    bool refuseMultiTarget = false;
    bool refuseReply = false;
    bool stripHeader4 = false;
    int32_t protocolType = 1;
    int32_t buildTimeoutMs = 500; // the analyser's own time-out (the path sets the caller's)

private:
    std::mutex m_mutex;
    std::vector<SSeenParam> m_seen;
};

} // namespace tqtest
