#pragma once
// Identity texts as the controls read them from the processor and the model.
// (The model's ToGuid and ToQUuid turn an id between its two forms.)
#include <string>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/ModelTypes.h"
#include "VelmoraTQModel/PrcListDataDefine.h"

namespace tqctl {

// The 35-character identity text (groups 8-4-4-16, upper or lower case) as
// an id; the null id for any text that is not exactly that form.
VELMORATQCONTROL_EXPORT SUUID GuidFromText(const std::string& text);

} // namespace tqctl
