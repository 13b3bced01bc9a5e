#pragma once
// The screen of the simulated processor's current project: cabinet layout
// (layers, groups, cabinets), output-port display and backups, signal
// splicing, video network, failover and canvas view settings.
//
// The simulator keeps one working set of these settings, the one the current
// project edits (as it keeps one brightness and one genlock source). The
// current project's file reports it, port backups appear in the output-port
// detection and the canvas frame rate is the processor's vertical sync rate.
//
// Handle() carries out one command of these groups; bad input (a message that
// does not decode, an unknown layer, group, cabinet or port, a list or text
// beyond its cap) gets a negative op_result and changes nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/json.h>

#include "pelorin/proto/DetectAnswer.pb.h"

namespace velmorasim {

struct SHandled;

// A new cabinet or group starts with the gains off at 100 %.
struct SScreenGain {
    bool enable = false;
    int32_t intensity = 10000, red = 10000, green = 10000, blue = 10000;  // hundredths of a percent
};

struct SScreenLayer {
    std::string id, name;
    int32_t zorder = 0;
    bool show = false;
};

struct SScreenGroup {
    std::string id, name;
    int32_t red = 0, green = 0, blue = 0, alpha = 255;
    int32_t x = 0, y = 0;
    bool locked = false;
    // Override colour, off at the application's defaults until it is set.
    bool colorEnable = false;
    int32_t brightness = 4000;
    bool overdrive = false;
    int32_t colorTemperature = 6504;  // kelvin
    int32_t gamma = 240;              // hundredths
    bool gradix = false;
    bool grayscaleRefinement = false;
    SScreenGain gain;
};

struct SScreenCabinet {
    std::string id;
    int32_t port = 0, stringIndex = 0, zorder = 0;
    // Empty when it belongs to none; a command names none by an empty text
    // or the null id's text.
    std::string layer, group;
    int32_t typeId = 0, x = 0, y = 0, width = 0, height = 0;
    bool locked = false;
    SScreenGain gain;
};

// An input signal: slot, board type, same-board index, signal index, signal type.
using SSignalKey = std::array<int32_t, 5>;

struct SScreenSignalLayer {
    std::string id;
    SSignalKey signal{};
    int32_t zorder = 0;
    int32_t x = 0, y = 0, width = 0, height = 0, zoomMode = 0;
    bool locked = false;
};

struct SScreenCut {
    int32_t x = 0, y = 0, width = 0, height = 0, zoomMode = 0;
};

struct SScreenPortDisplay {
    int32_t red = 193, green = 203, blue = 206, alpha = 255;
    bool orderEnable = false;
};

// A picture is kept as its size and CRC-32; no query gives its bytes back.
struct SScreenPicture {
    uint32_t bytes = 0;
    uint32_t crc = 0;
};

struct SScreenCanvas {
    int32_t selectItem = 0;
    int32_t width = 1920, height = 1080;
    int32_t framerate = 60000;  // thousandths of a hertz
};

struct SScreenState {
    std::vector<SScreenLayer> layers;  // in the order added
    std::vector<SScreenGroup> groups;
    std::vector<SScreenCabinet> cabinets;
    std::map<int32_t, std::array<int32_t, 25>> colorSpaces;  // by cabinet type id
    std::map<int32_t, SScreenPortDisplay> portDisplay;        // by global port index
    std::map<int32_t, int32_t> portBackups;                    // backup port -> its primary
    std::map<int32_t, int32_t> fiberBackups;                   // backup fibre -> its primary
    std::vector<SScreenSignalLayer> signalLayers;
    std::map<SSignalKey, SScreenCut> signalCuts;
    std::map<SSignalKey, bool> signalCrops;
    SScreenCanvas canvas;
    bool hasBackground = false;
    SScreenPicture background;
    std::map<int32_t, SScreenPicture> frameImages;  // by frame index
    // Settings kept as the fields of the last accepted message, by name
    // (bit depth, delays, phase offset, failover role ... grid, HDR).
    std::map<std::string, Json::Value> settings;
};

// What the processor around the screen offers.
struct SScreenContext {
    int32_t canvasMaxWidth = 3840;
    int32_t canvasMaxHeight = 2160;
    int32_t signalLayerMax = 8;
    DetectAnswer::AnswerDetectOutputPort ports;  // output ports and fibres as detected, without backups
};

class CSimScreenCommands {
public:
    static constexpr size_t kMaxIdBytes = 128;
    static constexpr size_t kMaxNameBytes = 256;
    static constexpr size_t kMaxLayers = 64;
    static constexpr size_t kMaxGroups = 256;
    static constexpr size_t kMaxCabinets = 2048;
    static constexpr size_t kMaxColorSpaces = 256;
    static constexpr size_t kMaxSignalKeys = 64;  // cut areas and crop switches
    static constexpr size_t kMaxSettingList = 64; // elements of a list inside a plain setting
    static constexpr int32_t kMaxFrameImages = 16;
    static constexpr size_t kMaxPictureBytes = 32u << 20;
    static constexpr int32_t kMaxFramerate = 240000;

    const SScreenState& State() const { return m_state; }
    // Back to a fresh processor's screen.
    void Reset() { m_state = SScreenState(); }

    // Carries out a command of the screen groups (sub ids 0x0A to 0x0F of the
    // project operations, 0x10 and 0x12); `known` is false for any other id,
    // which is left to the caller. Returns the op_result; fills the
    // notifications of the change (output ports, vertical sync rate).
    int32_t Handle(uint32_t commandId, const uint8_t* message, size_t length, const SScreenContext& context,
                   SHandled& out, bool& known);

    // Marks the primary ports and fibres of `ports` with their fixed backups.
    void AddBackups(DetectAnswer::AnswerDetectOutputPort& ports) const;
    // The vertical sync rate, thousandths of a hertz.
    int32_t VsyncFramerate() const { return m_state.canvas.framerate; }

    Json::Value ToJson() const;
    // Takes what is well formed of a stored screen; the rest keeps its fresh value.
    void FromJson(const Json::Value& v);
    // The screen as the current project's file reports it (one line of JSON).
    std::string ProjectSection() const;

private:
    int32_t LayoutCommand(uint32_t id, const uint8_t* msg, size_t n, bool& known);
    int32_t SplicingCommand(uint32_t id, const uint8_t* msg, size_t n, const SScreenContext& context, bool& known);
    int32_t BackupCommand(uint32_t id, const uint8_t* msg, size_t n, const SScreenContext& context, SHandled& out);
    int32_t ViewCommand(uint32_t id, const uint8_t* msg, size_t n, const SScreenContext& context, SHandled& out,
                        bool& known);
    int32_t PlainSetting(uint32_t id, const uint8_t* msg, size_t n, bool& known);

    SScreenState m_state;
};

} // namespace velmorasim
