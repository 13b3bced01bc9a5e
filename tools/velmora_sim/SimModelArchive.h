#pragma once
// Builds the simulated processor's project archives with the application's
// model: a model device of the processor's type is given the project and
// its screen (canvas, layers, groups, cabinets) and saves itself, so the
// archive is exactly what the application writes and reads.
#include "SimProjectArchive.h"

namespace velmorasim {

class CSimModelArchiveBuilder final : public ISimArchiveBuilder {
public:
    bool Build(const SSimArchiveSource& source, std::vector<uint8_t>& out) override;
};

} // namespace velmorasim
