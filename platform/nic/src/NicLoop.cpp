#include "hvnnic/NicLoop.h"

#include "hvnnic/HvnNic.h"
#include "hvnnic/NicFrame.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace hvnnic {

void CNicLoop::SetInstalled(bool installed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_installed = installed;
}

void CNicLoop::SetAdapters(std::vector<NicLoopAdapter> adapters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_adapters = std::move(adapters);
}

void CNicLoop::SetCountResult(int result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_countResult = result;
}

void CNicLoop::SetResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responder = std::move(responder);
}

void CNicLoop::SetClearReadCacheResult(int result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clearResult = result;
}

void CNicLoop::SetWriteResult(int result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writeResult = result;
}

bool CNicLoop::PushFrame(const Frame& frame)
{
    if (!IsCardFrame(frame.data(), frame.size()))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(frame);
    return true;
}

std::vector<CNicLoop::Frame> CNicLoop::WrittenFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

std::string CNicLoop::RunningAdapter() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

int CNicLoop::BlockFlag() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_block;
}

std::vector<int> CNicLoop::BlockFlagCalls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blockCalls;
}

std::vector<int> CNicLoop::ReadTimeouts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readTimeouts;
}

size_t CNicLoop::QueuedFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

int CNicLoop::ClearReadCacheCalls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clearCalls;
}

int CNicLoop::DetectInstalled()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_installed ? 0 : hvn::E_SENDER_NOT_RUNNING;
}

int CNicLoop::GetAdapterCount(int32_t* count, int refresh)
{
    if (count == nullptr)
        return hvn::E_BAD_ARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_countResult != 0)
        return m_countResult;
    *count = static_cast<int32_t>(m_adapters.size());
    return 0;
}

int CNicLoop::GetAdapterInfo(int index, char* name, int nameSize, char* description,
                             int descriptionSize, uint16_t* state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || static_cast<size_t>(index) >= m_adapters.size() || state == nullptr)
        return hvn::E_BAD_ARG;
    const NicLoopAdapter& a = m_adapters[static_cast<size_t>(index)];
    if (a.queryFails)
        return E_FAIL;
    if (!CopyAdapterText(a.name.c_str(), name, nameSize)
        || !CopyAdapterText(a.description.c_str(), description, descriptionSize))
        return hvn::E_BAD_ARG;
    *state = a.state;
    return 0;
}

int CNicLoop::SenderStart(const char* adapterName)
{
    if (adapterName == nullptr)
        return hvn::E_BAD_ARG;
    const std::string wanted = StripDevicePrefix(adapterName);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running.clear();
    m_queue.clear();
    for (const NicLoopAdapter& a : m_adapters) {
        if (a.name == wanted && !wanted.empty()) {
            m_running = wanted;
            return 0;
        }
    }
    return hvn::E_SENDER_NOT_RUNNING;
}

int CNicLoop::ClearSendCache()
{
    return SenderStop();
}

int CNicLoop::SenderStop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running.clear();
    m_queue.clear();
    return 0;
}

int CNicLoop::DestroyAllScreen()
{
    return SenderStop();
}

int CNicLoop::IsSenderRunning()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running.empty() ? hvn::E_SENDER_NOT_RUNNING : 0;
}

int CNicLoop::SetBlockFlags(int block)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_block = block != 0 ? 1 : 0;
    m_blockCalls.push_back(block);
    return 0;
}

int CNicLoop::ClearReadCache()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_clearCalls;
    if (m_running.empty())
        return hvn::E_SENDER_NOT_RUNNING;
    if (m_clearResult < 0)
        return m_clearResult;
    m_queue.clear();
    return 0;
}

int CNicLoop::Write(const uint8_t* frame, int length)
{
    if (frame == nullptr || length < static_cast<int>(kCardAddressBytes) || length > 65535)
        return hvn::E_BAD_ARG;
    Responder responder;
    Frame written(frame, frame + length);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running.empty())
            return hvn::E_SENDER_NOT_RUNNING;
        if (m_writeResult < 0)
            return m_writeResult;
        m_written.push_back(written);
        responder = m_responder;
    }
    if (responder)
        responder(written, *this);
    return 0;
}

int CNicLoop::Read(uint8_t* buffer, int32_t* length, int timeoutMs)
{
    if (buffer == nullptr || length == nullptr)
        return hvn::E_BAD_ARG;
    bool block = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readTimeouts.push_back(timeoutMs);
        if (m_running.empty())
            return hvn::E_SENDER_NOT_RUNNING;
        if (!m_queue.empty()) {
            const Frame& f = m_queue.front();
            const size_t n = std::min<size_t>(f.size(), NIC_MAX_FRAME);
            std::memcpy(buffer, f.data(), n);
            *length = static_cast<int32_t>(n);
            m_queue.pop_front();
            return 0;
        }
        block = m_block != 0;
    }
    if (block && timeoutMs > 0)
        tq::SleepMs(timeoutMs);
    return hvn::E_REPLY_TIMEOUT;
}

} // namespace hvnnic
