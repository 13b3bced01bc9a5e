#pragma once
// The processors of one V-family device: one record per processor that
// detection found, keyed by processor index (ascending). Only AddDevice adds
// entries and only ClearDevices and the destructor remove them; look-ups
// never insert, and a look-up of an index not held gives the empty result
// (null, 0, an untouched buffer). No lock of its own: detection and readers
// are serialised by their callers (the device manager's lock, or the
// detecting thread).
//
// Terms: the processor index is the key (the target of the processor's
// frames, the "id" of IProcessorInfo); the position is the place of a
// processor in ascending index order (the "index" of IProcessorInfo).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "TQHVNDevice/IProcessorVInfo.h"
#include "processor/base/ProcessorInfo.h"
#include "processor/v/AnalyzeDetectInfo.h"

class CHwProcessorInfo;
struct SVScreenGroupList;

class CProcessorVInfo : public CProcessorInfo, public IProcessorVInfo {
public:
    CProcessorVInfo(const SDeviceLink& link, const uint8_t* detectData);
    // A V-family link of class 0 without a connection (tests and parsers).
    CProcessorVInfo();
    ~CProcessorVInfo() override;
    CProcessorVInfo(const CProcessorVInfo&) = delete;
    CProcessorVInfo& operator=(const CProcessorVInfo&) = delete;

    // --- IProcessorInfo (the operations IProcessorVInfo shares too) ---
    IProcessorVInfo* GetProcessorVInfo() override { return this; }
    void ClearDetectData() override { ClearDevices(); }
    bool IsValidIndex(int32_t position) override;
    bool IsDeviceExist(int32_t processor) override;
    uint8_t GetDeviceFlag(int32_t processor) override;
    int32_t GetDeviceCount() override { return GetCount(); }
    int32_t GetFamilyCapacity() override { return 80; }
    int32_t GetPortCount(int32_t position, int32_t raw) override;
    int32_t GetPortCountById(int32_t processor) override;
    bool IsPortOnline(int32_t position, int32_t port) override;
    double GetPortUsePercent(int32_t processor, int32_t width, int32_t height) override;
    void GetTypeName(int32_t reserved, char* text, int32_t* length) override;
    void GetTypeNameAndVersion(int32_t processor, char* text, int32_t* length) override;
    SPortArea GetPortArea(int32_t processor, int32_t port) override;
    int32_t GetIndexById(int32_t processor) override;
    int32_t GetIdByIndex(int32_t position) override;
    bool IsPortOnlineById(int32_t processor, int32_t port) override;
    void GetPortRect(int32_t processor, int32_t port, int32_t* left, int32_t* top, int32_t* right,
                     int32_t* bottom) override;
    // Whether every processor held has its common flag set (true when none is held).
    uint8_t GetCommonFlag(int32_t reserved) override;

    // --- IProcessorVInfo ---
    int32_t GetCount() override { return static_cast<int32_t>(m_processors.size()); }
    uint32_t GetCurrentScreenGroup(uint32_t processor) override;
    int32_t GetBoardSlotNumIndex(uint32_t processor, int32_t* slots, int32_t* count, int32_t boardClass) override;
    int32_t GetBoardVideoCount(uint32_t processor, int32_t slot) override;
    void GetHwTypeName(uint32_t processor, char* text, int32_t* length) override;
    int32_t GetFPGAVersionCount(uint32_t processor, int32_t slot) override;
    int32_t GetARMVersionCount(uint32_t processor, int32_t slot) override;
    void GetPortName(int32_t boardType, int32_t slotIndex, char* text, int32_t* length) override;
    uint8_t GetScreenLockState() override;
    const SVPortGroupRecord* GetPortGroupInfo(uint32_t processor) override;
    const SVBasicInfo* GetProcessorBasicInfo(uint32_t processor) override;
    const SBoardDescriptor* GetBoardMark(uint32_t processor, int32_t slot) override;
    const SNetPortRecord* GetNetPortInfoByAbsPortIndex(uint32_t processor, int32_t port) override;
    const SOutputPortRecord* GetOutputPortInfo(uint32_t processor, int32_t port) override;
    const SProgramVersionEntry* GetFPGAVersionInfo(uint32_t processor, int32_t slot, int32_t entry) override;
    const SProgramVersionEntry* GetARMVersionInfo(uint32_t processor, int32_t slot, int32_t entry) override;
    const SScreenGroupColor* GetScreenGroupColorInfo(uint32_t processor, int32_t group) override;
    const SScreenState* GetScreenStateInfo(uint32_t processor, int32_t group) override;
    const SScreenGroupOutputSplice* GetScreenGroupOutputSpliceInfo(uint32_t processor, int32_t group) override;
    const SVOtherInfo* GetProcessorOtherInfo(uint32_t processor) override;
    const SInputVideoName* GetInputVideoName(uint32_t processor, int32_t slot, int32_t input) override;
    const SInputVideoSignal* GetInputVideoSignalInfo(uint32_t processor, int32_t slot, int32_t input) override;
    const SInputVideoClip* GetInputVideoClipInfo(uint32_t processor, int32_t slot, int32_t input) override;
    const SInputVideoEdid* GetInputVideoEDIDInfo(uint32_t processor, int32_t slot, int32_t input) override;
    const SInputVideoSubtitle* GetInputVideoSubtitleInfo(uint32_t processor, int32_t slot, int32_t input) override;
    const SInputVideoLogo* GetInputVideoLogoInfo(uint32_t processor, int32_t slot, int32_t input) override;
    const SInputVideoColor* GetInputVideoColorInfo(uint32_t processor, int32_t slot, int32_t input) override;
    const SOutputVideoSignal* GetOutputVideoSignalInfo(uint32_t processor, int32_t slot, int32_t output) override;
    const SOutputVideoName* GetOutputVideoNameInfo(uint32_t processor, int32_t slot, int32_t output) override;
    int32_t GetIsEffectiveScene(uint32_t processor, int32_t group, int32_t scene) override;
    const char* GetScreenGroupSceneNameInfo(uint32_t processor, int32_t group, int32_t scene) override;
    const SScreenGroupSceneList* GetScreenGroupSceneTotalInfo(uint32_t processor, int32_t group) override;

