#pragma once
// The fixed addresses of every card frame: bytes 0-5 the destination
// 11:22:33:44:55:66, bytes 6-11 the source 22:22:33:44:55:66, then the frame
// type (byte 12) and the serial number (byte 13). No EtherType follows the
// addresses. Cards answer with the same layout.
#include <cstddef>
#include <cstdint>

namespace hvnnic {

constexpr size_t kCardAddressBytes = 12;
constexpr size_t kCardHeaderBytes = 14;
extern const uint8_t kCardDestination[6];
extern const uint8_t kCardSource[6];

// Writes the 12 address bytes to out.
void WriteCardAddresses(uint8_t* out);

// True when the frame carries the two fixed addresses (in either order):
// the only frames the sender reads.
bool IsCardFrame(const uint8_t* frame, size_t length);

// Capture filter with the same meaning as IsCardFrame.
extern const char kCardFrameFilter[];

} // namespace hvnnic
