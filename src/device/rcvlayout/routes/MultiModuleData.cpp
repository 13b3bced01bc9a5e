#include "rcvlayout/routes/MultiModuleData.h"

#include "TQHVNDevice/ResultCodes.h"

#include <algorithm>
#include <unordered_map>

void CMultiModuleData::Reset()
{
    m_outputCount = 0;
    m_channelCount = 0;
    m_spare[0] = m_spare[1] = 0;
    m_tooManyKinds = false;
    m_routeTypes = std::make_unique<CNormalRouteTypeList>();
    m_dataGroups = std::make_unique<CNormalDataGroupList>();
    m_moduleInfos = std::make_unique<CMultiModuleInfoList>();
    m_routeTable = std::make_unique<CRouteTable>();
    m_moduleRoutes = std::make_unique<CModuleRouteList>();
}

void CMultiModuleData::Release()
{
    m_routeTypes.reset();
    m_dataGroups.reset();
    m_moduleInfos.reset();
    m_routeTable.reset();
    m_moduleRoutes.reset();
}

void CMultiModuleData::Clear()
{
    if (m_routeTypes)
        m_routeTypes->Clear();
    if (m_dataGroups)
        m_dataGroups->Clear();
    if (m_moduleInfos)
        m_moduleInfos->Clear();
    if (m_routeTable)
        m_routeTable->Clear();
    if (m_moduleRoutes)
        m_moduleRoutes->Clear();
}

void CMultiModuleData::CopyFrom(const CMultiModuleData* src)
{
    if (!src || src == this)
        return;
    Clear();
    m_outputCount = src->m_outputCount;
    m_channelCount = src->m_channelCount;
    m_spare[0] = src->m_spare[0];
    m_spare[1] = src->m_spare[1];
    m_tooManyKinds = src->m_tooManyKinds;
    if (m_routeTypes)
        m_routeTypes->CopyFrom(src->m_routeTypes.get());
    if (m_dataGroups)
        m_dataGroups->CopyFrom(src->m_dataGroups.get());
    if (m_moduleInfos)
        m_moduleInfos->CopyFrom(src->m_moduleInfos.get());
    if (m_routeTable)
        m_routeTable->CopyFrom(src->m_routeTable.get());
    if (m_moduleRoutes)
        m_moduleRoutes->CopyFrom(src->m_moduleRoutes.get());
}

// ---- route types --------------------------------------------------------------

int CMultiModuleData::GetRouteTypeCount() const { return m_routeTypes ? m_routeTypes->GetCount() : 0; }
CNormalRouteType* CMultiModuleData::GetRouteType(int pos) const { return m_routeTypes ? m_routeTypes->GetAt(pos) : nullptr; }
CNormalRouteType* CMultiModuleData::FindRouteType(int type) const { return m_routeTypes ? m_routeTypes->FindByType(type) : nullptr; }
int CMultiModuleData::GetFreeRouteType() const { return m_routeTypes ? m_routeTypes->GetFreeType() : 0; }

void CMultiModuleData::AddRouteType(const CNormalRouteType* type)
{
    if (m_routeTypes)
        m_routeTypes->Add(type);
}

void CMultiModuleData::RemoveRouteType(int type)
{
    if (m_routeTypes)
        m_routeTypes->RemoveByType(type);
}

void CMultiModuleData::ClearRouteTypes()
{
    if (m_routeTypes)
        m_routeTypes->Clear();
}

void CMultiModuleData::SetRouteTypeExtraData(int type, const uint8_t* bytes, int length)
{
    if (m_routeTypes)
        m_routeTypes->SetExtraData(type, bytes, length);
}

void CMultiModuleData::CopyRouteType(CNormalRouteType* dst, const CNormalRouteType* src)
{
    if (dst && src)
        dst->CopyFrom(src);
}

// ---- data groups ----------------------------------------------------------------

int CMultiModuleData::GetDataGroupCount() const { return m_dataGroups ? m_dataGroups->GetCount() : 0; }
CNormalDataGroup* CMultiModuleData::GetDataGroup(int group) const { return m_dataGroups ? m_dataGroups->FindByIndex(group) : nullptr; }
CNormalDataGroupItem* CMultiModuleData::GetDataGroupItem(int group, int item) const
{
    return m_dataGroups ? m_dataGroups->GetItem(group, item) : nullptr;
}

