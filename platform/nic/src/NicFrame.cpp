#include "hvnnic/NicFrame.h"

#include <cstring>

namespace hvnnic {

const uint8_t kCardDestination[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
const uint8_t kCardSource[6] = {0x22, 0x22, 0x33, 0x44, 0x55, 0x66};

const char kCardFrameFilter[] =
    "(ether dst 11:22:33:44:55:66 and ether src 22:22:33:44:55:66) or "
    "(ether dst 22:22:33:44:55:66 and ether src 11:22:33:44:55:66)";

void WriteCardAddresses(uint8_t* out)
{
    std::memcpy(out, kCardDestination, 6);
    std::memcpy(out + 6, kCardSource, 6);
}

bool IsCardFrame(const uint8_t* frame, size_t length)
{
    if (frame == nullptr || length < kCardAddressBytes)
        return false;
    const bool forward = std::memcmp(frame, kCardDestination, 6) == 0
        && std::memcmp(frame + 6, kCardSource, 6) == 0;
    const bool backward = std::memcmp(frame, kCardSource, 6) == 0
        && std::memcmp(frame + 6, kCardDestination, 6) == 0;
    return forward || backward;
}

} // namespace hvnnic
