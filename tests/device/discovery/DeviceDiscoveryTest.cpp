// The discovery's reply handling, record merging, detection rules and
// search passes, against a fake manager, scripted chains and fake devices
// on 127.0.0.1.
#include "support/DiscoveryTestSupport.h"
#include "support/FakeDevices.h"

#include "wire/DetectFrames.h"
#include "discovery/DeviceDiscovery.h"
#include "wire/SearchFrames.h"
#include "TQHVNDevice/ProgressRange.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace disctest;

namespace {

struct DiscoveryFixture : ::testing::Test {
    FakeHost host;
    FakePlatform platform;
    ScopedTestParsers parsers;
    CDeviceDiscovery discovery{"testhost", &host, &platform};

    bool Reply(const char* sender, uint8_t link, uint8_t category, bool listedOnly = false, bool dropRepeated = true,
               size_t length = 64)
    {
        const Bytes r = fakedev::SearchReply(9999, link, category, length);
        return discovery.HandleSearchReply(r.data(), r.size(), Ip(sender), 9099, listedOnly, dropRepeated);
    }
    SDiscoveryRecord* AddRecord(int32_t cls, int32_t type, int32_t sub = 0, const char* ip = "10.0.0.5")
    {
        Bytes r = fakedev::SearchReply(7000, cls == kClassNetTcp || cls == kClassNetTcpAlt ? 1 : 0,
                                       type == kProcessorV ? 2 : 0);
        host.altClass = cls == kClassNetTcpAlt || cls == kClassNetUdpAlt;
        EXPECT_TRUE(discovery.HandleSearchReply(r.data(), r.size(), Ip(ip), 9099, false, true));
        SDiscoveryRecord* rec = discovery.Records().back();
        rec->processorType = type;
        rec->subType = sub;
        return rec;
    }
};

} // namespace

// A reply becomes a record with the sender, the ports, the class of its link
// byte and the processor type of its category.
TEST_F(DiscoveryFixture, ReplyBecomesRecord)
{
    host.altClass = false;
    ASSERT_TRUE(Reply("10.0.0.7", 1, 2));
    host.altClass = true;
    ASSERT_TRUE(Reply("10.0.0.8", 0, 0));
    ASSERT_EQ(discovery.Records().size(), 2u);
    const SDiscoveryRecord* a = discovery.Records()[0];
    EXPECT_EQ(a->ip, Ip("10.0.0.7"));
    EXPECT_EQ(a->tcpPort, 9999);
    EXPECT_EQ(a->udpPort, 9099);
    EXPECT_EQ(a->classCode, kClassNetTcp);
    EXPECT_EQ(a->processorType, kProcessorV);
    EXPECT_EQ(a->subType, 0);
    EXPECT_EQ(a->pChain, nullptr);
    const SDiscoveryRecord* b = discovery.Records()[1];
    EXPECT_EQ(b->classCode, kClassNetUdpAlt);
    EXPECT_EQ(b->processorType, 0);

    host.detectMask = 2;
    ASSERT_TRUE(Reply("10.0.0.9", 1, 1));
    const SDiscoveryRecord* p = discovery.Records()[2];
    EXPECT_EQ(p->processorType, kProcessorZ);
    EXPECT_EQ(p->subType, 1);
}

