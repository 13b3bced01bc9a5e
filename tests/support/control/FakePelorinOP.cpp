/*
 * Keeps the script and the call log behind CFakePelorinOP. A test stores results, actions and
 * fillers under an operation's name; a call then passes through Answer, which logs it, picks its
 * result and runs its action, and after that FillerOf hands over the filler. All this state sits
 * behind one non-recursive mutex, held only while the maps and the log are touched.
 */
#include "support/control/FakePelorinOP.h"

#include <cstdio>
#include <cstdlib>

namespace tqtest {

void CFakePelorinOP::SetResult(const std::string& name, int32_t result)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_results[name] = result;
}

void CFakePelorinOP::QueueResults(const std::string& name, const std::vector<int32_t>& results)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto& queue = m_queued[name];
    // Appends, so queues add up: {1, 2} and then {3}, with SetResult at 5, answer 1, 2, 3, 5, 5.
    queue.insert(queue.end(), results.begin(), results.end());
}

void CFakePelorinOP::OnCall(const std::string& name, std::function<void()> action, bool fromOtherThread)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Replaces an earlier action of that name; an empty function switches it off, since Answer
    // tests it before running it.
    m_actions[name] = SAction{std::move(action), fromOtherThread};
}

void CFakePelorinOP::SetFiller(const std::string& name, std::function<void(const std::any&)> filler)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_fillers[name] = std::move(filler);
}

std::function<void(const std::any&)> CFakePelorinOP::FillerOf(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto it = m_fillers.find(name);
    // Returns a copy, so the filler runs without the lock and may itself use the recorder.
    return it == m_fillers.end() ? nullptr : it->second;
}

void CFakePelorinOP::FillerMismatch(const std::string& name)
{
    std::fprintf(stderr, "CFakePelorinOP: the filler of %s names other argument types\n", name.c_str());
    std::abort();
}

std::vector<SRecordedCall> CFakePelorinOP::Calls() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_calls;
}

std::vector<std::string> CFakePelorinOP::CallNames() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<std::string> names;
    for (const auto& call : m_calls)
        names.push_back(call.name);
    return names;
}

size_t CFakePelorinOP::CountOf(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    size_t count = 0;
    for (const auto& call : m_calls)
        count += call.name == name ? 1 : 0;
    return count;
}

void CFakePelorinOP::ClearCalls()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Only the log goes; scripted results, queues, actions and fillers stay in force.
    m_calls.clear();
}

void CFakePelorinOP::SetLinkIdentity(uint32_t channel, const GUID& id)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_linkIdentities[channel] = id;
}

GUID CFakePelorinOP::LinkIdentity(uint32_t channel) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_linkIdentities.find(channel);
    return found == m_linkIdentities.end() ? GUID() : found->second;
}

int32_t CFakePelorinOP::Answer(const std::string& name, std::any args, const GUID& prc)
{
    int32_t result = 0;
    SAction action;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.push_back(SRecordedCall{name, std::move(args), prc});
        auto queued = m_queued.find(name);
        // A drained queue stays in the map as an empty deque, so finding the name is not enough.
        if (queued != m_queued.end() && !queued->second.empty()) {
            result = queued->second.front();
            queued->second.pop_front();
        } else {
            auto fixed = m_results.find(name);
            if (fixed != m_results.end())
                result = fixed->second;
        }
        auto scripted = m_actions.find(name);
        // Copied under the lock once the result is settled: a SetResult made inside the action
        // counts from the next call on.
        if (scripted != m_actions.end())
            action = scripted->second;
    }
    // The action runs without the recorder's lock, so it may call back in.
    if (action.action) {
        if (action.fromOtherThread) {
            std::thread worker(action.action);
            worker.join();
        } else {
            action.action();
        }
    }
    return result;
}

} // namespace tqtest
