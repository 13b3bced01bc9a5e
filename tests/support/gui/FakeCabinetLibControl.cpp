/*
 * Answers cabinet library queries from two in-memory lists, one of packs and one of type records,
 * and applies pack changes to the same lists. A type record belongs to one pack through packID,
 * and the same paramID may occur in several packs; PreferredLocked decides which record then
 * stands for the type. The changeResult switch makes changes succeed or fail, and the import fault
 * getters answer in step with it. Both lists and the import and export records are guarded by one
 * mutex, which is not recursive.
 */
#include "support/gui/FakeControls.h"

#include <algorithm>

namespace tqtest {

namespace {

// The comparison ignores case, so "abc" and "ABC" tie, and std::sort may leave tied records in
// either order.
bool ByShortName(const SCabinetParam& a, const SCabinetParam& b)
{
    return QString::compare(QString::fromStdString(a.paramName), QString::fromStdString(b.paramName),
                            Qt::CaseInsensitive) < 0;
}

} // namespace

void CFakeCabinetLibControl::SetPackages(const QList<SCabinetPackInfo>& packs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packs = packs;
    // The list is kept by PackId, while the display position lives in each pack's order field.
    // Code that needs the position has to read order and not the list index.
    std::sort(m_packs.begin(), m_packs.end(),
              [](const SCabinetPackInfo& a, const SCabinetPackInfo& b) { return a.PackId < b.PackId; });
}

void CFakeCabinetLibControl::SetTypes(const QList<SCabinetParam>& types)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_types = types;
}

QList<SCabinetPackInfo> CFakeCabinetLibControl::Packages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packs;
}

std::vector<std::pair<QString, bool>> CFakeCabinetLibControl::Imports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_imports;
}

std::vector<std::pair<SUUID, QString>> CFakeCabinetLibControl::Exports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_exports;
}

// The caller must hold m_mutex, because locking it again here would deadlock. The first record
// marked bFirstUse wins; without a mark the first record with the key does, and an unknown key
// gives a default record. With records in packs A and B and only B marked, B's is returned.
SCabinetParam CFakeCabinetLibControl::PreferredLocked(uint32_t typeKey) const
{
    const SCabinetParam* first = nullptr;
    for (const SCabinetParam& type : m_types) {
        if (type.paramID != typeKey)
            continue;
        if (type.bFirstUse)
            return type;
        if (!first)
            first = &type;
    }
    return first ? *first : SCabinetParam();
}

bool CFakeCabinetLibControl::GetPackList(QList<SCabinetPackInfo>& packs)
{
    Record("GetPackList");
    std::lock_guard<std::mutex> lock(m_mutex);
    // Packs are appended, so entries the caller already has in the list stay.
    packs.append(m_packs);
    return true;
}

bool CFakeCabinetLibControl::GetPackMap(QMap<int32_t, SCabinetPackInfo>& packs)
{
    Record("GetPackMap");
    std::lock_guard<std::mutex> lock(m_mutex);
    // The key is the order number, so two packs with the same order would leave just the later
    // one. Unlike the type map below, the caller's map is not cleared first.
    for (const SCabinetPackInfo& pack : m_packs)
        packs.insert(pack.order, pack);
    return true;
}

SCabinetPackInfo CFakeCabinetLibControl::GetPack(const SUUID& packId)
{
    Record("GetPack");
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const SCabinetPackInfo& pack : m_packs) {
        if (pack.PackId == packId)
            return pack;
    }
    return SCabinetPackInfo();
}

bool CFakeCabinetLibControl::GetCabinetTypeMap(QMap<uint32_t, SCabinetParam>& types)
{
    Record("GetCabinetTypeMap");
    std::lock_guard<std::mutex> lock(m_mutex);
    types.clear();
    // A type held by several packs ends up with its last record in list order, whatever bFirstUse
    // says.
    for (const SCabinetParam& type : m_types)
        types.insert(type.paramID, type);
    return true;
}

bool CFakeCabinetLibControl::GetCabinetParamList(QList<SCabinetParam>& types)
{
    Record("GetCabinetParamList");
    std::lock_guard<std::mutex> lock(m_mutex);
    types = m_types;
    return true;
}

