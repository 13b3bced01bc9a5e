/*
 * Keeps cabinet packages and their type records in two maps that share the pack id as key, and
 * answers queries by copying records out under one read/write lock. A package goes in through
 * AddPackage and its type records follow through AddPackageParam, in that order, since adding a
 * held pack again empties its records. Lookups by type id alone walk the packages, and
 * SelectParamPackage decides which package's record GetPackageRecordAt prefers.
 */
#include "cabinet/CabinetLibraryData.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "VelmoraTQModel/PackedValue.h"
#include "cabinet/GamutValues.h"

int32_t CCabinetLibraryData::GetPackageCount()
{
    CReadLockGuard guard(&m_lock);
    return int32_t(m_packages.size());
}

// The index counts packages in pack id order, the order of the map, and not by their order field.
// An index out of range gives a default record.
SCabinetPackInfo CCabinetLibraryData::GetPackageAt(int32_t index)
{
    CReadLockGuard guard(&m_lock);
    if (index < 0 || size_t(index) >= m_packages.size())
        return SCabinetPackInfo();
    return std::next(m_packages.begin(), index)->second;
}

SCabinetPackInfo CCabinetLibraryData::GetPackage(SUUID packId)
{
    CReadLockGuard guard(&m_lock);
    const auto it = m_packages.find(packId);
    return it == m_packages.end() ? SCabinetPackInfo() : it->second;
}

// Writes the kept order back into the caller's record too; a pack not held before keeps the order
// the caller gave it.
bool CCabinetLibraryData::AddPackage(SCabinetPackInfo& package)
{
    CWriteLockGuard guard(&m_lock);
    const auto it = m_packages.find(package.PackId);
    if (it != m_packages.end()) {
        // Imported again: it keeps its place, and its types come anew.
        package.order = it->second.order;
        const auto types = m_types.find(package.PackId);
        if (types != m_types.end())
            types->second.clear();
    }
    m_packages[package.PackId] = package;
    return true;
}

bool CCabinetLibraryData::DeletePackage(SUUID packId)
{
    CWriteLockGuard guard(&m_lock);
    const auto it = m_packages.find(packId);
    if (it == m_packages.end())
        return false;
    // Read before the erase, which invalidates the iterator. Packages above the gap then move down
    // one: with orders 0, 1, 2, 3, deleting 1 leaves 0, 1, 2.
    const int32_t order = it->second.order;
    m_packages.erase(it);
    for (auto& entry : m_packages) {
        if (entry.second.order > order)
            --entry.second.order;
    }
    const auto types = m_types.find(packId);
    if (types != m_types.end())
        types->second.clear();
    return true;
}

bool CCabinetLibraryData::ClearPackages()
{
    CWriteLockGuard guard(&m_lock);
    // Type records can be held for a pack that is not in m_packages, so both maps are tested.
    if (m_packages.empty() && m_types.empty())
        return false;
    m_packages.clear();
    m_types.clear();
    return true;
}

bool CCabinetLibraryData::SetPackageZOrder(SUUID packId, int32_t order)
{
    CWriteLockGuard guard(&m_lock);
    const auto it = m_packages.find(packId);
    if (it == m_packages.end())
        return false;
    it->second.order = order;
    return true;
}

int32_t CCabinetLibraryData::GetPackageZOrder(SUUID packId)
{
    CReadLockGuard guard(&m_lock);
    const auto it = m_packages.find(packId);
    return it == m_packages.end() ? 0 : it->second.order;
}

// A type id defined by two packages counts twice.
int32_t CCabinetLibraryData::GetCabinetTypeCount()
{
    CReadLockGuard guard(&m_lock);
    size_t count = 0;
    for (const auto& types : m_types)
        count += types.second.size();
    return int32_t(count);
}

int32_t CCabinetLibraryData::GetPackageTypeCount(SUUID packId)
{
    CReadLockGuard guard(&m_lock);
    const auto it = m_types.find(packId);
    return it == m_types.end() ? 0 : int32_t(it->second.size());
}

