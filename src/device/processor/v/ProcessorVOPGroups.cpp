// The V operations object: screen-group detections.
#include <algorithm>

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "processor/v/ScreenGroupInfo.h"
#include "processor/v/VBasicFields.h"
#include "tqcommon/ByteReader.h"

namespace {

constexpr int32_t kSpliceBatchA = 20; // entries per 0x30 query
constexpr int32_t kSpliceBatchB = 48; // entries per 0x31 query

bool GroupInRange(int32_t group) { return group >= 0 && group <= 255; }

} // namespace

int32_t CProcessorVOP::GroupQuery(uint32_t processor, int32_t group, uint8_t infoCode, bool checkRange)
{
    if (checkRange && !GroupInRange(group))
        return hvn::E_VALUE_TOO_WIDE;
    QueryBlock block = MakeQueryBlock(infoCode);
    tq::StoreU32LE(block.data() + 18, 1);
    block[22] = static_cast<uint8_t>(group & 0xFF);
    return Query(processor, infoCode, block);
}

int32_t CProcessorVOP::DetectScreenGroupNameInfo(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x38, true);
}

int32_t CProcessorVOP::DetectScreenGroupEDIDInfo(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x39, true);
}

int32_t CProcessorVOP::DetectScreenGroupSubtitleInfo(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x3B, true);
}

int32_t CProcessorVOP::DetectScreenGroupLogoInfo(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x3C, true);
}

int32_t CProcessorVOP::DetectScreenGroupColorInfo(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x3D, true);
}

int32_t CProcessorVOP::DetectScreenGroupExactColorInfo(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x3E, true);
}

int32_t CProcessorVOP::DetectScreenGroupHdrInfo(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x3F, true);
}

int32_t CProcessorVOP::DetectScreenGroupOutputSpliceInfo(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x37, true);
}

int32_t CProcessorVOP::DetectScreenGroupCuttingLineInfo(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x49, true);
}

int32_t CProcessorVOP::DetectScreenGroupSceneListInfo(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x46, true);
}

int32_t CProcessorVOP::DetectScreenStateInfo(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x4B, false);
}

int32_t CProcessorVOP::DetectScreenGroupExtraInfo1(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x4D, false);
}

int32_t CProcessorVOP::DetectScreenGroupExtraInfo2(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x50, false);
}

int32_t CProcessorVOP::DetectScreenGroupExtraInfo3(uint32_t processor, int32_t group)
{
    return GroupQuery(processor, group, 0x51, false);
}

int32_t CProcessorVOP::DetectScreenGroupLayerInfo(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    if (!GroupInRange(group))
        return hvn::E_VALUE_TOO_WIDE;
    if (const int32_t rc = r->ClearScreenGroupLayers(group))
        return rc;
    return GroupQuery(processor, group, 0x3A, true);
}

int32_t CProcessorVOP::SplicePortQueries(uint32_t processor, int32_t group, uint8_t infoCode, int32_t count,
                                         int32_t batch)
{
    int32_t result = 0;
    for (int32_t first = 0; first < count;) {
        const int32_t n = std::min(count - first, batch);
        QueryBlock block = MakeQueryBlock(infoCode);
        block[18] = static_cast<uint8_t>(group & 0xFF);
        block[19] = static_cast<uint8_t>(first);
        block[20] = static_cast<uint8_t>(n);
        result = Query(processor, infoCode, block);
        if (result < 0)
            return result;
        first += n;
    }
    return result;
}

int32_t CProcessorVOP::DetectGroupSplicePortInfo(uint32_t processor, int32_t group, uint32_t flags)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    // The splice ports of a group are the processor's output ports.
    const int32_t count = static_cast<int32_t>(r->GetProcessorBasicInfo()->values[vbasic::kValuePortCount]);
    if (count == 0)
        return 0;
    if (count < 1 || count > vbasic::kMaxSplicePorts)
        return E_FAIL;
    CScreenGroupInfo* g = r->FindScreenGroup(group);
    if (!g)
        return hvn::E_NULL_ARG;
    g->SetSplicePortCount(count);
    int32_t result = E_FAIL;
    if (flags & 1u) {
        result = SplicePortQueries(processor, group, 0x30, count, kSpliceBatchA);
        if (result < 0)
            return result;
    }
    if (flags & 2u)
        result = SplicePortQueries(processor, group, 0x31, count, kSpliceBatchB);
    return result;
}

int32_t CProcessorVOP::DetectScreenGroupSceneTotalInfo(uint32_t processor, int32_t group)
{
    int32_t result = DetectScreenGroupSceneListInfo(processor, group);
    if (result < 0)
        return result;
    result = DetectScreenGroupPresetSceneName(processor, group);
    if (result < 0)
        return result;
    result = DetectScreenGroupPresetSceneContent(processor, group);
    if (result < 0)
        return result;
    return DetectScreenGroupSceneOptionInfo(processor, group);
}

int32_t CProcessorVOP::DetectScreenGroupPresetSceneContent(uint32_t processor, int32_t group)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    const SScreenGroupSceneList* list = r->GetScreenGroupSceneTotalInfo(group);
    if (!list || list->count == 0)
        return 0;
    if (!GroupInRange(group))
        return hvn::E_VALUE_TOO_WIDE;
    // The parser may change the list while the scenes are asked: walk a copy.
    constexpr size_t kListRoom = sizeof list->scenes / sizeof list->scenes[0];
    const size_t count = std::min<size_t>(list->count, kListRoom);
    const std::vector<uint16_t> scenes(list->scenes, list->scenes + count);
    for (uint16_t scene : scenes) {
        QueryBlock block = MakeQueryBlock(0x48);
        block[18] = static_cast<uint8_t>(group);
        tq::StoreU16LE(block.data() + 19, scene);
        const int32_t result = Query(processor, 0x48, block);
        if (result < 0)
            return result;
    }
    return 0;
}
