// Protects the three module reads of the receiver control against a
// recording card operations object filling the 8205-byte module-data
// block: nothing is read unless exactly one processor is selected and the
// card is in the model; a card without modules is written back unchanged;
// serial-number entries that are not valid keep the id, a full 16-byte
// serial gives 16 characters; the module information takes the first valid
// entry that matches a module; gains come from each module's own read; a
// read whose finished flag is 0 writes nothing; and counts beyond a record's
// bytes are read within them.
#include <gtest/gtest.h>

#include <cstring>

#include "RcvOpScene.h"
#include "tqcommon/ByteReader.h"

namespace {

using tqtest::CRcvOpScene;

constexpr int32_t kPort = 1;
constexpr int32_t kCard = 4;

// One module-data record of `size`-byte entries, each {valid, jx, in, content}.
struct SEntry {
    uint8_t valid;
    uint8_t jx;
    uint8_t in;
    std::vector<uint8_t> content;
};
std::unique_ptr<SRcvModuleDataRecord> Record(size_t size, const std::vector<SEntry>& entries)
{
    auto r = std::make_unique<SRcvModuleDataRecord>();
    r->rcvIndex = kCard;
    r->portIndex = kPort;
    r->count = int32_t(entries.size());
    r->data.assign(size * entries.size(), 0);
    for (size_t k = 0; k < entries.size(); ++k) {
        uint8_t* e = r->data.data() + k * size;
        e[0] = entries[k].valid;
        e[1] = entries[k].jx;
        e[2] = entries[k].in;
        std::memcpy(e + 3, entries[k].content.data(), std::min(entries[k].content.size(), size - 3));
    }
    return r;
}

std::vector<uint8_t> Text(const char* text, size_t length) { return std::vector<uint8_t>(text, text + length); }

// Content of a module-information entry with the ZAZ id at entry byte 7.
std::vector<uint8_t> ZazContent(uint16_t id)
{
    std::vector<uint8_t> c(14, 0);
    tq::StoreU16LE(c.data() + 4, id);
    return c;
}

struct ModuleReadScene : CRcvOpScene {
    ModuleReadScene()
    {
        card.sPortMask = Port(kPort);
        card.index = kCard;
        card.vardenKQSID = 7;
        for (int j = 0; j < 3; ++j) {
            SPModuleInfo m;
            m.jxIndex = j == 2 ? 0 : j;   // modules 0 and 2 share an address
            m.inIndex = 0;
            m.bValid = true;
            m.id = "old" + std::to_string(j);
            card.moduleInfos[j] = m;
        }
        Status()->SetRcvStatus(card.sPortMask, card);
        cards.OnFill<int32_t, int32_t, int32_t, SQuickDetectModuleUIDParam>(
            "DetectModuleUID", [this](int32_t&, int32_t&, int32_t&, SQuickDetectModuleUIDParam& block) {
                block.results[0] = uids.get();
                block.count = 1;
            });
        cards.OnFill<int32_t, int32_t, int32_t, SQuickDetectModuleCabinetParam>(
            "DetectModuleCabinet", [this](int32_t&, int32_t&, int32_t&, SQuickDetectModuleCabinetParam& block) {
                block.results[0] = infos.get();
                block.count = finished;
                // A change made while the card is read: a write-back of the
                // copy taken before undoes it.
                Status()->SetBeaconEnable(Port(kPort), kCard, true);
            });
    }
    SReceiverStatus Stored()
    {
        SReceiverStatus s;
        EXPECT_TRUE(Status()->GetRcvStatus(Port(kPort), kCard, s));
        return s;
    }

