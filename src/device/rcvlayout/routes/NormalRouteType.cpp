#include "rcvlayout/routes/NormalRouteType.h"

#include "rcvlayout/routes/RouteImage.h"

#include <algorithm>
#include <cstring>

void CNormalRouteType::SetExtraData(const uint8_t* bytes, int length)
{
    if (bytes && length > 0)
        std::memcpy(m_extra, bytes, size_t(std::min(length, kExtraBytes)));
}

void CNormalRouteType::GetExtraData(uint8_t* bytes, int length) const
{
    if (bytes && length > 0)
        std::memcpy(bytes, m_extra, size_t(std::min(length, kExtraBytes)));
}

CNormalRoute* CNormalRouteType::GetRoute(int index) const
{
    for (const auto& r : m_routes)
        if (r->GetIndex() == index)
            return r.get();
    return nullptr;
}

void CNormalRouteType::CreateRoutes(int count, int scan)
{
    m_routeCount = count;
    ClearRoutes();
    for (int i = 0; i < count; ++i) {
        auto route = std::make_unique<CNormalRoute>();
        route->SetIndex(i);
        route->SetScanCount(scan);
        m_routes.push_back(std::move(route));
    }
}

void CNormalRouteType::CopyFrom(const CNormalRouteType* src)
{
    if (!src || src == this)
        return;
    ClearRoutes();
    m_type = src->m_type;
    m_routeCount = src->m_routeCount;
    m_scan = src->m_scan;
    m_moduleCols = src->m_moduleCols;
    m_moduleRows = src->m_moduleRows;
    m_dataLength = src->m_dataLength;
    std::memcpy(m_extra, src->m_extra, sizeof m_extra);
    std::memset(m_reserved, 0, sizeof m_reserved);
    for (int i = 0; i < src->GetHeldRouteCount(); ++i) {
        auto route = std::make_unique<CNormalRoute>();
        if (const CNormalRoute* from = src->GetRoute(i))
            route->CopyFrom(from);
        m_routes.push_back(std::move(route));
    }
}

void CNormalRouteType::ChangeDirection(int code)
{
    const int W = m_moduleCols;
    const int H = m_moduleRows;
    if (code == 1 || code == 3)
        std::swap(m_moduleCols, m_moduleRows);
    for (auto& r : m_routes)
        r->ChangeDirection(code, W, H);
}

int64_t CNormalRouteType::GetSize() const
{
    int64_t size = kHeaderBytes;
    for (const auto& r : m_routes)
        size += r->GetSize();
    return size;
}

int CNormalRouteType::SaveToBuffer(uint8_t* buf, int64_t room) const
{
    if (!buf)
        return hvn::E_LIST_MISSING;
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_type);
    w.Field(m_routeCount);
    w.Field(m_scan);
    w.Field(m_moduleCols);
    w.Field(m_moduleRows);
    w.Field(m_dataLength);
    w.Bytes(m_extra, sizeof m_extra);
    w.Bytes(m_reserved, sizeof m_reserved);
    w.Field(int32_t(m_routes.empty() ? 0 : m_routes.front()->GetIndex()));
    for (const auto& r : m_routes) {
        if (w.Left() <= 0)
            break;
        r->SaveToBuffer(w.Here(), w.Left());
        w.Skip(std::min(r->GetSize(), w.Left()));
    }
    return 0;
}

