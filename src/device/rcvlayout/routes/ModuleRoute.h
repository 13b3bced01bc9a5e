#pragma once
// What the multi-module data derives from its route types and data groups:
// module routes (a copy of one route with its two numbers), module infos (one
// per distinct module type) and the route table (one 6-byte entry per card
// output, big-endian on the card).
#include "rcvlayout/routes/PixelOffset.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNormalRoute;

class CModuleRoute {
public:
    int GetType() const { return m_type; }
    void SetType(int v) { m_type = v; }
    int GetRouteIndex() const { return m_routeIndex; }
    void SetRouteIndex(int v) { m_routeIndex = v; }
    int GetDataLength() const { return m_dataLength; }
    void SetDataLength(int v) { m_dataLength = v; }
    int GetScanCount() const { return m_scanCount; }
    void SetScanCount(int v) { m_scanCount = v; }
    int GetWidth() const { return m_width; }
    void SetWidth(int v) { m_width = v; }
    int GetHeight() const { return m_height; }
    void SetHeight(int v) { m_height = v; }
    int GetRouteNumber() const { return m_routeNumber; }
    void SetRouteNumber(int v) { m_routeNumber = v; }
    int GetModuleType() const { return m_moduleType; }
    void SetModuleType(int v) { m_moduleType = v; }
    int GetFlags() const { return m_flags; }
    bool IsUsed() const { return m_flags & 1; }
    void SetUsed(bool on) { m_flags = on ? (m_flags | 1) : (m_flags & ~1); }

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

    void InitFromRoute(int type, const CNormalRoute* route);
    void CopyFrom(const CModuleRoute* src);
    bool IsSameRoute(const CModuleRoute* other) const;
    void Normalise();

private:
    int32_t m_type = 0;
    int32_t m_routeIndex = 0;
    int32_t m_dataLength = 0;
    int32_t m_scanCount = 1;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_routeNumber = 0;
    int32_t m_moduleType = 0;
    int32_t m_flags = 0;
    CPixelOffsetArray m_route;
    CPixelOffsetArray m_scan;
};

class CModuleRouteList {
public:
    void Clear() { m_routes.clear(); }
    int GetCount() const { return int(m_routes.size()); }
    CModuleRoute* GetAt(int pos) const
    {
        return pos >= 0 && pos < GetCount() ? m_routes[size_t(pos)].get() : nullptr;
    }
    void Add(const CModuleRoute* route);
    CModuleRoute* Find(int type, int routeIndex) const;
    // Numbers equal routes alike, 0, 1, 2 ... in order of first appearance:
    // into the route number, or (used only) into the module type.
    void Number(bool usedOnly);
    void NormaliseAll();
    void CopyFrom(const CModuleRouteList* src);

private:
    std::vector<std::unique_ptr<CModuleRoute>> m_routes;
};

class CMultiModuleInfo {
public:
    int GetModuleType() const { return m_moduleType; }
    void SetModuleType(int v) { m_moduleType = v; }
    int GetDataLength() const { return m_dataLength; }
    void SetDataLength(int v) { m_dataLength = v; }
    int GetScanCount() const { return m_scanCount; }
    void SetScanCount(int v) { m_scanCount = v; }
    int GetWidth() const { return m_width; }
    void SetWidth(int v) { m_width = v; }
    int GetHeight() const { return m_height; }
    void SetHeight(int v) { m_height = v; }
    uint8_t GetFlags() const { return m_flags; }
    bool IsValid() const { return m_flags & 1; }
    void SetValid(bool on) { m_flags = on ? uint8_t(m_flags | 1) : uint8_t(m_flags & ~1); }
    SPixelOffset* GetRouteData() { return m_route.Data(); }
    SPixelOffset* GetScanData() { return m_scan.Data(); }
    int64_t GetRouteDataSize() const { return 4 * int64_t(m_dataLength); }
    int64_t GetScanDataSize() const { return 4 * int64_t(m_scanCount); }
    // Entries of the route array that hold a pixel.
    int GetValidRouteLength() const;

    void InitFromModuleRoute(const CModuleRoute* route);
    void CopyFrom(const CMultiModuleInfo* src);
    int FillModuleData(uint8_t* buf, int64_t length) const;
    int FillModuleRoute(int sendType, int routeLength, int channels, uint8_t* buf, int64_t length) const;

private:
    int32_t m_moduleType = 0;
    int32_t m_dataLength = 0;
    int32_t m_scanCount = 0;
    uint8_t m_flags = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    CPixelOffsetArray m_route;
    CPixelOffsetArray m_scan;
};

class CMultiModuleInfoList {
public:
    void Clear() { m_infos.clear(); }
    int GetCount() const { return int(m_infos.size()); }
    CMultiModuleInfo* GetAt(int pos) const
    {
        return pos >= 0 && pos < GetCount() ? m_infos[size_t(pos)].get() : nullptr;
    }
    void Add(const CMultiModuleInfo* info);
    CMultiModuleInfo* FindByModuleType(int moduleType) const;
    int GetValidCount() const;
    int GetMaxWidth() const;
    int GetMaxHeight() const;
    int GetMaxScan() const;
    int GetMaxRouteLength() const;
    int GetMaxValidRouteLength() const;
    int FillModuleData(int moduleType, uint8_t* buf, int64_t length) const;
    int FillModuleRoute(int sendType, int moduleType, int channels, uint8_t* buf, int64_t length) const;
    void CopyFrom(const CMultiModuleInfoList* src);

private:
    std::vector<std::unique_ptr<CMultiModuleInfo>> m_infos;
};

class CRouteTableEntry {
public:
    static constexpr uint32_t kDefaultPosition = 0x003FFFFF;
    static constexpr int kWireBytes = 6;

    uint8_t GetOutput() const { return m_output; }
    void SetOutput(uint8_t v) { m_output = v; }
    uint32_t GetPosition() const { return m_position; }
    void SetPosition(uint32_t v) { m_position = v; }
    void CopyFrom(const CRouteTableEntry* src);
    int GetSize() const { return kWireBytes; }
    int SaveToBuffer(uint8_t* buf, int64_t length) const;

private:
    uint8_t m_output = 0xFF;
    uint8_t m_spare = 0;
    uint32_t m_position = kDefaultPosition;
};

class CRouteTable {
public:
    void Clear() { m_entries.clear(); }
    int GetCount() const { return int(m_entries.size()); }
    CRouteTableEntry* GetAt(int pos) const
    {
        return pos >= 0 && pos < GetCount() ? m_entries[size_t(pos)].get() : nullptr;
    }
    void Reset(int count);
    void CopyFrom(const CRouteTable* src);
    // By row, then column, ascending; default entries (row and column 2047) last.
    void Sort();
    int SaveToBuffer(uint8_t* buf, int64_t length) const;

private:
    std::vector<std::unique_ptr<CRouteTableEntry>> m_entries;
};
