#pragma once
// Retunes the driver-chip registers of a parameter set after its video frame
// rate changed, so that the picture keeps its display time and brightness.
//
// Chips with insert-black: a search over register combinations whose display
// time is enough at the new rate, applying the one whose refresh rate is
// closest to the refresh rate before the change. Chip types searched:
// 228 (MBI5264), 224 (MBI5754), 210 (MBI5759), 295 (MBI5265).
// Other chips: a search over the 15-bit brightness register of the chip
// custom record that brings the brightness percentage back.
//
// A candidate is five values whose registers depend on the chip type
// (P[k]: byte k of the 256-byte custom-plus block, C[k]: byte k of the
// 16-byte custom record; a 10-bit register "hi, lo" keeps its top two bits in
// bits 0..1 of hi and its low eight bits in lo; other bits stay as they are):
//   228: v1 bit 0 -> bit 7 of P49/51/53, bits 1..6 -> bits 0..5 of P48/50/52;
//        v2 -> bits 2..6 of P49/51/53; v4 - 1 -> 10-bit P42,43 / 44,45 /
//        46,47; v5 - 1 -> 10-bit P36,37 / 38,39 / 40,41.
//   224: v3 -> bits 2..4 of P55/57/59; v4, v5 as for 228.
//   210: v3 -> bits 2..4 of P15; v4 -> 10-bit P4,5; v5 -> 10-bit P2,3.
//   295: v1 -> P1/3/5; v2 -> bits 0..4 of P0/2/4; v4 - 1 -> C15;
//        v5 - 1 -> 10-bit C8,9 / 10,11 / 12,13.
// Nothing is sent to cards; the parameter set's register blocks change.
#include "rcvpacket/IFrameRateTiming.h"
#include "rcvpacket/ParamSetFrameRateTiming.h"

#include <cstdint>
#include <vector>

class CHWParamRcvGeneral;

struct SInsertBlackCandidate {
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t value4 = 0;
    int32_t value5 = 0;
};

class CFrameRateRetuner {
public:
    // Timing answers from the parameter set itself.
    explicit CFrameRateRetuner(CHWParamRcvGeneral& param);
    // Timing answers from elsewhere (tests); the timing object outlives this.
    CFrameRateRetuner(CHWParamRcvGeneral& param, IFrameRateTiming& timing);
    CFrameRateRetuner(const CFrameRateRetuner&) = delete;
    CFrameRateRetuner& operator=(const CFrameRateRetuner&) = delete;

    // Gives the parameter set the new rate and retunes its registers;
    // always 0.
    int32_t ApplyVideoFrameRate(int32_t frameRate);
    void ApplyFrameRateInsertBlack(int32_t frameRate);
    void ApplyFrameRateKeepBright(int32_t frameRate);
    // Searches r0 .. r0 + n - 1 of the 15-bit brightness register for the
    // brightness percentage nearest the target (values past the register's
    // top are not tried) and stores the winner (r0 itself for n <= 0).
    void TuneBrightnessRegister(float targetPercent, int32_t steps);

    // Fill the candidate list. When no candidate is found the registers are
    // put back as they were before the search.
    void SearchCandidatesMBI5264();
    void SearchCandidatesMBI5759();
    void SearchCandidatesMBI5754();
    void SearchCandidatesMBI5265();
    // Applies the first candidate whose refresh rate is nearest the target;
    // nothing with an empty list.
    void SelectCandidateByRefresh(float targetRefresh);
    // Writes one candidate into the registers; nothing for an index outside
    // the list or a chip type without a mapping.
    void ApplyCandidate(int32_t index);

    const std::vector<SInsertBlackCandidate>& Candidates() const { return m_candidates; }
    void AddCandidate(const SInsertBlackCandidate& candidate) { m_candidates.push_back(candidate); }

private:
    void SearchCandidates(int chipType);

    CHWParamRcvGeneral& m_param;
    CParamSetFrameRateTiming m_ownTiming;
    IFrameRateTiming& m_timing;
    std::vector<SInsertBlackCandidate> m_candidates;
};
