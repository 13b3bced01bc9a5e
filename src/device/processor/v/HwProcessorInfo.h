#pragma once
// What the library knows about one processor of a V-family device: its
// processor-level information, its board list as reported with one board
// object per listed slot of class 1 to 5, and its screen-group list. Filled
// by the reply-block parsers; read through the getters, which never add a
// map entry. Records handed out stay valid until boards or groups are
// rebuilt or the record goes.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TQHVNDevice/ProcessorVRecords.h"
#include "processor/v/DeviceRegularInfo.h"

class CBoardInfo;
class CScreenGroupInfo;
struct SVPortListEntry;

// The screen-group list as the group-list block last gave it.
struct SVScreenGroupList {
    uint32_t count = 0;
    uint32_t current = 0;
    bool hasNumbers = false;      // no list arrived yet
    std::vector<uint8_t> numbers; // one byte a group
};

// One entry of the board list as the processor reports it.
struct SVBoardListEntry {
    uint32_t boardClass;
    uint32_t boardType;
    uint32_t boardVariant;
    uint8_t present;
    uint32_t slot;
};

// The four bytes a board-level query names its board by.
struct SVBoardAddress {
    uint16_t slot;
    uint8_t boardType;
    uint8_t boardVariant;
};

class CHwProcessorInfo {
public:
    static constexpr int32_t kMaxBoards = 128;
    static constexpr int32_t kMaxSlotsOut = 64;
    static constexpr size_t kBoardRecordSize = 6;

    CHwProcessorInfo();
    virtual ~CHwProcessorInfo();
    CHwProcessorInfo(const CHwProcessorInfo&) = delete;
    CHwProcessorInfo& operator=(const CHwProcessorInfo&) = delete;

    // Processor-level information.
    virtual uint8_t IsReachable() { return m_regular.reachable; }
    void SetReachable(bool reachable) { m_regular.reachable = reachable ? 1 : 0; }
    virtual uint8_t IsInfoOnly() { return m_regular.infoOnly; }
    virtual uint8_t GetRegularFlag() { return m_regular.flag; }
    virtual uint8_t GetOutputVideoMark() { return m_regular.basic.outputVideoMark; }
    virtual SVRegularRecord* GetRegularInfo() { return &m_regular.regular; }
    virtual SVSimpleInfo* GetSimpleInfo() { return &m_regular.simple; }
    virtual SVBasicInfo* GetProcessorBasicInfo() { return &m_regular.basic; }
    virtual SVNetInfo* GetNetInfo() { return &m_regular.net; }
    virtual SVSyncInfo* GetVSyncInfo() { return &m_regular.vsync; }
    virtual SVPortGroupRecord* GetPortGroupInfo() { return &m_regular.portGroups; }
    virtual SVExtraInfo* GetExtraInfo() { return &m_regular.extra; }
    SVRegularExtraInfo* GetRegularExtraInfo() { return &m_regular.regularExtra; }
    virtual uint32_t GetRegularInfoWord() { return m_regular.regular.words[1]; }
    // Model name and the version text " %d.%2d".
    virtual std::string GetHwTypeName();
    SRegularInfo& Regular() { return m_regular; }
    virtual SVOtherInfo* GetProcessorOtherInfo() { return &m_other.Options(); }
    virtual int32_t GetOtherInfoCount() { return m_other.GetCount(); }
    virtual uint32_t GetOtherInfoValue(int32_t position) { return m_other.GetValue(position); }

    // Boards.
    virtual uint8_t IsBoardPresent(int32_t slot);
    virtual int32_t GetFPGAVersionCount(int32_t slot);
    virtual const SProgramVersionEntry* GetFPGAVersionInfo(int32_t slot, int32_t entry);
    virtual int32_t GetARMVersionCount(int32_t slot);
    virtual const SProgramVersionEntry* GetARMVersionInfo(int32_t slot, int32_t entry);
    virtual int32_t GetBoardEntryCount(int32_t slot);
    virtual const void* GetBoardEntry(int32_t slot, int32_t position);
    // Present boards of class 1 to 5 (7: any class), ascending slot, at most
    // 64. 0xE0830001 when an out pointer is missing.
    virtual int32_t GetBoardSlotNumIndex(int32_t* slots, int32_t* count, int32_t boardClass);
    virtual const SBoardDescriptor* GetBoardMark(int32_t slot);
    virtual int32_t GetBoardVideoCount(int32_t slot);
    virtual void GetBoardList(std::vector<SVBoardListEntry>& out);
    virtual SInputVideoName* GetInputVideoName(int32_t slot, int32_t input);
    virtual SInputVideoSignal* GetInputVideoSignalInfo(int32_t slot, int32_t input);
    virtual SInputVideoClip* GetInputVideoClipInfo(int32_t slot, int32_t input);
    virtual SInputVideoEdid* GetInputVideoEDIDInfo(int32_t slot, int32_t input);
    virtual SInputVideoSubtitle* GetInputVideoSubtitleInfo(int32_t slot, int32_t input);
    virtual SInputVideoLogo* GetInputVideoLogoInfo(int32_t slot, int32_t input);
    virtual SInputVideoColor* GetInputVideoColorInfo(int32_t slot, int32_t input);
    // Every list entry's slot, present or not (room for 128).
    virtual int32_t GetAllBoardSlots(int32_t* slots, int32_t* count);
    virtual SInputVideoBalance* GetInputVideoBalanceInfo(int32_t slot, int32_t input);
    virtual SInputVideoExtA* GetInputVideoExtAInfo(int32_t slot, int32_t input);
    virtual SInputVideoExtB* GetInputVideoExtBInfo(int32_t slot, int32_t input);
    virtual SInputVideoExtC* GetInputVideoExtCInfo(int32_t slot, int32_t input);
    virtual SOutputVideoSignal* GetOutputVideoSignalInfo(int32_t slot, int32_t output);
    virtual SOutputVideoName* GetOutputVideoNameInfo(int32_t slot, int32_t output);
    virtual SNetPortRecord* GetNetPortInfoByAbsPortIndex(int32_t absPort);
    virtual SOutputPortRecord* GetOutputPortInfo(int32_t port);
    virtual uint8_t IsPortOnlineById(int32_t absPort);

