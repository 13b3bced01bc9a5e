#pragma once
// The side panel's cabinet configuration, driven as the panel drives it,
// and what every card it configured holds of the cabinet type, worked out
// from the type's fixture: the cell tables build their configure
// operations from these.
#include <string>
#include <vector>

#include "CellRunner.h"

namespace selection {

// As the side panel's Configure with "Configure cabinet parameters" ticked:
// the fixture pack's cabinet type (with its parameters) installed, the
// configuration followed to its end, the cards detected and the progress
// brought up to date, so that the control's rows tell each card's result;
// the cards that detection listed in `listed` when given. Fails fatally
// where a step does not get that far.
void ConfigureCabinetType(CScene& scene, std::vector<SRcvCardKey>* listed = nullptr);

// What the card does not hold of the cabinet type: its identifiers in the
// colour block, its luminance and its card size as the card's area.
std::vector<std::string> CabinetTypeDifferences(const cardsim::SSimCard& after);

} // namespace selection
