#include "rcvlayout/routes/ModuleRoute.h"

#include "rcvlayout/routes/NormalRoute.h"
#include "rcvlayout/routes/RouteImage.h"

#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>

// ---- module routes -----------------------------------------------------------

void CModuleRoute::InitFromRoute(int type, const CNormalRoute* route)
{
    if (!route)
        return;
    m_type = type;
    m_routeIndex = route->GetIndex();
    m_scanCount = route->GetScanCount();
    m_dataLength = route->GetDataLength();
    const SRouteRect area = route->GetArea();
    m_width = area.width;
    m_height = area.height;
    m_route.CopyFrom(route->RouteArray(), m_dataLength);
    m_scan.CopyFrom(route->ScanArray(), m_scanCount);
}

void CModuleRoute::CopyFrom(const CModuleRoute* src)
{
    if (!src || src == this)
        return;
    m_type = src->m_type;
    m_routeIndex = src->m_routeIndex;
    m_dataLength = src->m_dataLength;
    m_scanCount = src->m_scanCount;
    m_width = src->m_width;
    m_height = src->m_height;
    m_routeNumber = src->m_routeNumber;
    m_moduleType = src->m_moduleType;
    m_flags = src->m_flags & 0xFF;
    m_route.CopyFrom(src->m_route, m_dataLength);
    m_scan.CopyFrom(src->m_scan, m_scanCount);
}

bool CModuleRoute::IsSameRoute(const CModuleRoute* other) const
{
    return other && other->m_dataLength == m_dataLength && other->m_scanCount == m_scanCount &&
        m_route.SameEntries(other->m_route, m_dataLength) && m_scan.SameEntries(other->m_scan, m_scanCount);
}

void CModuleRoute::Normalise()
{
    int mc = m_width - 1;
    int mr = m_height - 1;
    SPixelOffset* route = m_route.Data();
    const int n = std::min(m_dataLength, m_route.Size());
    if (m_dataLength > 0 && route) {
        for (int i = 0; i < n; ++i) {
            mc = std::min(mc, route[i].Column());
            mr = std::min(mr, route[i].Row());
        }
        for (int i = 0; i < n; ++i)
            route[i].SetRowColumn(route[i].Row() - mr, route[i].Column() - mc);
    }
    SPixelOffset* scan = m_scan.Data();
    const int s = std::min(m_scanCount, m_scan.Size());
    if (m_scanCount > 0 && scan) {
        int c0 = 0;
        int r0 = 0;
        for (int i = 0; i < s; ++i) {
            if (!scan[i].IsEmpty()) {
                c0 = scan[i].Column();
                r0 = scan[i].Row();
                break;
            }
        }
        for (int i = 0; i < s; ++i)
            scan[i].SetRowColumn(scan[i].Row() + mr - r0, scan[i].Column() + mc - c0);
    }
}

void CModuleRouteList::Add(const CModuleRoute* route)
{
    if (!route)
        return;
    auto copy = std::make_unique<CModuleRoute>();
    copy->CopyFrom(route);
    m_routes.push_back(std::move(copy));
}

CModuleRoute* CModuleRouteList::Find(int type, int routeIndex) const
{
    for (const auto& r : m_routes)
        if (r->GetType() == type && r->GetRouteIndex() == routeIndex)
            return r.get();
    return nullptr;
}

void CModuleRouteList::Number(bool usedOnly)
{
    int k = 0;
    for (size_t i = 0; i < m_routes.size(); ++i) {
        CModuleRoute& r = *m_routes[i];
        if (usedOnly && !r.IsUsed())
            continue;
        int number = -1;
        for (size_t j = 0; j < i && number < 0; ++j) {
            const CModuleRoute& before = *m_routes[j];
            if (usedOnly && !before.IsUsed())
                continue;
            if (r.IsSameRoute(&before))
                number = usedOnly ? before.GetModuleType() : before.GetRouteNumber();
        }
        if (number < 0)
            number = k++;
        if (usedOnly)
            r.SetModuleType(number);
        else
            r.SetRouteNumber(number);
    }
}

