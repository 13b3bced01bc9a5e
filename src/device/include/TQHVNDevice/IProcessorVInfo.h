#pragma once
// What the library knows about the processors of one V-family device: one
// record per processor that detection found, keyed by its processor index
// (the target number of its frames). Every look-up of an index that is not
// held gives the empty result (null, 0, an untouched buffer) and adds
// nothing. Records are borrowed: valid until the next detection clears the
// processor; never freed by the caller. Owned by the device set; never
// deleted through this interface. The operations IProcessorInfo also has
// keep its argument and result types, so one implementation serves both.
#include <cstdint>

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/ProcessorVRecords.h"

class IProcessorVInfo {
public:
    // Number of processors held.
    virtual int32_t GetCount() = 0;
    // Processor index at `position` (ascending index order); 0 past the end.
    virtual int32_t GetIdByIndex(int32_t position) = 0;
    virtual uint32_t GetCurrentScreenGroup(uint32_t processor) = 0;
    virtual uint8_t GetDeviceFlag(int32_t processor) = 0;
    // Load of one output port carrying width x height (1.0 = fully used).
    virtual double GetPortUsePercent(int32_t processor, int32_t width, int32_t height) = 0;
    // `raw` non-zero: the count as reported, without the port-mode halving.
    virtual int32_t GetPortCount(int32_t position, int32_t raw) = 0;
    virtual bool IsPortOnline(int32_t position, int32_t port) = 0;
    // Slot numbers of the present boards of `boardClass` (room for 64).
    virtual int32_t GetBoardSlotNumIndex(uint32_t processor, int32_t* slots, int32_t* count, int32_t boardClass) = 0;
    virtual int32_t GetBoardVideoCount(uint32_t processor, int32_t slot) = 0;
    // Texts: bounded copy of at most *length bytes, zero-filled, then
    // *length = the text's full length.
    virtual void GetTypeName(int32_t reserved, char* text, int32_t* length) = 0;
    virtual void GetHwTypeName(uint32_t processor, char* text, int32_t* length) = 0;
    virtual void GetTypeNameAndVersion(int32_t processor, char* text, int32_t* length) = 0;
    virtual int32_t GetFPGAVersionCount(uint32_t processor, int32_t slot) = 0;
    virtual int32_t GetARMVersionCount(uint32_t processor, int32_t slot) = 0;
    virtual void GetPortName(int32_t boardType, int32_t slotIndex, char* text, int32_t* length) = 0;
    virtual uint8_t GetScreenLockState() = 0;
    // x, y, width, height of the net port; all 0 when there is none.
    virtual SPortArea GetPortArea(int32_t processor, int32_t port) = 0;
    virtual const SVPortGroupRecord* GetPortGroupInfo(uint32_t processor) = 0;
    virtual const SVBasicInfo* GetProcessorBasicInfo(uint32_t processor) = 0;
    virtual const SBoardDescriptor* GetBoardMark(uint32_t processor, int32_t slot) = 0;
    virtual const SNetPortRecord* GetNetPortInfoByAbsPortIndex(uint32_t processor, int32_t port) = 0;
    virtual const SOutputPortRecord* GetOutputPortInfo(uint32_t processor, int32_t port) = 0;
    virtual const SProgramVersionEntry* GetFPGAVersionInfo(uint32_t processor, int32_t slot, int32_t entry) = 0;
    virtual const SProgramVersionEntry* GetARMVersionInfo(uint32_t processor, int32_t slot, int32_t entry) = 0;
    virtual const SScreenGroupColor* GetScreenGroupColorInfo(uint32_t processor, int32_t group) = 0;
    virtual const SScreenState* GetScreenStateInfo(uint32_t processor, int32_t group) = 0;
    virtual const SScreenGroupOutputSplice* GetScreenGroupOutputSpliceInfo(uint32_t processor, int32_t group) = 0;
    virtual const SVOtherInfo* GetProcessorOtherInfo(uint32_t processor) = 0;
    virtual const SInputVideoName* GetInputVideoName(uint32_t processor, int32_t slot, int32_t input) = 0;
    virtual const SInputVideoSignal* GetInputVideoSignalInfo(uint32_t processor, int32_t slot, int32_t input) = 0;
    virtual const SInputVideoClip* GetInputVideoClipInfo(uint32_t processor, int32_t slot, int32_t input) = 0;
    virtual const SInputVideoEdid* GetInputVideoEDIDInfo(uint32_t processor, int32_t slot, int32_t input) = 0;
    virtual const SInputVideoSubtitle* GetInputVideoSubtitleInfo(uint32_t processor, int32_t slot, int32_t input) = 0;
    virtual const SInputVideoLogo* GetInputVideoLogoInfo(uint32_t processor, int32_t slot, int32_t input) = 0;
    virtual const SInputVideoColor* GetInputVideoColorInfo(uint32_t processor, int32_t slot, int32_t input) = 0;
    virtual const SOutputVideoSignal* GetOutputVideoSignalInfo(uint32_t processor, int32_t slot, int32_t output) = 0;
    virtual const SOutputVideoName* GetOutputVideoNameInfo(uint32_t processor, int32_t slot, int32_t output) = 0;
    virtual int32_t GetIsEffectiveScene(uint32_t processor, int32_t group, int32_t scene) = 0;
    // The scene's 64-byte name text (not necessarily terminated).
    virtual const char* GetScreenGroupSceneNameInfo(uint32_t processor, int32_t group, int32_t scene) = 0;
    virtual const SScreenGroupSceneList* GetScreenGroupSceneTotalInfo(uint32_t processor, int32_t group) = 0;

protected:
    ~IProcessorVInfo() = default;
};
