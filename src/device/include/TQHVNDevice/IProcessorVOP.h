#pragma once
// Operations on the processors of one V-family device. A processor is named
// by its processor index; list-addressed operations take an array of
// indexes and a count, where the single entry -1 means every processor of
// the device. Every operation returns 0 or a failure code. Owned by the
// device set; never deleted through this interface.
//
// The setting operations go between DetectOne and WriteFlashDataBlock once
// they are built.
#include <cstddef>
#include <cstdint>

#include "TQHVNDevice/FlashDataBlock.h"

// What DetectAll reads (caller-owned, read only).
struct SDetectParam {
    // 0 basic information only; 1 and 4 also boards and output ports;
    // 3 also board versions; 2, 5 and above everything.
    uint32_t mode;
    // Not read by the V family; callers fill them with zero.
    uint8_t options[12];
    // 1: clear the receiving-card, function-card, module-state and
    // module-monitor data before detecting; 0: only when nothing is found.
    uint8_t clearFirst;
    uint8_t reserved[3];
};
static_assert(sizeof(SDetectParam) == 20, "detection parameter record is 20 bytes");
static_assert(offsetof(SDetectParam, clearFirst) == 16, "clear-first byte at 16");

class IProcessorVOP {
public:
    virtual int32_t DetectSimpleInfo(uint32_t processor) = 0;
    virtual int32_t DetectBasicInfo(uint32_t processor) = 0;
    virtual int32_t DetectNetInfo(uint32_t processor) = 0;
    virtual int32_t DetectVSyncInfo(uint32_t processor) = 0;
    virtual int32_t DetectPortGroupInfo(uint32_t processor) = 0;
    virtual int32_t DetectRegularExtraInfo(uint32_t processor) = 0;
    virtual int32_t DetectAllInputVideoInfo(uint32_t processor) = 0;
    // slot 0: every input board (modes 0, 2 and 3).
    virtual int32_t DetectInputVideoInfo(uint32_t processor, uint32_t mode, uint32_t flags, int32_t slot) = 0;
    virtual int32_t DetectInputVideoNameInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoSignalInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoClipInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoSubtitleInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoLogoInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoEDIDInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoColorInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoBalancedInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectOneInputVideoAllInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectAllOutputVideoInfo(uint32_t processor) = 0;
    virtual int32_t DetectOutputVideoSignalInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectOutputVideoNameInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectAllBoardVersionInfo(uint32_t processor) = 0;
    virtual int32_t DetectVersionInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectAllBoardTemperatureInfo(uint32_t processor) = 0;
    virtual int32_t DetectAllBoardExtraInfo(uint32_t processor) = 0;
    virtual int32_t DetectAllOutputPortInfo(uint32_t processor) = 0;
    virtual int32_t DetectGroupVaildCountForBuildObject(uint32_t processor) = 0;
    virtual int32_t DetectCurrentGroupTotalInfo(uint32_t processor) = 0;
    virtual int32_t DetectOneGroupTotalInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectAllGroupTotalInfo(uint32_t processor) = 0;
    virtual int32_t DetectAllScreenGroupNameInfo(uint32_t processor) = 0;
    virtual int32_t DetectScreenGroupNameInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupEDIDInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupSubtitleInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupLogoInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupColorInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupExactColorInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupHdrInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupOutputSpliceInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupCuttingLineInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenStateInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupExtraInfo1(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupExtraInfo2(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupExtraInfo3(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectGroupSplicePortInfo(uint32_t processor, int32_t group, uint32_t flags) = 0;
    virtual int32_t DetectScreenGroupLayerInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupSceneTotalInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupPresetSceneName(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupPresetSceneContent(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupSceneOptionInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectOtherInfo(uint32_t processor) = 0;
    virtual int32_t DetectBoardCountInfo(uint32_t processor) = 0;
    // Reply written into `buffer` (capacity *length); *length becomes the
    // reply's length without its 4-byte CRC.
    virtual int32_t DetectWebInfo(uint32_t processor, uint8_t* buffer, int32_t* length) = 0;
    virtual int32_t DetectAll(const SDetectParam* param) = 0;
    // `mode` points at a 32-bit detection mode (the mode field of an
    // SDetectParam serves).
    virtual int32_t DetectOne(uint32_t processor, const uint32_t* mode) = 0;
    // The data block in the flash of the processor's first board of class 1,
    // framed as SFlashDataBlock's comment gives. 1: the processor has no
    // such board (nothing sent). Reading: the record's length on input is
    // the capacity of its buffer; a stored block longer than that, or one
    // whose CRC does not match, gives E_FAIL with buffer and record unchanged.
    virtual int32_t WriteFlashDataBlock(uint32_t processor, const SFlashDataBlock* record) = 0;
    virtual int32_t ReadFlashDataBlock(uint32_t processor, SFlashDataBlock* record) = 0;

protected:
    ~IProcessorVOP() = default;
};
