#pragma once
// Reads an unpacked cabinet package folder (its manifest, maker table and
// cabinet descriptions) into a cabinet library.
#include <string>

#include "VelmoraTQModel/CabinetRecords.h"
#include "cabinetlib/CabinetTypeRanges.h"
#include "cabinetlib/RcvParamPackage.h"

class ICabinetLibrary;

namespace tqctl {

// `folder` is the unpacked "CabinetPackage/" folder, ending in "/". False,
// with the library unchanged, when the manifest cannot be read or declares
// a format other than 0, when a cabinet type holds a value outside its
// range, or when the receiving-card parameter package of a type is for
// cards of another size than the type's. On success `pack` holds the
// package record taken into the library.
bool ReadCabinetPackage(const std::string& folder, ICabinetLibrary& library, SCabinetPackInfo& pack);

// A cabinet type of the package the cards cannot take: its short name and
// the field outside its range (CabinetTypeRanges.h), or the card sizes of
// the type and of its parameter package.
struct SPackageRangeFault {
    std::string typeName;
    SCabinetFieldFault field;
    SCardSizes cardSizes;
};

// As ReadCabinetPackage, telling why a package was not read: its manifest
// is missing or no XML document, declares a format other than 0, names a
// cabinet description outside the folder, a cabinet type holds a value
// outside its range, or a type's parameter package is for cards of another
// size (which `fault`, when given, then names). A parameter package that
// is missing or does not load is not checked here: a configuration with
// it tells so.
enum class EPackageRead { Read, NoManifest, Format, OutsideFolder, OutOfRange, CardSize };
EPackageRead ReadCabinetPackageWhy(const std::string& folder, ICabinetLibrary& library, SCabinetPackInfo& pack,
                                   SPackageRangeFault* fault = nullptr);

} // namespace tqctl
