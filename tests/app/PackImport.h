#pragma once
// A cabinet pack imported into a running program as an operator does it:
// through the cabinet library dialog's pack list, whatever box the import
// raises (answered), back to the main window.
#include <QString>

#include "ProgramRun.h"

namespace tqtest {

// Imports the package file; a fatal failure when a window did not come.
void ImportPackThroughLibrary(ProgramRun& run, const QString& packageFile, int timeoutMs);

} // namespace tqtest
