#pragma once
// Walks a plain tree beside the full parser's document of the same bytes:
// every element, in order, with its name and its text. Empty when they
// agree, else where they first differ.
#include <string>

#include <tinyxml2.h>

#include "project/PlainXmlTree.h"
#include "tqxmlarchive/XmlHelpers.h"

inline std::string PlainTreeDifference(const tqproject::CPlainXmlTree& tree, uint32_t node, const tinyxml2::XMLNode* dom,
                                       const std::string& path = "/")
{
    using tqproject::CPlainXmlTree;
    if (const tinyxml2::XMLElement* e = dom->ToElement()) {
        if (tree.Name(node) != e->Name())
            return path + ": name " + tree.Name(node) + " against " + e->Name();
        if (tree.Text(node) != tqxml::XmlElementText(e))
            return path + ": text [" + tree.Text(node) + "] against [" + tqxml::XmlElementText(e) + "]";
    }
    uint32_t child = tree.FirstChild(node, nullptr);
    const tinyxml2::XMLElement* domChild = dom->FirstChildElement();
    for (int n = 0; child != CPlainXmlTree::kNone || domChild; ++n) {
        const std::string at = path + std::to_string(n) + "/";
        if (child == CPlainXmlTree::kNone || !domChild)
            return at + (domChild ? ": missing in the tree" : ": missing in the document");
        const std::string difference = PlainTreeDifference(tree, child, domChild, at);
        if (!difference.empty())
            return difference;
        // By name too, as readers look elements up.
        if (tree.FirstChild(node, domChild->Name()) == CPlainXmlTree::kNone)
            return at + ": not found by name";
        child = tree.NextSibling(child, nullptr);
        domChild = domChild->NextSiblingElement();
    }
    return std::string();
}

inline std::string PlainTreeDifference(const tqproject::CPlainXmlTree& tree, const tinyxml2::XMLDocument& doc)
{
    return PlainTreeDifference(tree, tree.Document(), &doc);
}
