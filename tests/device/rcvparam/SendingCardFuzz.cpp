// Fuzz entry: the sending-card block loader and the supported-chip list
// reader take arbitrary bytes without reading past them.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "rcvparam/HWParamSendingCard.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHWParamSendingCard card;
    if (card.LoadFromBuffer(data, int(size > 4096 ? 4096 : size)) == 0) {
        unsigned char out[105];
        card.SaveToBuffer(out, sizeof(out));
    }
    if (size > 0)
        CHWParamRcvGeneral::GetSupportChipNames(data + 1, data[0], size - 1);
    return 0;
}
