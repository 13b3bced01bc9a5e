#pragma once
// Detection answers for the fake Pelorin processor: installs handler rows
// that answer every detection request (basic information, status, inputs,
// outputs, receiving cards, current project, parameter packs, history log,
// transceivers) as one processor with the given identity and name would.
#include <string>

#include "support/FakePelorinProcessor.h"

namespace tqtest {

void InstallDetectAnswers(FakePelorinProcessor& fake, const std::string& identity, const std::string& name);

} // namespace tqtest