void CMultiModuleData::DealNormalDataGroup(int type, int x0, int y0, int rows, int cols)
{
    const CNormalRouteType* rt = FindRouteType(type);
    if (!rt || !m_dataGroups)
        return;
    CNormalDataGroup tmpl;
    tmpl.CreateItems(rt->GetRouteCount());
    InitDataGroup(&tmpl, rt);
    m_dataGroups->AddGrid(&tmpl, x0, y0, rows, cols);
}

void CMultiModuleData::InitDataGroup(CNormalDataGroup* group, const CNormalRouteType* type)
{
    if (!group || !type)
        return;
    group->SetRouteType(type->GetType());
    group->SetItemCount(type->GetRouteCount());
    group->SetRect({0, 0, type->GetModuleCols(), type->GetModuleRows()});
    for (int i = 0; i < type->GetRouteCount(); ++i) {
        CNormalDataGroupItem* item = group->GetItem(i);
        const CNormalRoute* route = type->GetRoute(i);
        if (!item || !route)
            break;
        item->SetValid(true);
        item->SetRect(route->GetArea());
        item->SetOutput(i);
        item->SetAssigned(true);
    }
}

void CMultiModuleData::ResetFromRouteType(const CNormalRouteType* type)
{
    if (!type || !m_routeTypes || !m_dataGroups)
        return;
    m_routeTypes->Clear();
    m_routeTypes->Add(type);
    m_dataGroups->Clear();
    const CNormalRouteType* added = m_routeTypes->GetAt(0);
    CNormalDataGroup group;
    group.CreateItems(added->GetRouteCount());
    InitDataGroup(&group, added);
    m_dataGroups->Add(&group);
}

void CMultiModuleData::AddDataGroup(const CNormalDataGroup* group)
{
    if (m_dataGroups)
        m_dataGroups->Add(group);
}

void CMultiModuleData::CopyDataGroup(CNormalDataGroup* dst, const CNormalDataGroup* src)
{
    if (dst && src)
        dst->CopyFrom(src);
}

void CMultiModuleData::RemoveDataGroup(int group)
{
    if (m_dataGroups)
        m_dataGroups->RemoveByIndex(group);
}

void CMultiModuleData::RemoveDataGroupsOfRouteType(int type)
{
    if (m_dataGroups)
        m_dataGroups->RemoveByRouteType(type);
}

void CMultiModuleData::ClearDataGroups()
{
    if (m_dataGroups)
        m_dataGroups->Clear();
}

void CMultiModuleData::RenumberDataGroups()
{
    if (m_dataGroups)
        m_dataGroups->Renumber();
}

void CMultiModuleData::SetGroupItemOutput(int group, int item, int output)
{
    if (m_dataGroups)
        m_dataGroups->SetItemOutput(group, item, output);
}

void CMultiModuleData::SetGroupRouteType(int group, int type)
{
    if (m_dataGroups)
        m_dataGroups->SetRouteType(group, type);
}

void CMultiModuleData::SetDataGroupRect(int group, const SRouteRect& r)
{
    if (m_dataGroups)
        m_dataGroups->SetRect(group, r);
}

void CMultiModuleData::SetDataGroupX(int group, int x)
{
    if (m_dataGroups)
        m_dataGroups->SetX(group, x);
}

void CMultiModuleData::SetDataGroupY(int group, int y)
{
    if (m_dataGroups)
        m_dataGroups->SetY(group, y);
}

void CMultiModuleData::GetItemRect(int group, int item, SRouteRect& out) const
{
    if (m_dataGroups)
        m_dataGroups->GetItemRect(group, item, out);
}

void CMultiModuleData::GetDataGroupRange(int& width, int& height) const
{
    if (m_dataGroups)
        m_dataGroups->GetExtent(width, height);
}

int CMultiModuleData::GetDataGroupTotal() const { return m_dataGroups ? m_dataGroups->GetAssignedTotal() : 0; }
int CMultiModuleData::GetFreeOutput() const { return m_dataGroups ? m_dataGroups->GetFreeOutput(m_outputCount) : -1; }

void CMultiModuleData::UnassignAbove(int output)
{
    if (m_dataGroups)
        m_dataGroups->UnassignAbove(output);
}