// Bad replies are ignored: too short for the fields read, wrong marks, no
// sender, a category the mask does not admit, a sender outside the list.
TEST_F(DiscoveryFixture, RepliesThatFailTheChecksAreIgnored)
{
    EXPECT_FALSE(Reply("10.0.0.7", 1, 2, false, true, 13));
    EXPECT_FALSE(Reply("10.0.0.7", 1, 2, false, true, 22));
    Bytes bad = fakedev::SearchReply(1, 1, 0);
    bad[4] = 0;
    EXPECT_FALSE(discovery.HandleSearchReply(bad.data(), bad.size(), Ip("10.0.0.7"), 9099, false, true));
    Bytes good = fakedev::SearchReply(1, 1, 0);
    EXPECT_FALSE(discovery.HandleSearchReply(good.data(), good.size(), 0, 9099, false, true));
    host.detectMask = 1;
    EXPECT_FALSE(Reply("10.0.0.7", 1, 1)); // category 1 needs bit 1
    host.detectMask = 2;
    EXPECT_FALSE(Reply("10.0.0.7", 1, 0)); // category 0 needs bit 0
    EXPECT_FALSE(Reply("10.0.0.7", 1, 2));
    host.detectMask = 3;
    // A reply from an address that was not asked, in a listed-only search.
    host.ipList = {Ip("10.0.0.1")};
    EXPECT_FALSE(Reply("10.0.0.7", 1, 0, true));
    EXPECT_TRUE(Reply("10.0.0.1", 1, 0, true));
    EXPECT_EQ(discovery.Records().size(), 1u);
    // Another category needs no mask bit; its processor type stays 0.
    EXPECT_TRUE(Reply("10.0.0.8", 1, 7));
    EXPECT_EQ(discovery.Records().back()->processorType, 0);
}

// Two replies from one address in a broadcast search: the first adds a
// record, the second removes it and blocks the address, a third is ignored;
// a later search with drop-repeated off adds it again.
TEST_F(DiscoveryFixture, RepeatedRepliesDropTheDevice)
{
    EXPECT_TRUE(Reply("10.0.0.7", 1, 0));
    EXPECT_FALSE(Reply("10.0.0.7", 1, 0));
    EXPECT_TRUE(discovery.Records().empty());
    EXPECT_FALSE(Reply("10.0.0.7", 1, 0));
    EXPECT_TRUE(discovery.Records().empty());
    EXPECT_TRUE(Reply("10.0.0.7", 1, 0, false, false));
    EXPECT_EQ(discovery.Records().size(), 1u);
}

// In local mode every reply adds a record, the same address included.
TEST_F(DiscoveryFixture, LocalModeKeepsDuplicates)
{
    discovery.SetLocalMode(true);
    EXPECT_TRUE(Reply("127.0.0.1", 0, 2));
    EXPECT_TRUE(Reply("127.0.0.1", 0, 2));
    EXPECT_EQ(discovery.Records().size(), 2u);
}

// Player answers: a new player becomes a class-17 sub-type-1 record with its
// texts (cut to their fields); the same address again only sets seen-again;
// a known serial answering from the default device address moves the record
// there instead of adding a second one.
TEST_F(DiscoveryFixture, PlayerAnswersMergeIntoRecords)
{
    const std::string longName(300, 'n');
    const std::string a = "{\"mType\":74,\"password\":\"pw\",\"terminateName\":\"" + longName
                          + "\",\"modelName\":\"t2\",\"serial\":\"SER-1\",\"imgVersion\":\"2.0\"}\n";
    EXPECT_EQ(discovery.ParsePlayerReply(a.data(), a.size(), Ip("10.0.0.20")), 74);
    ASSERT_EQ(discovery.Records().size(), 1u);
    SDiscoveryRecord* r = discovery.Records()[0];
    EXPECT_EQ(r->classCode, kClassNetTcp);
    EXPECT_EQ(r->subType, 1);
    EXPECT_EQ(r->processorType, kProcessorZ); // a newer model
    EXPECT_STREQ(r->info.ipText, "10.0.0.20");
    EXPECT_EQ(std::strlen(r->info.terminalName), 255u);
    EXPECT_STREQ(r->info.password, "pw");
    EXPECT_STREQ(r->info.serial, "SER-1");
    EXPECT_STREQ(r->info.imageVersion, "2.0");
    EXPECT_EQ(r->info.seenAgain, 0);

    discovery.ParsePlayerReply(a.data(), a.size(), Ip("10.0.0.20"));
    EXPECT_EQ(discovery.Records().size(), 1u);
    EXPECT_EQ(r->info.seenAgain, 1);

    // Same serial from another ordinary address: nothing happens.
    r->info.seenAgain = 0;
    discovery.ParsePlayerReply(a.data(), a.size(), Ip("10.0.0.21"));
    EXPECT_EQ(discovery.Records().size(), 1u);
    EXPECT_EQ(r->ip, Ip("10.0.0.20"));
    // Same serial from the default device address: the record moves there.
    discovery.ParsePlayerReply(a.data(), a.size(), DefaultDeviceAddress());
    ASSERT_EQ(discovery.Records().size(), 1u);
    EXPECT_EQ(r->ip, DefaultDeviceAddress());
    EXPECT_STREQ(r->info.ipText, "192.168.42.129");
    EXPECT_EQ(r->info.seenAgain, 1);
    EXPECT_EQ(r->info.defaultAddress, 1);

    // An older model is processor type 1; a text that does not parse adds nothing.
    const std::string old = "{\"mType\":74,\"modelName\":\"zz9\",\"serial\":\"S2\"}\n";
    discovery.ParsePlayerReply(old.data(), old.size(), Ip("10.0.0.30"));
    ASSERT_EQ(discovery.Records().size(), 2u);
    EXPECT_EQ(discovery.Records()[1]->processorType, kProcessorS);
    const std::string junk = "{\"mType\":74,\n";
    EXPECT_EQ(discovery.ParsePlayerReply(junk.data(), junk.size(), Ip("10.0.0.31")), 0);
    EXPECT_EQ(discovery.Records().size(), 2u);
}