int CNormalRouteType::LoadFromBuffer(const uint8_t* bytes, int64_t room)
{
    if (!bytes)
        return hvn::E_MALFORMED;
    tq::RoomClampedReader r(bytes, room);
    r.Field(m_type);
    r.Field(m_routeCount);
    r.Field(m_scan);
    r.Field(m_moduleCols);
    r.Field(m_moduleRows);
    r.Field(m_dataLength);
    r.Bytes(m_extra, sizeof m_extra);
    r.Bytes(m_reserved, sizeof m_reserved);
    r.Skip(4);
    m_routeCount = std::max(m_routeCount, 0);
    m_dataLength = std::max(m_dataLength, 0);
    m_scan = std::max(m_scan, 0);
    ClearRoutes();
    // Only the routes whose records are present are created.
    int loaded = 0;
    int rc = SizeInLayout(m_moduleCols) && SizeInLayout(m_moduleRows) ? 0 : hvn::E_MALFORMED;
    while (rc == 0 && loaded < m_routeCount && r.Left() > 0) {
        auto route = std::make_unique<CNormalRoute>();
        rc = route->LoadFromBuffer(r.Here(), r.Left(), m_scan);
        r.Skip(std::min(route->GetSize(), r.Left()));
        m_routes.push_back(std::move(route));
        ++loaded;
    }
    m_routeCount = loaded;
    return rc;
}

CNormalRouteType* CNormalRouteTypeList::GetAt(int pos) const
{
    return pos >= 0 && pos < GetCount() ? m_types[size_t(pos)].get() : nullptr;
}

CNormalRouteType* CNormalRouteTypeList::FindByType(int type) const
{
    for (const auto& t : m_types)
        if (t->GetType() == type)
            return t.get();
    return nullptr;
}

int CNormalRouteTypeList::GetFreeType() const
{
    for (int t = 0; t < 4; ++t)
        if (!FindByType(t))
            return t;
    return 0;
}

void CNormalRouteTypeList::Add(const CNormalRouteType* type)
{
    if (!type)
        return;
    auto copy = std::make_unique<CNormalRouteType>();
    copy->CopyFrom(type);
    copy->SetType(GetFreeType());
    m_types.push_back(std::move(copy));
    SortByType();
}

void CNormalRouteTypeList::RemoveByType(int type)
{
    for (auto it = m_types.begin(); it != m_types.end(); ++it) {
        if ((*it)->GetType() == type) {
            m_types.erase(it);
            return;
        }
    }
}

void CNormalRouteTypeList::SortByType()
{
    std::stable_sort(m_types.begin(), m_types.end(),
        [](const auto& a, const auto& b) { return a->GetType() < b->GetType(); });
}

void CNormalRouteTypeList::SetExtraData(int type, const uint8_t* bytes, int length)
{
    if (CNormalRouteType* t = FindByType(type))
        t->SetExtraData(bytes, length);
}

void CNormalRouteTypeList::ChangeDirection(int code)
{
    for (auto& t : m_types)
        t->ChangeDirection(code);
}

void CNormalRouteTypeList::CopyFrom(const CNormalRouteTypeList* src)
{
    if (!src || src == this)
        return;
    Clear();
    for (const auto& t : src->m_types) {
        auto copy = std::make_unique<CNormalRouteType>();
        copy->CopyFrom(t.get());
        m_types.push_back(std::move(copy));
    }
}

int64_t CNormalRouteTypeList::GetSize() const
{
    int64_t size = 0;
    for (const auto& t : m_types)
        size += t->GetSize();
    return size;
}

int CNormalRouteTypeList::SaveToBuffer(uint8_t* buf, int64_t room) const
{
    tq::RoomClampedWriter w(buf, room);
    for (const auto& t : m_types) {
        if (w.Left() <= 0)
            break;
        t->SaveToBuffer(w.Here(), w.Left());
        w.Skip(std::min(t->GetSize(), w.Left()));
    }
    return 0;
}

int CNormalRouteTypeList::LoadFromBuffer(const uint8_t* bytes, int count, int64_t room)
{
    Clear();
    tq::RoomClampedReader r(bytes, room);
    for (int i = 0; i < count && r.Left() > 0; ++i) {
        auto type = std::make_unique<CNormalRouteType>();
        const int rc = type->LoadFromBuffer(r.Here(), r.Left());
        r.Skip(std::min(type->GetSize(), r.Left()));
        m_types.push_back(std::move(type));
        if (rc != 0)
            return rc;
    }
    return 0;
}
