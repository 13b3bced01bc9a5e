#include "tqcommon/JsonTidy.h"

#include <gtest/gtest.h>

// Protects: the media players' loose text becomes JSON, escapes of values survive.
TEST(TidyJsonText, Cases)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"{a:1,time:\\\"12:30:05\\\"}", "{\"a\":1,\"time\":\"12:30:05\"}"},
        {"{name:\\\"P1\\\",info:\"{w:1920,h:1080}\"}", "{\"name\":\"P1\",\"info\":{\"w\":1920,\"h\":1080}}"},
        {"{\"a\":1}", "{\"a\":1}"},
        {"{path:\\\"D\\\\media\\n\\\"}", "{\"path\":\"D\\\\media\\n\"}"},
        {"", ""},
        {"\\", "\\"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        TidyJsonText(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}
