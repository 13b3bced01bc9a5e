#pragma once
// A quick look at "plain" XML, the form the program writes itself: an
// optional byte-order mark, at most one declaration at the start, then
// elements whose tags carry no attributes and whose names are letters,
// digits and "_", with text that holds no entity. No comments, CDATA,
// doctype, processing instructions, NUL bytes or text outside elements.
//
// The full parser accepts a plain document exactly when its elements are
// well nested, so a plain document needs no tree to be known to parse.
// Anything the scan does not recognise as plain, well nested XML (a tag
// with a space in it, an entity, a nesting deeper than kMaxDepth ...) is
// "not plain": nothing is then said about it, and the caller parses it in
// full.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "project/PlainXmlWalk.h"

namespace tqproject {

class CPlainXmlScan {
public:
    // Element names looked up: of the first top-level element named
    // `first`, the first child element named `second`.
    using Lookups = std::vector<std::pair<std::string, std::string>>;

    static constexpr int kMaxDepth = kPlainXmlMaxDepth;

    explicit CPlainXmlScan(Lookups lookups);

    // True when the bytes are plain, well nested XML with at least one
    // element. Then Excerpt() holds a small plain document with the looked-up
    // elements alone: each top-level element looked up and found, with just
    // the children looked up and found inside it, as they stand in the bytes.
    // An element looked up finds in the excerpt what it finds in the whole.
    bool Scan(const char* bytes, size_t size);
    const std::string& Excerpt() const { return m_excerpt; }

private:
    Lookups m_lookups;
    std::string m_excerpt;
};

} // namespace tqproject
