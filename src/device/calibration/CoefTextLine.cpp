// Locale-independent lines of the text coefficient files.
#include "calibration/CoefTextLine.h"

#include "tqcommon/ResultCodes.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>

namespace tqcoef {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void SkipBlanks(const char*& p, const char* end)
{
    while (p < end && IsBlank(*p))
        ++p;
}

// An optional sign and decimal digits; values beyond 32 bits are held at the limits.
bool ParseInt(const char*& p, const char* end, int32_t& out)
{
    SkipBlanks(p, end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p >= end || *p < '0' || *p > '9')
        return false;
    int64_t v = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        if (v <= INT64_C(1) << 40)
            v = v * 10 + (*p - '0');
        ++p;
    }
    if (negative)
        v = -v;
    out = int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    return true;
}

// A decimal or scientific number, "inf" or "nan" with an optional sign.
bool ParseFloat(const char*& p, const char* end, float& out)
{
    SkipBlanks(p, end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p >= end || *p == '+' || *p == '-')
        return false;
    double v = 0.0;
    const std::from_chars_result r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ptr == p)
        return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the exponent's sign tells which.
        const char* e = p;
        while (e < r.ptr && *e != 'e' && *e != 'E')
            ++e;
        v = (e + 1 < r.ptr && e[1] == '-') ? 0.0 : HUGE_VAL;
    }
    p = r.ptr;
    if (negative)
        v = -v;
    if (std::isnan(v))
        out = std::nanf("");
    else if (v > double(FLT_MAX))
        out = HUGE_VALF;
    else if (v < -double(FLT_MAX))
        out = -HUGE_VALF;
    else
        out = float(v);
    return true;
}

} // namespace

ETextLine ReadTextLine(std::istream& in, std::string& line)
{
    // Room for the longest line, a CR before its LF, and one more to tell a longer line.
    char buf[kMaxTextLine + 3];
    in.getline(buf, sizeof(buf));
    const std::streamsize got = in.gcount();
    if (in.bad())
        return ETextLine::Error;
    if (got == 0 && in.eof())
        return ETextLine::End;
    if (in.fail() && !in.eof())
        return ETextLine::TooLong; // the buffer filled before the line ended
    size_t len = size_t(got);
    if (!in.eof() && len > 0)
        --len; // the LF
    line.assign(buf, len);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > kMaxTextLine)
        return ETextLine::TooLong;
    return ETextLine::Line;
}

bool ParseCoefLine(const std::string& line, int32_t& a, int32_t& b, float m[9])
{
    const char* p = line.data();
    const char* end = p + line.size();
    if (!ParseInt(p, end, a) || p >= end || *p++ != ',')
        return false;
    if (!ParseInt(p, end, b) || p >= end || *p++ != ',')
        return false;
    for (int k = 0; k < 9; ++k) {
        if (!ParseFloat(p, end, m[k]))
            return false;
        if (k < 8 && (p >= end || *p++ != ','))
            return false;
    }
    return true;
}

bool ParseKeyValue(const std::string& line, const char* key, int32_t& value)
{
    const size_t n = std::strlen(key);
    if (line.compare(0, n, key) != 0)
        return false;
    const char* p = line.data() + n;
    return ParseInt(p, line.data() + line.size(), value);
}

std::string FormatCoefLine(int32_t x, int32_t y, const float m[9])
{
    std::string out;
    char num[64];
    auto integer = [&](int32_t v) {
        const std::to_chars_result r = std::to_chars(num, num + sizeof(num), v);
        const size_t len = size_t(r.ptr - num);
        if (len < 5)
            out.append(5 - len, ' ');
        out.append(num, len);
    };
    integer(x);
    out += ", ";
    integer(y);
    for (int k = 0; k < 9; ++k) {
        out += ", ";
        const double v = double(m[k]);
        if (std::isnan(v)) {
            out += std::signbit(v) ? "-nan" : "nan";
        } else if (std::isinf(v)) {
            out += v < 0 ? "-inf" : "inf";
        } else {
            const std::to_chars_result r = std::to_chars(num, num + sizeof(num), v, std::chars_format::fixed, 5);
            out.append(num, size_t(r.ptr - num));
        }
    }
    out += '\n';
    return out;
}

int32_t ForEachBareLine(const char* path, const std::function<void(int32_t, int32_t, const float*)>& onLine)
{
    if (!path)
        return hvn::E_BAD_ARG;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return hvn::E_FILE_OPEN;
    std::string line;
    for (;;) {
        const ETextLine got = ReadTextLine(in, line);
        if (got == ETextLine::End)
            return 0;
        if (got != ETextLine::Line)
            return E_FAIL;
        if (line.find_first_not_of(" \t\v\f") == std::string::npos)
            continue;
        int32_t row = 0, column = 0;
        float m[9];
        if (!ParseCoefLine(line, row, column, m) || row < 1 || column < 1)
            return E_FAIL;
        if (onLine)
            onLine(row, column, m);
    }
}

} // namespace tqcoef
