// The quick scan of plain XML, checked against the full parser: whatever the
// scan calls plain must parse, and every element looked up must read the
// same from the excerpt as from the whole document. Preset files, plain or
// not, load with the flags and the result the full parser gives.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "ProjectFixture.h"
#include "project/PlainXmlScan.h"
#include "support/TempHome.h"
#include "tqxmlarchive/XmlHelpers.h"

using tqproject::CPlainXmlScan;
using tqxml::XmlElementText;
using tqxml::XmlFindChild;
using tqxml::XmlGetChildBool;

namespace {

// Pairs of section and child. T with A is listed twice to check that a repeated lookup still reads
// correctly, and Missing is a section that none of the documents has.
const CPlainXmlScan::Lookups kLookups = {{"S", "A"}, {"S", "B"}, {"T", "A"}, {"T", "A"}, {"Missing", "A"}};

tinyxml2::XMLError Parse(const std::string& bytes, tinyxml2::XMLDocument& doc)
{
    return doc.Parse(bytes.data(), bytes.size());
}

// What the looked-up elements read: present or not, and their text.
std::vector<std::string> Reads(const tinyxml2::XMLDocument& doc)
{
    std::vector<std::string> out;
    for (const auto& lookup : kLookups) {
        const tinyxml2::XMLElement* section = XmlFindChild(&doc, lookup.first.c_str());
        const tinyxml2::XMLElement* child = XmlFindChild(section, lookup.second.c_str());
        // The brackets tell an empty element, which reads as [], from an absent one, and a missing
        // section is kept apart from a section without the child.
        out.push_back(!section ? "no section" : !child ? "no child" : "[" + XmlElementText(child) + "]");
    }
    return out;
}

} // namespace

TEST(PlainXmlScan, PlainDocumentsReadAsTheFullParserReadsThem)
{
    const std::string bom = "\xEF\xBB\xBF";
    // Each document holds a trap: B before A, repeated sections and children, self-closed tags, an
    // A one level too deep, mixed content, a control byte, or names that start with an underscore.
    const std::vector<std::string> plain = {
        bom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<S>\r\n    <A>true</A>\r\n    <B>x</B>\r\n</S>\r\n",
        "<S><B>second first</B><A> spaced </A><A>later A</A></S><S><A>second S</A></S>",
        "<T><A/></T><S/>",
        "<T><X><A>deeper, not a child</A></X><A><Z>mixed</Z>tail</A></T>",
        "<Other>text with > and \xC3\xA9 and \x01</Other><S><C><A>no</A></C></S>",
        "<T><A>\r\n</A></T>",
        "  <_x1><y_2></y_2></_x1>  \n",
    };
    for (const std::string& doc : plain) {
        SCOPED_TRACE(doc);
        CPlainXmlScan scan(kLookups);
        ASSERT_TRUE(scan.Scan(doc.data(), doc.size()));
        // White space is preserved in both parses, so the blanks in " spaced " count in the
        // comparison.
        tinyxml2::XMLDocument whole(true, tinyxml2::PRESERVE_WHITESPACE);
        ASSERT_EQ(Parse(doc, whole), tinyxml2::XML_SUCCESS);
        tinyxml2::XMLDocument excerpt(true, tinyxml2::PRESERVE_WHITESPACE);
        // tinyxml2 reports empty text as an error. The document is then left without elements and
        // reads "no section" for each lookup, which the whole document must do as well.
        if (!scan.Excerpt().empty()) {
            ASSERT_EQ(Parse(scan.Excerpt(), excerpt), tinyxml2::XML_SUCCESS) << scan.Excerpt();
        }
        // A section without the child has to show in the excerpt too: for <T><A/></T><S/>, the
        // lookup of A in S must read "no child" and not "no section".
        EXPECT_EQ(Reads(excerpt), Reads(whole));
    }
    // The excerpt holds just the looked-up elements, each once.
    CPlainXmlScan scan(kLookups);
    const std::string doc = "<S><Q>1</Q><B>2</B><A>3</A></S><U/><T><A>4</A></T><T><A>5</A></T>";
    ASSERT_TRUE(scan.Scan(doc.data(), doc.size()));
    // The order is that of the lookups, so A comes before B although the document has B first. Q
    // and U are dropped, and the second T adds nothing.
    EXPECT_EQ(scan.Excerpt(), "<S><A>3</A><B>2</B></S><T><A>4</A></T>");
}