    bool HasBoard(int32_t slot) { return FindBoard(slot) != nullptr; }
    CBoardInfo* FindBoard(int32_t slot);
    // 0xE0810120 when no list entry has the slot.
    int32_t GetBoardAddress(int32_t slot, SVBoardAddress* address);
    // Appends the present entries of class 4 (kind 4), 5 (kind 5) or any
    // class but 0 (kind 7).
    void ListBoards(std::vector<SVBoardListEntry>& out, int32_t kind);
    // `count` 6-byte board records; a null array or more than 128 changes nothing.
    void SetBoardList(const uint8_t* records, int32_t count);
    void RebuildBoards();
    void AddOrUpdateBoard(const SBoardDescriptor& descriptor);
    void ClearBoards();
    bool BoardListChanged() const { return m_boardListChanged != 0; }
    // Hands a board-type list element to every present board of its type.
    int32_t DeliverTypeList(const SVPortListEntry& entry);
    SInputVideoRecord* GetInputVideoRecord(int32_t slot, int32_t input);
    SOutputVideoRecord* GetOutputVideoRecord(int32_t slot, int32_t output);

    // Screen groups.
    virtual void GetScreenGroupNumbers(std::vector<int32_t>& out);
    virtual int32_t GetScreenGroupCount() { return static_cast<int32_t>(m_groups.size()); }
    virtual uint32_t GetCurrentScreenGroup() { return m_groupList.current; }
    virtual const SVScreenGroupList* GetScreenGroupListInfo() { return &m_groupList; }
    virtual SScreenGroupName* GetScreenGroupNameInfo(int32_t group);
    virtual SScreenGroupEDID* GetScreenGroupEDIDInfo(int32_t group);
    virtual SScreenGroupLogo* GetScreenGroupLogoInfo(int32_t group);
    virtual SScreenGroupSubtitle* GetScreenGroupSubtitleInfo(int32_t group);
    virtual SScreenGroupColor* GetScreenGroupColorInfo(int32_t group);
    virtual SScreenGroupOutputSplice* GetScreenGroupOutputSpliceInfo(int32_t group);
    virtual SScreenGroupCuttingLine* GetScreenGroupCuttingLineInfo(int32_t group);
    virtual SScreenState* GetScreenStateInfo(int32_t group);
    // 0xE0830258 when the group is not held.
    virtual int32_t GetScreenGroupLayerCount(int32_t group);
    virtual SScreenGroupLayer* GetScreenGroupLayerInfo(int32_t group, int32_t layer);
    virtual int32_t GetScreenGroupOutputCount(int32_t group);
    virtual SScreenGroupOutput* GetScreenGroupOutputNameInfo(int32_t group, int32_t output);
    virtual SScreenGroupOutputSignal* GetScreenGroupOutputSignalInfo(int32_t group, int32_t output);
    virtual SScreenGroupExtraInfo1* GetScreenGroupExtraInfo1(int32_t group);
    virtual int32_t GetScreenGroupSceneCount(int32_t group);
    virtual uint8_t GetIsEffectiveScene(int32_t group, int32_t scene);
    virtual uint8_t GetScreenGroupSceneColorFlag(int32_t group, int32_t scene);
    virtual const char* GetScreenGroupSceneNameInfo(int32_t group, int32_t scene);
    virtual SScreenGroupCuttingLine* GetScreenGroupSceneCuttingLineInfo(int32_t group, int32_t scene);
    virtual SScreenGroupColorBlock* GetScreenGroupSceneColorInfo(int32_t group, int32_t scene);
    virtual int32_t GetScreenGroupSceneLayerCount(int32_t group, int32_t scene);
    virtual SScreenGroupLayer* GetScreenGroupSceneLayerInfo(int32_t group, int32_t scene, int32_t layer);

    bool HasScreenGroup(int32_t group) { return FindScreenGroup(group) != nullptr; }
    CScreenGroupInfo* FindScreenGroup(int32_t group);
    // Takes the list; when it differs from the held one the groups are made
    // anew. 0xE0830001 without numbers.
    int32_t SetScreenGroupList(uint32_t count, uint32_t current, const uint8_t* numbers);
    // 0xE0830249 when no list arrived yet.
    int32_t CreateScreenGroups();
    void ClearScreenGroups();
    void ClearScreenGroupsIfAny();
    // 0xE0830244 when the group is not held.
    int32_t ClearScreenGroupLayers(int32_t group);
    SScreenGroupSceneList* GetScreenGroupSceneTotalInfo(int32_t group);
    bool ScreenGroupListChanged() const { return m_groupListChanged != 0; }

private:
    const SVBoardListEntry* FindListEntry(int32_t slot) const;

    CDeviceRegularInfo m_regular;
    CDeviceOtherInfo m_other;
    std::vector<SVBoardListEntry> m_boardList;
    std::map<int32_t, std::unique_ptr<CBoardInfo>> m_boards;
    std::mutex m_boardListMutex;
    SVScreenGroupList m_groupList;
    std::map<int32_t, std::unique_ptr<CScreenGroupInfo>> m_groups;
    std::mutex m_groupMutex;
    uint8_t m_groupListChanged = 1;
    uint8_t m_boardListChanged = 1;
};
