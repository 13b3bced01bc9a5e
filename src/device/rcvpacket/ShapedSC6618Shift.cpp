#include "rcvpacket/ShapedSC6618Shift.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "chip/SC6618MultiLib.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "tqcommon/ResultCodes.h"

#include <vector>

namespace rcvpacket {

namespace {
constexpr int32_t kShiftClockListBytes = 2048;
constexpr uint8_t kOutputCode128 = 5;
} // namespace

int32_t RegenShapedSC6618MultiParam(CHWParamRcvGeneral& p)
{
    if (!p.shapeModuleData)
        return hvn::E_NULL_ARG;
    int length = uint16_t(p.shapeModuleData->GetCardScanLen());
    if ((p.outputMode & 0x0F) == kOutputCode128)
        length *= 2;
    CSC6618MultiLib* lib = p.GetSC6618MultiLib();
    if (!lib || lib->SetShiftLen6619(length) != 0)
        return 0;
    std::vector<uint8_t> list(kShiftClockListBytes, 0);
    int count = 0;
    lib->GetShiftClockList6619(list.data(), &count);
    if (count > 0) {
        p.CalScanTable();
        p.FromChipCalGamaTable();
    }
    p.GenSC6618MultiParamToBuf();
    return 0;
}

} // namespace rcvpacket
