#pragma once
// A cabinet library: packages of cabinet types, each type described by one
// SCabinetParam. Absent ids give false or default records; out-of-range
// indexes give the default record. Records are handed out as copies.
#include <cstdint>

#include "VelmoraTQModel/CabinetRecords.h"
#include "tqcommon/DevicesDataDefine.h"

class ICabinetLibrary {
public:
    virtual bool Touch() = 0;  // true; changes nothing
    virtual int32_t GetPackageCount() = 0;
    virtual SCabinetPackInfo GetPackageAt(int32_t index) = 0;  // in package-id order
    virtual SCabinetPackInfo GetPackage(SUUID packId) = 0;
    // Stores the package. A known id keeps its order value (copied back into
    // package) and loses its cabinet types until they are added again.
    virtual bool AddPackage(SCabinetPackInfo& package) = 0;
    // Later packages move up one place; the package's types are emptied.
    virtual bool DeletePackage(SUUID packId) = 0;
    virtual bool ClearPackages() = 0;
    virtual bool SetPackageZOrder(SUUID packId, int32_t order) = 0;  // true whenever the package exists
    virtual int32_t GetPackageZOrder(SUUID packId) = 0;
    virtual int32_t GetCabinetTypeCount() = 0;  // over all packages
    virtual int32_t GetPackageTypeCount(SUUID packId) = 0;
    // Stores the record as type paramID of package packID (created or replaced).
    virtual bool AddPackageParam(SCabinetParam param) = 0;
    // The record cabinets of the type use: the selected one (bFirstUse), else
    // the first in package-id order; paramID 0 when no package defines it.
    virtual SCabinetParam GetPackageRecordAt(uint32_t typeId) = 0;
    virtual SCabinetParam GetPackageRecordById(SUUID packId, uint32_t typeId) = 0;
    virtual bool GetPackageMap(CabinetTypeMap& out) = 0;
    // Selects the given package's record of the type in every package defining it.
    virtual bool SelectParamPackage(uint32_t typeId, SUUID packId) = 0;
    // Stores a measured gamut in the first defining package's record.
    virtual bool SetCabinetTypeGamut(uint32_t typeId, SPColorGamutInfo gamut) = 0;
    // Width (low 32 bits) and height (high 32 bits); 128 x 128 when undefined.
    virtual uint64_t GetCabinetTypeSize(uint32_t typeId) = 0;
    virtual int32_t Reserved() = 0;  // always 0
    // Drops every package that is not built in and renumbers the rest.
    virtual bool RestoreDefaultPackages() = 0;

protected:
    ~ICabinetLibrary() = default;
};
