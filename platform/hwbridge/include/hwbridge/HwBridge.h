#pragma once
// The hardware adapter of the receiver-parameter tool: created once per
// tool run with the tool's callback interface, given the adapter id, the
// base parameters and the connection, it carries out one receiving-card
// configuration run and returns when that run is over.
//
// Both interfaces keep their operations in this order: the adapter calls
// the tool, and the tool the adapter, by place. Text crosses as UTF-8.
#include "hwbridge/HwBridge2Export.h"

#include <cstdint>
#include <string>

class CR7Config;

// The connection of a configuration run (8 bytes).
struct SHwBridgeConnection {
    uint32_t processorMode = 0;  // 1: through a processor; 0: straight through a network adapter
    uint32_t ipAddress = 0;      // the processor's IPv4, first octet most significant
};
static_assert(sizeof(SHwBridgeConnection) == 8, "the connection record is two 32-bit words");

// What the adapter asks of the tool. The places without a name serve
// parts of the adapter the tool does not use; it answers them with 0 or
// nothing.
class IHwBridgeCallBacker {
public:
    virtual int32_t HostQuery01(int32_t value) = 0;
    virtual int32_t HostQuery02(int32_t value) = 0;
    virtual int32_t HostQuery03() = 0;
    // The configuration the tool keeps its settings in.
    virtual CR7Config* GetConfig() = 0;
    // The language files of the adapter's texts: the file of the chosen
    // language (asked at two places), its fallback, and the same pair for
    // the hardware texts.
    virtual std::string GetLanguageFile() = 0;
    virtual std::string GetHwLanguageFile() = 0;
    virtual std::string GetHwLanguageFileDefault() = 0;
    virtual std::string GetUiLanguageFile() = 0;
    virtual std::string GetLanguageFileDefault() = 0;
    virtual std::string HostText10(int32_t value) = 0;
    virtual int32_t HostQuery11(int32_t a, int32_t b) = 0;
    virtual int32_t HostQuery12(int32_t a, int32_t b, int32_t c) = 0;
    virtual int32_t HostQuery13() = 0;
    virtual void HostNotice14() = 0;
    virtual void HostNotice15() = 0;
    virtual void HostNotice16() = 0;
    virtual void HostNotice17() = 0;
    virtual int32_t HostQuery18() = 0;
    virtual int32_t HostQuery19() = 0;
    virtual int32_t HostQuery20() = 0;
    virtual int32_t HostQuery21() = 0;
    virtual int32_t HostQuery22() = 0;
    virtual int32_t HostQuery23() = 0;
    virtual int32_t HostQuery24(int32_t value) = 0;
    virtual int32_t HostQuery25() = 0;
    virtual int32_t HostQuery26() = 0;
    virtual int32_t HostQuery27(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) = 0;
    virtual int32_t HostQuery28(int32_t value) = 0;
    virtual int32_t HostQuery29(int32_t value) = 0;
    virtual int32_t HostQuery30(int32_t value) = 0;
    virtual int32_t HostQuery31(int32_t a, int32_t b, int32_t c) = 0;
    virtual int32_t HostQuery32() = 0;
    virtual void HostNotice33(int32_t value) = 0;
    virtual int32_t HostQuery34() = 0;

protected:
    ~IHwBridgeCallBacker() = default;
};

// The adapter. The library owns it: DestroyHwBridge ends it.
class IHwBridge {
public:
    // Reads the base parameter file (a receiving-card parameter package);
    // the result is handed to ApplyBaseParam.
    virtual int32_t LoadBaseParam(const std::string& path) = 0;
    virtual void ApplyBaseParam(int32_t loaded) = 0;
    // The network adapter to reach the cards through (network-interface
    // mode only).
    virtual void SetNetAdapterId(std::string adapterId) = 0;
    // The configuration run; returns when it is over. networkMode is 1 in
    // network-interface mode, 0 through a processor.
    virtual void RunRcvParamConfig(SHwBridgeConnection* connection, int32_t networkMode) = 0;

protected:
    ~IHwBridge() = default;
};

extern "C" {
// Creates the adapter for the tool's callbacks and puts it into *bridge
// (null when none could be made); 0 on success.
HWBRIDGE2_EXPORT int32_t CreateHwBridge(IHwBridgeCallBacker* callbacks, IHwBridge** bridge);
// Ends the adapter made last; nothing when there is none.
HWBRIDGE2_EXPORT void DestroyHwBridge();
}
