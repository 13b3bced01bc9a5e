// Byte images of the search and detection frames, the parsers of their
// replies and the media-player JSON, including bad input.
#include "wire/DetectFrames.h"
#include "discovery/DiscoveryRecord.h"
#include "wire/SearchFrames.h"
#include "discovery/SearchReplyCodes.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <string>

namespace {

std::vector<uint8_t> Hex(const char* text)
{
    std::vector<uint8_t> out;
    unsigned v;
    int n;
    while (std::sscanf(text, " %2x%n", &v, &n) == 1) {
        out.push_back(uint8_t(v));
        text += n;
    }
    return out;
}

std::vector<uint8_t> WithTail(std::vector<uint8_t> head, size_t total)
{
    head.resize(total, 0);
    return head;
}

uint32_t FrameIp(const char* text)
{
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return a.s_addr;
}

} // namespace

// The search request is 256 bytes: EB 00 00 FF 01 55 EE CC then zeros.
TEST(SearchFrames, RequestIsByteExact)
{
    EXPECT_EQ(BuildSearchRequest(), WithTail(Hex("EB 00 00 FF 01 55 EE CC"), 256));
}

// The detection requests of the three families, byte for byte.
TEST(DetectFrames, RequestsAreByteExact)
{
    EXPECT_EQ(BuildSDetectRequest(), WithTail(Hex("AA 44"), 262));
    EXPECT_EQ(BuildZDetectRequest(),
              WithTail(Hex("01 00 3E 00  00 00 00 00 00 00 00 00 00 00  01 00"), 62));
    std::vector<uint8_t> v = WithTail(Hex("01 00 00 80 00"), 128);
    v[22] = 0x60;
    EXPECT_EQ(BuildVDetectRequest(), v);
}

// Replies are accepted only with the right marks and long enough for the
// category byte; the fields come from bytes 7-8, 21 and 22.
TEST(SearchFrames, ReplyParsing)
{
    std::vector<uint8_t> reply(40, 0);
    reply[0] = 0xEA;
    reply[4] = 1;
    reply[7] = 0x0F;
    reply[8] = 0x27; // 9999
    reply[21] = 1;
    reply[22] = 2;
    SSearchReply r;
    ASSERT_TRUE(ParseSearchReply(reply.data(), reply.size(), r));
    EXPECT_EQ(r.tcpPort, 9999);
    EXPECT_EQ(r.link, 1);
    EXPECT_EQ(r.category, 2);
    EXPECT_EQ(SearchReplyClassCode(r, false), kClassNetTcp);
    EXPECT_EQ(SearchReplyClassCode(r, true), kClassNetTcpAlt);
    EXPECT_EQ(SearchReplyProcessorType(r), kProcessorV);

    struct Case { const char* what; size_t len; int byte; uint8_t value; };
    const Case bad[] = {
        {"13 bytes: shorter than the category byte", 13, -1, 0},
        {"22 bytes: one short", 22, -1, 0},
        {"empty", 0, -1, 0},
        {"wrong first byte", 40, 0, 0xEB},
        {"byte 4 not 1", 40, 4, 2},
    };
    for (const Case& c : bad) {
        std::vector<uint8_t> b = reply;
        if (c.byte >= 0)
            b[size_t(c.byte)] = c.value;
        SSearchReply out;
        out.tcpPort = 77;
        EXPECT_FALSE(ParseSearchReply(b.data(), c.len, out)) << c.what;
        EXPECT_EQ(out.tcpPort, 77) << c.what;
    }
    EXPECT_FALSE(ParseSearchReply(nullptr, 40, r));
    SSearchReply exact;
    EXPECT_TRUE(ParseSearchReply(reply.data(), 23, exact));

    // Categories and links map onto processor types and UDP classes.
    SSearchReply u;
    u.link = 0;
    u.category = kCategoryPlayer;
    EXPECT_EQ(SearchReplyClassCode(u, false), kClassNetUdp);
    EXPECT_EQ(SearchReplyClassCode(u, true), kClassNetUdpAlt);
    EXPECT_EQ(SearchReplyProcessorType(u), kProcessorZ);
    u.category = 0;
    EXPECT_EQ(SearchReplyProcessorType(u), 0);
    u.category = 9;
    EXPECT_EQ(SearchReplyProcessorType(u), 0);
}

