#include "emulation/MarkerSubstitution.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

namespace emulation {

namespace {

// A character that may stand in a marker.
bool IsMarkerChar(char c)
{
    return c == '#' || c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

// A marker cannot lie inside the text (no "#-"), cannot run across it (a
// character no marker has), and cannot begin or end inside it (no '#'
// before its first or after its last such character).
bool IsSealed(const std::string& text)
{
    if (text.find("#-") != std::string::npos)
        return false;
    size_t first = 0;
    while (first < text.size() && IsMarkerChar(text[first]))
        ++first;
    if (first == text.size())
        return false;
    size_t last = text.size() - 1;
    while (IsMarkerChar(text[last]))
        --last;
    return std::memchr(text.data(), '#', first) == nullptr &&
           std::memchr(text.data() + last, '#', text.size() - last) == nullptr;
}

// Stands for a sealed text while the line is edited; not a marker character.
constexpr char kPlaceHolder = '\n';

} // namespace

CMarkerSubstitution::CMarkerSubstitution(const SEmulationTexts& texts) : m_texts(texts)
{
    for (int m = 0; m < kMarkerCount; ++m)
        m_sealed[m] = IsSealed(texts[size_t(m)]);
}

void CMarkerSubstitution::WriteLine(std::string_view line, std::ostream& out)
{
    if (line.find('#') == std::string_view::npos) {
        out.write(line.data(), std::streamsize(line.size()));
        out.put('\n');
        return;
    }
    m_work.assign(line.data(), line.size());
    // Place holders in the edited line: position and marker.
    std::vector<std::pair<size_t, int>> holes;
    for (int m = 0; m < kMarkerCount; ++m) {
        const char* marker = kMarkerNames[size_t(m)];
        const size_t length = std::strlen(marker);
        const size_t at = m_work.find(marker, 0, length);
        if (at == std::string::npos)
            continue;
        const std::string& text = m_texts[size_t(m)];
        const size_t inserted = m_sealed[m] ? 1 : text.size();
        if (m_sealed[m])
            m_work.replace(at, length, 1, kPlaceHolder);
        else
            m_work.replace(at, length, text);
        // Place holders are not marker characters: none lies inside the
        // replaced marker, so those after it just move.
        for (auto& hole : holes)
            if (hole.first > at)
                hole.first = hole.first + inserted - length;
        if (m_sealed[m])
            holes.emplace_back(at, m);
    }
    std::sort(holes.begin(), holes.end());
    size_t from = 0;
    for (const auto& [at, m] : holes) {
        out.write(m_work.data() + from, std::streamsize(at - from));
        const std::string& text = m_texts[size_t(m)];
        out.write(text.data(), std::streamsize(text.size()));
        from = at + 1;
    }
    out.write(m_work.data() + from, std::streamsize(m_work.size() - from));
    out.put('\n');
}

void CMarkerSubstitution::WriteTemplate(std::string_view text, std::ostream& out)
{
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        size_t lineEnd = end;
        if (!last && lineEnd > from && text[lineEnd - 1] == '\r')
            --lineEnd;
        WriteLine(text.substr(from, lineEnd - from), out);
        from = last ? end : end + 1;
    }
}

std::string SubstituteTemplate(std::string_view text, const SEmulationTexts& texts)
{
    std::ostringstream out;
    CMarkerSubstitution(texts).WriteTemplate(text, out);
    return out.str();
}

} // namespace emulation
