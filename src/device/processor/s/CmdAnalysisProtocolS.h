#pragma once
// Analyser of S-family links (processor type 1), and its twin for the media
// players (sub-type 1). Most S commands carry a payload the operations object
// has laid out completely and go out as they are; the list commands are
// wrapped in the 0x98 frame, the card-level commands in the 0xCC or 0xCD card
// frame, and the detection frame is built here.
#include <cstdint>
#include <vector>

#include "link/CmdAnalysis.h"

class CCmdAnalysisProtocolS : public CCmdAnalysis {
public:
    explicit CCmdAnalysisProtocolS(const SDeviceLink& link);
    CCmdAnalysisProtocolS(int32_t subType, const std::string& model, int32_t typeCode);
    ~CCmdAnalysisProtocolS() override = default;

    bool BuildRequest(const SCmdParam& param, STransaction* transaction) override;
    bool AnalyzeReply(STransaction* transaction) override;

    static constexpr int32_t kDetectFrameSize = 262;
    static constexpr int32_t kListFrameOverhead = 42;

    // Sub-code of a list command in the 0x98 frame; -1 for other codes.
    static int32_t ListSubCode(uint32_t cmd);

protected:
    // Media players send the list commands raw and choose their card header by model.
    bool m_player = false;

private:
    bool BuildCardFrame(const SCmdParam& param, bool longHeader, STransaction* t) const;
    bool BuildListFrame(const SCmdParam& param, int32_t subCode, STransaction* t) const;
    bool BuildRaw(const SCmdParam& param, STransaction* t) const;
    // Reports a broadcast target or a count other than 1 where one processor is required.
    void CheckSingleTarget(const SCmdParam& param, bool checkCount, const char* broadcastText) const;
    const char* SourceName() const;
};

class CCmdAnalysisProtocolSCastPod : public CCmdAnalysisProtocolS {
public:
    explicit CCmdAnalysisProtocolSCastPod(const SDeviceLink& link);
    CCmdAnalysisProtocolSCastPod(const std::string& model, int32_t typeCode);
};