bool CMultiModuleData::AreAllAssigned() const { return m_dataGroups && m_dataGroups->AreAllAssigned(); }
bool CMultiModuleData::IsOutputUsed(int output) const { return m_dataGroups && m_dataGroups->IsOutputUsed(output); }
bool CMultiModuleData::HasSelectedUnassigned() const { return m_dataGroups && m_dataGroups->HasSelectedUnassigned(); }
bool CMultiModuleData::HasUnassigned(int group) const { return m_dataGroups && m_dataGroups->HasUnassigned(group); }
bool CMultiModuleData::HasAssigned() const { return m_dataGroups && m_dataGroups->HasAssigned(); }

void CMultiModuleData::SelectAll()
{
    if (m_dataGroups)
        m_dataGroups->SelectAll();
}

void CMultiModuleData::DeselectAll()
{
    if (m_dataGroups)
        m_dataGroups->DeselectAll();
}

bool CMultiModuleData::AreAllSelected() const { return m_dataGroups && m_dataGroups->AreAllSelected(); }
bool CMultiModuleData::SelectInRect(int l, int t, int r, int b) { return m_dataGroups && m_dataGroups->SelectInRect(l, t, r, b); }
bool CMultiModuleData::IsDataGroupSelected(int group) const { return m_dataGroups && m_dataGroups->IsSelected(group); }
bool CMultiModuleData::IsItemSelected(int group, int item) const { return m_dataGroups && m_dataGroups->IsItemSelected(group, item); }
int CMultiModuleData::GetSelectedCount() const { return m_dataGroups ? m_dataGroups->GetSelectedCount() : 0; }
int CMultiModuleData::GetSelectedItemCount() const { return m_dataGroups ? m_dataGroups->GetSelectedItemCount() : 0; }
int CMultiModuleData::AlignSelected(int edge) { return m_dataGroups ? m_dataGroups->AlignSelected(edge) : 0; }
int CMultiModuleData::StackSelectedVertically() { return m_dataGroups ? m_dataGroups->StackSelectedVertically() : 0; }
int CMultiModuleData::StackSelectedHorizontally() { return m_dataGroups ? m_dataGroups->StackSelectedHorizontally() : 0; }

// ---- image ----------------------------------------------------------------------------

int64_t CMultiModuleData::GetBufferLength() const
{
    return (m_routeTypes ? m_routeTypes->GetSize() : 0) + (m_dataGroups ? m_dataGroups->GetSize() : 0);
}

int CMultiModuleData::SaveToBuffer(uint8_t* buf) const
{
    if (!buf || !m_routeTypes || !m_dataGroups)
        return hvn::E_LIST_MISSING;
    const int64_t total = GetBufferLength();
    const int64_t typesSize = m_routeTypes->GetSize();
    m_routeTypes->SaveToBuffer(buf, total);
    m_dataGroups->SaveToBuffer(buf + typesSize, total - typesSize);
    return 0;
}

int CMultiModuleData::LoadFromBuffer(const uint8_t* bytes, int routeTypeCount, int groupCount, int64_t length)
{
    if (!bytes || !m_routeTypes || !m_dataGroups)
        return hvn::E_MALFORMED;
    if (length < 0)
        length = 0;
    // Read into new lists: an image that is refused leaves the held ones.
    auto types = std::make_unique<CNormalRouteTypeList>();
    auto groups = std::make_unique<CNormalDataGroupList>();
    if (const int rc = types->LoadFromBuffer(bytes, routeTypeCount, length))
        return rc;
    // The route types read never claim more than the bytes they came from.
    const int64_t used = std::min(types->GetSize(), length);
    if (const int rc = groups->LoadFromBuffer(bytes + used, groupCount, length - used))
        return rc;
    m_routeTypes = std::move(types);
    m_dataGroups = std::move(groups);
    return 0;
}

// ---- derived data ---------------------------------------------------------------------

void CMultiModuleData::InitModuleRoute(CModuleRoute* moduleRoute, const CNormalRoute* route) const
{
    if (moduleRoute && route)
        moduleRoute->InitFromRoute(moduleRoute->GetType(), route);
}

void CMultiModuleData::BuildModuleRoutes()
{
    if (!m_moduleRoutes || !m_routeTypes)
        return;
    m_moduleRoutes->Clear();
    for (int t = 0; t < m_routeTypes->GetCount(); ++t) {
        const CNormalRouteType* rt = m_routeTypes->GetAt(t);
        for (int j = 0; j < rt->GetRouteCount(); ++j) {
            const CNormalRoute* route = rt->GetRoute(j);
            if (!route)
                continue;
            CModuleRoute mr;
            mr.SetType(rt->GetType());
            InitModuleRoute(&mr, route);
            m_moduleRoutes->Add(&mr);
        }
    }
}

