#pragma once
// The text of an ".lxy" colour-gamut file: an XML document whose root
// element ("Original_Color_Brightness" when written; any name when read)
// holds the twelve values of a gamut, each in an element of its own as a
// decimal number with six digits after the point. No Qt here, so the reader
// can be replayed on its own.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lxy {

// Brightness, x and y of red, green, blue and white.
constexpr int kValueCount = 12;
// A gamut file is about 600 bytes; anything this large is not one.
constexpr size_t kMaxFileBytes = 256 * 1024;
// The dialog library's general failure: a file that cannot be written,
// opened, read or parsed.
constexpr int32_t kGeneralFailure = static_cast<int32_t>(0x80000008u);

extern const char* const kRootName;
extern const char* const kElementNames[kValueCount];

// The whole file: declaration, root and the twelve elements, four spaces
// per nesting level, LF line ends, UTF-8 without a byte-order mark, numbers
// with a decimal point whatever the locale. The values must be finite.
std::string WriteDocument(const float (&values)[kValueCount]);

// Reads the twelve values from a file's bytes: the first element of each
// name directly under the root. 0 with every value set; 0x80000008 with the
// values untouched when the bytes are more than kMaxFileBytes or no XML, or
// an element is missing or holds anything but one finite number within the
// float range.
int32_t ReadDocument(const char* data, size_t size, float (&values)[kValueCount]);

} // namespace lxy
