#pragma once
// The side panel's card settings, driven as the panel drives the control,
// each checked against the cards' state: the brightness (750 nits of the
// cards' 1000), the test pattern "Red" at 60 Hz, and the calibration mode
// "Chroma(from receiver)". The cell tables run them as they are or through
// CForwardedOperation.
#include <cstdint>
#include <string>
#include <vector>

#include "CellRunner.h"

namespace selection {

class CBrightness : public COperation {
public:
    // The steps of 1/4096 sent (750 of the cards' 1000 nits, held exactly).
    static constexpr uint16_t kSentSteps = 3072;
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override;
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override;
};

class CTestPattern : public COperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override;
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override;
};

class CCalibrationMode : public COperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override;
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override;
};

} // namespace selection
