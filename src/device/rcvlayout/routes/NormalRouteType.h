#pragma once
// One route type: the size, scan and data length of one kind of driven area
// and the routes that cover it.
#include "rcvlayout/routes/NormalRoute.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNormalRouteType {
public:
    static constexpr int kHeaderBytes = 92;
    static constexpr int kExtraBytes = 32;

    CNormalRouteType() = default;
    ~CNormalRouteType() { ClearRoutes(); }
    CNormalRouteType(const CNormalRouteType&) = delete;
    CNormalRouteType& operator=(const CNormalRouteType&) = delete;

    int GetType() const { return m_type; }
    void SetType(int v) { m_type = v; }
    int GetRouteCount() const { return m_routeCount; }
    void SetRouteCount(int v) { m_routeCount = v; }
    int GetScan() const { return m_scan; }
    void SetScan(int v) { m_scan = v; }
    int GetModuleCols() const { return m_moduleCols; }
    void SetModuleCols(int v) { m_moduleCols = v; }
    int GetModuleRows() const { return m_moduleRows; }
    void SetModuleRows(int v) { m_moduleRows = v; }
    int GetDataLength() const { return m_dataLength; }
    void SetDataLength(int v) { m_dataLength = v; }
    void SetExtraData(const uint8_t* bytes, int length);
    void GetExtraData(uint8_t* bytes, int length) const;
    const uint8_t* Reserved() const { return m_reserved; }

    void ClearRoutes() { m_routes.clear(); }
    // Routes held (the route count field is kept apart).
    int GetHeldRouteCount() const { return int(m_routes.size()); }
    CNormalRoute* GetRoute(int index) const;
    void CreateRoutes(int count, int scan);
    void CopyFrom(const CNormalRouteType* src);
    void ChangeDirection(int code);

    int64_t GetSize() const;
    int SaveToBuffer(uint8_t* buf, int64_t room) const;
    int LoadFromBuffer(const uint8_t* bytes, int64_t room);

private:
    int32_t m_type = 0;
    int32_t m_routeCount = 1;
    int32_t m_scan = 16;
    int32_t m_moduleCols = 16;
    int32_t m_moduleRows = 16;
    int32_t m_dataLength = 16;
    uint8_t m_extra[kExtraBytes] = {};
    uint8_t m_reserved[32] = {};
    std::vector<std::unique_ptr<CNormalRoute>> m_routes;
};

// Route types ordered by type (Add sorts; loading keeps the stored order).
class CNormalRouteTypeList {
public:
    void Clear() { m_types.clear(); }
    int GetCount() const { return int(m_types.size()); }
    CNormalRouteType* GetAt(int pos) const;
    CNormalRouteType* FindByType(int type) const;
    int GetFreeType() const;
    void Add(const CNormalRouteType* type);
    void RemoveByType(int type);
    void SortByType();
    void SetExtraData(int type, const uint8_t* bytes, int length);
    void ChangeDirection(int code);
    void CopyFrom(const CNormalRouteTypeList* src);

    int64_t GetSize() const;
    int SaveToBuffer(uint8_t* buf, int64_t room) const;
    int LoadFromBuffer(const uint8_t* bytes, int count, int64_t room);

private:
    std::vector<std::unique_ptr<CNormalRouteType>> m_types;
};
