// The library's queries, which read the model only, and the choice of the
// library every operation acts on.
#include "cabinetlib/CabinetLibraryControl.h"

#include <algorithm>

#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "cabinetlib/CabinetPackReader.h"

namespace {

QString Maker(const SCabinetParam& type) { return QString::fromStdString(type.companyName); }

// The library, with a copy of its cabinet types (package id -> type key ->
// record) in `all`; null without a library.
ICabinetLibrary* WithTypes(ICabinetLibrary* library, CabinetTypeMap& all)
{
    return library && library->GetPackageMap(all) ? library : nullptr;
}

// By short name without regard to case; equal names keep no fixed order.
void SortByShortName(QList<SCabinetParam>& types)
{
    // fromStdString reads both names as UTF-8, so names with non-ASCII letters are compared as
    // text and not byte by byte.
    std::sort(types.begin(), types.end(), [](const SCabinetParam& a, const SCabinetParam& b) {
        return QString::compare(QString::fromStdString(a.paramName), QString::fromStdString(b.paramName),
                                Qt::CaseInsensitive) < 0;
    });
}

// Whether the program works with receiving cards through the network
// adapter (the run's mode, else the stored one).
bool NetworkInterfaceMode()
{
    if (g_pPreferenceControl)
        return g_pPreferenceControl->GetDefaultNetworkMode();
    return g_pConfigData && g_pConfigData->GetDefaultNetworkMode();
}

} // namespace

IPelorinOP* CCabinetLibraryControl::ProcessorOP(const SUUID& processorId) const
{
    // Both tests end in null, which callers take as "no command to send" and not as a failure. The
    // cached pointer returned below may be null too, so callers test the result either way.
    if (processorId == SUUID() || NetworkInterfaceMode())
        return nullptr;
    return m_pPelorinOP;
}

ICabinetLibrary* CCabinetLibraryControl::LibraryOf(const SUUID& processorId)
{
    ICabinetLibrary* library = nullptr;
    // The null id skips the device lookup. A processor without a cabinet library of its own leaves
    // `library` null and falls through to the application's.
    if (processorId != SUUID())
        library = tqctl::DeviceFeature<ICabinetLibrary>(processorId, tqiid::ICabinetLibrary);
    // A failed call resets the pointer, so whatever it may have written there does not reach the
    // caller.
    if (!library && g_pDevicesData && !g_pDevicesData->GetCabinetLibrary(&library))
        library = nullptr;
    return library;
}

ICabinetLibrary* CCabinetLibraryControl::CurLibrary() { return LibraryOf(tqctl::CurPrcId()); }

// Packages are appended in index order, which need not be display order, and entries already in
// `packs` stay.
bool CCabinetLibraryControl::GetPackList(QList<SCabinetPackInfo>& packs)
{
    ICabinetLibrary* library = CurLibrary();
    if (!library)
        return false;
    const int32_t count = library->GetPackageCount();
    for (int32_t i = 0; i < count; ++i)
        packs.append(library->GetPackageAt(i));
    return true;
}

bool CCabinetLibraryControl::GetPackMap(QMap<int32_t, SCabinetPackInfo>& packs)
{
    QList<SCabinetPackInfo> list;
    if (!GetPackList(list))
        return false;
    // Keyed by display place, so iterating the map gives display order. If two packages carry the
    // same place, the one listed later replaces the earlier.
    for (const SCabinetPackInfo& pack : list)
        packs.insert(pack.order, pack);
    return true;
}

SCabinetPackInfo CCabinetLibraryControl::GetPack(const SUUID& packId)
{
    ICabinetLibrary* library = CurLibrary();
    return library ? library->GetPackage(packId) : SCabinetPackInfo();
}

bool CCabinetLibraryControl::GetCabinetTypeMap(QMap<uint32_t, SCabinetParam>& types)
{
    types.clear();
    CabinetTypeMap all;
    if (!WithTypes(CurLibrary(), all))
        return false;
    // Packages in ascending id order: the last one holding a type wins.
    for (const auto& package : all) {
        for (const auto& type : package.second)
            types.insert(type.first, type.second);
    }
    return true;
}

// Unlike GetCabinetTypeMap, a type held by several packages appears once for each of them, told
// apart by packID.
bool CCabinetLibraryControl::GetCabinetParamList(QList<SCabinetParam>& types)
{
    types.clear();
    CabinetTypeMap all;
    if (!WithTypes(CurLibrary(), all))
        return false;
    for (const auto& package : all) {
        for (const auto& type : package.second)
            types.append(type.second);
    }
    return true;
}

