#pragma once
// Internal consistency checks: a failed check is reported (expression, file
// base name, line) and execution goes on. Tests can capture the reports.
#include <functional>
#include <string>

namespace tq {

struct AssertReport {
    std::string expression;
    std::string file;   // base name, without folder or extension
    int line = 0;
};

using AssertSink = std::function<void(const AssertReport&)>;

// Reports a failed check to the installed sink, or to standard error.
void ReportAssert(const char* expression, const char* file, int line);

// Installs a sink (empty restores standard error); returns the previous one.
AssertSink SetAssertSink(AssertSink sink);

// Base name of a path without folder and extension ("a/b/MassiveBuf.cpp" -> "MassiveBuf").
std::string FileBaseName(const char* path);

} // namespace tq

#define TQ_ASSERT(expr) \
    do { if (!(expr)) ::tq::ReportAssert(#expr, __FILE__, __LINE__); } while (0)
#define TQ_ASSERT_MSG(expr, text) \
    do { if (!(expr)) ::tq::ReportAssert(text, __FILE__, __LINE__); } while (0)
