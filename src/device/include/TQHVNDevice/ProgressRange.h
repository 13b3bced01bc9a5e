#pragma once
// The caller's progress window of a long operation, and the sink it may
// carry. The window is borrowed by the operation, and by the connections and
// discoveries that carry it; the caller keeps it alive until the operation's
// kind is idle again.
#include <cstdint>

// Receiver of progress reports. The slot order is fixed: the old TCP link
// calls the second slot (progress) directly.
class IProgressSink {
public:
    // An operation started (the window's two ids).
    virtual void OnStarted(uint32_t id1, uint32_t id2) = 0;
    // Progress as a fraction 0.0 .. 1.0; the last value is always 0.
    virtual void OnProgress(uint32_t id1, uint32_t id2, float fraction, int32_t reserved) = 0;
    // A notification value (the parameter writer's image preparation sends 10).
    virtual void OnNotify(uint32_t id1, uint32_t id2, int32_t value, int32_t r1, int32_t r2, int32_t r3) = 0;
    // The operation ended with this result code.
    virtual void OnFinished(uint32_t id1, uint32_t id2, int32_t result, int32_t r1, int32_t r2) = 0;
    // Asked by the coefficient operations between steps: true stops the
    // operation. Sinks that never cancel keep this answer.
    virtual bool IsCoefCancelled(uint32_t id1, uint32_t id2, int32_t reserved)
    {
        (void)id1;
        (void)id2;
        (void)reserved;
        return false;
    }

protected:
    ~IProgressSink() = default;
};

// Fields in order: two ids the caller chooses to name the operation (some
// callers call them mode and tag; the receiving-card operations put the port
// and the card there), start and end percent, 16 bytes not read by the device
// library, and the sink. Progress is reported only when the sink is set.
struct SProgressRange {
    uint32_t id1 = 0;          // also called the mode word
    uint32_t id2 = 0;          // also called the tag
    int32_t startPercent = 0;
    int32_t endPercent = 100;
    uint8_t reserved[16] = {};
    IProgressSink* pSink = nullptr;

    // start + (end - start) x done / total in integer percent (total <= 0 gives start).
    int32_t PercentAt(int64_t done, int64_t total) const
    {
        if (total <= 0)
            return startPercent;
        return static_cast<int32_t>(startPercent + (static_cast<int64_t>(endPercent) - startPercent) * done / total);
    }
    // The same as a fraction (percent / 100) for the long-operation table.
    float FractionAt(int64_t done, int64_t total) const { return static_cast<float>(PercentAt(done, total)) / 100.0f; }
};
static_assert(sizeof(SProgressRange) == 4 * 4 + 16 + sizeof(void*), "SProgressRange layout");
