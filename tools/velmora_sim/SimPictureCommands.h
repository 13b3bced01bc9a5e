#pragma once
// The simulated processor's inputs and the picture settings of its current
// project: input-signal settings, colour replace, Prismora, colour curves,
// 3D LUT, scaler, the project test pattern and its pictures, and the global
// colour settings that the processor itself does not report (sub ids 0x01
// to 0x07 and 0x09 of main id 0x05).
//
// The two input signals are fixed; their EDID, colour format and colour
// space settings are what the input detection reports, and a change raises
// the input-change notification of the signal. Every other setting has no
// place in a detection answer: the processor keeps the last request of each
// (per signal, per colour or per curve where the request names one) and
// persists it. A 3D LUT table and a test-pattern picture are kept as their
// size and CRC-32, not byte for byte.
//
// Brightness, colour temperature and the signal colour adjustment are kept
// by the processor itself (they have notifications of their own).
#include <json/json.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SimHealthCommands.h"  // SSimSignalKey

namespace velmorasim {

struct SHandled;

struct SSimSignal {
    int32_t edidWidth = 3840, edidHeight = 2160, edidFrameRate = 60000, edidBitDepth = 10, edidSelect = 0;
    int32_t colorFormat = 0, quantRange = 0;  // colour format 0: as detected
    bool colorSpaceSet = false;
    std::array<int32_t, 13> colorSpace{};  // global, then select, x, y of red, green, blue, white
    bool hdmiConvert = false;
};

// A large block kept as its size and checksum.
struct SSimBlobInfo {
    int64_t count = 0;  // entries of a table, bytes of a picture
    uint32_t crc = 0;
    std::string source;  // "import" or "capture" for the picture
};

struct SSimPictureState {
    std::array<SSimSignal, 2> signals;
    std::map<std::string, std::vector<uint8_t>> settings;  // key -> last request message
    std::optional<SSimBlobInfo> lutTable;
    std::optional<SSimBlobInfo> picture;
};

class CSimPictureCommands {
public:
    static constexpr int32_t kMaxEdidWidth = 4096, kMaxEdidHeight = 2160;
    // An input's colour-space chromaticities come in ten-thousandths.
    static constexpr int32_t kChromaticityScale = 10000;
    static constexpr size_t kMaxCurvePoints = 1024;
    static constexpr size_t kMaxCurveTable = 4096;
    static constexpr int32_t kMaxCurveTypes = 8;
    static constexpr int32_t kMaxColorTypes = 16;
    static constexpr size_t kMaxLutEntries = 65 * 65 * 65;
    static constexpr size_t kMaxTextBytes = 256;
    static constexpr size_t kMaxSettings = 256;  // kept settings (keys)
    static constexpr size_t kMaxPictureBytes = 32u << 20;  // a text of a kept setting (a LUT file name or title)

    // The processor's input signals.
    static std::vector<SSimSignalKey> Inputs();

    static bool Owns(uint32_t commandId);

    // Carries out one command of the picture groups: the op_result, or
    // nothing when the id is not one of them. Nothing changes unless the
    // result is kOpOk.
    std::optional<int32_t> Handle(uint32_t commandId, const uint8_t* message, size_t length, SHandled& out,
                                  std::vector<std::string>& log);

    // The input detection answer (DetectAnswer::AnswerDetectInputsignal).
    std::vector<uint8_t> InputAnswer() const;

    const SSimPictureState& State() const { return m_state; }
    // The last request kept under a key ("050903", or "050302:1" for colour 1), or null.
    const std::vector<uint8_t>* Setting(const std::string& key) const;

    Json::Value ToJson() const;
    // A missing or damaged part keeps its default.
    void FromJson(const Json::Value& v);

private:
    std::optional<int32_t> SignalCommand(uint32_t id, const uint8_t* msg, size_t n, SHandled& out);

    SSimPictureState m_state;
};

} // namespace velmorasim
