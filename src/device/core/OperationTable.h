#pragma once
// The table of long operations: one state record per kind, guarded by one
// mutex that is held only for each single read or write (never while calling
// out, and never while another lock is taken). The device manager exposes it
// through IDeviceManager; workers, connections and discoveries write into it
// through COperationTable::Global().
#include <cstdint>
#include <mutex>

// Number of kinds; valid kinds are 0 .. kOperationKindCount - 1.
constexpr int32_t kOperationKindCount = 28;

// Kinds named by the library (the others belong to their operation classes).
constexpr int32_t kOpDetect = 0;          // device detection runs
constexpr int32_t kOpReadCaliCoef = 13;   // read-back of calibration coefficients; the only kind that can be cancelled
constexpr int32_t kOpFuncCardReset = 15;  // function-card factory reset
constexpr int32_t kOpBlockTransfer = 17;  // block reads from S processors, function-card transfers
constexpr int32_t kOpFirmware = 18;       // firmware and program transfers

// One record of the table. Initial: not cancelled, idle, progress 0.0, result 1.
struct SOperationState {
    bool cancel = false;  // cancellation requested
    bool idle = true;     // no operation of this kind is running
    float progress = 0.0f; // fraction done, 0.0 .. 1.0
    int32_t result = 1;   // result of the running or last operation (1 while running and before any result)
};
static_assert(sizeof(SOperationState) == 12, "SOperationState layout");

class COperationTable {
public:
    COperationTable() = default;
    COperationTable(const COperationTable&) = delete;
    COperationTable& operator=(const COperationTable&) = delete;

    // The process-wide table (the device manager's).
    static COperationTable& Global();

    static bool IsValidKind(int32_t kind) { return kind >= 0 && kind < kOperationKindCount; }

    // Record becomes: not cancelled, running, progress 0.0, result 1. 0xE0830000 for a bad kind.
    int32_t Begin(int32_t kind);
    // Atomic test-and-begin: 0xE083123B when the kind runs, 0xE0830000 for a bad
    // kind, else begins it and returns 0. `othersIdle` (may be null) tells whether
    // every other kind was idle at that moment.
    int32_t TryBegin(int32_t kind, bool* othersIdle);
    // idle = `idle`, cancel cleared; progress and result kept.
    int32_t End(int32_t kind, bool idle);
    float GetProgress(int32_t kind);       // 0.0 for a bad kind
    bool IsIdle(int32_t kind);             // false for a bad kind
    int32_t GetResult(int32_t kind);       // 0xE0830000 for a bad kind
    // Kind 13 only: sets the flag and returns true when it was not yet set.
    bool Cancel(int32_t kind);
    bool IsCancelled(int32_t kind);        // false for a bad kind
    bool IsAllIdle();
    void SetProgress(int32_t kind, float progress);
    void SetResult(int32_t kind, int32_t result);
    SOperationState Get(int32_t kind);     // a copy (defaults for a bad kind)
    // Every record back to its initial state (tests).
    void ResetAll();

private:
    std::mutex m_opMutex;
    SOperationState m_opStates[kOperationKindCount];
};
