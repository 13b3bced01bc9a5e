#include "rcvlayout/routes/NormalRoute.h"

#include "rcvlayout/routes/RouteImage.h"

#include "tqcommon/WideMath.h"

#include <cstring>

SRouteRect TurnRect(const SRouteRect& r, int code, int W, int H)
{
    switch (code) {
    case 1: return {tq::SatInt(int64_t(H) - r.y - r.height), r.x, r.height, r.width};
    case 2: return {tq::SatInt(int64_t(W) - r.x - r.width), tq::SatInt(int64_t(H) - r.y - r.height), r.width, r.height};
    case 3: return {r.y, tq::SatInt(int64_t(W) - r.x - r.width), r.height, r.width};
    case 4: return {tq::SatInt(int64_t(W) - r.x - r.width), r.y, r.width, r.height};
    default: return r;
    }
}

void CNormalRoute::CopyFrom(const CNormalRoute* src)
{
    if (!src || src == this)
        return;
    m_index = src->m_index;
    m_dataLength = src->m_dataLength;
    std::memcpy(m_spare, src->m_spare, sizeof m_spare);
    m_area = src->m_area;
    m_scanCount = src->m_scanCount;
    std::memset(m_reserved, 0, sizeof m_reserved);
    m_route.CopyFrom(src->m_route, m_dataLength);
    m_scan.CopyFrom(src->m_scan, m_scanCount);
}

int64_t CNormalRoute::GetSize() const
{
    const int64_t n = m_dataLength > 0 ? m_dataLength : 0;
    const int64_t s = m_scanCount > 0 ? m_scanCount : 0;
    return kHeaderBytes + 4 * (n + s);
}

int CNormalRoute::SaveToBuffer(uint8_t* buf, int64_t room) const
{
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_index);
    w.Field(m_dataLength);
    for (int32_t v : m_spare)
        w.Field(v);
    WriteRect(w, m_area);
    w.Field(m_scanCount);
    w.Bytes(m_reserved, sizeof m_reserved);
    w.Field(m_route.At(0).word);
    w.Field(m_scan.At(0).word);
    WritePixels(w, m_route, m_dataLength);
    WritePixels(w, m_scan, m_scanCount);
    return 0;
}

int CNormalRoute::LoadFromBuffer(const uint8_t* bytes, int64_t room, int defaultScan)
{
    tq::RoomClampedReader r(bytes, room);
    r.Field(m_index);
    r.Field(m_dataLength);
    for (int32_t& v : m_spare)
        r.Field(v);
    ReadRect(r, m_area);
    r.Field(m_scanCount);
    if (m_scanCount <= 0)
        m_scanCount = defaultScan;
    r.Bytes(m_reserved, sizeof m_reserved);
    r.Skip(8);
    // Counts are taken only as far as the bytes that follow can hold them.
    m_dataLength = EntriesPresent(r, m_dataLength);
    ReadPixels(r, m_route, m_dataLength);
    m_scanCount = EntriesPresent(r, m_scanCount);
    ReadPixels(r, m_scan, m_scanCount);
    return RectInLayout(m_area) ? 0 : hvn::E_MALFORMED;
}

static void TurnEntries(CPixelOffsetArray& arr, int count, int code, int w0, int h0)
{
    SPixelOffset* data = arr.Data();
    if (count <= 0 || !data)
        return;
    const int n = count < arr.Size() ? count : arr.Size();
    for (int i = 0; i < n; ++i) {
        SPixelOffset& p = data[i];
        if (!p.IsOrdinary())
            continue;
        const int row = p.Row();
        const int col = p.Column();
        switch (code) {
        case 1: p.SetRowColumn(col, h0 - 1 - row); break;
        case 2: p.SetRowColumn(h0 - 1 - row, w0 - 1 - col); break;
        case 3: p.SetRowColumn(w0 - 1 - col, row); break;
        case 4: p.SetRowColumn(row, w0 - 1 - col); break;
        default: break;
        }
    }
}

void CNormalRoute::ChangeDirection(int code, int typeCols, int typeRows)
{
    if (code < 1 || code > 4)
        return;
    const int w0 = m_area.width;
    const int h0 = m_area.height;
    m_area = TurnRect(m_area, code, typeCols, typeRows);
    TurnEntries(m_route, m_dataLength, code, w0, h0);
    TurnEntries(m_scan, m_scanCount, code, w0, h0);
}