// What the detection reads of an S reply block.
TEST(DetectFrames, SReplyMarks)
{
    std::vector<uint8_t> block(512, 0);
    block[0] = 0xAA;
    EXPECT_FALSE(SReplyWantsSecondRequest(block.data()));
    block[1] = 15;
    EXPECT_FALSE(SReplyWantsSecondRequest(block.data()));
    block[1] = 16;
    EXPECT_TRUE(SReplyWantsSecondRequest(block.data()));

    EXPECT_FALSE(SReplyHasZMark(block.data()));
    const uint8_t mark[8] = {0x13, 0x35, 0x57, 0x79, 0x14, 0x25, 0x36, 0x47};
    std::memcpy(&block[4], mark, 8);
    EXPECT_TRUE(SReplyHasZMark(block.data()));
    block[11] = 0x48;
    EXPECT_FALSE(SReplyHasZMark(block.data()));

    EXPECT_TRUE(SReplyTakesPlainClass(block.data()));
    block[138] = 1;
    EXPECT_FALSE(SReplyTakesPlainClass(block.data()));
}

// V replies give byte 24 as type code and bit 4 of byte 27 as the class rule;
// a reply too short for byte 27 is refused without reading it.
TEST(DetectFrames, VReply)
{
    std::vector<uint8_t> reply(28, 0);
    reply[24] = 22;
    reply[27] = 0xEF; // bit 4 clear
    int32_t type = -1;
    bool plain = false;
    ASSERT_TRUE(ParseVDetectReply(reply.data(), reply.size(), type, plain));
    EXPECT_EQ(type, 22);
    EXPECT_TRUE(plain);
    reply[27] = 0x10;
    ASSERT_TRUE(ParseVDetectReply(reply.data(), reply.size(), type, plain));
    EXPECT_FALSE(plain);

    type = -1;
    EXPECT_FALSE(ParseVDetectReply(reply.data(), 27, type, plain));
    EXPECT_FALSE(ParseVDetectReply(reply.data(), 0, type, plain));
    EXPECT_FALSE(ParseVDetectReply(nullptr, 28, type, plain));
    EXPECT_EQ(type, -1);
}

// The Z frame length is read only from a reply that holds it.
TEST(DetectFrames, ZFrameLength)
{
    const std::vector<uint8_t> reply = Hex("F1 00 10 01 AA");
    uint16_t len = 0;
    ASSERT_TRUE(ZReplyFrameLength(reply.data(), reply.size(), len));
    EXPECT_EQ(len, 0x0110);
    len = 7;
    EXPECT_FALSE(ZReplyFrameLength(reply.data(), 3, len));
    EXPECT_EQ(len, 7);
}

// The player query is the exact 24-byte compact JSON text.
TEST(PlayerJson, QueryText)
{
    const std::string q = BuildPlayerQuery();
    EXPECT_EQ(q, "{\"mType\":73,\"netType\":1}");
    EXPECT_EQ(q.size(), 24u);
}

