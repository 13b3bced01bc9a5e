/*
 * Declares the one object that owns a cabinet's five lists. Two of them, route types and data
 * groups, are the source that is edited and saved; the other three are worked out from them and
 * are not part of the saved image. A newly constructed object has none of the lists yet, so the
 * list getters return null at that point just as they do after Release. Pointers handed out stay
 * owned by this object, and callers must not delete them.
 */
#pragma once
// A cabinet whose receiving card drives modules of up to four kinds: the
// route types the modules follow, the data groups that place them and assign
// their routes to outputs, and what is derived from both (module routes,
// module infos, the route table) for the card images.
#include "rcvlayout/routes/ModuleRoute.h"
#include "rcvlayout/routes/NormalDataGroup.h"
#include "rcvlayout/routes/NormalRouteType.h"

#include <cstdint>
#include <memory>

class CMultiModuleData {
public:
    // A 2-bit field holds the values 0 to 3, which is four kinds. A fifth kind, number 4 or binary
    // 100, would be cut to 0 and look like the first, so raising this limit also needs a wider
    // field in the route table.
    static constexpr int kMaxModuleKinds = 4;

    CMultiModuleData() = default;
    // The unique_ptr members could not be copied member by member anyway, so duplicating goes
    // through CopyFrom. Declaring these also suppresses the implicit moves, which means the object
    // has to be passed by pointer or reference.
    CMultiModuleData(const CMultiModuleData&) = delete;
    CMultiModuleData& operator=(const CMultiModuleData&) = delete;

    // Life and copying.
    void Reset();
    void Release();
    void Clear();
    void CopyFrom(const CMultiModuleData* src);
    // Stores the number and touches nothing else: items already assigned to a higher output keep
    // that assignment until they are unassigned separately.
    void SetOutputCount(int v) { m_outputCount = v; }
    int GetOutputCount() const { return m_outputCount; }
    void SetChannelCount(int v) { m_channelCount = v; }
    int GetChannelCount() const { return m_channelCount; }
    // An index other than 0 or 1 reads as 0, so the result alone does not tell a bad index from a
    // stored zero. The setter ignores such an index.
    uint8_t GetSpareByte(int i) const { return i >= 0 && i < 2 ? m_spare[i] : 0; }
    void SetSpareByte(int i, uint8_t v)
    {
        if (i >= 0 && i < 2)
            m_spare[i] = v;
    }

    // Route types.
    int GetRouteTypeCount() const;
    CNormalRouteType* GetRouteType(int pos) const;
    CNormalRouteType* FindRouteType(int type) const;
    int GetFreeRouteType() const;
    void AddRouteType(const CNormalRouteType* type);
    void RemoveRouteType(int type);
    void ClearRouteTypes();
    void SetRouteTypeExtraData(int type, const uint8_t* bytes, int length);
    static void CopyRouteType(CNormalRouteType* dst, const CNormalRouteType* src);

    // Data groups.
    int GetDataGroupCount() const;
    CNormalDataGroup* GetDataGroup(int group) const;
    CNormalDataGroupItem* GetDataGroupItem(int group, int item) const;
    void DealNormalDataGroup(int type, int x0, int y0, int rows, int cols);
    void InitDataGroup(CNormalDataGroup* group, const CNormalRouteType* type);
    void ResetFromRouteType(const CNormalRouteType* type);
    void AddDataGroup(const CNormalDataGroup* group);
    void CopyDataGroup(CNormalDataGroup* dst, const CNormalDataGroup* src);
    void RemoveDataGroup(int group);
    void RemoveDataGroupsOfRouteType(int type);
    void ClearDataGroups();
    void RenumberDataGroups();
    void SetGroupItemOutput(int group, int item, int output);
    void SetGroupRouteType(int group, int type);
    void SetDataGroupRect(int group, const SRouteRect& r);
    void SetDataGroupX(int group, int x);
    void SetDataGroupY(int group, int y);
    void GetItemRect(int group, int item, SRouteRect& out) const;
    void GetDataGroupRange(int& width, int& height) const;
    int GetDataGroupTotal() const;
    int GetFreeOutput() const;
    void UnassignAbove(int output);
    bool AreAllAssigned() const;
    bool IsOutputUsed(int output) const;
    bool HasSelectedUnassigned() const;
    bool HasUnassigned(int group) const;
    bool HasAssigned() const;
    void SelectAll();
    void DeselectAll();
    bool AreAllSelected() const;
    bool SelectInRect(int left, int top, int right, int bottom);
    bool IsDataGroupSelected(int group) const;
    bool IsItemSelected(int group, int item) const;
    int GetSelectedCount() const;
    int GetSelectedItemCount() const;
    int AlignSelected(int edge);
    int StackSelectedVertically();
    int StackSelectedHorizontally();

