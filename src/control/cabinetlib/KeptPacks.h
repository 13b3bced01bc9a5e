#pragma once
// Packages imported here for a processor that did not take them (a V
// processor keeps none). The processor's library holds them for the rest of
// the run; the library goes with the processor's models when the processor
// drops out, and the detection that finds it again gives it a new id. So
// they are kept by what the run knows the processor by apart from its id
// (its address as the processor list holds it, its name and its model), and
// a processor registered anew gets them back from their files in the
// library folder.
#include <QString>

#include <string>
#include <vector>

#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "tqcommon/DevicesDataDefine.h"

class ICabinetLibrary;

namespace tqctl {

// Address, name and model of the listed processor; empty when the list or
// the registry does not hold it.
std::string ProcessorIdentity(const SUUID& processorId);

// Keeps the package for the processor (nothing for one without identity).
void KeepPackHere(const SUUID& processorId, const SUUID& packId);
// Drops the package from every processor it was kept for.
void ForgetKeptPack(const SUUID& packId);
// The packages kept for a processor of the same identity, in the order kept.
std::vector<SUUID> KeptPacksOf(const SUUID& processorId);
// Reads the packages kept for the processor from their files into its
// library (a package whose file is gone is left out); the number read.
int RestoreKeptPacks(const SUUID& processorId);

// The file steps of an import: the package file unpacked and read in a
// working folder of its own, put in place in the library folder (with its
// unpacked copy when asked) and taken into the library; `pack` is the
// package record taken in. Nothing goes to a processor.
ICabinetLibraryControl::EImportFault ImportIntoLibrary(ICabinetLibrary& library, const QString& path,
                                                       bool keepUnpacked, SCabinetPackInfo& pack);

} // namespace tqctl