void CMultiModuleData::LinkItems(bool moduleTypePass)
{
    if (!m_dataGroups || !m_moduleRoutes)
        return;
    // Groups and items are named by index; the first of each index counts.
    std::unordered_map<int, CNormalDataGroup*> groups;
    for (int pos = m_dataGroups->GetCount() - 1; pos >= 0; --pos) {
        CNormalDataGroup* g = m_dataGroups->GetAt(pos);
        groups[g->GetIndex()] = g;
    }
    for (int i = 0; i < m_dataGroups->GetCount(); ++i) {
        auto found = groups.find(i);
        if (found == groups.end())
            continue;
        CNormalDataGroup* g = found->second;
        std::unordered_map<int, CNormalDataGroupItem*> items;
        for (int pos = g->GetHeldItemCount() - 1; pos >= 0; --pos) {
            CNormalDataGroupItem* it = g->GetHeldItem(pos);
            items[it->GetIndex()] = it;
        }
        const int count = std::min(g->GetItemCount(), g->GetHeldItemCount());
        for (int j = 0; j < count; ++j) {
            auto item = items.find(j);
            if (item == items.end())
                continue;
            CModuleRoute* mr = m_moduleRoutes->Find(g->GetRouteType(), j);
            if (!mr)
                continue;
            if (moduleTypePass) {
                item->second->SetModuleType(mr->GetModuleType());
            } else {
                mr->SetUsed(true);
                item->second->SetRouteNumber(mr->GetRouteNumber());
            }
        }
    }
}

void CMultiModuleData::NumberUsedModuleRoutes()
{
    if (m_moduleRoutes)
        m_moduleRoutes->Number(true);
}

void CMultiModuleData::BuildModuleInfos()
{
    if (!m_moduleInfos || !m_moduleRoutes)
        return;
    m_moduleInfos->Clear();
    for (int i = 0; i < m_moduleRoutes->GetCount(); ++i) {
        const CModuleRoute* mr = m_moduleRoutes->GetAt(i);
        if (!mr->IsUsed() || m_moduleInfos->FindByModuleType(mr->GetModuleType()))
            continue;
        CMultiModuleInfo info;
        info.InitFromModuleRoute(mr);
        info.SetValid(true);
        m_moduleInfos->Add(&info);
    }
}

int CMultiModuleData::BuildModules()
{
    if (!m_moduleRoutes)
        return hvn::E_NULL_ARG;
    BuildModuleRoutes();
    m_moduleRoutes->Number(false);
    m_moduleRoutes->NormaliseAll();
    if (m_dataGroups)
        LinkItems(false);
    NumberUsedModuleRoutes();
    if (m_dataGroups)
        LinkItems(true);
    BuildModuleInfos();
    return 0;
}

void CMultiModuleData::ClearRouteTable()
{
    if (m_routeTable)
        m_routeTable->Clear();
}

void CMultiModuleData::ResetRouteTable()
{
    if (m_routeTable)
        m_routeTable->Reset(m_outputCount);
}

void CMultiModuleData::FillRouteTableEntries()
{
    if (!m_dataGroups || !m_routeTable)
        return;
    std::unordered_map<int, CNormalDataGroup*> groups;
    for (int pos = m_dataGroups->GetCount() - 1; pos >= 0; --pos) {
        CNormalDataGroup* g = m_dataGroups->GetAt(pos);
        groups[g->GetIndex()] = g;
    }
    for (int i = 0; i < m_dataGroups->GetCount(); ++i) {
        auto found = groups.find(i);
        if (found == groups.end() || !found->second->IsValid())
            continue;
        const CNormalDataGroup* g = found->second;
        const SRouteRect gr = g->GetRect();
        std::unordered_map<int, const CNormalDataGroupItem*> items;
        for (int pos = g->GetHeldItemCount() - 1; pos >= 0; --pos) {
            const CNormalDataGroupItem* it = g->GetHeldItem(pos);
            items[it->GetIndex()] = it;
        }
        const int count = std::min(g->GetItemCount(), g->GetHeldItemCount());
        for (int j = 0; j < count; ++j) {
            auto item = items.find(j);
            if (item == items.end())
                continue;
            const CNormalDataGroupItem* it = item->second;
            const int output = it->GetOutput();
            if (output < 0 || output >= m_outputCount)
                continue;
            CRouteTableEntry* entry = m_routeTable->GetAt(output);
            if (!entry)
                continue;
            const SRouteRect ir = it->GetRect();
            const uint32_t row = uint32_t(int64_t(gr.y) + ir.y) & 0x7FF;
            const uint32_t col = uint32_t(int64_t(gr.x) + ir.x) & 0x7FF;
            const uint32_t kind = uint32_t(it->GetModuleType()) & 3u;
            entry->SetOutput(uint8_t(output));
            entry->SetPosition(row | (col << 11) | (kind << 22));
        }
    }
}

