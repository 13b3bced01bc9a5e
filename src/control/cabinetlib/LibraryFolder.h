#pragma once
// Names in the cabinet library folder: a package's file is its package id's
// identity text followed by ".cbp", its unpacked copy the folder of that
// text.
#include <QString>

#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/ModelTypes.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "tqcommon/Guid.h"

namespace tqctl {

// The library folder, ending in "/" (created when missing); empty when it
// cannot be had.
inline QString CabinetLibraryFolder()
{
    return g_pConfigData ? QString::fromStdString(g_pConfigData->GetAppFolder("CabinetLibrary")) : QString();
}

inline QString PackageBaseName(const SUUID& packId) { return QString::fromStdString(tq::GuidToText(packId)); }

} // namespace tqctl
