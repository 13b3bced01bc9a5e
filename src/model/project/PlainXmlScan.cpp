#include "project/PlainXmlScan.h"

#include <algorithm>
#include <cstring>

namespace tqproject {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

bool NameIs(const char* name, size_t length, const std::string& wanted)
{
    return length == wanted.size() && std::memcmp(name, wanted.data(), length) == 0;
}

} // namespace

CPlainXmlScan::CPlainXmlScan(Lookups lookups) : m_lookups(std::move(lookups)) {}

bool CPlainXmlScan::Scan(const char* bytes, size_t size)
{
    m_excerpt.clear();
    if (!bytes || size == 0 || std::memchr(bytes, '\0', size))
        return false;
    const char* p = bytes;
    const char* const end = bytes + size;
    if (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    while (p < end && IsSpace(*p))
        ++p;
    if (end - p >= 2 && p[0] == '<' && p[1] == '?') {
        static const char kClose[] = "?>";
        const char* close = std::search(p + 2, end, kClose, kClose + 2);
        if (close == end)
            return false;
        p = close + 2;
    }

    struct SOpen {
        const char* name;
        size_t length;
    };
    SOpen open[kMaxDepth];
    int depth = 0;
    bool anyElement = false;
    // Per lookup: its top-level element was met; that element is open now;
    // where its child stands in the bytes.
    const size_t count = m_lookups.size();
    std::vector<char> sectionMet(count, 0), sectionOpen(count, 0);
    std::vector<const char*> childBegin(count, nullptr), childEnd(count, nullptr);
    const char* childTag = nullptr;  // the "<" of the open top-level element's open child

    // Called with the tag's name at the depth it opens at, and whether it
    // closes at once; `lt` is its "<", `after` the byte behind its ">".
    auto opened = [&](const char* name, size_t length, const char* lt, const char* after, bool empty) {
        if (depth == 0) {
            for (size_t i = 0; i < count; ++i) {
                sectionOpen[i] = !sectionMet[i] && NameIs(name, length, m_lookups[i].first);
                sectionMet[i] = sectionMet[i] || sectionOpen[i];
            }
        } else if (depth == 1) {
            childTag = lt;
            for (size_t i = 0; i < count; ++i) {
                if (sectionOpen[i] && !childBegin[i] && NameIs(name, length, m_lookups[i].second)) {
                    childBegin[i] = lt;
                    if (empty)
                        childEnd[i] = after;
                }
            }
        }
    };
    auto closed = [&](const char* after) {
        if (depth == 0) {
            std::fill(sectionOpen.begin(), sectionOpen.end(), 0);
        } else if (depth == 1) {
            for (size_t i = 0; i < count; ++i) {
                if (childBegin[i] == childTag && !childEnd[i])
                    childEnd[i] = after;
            }
        }
    };

    while (p < end) {
        if (*p != '<') {
            // Text: only blanks outside elements, no entity inside them.
            if (depth == 0) {
                if (!IsSpace(*p))
                    return false;
                ++p;
                continue;
            }
            const char* lt = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
            if (!lt || std::memchr(p, '&', size_t(lt - p)))
                return false;
            p = lt;
            continue;
        }
        const char* lt = p++;
        if (p < end && *p == '/') {
            ++p;
            const char* name = p;
            while (p < end && IsNameChar(*p))
                ++p;
            const size_t length = size_t(p - name);
            if (depth == 0 || p >= end || *p != '>' || length != open[depth - 1].length ||
                std::memcmp(name, open[depth - 1].name, length) != 0)
                return false;
            ++p;
            --depth;
            closed(p);
            continue;
        }
        if (p >= end || !IsNameStart(*p))
            return false;
        const char* name = p;
        while (p < end && IsNameChar(*p))
            ++p;
        const size_t length = size_t(p - name);
        bool empty = false;
        if (p < end && *p == '/') {
            empty = true;
            ++p;
        }
        if (p >= end || *p != '>')
            return false;
        ++p;
        anyElement = true;
        opened(name, length, lt, p, empty);
        if (empty) {
            closed(p);
            continue;
        }
        if (depth == kMaxDepth)
            return false;
        open[depth++] = SOpen{name, length};
    }
    if (depth != 0 || !anyElement)
        return false;

    // The excerpt: each top-level element met, once, with its children.
    for (size_t i = 0; i < count; ++i) {
        if (!sectionMet[i])
            continue;
        bool first = true;
        for (size_t j = 0; j < i; ++j)
            first = first && m_lookups[j].first != m_lookups[i].first;
        if (!first)
            continue;
        m_excerpt += "<" + m_lookups[i].first + ">";
        std::vector<const char*> taken;
        for (size_t j = i; j < count; ++j) {
            if (m_lookups[j].first != m_lookups[i].first || !childBegin[j] ||
                std::find(taken.begin(), taken.end(), childBegin[j]) != taken.end())
                continue;
            taken.push_back(childBegin[j]);
            m_excerpt.append(childBegin[j], size_t(childEnd[j] - childBegin[j]));
        }
        m_excerpt += "</" + m_lookups[i].first + ">";
    }
    return true;
}

} // namespace tqproject
