/*
 * Logs the calls to the bridge, to its create and destroy functions and to the configuration
 * object in one ordered list. CreateHwBridge hands out a bridge that holds the tool's callbacks;
 * RunRcvParamConfig then stores its arguments and asks those callbacks in turn, filling the run
 * that LastRun returns. The state sits in file-level variables without a lock, so a test calls
 * Reset first to drop what an earlier one left.
 */
#include "StubBridge.h"

#include "hwbridge/R7Config.h"
#include "hwbridge/UIPlus.h"

#include <memory>

namespace stubbridge {

namespace {

std::vector<std::string> g_calls;
SRun g_run;
bool g_noAdapter = false;
// The configuration object built last, or null once that one is destroyed; not owned.
CR7Config* g_pLastConfig = nullptr;

void Add(const std::string& call)
{
    g_calls.push_back(call);
}

class CStubBridge final : public IHwBridge {
public:
    explicit CStubBridge(IHwBridgeCallBacker* callbacks) : m_pCallbacks(callbacks) {}
    ~CStubBridge() = default;

    int32_t LoadBaseParam(const std::string& path) override
    {
        Add("LoadBaseParam " + path);
        return kLoadedValue;
    }
    void ApplyBaseParam(int32_t loaded) override { Add("ApplyBaseParam " + std::to_string(loaded)); }
    void SetNetAdapterId(std::string adapterId) override { Add("SetNetAdapterId " + adapterId); }
    void RunRcvParamConfig(SHwBridgeConnection* connection, int32_t networkMode) override
    {
        Add("RunRcvParamConfig");
        g_run.ran = true;
        // All ones marks a null connection, which stays distinct from a connection holding 0 and
        // from the 0 of a run that never happened.
        g_run.processorMode = connection ? connection->processorMode : 0xFFFFFFFFu;
        g_run.ipAddress = connection ? connection->ipAddress : 0xFFFFFFFFu;
        g_run.networkMode = networkMode;
        g_run.answers = AskAll();
    }

private:
    // Callback N must land at answers[N - 1], so the ones that return nothing still push "-":
    // HostNotice14 fills answers[13], and HostQuery18 is then found at answers[17]. The arguments
    // count up from 5 so that swapped ones show in the answer. The callbacks pointer must not be
    // null here.
    std::vector<std::string> AskAll() const
    {
        IHwBridgeCallBacker* c = m_pCallbacks;
        const auto n = [](int32_t v) { return std::to_string(v); };
        const std::string none = "-";
        std::vector<std::string> a;
        a.push_back(n(c->HostQuery01(5)));
        a.push_back(n(c->HostQuery02(5)));
        a.push_back(n(c->HostQuery03()));
        CR7Config* config = c->GetConfig();
        a.push_back(config && config == g_pLastConfig ? "config" : "other");
        a.push_back(c->GetLanguageFile());
        a.push_back(c->GetHwLanguageFile());
        a.push_back(c->GetHwLanguageFileDefault());
        a.push_back(c->GetUiLanguageFile());
        a.push_back(c->GetLanguageFileDefault());
        a.push_back(c->HostText10(5));
        a.push_back(n(c->HostQuery11(5, 6)));
        a.push_back(n(c->HostQuery12(5, 6, 7)));
        a.push_back(n(c->HostQuery13()));
        c->HostNotice14();
        a.push_back(none);
        c->HostNotice15();
        a.push_back(none);
        c->HostNotice16();
        a.push_back(none);
        c->HostNotice17();
        a.push_back(none);
        a.push_back(n(c->HostQuery18()));
        a.push_back(n(c->HostQuery19()));
        a.push_back(n(c->HostQuery20()));
        a.push_back(n(c->HostQuery21()));
        a.push_back(n(c->HostQuery22()));
        a.push_back(n(c->HostQuery23()));
        a.push_back(n(c->HostQuery24(5)));
        a.push_back(n(c->HostQuery25()));
        a.push_back(n(c->HostQuery26()));
        a.push_back(n(c->HostQuery27(5, 6, 7, 8, 9)));
        a.push_back(n(c->HostQuery28(5)));
        a.push_back(n(c->HostQuery29(5)));
        a.push_back(n(c->HostQuery30(5)));
        a.push_back(n(c->HostQuery31(5, 6, 7)));
        a.push_back(n(c->HostQuery32()));
        c->HostNotice33(5);
        a.push_back(none);
        a.push_back(n(c->HostQuery34()));
        return a;
    }

    IHwBridgeCallBacker* m_pCallbacks;
};

// Owns the bridge whose raw pointer CreateHwBridge gives out; that pointer dies with
// DestroyHwBridge, Reset or the next successful CreateHwBridge.
std::unique_ptr<CStubBridge> g_pBridge;

} // namespace

// Destroys the bridge without logging DestroyHwBridge, so the new list starts empty. g_pLastConfig
// is left alone, as the configuration objects maintain it themselves.
void Reset(bool noAdapter)
{
    g_calls.clear();
    g_run = SRun();
    g_noAdapter = noAdapter;
    g_pBridge.reset();
}

std::vector<std::string> Calls()
{
    return g_calls;
}

SRun LastRun()
{
    return g_run;
}

} // namespace stubbridge

using stubbridge::Add;

int32_t CreateHwBridge(IHwBridgeCallBacker* callbacks, IHwBridge** bridge)
{
    // Logged ahead of the checks, so a refused creation appears in the list too.
    Add("CreateHwBridge");
    if (!bridge)
        return -1;
    if (stubbridge::g_noAdapter) {
        *bridge = nullptr;
        return -1;
    }
    stubbridge::g_pBridge = std::make_unique<stubbridge::CStubBridge>(callbacks);
    *bridge = stubbridge::g_pBridge.get();
    return 0;
}

void DestroyHwBridge()
{
    Add("DestroyHwBridge");
    stubbridge::g_pBridge.reset();
}

void UIPlus_LanguageChanged(int32_t languageId)
{
    Add("UIPlus_LanguageChanged " + std::to_string(languageId));
}

CR7Config::CR7Config()
{
    stubbridge::g_pLastConfig = this;
}

CR7Config::~CR7Config()
{
    // With A built and then B, destroying A must leave B registered; only B's own end clears the
    // pointer.
    if (stubbridge::g_pLastConfig == this)
        stubbridge::g_pLastConfig = nullptr;
}

bool CR7Config::Init(const std::string& path)
{
    Add("Init " + path);
    m_path = path;
    return true;
}

void CR7Config::SetLanguage(const std::string& name)
{
    Add("SetLanguage " + name);
    // Replaces the whole entry list with one pair, which is why GetLanguage can read the front
    // entry without looking at its key.
    m_entries = {{"Language", name}};
}

std::string CR7Config::GetLanguage() const
{
    Add("GetLanguage");
    return m_entries.empty() ? std::string(kDefaultLanguage) : m_entries.front().second;
}

void CR7Config::Save() const {}
