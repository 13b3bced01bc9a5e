#pragma once
// Interval timer in microseconds on the clock seam.
#include <cstdint>

class CMicrosecondTimer {
public:
    CMicrosecondTimer();
    void Start();
    void Stop();
    // Stops a running timer first; end - start in microseconds.
    uint32_t GetElapsedUs();
    // Reads the clock without changing the running state.
    uint32_t GetElapsedUsNow();
    bool IsRunning() const { return m_running != 0; }

private:
    uint32_t elapsed();
    int64_t m_i64CPUFreq;
    int64_t m_start = 0;
    int64_t m_end = 0;
    uint8_t m_running = 0;
};