void CMultiModuleData::SortRouteTable()
{
    if (m_routeTable)
        m_routeTable->Sort();
}

void CMultiModuleData::RebuildRouteTable()
{
    ResetRouteTable();
    FillRouteTableEntries();
    SortRouteTable();
}

int CMultiModuleData::UpdateModules()
{
    BuildModules();
    RebuildRouteTable();
    m_tooManyKinds = m_moduleInfos && m_moduleInfos->GetValidCount() > kMaxModuleKinds;
    return m_tooManyKinds ? hvn::E_TOO_MANY_ENTRIES : 0;
}

int CMultiModuleData::ImageRefusal() const
{
    return m_tooManyKinds ? hvn::E_TOO_MANY_ENTRIES : 0;
}

int CMultiModuleData::FillRouteTable(uint8_t* buf, int64_t length) const
{
    if (!buf || !m_routeTable)
        return hvn::E_NULL_ARG;
    if (int refusal = ImageRefusal())
        return refusal;
    return m_routeTable->SaveToBuffer(buf, length);
}

int CMultiModuleData::FillModuleData(int moduleType, uint8_t* buf, int64_t length) const
{
    if (!buf || !m_moduleInfos)
        return hvn::E_NULL_ARG;
    if (int refusal = ImageRefusal())
        return refusal;
    return m_moduleInfos->FillModuleData(moduleType, buf, length);
}

int CMultiModuleData::FillModuleRoute(int sendType, int moduleType, uint8_t* buf, int64_t length) const
{
    if (!buf || !m_moduleInfos)
        return hvn::E_NULL_ARG;
    if (int refusal = ImageRefusal())
        return refusal;
    return m_moduleInfos->FillModuleRoute(sendType, moduleType, m_channelCount, buf, length);
}

int CMultiModuleData::GetValidModuleCount() const { return m_moduleInfos ? m_moduleInfos->GetValidCount() : 0; }
int CMultiModuleData::GetMaxModuleWidth() const { return m_moduleInfos ? m_moduleInfos->GetMaxWidth() : 0; }
int CMultiModuleData::GetMaxModuleHeight() const { return m_moduleInfos ? m_moduleInfos->GetMaxHeight() : 0; }
int CMultiModuleData::GetMaxModuleScan() const { return m_moduleInfos ? m_moduleInfos->GetMaxScan() : 1; }
int CMultiModuleData::GetMaxRouteLength() const { return m_moduleInfos ? m_moduleInfos->GetMaxRouteLength() : 0; }
int CMultiModuleData::GetMaxValidRouteLength() const { return m_moduleInfos ? m_moduleInfos->GetMaxValidRouteLength() : 0; }

// ---- rotation ----------------------------------------------------------------------------

int CMultiModuleData::GetModuleRotation(int code)
{
    switch (code) {
    case 1: return 90;
    case 2: return 180;
    case 3: return 270;
    default: return 0;
    }
}

int CMultiModuleData::RotationCodeFromDegrees(int degrees)
{
    switch (degrees) {
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return 0;
    }
}

int CMultiModuleData::RotateModules(int oldCode, int newCode)
{
    if (!m_routeTypes || !m_dataGroups)
        return hvn::E_NULL_ARG;
    int d = GetModuleRotation(newCode) - GetModuleRotation(oldCode);
    if (d < 0)
        d += 360;
    const int code = RotationCodeFromDegrees(d);
    m_routeTypes->ChangeDirection(code);
    m_dataGroups->Rotate(code);
    return 0;
}
