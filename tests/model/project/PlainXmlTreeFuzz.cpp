// Fuzz entry point: any bytes into a plain tree. Whatever the tree takes
// must parse in full and read the same there: every element, its name and
// its text, in order.
#include <cstdint>

#include <tinyxml2.h>

#include "PlainXmlTreeCompare.h"
#include "project/PlainXmlTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    tqproject::CPlainXmlTree tree;
    if (!tree.Parse(bytes, size))
        return 0;
    tinyxml2::XMLDocument whole(true, tinyxml2::PRESERVE_WHITESPACE);
    if (whole.Parse(bytes, size) != tinyxml2::XML_SUCCESS)
        __builtin_trap();
    if (!PlainTreeDifference(tree, whole).empty())
        __builtin_trap();
    return 0;
}
