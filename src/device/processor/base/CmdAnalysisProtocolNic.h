#pragma once
// Analyser of raw-Ethernet links (processor type 16): the PC's adapter talks
// to sending and receiving cards directly. Each payload goes out behind the
// fixed Ethernet header; a card's answer is told by its frame type at byte 12.
#include "link/CmdAnalysis.h"

class CCmdAnalysisProtocolNic : public CCmdAnalysis {
public:
    using CCmdAnalysis::CCmdAnalysis;
    ~CCmdAnalysisProtocolNic() override = default;

    bool BuildRequest(const SCmdParam& param, STransaction* transaction) override;
    bool AnalyzeReply(STransaction* transaction) override;

    static constexpr int32_t kHeaderSize = 12;
    // Largest payload one frame carries.
    static constexpr int32_t kMaxPayload = 0xFFFF - kHeaderSize;
};
