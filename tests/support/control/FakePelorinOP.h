#pragma once
// A Pelorin operations object for control tests. Every one of its
// operations goes through one recorder, which keeps the operation's name and
// a copy of its arguments (as a std::tuple of the decayed argument types;
// a pointer argument is kept as the pointer), answers the scripted result
// (0 unless scripted) and runs any host action scripted for that name,
// inline or on a thread of its own that is joined before the call returns.
// A filler scripted for a name writes the operation's output arguments.
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

#include "TQHVNDevice/IPelorinOP.h"

namespace tqtest {

struct SRecordedCall {
    std::string name;
    std::any args;
    // The processor the call named, when its first argument is an id.
    GUID prc{};

    // The arguments as the types the operation takes (decayed), or null
    // when these are not its types.
    template <class... A>
    const std::tuple<A...>* Args() const
    {
        return std::any_cast<std::tuple<A...>>(&args);
    }
};

class CFakePelorinOP final : public IPelorinOP {
    template <class T>
    struct SNoDeduce {
        using type = T;
    };

public:
    CFakePelorinOP() = default;
    ~CFakePelorinOP() = default;
    CFakePelorinOP(const CFakePelorinOP&) = delete;
    CFakePelorinOP& operator=(const CFakePelorinOP&) = delete;

    // Every later call of `name` answers `result`.
    void SetResult(const std::string& name, int32_t result);
    // The next calls of `name` answer these results in turn, then the
    // SetResult value (or 0).
    void QueueResults(const std::string& name, const std::vector<int32_t>& results);
    // Runs `action` during every call of `name`, before it returns.
    void OnCall(const std::string& name, std::function<void()> action, bool fromOtherThread = false);
    // Runs `fill` with the operation's own arguments during every call of
    // `name` (after the recording, before it returns), so it can write the
    // outputs: OnFill<const GUID, SPrcExport>("ExportProject", ...). The
    // types are the operation's parameter types without references; a
    // filler whose types do not match ends the test program.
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

    // The identity DetectPrcBasicInfoByLink gives for a link's channel
    // (the null id unless set).
    void SetLinkIdentity(uint32_t channel, const GUID& id);
    GUID LinkIdentity(uint32_t channel) const;

    std::vector<SRecordedCall> Calls() const;
    std::vector<std::string> CallNames() const;
    size_t CountOf(const std::string& name) const;
    void ClearCalls();

#include "support/control/FakePelorinOPOverrides.inc"

private:
    struct SAction {
        std::function<void()> action;
        bool fromOtherThread = false;
    };

    int32_t Answer(const std::string& name, std::any args, const GUID& prc);
    void SetFiller(const std::string& name, std::function<void(const std::any&)> filler);
    std::function<void(const std::any&)> FillerOf(const std::string& name) const;
    [[noreturn]] static void FillerMismatch(const std::string& name);

    template <class First, class... Rest>
    static GUID FirstId(const First& first, const Rest&...)
    {
        if constexpr (std::is_same_v<First, GUID>)
            return first;
        else
            return GUID{};
    }
    static GUID FirstId() { return GUID{}; }

    template <class R, class... A>
    R Call(const char* name, A&&... args)
    {
        const int32_t result = Answer(name, std::any(std::tuple<std::decay_t<A>...>(args...)), FirstId(args...));
        if (auto fill = FillerOf(name))
            fill(std::any(std::tuple<std::remove_reference_t<A>*...>(&args...)));
        if constexpr (std::is_void_v<R>)
            return;
        else if constexpr (std::is_integral_v<R>)
            return static_cast<R>(result);
        else
            return R{};
    }

    mutable std::mutex m_mutex;
    std::vector<SRecordedCall> m_calls;
    std::map<std::string, int32_t> m_results;
    std::map<std::string, std::deque<int32_t>> m_queued;
    std::map<std::string, SAction> m_actions;
    std::map<uint32_t, GUID> m_linkIdentities;
    std::map<std::string, std::function<void(const std::any&)>> m_fillers;
};

} // namespace tqtest