// Search mode 3: no adapter gives no record and 0xE0830102; an adapter gives
// one raw-Ethernet record with a new raw chain and no exchange.
TEST_F(DiscoveryFixture, RawEthernetSearch)
{
    host.searchMode = 3;
    EXPECT_EQ(discovery.Search(false, nullptr), hvn::E_SEARCH_RAN);
    EXPECT_TRUE(discovery.Records().empty());

    platform.adapters = 2;
    auto* chain = new ScriptedChain();
    platform.chains.push_back(chain);
    EXPECT_EQ(discovery.Search(false, nullptr), hvn::E_SEARCH_RAN);
    ASSERT_EQ(discovery.Records().size(), 1u);
    EXPECT_EQ(discovery.Records()[0]->classCode, kClassRawProcessor);
    EXPECT_EQ(discovery.Records()[0]->processorType, kProcessorNic);
    EXPECT_EQ(discovery.Records()[0]->pChain, chain);
    EXPECT_TRUE(chain->sent.empty());

    std::vector<SDiscoveryRecord*> taken;
    discovery.TakeResults(taken);
    EXPECT_TRUE(discovery.Records().empty());
    ASSERT_EQ(taken.size(), 1u);
    for (SDiscoveryRecord* r : taken)
        DeleteDiscoveryRecord(r);
}

// Unknown search modes fail; a network search without any address of the PC
// fails with the address code turned into 0xE0830101.
TEST_F(DiscoveryFixture, SearchModeAndAddressFailures)
{
    host.searchMode = 7;
    EXPECT_EQ(discovery.Search(false, nullptr), hvn::E_SEARCH_FAILED);
    host.searchMode = 0;
    platform.localsResult = hvn::E_HOST_NO_ADDRESS;
    EXPECT_EQ(discovery.Search(false, nullptr), hvn::E_SEARCH_FAILED);
    EXPECT_EQ(discovery.FindByBroadcast(0, false, true), hvn::E_HOST_NO_ADDRESS);
}

// The S detection: a plain S reply gives processor type 1, the type code from
// the parser and the plain class when byte 138 is 0.
TEST_F(DiscoveryFixture, DetectSPlain)
{
    SDiscoveryRecord* rec = AddRecord(kClassNetUdpAlt, 0);
    ScriptedChain chain;
    chain.Script({SReply(7, 0, false, 0)});
    rec->pChain = nullptr;
    // Detect through the record loop with a found chain.
    host.known.push_back({kClassNetUdpAlt, rec->ip, 3, rec->tcpPort, &chain});
    discovery.DetectRecords(CDeviceDiscovery::EDetectVariant::Network);
    ASSERT_EQ(discovery.Records().size(), 1u);
    EXPECT_EQ(rec->pChain, &chain);
    EXPECT_EQ(rec->processorType, kProcessorS);
    EXPECT_EQ(rec->typeCode, 7);
    EXPECT_EQ(rec->classCode, kClassNetUdp);
    ASSERT_EQ(chain.sent.size(), 1u);
    EXPECT_EQ(chain.sent[0].request, BuildSDetectRequest());
    EXPECT_EQ(chain.sent[0].protocolType, 1);
    EXPECT_EQ(chain.sent[0].match, std::vector<uint16_t>{0xAA00});
    rec->pChain = nullptr; // borrowed from the "known link"
}

