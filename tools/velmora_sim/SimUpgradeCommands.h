#pragma once
// The simulated processor's boards and their firmware upgrade: command group
// 0x0209 (upgrade file import, whole or in parts; the packs of the imported
// file; the board selection that starts the upgrade; cancel; the progress
// query).
//
// The processor has six chips on five boards (main board RK and ARM, back
// board FPGA, one input and two output boards). An imported upgrade file,
// whatever its bytes, holds one pack per kind of chip (board type, chip
// type, chip index and chip name), each one minor version above the chip's
// firmware. A selected chip upgrades for kChipUpgradeMs, one chip after the
// other: its board reports carry status 2 (upgrading) with progress 0 and 50,
// then status 1 with progress 100, sent when the time comes; the progress
// query answers what the clock says now. A chip reports its new version once
// its upgrade is over; the versions are kept with the processor's state.
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DetectAnswer {
class AnswerDetectBasicInfo;
}

namespace velmorasim {

struct SHandled;

struct SSimChip {
    int32_t slot = 0, boardType = 0, boardIndex = 0, chipType = 0, chipIndex = 0;
    int32_t major = 0, minor = 0, svn = 0;
    std::string name;
    // A running or finished upgrade: the version it brings and when it is done.
    bool upgrading = false;
    int64_t startMs = 0, doneMs = 0;
    int32_t newMajor = 0, newMinor = 0;
};

class CSimUpgradeCommands {
public:
    static constexpr int64_t kChipUpgradeMs = 120;
    static constexpr int32_t kStatusUpgrading = 2;
    static constexpr int32_t kStatusDone = 1;
    // Task status of a completed file import (task type 1).
    static constexpr int32_t kImportDone = 4;

    CSimUpgradeCommands();

    // Whether the id belongs to the upgrade group.
    static bool Owns(uint32_t commandId);

    // Carries out one command of the group: the op_result, or nothing when
    // the id is not one of them. `nowMs` is the simulator's clock. Log lines
    // are appended to `log`; nothing changes unless the result is kOpOk.
    std::optional<int32_t> Handle(uint32_t commandId, const uint8_t* message, size_t length, int64_t nowMs,
                                  SHandled& out, std::vector<std::string>& log);

    // The firmware records of the basic-information answer, as of `nowMs`.
    void FillFirmware(DetectAnswer::AnswerDetectBasicInfo& a, int64_t nowMs) const;

    const std::vector<SSimChip>& Chips() const { return m_chips; }
    bool FileImported() const { return m_fileBytes > 0; }

    // The versions the chips have; an upgrade still running is kept as done.
    Json::Value ToJson() const;
    // A missing or damaged part keeps its default.
    void FromJson(const Json::Value& v);

private:
    void Finish(SSimChip& chip, int64_t nowMs) const;

    std::vector<SSimChip> m_chips;
    int32_t m_fileBytes = 0;  // bytes of the upgrade file imported (0: none)
};

} // namespace velmorasim
