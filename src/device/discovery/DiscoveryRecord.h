#pragma once
// One device found by a search: how it is reached, what detection learnt
// about it and the chain that detection opened to it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "TQHVNDevice/IDeviceInfo.h" // kDetectDataSize
#include "core/DeviceLink.h"     // class codes and processor types

// Detail block of a discovery record. Zero-terminated texts; flag bytes and
// reserved bytes after them. The first 388 bytes are what a device set keeps
// as its detect data.
struct SDiscoveryInfo {
    char terminalName[256];
    char password[32];
    char ipText[16];
    char modelName[16];
    char serial[32];
    char imageVersion[16];
    uint8_t seenAgain;      // the device answered twice from one address
    uint8_t defaultAddress; // reached under the default device address
    uint8_t reserved[22];
};
static_assert(sizeof(SDiscoveryInfo) == 392, "SDiscoveryInfo is 392 bytes");

constexpr size_t kDiscoveryInfoSeenAgainOffset = offsetof(SDiscoveryInfo, seenAgain);
constexpr size_t kDiscoveryInfoDefaultAddressOffset = offsetof(SDiscoveryInfo, defaultAddress);
static_assert(kDetectDataSize <= int32_t(sizeof(SDiscoveryInfo)), "detect data is the start of the detail block");

// Sub-type of the media players.
constexpr int32_t kSubTypePlayer = 1;
// V-family processors of the Pelorin models (detection type codes 12 and 22)
// speak the protobuf protocol on their TCP link; those links get the Pelorin
// analyser. The same models found over UDP are V-family links (sub-type 0).
constexpr int32_t kSubTypePelorin = 2;
inline bool IsPelorinTypeCode(int32_t typeCode) { return typeCode == 12 || typeCode == 22; }
inline bool IsPelorinLink(int32_t classCode, int32_t typeCode)
{
    return IsPelorinTypeCode(typeCode) && (classCode == kClassNetTcp || classCode == kClassNetTcpAlt);
}

// Created zero-filled (value-initialise it: SDiscoveryRecord r{} or new
// SDiscoveryRecord()). The record owns its chain once detection succeeded.
struct SDiscoveryRecord {
    int32_t classCode;
    int32_t processorType;
    int32_t subType;
    int32_t typeCode;
    uint32_t ip;      // IPv4, network byte order
    uint16_t udpPort; // the port the search request that found it went to
    uint16_t tcpPort; // the command port from the search reply
    CDeviceChainIO* pChain;
    SDiscoveryInfo info;
};
static_assert(sizeof(void*) != 8 || sizeof(SDiscoveryRecord) == 424, "SDiscoveryRecord is 424 bytes");

// The plain class of an alternative one (18 -> 17, 34 -> 33); others unchanged.
int32_t PlainClassCode(int32_t classCode);

// Fills a detail block for a record the device manager makes itself: zeros,
// the terminal name "Terminate" and the default device password.
void InitDiscoveryRecord(SDiscoveryInfo* info);

// Copies text into a fixed field, cut so that its terminating zero fits;
// the rest of the field is zero-filled.
void CopyTextField(char* field, size_t fieldSize, const char* text, size_t textLength);

// Settings read once: the address under which a media player attached
// directly to the PC is reached (TQ_DEFAULT_DEVICE_ADDRESS, default
// 192.168.42.129), and the default device password written into new detail
// blocks (TQ_DEFAULT_DEVICE_PASSWORD, five digits, default "12345").
uint32_t DefaultDeviceAddress(); // network byte order
const char* DefaultDevicePassword();

// Dotted text of an IPv4 address in network byte order.
const char* Ipv4Text(uint32_t ip, char (&buffer)[16]);
