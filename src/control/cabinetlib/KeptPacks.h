#pragma once
// Packages imported here for a processor, whether it took them or not (a V
// processor keeps none). The processor's library holds them for the rest of
// the run; the library goes with the processor's models when the processor
// drops out. So they are kept by what the run knows the processor by apart
// from its models (its address as the processor list holds it, its name and
// its device kind), and a processor registered anew gets them back from
// their files in the library folder. The id a processor had is kept the same way:
// one that drops out and comes back is the same processor, under the same
// id.
#include <QString>

#include <string>
#include <vector>

#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "tqcommon/DevicesDataDefine.h"

class ICabinetLibrary;

namespace tqctl {

// Address, name and device kind of the listed processor; empty when the list or
// the registry does not hold it.
std::string ProcessorIdentity(const SUUID& processorId);
// The same for a processor of that address, device kind and name.
std::string ProcessorIdentity(const SPrcAddress& address, int32_t kind, const QString& name);

// Keeps the id of the listed processor for its identity (nothing for one
// without identity).
void KeepProcessorId(const SUUID& processorId);
// The id kept for a processor of this identity; false when none is.
bool KeptProcessorId(const std::string& identity, SUUID& processorId);

// Keeps the package for the processor (nothing for one without identity),
// and whether the processor took it.
void KeepPackHere(const SUUID& processorId, const SUUID& packId, bool taken);
// Whether the package is kept for the processor and was refused by it: it
// is not the processor's to delete.
bool KeptRefused(const SUUID& processorId, const SUUID& packId);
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
