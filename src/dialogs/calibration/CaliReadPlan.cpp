/*
 * Turns the checked rows into a flat list of reads without touching the cards. PlanReads chooses
 * the kinds and their order, MakeRead builds the path and options of each read, and LiesUnder
 * tests that the path stays in its kind folder. A row that fails the tests is still listed, marked
 * as refused, so whoever runs the list must look at that flag first.
 */
#include "calibration/CaliReadPlan.h"

#include "calibration/CaliRows.h"

#include <QDir>
#include <QFileInfo>

namespace tqcali {

QString KindFolder(EReadKind kind)
{
    switch (kind) {
    case EReadKind::Normal: return QStringLiteral("Normal/");
    case EReadKind::HighLayer: return QStringLiteral("HighLayer/");
    case EReadKind::LowLayer: return QStringLiteral("LowLayer/");
    case EReadKind::LowBright: return QStringLiteral("LowBrightness/");
    }
    return QString();
}

int ReadProgressType(bool chroma)
{
    return chroma ? 12 : 11;
}

bool LiesUnder(const QString& base, const QString& path)
{
    const QString folder = QDir::cleanPath(base);
    const QString parent = QDir::cleanPath(QFileInfo(path).path());
    // The added slash keeps siblings out: "D:/out/Normal2" starts with "D:/out/Normal" but not
    // with "D:/out/Normal/".
    return parent == folder || parent.startsWith(folder + QLatin1Char('/'));
}

namespace {

SCaliRead MakeRead(int index, const SCaliRowInfo& row, EReadKind kind, const SReadPlanInput& input)
{
    SCaliRead read;
    read.row = index;
    read.kind = kind;
    const std::string& serial = input.moduleMode ? row.sModuleSN : row.sCabinetSN;
    QString suffix;
    if (kind == EReadKind::LowBright)
        suffix = QStringLiteral(".3wLowCoef");
    else
        suffix = input.chroma ? QStringLiteral(".9wCoef") : QStringLiteral(".3wCoef");
    const QString name =
        (input.moduleMode ? QStringLiteral("M_") : QStringLiteral("C_")) + QString::fromStdString(serial) + suffix;
    read.path = input.base + KindFolder(kind) + name;
    // The serial becomes part of the path: "a/../../b" would give "Normal/M_a/../../b.3wCoef",
    // whose folder cleans to the base itself, outside the kind folder.
    read.refused = !IsFileSafeSerial(serial) || !LiesUnder(input.base + KindFolder(kind), read.path);

    read.option.bChroma = input.chroma;
    read.option.bNormal = kind == EReadKind::Normal;
    read.option.bHighLayer = kind == EReadKind::HighLayer;
    read.option.bLowBright = kind == EReadKind::LowBright;
    if (kind == EReadKind::LowBright) {
        read.option.bFCCL = row.bFCCLChip;
        read.option.bReserved = row.bFCCLChip && row.bFCCLChipSpecial;
    }
    read.option.strSN = serial;
    return read;
}

} // namespace

QVector<SCaliRead> PlanReads(const QList<SCaliRowInfo>& rows, const SReadPlanInput& input)
{
    QVector<SCaliRead> reads;
    if (rows.isEmpty())
        return reads;
    for (int j = 0; j < rows.size(); ++j) {
        if (!input.doubleLayer) {
            reads.append(MakeRead(j, rows[j], EReadKind::Normal, input));
            continue;
        }
        // With two rows of which only the first supports double-layer data, the order is HighLayer
        // 0, LowLayer 0, HighLayer 1.
        reads.append(MakeRead(j, rows[j], EReadKind::HighLayer, input));
        if (rows[j].bSupportMultiCali)
            reads.append(MakeRead(j, rows[j], EReadKind::LowLayer, input));
    }
    // Reading the first row relies on the early return for an empty list above.
    if (rows.first().bFCCLChip && !input.chroma) {
        for (int j = 0; j < rows.size(); ++j)
            reads.append(MakeRead(j, rows[j], EReadKind::LowBright, input));
    }
    return reads;
}

} // namespace tqcali
