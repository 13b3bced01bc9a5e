#pragma once
// The side panel's firmware update, driven as the panel drives it (the
// update's card mask and check, the firmware of the chosen pack, the
// progress polled to the end, the detection after it, the rows' results),
// checked against the cards' state: a card updated keeps the pack's image
// byte for byte in its program area, runs it and tells an FPGA minor
// version above the one it had; nothing else of it changes.
#include <map>
#include <string>
#include <vector>

#include "CellRunner.h"

namespace selection {

// The program area's key among a card's flash areas: area code 4 (byte 6
// of its flash packs), bytes 7 and 14 0.
constexpr uint32_t kProgramAreaKey = 4u << 16;
// The kept flash areas of a card, decoded from its state file's section
// "AREA" by their keys (empty for a missing or broken section).
std::map<uint32_t, std::vector<uint8_t>> FlashAreasOf(const cardsim::SSimCard& card);

class CFirmwareUpdate : public COperation {
public:
    // `underFaults`: a card may have taken the update more than once (one
    // minor version for each); else it takes it once.
    explicit CFirmwareUpdate(bool underFaults = false) : m_underFaults(underFaults) {}
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override;
    // Whether the card's program area holds the image sent, byte for byte.
    bool HoldsImage(const cardsim::SSimCard& card) const;
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override;

private:
    bool m_underFaults;
    std::vector<uint8_t> m_image;
};

} // namespace selection