void CModuleRouteList::NormaliseAll()
{
    for (auto& r : m_routes)
        r->Normalise();
}

void CModuleRouteList::CopyFrom(const CModuleRouteList* src)
{
    if (!src || src == this)
        return;
    Clear();
    for (const auto& r : src->m_routes)
        Add(r.get());
}

// ---- module infos -------------------------------------------------------------

int CMultiModuleInfo::GetValidRouteLength() const
{
    int n = 0;
    for (int i = 0; i < m_dataLength && i < m_route.Size(); ++i)
        if (!m_route.At(i).IsEmpty())
            ++n;
    return n;
}

void CMultiModuleInfo::InitFromModuleRoute(const CModuleRoute* route)
{
    if (!route)
        return;
    m_moduleType = route->GetModuleType();
    m_dataLength = route->GetDataLength();
    m_scanCount = route->GetScanCount();
    m_width = route->GetWidth();
    m_height = route->GetHeight();
    m_route.CopyFrom(route->RouteArray(), m_dataLength);
    m_scan.CopyFrom(route->ScanArray(), m_scanCount);
}

void CMultiModuleInfo::CopyFrom(const CMultiModuleInfo* src)
{
    if (!src || src == this)
        return;
    m_moduleType = src->m_moduleType;
    m_dataLength = src->m_dataLength;
    m_scanCount = src->m_scanCount;
    m_flags = src->m_flags;
    m_width = src->m_width;
    m_height = src->m_height;
    m_route.CopyFrom(src->m_route, m_dataLength);
    m_scan.CopyFrom(src->m_scan, m_scanCount);
}

int CMultiModuleInfo::FillModuleData(uint8_t* buf, int64_t length) const
{
    if (!buf)
        return hvn::E_NULL_ARG;
    if (length <= 0)
        return 0;
    std::memset(buf, 0xFF, size_t(length));
    tq::RoomClampedWriter w(buf, length);
    WritePixels(w, m_scan, m_scanCount);
    return 0;
}

int CMultiModuleInfo::FillModuleRoute(int sendType, int n, int channels, uint8_t* buf, int64_t length) const
{
    if (!buf)
        return hvn::E_NULL_ARG;
    if (length <= 0)
        return 0;
    std::memset(buf, 0xFF, size_t(length));
    const int d = std::max(m_dataLength, 0);
    if (sendType == 2) {
        // Right-aligned in n entries.
        const int64_t skip = 4 * int64_t(std::max(n - d, 0));
        if (skip < length) {
            tq::RoomClampedWriter w(buf + skip, length - skip);
            WritePixels(w, m_route, d);
        }
    } else if (sendType == 1) {
        // n entries with the route in the last d, written channel by channel.
        if (channels <= 0 || n <= 0)
            return 0;
        const int p = n / channels;
        if (p <= 0)
            return 0;
        std::vector<SPixelOffset> entries(static_cast<size_t>(n));
        const int first = std::max(n - d, 0);
        for (int i = first; i < n; ++i)
            entries[size_t(i)] = m_route.At(i - (n - d));
        tq::RoomClampedWriter w(buf, length);
        for (int ch = 0; ch < channels && w.Left() > 0; ++ch)
            for (int j = 0; j < p && w.Left() > 0; ++j)
                w.Field(entries[size_t(ch + j * channels)].word);
    } else {
        tq::RoomClampedWriter w(buf, length);
        WritePixels(w, m_route, d);
    }
    return 0;
}

void CMultiModuleInfoList::Add(const CMultiModuleInfo* info)
{
    if (!info)
        return;
    auto copy = std::make_unique<CMultiModuleInfo>();
    copy->CopyFrom(info);
    m_infos.push_back(std::move(copy));
}

CMultiModuleInfo* CMultiModuleInfoList::FindByModuleType(int moduleType) const
{
    for (const auto& i : m_infos)
        if (i->GetModuleType() == moduleType)
            return i.get();
    return nullptr;
}

