/*
 * Reads back the calls that Add stored: the accessors return copies made under the mutex, which
 * stay valid while other threads keep logging.
 */
#include "support/CallLog.h"

#include <cstdio>

namespace tqtest {

std::vector<SLoggedCall> CCallLog::Calls() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_calls;
}

std::vector<std::string> CCallLog::Names() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<std::string> names;
    for (const SLoggedCall& c : m_calls)
        names.push_back(c.name);
    return names;
}

void CCallLog::Clear()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_calls.clear();
}

std::string CCallLog::Text() const
{
    std::string text;
    // Calls() takes the lock itself and hands over a copy, so Text must not hold the non-recursive
    // mutex here.
    for (const SLoggedCall& c : Calls()) {
        text += c.name + "(";
        for (size_t i = 0; i < c.args.size(); ++i) {
            const SLoggedArg& a = c.args[i];
            if (i)
                text += ", ";
            char buffer[32];
            // A null pointer has neither address nor bytes and prints as an empty argument.
            if (a.address) {
                std::snprintf(buffer, sizeof buffer, "@%p", a.address);
                text += buffer;
                if (!a.bytes.empty())
                    text += "=";
            }
            // At most 24 bytes are printed; a 30-byte record shows 48 hex digits and then "...".
            for (size_t b = 0; b < a.bytes.size() && b < 24; ++b) {
                std::snprintf(buffer, sizeof buffer, "%02X", a.bytes[b]);
                text += buffer;
            }
            if (a.bytes.size() > 24)
                text += "...";
        }
        text += ")\n";
    }
    return text;
}

} // namespace tqtest
