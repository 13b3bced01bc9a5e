#pragma once
// A card operations object for tests of code that only talks to
// IReceiverOP. Every operation goes through one recorder: the call's slot
// name and argument bytes go into `log` (support/CallLog.h: a scalar as its
// bytes, a pointer or a record passed by reference as its address and the
// bytes of the one object there), the scripted result is answered (0 unless
// scripted), an action scripted for the name runs, and a filler scripted for
// the name writes the operation's output arguments. The records a filler
// hands out (card records, module states, module data) belong to the test.
#include <any>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "support/CallLog.h"

namespace tqtest {

class CFakeReceiverOP final : public IReceiverOP {
    template <class T>
    struct SNoDeduce {
        using type = T;
    };

public:
    CFakeReceiverOP() = default;
    ~CFakeReceiverOP() override = default;
    CFakeReceiverOP(const CFakeReceiverOP&) = delete;
    CFakeReceiverOP& operator=(const CFakeReceiverOP&) = delete;

    // Every later call of `name` answers `result`.
    void SetResult(const std::string& name, int32_t result);
    // The next calls of `name` answer these results in turn, then the
    // SetResult value (or 0).
    void QueueResults(const std::string& name, const std::vector<int32_t>& results);
    // Runs `action` during every call of `name`, after the recording.
    void OnCall(const std::string& name, std::function<void()> action);
    // Runs `fill` with the operation's own arguments during every call of
    // `name` (after the action, before it returns), so it can write the
    // outputs: OnFill<int32_t, int32_t, SQuickDetectRcvsParam>("DetectAll",
    // ...). The types are the operation's parameter types without
    // references; a filler whose types do not match ends the test program.
    template <class... A>
    void OnFill(const std::string& name, typename SNoDeduce<std::function<void(A&...)>>::type fill)
    {
        SetFiller(name, [name, fill](const std::any& pointers) {
            const auto* p = std::any_cast<std::tuple<A*...>>(&pointers);
            if (!p)
                FillerMismatch(name);
            std::apply([&](A*... a) { fill(*a...); }, *p);
        });
    }
    // Off: calls are answered but not logged (benchmarks).
    void SetRecording(bool on) { m_recording = on; }

    std::vector<std::string> CallNames() const { return log.Names(); }
    size_t CountOf(const std::string& name) const;
    // The logged calls of one name, in order.
    std::vector<SLoggedCall> CallsOf(const std::string& name) const;

    CCallLog log;

#include "support/FakeReceiverOPOverrides.inc"

private:
    int32_t Answer(const std::string& name);
    std::function<void()> ActionOf(const std::string& name) const;
    void SetFiller(const std::string& name, std::function<void(const std::any&)> filler);
    std::function<void(const std::any&)> FillerOf(const std::string& name) const;
    [[noreturn]] static void FillerMismatch(const std::string& name);

    template <class... A>
    int32_t Call(const char* name, A&... args)
    {
        if (m_recording)
            log.Add(name, LoggedForm(args)...);
        const int32_t result = Answer(name);
        if (auto action = ActionOf(name))
            action();
        if (auto fill = FillerOf(name))
            fill(std::any(std::tuple<A*...>(&args...)));
        return result;
    }

    mutable std::mutex m_mutex;
    std::atomic<bool> m_recording{true};
    std::map<std::string, int32_t> m_results;
    std::map<std::string, std::deque<int32_t>> m_queued;
    std::map<std::string, std::function<void()>> m_actions;
    std::map<std::string, std::function<void(const std::any&)>> m_fillers;
};

} // namespace tqtest
