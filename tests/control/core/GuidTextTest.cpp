// Protects the control library's reading of identity texts: the 35-character
// form in either case, and the null id for anything else.
#include <gtest/gtest.h>

#include "VelmoraTQControl/GuidText.h"
#include "tqcommon/Guid.h"

namespace {

TEST(GuidText, IdentityTextsAndEverythingElse)
{
    const SUUID id = tqctl::GuidFromText("12345678-9ABC-DEF0-0102030405060708");
    EXPECT_EQ(id.Data1, 0x12345678u);
    EXPECT_EQ(id.Data2, 0x9ABC);
    EXPECT_EQ(id.Data3, 0xDEF0);
    EXPECT_EQ(id.Data4[0], 0x01);
    EXPECT_EQ(id.Data4[7], 0x08);
    EXPECT_EQ(tqctl::GuidFromText("12345678-9abc-def0-0102030405060708"), id);

    for (const char* bad : {"", "12345678-9ABC-DEF0-01020304050607", "12345678-9ABC-DEF0-010203040506070809",
                            "{12345678-9ABC-DEF0-0102030405060708}", "12345678-9ABC-DEF0-01020304050607G8",
                            "12345678+9ABC-DEF0-0102030405060708", "12345678-9ABC-DEF0-0102-03040506070"})
        EXPECT_TRUE(tq::IsNullGuid(tqctl::GuidFromText(bad))) << bad;
}

} // namespace
