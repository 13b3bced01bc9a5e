#pragma once
// The walk over "plain" XML shared by the scan and the tree (see
// PlainXmlScan.h for what plain means).
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tqproject {

constexpr int kPlainXmlMaxDepth = 32;

inline bool IsPlainXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Walks the bytes and tells the visitor, in document order:
//   Opened(name, length, lt, after, empty, depth): a start tag (or an empty
//     element's tag); `lt` is its "<", `after` the byte behind its ">",
//     `depth` the number of elements open around it;
//   Closed(after, depth): an end tag or an empty element's end, `depth` the
//     number of elements still open around it once it is closed;
//   Text(begin, end): a run of text between two tags inside an element.
// False, at the first thing that is not plain, when the bytes are not
// plain, well nested XML with at least one element; what the visitor was
// told until then is then to be thrown away.
template <typename Visitor>
bool WalkPlainXml(const char* bytes, size_t size, Visitor& visitor)
{
    if (!bytes || size == 0 || std::memchr(bytes, '\0', size))
        return false;
    auto isNameStart = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto isNameChar = [&](char c) { return isNameStart(c) || (c >= '0' && c <= '9'); };
    const char* p = bytes;
    const char* const end = bytes + size;
    if (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    while (p < end && IsPlainXmlSpace(*p))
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
    SOpen open[kPlainXmlMaxDepth];
    int depth = 0;
    bool anyElement = false;
    while (p < end) {
        if (*p != '<') {
            // Text: only blanks outside elements, no entity inside them.
            if (depth == 0) {
                if (!IsPlainXmlSpace(*p))
                    return false;
                ++p;
                continue;
            }
            const char* lt = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
            if (!lt || std::memchr(p, '&', size_t(lt - p)))
                return false;
            visitor.Text(p, lt);
            p = lt;
            continue;
        }
        const char* lt = p++;
        if (p < end && *p == '/') {
            ++p;
            const char* name = p;
            while (p < end && isNameChar(*p))
                ++p;
            const size_t length = size_t(p - name);
            if (depth == 0 || p >= end || *p != '>' || length != open[depth - 1].length ||
                std::memcmp(name, open[depth - 1].name, length) != 0)
                return false;
            ++p;
            --depth;
            visitor.Closed(p, depth);
            continue;
        }
        if (p >= end || !isNameStart(*p))
            return false;
        const char* name = p;
        while (p < end && isNameChar(*p))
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
        if (!empty && depth == kPlainXmlMaxDepth)
            return false;
        visitor.Opened(name, length, lt, p, empty, depth);
        if (empty) {
            visitor.Closed(p, depth);
            continue;
        }
        open[depth++] = SOpen{name, length};
    }
    return depth == 0 && anyElement;
}

} // namespace tqproject