// Table of S-request outcomes.
TEST_F(DiscoveryFixture, DetectSZOutcomes)
{
    struct Case {
        const char* what;
        int32_t cls;
        int32_t sub;
        std::vector<ScriptedChain::Answer> answers;
        int32_t result;
        int32_t type;
        int32_t typeCode;
        int32_t classAfter;
        std::vector<size_t> requestSizes;
    };
    const Case cases[] = {
        {"byte 138 set keeps the alternative class", kClassNetUdpAlt, 0, {{{SReply(9, 0, false, 1)}, 0}}, 0, 1, 9,
         kClassNetUdpAlt, {262}},
        {"Z mark switches to the Z request", kClassNetUdpAlt, 0,
         {{{SReply(0, 0, true, 0, 300)}, 0}, {{ZReply(41, 0)}, 0}}, 0, 2, 41, kClassNetUdp, {262, 62}},
        {"Z with class flag keeps the alternative class", kClassNetUdpAlt, 0,
         {{{SReply(0, 0, true, 0, 300)}, 0}, {{ZReply(41, 1)}, 0}}, 0, 2, 41, kClassNetUdpAlt, {262, 62}},
        {"byte 1 of 16 repeats the request", kClassNetUdpAlt, 0,
         {{{SReply(0, 16)}, 0}, {{SReply(5, 0)}, 0}}, 0, 1, 5, kClassNetUdp, {262, 262}},
        {"reply over 512 bytes", kClassNetUdpAlt, 0, {{{SReply(5, 0, false, 0, 513)}, 0}}, hvn::E_DETECT_TOO_LONG, 0, 0,
         kClassNetUdpAlt, {262}},
        {"two replies over 512 bytes together", kClassNetUdpAlt, 0,
         {{{SReply(5, 0, false, 0, 300), SReply(5, 0, false, 0, 300)}, 0}}, hvn::E_DETECT_TOO_LONG, 0, 0,
         kClassNetUdpAlt, {262}},
        {"time-out", kClassNetUdpAlt, 0, {{{}, hvn::E_REPLY_TIMEOUT}}, hvn::E_REPLY_TIMEOUT, 0, 0, kClassNetUdpAlt, {262}},
        {"TCP class goes straight to Z", kClassNetTcpAlt, 0, {{{ZReply(12, 0)}, 0}}, 0, 2, 12, kClassNetTcp, {62}},
        {"Z length field larger than the reply", kClassNetTcpAlt, 0, {{{ZReply(12, 0, 40, 4)}, 0}},
         hvn::E_REPLY_INCOMPLETE, 2, 0, kClassNetTcpAlt, {62}},
        {"Z length field smaller than the reply", kClassNetTcpAlt, 0, {{{ZReply(12, 0, 40, -4)}, 0}},
         hvn::E_MALFORMED, 2, 0, kClassNetTcpAlt, {62}},
        {"Z reply of 3 bytes", kClassNetTcpAlt, 0, {{{Bytes{0xF1, 0, 3}}, 0}}, hvn::E_REPLY_INCOMPLETE, 2, 0,
         kClassNetTcpAlt, {62}},
    };
    for (const Case& c : cases) {
        CDeviceDiscovery d("h", &host, &platform);
        ScriptedChain chain;
        for (const auto& a : c.answers)
            chain.Script(a.replies, a.result);
        const Bytes reply = fakedev::SearchReply(0, c.cls == kClassNetTcpAlt ? 1 : 0, 0);
        ASSERT_TRUE(d.HandleSearchReply(reply.data(), reply.size(), Ip("10.0.0.5"), 9099, false, true)) << c.what;
        d.Records()[0]->classCode = c.cls;
        d.Records()[0]->subType = c.sub;
        host.known = {{c.cls, Ip("10.0.0.5"), 3, 0, &chain}};
        d.DetectRecords(CDeviceDiscovery::EDetectVariant::Network);
        std::vector<size_t> sizes;
        for (const auto& s : chain.sent)
            sizes.push_back(s.request.size());
        EXPECT_EQ(sizes, c.requestSizes) << c.what;
        if (c.result < 0) {
            EXPECT_TRUE(d.Records().empty()) << c.what;
            continue;
        }
        ASSERT_EQ(d.Records().size(), 1u) << c.what;
        const SDiscoveryRecord* out = d.Records()[0];
        EXPECT_EQ(out->processorType, c.type) << c.what;
        EXPECT_EQ(out->typeCode, c.typeCode) << c.what;
        EXPECT_EQ(out->classCode, c.classAfter) << c.what;
        if (c.requestSizes.size() == 2 && c.requestSizes[1] == 262) {
            EXPECT_EQ(chain.sent[1].protocolType, 0) << c.what; // the record's own type
        }
        if (c.requestSizes.back() == 62) {
            EXPECT_EQ(chain.sent.back().protocolType, 2) << c.what;
        }
        const_cast<SDiscoveryRecord*>(out)->pChain = nullptr; // borrowed
    }
}

