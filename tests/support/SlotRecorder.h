#pragma once
// The recorder behind the recording fakes of interfaces with many slots:
// each slot passes its name and arguments to Call, which logs them into
// `log` (support/CallLog.h; a record the headers only declare by its
// address), runs an action scripted for the name, lets a filler scripted
// for the name write the slot's output arguments, and answers the result
// scripted for the name (a value-initialised result unless one was set).
#include <any>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>

#include "support/CallLog.h"

namespace tqtest {

class CSlotRecorder {
    template <class T>
    struct SNoDeduce {
        using type = T;
    };

public:
    CCallLog log;

    // Every later call of `name` answers `result`, of the slot's own result
    // type exactly (a mismatch ends the test program).
    template <class R>
    void SetResult(const std::string& name, R result)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_results[name] = std::any(result);
    }
    // Runs `action` during every call of `name`, after the recording.
    void OnCall(const std::string& name, std::function<void()> action)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_actions[name] = std::move(action);
    }
    // Runs `fill` with the slot's own arguments (their types without
    // references) during every call of `name`, after the action.
    template <class... A>
    void OnFill(const std::string& name, typename SNoDeduce<std::function<void(A&...)>>::type fill)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_fillers[name] = [name, fill](const std::any& pointers) {
            const auto* p = std::any_cast<std::tuple<A*...>>(&pointers);
            if (!p)
                Mismatch("the filler", name);
            std::apply([&](A*... a) { fill(*a...); }, *p);
        };
    }

protected:
    template <class R, class... A>
    R Call(const char* name, A&... args)
    {
        log.Add(name, LoggedForm(args)...);
        std::function<void()> action;
        std::function<void(const std::any&)> fill;
        std::any result;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (auto it = m_actions.find(name); it != m_actions.end())
                action = it->second;
            if (auto it = m_fillers.find(name); it != m_fillers.end())
                fill = it->second;
            if (auto it = m_results.find(name); it != m_results.end())
                result = it->second;
        }
        if (action)
            action();
        if (fill)
            fill(std::any(std::tuple<A*...>(&args...)));
        if constexpr (!std::is_void_v<R>) {
            if (!result.has_value())
                return R{};
            const R* value = std::any_cast<R>(&result);
            if (!value)
                Mismatch("the result", name);
            return *value;
        }
    }

private:
    [[noreturn]] static void Mismatch(const char* what, const std::string& name)
    {
        std::fprintf(stderr, "CSlotRecorder: %s of %s names other types\n", what, name.c_str());
        std::abort();
    }

    std::mutex m_mutex;
    std::map<std::string, std::any> m_results;
    std::map<std::string, std::function<void()>> m_actions;
    std::map<std::string, std::function<void(const std::any&)>> m_fillers;
};

} // namespace tqtest
