// Changes of the library other than imports and exports: the preferred
// package of a type, deletion, display order and the restore of the
// built-in packages. Each goes to the current processor first (when there
// is one to take it, see ProcessorOP) and reaches the library and its
// folder only when the processor accepted it; a package kept here for a
// processor that refused it (KeptPacks.h) is deleted here alone.
#include "cabinetlib/CabinetLibraryControl.h"

#include <algorithm>
#include <vector>

#include "TQHVNDevice/IPelorinOP.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "base/ModelAccess.h"
#include "cabinetlib/KeptPacks.h"
#include "cabinetlib/LibraryFolder.h"
#include "tqxmlarchive/FileHelpers.h"

namespace {

std::string IdText(const SUUID& id) { return tq::GuidToText(id); }

} // namespace

bool CCabinetLibraryControl::SetFirstPack(uint32_t typeKey, const SUUID& packId)
{
    ICabinetLibrary* library = CurLibrary();
    if (!library)
        return false;
    Refresh();
    const SUUID processor = tqctl::CurPrcId();
    IPelorinOP* op = ProcessorOP(processor);
    if (op && op->SetCabinetParamFirstPack(processor, static_cast<int32_t>(typeKey), IdText(packId)) < 0)
        return false;
    return library->SelectParamPackage(typeKey, packId);
}

bool CCabinetLibraryControl::DeletePack(const SUUID& packId)
{
    if (packId == SUUID())
        return false;
    ICabinetLibrary* library = CurLibrary();
    if (!library)
        return false;
    // Only a package the library holds has files of its own to remove. It
    // is looked up before the command: the processor's report of the
    // deletion may take it out of the library before the command returns.
    const bool held = library->GetPackage(packId).PackId == packId;
    Refresh();
    const SUUID processor = tqctl::CurPrcId();
    // A package kept here for a processor that refused it is not the
    // processor's to delete.
    IPelorinOP* op = tqctl::KeptRefused(processor, packId) ? nullptr : ProcessorOP(processor);
    if (op && op->DeleteCabinetParamPack(processor, IdText(packId)) < 0)
        return false;
    if (!held)
        return true;
    const QString folder = tqctl::CabinetLibraryFolder();
    if (!folder.isEmpty()) {
        const std::string base = (folder + tqctl::PackageBaseName(packId)).toStdString();
        tqfile::RemoveFolder(base);
        tqfile::RemoveFolder(base + ".cbp");
    }
    library->DeletePackage(packId);
    tqctl::ForgetKeptPack(packId);
    return true;
}

bool CCabinetLibraryControl::MovePack(const SUUID& packId, bool towardFront)
{
    ICabinetLibrary* library = CurLibrary();
    if (!library)
        return false;
    Refresh();
    // An unknown package has no place to move from.
    const SCabinetPackInfo moved = library->GetPackage(packId);
    if (packId == SUUID() || moved.PackId != packId)
        return false;
    const int32_t count = library->GetPackageCount();
    const int32_t from = moved.order;
    const int32_t to = towardFront ? from - 1 : from + 1;
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    SUUID first, second;  // the packages at the two places
    bool foundFirst = false, foundSecond = false;
    for (int32_t i = 0; i < count; ++i) {
        const SCabinetPackInfo pack = library->GetPackageAt(i);
        if (!foundFirst && pack.order == from) {
            first = pack.PackId;
            foundFirst = true;
        } else if (!foundSecond && pack.order == to) {
            second = pack.PackId;
            foundSecond = true;
        }
    }
    if (!foundFirst || !foundSecond)
        return false;
    const SUUID processor = tqctl::CurPrcId();
    IPelorinOP* op = ProcessorOP(processor);
    if (!op || op->SetCabinetParamPackZOrder(processor, IdText(first), to) >= 0)
        library->SetPackageZOrder(first, to);
    if (!op || op->SetCabinetParamPackZOrder(processor, IdText(second), from) >= 0)
        library->SetPackageZOrder(second, from);
    return false;
}

bool CCabinetLibraryControl::RestoreDefaultPack()
{
    ICabinetLibrary* library = CurLibrary();
    if (!library)
        return false;
    Refresh();
    const SUUID processor = tqctl::CurPrcId();
    IPelorinOP* op = ProcessorOP(processor);
    if (op && op->RestoreDefaultParamPack(processor) < 0)
        return false;
    library->RestoreDefaultPackages();
    return true;
}