// Answers: one object per line; objects of mType 74 describe players; missing
// or non-text members read as empty; parsing stops at the first bad line.
TEST(PlayerJson, AnswerParsing)
{
    const std::string text =
        "{\"mType\":74,\"password\":\"111\",\"terminateName\":\"Hall\",\"modelName\":\"t2\","
        "\"serial\":\"SN1\",\"imgVersion\":\"1.2\"}\n"
        "{\"mType\":70}\n"
        "{\"mType\":74,\"serial\":5,\"modelName\":\"x\"}\n";
    std::vector<SPlayerAnswer> players;
    EXPECT_EQ(ParsePlayerAnswerText(text.data(), text.size(), players), 74);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].password, "111");
    EXPECT_EQ(players[0].terminateName, "Hall");
    EXPECT_EQ(players[0].modelName, "t2");
    EXPECT_EQ(players[0].serial, "SN1");
    EXPECT_EQ(players[0].imgVersion, "1.2");
    EXPECT_EQ(players[1].serial, "");
    EXPECT_EQ(players[1].modelName, "x");

    struct Case { const char* what; std::string text; int type; size_t players; };
    const Case cases[] = {
        {"not JSON", "mType=74\n", 0, 0},
        {"good then broken", "{\"mType\":74}\n{\"mType\":\n{\"mType\":74}\n", 74, 1},
        {"broken first stops all", "{oops}\n{\"mType\":74}\n", 0, 0},
        {"mType as text", "{\"mType\":\"74\"}\n", 0, 0},
        {"array document", "[1,2]\n{\"mType\":74}\n", 0, 0},
        {"no newline at end", "{\"mType\":74}", 0, 0},
        {"last type wins", "{\"mType\":74}\n{\"mType\":9}\n", 9, 1},
        {"deep nesting", std::string(5000, '[') + "\n", 0, 0},
        {"empty", "", 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<SPlayerAnswer> out;
        EXPECT_EQ(ParsePlayerAnswerText(c.text.data(), c.text.size(), out), c.type) << c.what;
        EXPECT_EQ(out.size(), c.players) << c.what;
    }
}

// Newer player models are matched exactly, terminating zero included.
TEST(PlayerJson, NewModelNames)
{
    char field[16] = {};
    std::strcpy(field, "t2");
    EXPECT_TRUE(IsNewPlayerModel(field, sizeof(field)));
    std::strcpy(field, "t2x");
    EXPECT_FALSE(IsNewPlayerModel(field, sizeof(field)));
    std::strcpy(field, "T2");
    EXPECT_FALSE(IsNewPlayerModel(field, sizeof(field)));
    std::memset(field, 'a', sizeof(field));
    EXPECT_FALSE(IsNewPlayerModel(field, sizeof(field)));
}

// A detail block made by the manager: "Terminate", the default password,
// all else zero; text fields are cut to leave their terminating zero.
TEST(DiscoveryRecord, InitAndTextFields)
{
    SDiscoveryInfo info;
    std::memset(&info, 0xCC, sizeof(info));
    InitDiscoveryRecord(&info);
    EXPECT_STREQ(info.terminalName, "Terminate");
    EXPECT_EQ(std::strlen(info.password), 5u);
    EXPECT_STREQ(info.password, DefaultDevicePassword());
    EXPECT_EQ(info.seenAgain, 0);
    EXPECT_EQ(info.defaultAddress, 0);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&info);
    for (size_t i = 288; i < sizeof(info); ++i)
        ASSERT_EQ(raw[i], 0) << i;
    for (size_t i = 10; i < 256; ++i)
        ASSERT_EQ(raw[i], 0) << i;

    char field[4];
    CopyTextField(field, sizeof(field), "abcdef", 6);
    EXPECT_STREQ(field, "abc");
    CopyTextField(field, sizeof(field), "a", 1);
    EXPECT_EQ(field[1], 0);
    EXPECT_EQ(field[3], 0);

    EXPECT_EQ(DefaultDeviceAddress(), FrameIp("192.168.42.129"));
    char text[16];
    EXPECT_STREQ(Ipv4Text(FrameIp("10.1.2.3"), text), "10.1.2.3");
    EXPECT_EQ(PlainClassCode(kClassNetTcpAlt), kClassNetTcp);
    EXPECT_EQ(PlainClassCode(kClassNetUdpAlt), kClassNetUdp);
    EXPECT_EQ(PlainClassCode(kClassRawProcessor), kClassRawProcessor);
    EXPECT_EQ(offsetof(SDiscoveryRecord, info), 32u);
    EXPECT_EQ(kDiscoveryInfoSeenAgainOffset, 368u);
}
