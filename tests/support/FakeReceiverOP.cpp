#include "support/FakeReceiverOP.h"

#include <cstdio>
#include <cstdlib>

namespace tqtest {

void CFakeReceiverOP::SetResult(const std::string& name, int32_t result)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_results[name] = result;
}

void CFakeReceiverOP::QueueResults(const std::string& name, const std::vector<int32_t>& results)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto& queue = m_queued[name];
    queue.insert(queue.end(), results.begin(), results.end());
}

void CFakeReceiverOP::OnCall(const std::string& name, std::function<void()> action)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_actions[name] = std::move(action);
}

void CFakeReceiverOP::SetFiller(const std::string& name, std::function<void(const std::any&)> filler)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_fillers[name] = std::move(filler);
}

std::function<void(const std::any&)> CFakeReceiverOP::FillerOf(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto it = m_fillers.find(name);
    return it == m_fillers.end() ? nullptr : it->second;
}

std::function<void()> CFakeReceiverOP::ActionOf(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

int32_t CFakeReceiverOP::Answer(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto queued = m_queued.find(name);
    if (queued != m_queued.end() && !queued->second.empty()) {
        const int32_t result = queued->second.front();
        queued->second.pop_front();
        return result;
    }
    const auto set = m_results.find(name);
    return set == m_results.end() ? 0 : set->second;
}

void CFakeReceiverOP::FillerMismatch(const std::string& name)
{
    std::fprintf(stderr, "CFakeReceiverOP: the filler of %s names other argument types\n", name.c_str());
    std::abort();
}

size_t CFakeReceiverOP::CountOf(const std::string& name) const
{
    size_t count = 0;
    for (const std::string& n : log.Names())
        count += n == name ? 1 : 0;
    return count;
}

std::vector<SLoggedCall> CFakeReceiverOP::CallsOf(const std::string& name) const
{
    std::vector<SLoggedCall> calls;
    for (SLoggedCall& c : log.Calls()) {
        if (c.name == name)
            calls.push_back(std::move(c));
    }
    return calls;
}

} // namespace tqtest
