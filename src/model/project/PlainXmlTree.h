#pragma once
// A compact tree of a plain XML document (see PlainXmlScan.h), for reading
// large documents the program wrote itself: elements only, each with its
// name and text where they stand in the bytes, in one array. Lookups and
// texts give what the full parser's document gives for the same bytes, so
// a reader may take either.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tqproject {

class CPlainXmlTree {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // True when the bytes are plain, well nested XML with at least one
    // element (and at most 4 GiB); the tree then refers to them, so they
    // must stay unchanged while it is read. False: the tree is empty and
    // nothing is said about the bytes (the full parser may still take them).
    bool Parse(const char* bytes, size_t size);
    // Forgets the tree and gives its memory back.
    void Clear();

    // The document itself, whose children are the top-level elements.
    uint32_t Document() const { return m_nodes.empty() ? kNone : 0; }
    // The first child element of that name, and the next sibling of that
    // name (of any name for null); kNone when there is none (or `node` is
    // kNone).
    uint32_t FirstChild(uint32_t node, const char* name) const;
    uint32_t NextSibling(uint32_t node, const char* name) const;
    // The element's name; empty for the document.
    std::string Name(uint32_t node) const;
    // The element's text as the full parser gives it: its first content
    // when that is text (runs of blanks alone do not count), its line ends
    // made "\n"; empty when the element starts with a child element or is
    // empty.
    std::string Text(uint32_t node) const;

private:
    struct SNode {
        uint32_t name = 0;  // offsets into the bytes
        uint32_t nameLength = 0;
        uint32_t text = 0;
        uint32_t textLength = 0;
        uint32_t firstChild = kNone;
        uint32_t nextSibling = kNone;
    };
    bool NameIs(const SNode& node, const char* name) const;

    const char* m_bytes = nullptr;
    std::vector<SNode> m_nodes;
};

} // namespace tqproject
