#pragma once
// A V-family operations view for tests of code that only dispatches to it:
// it records what DetectAll and DetectOne receive and answers every other
// slot with 0. When IProcessorVOP grows, add the new slots here the same way.
#include <cstdint>
#include <vector>

#include "TQHVNDevice/IProcessorVOP.h"

namespace tqtest {

class CFakeProcessorVOP : public IProcessorVOP {
public:
    struct SCall {
        bool all = false;
        uint32_t processor = 0;
        SDetectParam param{};
        uint32_t mode = 0;
    };
    std::vector<SCall> calls;
    int32_t result = 0;

    int32_t DetectAll(const SDetectParam* param) override
    {
        SCall c;
        c.all = true;
        if (param)
            c.param = *param;
        calls.push_back(c);
        return result;
    }
    int32_t DetectOne(uint32_t processor, const uint32_t* mode) override
    {
        SCall c;
        c.processor = processor;
        if (mode) {
            c.mode = *mode;
            // The dispatch hands the mode field of a whole detection record.
            c.param = *reinterpret_cast<const SDetectParam*>(mode);
        }
        calls.push_back(c);
        return result;
    }

    int32_t DetectSimpleInfo(uint32_t) override { return 0; }
    int32_t DetectBasicInfo(uint32_t) override { return 0; }
    int32_t DetectNetInfo(uint32_t) override { return 0; }
    int32_t DetectVSyncInfo(uint32_t) override { return 0; }
    int32_t DetectPortGroupInfo(uint32_t) override { return 0; }
    int32_t DetectRegularExtraInfo(uint32_t) override { return 0; }
    int32_t DetectAllInputVideoInfo(uint32_t) override { return 0; }
    int32_t DetectInputVideoInfo(uint32_t, uint32_t, uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoNameInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoSignalInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoClipInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoSubtitleInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoLogoInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoEDIDInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoColorInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoBalancedInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectOneInputVideoAllInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectAllOutputVideoInfo(uint32_t) override { return 0; }
    int32_t DetectOutputVideoSignalInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectOutputVideoNameInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectAllBoardVersionInfo(uint32_t) override { return 0; }
    int32_t DetectVersionInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectAllBoardTemperatureInfo(uint32_t) override { return 0; }
    int32_t DetectAllBoardExtraInfo(uint32_t) override { return 0; }
    int32_t DetectAllOutputPortInfo(uint32_t) override { return 0; }
    int32_t DetectGroupVaildCountForBuildObject(uint32_t) override { return 0; }
    int32_t DetectCurrentGroupTotalInfo(uint32_t) override { return 0; }
    int32_t DetectOneGroupTotalInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectAllGroupTotalInfo(uint32_t) override { return 0; }
    int32_t DetectAllScreenGroupNameInfo(uint32_t) override { return 0; }
    int32_t DetectScreenGroupNameInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupEDIDInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupSubtitleInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupLogoInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupColorInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupExactColorInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupHdrInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupOutputSpliceInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupCuttingLineInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenStateInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupExtraInfo1(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupExtraInfo2(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupExtraInfo3(uint32_t, int32_t) override { return 0; }
    int32_t DetectGroupSplicePortInfo(uint32_t, int32_t, uint32_t) override { return 0; }
    int32_t DetectScreenGroupLayerInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupSceneTotalInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupPresetSceneName(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupPresetSceneContent(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupSceneOptionInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectOtherInfo(uint32_t) override { return 0; }
    int32_t DetectBoardCountInfo(uint32_t) override { return 0; }
    int32_t DetectWebInfo(uint32_t, uint8_t*, int32_t*) override { return 0; }
    int32_t WriteFlashDataBlock(uint32_t, const SFlashDataBlock*) override { return 0; }
    int32_t ReadFlashDataBlock(uint32_t, SFlashDataBlock*) override { return 0; }
};

} // namespace tqtest
