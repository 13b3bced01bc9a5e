#pragma once
// The protocol analyser of the Pelorin processors (V family, sub-type 2):
// turns the command path's parameters into one Pelorin request frame and
// sets the transaction up so that the TCP chain pairs the processor's answer
// with it (match mode 2 on the answer's bytes 8-13).
//
// From SCmdParam it reads the command id (`cmd`, low 24 bits), the exchange
// mode (`param3`: 1 an answer is awaited, 2 not), the piece count and index
// (`param4`, `param5`) and the payload of this piece.
#include "link/CmdAnalysis.h"

class CCmdAnalysisProtocolPelorin : public CCmdAnalysis {
public:
    explicit CCmdAnalysisProtocolPelorin(const SDeviceLink& link);
    // Sub-type of the link (2 on every Pelorin link), used as match mode.
    explicit CCmdAnalysisProtocolPelorin(int32_t subType);
    ~CCmdAnalysisProtocolPelorin() override;

    // Always true: every parameter block makes a frame.
    bool BuildRequest(const SCmdParam& param, STransaction* transaction) override;
    // Leaves the answer pieces as the chain stored them; the link object
    // decodes them itself. True.
    bool AnalyzeReply(STransaction* transaction) override;
};