    SReceiverStatus card;
    std::unique_ptr<SRcvModuleDataRecord> uids;
    std::unique_ptr<SRcvModuleDataRecord> infos;
    int32_t finished = 1;
};

TEST(ModuleReads, NothingIsReadWithoutOneSelectedProcessorOrTheCard)
{
    ModuleReadScene s;
    s.uids = Record(19, {{1, 0, 0, Text("NEWSERIAL", 9)}});
    s.infos = Record(17, {{1, 0, 0, ZazContent(99)}});
    tqtest::CModelProcessor second(8192, 2160, false);
    tqtest::SelectProcessors({&s.processor, &second});
    s.receivers.ReadModuleUIDs(kPort, kCard);
    s.receivers.ReadModuleCurrentGains(kPort, kCard);
    s.receivers.ReadModuleInfo(kPort, kCard);
    EXPECT_TRUE(s.cards.CallNames().empty());
    tqtest::SelectProcessors({&s.processor});
    EXPECT_EQ(s.Stored().moduleInfos.at(0).id, "old0");
    EXPECT_EQ(s.Stored().vardenKQSID, 7);

    // A card the model does not hold, and no card operations object.
    s.receivers.ReadModuleUIDs(kPort, kCard + 1);
    s.receivers.ReadModuleInfo(0, kCard);
    s.manager.SetReceiver(nullptr);
    s.receivers.ReadModuleCurrentGains(kPort, kCard);
    EXPECT_TRUE(s.cards.CallNames().empty());
}

TEST(ModuleReads, SerialNumbersGoToTheFirstMatchingModule)
{
    ModuleReadScene s;
    s.uids = Record(19, {{0, 1, 0, Text("IGNORED", 7)},
                         {1, 0, 0, Text("0123456789ABCDEF", 16)},
                         {1, 9, 9, Text("NOMODULE", 8)}});
    // Module 2 (its address taken by module 0) never gets an answer, module
    // 1's entry keeps failing its check: the read is asked three times in
    // all, and tells the two modules that answered, module 1 as holding no
    // S/N that can be read (not the one an earlier read left).
    EXPECT_EQ(s.receivers.ReadModuleUIDs(kPort, kCard), 2);
    const SReceiverStatus after = s.Stored();
    EXPECT_EQ(after.moduleInfos.at(0).id, "0123456789ABCDEF");
    EXPECT_EQ(after.moduleInfos.at(1).id, "");   // its entry is not valid
    EXPECT_EQ(after.moduleInfos.at(2).id, "old2");   // the first module at (0, 0) took it
    EXPECT_EQ(s.cards.CountOf("DetectOne"), 1u);
    const auto read = s.cards.CallsOf("DetectModuleUID");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(int32_t(tq::LoadU32LE(read[0].args[0].bytes.data())), int32_t(tqtest::kSceneLink));

    // A count beyond the record's bytes: the entries it holds, nothing more.
    s.uids = Record(19, {{1, 1, 0, Text("AB\0CD", 5)}});
    s.uids->count = 1000;
    s.receivers.ReadModuleUIDs(kPort, kCard);
    EXPECT_EQ(s.Stored().moduleInfos.at(1).id, "AB");
}

// A read the card did not answer (below 0), or one of a card its port's
// quick count no longer holds (1), hands back the record an earlier read
// left: the modules keep what they held and none is told read; the
// unanswered read is asked again, the one of a card not counted too.
TEST(ModuleReads, AReadThatDidNotRunTakesNoRecord)
{
    struct Row {
        const char* what;
        int32_t result;
    };
    const Row rows[] = {{"the card did not answer", -1}, {"the port's quick count holds no card", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModuleReadScene s;
        s.uids = Record(19, {{1, 0, 0, Text("STALE0", 6)}, {1, 1, 0, Text("STALE1", 6)}});
        s.infos = Record(17, {{1, 0, 0, ZazContent(0x5501)}});
        s.cards.SetResult("DetectModuleUID", row.result);
        s.cards.SetResult("DetectModuleCabinet", row.result);
        EXPECT_EQ(s.receivers.ReadModuleUIDs(kPort, kCard), 0);
        s.receivers.ReadModuleInfo(kPort, kCard);
        const SReceiverStatus after = s.Stored();
        EXPECT_EQ(after.moduleInfos.at(0).id, "old0");
        EXPECT_EQ(after.moduleInfos.at(1).id, "old1");
        EXPECT_EQ(after.vardenKQSID, 7);
        EXPECT_EQ(s.cards.CountOf("DetectModuleUID"), 3u);
    }
}

TEST(ModuleReads, CardWithoutModulesIsWrittenBackUnchanged)
{
    ModuleReadScene s;
    SReceiverStatus bare = s.card;
    bare.moduleInfos.clear();
    bare.uiErrorFrameCount = 3;
    s.Status()->SetRcvStatus(bare.sPortMask, bare);
    s.uids = Record(19, {{1, 0, 0, Text("X", 1)}});
    s.receivers.ReadModuleUIDs(kPort, kCard);
    s.receivers.ReadModuleCurrentGains(kPort, kCard);
    EXPECT_EQ(s.cards.CountOf("ReadbackModuleCurrentGain"), 0u);
    const SReceiverStatus after = s.Stored();
    EXPECT_TRUE(after.moduleInfos.empty());
    EXPECT_EQ(after.uiErrorFrameCount, 3u);
    EXPECT_EQ(after.vardenKQSID, 7);
}

// Gains come from each module's own read. A read not answered is asked
// again, three askings in all; a module that answers none of them keeps the
// gains its record held (the unanswered block decodes as gains of its own),
// and the modules after it are asked once each. The read tells how many
// valid modules answered.
TEST(ModuleReads, GainsComeFromEachModulesOwnRead)
{
    const SPModuleGain held{11, 12, 13, 14};
    const SPModuleGain read{100, kCard, 0xFFFF, 7};
    struct SCase {
        const char* name;
        std::vector<int32_t> results;   // the answers in the order asked
        int32_t answered;
        size_t asked;
        std::vector<bool> kept;         // per module: the held gains kept
    };
    const SCase cases[] = {
        {"every module answers at once", {0, 0, 0}, 3, 3, {false, false, false}},
        {"a lost answer, then the second asking answers", {0, -3, 0, 0}, 3, 4, {false, false, false}},
        {"the third asking answers", {0, -3, -3, 0, 0}, 3, 5, {false, false, false}},
        {"one module answers none of its askings", {0, -3, -3, -3, 0}, 2, 5, {false, true, false}},
        {"after one unanswered the rest are asked once", {-3, -3, -3, -3, 0}, 1, 5, {true, true, false}},
        {"no module answers", {-3, -3, -3, -3, -3}, 0, 5, {true, true, true}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleReadScene s;
        for (auto& entry : s.card.moduleInfos)
            entry.second.gain = held;
        s.Status()->SetRcvStatus(s.card.sPortMask, s.card);
        s.cards.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, SModuleCurrentGain*>(
            "ReadbackModuleCurrentGain",
            [](int32_t&, int32_t&, int32_t& card, uint8_t& jx, uint8_t&, SModuleCurrentGain*& gain) {
                EXPECT_EQ(gain->red.valid, 1);
                EXPECT_EQ(gain->global.gain, 0);
                gain->red.gain = uint16_t(100 + jx);
                gain->green.gain = uint16_t(card);
                gain->blue.gain = 0xFFFF;
                gain->global.gain = 7;
            });
        s.cards.QueueResults("ReadbackModuleCurrentGain", c.results);
        EXPECT_EQ(s.receivers.ReadModuleCurrentGains(kPort, kCard), c.answered);
        EXPECT_EQ(s.cards.CountOf("ReadbackModuleCurrentGain"), c.asked);
        const SReceiverStatus after = s.Stored();
        for (int m = 0; m < 3; ++m) {
            SPModuleGain expected = read;
            expected.rGain = 100 + (m == 1 ? 1 : 0);
            EXPECT_EQ(after.moduleInfos.at(m).gain, c.kept[size_t(m)] ? held : expected) << "module " << m;
        }
    }
}

// A card of eight modules, two groups at each of four indices: its serial
// numbers are read module by module.
void EightGroupedModules(ModuleReadScene& s)
{
    s.card.moduleInfos.clear();
    for (int m = 0; m < 8; ++m) {
        SPModuleInfo module;
        module.jxIndex = m / 2;
        module.inIndex = m % 2;
        module.bValid = true;
        module.id = "old" + std::to_string(m);
        module.gain = SPModuleGain{m, m, m, m};
        s.card.moduleInfos[m] = module;
    }
    s.Status()->SetRcvStatus(s.card.sPortMask, s.card);
}

// A card that answers neither two module reads in a row nor the detection
// asked after them is gone: its other modules are not asked (each would
// wait out its own time-out), and they keep what their records held. A
// card that still answers its detection has every module asked.
TEST(ModuleReads, ACardThatStopsAnsweringHasNoMoreModulesAsked)
{
    constexpr int32_t kLost = -3;
    const std::vector<int32_t> allLost(10, kLost);
    struct Row {
        const char* what;
        const char* read;
        std::vector<int32_t> detections;   // the first is the serial read's own
        size_t asked;
        size_t detected;
    };
    const Row rows[] = {
        {"serials, the card gone", "ReadModuleMemory", {kLost, kLost}, 2, 2},
        {"serials, the card answers its detection", "ReadModuleMemory", {kLost, 0, 0, 0, 0}, 8, 5},
        // The first gain read is asked three times before it counts as missed.
        {"gains, the card gone", "ReadbackModuleCurrentGain", {kLost}, 4, 1},
        {"gains, the card answers its detection", "ReadbackModuleCurrentGain", {0}, 10, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModuleReadScene s;
        EightGroupedModules(s);
        s.cards.QueueResults("DetectOne", row.detections);
        s.cards.QueueResults(row.read, allLost);
        const int32_t answered = std::string(row.read) == "ReadModuleMemory"
                                     ? s.receivers.ReadModuleUIDs(kPort, kCard)
                                     : s.receivers.ReadModuleCurrentGains(kPort, kCard);
        EXPECT_EQ(answered, 0);
        EXPECT_EQ(s.cards.CountOf(row.read), row.asked);
        EXPECT_EQ(s.cards.CountOf("DetectOne"), row.detected);
        const SReceiverStatus after = s.Stored();
        for (int m = 0; m < 8; ++m) {
            EXPECT_EQ(after.moduleInfos.at(m).id, "old" + std::to_string(m));
            EXPECT_EQ(after.moduleInfos.at(m).gain, (SPModuleGain{m, m, m, m}));
        }
    }
}

TEST(ModuleReads, ModuleInformationTakesTheFirstValidMatchingEntry)
{
    struct Row {
        const char* what;
        std::vector<SEntry> entries;
        int32_t finished;
        int32_t zaz;
    };
    const Row rows[] = {
        {"two valid entries", {{1, 1, 0, ZazContent(0x1201)}, {1, 0, 0, ZazContent(0x1202)}}, 1, 0x1201},
        {"a matching entry not valid", {{0, 0, 0, ZazContent(0x2201)}, {1, 1, 0, ZazContent(0x2202)}}, 1, 0x2202},
        {"no module at the address", {{1, 7, 7, ZazContent(0x3301)}}, 1, 7},
        {"id taken without sign", {{1, 0, 0, ZazContent(0xFF80)}}, 1, 0xFF80},
        {"not finished", {{1, 0, 0, ZazContent(0x4401)}}, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModuleReadScene s;
        s.infos = Record(17, row.entries);
        s.finished = row.finished;
        s.receivers.ReadModuleInfo(kPort, kCard);
        const SReceiverStatus after = s.Stored();
        if (row.zaz < 0) {
            EXPECT_EQ(after.vardenKQSID, 7);
            EXPECT_TRUE(after.bBeaconEnable);
        } else {
            EXPECT_EQ(after.vardenKQSID, row.zaz);
            EXPECT_FALSE(after.bBeaconEnable);
        }
    }
}

} // namespace
