/*
 * Joins fixed subpaths onto the user's Documents folder; nothing here creates a folder or checks
 * that a file exists.
 */
#include "bar/UserFiles.h"

#include <QStandardPaths>

namespace tqmenubar {

namespace {

QString Documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

QString CabinetLibraryFolder()
{
    // LoadCabinetLib appends each file name directly, so the trailing slash must stay.
    return Documents() + QStringLiteral("/Halvane/VelmoraTQ/CabinetLibrary/");
}

QString UserManualPath(bool english)
{
    const QString folder = Documents() + QStringLiteral("/Halvane/VelmoraTQ/Config/");
    return folder + (english ? QStringLiteral("Velmora TQ User Manual V1.2.pdf")
                             : QString::fromUtf8("Velmora TQ用户手册V1.2.pdf"));
}

} // namespace tqmenubar
