#pragma once
// What a read of calibration data does, row by row: the coefficient files
// each checked module or cabinet is read into, in order, with the options
// of each read. Pass 1 reads every row into "Normal/" (or "HighLayer/" and,
// for cards with double-layer data, "LowLayer/"); pass 2, for brightness on
// a chip with a low-brightness option, reads every row again into
// "LowBrightness/".
#include "calibration/CaliRowInfo.h"

#include "VelmoraTQControl/RcvOperationRecords.h"

#include <QList>
#include <QString>
#include <QVector>

namespace tqcali {

enum class EReadKind { Normal, HighLayer, LowLayer, LowBright };

struct SCaliRead {
    int row = 0;  // the row's index among the rows read
    EReadKind kind = EReadKind::Normal;
    QString path;  // base folder + kind folder + file name
    SCaliCoefFileOption option;
    // The row's serial number cannot name a file under the base folder: the
    // row fails without a read.
    bool refused = false;
};

struct SReadPlanInput {
    QString base;  // ends with "/"
    bool moduleMode = true;
    bool chroma = false;
    bool doubleLayer = false;
};

// The kind folder below the base ("Normal/", ...).
QString KindFolder(EReadKind kind);
// The progress record's type of a read: 11 brightness, 12 chroma.
int ReadProgressType(bool chroma);
// The reads, in the order they run. The low-brightness pass follows the
// first row's chip flag (every row carries the same one).
QVector<SCaliRead> PlanReads(const QList<SCaliRowInfo>& rows, const SReadPlanInput& input);
// The folder the path's file lies in is `base` or one below it.
bool LiesUnder(const QString& base, const QString& path);

} // namespace tqcali
