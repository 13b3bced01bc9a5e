/*
 * Routes a failed check to an installed sink or, when none is set, to stderr if the
 * QT_LOGGING_RULES environment variable switches the check's category on. ReportCheck builds the
 * report and picks the route, and CheckCategoryOn evaluates the rule text. The sink is shared
 * state, read and replaced under one mutex.
 */
#include "tqcommon/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tq {
namespace {
std::mutex g_sinkMutex;
AssertSink& sinkRef()
{
    // Built on first use, so a check that fails during another file's static initialisation still
    // finds a constructed sink.
    static AssertSink sink;
    return sink;
}

std::string Trimmed(const std::string& text)
{
    const char* space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether the name part of a rule ('*' allowed at either end) matches `category`.
bool NameMatches(std::string pattern, const std::string& category)
{
    const bool anyStart = !pattern.empty() && pattern.front() == '*';
    if (anyStart)
        pattern.erase(0, 1);
    const bool anyEnd = !pattern.empty() && pattern.back() == '*';
    if (anyEnd)
        pattern.pop_back();
    // "net.*" leaves the prefix "net.", which matches "net.io" but not "net". A lone "*" leaves an
    // empty suffix, which matches every category.
    if (anyStart && anyEnd)
        return category.find(pattern) != std::string::npos;
    if (anyStart)
        return EndsWith(category, pattern);
    if (anyEnd)
        return category.compare(0, pattern.size(), pattern) == 0;
    return category == pattern;
}
} // namespace

std::string FileBaseName(const char* path)
{
    if (!path)
        return {};
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    const char* back = std::strrchr(base, '\\');
    if (back)
        base = back + 1;
    std::string name(base);
    // Cuts at the first dot, so "src/a.b.cpp" gives "a".
    const auto dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

bool CheckCategoryOn(const std::string& rules, const std::string& category)
{
    bool on = false;
    size_t start = 0;
    while (start <= rules.size()) {
        size_t end = rules.find_first_of(";\n", start);
        if (end == std::string::npos)
            end = rules.size();
        const std::string rule = rules.substr(start, end - start);
        start = end + 1;
        const auto equals = rule.find('=');
        if (equals == std::string::npos)
            continue;
        std::string name = Trimmed(rule.substr(0, equals));
        const std::string value = Trimmed(rule.substr(equals + 1));
        if (value != "true" && value != "false")
            continue;
        // A rule naming a message type applies to that type only; checks are warnings.
        bool otherType = false;
        for (const char* type : {".debug", ".info", ".critical"}) {
            if (EndsWith(name, type))
                otherType = true;
        }
        if (otherType)
            continue;
        // 8 is the length of ".warning"; "net.io.warning" then matches as "net.io".
        if (EndsWith(name, ".warning"))
            name.erase(name.size() - 8);
        // No early exit, as the last matching rule wins: "*=false;net.io=true" turns net.io on,
        // the reverse order leaves it off.
        if (!name.empty() && NameMatches(name, category))
            on = value == "true";
    }
    return on;
}

void ReportCheck(const char* category, const char* expression, const char* file, int line)
{
    AssertReport report{expression ? expression : "", FileBaseName(file), line, category ? category : ""};
    AssertSink sink;
    {
        // The sink is copied under the lock and called after its release, so a sink may itself
        // call SetAssertSink or report a check without deadlocking.
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        sink = sinkRef();
    }
    if (sink) {
        sink(report);
        return;
    }
    const char* rules = std::getenv("QT_LOGGING_RULES");
    if (!rules || !CheckCategoryOn(rules, report.category))
        return;
    std::fprintf(stderr, "%s: check failed: %s (%s:%d)\n", report.category.c_str(), report.expression.c_str(),
                 report.file.c_str(), line);
}

// Returns the previous sink so a caller can restore it; an empty one brings back the stderr route.
// A report already under way on another thread may still call the old sink after this returns.
AssertSink SetAssertSink(AssertSink sink)
{
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    AssertSink old = std::move(sinkRef());
    sinkRef() = std::move(sink);
    return old;
}

} // namespace tq