bool CCabinetLibraryData::AddPackageParam(SCabinetParam param)
{
    CWriteLockGuard guard(&m_lock);
    const uint32_t typeId = param.paramID;
    m_types[param.packID][typeId] = std::move(param);
    return true;
}

// A record marked bFirstUse wins wherever it stands; without one, the first package found with the
// type supplies it, and a type in no package gives a default record.
SCabinetParam CCabinetLibraryData::GetPackageRecordAt(uint32_t typeId)
{
    CReadLockGuard guard(&m_lock);
    const SCabinetParam* first = nullptr;
    for (const auto& package : m_types) {
        const auto it = package.second.find(typeId);
        if (it == package.second.end())
            continue;
        if (it->second.bFirstUse)
            return it->second;
        if (!first)
            first = &it->second;
    }
    return first ? *first : SCabinetParam();
}

SCabinetParam CCabinetLibraryData::GetPackageRecordById(SUUID packId, uint32_t typeId)
{
    CReadLockGuard guard(&m_lock);
    const auto package = m_types.find(packId);
    if (package == m_types.end())
        return SCabinetParam();
    const auto it = package->second.find(typeId);
    return it == package->second.end() ? SCabinetParam() : it->second;
}

bool CCabinetLibraryData::GetPackageMap(CabinetTypeMap& out)
{
    CReadLockGuard guard(&m_lock);
    out = m_types;
    return true;
}

// Leaves at most one marked record for the type. If packId does not define the type, its marks are
// all cleared and GetPackageRecordAt falls back to the first package found.
bool CCabinetLibraryData::SelectParamPackage(uint32_t typeId, SUUID packId)
{
    CWriteLockGuard guard(&m_lock);
    for (auto& package : m_types) {
        const auto it = package.second.find(typeId);
        if (it != package.second.end())
            it->second.bFirstUse = (package.first == packId);
    }
    return true;
}

// False when no package has the type, when the gamut already matches within the tolerance, or when
// it holds a value that is not a number.
bool CCabinetLibraryData::SetCabinetTypeGamut(uint32_t typeId, SPColorGamutInfo gamut)
{
    CWriteLockGuard guard(&m_lock);
    for (auto& package : m_types) {
        const auto it = package.second.find(typeId);
        if (it == package.second.end())
            continue;
        // Only the first package that defines the type is looked at.
        return tqmodel::StoreAchievableGamut(it->second.colorSpace, gamut);
    }
    return false;
}

uint64_t CCabinetLibraryData::GetCabinetTypeSize(uint32_t typeId)
{
    CReadLockGuard guard(&m_lock);
    for (const auto& package : m_types) {
        const auto it = package.second.find(typeId);
        if (it != package.second.end())
            return tqmodel::PackPair(it->second.width, it->second.height);
    }
    return tqmodel::PackPair(128, 128);
}

bool CCabinetLibraryData::RestoreDefaultPackages()
{
    CWriteLockGuard guard(&m_lock);
    for (auto it = m_packages.begin(); it != m_packages.end();) {
        if (it->second.BuiltIn) {
            ++it;
            continue;
        }
        const auto types = m_types.find(it->first);
        if (types != m_types.end())
            types->second.clear();
        it = m_packages.erase(it);
    }
    // Renumber by the old order values; equal values keep package-id order.
    std::vector<SCabinetPackInfo*> kept;
    kept.reserve(m_packages.size());
    // Pointers into the map stay valid because nothing is erased or inserted after this point;
    // sorting them leaves the map itself alone.
    for (auto& entry : m_packages)
        kept.push_back(&entry.second);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const SCabinetPackInfo* a, const SCabinetPackInfo* b) { return a->order < b->order; });
    // Closes the gaps the removed packages left: kept orders 0, 3, 5 become 0, 1, 2.
    int32_t order = 0;
    for (SCabinetPackInfo* package : kept)
        package->order = order++;
    return true;
}