// Media players: an older model is detected with the second S request under
// its own protocol type, using the first 512 bytes of a longer reply; a newer
// model with the Z request; an unknown sub-type is refused.
TEST_F(DiscoveryFixture, PlayerDetection)
{
    const std::string older = "{\"mType\":74,\"modelName\":\"old1\",\"serial\":\"A\"}\n";
    const std::string newer = "{\"mType\":74,\"modelName\":\"t2\",\"serial\":\"B\"}\n";
    discovery.ParsePlayerReply(older.data(), older.size(), Ip("10.0.0.40"));
    discovery.ParsePlayerReply(newer.data(), newer.size(), Ip("10.0.0.41"));
    ASSERT_EQ(discovery.Records().size(), 2u);
    ScriptedChain oldChain, newChain;
    oldChain.Script({SReply(6, 0, false, 0, 1024)});
    newChain.Script({ZReply(15, 1, 40, 0)});
    host.known = {{kClassNetTcp, Ip("10.0.0.40"), 3, 0, &oldChain}, {kClassNetTcp, Ip("10.0.0.41"), 3, 0, &newChain}};
    discovery.DetectRecords(CDeviceDiscovery::EDetectVariant::Network);
    ASSERT_EQ(discovery.Records().size(), 2u);
    const SDiscoveryRecord* o = discovery.Records()[0];
    EXPECT_EQ(o->processorType, kProcessorS);
    EXPECT_EQ(o->typeCode, 6);
    EXPECT_EQ(o->classCode, kClassNetTcp);
    ASSERT_EQ(oldChain.sent.size(), 1u);
    EXPECT_EQ(oldChain.sent[0].request, BuildSDetectRequest());
    EXPECT_EQ(oldChain.sent[0].protocolType, 1);
    const SDiscoveryRecord* n = discovery.Records()[1];
    EXPECT_EQ(n->processorType, kProcessorZ);
    EXPECT_EQ(n->typeCode, 15);
    ASSERT_EQ(newChain.sent.size(), 1u);
    EXPECT_EQ(newChain.sent[0].request, BuildZDetectRequest());
    EXPECT_EQ(newChain.sent[0].protocolType, 2);
    EXPECT_EQ(newChain.sent[0].match, std::vector<uint16_t>{0xF100});

    // A record of another sub-type that needs the second S request.
    CDeviceDiscovery d("h", &host, &platform);
    const Bytes reply = fakedev::SearchReply(0, 0, 0);
    ASSERT_TRUE(d.HandleSearchReply(reply.data(), reply.size(), Ip("10.0.0.42"), 9099, false, true));
    d.Records()[0]->subType = 3;
    ScriptedChain chain;
    chain.Script({SReply(1, 16)});
    chain.Script({SReply(1, 0)});
    host.known = {{kClassNetUdpAlt, Ip("10.0.0.42"), 3, 0, &chain}};
    EXPECT_EQ(d.DetectSZ(d.Records()[0]), E_FAIL); // outside the record loop no chain completes it
    d.DetectRecords(CDeviceDiscovery::EDetectVariant::Network);
    EXPECT_TRUE(d.Records().empty());
    EXPECT_EQ(chain.sent.size(), 2u);
    EXPECT_EQ(d.DetectSZ(nullptr), hvn::E_NULL_ARG);
    EXPECT_EQ(d.DetectV(nullptr), hvn::E_NULL_ARG);
}

