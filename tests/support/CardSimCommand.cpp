/*
 * Builds one request with the analyser, executes it on a chain shared by all calls, and has the
 * analyser judge the outcome before result and replies are copied out.
 */
#include "support/CardSimCommand.h"

#include "TQHVNDevice/CardPacks.h"
#include "link/DeviceChainIOPcap.h"
#include "core/CmdParam.h"
#include "core/Transaction.h"
#include "processor/base/CmdAnalysisProtocolNic.h"

#include <chrono>

namespace tqtest {

Exchange RunCommand(uint32_t command, const std::vector<uint8_t>& pack, int32_t timeoutMs, int32_t capacity)
{
    static CDeviceChainIOPcap chain;
    CCmdAnalysisProtocolNic analyser(0, "", 0);
    SCmdParam param;
    const int32_t target = 0;
    param.cmd = command;
    param.pID = &target;
    param.count = 1;
    param.pData = pack.data();
    param.dataLen = int32_t(pack.size());
    // Whole blocks only: 2048 gives 2, and anything under 1024 gives 0.
    param.param3 = uint16_t(capacity / 1024);
    STransaction t;
    Exchange e;
    // A false return from BuildRequest is accepted for the no-reply command, which is executed all
    // the same.
    if (!analyser.BuildRequest(param, &t) && command != cardpack::kCmdNoReply) {
        e.result = -1;
        return e;
    }
    t.SetTimeout(timeoutMs);
    const auto start = std::chrono::steady_clock::now();
    chain.Execute(&t);
    using std::chrono::milliseconds;
    // Covers Execute alone, not building the request or analysing the reply.
    e.elapsedMs = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start).count();
    analyser.AnalyzeReply(&t);
    e.result = t.GetResult();
    for (int i = 0; i < t.GetReplyCount(); ++i) {
        std::vector<uint8_t> reply;
        if (t.GetReply(i, reply))
            e.replies.push_back(reply);
    }
    return e;
}

} // namespace tqtest
