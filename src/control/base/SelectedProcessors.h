#pragma once
// The selected processors an operation on "every selected processor" acts
// on: those the processor list reports online and that have a current
// project, in the selection's order. While no project control is published
// no processor counts as having a project.
#include <vector>

#include "VelmoraTQModel/ModelTypes.h"

namespace tqctl {

std::vector<SUUID> SelectedOnlineWithProject();

} // namespace tqctl
