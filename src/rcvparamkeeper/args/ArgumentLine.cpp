/*
 * Joins the program's arguments into one line, cuts such a line at its semicolons, and reads a
 * decimal field as a number, where 0 stands both for a written zero and for a rejected field.
 */
#include "args/ArgumentLine.h"

namespace rcvparamkeeper {

std::vector<std::string> SplitArgumentLine(std::string_view line)
{
    std::vector<std::string> fields;
    std::string field;
    for (const char c : line) {
        if (fields.size() == kMaxFields)
            break;
        if (c == '"')
            continue;
        if (c == ';') {
            fields.push_back(std::move(field));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // field.
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    return fields;
}

uint32_t ParseAddressField(std::string_view field)
{
    if (field.empty())
        return 0;
    uint64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after every digit, so the 64-bit value cannot overflow: 4294967295 passes,
        // 4294967296 gives 0.
        if (value > UINT32_MAX)
            return 0;
    }
    return static_cast<uint32_t>(value);
}

std::string CommandLineOf(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        if (i > 1)
            line.push_back(' ');
        line += argv[i];
    }
    return line;
}

} // namespace rcvparamkeeper