// The V detection: command 0x809A, protocol 4, no match condition; a hello
// with the host type goes first on a reused chain outside local mode; a reply
// too short for its flag bytes costs the device.
TEST_F(DiscoveryFixture, VDetection)
{
    SDiscoveryRecord* rec = AddRecord(kClassNetTcpAlt, kProcessorV, 0, "10.0.0.50");
    ScriptedChain chain;
    chain.Script({VReply(22, false)});
    host.known = {{kClassNetTcpAlt, rec->ip, 4, rec->tcpPort, &chain}};
    discovery.DetectRecords(CDeviceDiscovery::EDetectVariant::Network);
    ASSERT_EQ(discovery.Records().size(), 1u);
    EXPECT_EQ(rec->typeCode, 22);
    EXPECT_EQ(rec->classCode, kClassNetTcp);
    ASSERT_EQ(chain.sent.size(), 2u);
    EXPECT_EQ(chain.sent[0].request.size(), 17u);
    EXPECT_EQ(chain.sent[0].request[0], 0x82);
    EXPECT_EQ(chain.sent[0].request[16], 8); // host type
    EXPECT_FALSE(chain.sent[0].waitReply);
    EXPECT_EQ(chain.sent[1].request, BuildVDetectRequest());
    EXPECT_EQ(chain.sent[1].command, 0x809Au);
    EXPECT_EQ(chain.sent[1].protocolType, 4);
    EXPECT_TRUE(chain.sent[1].match.empty());

    struct Case { const char* what; Bytes reply; bool kept; };
    const Case cases[] = {
        {"27 bytes: no byte 27", VReply(22, false, 27), false},
        {"empty reply", Bytes{}, false},
        {"exactly 28 bytes", VReply(22, true, 28), true},
        {"5000 bytes: the first 4096 are read", VReply(9, true, 5000), true},
    };
    for (const Case& c : cases) {
        CDeviceDiscovery d("h", &host, &platform);
        d.SetLocalMode(true);
        const Bytes reply = fakedev::SearchReply(7000, 0, 2);
        ASSERT_TRUE(d.HandleSearchReply(reply.data(), reply.size(), Ip("10.0.0.51"), 9099, false, true));
        ScriptedChain v;
        v.Script(c.reply.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.reply});
        host.known = {{kClassNetUdpAlt, Ip("10.0.0.51"), 4, 7000, &v}};
        d.DetectRecords(CDeviceDiscovery::EDetectVariant::Network);
        EXPECT_EQ(d.Records().size(), c.kept ? 1u : 0u) << c.what;
        ASSERT_EQ(v.sent.size(), 1u) << c.what; // local mode: no hello
    }
}

// Without the family's parser registered a detection that needs it fails and
// the device is not kept.
TEST_F(DiscoveryFixture, MissingParserDropsDevice)
{
    SetSDetectReplyParser(nullptr);
    SDiscoveryRecord* rec = AddRecord(kClassNetUdpAlt, 0, 0, "10.0.0.60");
    ScriptedChain chain;
    chain.Script({SReply(7)});
    host.known = {{kClassNetUdpAlt, rec->ip, 3, rec->tcpPort, &chain}};
    discovery.DetectRecords(CDeviceDiscovery::EDetectVariant::Network);
    EXPECT_TRUE(discovery.Records().empty());
}

