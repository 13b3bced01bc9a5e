#pragma once
// Reads an unpacked cabinet package folder (its manifest, maker table and
// cabinet descriptions) into a cabinet library.
#include <string>

#include "VelmoraTQModel/CabinetRecords.h"

class ICabinetLibrary;

namespace tqctl {

// `folder` is the unpacked "CabinetPackage/" folder, ending in "/". False,
// with the library unchanged, when the manifest cannot be read or declares
// a format other than 0. On success `pack` holds the package record taken
// into the library.
bool ReadCabinetPackage(const std::string& folder, ICabinetLibrary& library, SCabinetPackInfo& pack);

// As ReadCabinetPackage, telling why a package was not read: its manifest
// is missing or no XML document, declares a format other than 0, or names
// a cabinet description outside the folder.
enum class EPackageRead { Read, NoManifest, Format, OutsideFolder };
EPackageRead ReadCabinetPackageWhy(const std::string& folder, ICabinetLibrary& library, SCabinetPackInfo& pack);

} // namespace tqctl
