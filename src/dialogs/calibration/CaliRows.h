#pragma once
// The rows of the calibration-data lists, built from the receiving cards of
// the current processor: one per valid module with a serial number (module
// mode) or one per card with a serial number (cabinet mode), ordered by
// port, position on the port, module row and module column.
#include "calibration/CaliRowInfo.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <string>

struct SReceiverStatus;
struct SCabinetParam;

namespace tqcali {

struct SRowSource {
    bool moduleMode = true;
    // Module rows only from cards that have a serial number themselves.
    bool requireCabinetSN = true;
    // Copied into every row (bFCCLChip, bFCCLChipSpecial).
    bool chipLowBright = false;
    bool chipSpecial = false;
};

// The rows of the cards. The type of a card is the short name of its
// cabinet type in `types` (by the card's parameter id), else typeName of
// the card's type code.
QList<SCaliRowInfo> MakeRows(const QList<SReceiverStatus>& cards, const QMap<uint32_t, SCabinetParam>& types,
                             const std::function<QString(int32_t)>& typeName, const SRowSource& source);

// The same from the receiver and cabinet-library controls (empty without
// the receiver control; without the library every type is the model name).
QList<SCaliRowInfo> LoadRows(const SRowSource& source);

// Sorts rows by port, position on the port, module row, module column
// (equal keys keep their order).
void SortRows(QList<SCaliRowInfo>& rows);

// Whether a serial number may name a coefficient file: not empty, and only
// ASCII letters, digits, '-' and '_' (a card answering "../x" or "a/b" must
// not choose where a file goes).
bool IsFileSafeSerial(const std::string& serial);

} // namespace tqcali
