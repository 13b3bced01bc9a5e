#include "tqcommon/Assert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "support/AssertCapture.h"

namespace {

// What the code run by `body` writes to standard error.
template <typename Body>
std::string StandardErrorOf(Body&& body)
{
    std::fflush(stderr);
    char path[] = "/tmp/tq-check-stderr-XXXXXX";
    const int file = mkstemp(path);
    EXPECT_GE(file, 0);
    const int saved = dup(2);
    dup2(file, 2);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    char buffer[512];
    lseek(file, 0, SEEK_SET);
    for (ssize_t n; (n = read(file, buffer, sizeof(buffer))) > 0;)
        text.append(buffer, size_t(n));
    close(file);
    unlink(path);
    return text;
}

// Sets QT_LOGGING_RULES (null: unset) for a scope, restoring what was there.
class ScopedRules {
public:
    explicit ScopedRules(const char* rules)
    {
        if (const char* old = std::getenv("QT_LOGGING_RULES")) {
            m_had = true;
            m_old = old;
        }
        if (rules)
            setenv("QT_LOGGING_RULES", rules, 1);
        else
            unsetenv("QT_LOGGING_RULES");
    }
    ~ScopedRules()
    {
        if (m_had)
            setenv("QT_LOGGING_RULES", m_old.c_str(), 1);
        else
            unsetenv("QT_LOGGING_RULES");
    }

private:
    bool m_had = false;
    std::string m_old;
};

} // namespace

// Protects: the category rules read as Qt reads QT_LOGGING_RULES: names with
// '*' at either end, a type suffix (checks are warnings), the last matching
// rule wins, anything unmatched or malformed leaves the category off.
TEST(CheckCategoryRules, MatchLikeQtLoggingRules)
{
    struct Case {
        const char* rules;
        bool on;
    };
    const Case cases[] = {
        {"", false},
        {"tq.device.checks=true", true},
        {"tq.device.checks = true ", true},
        {"tq.device.checks=false", false},
        {"tq.device.checks.warning=true", true},
        {"tq.device.checks.debug=true", false},
        {"tq.device.checks.critical=true", false},
        {"tq.*=true", true},
        {"*.checks=true", true},
        {"*device*=true", true},
        {"*=true", true},
        {"*=true;tq.device.checks=false", false},
        {"tq.device.checks=false;tq.*=true", true},
        {"tq.device.checks=true\ntq.*=false", false},
        {"tq.device=true", false},
        {"tq.control.checks=true", false},
        {"tq.device.checks=yes", false},
        {"tq.device.checks", false},
        {";;=true;tq.device.checks=true;", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tq::CheckCategoryOn(c.rules, "tq.device.checks"), c.on) << '"' << c.rules << '"';
}

// Protects: with no sink a failed check writes nothing to standard error
// unless its category is turned on, and then one line naming the category,
// the expression and where it failed.
TEST(CheckReport, StandardErrorQuietUnlessTurnedOn)
{
    {
        ScopedRules rules(nullptr);
        EXPECT_EQ(StandardErrorOf([] { tq::ReportCheck("tq.device.checks", "0", "a/b/Place.cpp", 12); }), "");
    }
    {
        ScopedRules rules("tq.control.checks=true");
        EXPECT_EQ(StandardErrorOf([] { tq::ReportCheck("tq.device.checks", "0", "a/b/Place.cpp", 12); }), "");
    }
    {
        ScopedRules rules("tq.device.checks=true");
        EXPECT_EQ(StandardErrorOf([] { tq::ReportCheck("tq.device.checks", "n > 0", "a/b/Place.cpp", 12); }),
                  "tq.device.checks: check failed: n > 0 (Place:12)\n");
    }
}

// Protects: an installed sink receives every report whatever the rules say,
// with the category of the code that failed (here this program's default),
// and standard error stays quiet.
TEST(CheckReport, SinkTakesEveryReportWithItsCategory)
{
    ScopedRules rules("*=true");
    tqtest::AssertCapture capture;
    const std::string err = StandardErrorOf([] { TQ_ASSERT(1 + 1 == 3); });
    EXPECT_EQ(err, "");
    ASSERT_EQ(capture.Count(), 1u);
    const tq::AssertReport report = capture.Reports()[0];
    EXPECT_EQ(report.category, "tq.checks");
    EXPECT_EQ(report.expression, "1 + 1 == 3");
    EXPECT_EQ(report.file, "CheckReportTest");
}
