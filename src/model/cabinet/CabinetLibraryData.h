/*
 * Declares an in-memory library that holds packages and their cabinet type records in two maps
 * guarded by one lock. Queries return copies or fill caller-supplied objects, so results stay
 * usable after the lock is released.
 */
#pragma once
// A cabinet library (the process-wide one or a processor's own); see
// ICabinetLibrary.
#include <map>

#include "VelmoraTQModel/ICabinetLibrary.h"
#include "lock/RWLock.h"

class CCabinetLibraryData final : public ICabinetLibrary {
public:
    CCabinetLibraryData() = default;
    ~CCabinetLibraryData() = default;
    CCabinetLibraryData(const CCabinetLibraryData&) = delete;
    CCabinetLibraryData& operator=(const CCabinetLibraryData&) = delete;

    bool Touch() override { return true; }
    int32_t GetPackageCount() override;
    SCabinetPackInfo GetPackageAt(int32_t index) override;
    SCabinetPackInfo GetPackage(SUUID packId) override;
    bool AddPackage(SCabinetPackInfo& package) override;
    bool DeletePackage(SUUID packId) override;
    bool ClearPackages() override;
    bool SetPackageZOrder(SUUID packId, int32_t order) override;
    int32_t GetPackageZOrder(SUUID packId) override;
    int32_t GetCabinetTypeCount() override;
    int32_t GetPackageTypeCount(SUUID packId) override;
    bool AddPackageParam(SCabinetParam param) override;
    SCabinetParam GetPackageRecordAt(uint32_t typeId) override;
    SCabinetParam GetPackageRecordById(SUUID packId, uint32_t typeId) override;
    bool GetPackageMap(CabinetTypeMap& out) override;
    bool SelectParamPackage(uint32_t typeId, SUUID packId) override;
    bool SetCabinetTypeGamut(uint32_t typeId, SPColorGamutInfo gamut) override;
    uint64_t GetCabinetTypeSize(uint32_t typeId) override;
    int32_t Reserved() override { return 0; }
    bool RestoreDefaultPackages() override;

private:
    // Held for the whole body of each method that touches the maps, so a change that spans both is
    // seen whole by other threads.
    mutable CRWLock m_lock;
    std::map<SUUID, SCabinetPackInfo> m_packages;
    // Pack id, then type id, to record. A deleted package leaves an empty inner map behind, so a
    // key here does not prove the package is held.
    CabinetTypeMap m_types;
};
