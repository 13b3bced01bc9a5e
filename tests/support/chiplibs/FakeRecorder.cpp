// Call record and script of one fake vendor chip library.
#include "FakeRecorder.h"

#include <map>
#include <mutex>
#include <vector>

namespace {
std::mutex g_mutex;
std::vector<std::string> g_calls;
std::string g_joined;
std::map<std::string, int> g_results;
std::map<std::string, double> g_values;
std::vector<double> g_curve;
} // namespace

namespace fakechip {

void Record(const std::string& call)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.push_back(call);
}

int Result(const char* name, int fallback)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_results.find(name);
    return it == g_results.end() ? fallback : it->second;
}

double Value(const char* name, double fallback)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_values.find(name);
    return it == g_values.end() ? fallback : it->second;
}

std::vector<double> Curve()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_curve;
}

} // namespace fakechip

// The calls so far, one per line.
FAKE_EXPORT const char* FakeChipLib_Calls()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_joined.clear();
    for (const std::string& c : g_calls)
        g_joined += c + "\n";
    return g_joined.c_str();
}

FAKE_EXPORT void FakeChipLib_Reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.clear();
    g_results.clear();
    g_values.clear();
    g_curve.clear();
}

FAKE_EXPORT void FakeChipLib_SetResult(const char* name, int result)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_results[name] = result;
}

FAKE_EXPORT void FakeChipLib_SetValue(const char* name, double value)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_values[name] = value;
}

// The curve the curve entries answer with (count values; 0 clears it).
FAKE_EXPORT void FakeChipLib_SetCurve(const double* values, int count)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_curve.assign(values, values + (count > 0 ? count : 0));
}
