/*
 * Turns configuration text into an ordered list of settings and back, keeping no state between
 * calls. Parsing cuts the text into lines, trims the key, undoes the escapes in the value and
 * merges repeated keys; formatting writes the list in its order. Escaped and Unescaped mirror each
 * other and have to change together. Comments and blank lines do not enter the list, so formatted
 * text holds settings alone.
 */
#include "r7common/ConfigText.h"

namespace r7common {

namespace {

// The result points into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One pass from left to right, each escape using up two characters: an escaped backslash followed
// by n yields a backslash and an n, not a line feed.
std::string Unescaped(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A backslash at the very end has no partner and is kept as it is.
        if (c != '\\' || i + 1 == value.size()) {
            out.push_back(c);
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case '\\': out.push_back('\\'); break;
        default:
            // Not one of ours: kept as it stands.
            out.push_back('\\');
            out.push_back(next);
            break;
        }
    }
    return out;
}

std::string Escaped(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out.push_back(c); break;
        }
    }
    return out;
}

} // namespace

bool ParseConfigText(std::string_view text, ConfigEntries& entries)
{
    // Tested before the list is cleared, so a refused text leaves the caller's entries untouched.
    if (text.size() > kMaxConfigBytes)
        return false;
    entries.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a line feed this goes one past the size, which ends the loop
        // after that line.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';')
            continue;
        // The untrimmed line is split, so " Name = a=b" gives the key "Name" and the value " a=b".
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string key(Trimmed(line.substr(0, eq)));
        if (key.empty())
            continue;
        // The value as it stands: spaces around it are part of it.
        const std::string value = Unescaped(line.substr(eq + 1));
        bool replaced = false;
        for (auto& entry : entries) {
            if (entry.first == key) {
                entry.second = value;
                replaced = true;
                break;
            }
        }
        // The limit stops new keys only: with 256 stored, another key is dropped, while a later
        // line for a stored key still replaces its value in place.
        if (!replaced && entries.size() < kMaxConfigEntries)
            entries.emplace_back(key, value);
    }
    return true;
}

std::string FormatConfigText(const ConfigEntries& entries)
{
    std::string text;
    for (const auto& entry : entries)
        text += entry.first + '=' + Escaped(entry.second) + '\n';
    return text;
}

void SetConfigValue(ConfigEntries& entries, const std::string& key, const std::string& value)
{
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    entries.emplace_back(key, value);
}

std::string ConfigValue(const ConfigEntries& entries, const std::string& key, const std::string& fallback)
{
    // A key stored with an empty value returns that empty value, not the fallback.
    for (const auto& entry : entries) {
        if (entry.first == key)
            return entry.second;
    }
    return fallback;
}

} // namespace r7common
