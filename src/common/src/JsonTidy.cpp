#include "tqcommon/JsonTidy.h"

#include <cctype>

void TidyJsonText(std::string& s)
{
    int depth = 0;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '{') {
            // A nested object written as a string: drop its opening quote.
            if (depth == 1 && i > 0 && s[i - 1] == '"') {
                s.erase(i - 1, 1);
                --i;
            }
            ++depth;
            ++i;
        } else if (c == '}') {
            if (depth == 2 && i + 1 < s.size() && s[i + 1] == '"')
                s.erase(i + 1, 1);
            --depth;
            ++i;
        } else if (c == ':') {
            size_t j = i;
            while (j > 0 && std::isalpha(static_cast<unsigned char>(s[j - 1])))
                --j;
            const std::string key = s.substr(j, i - j);
            if (key.empty()) {
                ++i;
                continue;
            }
            s.insert(i, 1, '"');
            s.insert(j, 1, '"');
            i += 2; // now on the colon
            ++i;
            if (key == "time") {
                // The time value holds colons of its own: unescape its two
                // quotes and continue after the closing one.
                for (int quotes = 0; quotes < 2 && i < s.size();) {
                    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '"') {
                        s.erase(i, 1);
                        ++quotes;
                    }
                    ++i;
                }
            }
        } else if (c == '\\') {
            // Only an escaped quote is the format's own escaping; any other
            // escape (\\, \n, \uXXXX) belongs to the value and stays.
            if (i + 1 < s.size() && s[i + 1] == '"') {
                s.erase(i, 1);
                ++i;
            } else {
                i += 2;
            }
        } else {
            ++i;
        }
    }
}
