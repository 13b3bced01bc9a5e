#include "tqcommon/Assert.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace tq {
namespace {
std::mutex g_sinkMutex;
AssertSink& sinkRef()
{
    static AssertSink sink;
    return sink;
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
    const auto dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

void ReportAssert(const char* expression, const char* file, int line)
{
    AssertReport report{expression ? expression : "", FileBaseName(file), line};
    AssertSink sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        sink = sinkRef();
    }
    if (sink) {
        sink(report);
        return;
    }
    std::fprintf(stderr, "check failed: %s (%s:%d)\n", report.expression.c_str(), report.file.c_str(), line);
}

AssertSink SetAssertSink(AssertSink sink)
{
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    AssertSink old = std::move(sinkRef());
    sinkRef() = std::move(sink);
    return old;
}

} // namespace tq
