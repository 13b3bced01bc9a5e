#pragma once
// The records of the control interfaces that the GUI libraries carry in
// QVariants and queued signals, as Qt meta types under their own names:
// an identity ("SUUID") and a cabinet type of the cabinet library
// ("SCabinetParam"). One declaration for every library that includes it.
#include <QMetaType>

#include "VelmoraTQModel/CabinetRecords.h"
#include "VelmoraTQModel/ModelTypes.h"

Q_DECLARE_METATYPE(SUUID)
Q_DECLARE_METATYPE(SCabinetParam)
