/*
 * Checks the helpers that read typed values out of tinyxml2 trees and append typed elements to
 * them, together with the fixed-point formatter. Reader tests parse a literal body through
 * OneElement and look up its <v>; writer tests build a document in memory and compare its compact
 * printout, or read the values back without parsing again. A present but unreadable element gives
 * zero, false or empty text, while the default is kept for an absent one. The locale test changes
 * state of the whole process and must put it back before it ends.
 */
#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tqxmlarchive/XmlHelpers.h"

using namespace tqxml;

namespace {
// A document with one top-level element <v> holding the text.
struct OneElement {
    explicit OneElement(const char* body)
    {
        // The body is spliced in unescaped, so a case can hold a comment or a child element as
        // well as text. A fatal ASSERT cannot be used in a constructor, so a parse failure is
        // recorded and the test runs on.
        const std::string text = std::string("<v>") + body + "</v>";
        EXPECT_EQ(doc.Parse(text.c_str()), tinyxml2::XML_SUCCESS) << text;
    }
    tinyxml2::XMLDocument doc;
};

std::string Print(const tinyxml2::XMLDocument& doc)
{
    // No FILE means printing to memory, and compact mode leaves out line breaks and indents, so a
    // whole document can be compared with one string. The return copies the text before the
    // printer and its buffer go away.
    tinyxml2::XMLPrinter printer(nullptr, true);
    doc.Print(&printer);
    return printer.CStr();
}
} // namespace

// How the readers convert a present element's text.
TEST(XmlHelpers, ReaderConversions)
{
    struct Case {
        const char* body;
        int32_t asInt;
        int64_t asInt64;
        uint64_t asUint64;
        double asDouble;
        bool asBool;
        const char* asText;
    };
    // Integer readers take the leading number and stop at the first other character: "2.5e3x"
    // gives 2, while the double reader goes on to 2500. Values out of range are clamped, so
    // 99999999999 reads as INT32_MAX and not as its low 32 bits. A negative text wraps in the
    // unsigned reader: " -7" becomes 2^64 - 7, which is UINT64_MAX - 6. For bool, just the exact
    // text "true" counts, not "True" or "1".
    const Case cases[] = {
        {"12abc", 12, 12, 12, 12.0, false, "12abc"},
        {"abc", 0, 0, 0, 0.0, false, "abc"},
        {" -7", -7, -7, UINT64_MAX - 6, -7.0, false, " -7"},
        {"", 0, 0, 0, 0.0, false, ""},
        {"true", 0, 0, 0, 0.0, true, "true"},
        {"True", 0, 0, 0, 0.0, false, "True"},
        {"TRUE", 0, 0, 0, 0.0, false, "TRUE"},
        {"1", 1, 1, 1, 1.0, false, "1"},
        {"-1", -1, -1, UINT64_MAX, -1.0, false, "-1"},
        {"2.5e3x", 2, 2, 2, 2500.0, false, "2.5e3x"},
        {"<!--note-->42", 42, 42, 42, 42.0, false, "42"},
        {"99999999999", INT32_MAX, 99999999999, 99999999999u, 99999999999.0, false, "99999999999"},
        {"-99999999999", INT32_MIN, -99999999999, 0 - 99999999999u, -99999999999.0, false, "-99999999999"},
        {"999999999999999999999", INT32_MAX, INT64_MAX, UINT64_MAX, 1e21, false, "999999999999999999999"},
        {"18446744073709551615", INT32_MAX, INT64_MAX, UINT64_MAX, 18446744073709551615.0, false,
         "18446744073709551615"},
        {"<x>5</x>", 0, 0, 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        OneElement e(c.body);
        // No row expects 77 or "def", so a reader that wrongly fell back to its default would
        // show. The bool default is true for the same reason, as nearly all rows expect false.
        EXPECT_EQ(XmlGetChildInt(&e.doc, "v", 77), c.asInt);
        EXPECT_EQ(XmlGetInt(&e.doc, "v", 77), c.asInt);
        EXPECT_EQ(XmlGetInt64(&e.doc, "v", 77), c.asInt64);
        EXPECT_EQ(XmlGetUint64(&e.doc, "v", 77), c.asUint64);
        EXPECT_DOUBLE_EQ(XmlGetChildDouble(&e.doc, "v", 77.0), c.asDouble);
        EXPECT_EQ(XmlGetChildBool(&e.doc, "v", true), c.asBool);
        EXPECT_EQ(XmlGetChildText(&e.doc, "v", "def"), c.asText);
    }
}

// Absent elements, null parents and null names give the default back; only
// direct children are looked at, and of two the first is read.
TEST(XmlHelpers, DefaultsAndLookup)
{
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse("<outer><v>5</v><v>6</v></outer>"), tinyxml2::XML_SUCCESS);
    // The document's direct child is <outer>; <v> lies one level deeper and is not found from
    // here.
    EXPECT_EQ(XmlGetInt(&doc, "v", -3), -3);
    EXPECT_EQ(XmlGetChildInt(doc.RootElement(), "v", -3), 5);
    EXPECT_EQ(XmlGetChildInt(nullptr, "v", -3), -3);
    EXPECT_EQ(XmlGetChildInt(doc.RootElement(), nullptr, -3), -3);
    EXPECT_EQ(XmlGetChildText(doc.RootElement(), "w", "keep"), "keep");
    EXPECT_TRUE(XmlGetChildBool(doc.RootElement(), "w", true));
    EXPECT_FLOAT_EQ(XmlGetDouble(&doc, "w", 1.25f), 1.25f);
    EXPECT_EQ(XmlGetUint64(&doc, "w", 9u), 9u);
}

