#pragma once
// What the program tests read of the Tools windows (gamut, module S/N and
// current gains) in the probe's report of the active window, and the gamut
// files they import.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tqtest {

// A gamut file of the program's form: "Origin" and "After", twelve fields each.
inline QByteArray GamutFileBytes(const QList<double>& origin, const QList<double>& after)
{
    static const char* const fields[] = {"rb", "rx", "ry", "gb", "gx", "gy", "bb", "bx", "by", "wb", "wx", "wy"};
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QList<double>* records[] = {&origin, &after};
    const char* const names[] = {"Origin", "After"};
    for (int r = 0; r < 2; ++r) {
        text += QByteArray("<") + names[r] + ">\n    <id>" + QByteArray::number(r) + "</id>\n";
        for (int i = 0; i < 12; ++i)
            text += QByteArray("    <") + fields[i] + ">" + QByteArray::number(records[r]->at(i), 'g', 8) + "</" +
                    fields[i] + ">\n";
        text += QByteArray("</") + names[r] + ">\n";
    }
    return text;
}

// Whether the window's report shows its progress overlay: a read (the one
// a window makes when it opens, say) or a write under way.
inline bool ShowsOverlay(const QStringList& window)
{
    for (const QString& line : window) {
        if (line.startsWith(QLatin1String("w ")) && line.contains(QLatin1String("CMainOperationProgressBar")))
            return true;
    }
    return false;
}

// The rows of the two tables, origin first: "Red | 244.000 | 0.6870 | 0.3128".
inline QStringList GamutRows(const QStringList& window)
{
    static const QStringList colours = {QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue"),
                                        QStringLiteral("White")};
    QStringList rows;
    for (const QString& line : window) {
        if (!line.startsWith(QLatin1String("w row ")) ||
            !line.section(QStringLiteral(" | "), 0, 0).contains(QLatin1String("CRWChromaDataTableWidget")))
            continue;
        const QString cells = line.section(QStringLiteral(" | "), 1, -2);
        if (colours.contains(cells.section(QStringLiteral(" | "), 0, 0)))
            rows << cells;
    }
    return rows;
}

// The rows a pair of records shows (12 values each, Lv with 3 decimals).
inline QStringList ExpectedGamutRows(const QList<double>& origin, const QList<double>& after)
{
    static const char* const colours[] = {"Red", "Green", "Blue", "White"};
    QStringList rows;
    for (const QList<double>* record : {&origin, &after}) {
        for (int c = 0; c < 4; ++c) {
            rows << QStringLiteral("%1 | %2 | %3 | %4")
                        .arg(QLatin1String(colours[c]))
                        .arg(record->at(3 * c), 0, 'f', 3)
                        .arg(record->at(3 * c + 1), 0, 'f', 4)
                        .arg(record->at(3 * c + 2), 0, 'f', 4);
        }
    }
    return rows;
}

// "enabled" or "disabled": the state of the window's button with that text.
inline QString ButtonState(const QStringList& window, const QString& text)
{
    for (const QString& line : window) {
        if (line.startsWith(QLatin1String("w button ")) && line.section(QStringLiteral(" | "), 1, 1) == text)
            return line.section(QStringLiteral(" | "), 2, 2);
    }
    return QStringLiteral("missing");
}

// The gamut window's Import button: the first of its two toolbar buttons
// (Import, then Export), which show an icon and no text. It is off while
// the window reads the cabinets it opened on.
inline QString GamutImportState(const QStringList& window)
{
    for (const QString& line : window) {
        if (line.startsWith(QLatin1String("w button ")) &&
            line.section(QStringLiteral(" | "), 0, 0).endsWith(QLatin1String("#ToolbarPushButton")))
            return line.section(QStringLiteral(" | "), 2, 2);
    }
    return QStringLiteral("missing");
}

// The texts of the module cells' fields of a module window, in the
// report's order.
inline QStringList ModuleCellFields(const QStringList& window)
{
    QStringList texts;
    for (const QString& line : window) {
        if (line.startsWith(QLatin1String("w field ")) && line.contains(QLatin1String("#TQModule")))
            texts << line.section(QStringLiteral(" | "), 1, 1);
    }
    return texts;
}

} // namespace tqtest
