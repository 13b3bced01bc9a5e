#pragma once
// One element of a parsed document, seen alike whether the full parser's
// document or a plain tree holds it, and the child values readers take
// from it (as the XmlGetChild... helpers read them).
#include <cstdint>
#include <memory>
#include <string>

#include "project/PlainXmlTree.h"
#include "project/ProjectXml.h"

namespace tqproject {

// An element (or the document) of the full parser's document; null when
// none.
class CDomElementView {
public:
    explicit CDomElementView(const XMLNode* node) : m_node(node) {}
    explicit operator bool() const { return m_node != nullptr; }
    CDomElementView Child(const char* name) const { return CDomElementView(m_node ? m_node->FirstChildElement(name) : nullptr); }
    CDomElementView Next(const char* name) const
    {
        return CDomElementView(m_node ? m_node->NextSiblingElement(name) : nullptr);
    }
    std::string Text() const { return m_node ? tqxml::XmlElementText(m_node->ToElement()) : std::string(); }

private:
    const XMLNode* m_node;
};

// An element (or the document) of a plain tree; null when none.
class CPlainElementView {
public:
    CPlainElementView(const CPlainXmlTree& tree, uint32_t node) : m_tree(&tree), m_node(node) {}
    explicit operator bool() const { return m_node != CPlainXmlTree::kNone; }
    CPlainElementView Child(const char* name) const { return CPlainElementView(*m_tree, m_tree->FirstChild(m_node, name)); }
    CPlainElementView Next(const char* name) const { return CPlainElementView(*m_tree, m_tree->NextSibling(m_node, name)); }
    std::string Text() const { return m_tree->Text(m_node); }

private:
    const CPlainXmlTree* m_tree;
    uint32_t m_node;
};

// A document parsed for reading: plain bytes (the program's own) into a
// plain tree, any others by the full parser. It refers to the bytes, which
// must stay unchanged while it is read.
class CParsedXml {
public:
    // False when the bytes are no XML; the object then holds nothing.
    bool Parse(const uint8_t* bytes, size_t size)
    {
        Clear();
        if (m_tree.Parse(reinterpret_cast<const char*>(bytes), size))
            return true;
        m_doc = std::make_unique<XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
        if (ParseDocument(bytes, size, *m_doc))
            return true;
        m_doc.reset();
        return false;
    }
    // Forgets the document and gives its memory back.
    void Clear()
    {
        m_tree.Clear();
        m_doc.reset();
    }
    // read(view) with a view of the document (nothing parsed: of an empty
    // tree, which finds nothing).
    template <typename Reader>
    bool Read(Reader read) const
    {
        if (m_doc)
            return read(CDomElementView(m_doc.get()));
        return read(CPlainElementView(m_tree, m_tree.Document()));
    }

private:
    CPlainXmlTree m_tree;
    std::unique_ptr<XMLDocument> m_doc;
};

template <typename Element>
std::string ChildText(const Element& e, const char* name, std::string def)
{
    const Element child = e.Child(name);
    return child ? child.Text() : std::move(def);
}

// The child's text through `parse`; `def` when there is no such child.
template <typename Element, typename Value, typename Parse>
Value ChildValue(const Element& e, const char* name, Value def, Parse parse)
{
    const Element child = e.Child(name);
    return child ? Value(parse(child.Text())) : def;
}

template <typename Element>
int32_t ChildInt(const Element& e, const char* name, int32_t def)
{
    return ChildValue(e, name, def, [](const std::string& t) { return tqxml::ParseLeadingInt32(t.c_str()); });
}

template <typename Element>
uint64_t ChildUint64(const Element& e, const char* name, uint64_t def)
{
    return ChildValue(e, name, def, [](const std::string& t) { return tqxml::ParseLeadingUint64(t.c_str()); });
}

template <typename Element>
double ChildDouble(const Element& e, const char* name, double def)
{
    return ChildValue(e, name, def, [](const std::string& t) { return tqxml::ParseLeadingDouble(t.c_str()); });
}

template <typename Element>
bool ChildBool(const Element& e, const char* name, bool def)
{
    return ChildValue(e, name, def, [](const std::string& t) { return t == "true"; });
}

} // namespace tqproject
