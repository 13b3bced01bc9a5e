#pragma once
// Internal consistency checks: a failed check is reported (category,
// expression, file base name, line) and execution goes on. Tests can capture
// the reports.
//
// Each library reports under a category of its own (TQ_CHECK_CATEGORY, set
// where the library is built, "tq.device.checks" for one). With no sink
// installed a report is written to standard error only when the category is
// turned on: off by default, turned on by the same QT_LOGGING_RULES entries
// that turn on a Qt logging category ("tq.device.checks=true", "tq.*=true"),
// so rejected input leaves standard error quiet. The sink lives in the
// shared state library (TQCommonState): one sink for the whole process.
#include <functional>
#include <string>

#include "tqcommon/TQCommonStateExport.h"

#ifndef TQ_CHECK_CATEGORY
#define TQ_CHECK_CATEGORY "tq.checks"
#endif

namespace tq {

struct AssertReport {
    std::string expression;
    std::string file;   // base name, without folder or extension
    int line = 0;
    std::string category;
};

using AssertSink = std::function<void(const AssertReport&)>;

// Reports a failed check of `category` to the installed sink; with none, to
// standard error when the category is turned on.
TQCOMMONSTATE_EXPORT void ReportCheck(const char* category, const char* expression, const char* file, int line);

// Reports a failed check under the category of the library this is compiled into.
static inline void ReportAssert(const char* expression, const char* file, int line)
{
    ReportCheck(TQ_CHECK_CATEGORY, expression, file, line);
}

// Installs a sink (empty restores the default output); returns the previous one.
TQCOMMONSTATE_EXPORT AssertSink SetAssertSink(AssertSink sink);

// Whether the warnings of `category` are on under the logging rules `rules`
// (QT_LOGGING_RULES syntax: "name[.type]=true|false" entries separated by
// ';' or new lines, '*' at either end of a name, the last matching entry
// wins). Off when no entry matches.
TQCOMMONSTATE_EXPORT bool CheckCategoryOn(const std::string& rules, const std::string& category);

// Base name of a path without folder and extension ("a/b/MassiveBuf.cpp" -> "MassiveBuf").
TQCOMMONSTATE_EXPORT std::string FileBaseName(const char* path);

} // namespace tq

#define TQ_ASSERT(expr) \
    do { if (!(expr)) ::tq::ReportAssert(#expr, __FILE__, __LINE__); } while (0)
#define TQ_ASSERT_MSG(expr, text) \
    do { if (!(expr)) ::tq::ReportAssert(text, __FILE__, __LINE__); } while (0)
