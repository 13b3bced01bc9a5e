#pragma once
// Reads an unpacked cabinet package folder (its manifest, maker table and
// cabinet descriptions) into a cabinet library.
#include <string>

#include "VelmoraTQModel/CabinetRecords.h"
#include "cabinetlib/CabinetTypeRanges.h"

class ICabinetLibrary;

namespace tqctl {

// `folder` is the unpacked "CabinetPackage/" folder, ending in "/". False,
// with the library unchanged, when the manifest cannot be read or declares
// a format other than 0, or when a cabinet type holds a value outside its
// range. On success `pack` holds the package record taken into the library.
bool ReadCabinetPackage(const std::string& folder, ICabinetLibrary& library, SCabinetPackInfo& pack);

// A cabinet type of the package that holds a field outside its range
// (CabinetTypeRanges.h): its short name and the field.
struct SPackageRangeFault {
    std::string typeName;
    SCabinetFieldFault field;
};

// As ReadCabinetPackage, telling why a package was not read: its manifest
// is missing or no XML document, declares a format other than 0, names a
// cabinet description outside the folder, or a cabinet type holds a value
// outside its range (which `fault`, when given, then names).
enum class EPackageRead { Read, NoManifest, Format, OutsideFolder, OutOfRange };
EPackageRead ReadCabinetPackageWhy(const std::string& folder, ICabinetLibrary& library, SCabinetPackInfo& pack,
                                   SPackageRangeFault* fault = nullptr);

} // namespace tqctl
