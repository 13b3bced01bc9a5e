#pragma once
// The simulated processor's health monitoring (which conditions raise an
// alert, their limits, the e-mail notification of alerts) and its dynamic
// colour gamut: command group 0x0513 and 0x0514 of the current project.
//
// The settings are kept and persisted with the rest of the processor state.
// The custom colour gamut is what the status detection reports; every other
// setting has no place in a detection answer, so the processor reports a
// change in its run log (a line, and the run-log notification).
//
// The sender account's password is handed to the processor so that it can
// send the alert mails. The simulator sends no mail: it keeps only whether a
// password was set, never the password itself, so state.json and the run
// log never hold it.
#include <json/json.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DetectAnswer {
class SColorGamutInfo;
}

namespace velmorasim {

struct SHandled;

// The five numbers that name one input signal of the processor.
struct SSimSignalKey {
    int32_t slot = 0, boardType = 0, sameBoardIndex = 0, signalIndex = 0, signalType = 0;
    bool operator==(const SSimSignalKey& o) const
    {
        return slot == o.slot && boardType == o.boardType && sameBoardIndex == o.sameBoardIndex &&
               signalIndex == o.signalIndex && signalType == o.signalType;
    }
};

struct SSimInputAlert {
    SSimSignalKey signal;
    bool selected = false;
    bool expectFormat = false;
    int32_t expectWidth = 0, expectHeight = 0, expectFrameRate = 0;
};

struct SSimVoltageAlert {
    bool alert = false;
    int32_t minimum = 0, maximum = 0;
};

struct SSimMailReceiver {
    std::string name, address;
};

struct SSimHealthState {
    bool inputAlert = false;
    std::vector<SSimInputAlert> inputs;  // per input signal, as last set
    bool cableAlert = false;
    bool temperatureAlert = false;
    int32_t temperatureLimit = 0;
    bool humidityAlert = false;
    int32_t humidityLimit = 0;
    std::array<SSimVoltageAlert, 4> voltages;
    std::array<bool, 4> powerAlerts{{false, false, false, false}};
    bool allPowerAlert = false;
    bool fanAlert = false;
    bool mailNotify = false;
    bool recoveryNotify = false;
    std::string senderAddress;
    std::string smtpServer;
    bool sslOn = false;
    int32_t sendPort = 0;
    bool passwordSet = false;  // the password itself is not kept
    std::vector<SSimMailReceiver> mailReceivers;
    bool alwaysDisplay = false;

    bool dynamicGamut = false;
    // The dynamic gamut's colour space: global, then select, x, y of red,
    // green, blue and white (13 values), its colour temperature and the HDMI flag.
    std::array<int32_t, 13> colorSpace{};
    int32_t colorSpaceTemperature = 0;
    bool hdmiConvert = false;
    // Custom gamut rb, rx, ry, gb, gx, gy, bb, bx, by, wb, wx, wy (hundred-thousandths for x and y).
    std::array<int32_t, 12> customGamut{{0, 64000, 33000, 0, 30000, 60000, 0, 15000, 6000, 0, 31270, 32900}};
    bool dynamicColorTemperature = false;
};

class CSimHealthCommands {
public:
    static constexpr size_t kMaxInputAlerts = 64;
    static constexpr size_t kMaxMailReceivers = 32;
    static constexpr size_t kMaxTextBytes = 256;

    // Whether the id belongs to the health or dynamic gamut group.
    static bool Owns(uint32_t commandId);

    // Carries out one command of the two groups: the op_result, or nothing
    // when the id is not one of them. `inputs` are the processor's input
    // signals (an input alert must name one of them). Log lines for the run
    // log are appended to `log`; nothing changes unless the result is kOpOk.
    std::optional<int32_t> Handle(uint32_t commandId, const uint8_t* message, size_t length,
                                  const std::vector<SSimSignalKey>& inputs, SHandled& out,
                                  std::vector<std::string>& log);

    // The custom colour gamut of the status detection.
    void FillCustomGamut(DetectAnswer::SColorGamutInfo& g) const;

    const SSimHealthState& State() const { return m_state; }

    Json::Value ToJson() const;
    // A missing or damaged part keeps its default.
    void FromJson(const Json::Value& v);

private:
    SSimHealthState m_state;
};

} // namespace velmorasim