bool CCabinetLibraryControl::GetCabinetTypeList(CabinetTypesByMaker& types)
{
    CabinetTypeMap all;
    if (!WithTypes(CurLibrary(), all))
        return false;
    // Per maker one record per type key: a later package's record replaces
    // the kept one unless the kept one is the preferred record.
    QMap<QString, QMap<uint32_t, SCabinetParam>> kept;
    for (const auto& package : all) {
        for (const auto& type : package.second) {
            // Records are grouped by maker before type key, so one key whose packages give
            // different maker names is listed under each of those names.
            QMap<uint32_t, SCabinetParam>& ofMaker = kept[Maker(type.second)];
            auto held = ofMaker.find(type.first);
            if (held == ofMaker.end())
                ofMaker.insert(type.first, type.second);
            else if (!held->bFirstUse)
                *held = type.second;
        }
    }
    for (auto maker = kept.cbegin(); maker != kept.cend(); ++maker) {
        QList<SCabinetParam> list = maker.value().values();
        SortByShortName(list);
        // A maker already in `types` has its list replaced; other makers already there stay, as
        // the map is not cleared.
        types.insert(maker.key(), list);
    }
    return true;
}

bool CCabinetLibraryControl::GetPackCabinetTypes(const SUUID& packId, CabinetTypesByMaker& types)
{
    CabinetTypeMap all;
    ICabinetLibrary* library = WithTypes(CurLibrary(), all);
    if (!library)
        return false;
    const auto package = all.find(packId);
    // An unknown package is no error: the answer is true with nothing added. The library's own
    // record is checked as well, because types may be filed under an id for which it returns no
    // matching package.
    if (package == all.end() || library->GetPackage(packId).PackId != packId)
        return true;
    for (const auto& type : package->second)
        types[Maker(type.second)].append(type.second);
    // Runs over every list in `types`, including entries the caller passed in, since new records
    // are appended to them.
    for (auto list = types.begin(); list != types.end(); ++list)
        SortByShortName(*list);
    return true;
}

SCabinetParam CCabinetLibraryControl::GetCabinetType(uint32_t typeKey)
{
    ICabinetLibrary* library = CurLibrary();
    // Without a library the result is a default record, so callers have to check its contents, as
    // SupportsCardType does with paramID.
    return library ? library->GetPackageRecordAt(typeKey) : SCabinetParam();
}

SCabinetParam CCabinetLibraryControl::GetTypePack(uint32_t typeKey, const SUUID& packId)
{
    ICabinetLibrary* library = CurLibrary();
    return library ? library->GetPackageRecordById(packId, typeKey) : SCabinetParam();
}

bool CCabinetLibraryControl::GetPackListOfType(uint32_t typeKey, QList<SCabinetPackInfo>& packs)
{
    CabinetTypeMap all;
    ICabinetLibrary* library = WithTypes(CurLibrary(), all);
    if (!library)
        return false;
    for (const auto& package : all) {
        if (package.second.count(typeKey) == 0)
            continue;
        const SCabinetPackInfo pack = library->GetPackage(package.first);
        // Only a record that comes back with the id asked for is listed, so types filed under an
        // id without a package add no empty entry.
        if (pack.PackId == package.first)
            packs.append(pack);
    }
    return true;
}

bool CCabinetLibraryControl::SupportsCardType(uint32_t typeKey, int32_t cardType)
{
    const SCabinetParam type = GetCabinetType(typeKey);
    // A paramID of 0 counts as an unknown type. The card type needs only a key in fpgaFiles; the
    // file name behind it is not looked at and may be empty.
    return type.paramID != 0 && type.fpgaFiles.count(cardType) != 0;
}

// Despite the name this also stores: on success the package and its cabinet types are added to the
// processor's library. `folder` has to end in "/", because file names are appended to it directly.
bool CCabinetLibraryControl::ReadPackManifest(const SUUID& processorId, const QString& folder, SCabinetPackInfo& pack)
{
    ICabinetLibrary* library = LibraryOf(processorId);
    if (!library)
        return false;
    return tqctl::ReadCabinetPackage(folder.toUtf8().toStdString(), *library, pack);
}
