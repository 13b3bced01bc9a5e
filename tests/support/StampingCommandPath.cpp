/*
 * Both overrides call Note first and then pass the unchanged arguments to the inner path, whose
 * result they return. The inner path is not owned and must outlive this object.
 */
#include "support/StampingCommandPath.h"

#include "tqcommon/Clock.h"

#include <algorithm>

namespace tqtest {

CStampingCommandPath::CStampingCommandPath(CDeviceSetIO* inner) : CDeviceSetIO(nullptr, 0), m_inner(inner) {}

int32_t CStampingCommandPath::SendCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2,
                                      const void* data, int32_t dataLen)
{
    // Noting first makes the stamp the time of departure, and keeps commands that the inner path
    // fails.
    Note(cmd, data, dataLen);
    return m_inner->SendCmd(target, cmd, option, param1, param2, data, dataLen);
}

int32_t CStampingCommandPath::QueryCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1,
                                       uint8_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                                       void* reply, int32_t* replyLength)
{
    Note(cmd, data, dataLen);
    return m_inner->QueryCmd(target, cmd, option, param1, param2, data, dataLen, timeoutMs, reply, replyLength);
}

std::vector<CStampingCommandPath::SStamp> CStampingCommandPath::Stamps(const std::function<bool(const SStamp&)>& keep)
{
    // The filter runs under this lock, so it must not call Stamps, Clear or a send on the same
    // object.
    std::lock_guard<std::mutex> lock(m_stampMutex);
    std::vector<SStamp> out;
    for (const SStamp& s : m_stamps)
        if (keep(s))
            out.push_back(s);
    return out;
}

void CStampingCommandPath::Clear()
{
    std::lock_guard<std::mutex> lock(m_stampMutex);
    m_stamps.clear();
}

void CStampingCommandPath::Note(uint32_t cmd, const void* data, int32_t dataLen)
{
    const auto* p = static_cast<const uint8_t*>(data);
    // Microseconds are cut to whole milliseconds: 12999 becomes 12. A negative length gives an
    // empty pack.
    SStamp stamp{tq::NowUs() / 1000, std::chrono::steady_clock::now(), cmd,
                 std::vector<uint8_t>(p, p + std::max(0, dataLen))};
    std::lock_guard<std::mutex> lock(m_stampMutex);
    m_stamps.push_back(std::move(stamp));
}

} // namespace tqtest
