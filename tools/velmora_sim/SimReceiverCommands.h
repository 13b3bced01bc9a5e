#pragma once
// The receiving cards behind the simulated processor and the commands that
// act on them: the receiver operations (beacons, resets, reloads, test
// patterns, calibration mode, parameter saving, on-screen display, cable
// error counters; main id 0x06) and VRAX (seams and per-module colour gains;
// main id 0x07).
//
// The cards are derived from the processor's identity: two on each of the
// first two output ports, each of 2 x 2 modules of 64 x 64 pixels. What the
// commands set on them is kept and persisted; the receiver detection answers
// from it and a change raises the receiver-change notification for the
// cards it touched. Seam coefficients are one byte a pixel (128 is 1.0); the
// seam readback answers from them.
//
// Cabinets are named by a cabinet id. A card's own cabinet id is derived
// from the processor identity, the port and the card index (CabinetId); the
// cabinets of the current project's layout are found through the lookup
// passed to Handle. A layout cabinet placed where no card answers is taken
// and nothing changes for it; an id that names no cabinet is a bad argument.
#include <json/json.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tqcommon/Guid.h"

namespace velmorasim {

struct SHandled;

constexpr int32_t kSimCardPorts = 2;         // output ports with cards behind them
constexpr int32_t kSimCardsPerPort = 2;
constexpr int32_t kSimOutputPorts = 4;       // output ports of the processor
constexpr int32_t kSimModuleRows = 2, kSimModuleCols = 2;
constexpr int32_t kSimModulePixels = 64;     // a module is 64 x 64 pixels
constexpr int32_t kSimCardWidth = kSimModuleCols * kSimModulePixels;
constexpr int32_t kSimCardHeight = kSimModuleRows * kSimModulePixels;
constexpr int32_t kSimModules = kSimModuleRows * kSimModuleCols;
constexpr uint8_t kSimSeamNeutral = 128;     // coefficient 1.0

// The eight colour gains of one module: bright, red, green, blue, then white bright, red, green, blue.
using SimModuleGains = std::array<int32_t, 8>;

// What VRAX changes on a card (kept aside while VRAX mode runs, so that
// leaving it without saving restores it).
struct SSimCardVrax {
    std::vector<uint8_t> seams;  // kSimCardWidth x kSimCardHeight codes row by row; empty: all neutral
    std::array<SimModuleGains, kSimModules> gains{};
};

struct SSimCard {
    bool beacon = false;
    int32_t testPattern = 0;
    int32_t calibration = 0;
    bool osdEnable = false;
    int32_t osdShowType = 0;
    bool osdBigFont = false;
    int32_t osdFrontPage = 0;
    bool errorsCleared = false;  // the cable-error counter was cleared
    bool restarted = false;      // reset since it was derived: frame sum and work time start again
    int32_t reloads = 0;
    int32_t parameterSaves = 0;
    SSimCardVrax vrax;
};

struct SSimReceiverState {
    std::array<SSimCard, kSimCardPorts * kSimCardsPerPort> cards;
    bool vraxMode = false;
    std::vector<SSimCardVrax> vraxBefore;  // the cards' VRAX data when VRAX mode was entered
    int32_t screenShowInfo = 0;
    bool seamsEnable = false;
    int32_t globalCalibration = 0;
    std::array<int32_t, 8> crosshair{};  // row valid, pos, start, end, column valid, pos, start, end
};

class CSimReceiverCommands {
public:
    // Finds the port and card index of a cabinet the layout names.
    using CabinetLookup = std::function<bool(const std::string& cabinetId, int32_t& port, int32_t& index)>;

    static constexpr size_t kMaxCabinetIds = 256;
    static constexpr size_t kMaxListEntries = 1024;

    static bool Owns(uint32_t commandId);
    // The cabinet id of a card (GUID text derived from the processor identity).
    static std::string CabinetId(const GUID& processor, int32_t port, int32_t index);

    // Carries out one command of the two groups: the op_result, or nothing
    // when the id is not one of them. Queries (the seam readback) fill
    // out.answer. Log lines go to `log`; nothing changes unless the result is kOpOk.
    std::optional<int32_t> Handle(const GUID& processor, uint32_t commandId, const uint8_t* message, size_t length,
                                  SHandled& out, std::vector<std::string>& log,
                                  const CabinetLookup& lookup = CabinetLookup());

    // The receiver detection answer (DetectAnswer::AnswerDetectRcvInfo).
    std::vector<uint8_t> DetectionAnswer(const GUID& processor) const;

    const SSimReceiverState& State() const { return m_state; }
    const SSimCard* Card(int32_t port, int32_t index) const;
    uint8_t SeamCode(int32_t port, int32_t index, int32_t x, int32_t y) const;

    Json::Value ToJson() const;
    // A missing or damaged part keeps its default.
    void FromJson(const Json::Value& v);

private:
    std::optional<int32_t> ReceiverOperate(const GUID& processor, uint32_t id, const uint8_t* msg, size_t n,
                                           std::vector<int>& changed, std::vector<std::string>& log,
                                           const CabinetLookup& lookup);
    std::optional<int32_t> Vrax(uint32_t id, const uint8_t* msg, size_t n, SHandled& out, std::vector<int>& changed,
                                std::vector<std::string>& log);
    bool FindCabinet(const GUID& processor, const std::string& cabinetId, const CabinetLookup& lookup,
                     int& card) const;

    SSimReceiverState m_state;
};

} // namespace velmorasim
