#pragma once
// Identity texts as the controls read them from the processor and the model.
#include <string>

#include <QUuid>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/ModelTypes.h"

// The 35-character identity text (groups 8-4-4-16, upper or lower case) as
// an id; the null id for any text that is not exactly that form.
VELMORATQCONTROL_EXPORT SUUID GuidFromText(const std::string& text);

// The same 16 bytes in the two forms the libraries use.
VELMORATQCONTROL_EXPORT QUuid ToQUuid(const SUUID& id);
VELMORATQCONTROL_EXPORT SUUID ToSUUID(const QUuid& id);
