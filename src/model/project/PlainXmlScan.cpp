#include "project/PlainXmlScan.h"

#include "project/PlainXmlWalk.h"

#include <algorithm>
#include <cstring>

namespace tqproject {

namespace {

bool NameIs(const char* name, size_t length, const std::string& wanted)
{
    return length == wanted.size() && std::memcmp(name, wanted.data(), length) == 0;
}

} // namespace

CPlainXmlScan::CPlainXmlScan(Lookups lookups) : m_lookups(std::move(lookups)) {}

bool CPlainXmlScan::Scan(const char* bytes, size_t size)
{
    m_excerpt.clear();
    // Per lookup: its top-level element was met; that element is open now;
    // where its child stands in the bytes.
    const size_t count = m_lookups.size();
    std::vector<char> sectionMet(count, 0), sectionOpen(count, 0);
    std::vector<const char*> childBegin(count, nullptr), childEnd(count, nullptr);

    struct SVisitor {
        CPlainXmlScan& scan;
        std::vector<char>& sectionMet;
        std::vector<char>& sectionOpen;
        std::vector<const char*>& childBegin;
        std::vector<const char*>& childEnd;
        const char* childTag = nullptr;  // the "<" of the open top-level element's open child

        void Opened(const char* name, size_t length, const char* lt, const char* after, bool empty, int depth)
        {
            const Lookups& lookups = scan.m_lookups;
            if (depth == 0) {
                for (size_t i = 0; i < lookups.size(); ++i) {
                    sectionOpen[i] = !sectionMet[i] && NameIs(name, length, lookups[i].first);
                    sectionMet[i] = sectionMet[i] || sectionOpen[i];
                }
            } else if (depth == 1) {
                childTag = lt;
                for (size_t i = 0; i < lookups.size(); ++i) {
                    if (sectionOpen[i] && !childBegin[i] && NameIs(name, length, lookups[i].second)) {
                        childBegin[i] = lt;
                        if (empty)
                            childEnd[i] = after;
                    }
                }
            }
        }
        void Closed(const char* after, int depth)
        {
            if (depth == 0) {
                std::fill(sectionOpen.begin(), sectionOpen.end(), 0);
            } else if (depth == 1) {
                for (size_t i = 0; i < childBegin.size(); ++i) {
                    if (childBegin[i] == childTag && !childEnd[i])
                        childEnd[i] = after;
                }
            }
        }
        void Text(const char*, const char*) {}
    } visitor{*this, sectionMet, sectionOpen, childBegin, childEnd};
    if (!WalkPlainXml(bytes, size, visitor))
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