// Which new chain each kind of record gets, by search variant; a new chain
// that is not connected is destroyed without any exchange.
TEST_F(DiscoveryFixture, ChainChoice)
{
    struct Case {
        const char* what;
        CDeviceDiscovery::EDetectVariant variant;
        int32_t cls;
        int32_t type;
        FakePlatform::Made expect;
    };
    using V = CDeviceDiscovery::EDetectVariant;
    const Case cases[] = {
        {"network S/Z over TCP", V::Network, kClassNetTcpAlt, 0, {'T', 3, 0, 7000, 9099}},
        {"network S/Z over UDP", V::Network, kClassNetUdpAlt, 0, {'U', 0, 0, 7000, 0}},
        {"sweep S/Z over TCP", V::Sweep, kClassNetTcpAlt, 0, {'T', 3, 0, 9099, 9099}},
        {"sweep S/Z over UDP", V::Sweep, kClassNetUdp, 0, {'U', 0, 0, 9099, 0}},
        {"IP list S/Z over UDP", V::IpList, kClassNetUdpAlt, 0, {'U', 0, 0, 9099, 0}},
        {"network V over TCP", V::Network, kClassNetTcpAlt, 4, {'T', 4, 0, 7000, 9099}},
        {"IP list V over TCP", V::IpList, kClassNetTcp, 4, {'T', 4, 0, 7000, 9099}},
        {"network V over UDP", V::Network, kClassNetUdpAlt, 4, {'U', 0, 0, 7000, 0}},
    };
    for (const Case& c : cases) {
        FakePlatform p;
        const int before = ScriptedChain::destroyed;
        p.chains.push_back(new ScriptedChain(false));
        CDeviceDiscovery d("h", &host, &p);
        const Bytes reply = fakedev::SearchReply(7000, 0, 0);
        ASSERT_TRUE(d.HandleSearchReply(reply.data(), reply.size(), Ip("10.0.0.70"), 9099, false, true));
        d.Records()[0]->classCode = c.cls;
        d.Records()[0]->processorType = c.type;
        host.known.clear();
        d.DetectRecords(c.variant);
        EXPECT_TRUE(d.Records().empty()) << c.what;
        ASSERT_EQ(p.made.size(), 1u) << c.what;
        EXPECT_EQ(p.made[0].what, c.expect.what) << c.what;
        EXPECT_EQ(p.made[0].kind, c.expect.kind) << c.what;
        EXPECT_EQ(p.made[0].ip, Ip("10.0.0.70")) << c.what;
        EXPECT_EQ(p.made[0].port, c.expect.port) << c.what;
        EXPECT_EQ(p.made[0].channel, c.expect.channel) << c.what;
        EXPECT_EQ(ScriptedChain::destroyed, before + 1) << c.what;
    }
}

// The IP-list search probes the broadcast and then each address, and reports
// its progress under kind 0 when a sink is set.
TEST_F(DiscoveryFixture, IpListProgress)
{
    struct Sink : IProgressSink {
        void OnStarted(uint32_t, uint32_t) override {}
        void OnProgress(uint32_t, uint32_t, float, int32_t) override {}
        void OnNotify(uint32_t, uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
        void OnFinished(uint32_t, uint32_t, int32_t, int32_t, int32_t) override {}
    } sink;
    SProgressRange range;
    range.startPercent = 20;
    range.endPercent = 60;
    range.pSink = &sink;
    host.searchMode = 3; // the search pass itself finds nothing here
    discovery.Search(false, &range);
    host.localPorts.clear();
    discovery.SetLocalMode(true);
    const uint32_t list[2] = {Ip("127.0.0.1"), Ip("127.0.0.1")};
    EXPECT_EQ(discovery.SearchByIpList(list, 2), 0);
    ASSERT_EQ(host.progress.size(), 2u);
    EXPECT_FLOAT_EQ(host.progress[0], 0.20f);
    EXPECT_FLOAT_EQ(host.progress[1], 0.40f);
}
