#pragma once
// The construction record of a device set, its command path, its
// information object, the protocol analysers and the processor information
// classes. The device manager makes it from one of its link records.
#include <cstdint>

class CDeviceChainIO;

struct SDeviceLink {
    bool altClass = false;          // the manager's alternative-class flag when the record was made
    int32_t deviceClass = 0;        // 0 / 51 single connection, 17 / 33 network, 18 / 34 alternative class, 68 information only
    int32_t processorType = 0;      // 1 S, 2 Z, 4 V (Pelorin included), 16 raw-Ethernet processor
    int32_t subType = 0;            // S: 1 media player; V: 2 Pelorin
    int32_t typeCode = 0;           // processor model type code
    CDeviceChainIO* pChain = nullptr; // the connection the device was found on (borrowed)
    // kDetectDataSize-byte detect-data block allocated with new uint8_t[];
    // ownership passes to the CDeviceInfo built from the record.
    uint8_t* pDetectData = nullptr;
};

// Device classes.
constexpr int32_t kClassSingle = 0;
constexpr int32_t kClassNetTcp = 17;
constexpr int32_t kClassNetTcpAlt = 18;
constexpr int32_t kClassNetUdp = 33;
constexpr int32_t kClassNetUdpAlt = 34;
constexpr int32_t kClassRawProcessor = 51;
constexpr int32_t kClassInfoOnly = 68;

// Processor types.
constexpr int32_t kProcessorS = 1;
constexpr int32_t kProcessorZ = 2;
constexpr int32_t kProcessorV = 4;
constexpr int32_t kProcessorNic = 16;
