#pragma once
// The cabinet packages the system knows and the cabinet types they bring.
// The order of the operations is the contract with the GUI libraries; this
// build holds the type lookup the run-time control needs. The control is
// never deleted through this interface.
#include <cstdint>

#include <QString>

#include "VelmoraTQModel/CabinetRecords.h"

class ICabinetLibraryControl {
public:
    // The library's preferred record of the type, or a default record.
    virtual SCabinetParam GetCabinetType(uint32_t typeKey) = 0;
    // Reads an unpacked package folder (ending in "/") into the cabinet
    // library of the processor (the application's library when the id names
    // no processor). False, with the library unchanged, for a manifest that
    // cannot be read, a format other than 0 or a description outside the
    // folder; on success `pack` is the package record taken in.
    virtual bool ReadPackManifest(const SUUID& processorId, const QString& folder, SCabinetPackInfo& pack) = 0;

protected:
    ~ICabinetLibraryControl() = default;
};
