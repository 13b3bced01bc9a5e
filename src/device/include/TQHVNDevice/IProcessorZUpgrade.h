#pragma once
// Firmware upgrade of Z-family processors: program images written into a
// processor's flash, board programs loaded through the processor, upgrade
// targets selected, a board program read back and a program mark written.
//
// UpgradeProgram, UpgradeBoardProgram and ReadBoardProgram are long
// operations of kind 18 in the device manager's table: while one runs they
// refuse with 0xE083123B and send nothing. With the record's notify flag
// set (or a notification given) and no other long operation running, they
// start a worker thread and return 0 at once; the caller then watches kind
// 18's progress and result, and keeps the record and its buffers alive
// until the kind is idle again. Otherwise they run on the calling thread and
// return the result.
#include <cstdint>
#include <vector>

// The caller's progress sink for WriteProgramMark.
class IZUpgradeCallback {
public:
    // Not called by the library.
    virtual void OnReserved() = 0;
    // `fraction` of the work done (0 .. 1); `reserved` is 0.
    virtual void OnProgress(uint32_t value1, uint32_t value2, float fraction, int32_t reserved) = 0;

protected:
    ~IZUpgradeCallback() = default;
};

// The caller's notification record: the two values handed back to the
// callback, and the callback (may be null).
struct SZUpgradeNotification {
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    IZUpgradeCallback* callback = nullptr;
};

// A program image for the processor's flash.
struct SZUpgradeParam {
    uint8_t notify = 0;                           // run on a worker thread
    const SZUpgradeNotification* notification = nullptr; // its presence also asks for a worker
    const uint8_t* image = nullptr;               // caller-owned
    uint32_t imageLength = 0;
    uint32_t flashAddress = 0;
    uint32_t checkWord = 0;                       // sent with the finish commands
    int32_t progressTotal = 0;                    // milliseconds that stand for 100 %
    uint8_t unit = 0;                             // which memory receives the image
    uint8_t extraFinish = 0;                      // a second finish command
    uint8_t fastWrite = 0;                        // no pause between pages after the first
    uint8_t wholeErase = 0;                       // with fastWrite: one erase of the whole range
    int32_t pollCount = 0;                        // records watched while the whole erase settles
};

// A processor taking part in a board program upgrade.
struct SZBoardTarget {
    uint16_t number = 0;                          // processor number
};

// A board program loaded through the processor.
struct SZBoardUpgradeParam {
    uint8_t notify = 0;
    const SZUpgradeNotification* notification = nullptr;
    uint8_t boardKind = 0;
    const uint8_t* image = nullptr;
    uint32_t imageLength = 0;
    const SZBoardTarget* targets = nullptr;       // the processors that must confirm
    int32_t targetCount = 0;
};

// A board program read back.
struct SZReadProgramParam {
    uint8_t notify = 0;
    const SZUpgradeNotification* notification = nullptr;
    uint8_t boardKind = 0;
    uint8_t* buffer = nullptr;                    // caller-owned, room for `length` bytes
    uint32_t length = 0;                          // in: bytes wanted (a multiple of 1024); out: received
};

struct SZUpgradeTarget {
    uint32_t selected = 0;
    uint8_t t[4] = {};
};

// Upgrade targets: modes 2 and 3 send no list, 1 and 255 the mode alone,
// others the mode and the selected entries (at most 255).
struct SZUpgradeTargets {
    uint8_t mode = 0;
    std::vector<SZUpgradeTarget> targets;
};

// A 4-byte program mark written after an erase.
struct SZProgramMarkParam {
    const SZUpgradeNotification* notification = nullptr;
    uint8_t unit = 0;
    uint32_t flashAddress = 0;
    int32_t progressTotal = 0;                    // milliseconds
    int32_t elapsed = 0;                          // milliseconds, advanced by the operation
};

class IProcessorZUpgrade {
public:
    virtual int32_t UpgradeProgram(int32_t number, const SZUpgradeParam* param) = 0;
    virtual int32_t UpgradeBoardProgram(int32_t number, const SZBoardUpgradeParam* param) = 0;
    virtual int32_t SelectUpgradeTargets(int32_t number, const SZUpgradeTargets* param) = 0;
    virtual int32_t ReadBoardProgram(int32_t number, SZReadProgramParam* param) = 0;
    virtual int32_t WriteProgramMark(int32_t number, SZProgramMarkParam* param) = 0;

protected:
    ~IProcessorZUpgrade() = default;
};
