#pragma once
// The text of the configuration file: one "key=value" line a setting, in
// UTF-8; the value is everything after the first "=". Backslash, line
// feed and carriage return in a value are written as \\, \n and \r, so
// any value reads back as it was written. Blank lines, lines beginning
// with '#' or ';' and lines without '=' are skipped; a key that comes
// again replaces the earlier value.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace r7common {

using ConfigEntries = std::vector<std::pair<std::string, std::string>>;

// Files above this size are not read.
constexpr size_t kMaxConfigBytes = 64 * 1024;
// Settings beyond this count are dropped.
constexpr size_t kMaxConfigEntries = 256;

// False (and nothing read) for a text above kMaxConfigBytes.
bool ParseConfigText(std::string_view text, ConfigEntries& entries);
std::string FormatConfigText(const ConfigEntries& entries);

// Sets the key's value in place, or appends it.
void SetConfigValue(ConfigEntries& entries, const std::string& key, const std::string& value);
// The key's value; `fallback` when the key is not there.
std::string ConfigValue(const ConfigEntries& entries, const std::string& key, const std::string& fallback);

} // namespace r7common