bool CFakeCabinetLibControl::GetCabinetTypeList(CabinetTypesByMaker& types)
{
    Record("GetCabinetTypeList");
    std::lock_guard<std::mutex> lock(m_mutex);
    // Makers are gathered in a local map first, so a maker the caller's map already holds gets its
    // list replaced and not extended. Other makers in that map are left alone.
    CabinetTypesByMaker found;
    for (const SCabinetParam& type : m_types) {
        QList<SCabinetParam>& list = found[QString::fromStdString(type.companyName)];
        // A type is listed once per maker even when several packs hold it. The record added is the
        // preferred one, which may come from another pack than the record that led here.
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [&](const SCabinetParam& held) { return held.paramID == type.paramID; });
        if (!listed)
            list.append(PreferredLocked(type.paramID));
    }
    for (auto it = found.begin(); it != found.end(); ++it) {
        std::sort(it->begin(), it->end(), ByShortName);
        types.insert(it.key(), it.value());
    }
    return true;
}

bool CFakeCabinetLibControl::GetPackCabinetTypes(const SUUID& packId, CabinetTypesByMaker& types)
{
    Record("GetPackCabinetTypes");
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const SCabinetParam& type : m_types) {
        // Records are appended straight into the caller's map, so lists already there grow and are
        // sorted again with the new entries.
        if (type.packID == packId)
            types[QString::fromStdString(type.companyName)].append(type);
    }
    for (auto it = types.begin(); it != types.end(); ++it)
        std::sort(it->begin(), it->end(), ByShortName);
    return true;
}

SCabinetParam CFakeCabinetLibControl::GetCabinetType(uint32_t typeKey)
{
    Record("GetCabinetType");
    std::lock_guard<std::mutex> lock(m_mutex);
    return PreferredLocked(typeKey);
}

SCabinetParam CFakeCabinetLibControl::GetTypePack(uint32_t typeKey, const SUUID& packId)
{
    Record("GetTypePack");
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const SCabinetParam& type : m_types) {
        if (type.paramID == typeKey && type.packID == packId)
            return type;
    }
    return SCabinetParam();
}

bool CFakeCabinetLibControl::GetPackListOfType(uint32_t typeKey, QList<SCabinetPackInfo>& packs)
{
    Record("GetPackListOfType");
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const SCabinetPackInfo& pack : m_packs) {
        // A pack counts once however many matching records it has, and the result follows the pack
        // list, which is sorted by PackId.
        const bool holds = std::any_of(m_types.begin(), m_types.end(), [&](const SCabinetParam& type) {
            return type.paramID == typeKey && type.packID == pack.PackId;
        });
        if (holds)
            packs.append(pack);
    }
    return true;
}

bool CFakeCabinetLibControl::SetFirstPack(uint32_t typeKey, const SUUID& packId)
{
    Record("SetFirstPack");
    if (!changeResult)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (SCabinetParam& type : m_types) {
        // The mark is set on the records of this type in the chosen pack and cleared on its
        // others, so PreferredLocked finds the new choice. If the chosen pack doesn't hold the
        // type, no record stays marked and the first one in the list is preferred.
        if (type.paramID == typeKey)
            type.bFirstUse = type.packID == packId;
    }
    return true;
}

bool CFakeCabinetLibControl::DeletePack(const SUUID& packId)
{
    Record("DeletePack");
    if (packId == SUUID() || !changeResult)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto gone = std::find_if(m_packs.begin(), m_packs.end(),
                                   [&](const SCabinetPackInfo& pack) { return pack.PackId == packId; });
    // Deleting a pack that isn't there counts as success, whereas the default id is refused above.
    if (gone == m_packs.end())
        return true;
    // The order is copied before the erase, which makes the iterator invalid.
    const int32_t order = gone->order;
    m_packs.erase(gone);
    // Packs behind the removed one move up so that the numbering stays without a gap. With orders
    // 0, 1, 2, 3 and pack 1 removed, 2 becomes 1, 3 becomes 2 and 0 stays.
    for (SCabinetPackInfo& pack : m_packs)
        pack.order -= pack.order > order ? 1 : 0;
    // The pack's type records go with it; otherwise type queries would still answer from a pack
    // that no longer exists.
    m_types.erase(std::remove_if(m_types.begin(), m_types.end(),
                                 [&](const SCabinetParam& type) { return type.packID == packId; }),
                  m_types.end());
    return true;
}

bool CFakeCabinetLibControl::ImportPackFile(const QString& path, bool keepUnpacked)
{
    Record("ImportPackFile");
    std::lock_guard<std::mutex> lock(m_mutex);
    // The request is kept even when changeResult is false, so a test can check the path of a
    // failed import too.
    m_imports.emplace_back(path, keepUnpacked);
    return changeResult;
}

