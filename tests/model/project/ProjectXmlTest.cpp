#include <string>

#include <gtest/gtest.h>

#include "project/ProjectXml.h"

namespace {

// A document's bytes: the mark, the declaration, four-space indents and
// CR LF after every line; a CR LF already in a text stays one, a lone LF in
// a text gets its CR, a lone CR stays alone (an empty line between
// top-level elements, as the printer writes them).
TEST(ProjectXml, DocumentBytesLineEnds)
{
    tinyxml2::XMLDocument doc;
    tqproject::StartDocument(doc);
    tinyxml2::XMLElement* top = doc.NewElement("Top");
    doc.InsertEndChild(top);
    tinyxml2::XMLElement* text = doc.NewElement("text");
    top->InsertEndChild(text);
    text->SetText("a\r\nb\nc\rd\n\n");
    top->InsertEndChild(doc.NewElement("empty"));
    doc.InsertEndChild(doc.NewElement("Second"));
    const std::string expected =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<Top>\r\n"
        "    <text>a\r\nb\r\nc\rd\r\n\r\n</text>\r\n"
        "    <empty/>\r\n"
        "</Top>\r\n\r\n"
        "<Second/>\r\n";
    EXPECT_EQ(tqproject::DocumentBytes(doc), expected);

    tinyxml2::XMLDocument none;
    EXPECT_EQ(tqproject::DocumentBytes(none), "");
}

} // namespace
