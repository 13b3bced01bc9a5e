#pragma once
// One route of a route type: for the area that one data output drives, the
// pixel of every data position at scan line 0 (route array) and the pixel of
// data position 0 at every scan line (scan array).
#include "rcvlayout/routes/PixelOffset.h"

#include <cstdint>

class CNormalRoute {
public:
    static constexpr int kHeaderBytes = 92;

    int GetIndex() const { return m_index; }
    void SetIndex(int v) { m_index = v; }
    int GetDataLength() const { return m_dataLength; }
    void SetDataLength(int v) { m_dataLength = v; }
    int GetScanCount() const { return m_scanCount; }
    void SetScanCount(int v) { m_scanCount = v; }
    SRouteRect GetArea() const { return m_area; }
    void SetArea(const SRouteRect& area) { m_area = area; }
    int GetSpare(int i) const { return i >= 0 && i < 3 ? m_spare[i] : 0; }
    void SetSpare(int i, int v)
    {
        if (i >= 0 && i < 3)
            m_spare[i] = v;
    }

    SPixelOffset* GetRouteData() { return m_route.Data(); }
    SPixelOffset* GetScanData() { return m_scan.Data(); }
    const CPixelOffsetArray& RouteArray() const { return m_route; }
    const CPixelOffsetArray& ScanArray() const { return m_scan; }
    void AllocRouteData(int count) { m_route.Alloc(count); }
    void AllocScanData(int count) { m_scan.Alloc(count); }
    void FreeData()
    {
        m_route.Free();
        m_scan.Free();
    }

    void CopyFrom(const CNormalRoute* src);
    int64_t GetSize() const;
    int SaveToBuffer(uint8_t* buf, int64_t room) const;
    int LoadFromBuffer(const uint8_t* bytes, int64_t room, int defaultScan);
    void ChangeDirection(int code, int typeCols, int typeRows);

    const uint8_t* Reserved() const { return m_reserved; }

private:
    int32_t m_index = 0;
    int32_t m_dataLength = 0;
    int32_t m_spare[3] = {0, -1, 0};
    SRouteRect m_area;
    int32_t m_scanCount = 1;
    uint8_t m_reserved[44] = {};
    CPixelOffsetArray m_route;
    CPixelOffsetArray m_scan;
};
