// The plain tree, checked against the full parser: whatever it takes must
// parse and read the same (every element in order, its name and its text);
// a cabinet layout reads the same through either.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "PlainXmlTreeCompare.h"
#include "ProjectFixture.h"
#include "project/PlainXmlTree.h"

using tqproject::CPlainXmlTree;
using tqtest::ProjectFixture;
using tqtest::ProjectId;

namespace {

std::string Nested(int depth)
{
    std::string doc;
    for (int n = 0; n < depth; ++n)
        doc += "<d>";
    doc += "deepest";
    for (int n = 0; n < depth; ++n)
        doc += "</d>";
    return doc;
}

} // namespace

TEST(PlainXmlTree, PlainDocumentsReadAsTheFullParserReadsThem)
{
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<std::string> plain = {
        bom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<S>\r\n    <A>true</A>\r\n    <B>x</B>\r\n</S>\r\n<T/>\r\n",
        "<S><B>second first</B><A> spaced </A><A>later A</A></S><S><A>second S</A></S>",
        // Blank runs are no text; the first content counts, whole.
        "<a>  <b>x</b></a><c>  </c><d>\r</d><e> x <f/>y</e><g><h/>tail</g>",
        // Line ends: CR LF, LF CR, lone CR and LF each one LF.
        "<a>x\r\ny\n\rz\rw\nv\r\r\n\n\n\r\r</a>",
        "<Other>text with > and \xC3\xA9 and \x01</Other><S><C><A>no</A></C></S>",
        "  <_x1><y_2></y_2><y_2/><y_2>3</y_2></_x1>  \n",
        Nested(32),
    };
    for (const std::string& doc : plain) {
        SCOPED_TRACE(doc);
        CPlainXmlTree tree;
        ASSERT_TRUE(tree.Parse(doc.data(), doc.size()));
        tinyxml2::XMLDocument whole(true, tinyxml2::PRESERVE_WHITESPACE);
        ASSERT_EQ(whole.Parse(doc.data(), doc.size()), tinyxml2::XML_SUCCESS);
        EXPECT_EQ(PlainTreeDifference(tree, whole), "");
    }
}

TEST(PlainXmlTree, LookupsByName)
{
    const std::string doc = "<Cabinet><CabinetInfo><id>1</id></CabinetInfo><Other/><CabinetInfo><id>2</id>"
                            "</CabinetInfo></Cabinet><Cab/>";
    CPlainXmlTree tree;
    ASSERT_TRUE(tree.Parse(doc.data(), doc.size()));
    const uint32_t top = tree.FirstChild(tree.Document(), "Cabinet");
    ASSERT_NE(top, CPlainXmlTree::kNone);
    // A name is matched whole: "Cab" is another element.
    EXPECT_EQ(tree.FirstChild(tree.Document(), "Cab"), tree.NextSibling(top, nullptr));
    EXPECT_EQ(tree.FirstChild(tree.Document(), "Cabinets"), CPlainXmlTree::kNone);
    const uint32_t first = tree.FirstChild(top, "CabinetInfo");
    const uint32_t second = tree.NextSibling(first, "CabinetInfo");
    EXPECT_EQ(tree.Text(tree.FirstChild(first, "id")), "1");
    EXPECT_EQ(tree.Text(tree.FirstChild(second, "id")), "2");
    EXPECT_EQ(tree.NextSibling(second, "CabinetInfo"), CPlainXmlTree::kNone);
    // None, the document and out-of-range nodes find nothing and read empty.
    for (uint32_t node : {CPlainXmlTree::kNone, uint32_t(1000)}) {
        EXPECT_EQ(tree.FirstChild(node, nullptr), CPlainXmlTree::kNone);
        EXPECT_EQ(tree.NextSibling(node, nullptr), CPlainXmlTree::kNone);
        EXPECT_EQ(tree.Text(node), "");
        EXPECT_EQ(tree.Name(node), "");
    }
    EXPECT_EQ(tree.NextSibling(tree.Document(), nullptr), CPlainXmlTree::kNone);
}

// Anything the plain walk does not take leaves the tree empty, also after
// a document it took.
TEST(PlainXmlTree, AnythingElseLeavesItEmpty)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"attribute", "<S a=\"1\"><A>1</A></S>"},
        {"entity", "<S><A>&amp;</A></S>"},
        {"comment", "<S><!-- c --><A>1</A></S>"},
        {"CDATA", "<S><A><![CDATA[1]]></A></S>"},
        {"text outside", "<S/>text"},
        {"mismatched end", "<S><A>1</B></S>"},
        {"unclosed", "<S><A>1</A>"},
        {"too deep", Nested(33)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CPlainXmlTree tree;
        const std::string good = "<S><A>1</A></S>";
        ASSERT_TRUE(tree.Parse(good.data(), good.size()));
        EXPECT_FALSE(tree.Parse(c.second.data(), c.second.size()));
        EXPECT_EQ(tree.Document(), CPlainXmlTree::kNone);
        EXPECT_EQ(tree.FirstChild(tree.Document(), "S"), CPlainXmlTree::kNone);
    }
}

// A layout the program wrote is plain and read through a plain tree; with
// a comment put in it is not, and goes through the full parser. Both give
// the same layout.
TEST(PlainXmlTree, LayoutReadsTheSameThroughEither)
{
    ProjectFixture source;
    source.device.SetGroupName(source.group, " Left side ");
    source.device.SetCabinetPosition(source.cabinet2, tqmodel::PackPair(128, -64));
    SOverrideGain gain;
    gain.GainEnable = true;
    gain.iRedGain = 95.5;
    source.device.SetCabinetOverrideGain(source.cabinet, gain);
    const std::string written = source.device.FormatCabinetLayoutXml();
    const size_t declarationEnd = written.find("?>") + 2;
    const std::string commented = written.substr(0, declarationEnd) + "<!-- c -->" + written.substr(declarationEnd);
    const std::string readerRules =
        "<Layer><LayerInfo><id>00000804-0000-0000-0000000000000000</id><name>\r\nKept\r\n</name><bShow>True</bShow>"
        "</LayerInfo></Layer><Group><GroupInfo><id>00000702-0000-0000-0000000000000000</id><iRedGain>  90.5x"
        "</iRedGain><name><b/>after</name></GroupInfo></Group><Cabinet><CabinetInfo><id>00000611-0000-0000-0000000000000000"
        "</id><PortIndex> 1 </PortIndex><Width>6<w/>4</Width></CabinetInfo></Cabinet>";
    for (const std::string& plain : {written, readerRules}) {
        SCOPED_TRACE(plain);
        CPlainXmlTree tree;
        ASSERT_TRUE(tree.Parse(plain.data(), plain.size()));
        const std::string other = plain == written ? commented : "<!-- c -->" + plain;
        ASSERT_FALSE(tree.Parse(other.data(), other.size()));
        ProjectFixture a;
        ProjectFixture b;
        ASSERT_TRUE(a.device.ApplyCabinetLayoutXml(plain));
        ASSERT_TRUE(b.device.ApplyCabinetLayoutXml(other));
        EXPECT_EQ(a.device.FormatCabinetLayoutXml(), b.device.FormatCabinetLayoutXml());
    }
    ProjectFixture a;
    ASSERT_TRUE(a.device.ApplyCabinetLayoutXml(written));
    EXPECT_EQ(a.device.FormatCabinetLayoutXml(), written);
    EXPECT_EQ(a.device.GetGroup(source.group).name, " Left side ");
}