int CMultiModuleInfoList::GetValidCount() const
{
    return int(std::count_if(m_infos.begin(), m_infos.end(), [](const auto& i) { return i->IsValid(); }));
}

template <typename Get>
static int MaxOver(const std::vector<std::unique_ptr<CMultiModuleInfo>>& infos, Get get)
{
    int best = 0;
    for (const auto& i : infos)
        best = std::max(best, get(*i));
    return best;
}

int CMultiModuleInfoList::GetMaxWidth() const { return MaxOver(m_infos, [](const CMultiModuleInfo& i) { return i.GetWidth(); }); }
int CMultiModuleInfoList::GetMaxHeight() const { return MaxOver(m_infos, [](const CMultiModuleInfo& i) { return i.GetHeight(); }); }
int CMultiModuleInfoList::GetMaxScan() const { return MaxOver(m_infos, [](const CMultiModuleInfo& i) { return i.GetScanCount(); }); }
int CMultiModuleInfoList::GetMaxRouteLength() const { return MaxOver(m_infos, [](const CMultiModuleInfo& i) { return i.GetDataLength(); }); }
int CMultiModuleInfoList::GetMaxValidRouteLength() const { return MaxOver(m_infos, [](const CMultiModuleInfo& i) { return i.GetValidRouteLength(); }); }

int CMultiModuleInfoList::FillModuleData(int moduleType, uint8_t* buf, int64_t length) const
{
    const CMultiModuleInfo* info = FindByModuleType(moduleType);
    if (!buf || !info)
        return hvn::E_NULL_ARG;
    return info->FillModuleData(buf, length);
}

int CMultiModuleInfoList::FillModuleRoute(int sendType, int moduleType, int channels, uint8_t* buf, int64_t length) const
{
    const CMultiModuleInfo* info = FindByModuleType(moduleType);
    if (!buf || !info)
        return hvn::E_NULL_ARG;
    return info->FillModuleRoute(sendType, GetMaxRouteLength(), channels, buf, length);
}

void CMultiModuleInfoList::CopyFrom(const CMultiModuleInfoList* src)
{
    if (!src || src == this)
        return;
    Clear();
    for (const auto& i : src->m_infos)
        Add(i.get());
}

// ---- route table ----------------------------------------------------------------

void CRouteTableEntry::CopyFrom(const CRouteTableEntry* src)
{
    if (!src)
        return;
    m_output = src->m_output;
    m_position = src->m_position;
}

int CRouteTableEntry::SaveToBuffer(uint8_t* buf, int64_t length) const
{
    if (!buf || length < kWireBytes)
        return hvn::E_NULL_ARG;
    buf[0] = m_output;
    buf[1] = m_spare;
    tq::StoreU32BE(buf + 2, m_position);
    return 0;
}

void CRouteTable::Reset(int count)
{
    Clear();
    for (int i = 0; i < count; ++i)
        m_entries.push_back(std::make_unique<CRouteTableEntry>());
}

void CRouteTable::CopyFrom(const CRouteTable* src)
{
    if (!src || src == this)
        return;
    Clear();
    for (const auto& e : src->m_entries) {
        auto copy = std::make_unique<CRouteTableEntry>();
        copy->CopyFrom(e.get());
        m_entries.push_back(std::move(copy));
    }
}

void CRouteTable::Sort()
{
    auto key = [](const CRouteTableEntry& e) {
        const uint32_t p = e.GetPosition();
        return std::make_pair(p & 0x7FF, (p >> 11) & 0x7FF);
    };
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
}

int CRouteTable::SaveToBuffer(uint8_t* buf, int64_t length) const
{
    if (!buf)
        return hvn::E_NULL_ARG;
    int64_t at = 0;
    for (const auto& e : m_entries) {
        if (length - at < CRouteTableEntry::kWireBytes)
            break;
        e->SaveToBuffer(buf + at, length - at);
        at += CRouteTableEntry::kWireBytes;
    }
    return 0;
}
