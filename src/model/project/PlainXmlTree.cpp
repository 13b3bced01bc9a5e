/*
 * Builds a flat tree over bytes the caller owns and answers lookups from it. WalkPlainXml drives
 * the build: a start tag appends a node and links it by array index to its parent or previous
 * sibling, so nodes stand in document order. Nodes hold only offsets and lengths; strings are made
 * when Name or Text is asked for. After Clear or a failed Parse, lookups give kNone and texts come
 * back empty.
 */
#include "project/PlainXmlTree.h"

#include <cstring>

#include "project/PlainXmlWalk.h"

namespace tqproject {

namespace {

bool IsBlankRun(const char* begin, const char* end)
{
    for (const char* p = begin; p < end; ++p) {
        if (!IsPlainXmlSpace(*p))
            return false;
    }
    return true;
}

} // namespace

void CPlainXmlTree::Clear()
{
    m_bytes = nullptr;
    std::vector<SNode>().swap(m_nodes);
}

bool CPlainXmlTree::Parse(const char* bytes, size_t size)
{
    Clear();
    // Offsets, lengths and node indexes are uint32_t, and UINT32_MAX itself is kept free for
    // kNone.
    if (size >= UINT32_MAX)
        return false;
    struct SVisitor {
        const char* bytes;
        std::vector<SNode>& nodes;
        // Per open element (the document first): its node, its last child,
        // and whether any content (a child or text) came yet.
        struct SOpen {
            uint32_t node;
            uint32_t lastChild;
            bool content;
        };
        std::vector<SOpen> open;

        void Opened(const char* name, size_t length, const char*, const char*, bool, int)
        {
            SOpen& parent = open.back();
            const uint32_t index = uint32_t(nodes.size());
            SNode node;
            node.name = uint32_t(name - bytes);
            node.nameLength = uint32_t(length);
            nodes.push_back(node);
            if (parent.lastChild == kNone)
                nodes[parent.node].firstChild = index;
            else
                nodes[parent.lastChild].nextSibling = index;
            parent.lastChild = index;
            parent.content = true;
            // `parent` refers into `open`, which push_back may move, so it is not used after this.
            open.push_back(SOpen{index, kNone, false});
        }
        void Closed(const char*, int) { open.pop_back(); }
        void Text(const char* begin, const char* end)
        {
            SOpen& element = open.back();
            // A child followed by "x" leaves the text empty, because the child came first; a run
            // of " x" is kept whole, its leading blank included.
            if (element.content || IsBlankRun(begin, end))
                return;
            element.content = true;
            nodes[element.node].text = uint32_t(begin - bytes);
            nodes[element.node].textLength = uint32_t(end - begin);
        }
    } visitor{bytes, m_nodes, {}};
    visitor.open.reserve(kPlainXmlMaxDepth + 1);
    // A guess from the sizes the program's documents show, so that the array
    // seldom grows.
    m_nodes.reserve(size / 24 + 1);
    // Node 0 is the document, so a top-level element finds a parent in `open` like any nested one.
    m_nodes.push_back(SNode());
    visitor.open.push_back({0, kNone, false});
    if (!WalkPlainXml(bytes, size, visitor)) {
        Clear();
        return false;
    }
    m_bytes = bytes;
    return true;
}

bool CPlainXmlTree::NameIs(const SNode& node, const char* name) const
{
    if (!name)
        return true;
    // The bytes hold no NUL, so a shorter `name` already differs inside strncmp and
    // name[node.nameLength] is read only within the string. The '\0' test keeps a node "Group"
    // from matching the name "GroupColor".
    return std::strncmp(m_bytes + node.name, name, node.nameLength) == 0 && name[node.nameLength] == '\0';
}

uint32_t CPlainXmlTree::FirstChild(uint32_t node, const char* name) const
{
    if (node >= m_nodes.size())
        return kNone;
    uint32_t child = m_nodes[node].firstChild;
    while (child != kNone && !NameIs(m_nodes[child], name))
        child = m_nodes[child].nextSibling;
    return child;
}

uint32_t CPlainXmlTree::NextSibling(uint32_t node, const char* name) const
{
    if (node >= m_nodes.size() || node == 0)
        return kNone;
    uint32_t next = m_nodes[node].nextSibling;
    while (next != kNone && !NameIs(m_nodes[next], name))
        next = m_nodes[next].nextSibling;
    return next;
}

std::string CPlainXmlTree::Name(uint32_t node) const
{
    if (node >= m_nodes.size())
        return std::string();
    return std::string(m_bytes + m_nodes[node].name, m_nodes[node].nameLength);
}

std::string CPlainXmlTree::Text(uint32_t node) const
{
    std::string text;
    if (node >= m_nodes.size())
        return text;
    const char* p = m_bytes + m_nodes[node].text;
    const char* const end = p + m_nodes[node].textLength;
    text.reserve(size_t(end - p));
    // CR LF, LF CR and a lone CR or LF each become one LF.
    while (p < end) {
        const char c = *p++;
        if (c == '\r' || c == '\n') {
            // Only an unlike pair is joined: CR LF CR gives two "\n", one for the pair and one for
            // the lone CR.
            if (p < end && *p == (c == '\r' ? '\n' : '\r'))
                ++p;
            text += '\n';
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace tqproject
