#pragma once
// Lines of the text coefficient files: read at most 2047 characters a line
// (LF or CR LF), and parse "%d,%d,%f,%f,%f,%f,%f,%f,%f,%f,%f" by scanf's
// rules without depending on the process locale: blanks before each number
// are skipped, each comma must follow its number directly, and what follows
// the eleventh number is ignored.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace tqcoef {

constexpr size_t kMaxTextLine = 2047;

enum class ETextLine { Line, End, TooLong, Error };

// The next line without its line end.
ETextLine ReadTextLine(std::istream& in, std::string& line);

// Two integers and nine floats; false when the line does not give all eleven.
bool ParseCoefLine(const std::string& line, int32_t& a, int32_t& b, float m[9]);

// "<key>%d": the literal key, then an integer; false when the line does not match.
bool ParseKeyValue(const std::string& line, const char* key, int32_t& value);

// One pixel line as written: "%5d, %5d, %1.5f, ..." (elements widened to double), LF-terminated.
std::string FormatCoefLine(int32_t x, int32_t y, const float m[9]);

// Every line of a bare text file as (row, column, the nine values), empty
// lines skipped; `onLine` may be empty (a checking pass). E_FAIL for a line
// that does not give all eleven numbers, is longer than 2047 characters or
// names a row or column below 1; 0xE0830000 for a null path, 0xE0830011
// when the file cannot be opened.
int32_t ForEachBareLine(const char* path, const std::function<void(int32_t, int32_t, const float*)>& onLine);

} // namespace tqcoef
