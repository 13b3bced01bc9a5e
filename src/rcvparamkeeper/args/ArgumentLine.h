#pragma once
// The argument line the menu bar's launcher hands the tool: fields
// separated by ";", each closed by one ("<adapter id>;<language>;<mode>;
// <address>;").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rcvparamkeeper {

constexpr size_t kMaxFields = 10;
constexpr size_t kAdapterField = 0;
constexpr size_t kLanguageField = 1;
constexpr size_t kModeField = 2;
constexpr size_t kAddressField = 3;
// Fields a line needs for a configuration run.
constexpr size_t kNeededFields = 4;

// The fields of a line, in order: every double quote removed first, then
// each ";" closes a field; text after the last ";" is no field, and fields
// after the tenth are dropped.
std::vector<std::string> SplitArgumentLine(std::string_view line);

// The address field back as the 32-bit value the launcher wrote as
// unsigned decimal; 0 for a field that is not such a number (empty, signs,
// spaces, other characters) or above 32 bits.
uint32_t ParseAddressField(std::string_view field);

// The command line the tool was started with: its arguments after the
// program name, joined by one space (the launcher gives one).
std::string CommandLineOf(int argc, const char* const* argv);

} // namespace rcvparamkeeper
