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

namespace fakechip {

// Parameter-block generation shared by the fakes: `name`.count sections
// (default 2) of `name`.len<i> bytes each (default 100) are reported; the
// block writer fills its length with 0xA5 and records the length.
inline int ReportSections(const char* name, int capacity, int* lengths, int* count)
{
    const std::string base(name);
    const int n = int(Value((base + ".count").c_str(), 2));
    for (int i = 0; i < n && i < capacity; ++i)
        lengths[i] = int(Value((base + ".len" + std::to_string(i)).c_str(), 100));
    *count = n;
    Record(Call(name, capacity));
    return Result(name);
}

inline int WriteBlock(const char* name, unsigned char* buffer, int length)
{
    for (int i = 0; i < length; ++i)
        buffer[i] = 0xA5;
    Record(Call(name, length));
    return Result(name);
}

} // namespace fakechip
