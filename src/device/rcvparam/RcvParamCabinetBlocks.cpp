// Parameter file: the cabinet-data blocks (multi-module, shaped-module and
// small-card data), handed to the set's cabinet objects.
#include "rcvparam/RcvParamBlocks.h"

#include "TQHVNDevice/ResultCodes.h"
#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "rcvlayout/smallcard/SmallCardData.h"
#include "tqcommon/ByteReader.h"

#include <climits>

namespace rcvparam {

void ResetCabinetObjectsForLoad(CHWParamRcvGeneral& set)
{
    if (set.multiModuleData) {
        set.multiModuleData->ClearRouteTypes();
        set.multiModuleData->ClearDataGroups();
    }
    if (set.shapeModuleData)
        set.shapeModuleData->Reset();
    if (set.GetCustomerID() == 31 && set.smallCardData)
        set.smallCardData->ClearTypes();
}

int LoadCabinetBlockPayload(CHWParamRcvGeneral& set, uint8_t id, const uint8_t* block, size_t length)
{
    if (!block || length < 8)
        return hvn::E_MALFORMED;
    const uint32_t field = tq::LoadU32LE(block + 4);
    int rc = 0;
    switch (id) {
    case kBlockMultiModule: {
        if (length < kMultiModuleHeadBytes || field > kMaxCabinetPayloadBytes ||
            kMultiModuleHeadBytes + field > length)
            return hvn::E_MALFORMED;
        if (!set.multiModuleData)
            return 0;
        rc = set.multiModuleData->LoadFromBuffer(block + kMultiModuleHeadBytes, tq::LoadU16LE(block + 8),
                                                 tq::LoadU16LE(block + 10), int64_t(field));
        break;
    }
    case kBlockSmallCard: {
        if (length < kSmallCardHeadBytes || field > kMaxCabinetPayloadBytes || kSmallCardHeadBytes + field > length)
            return hvn::E_MALFORMED;
        if (!set.smallCardData)
            return 0;
        const uint32_t types = tq::LoadU32LE(block + 8);
        if (types > uint32_t(INT_MAX))
            return hvn::E_MALFORMED;
        rc = set.smallCardData->LoadFromBuffer(block + kSmallCardHeadBytes, int(types), int64_t(field));
        break;
    }
    case kBlockShapeModule: {
        // dword 4 is the whole block, head included.
        if (length < kShapeModuleHeadBytes || field < kShapeModuleHeadBytes || field > length ||
            field > kMaxCabinetPayloadBytes)
            return hvn::E_MALFORMED;
        if (!set.shapeModuleData)
            return 0;
        rc = set.shapeModuleData->LoadFromBuffer(block, block[8], int(field));
        break;
    }
    default:
        return 0;
    }
    return rc < 0 ? hvn::E_MALFORMED : 0;
}

void ApplyCabinetObjects(CHWParamRcvGeneral& set, BlockBytes multiModule, BlockBytes shapeModule,
                         BlockBytes smallCard)
{
    // The shaped and small-card objects run in their extended mode for
    // serial chips whose type nibble is set.
    const uint8_t extendedMode = (set.serialType & 0x01) && (set.serialType >> 4) != 0 ? 1 : 0;
    if (set.cabinetKind == 1 && set.multiModuleData) {
        CMultiModuleData& data = *set.multiModuleData;
        if (const CNormalRouteType* first = data.GetRouteType(0))
            if (set.normalRoute)
                CMultiModuleData::CopyRouteType(set.normalRoute, first);
        if (multiModule && multiModule->size() >= kMultiModuleHeadBytes) {
            set.multiCabinetParam[0] = tq::LoadU16LE(multiModule->data() + 13);
            set.multiCabinetParam[1] = (*multiModule)[15];
            set.cabinetRotation = (*multiModule)[12];
        }
        // Module size, pixel sequence and scan follow the loaded modules.
        set.ResetMulti_CabinetInfo(1);
        data.SetOutputCount(set.GetOutputCountEx());
        data.SetChannelCount(set.GetChipChannals());
    }
    if (set.cabinetKind == 2 && set.shapeModuleData) {
        CShapeModuleData& data = *set.shapeModuleData;
        data.SetMode(extendedMode);
        data.SetScanMode(set.GetScanMode());
        data.SetChipChannels(set.GetChipChannals());
        data.SetDataSendType(uint8_t(set.auxMode & 0xFF));
        if (shapeModule && shapeModule->size() >= kShapeModuleHeadBytes) {
            data.SetLayoutParam((*shapeModule)[41]);
            set.cabinetRotation = (*shapeModule)[41];
        }
    }
    if (set.GetCustomerID() == 31 && set.smallCardData) {
        CSmallCardData& data = *set.smallCardData;
        data.SetChipChannels(set.GetChipChannals());
        data.SetScanMode(set.GetScanMode());
        data.SetDataSendType(uint8_t(set.GetChipDataSendType()));
        data.SetMode(extendedMode);
        if (smallCard && smallCard->size() >= kSmallCardHeadBytes) {
            set.smallCardParam = tq::LoadU32LE(smallCard->data() + 12);
            set.smallCardByte = (*smallCard)[16];
        }
    }
}

} // namespace rcvparam