// Writers append in call order with the fixed text forms; a child writer
// without a parent adds nothing.
TEST(XmlHelpers, WritersAndTextForms)
{
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = XmlNewElement(&doc, "root");
    ASSERT_NE(root, nullptr);
    XmlNewChildInt(root, "i", -5);
    // 4000000000 is above INT32_MAX, so a detour through a signed 32-bit value would print a
    // negative number.
    XmlNewChildUint(root, "u", 4000000000u);
    XmlNewChildInt64(root, "l", INT64_MIN);
    XmlNewChildUint64(root, "ul", UINT64_MAX);
    // A nonzero argument is written as "true", not as its number.
    XmlNewChildBool(root, "b", 7);
    XmlNewChildBool(root, "f", false);
    // The double is written with 17 significant digits, enough to restore it exactly, hence
    // 0.10000000000000001. The float next to it must print as 0.1: nine digits would already show
    // 0.100000001.
    XmlNewChildDouble(root, "d", 0.1);
    XmlNewChildFloat(root, "fl", 0.1f);
    // XmlNewChild returns the new element, which serves as the parent here. The text is handed
    // over raw and escaped when printed.
    XmlNewChildText(XmlNewChild(root, "c"), "t", "a<b&c");
    EXPECT_EQ(XmlNewChildInt(nullptr, "x", 1), nullptr);
    EXPECT_EQ(XmlNewChild(nullptr, "x"), nullptr);
    EXPECT_EQ(Print(doc),
              "<root><i>-5</i><u>4000000000</u><l>-9223372036854775808</l><ul>18446744073709551615</ul>"
              "<b>true</b><f>false</f><d>0.10000000000000001</d><fl>0.1</fl><c><t>a&lt;b&amp;c</t></c></root>");

    // The XmlNewElement forms append to the document itself, which may hold several top-level
    // elements.
    tinyxml2::XMLDocument top;
    XmlNewElementInt64(&top, "big", 5000000000LL);
    XmlNewElementUint64(&top, "ubig", 18000000000000000000ULL);
    XmlNewElementDouble(&top, "pi", 3.141592653589793);
    XmlNewElementText(&top, "t", "x");
    XmlNewElementBool(&top, "b", true);
    XmlNewElementUint(&top, "u", 1);
    XmlNewElementInt(&top, "i", 2);
    XmlNewElementFloat(&top, "f", 2.5f);
    EXPECT_EQ(Print(top), "<big>5000000000</big><ubig>18000000000000000000</ubig><pi>3.1415926535897931</pi>"
                          "<t>x</t><b>true</b><u>1</u><i>2</i><f>2.5</f>");
    EXPECT_EQ(XmlGetInt64(&top, "big", 0), 5000000000LL);
    EXPECT_EQ(XmlGetUint64(&top, "ubig", 0), 18000000000000000000ULL);
}