// Anything beyond plain XML is left to the full parser, whether it parses
// or not.
TEST(PlainXmlScan, AnythingElseIsNotPlain)
{
    std::string deep;
    // Running up to and including kMaxDepth opens one element more than the limit; the second loop
    // closes them all, so depth is the only reason for refusal.
    for (int n = 0; n <= CPlainXmlScan::kMaxDepth; ++n)
        deep += "<d>";
    for (int n = 0; n <= CPlainXmlScan::kMaxDepth; ++n)
        deep += "</d>";
    // The NUL case gives its length of 8, three bytes, the NUL and four bytes, because a string
    // built from the literal alone would end at the NUL.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"blank", " \r\n"},
        {"declaration only", "<?xml version=\"1.0\"?>"},
        {"unclosed declaration", "<?xml version=\"1.0\"<S/>"},
        {"second declaration", "<?xml?><?xml?><S/>"},
        {"processing instruction inside", "<S><?pi?></S>"},
        {"attribute", "<S a=\"1\"><A>1</A></S>"},
        {"blank in a tag", "<S ><A>1</A></S>"},
        {"blank in an end tag", "<S><A>1</A ></S>"},
        {"entity", "<S><A>&amp;</A></S>"},
        {"comment", "<S><!-- c --><A>1</A></S>"},
        {"CDATA", "<S><A><![CDATA[1]]></A></S>"},
        {"doctype", "<!DOCTYPE S><S/>"},
        {"text outside", "<S/>text"},
        {"byte-order mark after blanks", " \xEF\xBB\xBF<S/>"},
        {"NUL byte", std::string("<S>\0</S>", 8)},
        {"name with a hyphen", "<S-1/>"},
        {"mismatched end", "<S><A>1</B></S>"},
        {"unclosed", "<S><A>1</A>"},
        {"stray end", "</S>"},
        {"end tag at the end", "<S></"},
        {"lone <", "<S><</S>"},
        {"too deep", deep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CPlainXmlScan scan(kLookups);
        EXPECT_FALSE(scan.Scan(c.second.data(), c.second.size()));
        // Nothing may be left from the part scanned before the refusal, as in the unclosed case,
        // where A has already been seen in full.
        EXPECT_TRUE(scan.Excerpt().empty());
    }
    CPlainXmlScan scan(kLookups);
    // A null pointer with length 0 counts as empty input and must be refused without being read.
    EXPECT_FALSE(scan.Scan(nullptr, 0));
}

// Preset files load with what the full parser makes of them: the same
// result, the same flags, the same bytes kept.
TEST(PlainXmlScan, PresetFilesLoadAsParsedInFull)
{
    // Valid has text but no LockOnOff, and VideoMask has its Enable one level too deep, so both
    // must fall back to their defaults. The repeated Enable and ColorMask check that loading picks
    // the same one as the full parser.
    const std::string plainFlags =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Name>P</Name>\r\n<Valid>true</Valid>\r\n"
        "<ColorMask>\r\n    <Enable>true</Enable>\r\n</ColorMask>\r\n<PositionMask><Enable>false</Enable></PositionMask>"
        "<VideoMask><X><Enable>true</Enable></X></VideoMask><DynaColorMask><Enable>true</Enable><Enable>false</Enable>"
        "</DynaColorMask><ColorMask><Enable>false</Enable></ColorMask>";
    const std::vector<std::pair<const char*, std::string>> files = {
        {"plain", plainFlags},
        {"plain, not valid", "<Valid><LockOnOff>false</LockOnOff></Valid><VideoMask><Enable>true</Enable></VideoMask>"},
        {"plain, no flags", "<Name>P</Name>"},
        {"flag with spaces", "<ColorMask><Enable> true</Enable></ColorMask>"},
        {"attributes", "<ColorMask on=\"1\"><Enable>true</Enable></ColorMask><Valid><LockOnOff>false</LockOnOff></Valid>"},
        {"entity in a flag", "<ColorMask><Enable>tr&#117;e</Enable></ColorMask>"},
        {"comment before a flag", "<PositionMask><!-- x --><Enable>true</Enable></PositionMask>"},
        {"unclosed", "<ColorMask><Enable>true</Enable>"},
        {"attribute left open", "<ColorMask on=\"1><Enable>true</Enable></ColorMask>"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.first);
        tinyxml2::XMLDocument whole(true, tinyxml2::PRESERVE_WHITESPACE);
        // The full parser decides what is expected: loading must succeed for just those files it
        // can parse.
        const bool parses = Parse(file.second, whole) == tinyxml2::XML_SUCCESS;

        tqtest::TempDir dir;
        // The closing slash is needed because the file name is appended directly.
        const std::string folder = dir.Path() + "/Preset/";
        std::filesystem::create_directories(folder);
        // The 4 in the name matches the slot read below. The temporary stream closes with this
        // statement, so the file is complete before it is loaded.
        std::ofstream(folder + "Preset4", std::ios::binary) << file.second;
        tqtest::ProjectFixture f;
        ASSERT_EQ(f.device.LoadPresetFiles(folder), parses);
        if (!parses)
            continue;
        const SPresetInfo slot = f.device.GetPresetInfo(4);
        // Valid defaults to true and the masks to false, so the file with only a Name gives a
        // valid preset without masks.
        EXPECT_EQ(slot.Valid, XmlGetChildBool(XmlFindChild(&whole, "Valid"), "LockOnOff", true));
        EXPECT_EQ(slot.bColorMask, XmlGetChildBool(XmlFindChild(&whole, "ColorMask"), "Enable", false));
        EXPECT_EQ(slot.bPositionMask, XmlGetChildBool(XmlFindChild(&whole, "PositionMask"), "Enable", false));
        EXPECT_EQ(slot.bVideoMask, XmlGetChildBool(XmlFindChild(&whole, "VideoMask"), "Enable", false));
        EXPECT_EQ(slot.bDynamicColorMask, XmlGetChildBool(XmlFindChild(&whole, "DynaColorMask"), "Enable", false));
        ASSERT_TRUE(slot.data);
        // The slot keeps the file's own bytes, byte-order mark and comments included, and not text
        // written anew from the parsed elements.
        EXPECT_EQ(std::string(slot.data->begin(), slot.data->end()), file.second);
    }
}
