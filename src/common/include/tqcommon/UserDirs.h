#pragma once
// Where the per-user folders live, resolved as Qt's Documents location does
// on Linux: XDG_DOCUMENTS_DIR from user-dirs.dirs, else $HOME/Documents.
// Paths are UTF-8; nothing here touches the process-wide locale.
#include <string>

namespace tq {

// The Documents folder without a trailing slash (empty when HOME is unset
// and no entry names one).
std::string DocumentsDirectory();
// The folder of the running executable, with a trailing slash (empty when it
// cannot be read).
std::string ExecutableDirectory();
// Creates a folder and its missing parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);

} // namespace tq