// Doubles and floats go through text without losing a bit; XmlGetDouble
// gives the float nearest to the number, not the double.
TEST(XmlHelpers, FloatingRoundTrips)
{
    // Includes a value with no finite binary form, one with many significant digits, the smallest
    // normal double and zero. Zero is told apart from a missing element by the default 7.0.
    const double doubles[] = {0.1, 1.0 / 3.0, 6500.0000005, -2.2250738585072014e-308, 1e300, 0.0};
    for (double d : doubles) {
        tinyxml2::XMLDocument doc;
        XmlNewElementDouble(&doc, "d", d);
        EXPECT_EQ(XmlGetChildDouble(&doc, "d", 7.0), d);
    }
    const float floats[] = {0.1f, 0.3127f, 1.0f / 3.0f, 883.0f, 3.4028235e38f};
    for (float f : floats) {
        tinyxml2::XMLDocument doc;
        XmlNewElementFloat(&doc, "f", f);
        EXPECT_EQ(static_cast<float>(XmlGetChildDouble(&doc, "f", 7.0)), f);
        EXPECT_EQ(XmlGetDouble(&doc, "f", 7.0f), f);
    }
    OneElement tenth("0.1");
    // 0.1f and the double 0.1 differ once both are widened, so this equality holds just for a
    // result already narrowed to float.
    EXPECT_EQ(XmlGetDouble(&tenth.doc, "v", 0.0f), 0.1f);
    OneElement huge("1e300");
    // Beyond the float range the result is infinity; it is not clamped as the integer readers do.
    EXPECT_EQ(XmlGetDouble(&huge.doc, "v", 0.0f), std::numeric_limits<float>::infinity());
}

// Numbers use "." whatever the process locale says.
TEST(XmlHelpers, IndependentOfTheNumericLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that old points to.
    const std::string saved = old ? old : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
    tinyxml2::XMLDocument doc;
    XmlNewElementDouble(&doc, "d", 2.5);
    OneElement e("1.75");
    // The results are taken while the decimal separator is a comma and compared after the restore.
    // A locale-bound parser would stop at the "." and read 1.75 as 1.
    const std::string text = XmlGetChildText(&doc, "d", "");
    const double read = XmlGetChildDouble(&e.doc, "v", 0.0);
    const std::string fixed = FormatFixed(0.3128f, 6);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "2.5");
    EXPECT_EQ(read, 1.75);
    EXPECT_EQ(fixed, "0.312800");
}

// Fixed-point texts: rounding at the last digit, signs, large values.
TEST(XmlHelpers, FixedPointTexts)
{
    // An exact tie goes to the even digit, so 2.5 with no decimals gives "2". The largest float
    // needs 39 digits before the point, 46 characters in all, which any buffer in the formatter
    // has to hold.
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {244.0, 6, "244.000000"},
        {static_cast<double>(0.3128f), 6, "0.312800"},
        {static_cast<double>(0.31272f), 6, "0.312720"},
        {-0.5, 6, "-0.500000"},
        {0.0000004, 6, "0.000000"},
        {0.0000006, 6, "0.000001"},
        {1e20, 2, "100000000000000000000.00"},
        {static_cast<double>(std::numeric_limits<float>::max()), 6, "340282346638528859811704183484516925440.000000"},
        {2.5, 0, "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.digits), c.text) << c.value;
}
