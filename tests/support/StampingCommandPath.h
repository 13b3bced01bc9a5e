#pragma once
// A command path that forwards every send and query to another path (a
// device set's own, on a simulator) and notes each with the clock seam's
// time, the real time and its pack, so a test can check the pacing of an
// operation on the virtual clock and a benchmark can time its phases.
// Thread-safe.
#include "manager/DeviceSetIO.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace tqtest {

class CStampingCommandPath : public CDeviceSetIO {
public:
    struct SStamp {
        int64_t ms;                                  // the clock seam's time
        std::chrono::steady_clock::time_point real;  // when it left
        uint32_t cmd;
        std::vector<uint8_t> pack;
    };

    explicit CStampingCommandPath(CDeviceSetIO* inner);

    int32_t SendCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2, const void* data,
                    int32_t dataLen) override;
    int32_t QueryCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2, const void* data,
                     int32_t dataLen, int32_t timeoutMs, void* reply, int32_t* replyLength) override;

    // The commands noted that `keep` selects, in order.
    std::vector<SStamp> Stamps(const std::function<bool(const SStamp&)>& keep);
    void Clear();

private:
    void Note(uint32_t cmd, const void* data, int32_t dataLen);

    CDeviceSetIO* m_inner;
    std::mutex m_stampMutex;
    std::vector<SStamp> m_stamps;
};

} // namespace tqtest
