#pragma once
// Protocol analyser of the V-family processors: builds the V command frame
// (or the card frame the V link relays) of one command into a transaction
// with its reply rules, and strips the transport header from the replies.
// Stateless; the command path calls it under its own mutex.
#include <cstdint>

#include "link/CmdAnalysis.h"

class CCmdAnalysisProtocolV : public CCmdAnalysis {
public:
    // Parameters a query may carry after the 18 leading bytes of its block.
    static constexpr int kQueryBlockLength = 112;
    static constexpr int kQueryParamOffset = 18;
    static constexpr int kQueryParamMax = kQueryBlockLength - kQueryParamOffset;
    static constexpr int kQueryFrameLength = 16 + kQueryBlockLength;
    static constexpr int kCardHeaderLength = 22;
    static constexpr int kReplyHeaderV = 8;
    static constexpr int kReplyHeaderCard = 9;

    explicit CCmdAnalysisProtocolV(const SDeviceLink& link);
    ~CCmdAnalysisProtocolV() override;

    // False (nothing built) for a null transaction, a null or empty target
    // list, a card frame (0x8081, 0x8082, 0x8083, the 0xFFxx card commands)
    // with more than one target or, except 0x8082, the all-targets id
    // 0xFFFFFFFF, a query given more than 94 parameter bytes, or a frame
    // longer than its 16-bit length field.
    bool BuildRequest(const SCmdParam& param, STransaction* transaction) override;
    bool AnalyzeReply(STransaction* transaction) override;

    // Info code a fixed query command asks for; 0 when the command is not one.
    static uint8_t QueryInfoCode(uint32_t command);
};