    // Image: the route-type list, then the valid data groups; no counts.
    int64_t GetBufferLength() const;
    int SaveToBuffer(uint8_t* buf) const;
    // Both counts have to be kept by the caller beside the image, because the bytes alone do not
    // tell how many route types come before the first data group.
    int LoadFromBuffer(const uint8_t* bytes, int routeTypeCount, int groupCount, int64_t length);

    // Derived data and card images.
    int UpdateModules();
    int BuildModules();
    void BuildModuleRoutes();
    void LinkItems(bool moduleTypePass);
    void NumberUsedModuleRoutes();
    void BuildModuleInfos();
    void InitModuleRoute(CModuleRoute* moduleRoute, const CNormalRoute* route) const;
    void RebuildRouteTable();
    void ClearRouteTable();
    void ResetRouteTable();
    void FillRouteTableEntries();
    void SortRouteTable();
    int FillRouteTable(uint8_t* buf, int64_t length) const;
    int FillModuleData(int moduleType, uint8_t* buf, int64_t length) const;
    int FillModuleRoute(int sendType, int moduleType, uint8_t* buf, int64_t length) const;
    int GetValidModuleCount() const;
    int GetMaxModuleWidth() const;
    int GetMaxModuleHeight() const;
    int GetMaxModuleScan() const;
    int GetMaxRouteLength() const;
    int GetMaxValidRouteLength() const;

    // Derived lists, borrowed (null after Release).
    CModuleRouteList* GetModuleRoutes() const { return m_moduleRoutes.get(); }
    CMultiModuleInfoList* GetModuleInfos() const { return m_moduleInfos.get(); }
    CRouteTable* GetRouteTable() const { return m_routeTable.get(); }

    // Rotation.
    static int GetModuleRotation(int code);
    static int RotationCodeFromDegrees(int degrees);
    int RotateModules(int oldCode, int newCode);

private:
    // True when the five lists exist together. Code that works across lists needs this check
    // first, since default construction leaves each pointer null.
    bool HasAllLists() const { return m_routeTypes && m_dataGroups && m_moduleInfos && m_routeTable && m_moduleRoutes; }
    // Card images refuse while the last update found more module kinds than
    // the route table's 2-bit field can tell apart.
    int ImageRefusal() const;

    int32_t m_outputCount = 0;
    int32_t m_channelCount = 0;
    uint8_t m_spare[2] = {};
    // Describes the last update, not the present lists, so it changes with the next update and not
    // with an edit.
    bool m_tooManyKinds = false;
    std::unique_ptr<CNormalRouteTypeList> m_routeTypes;
    std::unique_ptr<CNormalDataGroupList> m_dataGroups;
    // From here on the lists hold derived data: loading an image brings no bytes for them, and
    // they have to be built from the two lists above.
    std::unique_ptr<CMultiModuleInfoList> m_moduleInfos;
    std::unique_ptr<CRouteTable> m_routeTable;
    std::unique_ptr<CModuleRouteList> m_moduleRoutes;
};
