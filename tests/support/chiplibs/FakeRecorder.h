#pragma once
// Shared part of the fake vendor chip libraries: every entry records its
// name and arguments, and answers from a script the test sets through the
// FakeChipLib_ exports. Each fake library holds its own record.
#include <sstream>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace fakechip {

void Record(const std::string& call);
// The scripted result of an entry (fallback when none is set).
int Result(const char* name, int fallback = 0);
// A scripted out-value of an entry (fallback when none is set).
double Value(const char* name, double fallback = 0.0);

template <class... A>
std::string Call(const char* name, const A&... args)
{
    std::ostringstream s;
    s << name << '(';
    int n = 0;
    ((s << (n++ ? "," : "") << args), ...);
    (void)n;
    s << ')';
    return s.str();
}

} // namespace fakechip

// Records the call and answers the scripted result.
#define FAKE_CALL(name, ...) \
    (fakechip::Record(fakechip::Call(name, ##__VA_ARGS__)), fakechip::Result(name))
