#include "tqcommon/Guid.h"

#include <gtest/gtest.h>

// Protects: the 35-character identity text, its byte order and its parse.
TEST(Guid, TextRoundTrip)
{
    GUID id;
    id.Data1 = 0x01234567;
    id.Data2 = 0x89AB;
    id.Data3 = 0xCDEF;
    const uint8_t tail[8] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    std::memcpy(id.Data4, tail, 8);
    const std::string text = tq::GuidToText(id);
    EXPECT_EQ(text, "01234567-89AB-CDEF-1032547698BADCFE");
    EXPECT_EQ(text.size(), 35u);
    GUID back;
    ASSERT_TRUE(tq::GuidFromText(text, back));
    EXPECT_EQ(back, id);
    ASSERT_TRUE(tq::GuidFromText("01234567-89ab-cdef-1032547698badcfe", back));
    EXPECT_EQ(back, id);
    EXPECT_EQ(tq::CanonicalGuidText("01234567-89ab-cdef-1032547698badcfe"), text);
}

// Protects: malformed identity texts are refused and leave a zero id.
TEST(Guid, RejectsMalformedText)
{
    const char* bad[] = {"", "01234567-89AB-CDEF-1032547698BADCF", "01234567-89AB-CDEF-10-32547698BADCF",
                         "0123456789AB-CDEF-1032547698BADCFE-", "0123456G-89AB-CDEF-1032547698BADCFE"};
    for (const char* t : bad) {
        GUID id = tq::NewGuid();
        EXPECT_FALSE(tq::GuidFromText(t, id)) << t;
        EXPECT_TRUE(tq::IsNullGuid(id));
        EXPECT_TRUE(tq::CanonicalGuidText(t).empty());
    }
}

// Protects: new ids differ, and the order compares the parts in sequence.
TEST(Guid, NewAndOrder)
{
    const GUID a = tq::NewGuid();
    const GUID b = tq::NewGuid();
    EXPECT_NE(a, b);
    EXPECT_FALSE(tq::IsNullGuid(a));
    GUID x, y;
    x.Data1 = 1;
    y.Data1 = 2;
    x.Data2 = 0xFFFF;
    EXPECT_TRUE(x < y);
    EXPECT_FALSE(y < x);
}
