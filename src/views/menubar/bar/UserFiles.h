#pragma once
// The files of the user's Documents folder that the menu bar reads: the
// cabinet library folder whose packages are imported at start-up and the
// user manual of each interface language.
#include <QString>

namespace tqmenubar {

// The cabinet library folder, ending in "/".
QString CabinetLibraryFolder();
// The user manual of the English or the Chinese interface (the file may be
// missing).
QString UserManualPath(bool english);

} // namespace tqmenubar
