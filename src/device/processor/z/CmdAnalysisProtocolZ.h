#pragma once
// Analyser of Z-family links (processor type 2): one 16-byte header for every
// frame kind (command, query, card and transfer frames), an optional 32-byte
// target mask, the payload and, for the checked data block, a CRC-32 trailer.
// The command codes and frame kinds are data behind one lookup.
#include <cstdint>

#include "link/CmdAnalysis.h"

class CCmdAnalysisProtocolZ : public CCmdAnalysis {
public:
    explicit CCmdAnalysisProtocolZ(const SDeviceLink& link);
    CCmdAnalysisProtocolZ(int32_t subType, int32_t typeCode);
    ~CCmdAnalysisProtocolZ() override = default;

    bool BuildRequest(const SCmdParam& param, STransaction* transaction) override;
    bool AnalyzeReply(STransaction* transaction) override;

    static constexpr int32_t kHeaderSize = 16;
    static constexpr int32_t kMaskSize = 32;
    static constexpr int32_t kFrameCapacity = 2048;
    static constexpr int32_t kQueryFrameSize = 62;

    // The Z command byte of a plain command code; -1 for a code without one.
    static int32_t CommandByte(uint32_t cmd);
};