bool CFakeCabinetLibControl::ImportPack(const SUUID&, const QString& path, bool keepUnpacked)
{
    Record("ImportPack");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_imports.emplace_back(path, keepUnpacked);
    return changeResult;
}

bool CFakeCabinetLibControl::ExportPack(const SUUID& packId, const QString& destination)
{
    Record("ExportPack");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_exports.emplace_back(packId, destination);
    return changeResult;
}

bool CFakeCabinetLibControl::MovePack(const SUUID& packId, bool towardFront)
{
    Record("MovePack");
    if (!changeResult)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto moved = std::find_if(m_packs.begin(), m_packs.end(),
                                    [&](const SCabinetPackInfo& pack) { return pack.PackId == packId; });
    if (moved == m_packs.end())
        return false;
    const int32_t from = moved->order;
    // Moving means swapping order numbers with the neighbour; list positions don't change. From
    // order 1 toward the front the target is 0, and the pack holding 0 takes 1. At either end no
    // pack has the target order, so nothing is changed.
    const int32_t to = towardFront ? from - 1 : from + 1;
    const auto other = std::find_if(m_packs.begin(), m_packs.end(),
                                    [&](const SCabinetPackInfo& pack) { return pack.order == to; });
    if (other == m_packs.end())
        return false;
    other->order = from;
    moved->order = to;
    return false;
}

bool CFakeCabinetLibControl::RestoreDefaultPack()
{
    Record("RestoreDefaultPack");
    if (!changeResult)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<SCabinetPackInfo> kept;
    for (const SCabinetPackInfo& pack : m_packs) {
        if (pack.BuiltIn)
            kept.append(pack);
    }
    // Records whose pack is not among the kept ones are dropped, including records that name a
    // pack missing from the list altogether.
    m_types.erase(std::remove_if(m_types.begin(), m_types.end(),
                                 [&](const SCabinetParam& type) {
                                     return std::none_of(kept.begin(), kept.end(), [&](const SCabinetPackInfo& p) {
                                         return p.PackId == type.packID;
                                     });
                                 }),
                  m_types.end());
    // The pointers refer to elements of kept, which must not be resized until the renumbering is
    // done. Sorting pointers leaves kept itself in PackId order.
    QList<SCabinetPackInfo*> byOrder;
    for (SCabinetPackInfo& pack : kept)
        byOrder.append(&pack);
    std::stable_sort(byOrder.begin(), byOrder.end(),
                     [](const SCabinetPackInfo* a, const SCabinetPackInfo* b) { return a->order < b->order; });
    // The remaining orders are closed up from 0: packs with orders 3, 1 and 5 get 1, 0 and 2.
    for (int32_t i = 0; i < byOrder.size(); ++i)
        byOrder[i]->order = i;
    m_packs = kept;
    return true;
}

bool CFakeCabinetLibControl::ReadPackManifest(const SUUID&, const QString&, SCabinetPackInfo&)
{
    Record("ReadPackManifest");
    return false;
}

int32_t CFakeCabinetLibControl::GetImportFault()
{
    Record("GetImportFault");
    // While changeResult is true the import counts as done and the scripted fault is not looked
    // at. A test of a failing import therefore has to set both.
    return changeResult ? int32_t(ICabinetLibraryControl::enImportDone) : importFault.load();
}

bool CFakeCabinetLibControl::GetImportFieldFault(SPackFieldFault& fault)
{
    Record("GetImportFieldFault");
    // Details exist just for a failed import with the out-of-range fault; in other cases the
    // caller's structure stays untouched.
    if (changeResult || importFault != ICabinetLibraryControl::enImportOutOfRange)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    fault = importFieldFault;
    return true;
}

bool CFakeCabinetLibControl::GetImportCardSizeFault(SPackCardSizeFault& fault)
{
    Record("GetImportCardSizeFault");
    // This works like the field fault, but for the card-size fault code, so at most one of the two
    // gives details at a time.
    if (changeResult || importFault != ICabinetLibraryControl::enImportCardSize)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    fault = importCardSizeFault;
    return true;
}

bool CFakeCabinetLibControl::SupportsCardType(uint32_t typeKey, int32_t cardType)
{
    Record("SupportsCardType");
    std::lock_guard<std::mutex> lock(m_mutex);
    const SCabinetParam type = PreferredLocked(typeKey);
    // The preferred record alone decides: a card type found only in another pack's record of the
    // same type is not supported. A record with paramID 0 supports nothing.
    return type.paramID != 0 && type.fpgaFiles.count(cardType) != 0;
}

} // namespace tqtest
