#pragma once
// Program upgrades of the boards of a V-family processor: erase a program,
// write an image into a board's flash, or run the processor's own upgrade
// procedure (start, data, erase wait, write, check, result wait). Each runs
// as a long operation of kind 18: on a worker thread (0 at once; progress
// and result in the device manager's table) when the record asks for
// notification and nothing else runs, else on the caller's thread. The
// caller keeps the record, its image and its notification record alive
// until kind 18 is idle again.
//
// Before anything is erased or started, the image, its size and the
// targets are checked; the protocol carries no signature for a board
// program, so an image is checked only for its size and its targets.
#include <cstdint>

// What the caller hears about an upgrade. The workers call OnTargetResult
// (one call per target at the end of a successful upgrade) and
// OnElapsedTime (procedure time, at most once per second of it); the other
// operations are never called and do nothing unless overridden.
class IVUpgradeCallback {
public:
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    // (board slot, board type, program kind, program index, result code, 0)
    virtual void OnTargetResult(uint32_t slot, uint32_t boardType, uint32_t programKind, uint32_t programIndex,
                                int32_t result, int32_t reserved) = 0;
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void OnElapsedTime(int32_t milliseconds) = 0;

protected:
    ~IVUpgradeCallback() = default;
};

// The caller's notification record: the worker fills the three values at
// its start from the parameter record.
struct SVUpgradeNotify {
    uint32_t boardType;
    uint32_t programKind;
    uint32_t programIndex;
    IVUpgradeCallback* pCallback; // may be null
};

// One target board: its slot and variant.
struct SVUpgradeTarget {
    uint32_t slot;
    uint32_t variant;
};
static_assert(sizeof(SVUpgradeTarget) == 8, "target entry is 8 bytes");

constexpr int32_t kVUpgradeMaxTargets = 128;
// Targets polled for their program flags (the first ones of the list).
constexpr int32_t kVUpgradePolledTargets = 64;
// Largest image an upgrade takes.
constexpr int32_t kVUpgradeMaxImage = 64 * 1024 * 1024;

struct SVUpgradeParam {
    uint8_t notify;                 // report progress to the operation table
    SVUpgradeNotify* pNotify;       // may be null
    int32_t targetCount;            // 1 or less: the first entry; more: every board of the type
    SVUpgradeTarget targets[kVUpgradeMaxTargets];
    uint32_t boardType;
    uint32_t programKind;           // 0: the ARM program; non-zero: the FPGA program
    uint32_t programIndex;
    uint8_t reserved1[8];
    int32_t flashAddress;
    uint32_t checkWord;             // sent with the check step
    int32_t imageLength;
    uint8_t reserved2[4];
    const uint8_t* pImage;          // caller-owned
};

class IProcessorVUpgrade {
public:
    virtual int32_t EraseBoardProgram(uint32_t processor, const SVUpgradeParam* param) = 0;
    virtual int32_t UpgradeBoardProgram(uint32_t processor, const SVUpgradeParam* param) = 0;
    virtual int32_t WriteBoardProgram(uint32_t processor, const SVUpgradeParam* param) = 0;

protected:
    ~IProcessorVUpgrade() = default;
};
