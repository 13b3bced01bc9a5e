#pragma once
// Shared part of the fake vendor chip libraries: every entry records its
// name and arguments, and answers from a script the test sets through the
// FakeChipLib_ exports. Each fake library holds its own record.
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace fakechip {

void Record(const std::string& call);
// The scripted result of an entry (fallback when none is set).
int Result(const char* name, int fallback = 0);
// A scripted out-value of an entry (fallback when none is set).
double Value(const char* name, double fallback = 0.0);
// The scripted curve (empty when none is set).
std::vector<double> Curve();

// A curve value as an entry of type T: integer entries saturate at their
// type's range and NaN gives 0, as a vendor library's clamped tables do.
template <class T>
T CurveEntry(double v)
{
    if constexpr (std::is_integral_v<T>) {
        if (std::isnan(v))
            return 0;
        if (v >= double(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        if (v <= double(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
    }
    return T(v);
}

// Fills out[0 .. n - 1] from the scripted curve plus offset (entries past
// the script keep their value); false, filling nothing, when no curve is
// scripted.
template <class T>
bool FillCurve(T* out, int n, double offset = 0.0)
{
    const std::vector<double> curve = Curve();
    if (curve.empty())
        return false;
    for (int i = 0; i < n && size_t(i) < curve.size(); ++i)
        out[i] = CurveEntry<T>(curve[size_t(i)] + offset);
    return true;
}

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