    // --- the class's own look-ups (detection and the V operations) ---
    // 1 when a record was added, 0 when the index was already held.
    int32_t AddDevice(uint32_t processor);
    void ClearDevices();
    const SVRegularRecord* GetRegularInfo(uint32_t processor);
    const SVSimpleInfo* GetSimpleInfo(uint32_t processor);
    const SVNetInfo* GetNetInfo(uint32_t processor);
    const SVSyncInfo* GetVSyncInfo(uint32_t processor);
    uint32_t GetRegularInfoWord(uint32_t processor);
    uint8_t IsReachable(uint32_t processor);
    uint8_t IsInfoOnly(uint32_t processor);
    uint8_t IsBoardPresent(uint32_t processor, int32_t slot);
    int32_t GetBoardEntryCount(uint32_t processor, int32_t slot);
    const void* GetBoardEntry(uint32_t processor, int32_t slot, int32_t entry);
    int32_t GetScreenGroupCount(uint32_t processor);
    const SVScreenGroupList* GetScreenGroupListInfo(uint32_t processor);
    const SScreenGroupName* GetScreenGroupNameInfo(uint32_t processor, int32_t group);
    const SScreenGroupEDID* GetScreenGroupEDIDInfo(uint32_t processor, int32_t group);
    const SScreenGroupLogo* GetScreenGroupLogoInfo(uint32_t processor, int32_t group);
    const SScreenGroupSubtitle* GetScreenGroupSubtitleInfo(uint32_t processor, int32_t group);
    // 0xE0830258 when the processor holds no such group; 0 when the processor is not held.
    int32_t GetScreenGroupLayerCount(uint32_t processor, int32_t group);
    const SScreenGroupLayer* GetScreenGroupLayerInfo(uint32_t processor, int32_t group, int32_t layer);
    const SScreenGroupCuttingLine* GetScreenGroupCuttingLineInfo(uint32_t processor, int32_t group);
    int32_t GetScreenGroupOutputCount(uint32_t processor, int32_t group);
    const SScreenGroupOutputSignal* GetScreenGroupOutputSignalInfo(uint32_t processor, int32_t group,
                                                                   int32_t output);
    const SScreenGroupOutput* GetScreenGroupOutputNameInfo(uint32_t processor, int32_t group, int32_t output);
    int32_t GetScreenGroupSceneCount(uint32_t processor, int32_t group);
    // -1 for a scene not held (or above 127).
    int32_t GetScreenGroupSceneLayerCount(uint32_t processor, int32_t group, int32_t scene);
    const SScreenGroupLayer* GetScreenGroupSceneLayerInfo(uint32_t processor, int32_t group, int32_t scene,
                                                          int32_t layer);
    int32_t GetOtherInfoCount(uint32_t processor);
    // -1 (0xFFFFFFFF) past the end of the list.
    uint32_t GetOtherInfoValue(uint32_t processor, int32_t position);

    CHwProcessorInfo* FindHwProcessor(uint32_t processor);
    // The record of the lowest index held; null when none.
    CHwProcessorInfo* GetFirstHwProcessor();
    CAnalyzeDetectInfo& GetDetectAnalyser() { return m_analyser; }
    SInputVideoRecord* GetInputVideoRecord(uint32_t processor, int32_t slot, int32_t input);
    SOutputVideoRecord* GetOutputVideoRecord(uint32_t processor, int32_t slot, int32_t output);

    // The board or port text of a board type code and slot index ("Unknow" for a code not known).
    static std::string PortName(int32_t boardType, int32_t slotIndex);
    // Bounded copy of `text` into (buffer, *length): at most *length bytes,
    // the rest of them zero, no terminator when the text fills them; then
    // *length = the text's full length. Null pointers: nothing happens.
    static void CopyText(const std::string& text, char* buffer, int32_t* length);
    // The port speed code as gigabit per second.
    static double PortRate(uint8_t speedCode);

private:
    std::map<uint32_t, std::unique_ptr<CHwProcessorInfo>> m_processors;
    CAnalyzeDetectInfo m_analyser;
};
