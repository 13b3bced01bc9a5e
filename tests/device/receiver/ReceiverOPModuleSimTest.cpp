// Module access end to end: the card simulator program with two cards of
// four modules (indexes 0, 16, 1 and 17, group 0) behind its virtual
// adapter, the raw-Ethernet device set on it, its card operations reaching
// the modules through the cards; module memory checked in the state files
// once the simulator stopped. Sleeps run on a virtual clock (the replies are
// still waited for in real time).
#include "receiver/ReceiverOP.h"

#include "CardModules.h"
#include "support/CardSimChild.h"
#include "support/CardSimCommand.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ResultCodes.h"
#include "chipcalc/ModulePosMapper.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

constexpr uint8_t kModule16 = 16;

Bytes Pack(const std::function<int32_t(int*, uint8_t**)>& build)
{
    int length = 0;
    uint8_t* raw = nullptr;
    if (build(&length, &raw) != 0)
        return {};
    std::unique_ptr<uint8_t[]> pack(raw);
    return Bytes(pack.get(), pack.get() + length);
}

// A module data block: the record, zeros to 251, its CRC-32 least
// significant byte first at 252.
Bytes StateBlock(const Bytes& record)
{
    Bytes b(256, 0);
    std::memcpy(b.data(), record.data(), record.size());
    tq::StoreU32LE(b.data() + 252, Crc32(b.data(), 252));
    return b;
}

class ModulesOnSim : public ::testing::Test {
protected:
    bool Start(const std::string& name, std::vector<std::string> extra = {})
    {
        m_name = name;
        extra.push_back("--cards=2");
        extra.push_back("--modules=4");
        return sim.Start(name, extra) && set.Open(name) && set.ReceiverOP() && set.ReceiverInfo();
    }
    bool Detect()
    {
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = 1024;
        return set.ReceiverOP()->DetectAll(-1, -1, block) == 0 && block.count == 2;
    }
    // The modules of card k as its state file holds them (the simulator stopped).
    std::map<uint16_t, cardsim::SSimModule> Modules(int k)
    {
        cardsim::SSimCard card;
        if (!tqtest::LoadCardState(m_name, k, card))
            return {};
        return cardsim::LoadModules(card);
    }
    int64_t SleptMs() const { return clock.TotalSleptUs() / 1000; }
    // Module pack through the wire, as other operations would send it.
    static int32_t SendRaw(const Bytes& pack) { return tqtest::RunCommand(cardpack::kCmdNoReply, pack).result; }

    tqtest::TempHome home;
    tq::VirtualClock clock;
    tq::ScopedClock scoped{&clock};
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    std::string m_name;
};

} // namespace

// A 300-byte sector write lands in pages 0 and 1 of that module only, the
// access switched on around it, in 375 ms of waits; the sector erase takes
// 3135 ms and clears what the write left; the command-35 erase switches the
// access on around itself.
TEST_F(ModulesOnSim, SectorWritesAndErases)
{
    ASSERT_TRUE(Start("sectors", {"--journal"}));
    IReceiverOP& op = *set.ReceiverOP();
    Bytes data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 3 + 1);

    int64_t before = SleptMs();
    ASSERT_EQ(0, op.WriteModuleSector(0, 0, 0, kModule16, 0, 0x20, data.data(), 300));
    EXPECT_EQ(375, SleptMs() - before);
    ASSERT_EQ(0, op.WriteModuleSector(0, 0, 1, 1, 0, 0x30, data.data(), 300));
    before = SleptMs();
    ASSERT_EQ(0, op.EraseModuleSector(0, 0, 1, 1, 0, 0x30));
    EXPECT_EQ(3135, SleptMs() - before);
    ASSERT_EQ(0, op.WriteModuleSector(0, 0, 1, 17, 0, 0x40, data.data(), 300));
    ASSERT_EQ(0, op.SendModuleSectorCommand35(0, 0, 1, 17, 0, 0x40));
    set.Close();
    ASSERT_EQ(0, sim.Stop());

    const auto card0 = Modules(0);
    ASSERT_EQ(4u, card0.size());
    for (const auto& [key, module] : card0) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(module.pathOn);
        if (key != cardsim::ModuleKey(kModule16, 0)) {
            EXPECT_TRUE(module.pages.empty());
            continue;
        }
        ASSERT_EQ(2u, module.pages.size());
        const cardsim::Page p0 = module.ReadPage(0x2000);
        const cardsim::Page p1 = module.ReadPage(0x2001);
        EXPECT_EQ(0, std::memcmp(p0.data(), data.data(), 256));
        EXPECT_EQ(0, std::memcmp(p1.data(), data.data() + 256, 44));
        EXPECT_EQ(Bytes(212, 0), Bytes(p1.begin() + 44, p1.end()));
    }
    // Card 1: the erases left nothing, and every access is closed.
    const auto card1 = Modules(1);
    ASSERT_EQ(4u, card1.size());
    for (const auto& [key, module] : card1) {
        EXPECT_FALSE(module.pathOn) << key;
        EXPECT_TRUE(module.pages.empty()) << key;
    }

    // The journal: the command-35 erase between its switches, all to module 17.
    std::vector<Bytes> frames;
    ASSERT_TRUE(tqtest::ReadCardJournal(m_name, frames));
    std::vector<uint8_t> last;
    for (const Bytes& f : frames) {
        if (f.size() > 20 && f[12] == 15 && f[12 + 7] == 17)
            last.push_back(f[12 + 5]);
    }
    ASSERT_GE(last.size(), 3u);
    EXPECT_EQ((Bytes{52, 35, 51}), Bytes(last.end() - 3, last.end()));
}

// Page writes reach a module only while its access is on: written with the
// access off they change nothing (and count as card errors); after the
// switch of every module at once (255, 255) they reach every module.
TEST_F(ModulesOnSim, PageWritesNeedTheAccess)
{
    ASSERT_TRUE(Start("access"));
    const std::vector<std::pair<int, int>> modules = {{0, 0}, {16, 0}, {1, 0}, {17, 0}};
    auto writeAll = [&](uint8_t fill) {
        const Bytes page(256, fill);
        for (const auto& [index, group] : modules) {
            const Bytes pack = Pack([&](int* l, uint8_t** p) {
                return BuildCommandPack(l, p, 0, uint8_t(index), uint8_t(group), 133, 0x50, 3, 0, page.data(), 256);
            });
            ASSERT_EQ(0, SendRaw(pack));
        }
    };
    writeAll(0x11);
    ASSERT_EQ(0, set.ReceiverOP()->SendSwitchCommand(0, 0, 0, 255, 255, 1));
    writeAll(0x22);
    ASSERT_EQ(0, set.ReceiverOP()->SendSwitchCommand(0, 0, 0, 255, 255, 0));
    writeAll(0x33);
    set.Close();
    ASSERT_EQ(0, sim.Stop());

    const auto card0 = Modules(0);
    ASSERT_EQ(4u, card0.size());
    for (const auto& [key, module] : card0) {
        SCOPED_TRACE(key);
        ASSERT_EQ(1u, module.pages.size());
        EXPECT_EQ(0x22, module.ReadPage(0x5003)[0]);
        EXPECT_EQ(0x22, module.ReadPage(0x5003)[255]);
    }
    for (const auto& [key, module] : Modules(1))
        EXPECT_TRUE(module.pages.empty()) << key;
    cardsim::SSimCard card;
    ASSERT_TRUE(tqtest::LoadCardState(m_name, 0, card));
    EXPECT_GE(card.frameErrors, 8u);   // card 0 starts with no error
}

// The parameter area: 32 bytes written at 0xF50000 read back; the read hands
// over at most 64 bytes; another module's area stays clear.
TEST_F(ModulesOnSim, ParameterArea)
{
    ASSERT_TRUE(Start("param"));
    IReceiverOP& op = *set.ReceiverOP();
    Bytes written(32);
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = uint8_t(0xA0 + i);
    ASSERT_EQ(0, op.WriteModuleParam(0, 0, 1, 1, 0, 0xF50000, 32, written.data()));
    Bytes read(100, 0xEE);
    ASSERT_EQ(0, op.ReadModuleParam(0, 0, 1, 1, 0, 0, 32, read.data()));
    EXPECT_EQ(written, Bytes(read.begin(), read.begin() + 32));
    EXPECT_EQ(0xEE, read[32]);
    ASSERT_EQ(0, op.ReadModuleParam(0, 0, 1, 1, 0, 0, 100, read.data()));
    EXPECT_EQ(written, Bytes(read.begin(), read.begin() + 32));
    EXPECT_EQ(Bytes(32, 0), Bytes(read.begin() + 32, read.begin() + 64));
    EXPECT_EQ(0xEE, read[64]);
    ASSERT_EQ(0, op.ReadModuleParam(0, 0, 1, 17, 0, 0, 32, read.data()));
    EXPECT_EQ(Bytes(32, 0), Bytes(read.begin(), read.begin() + 32));
    set.Close();
    ASSERT_EQ(0, sim.Stop());
    const auto card1 = Modules(1);
    ASSERT_EQ(1u, card1.count(cardsim::ModuleKey(1, 0)));
    EXPECT_EQ(0, std::memcmp(card1.at(cardsim::ModuleKey(1, 0)).param.data(), written.data(), 32));
}

// The raw module data reads: a block written to sector 0xF4 of module 16
// shows in half 1's image (record at 40, its CRC word at 808) and module 16
// at map byte 1 of half 0's presence map; the gamut image of item 15
// carries 48-byte records.
TEST_F(ModulesOnSim, ModuleDataImages)
{
    ASSERT_TRUE(Start("images"));
    IReceiverOP& op = *set.ReceiverOP();
    Bytes uid(16);
    for (size_t i = 0; i < uid.size(); ++i)
        uid[i] = uint8_t(0x41 + i);
    const Bytes uidBlock = StateBlock(uid);
    ASSERT_EQ(0, op.WriteModuleSector(0, 0, 0, kModule16, 0, 0xF4, uidBlock.data(), 256));
    Bytes gamut(48);
    for (size_t i = 0; i < gamut.size(); ++i)
        gamut[i] = uint8_t(0x90 + i);
    const Bytes gamutBlock = StateBlock(gamut);
    ASSERT_EQ(0, op.WriteModuleSector(0, 0, 0, 1, 0, 0xF6, gamutBlock.data(), 256));

    Bytes half1(872, 0xEE);
    ASSERT_EQ(0, op.ReadModuleUIDBlock(0, 0, 0, 1, half1.data()));
    EXPECT_EQ(Bytes(uidBlock.begin(), uidBlock.begin() + 32), Bytes(half1.begin() + 40, half1.begin() + 72));
    EXPECT_EQ(Bytes(uidBlock.begin() + 252, uidBlock.end()), Bytes(half1.begin() + 808, half1.begin() + 812));
    Bytes half0(872, 0xEE);
    ASSERT_EQ(0, op.ReadModuleUIDBlockEx(0, 0, 0, 0, half0.data()));
    EXPECT_EQ(0x01, half0[8 + 0]);   // module 0, group 0
    EXPECT_EQ(0x01, half0[8 + 1]);   // module 16
    EXPECT_EQ(0x01, half0[8 + 2]);   // module 1
    EXPECT_EQ(0x01, half0[8 + 3]);   // module 17
    EXPECT_EQ(0x00, half0[8 + 4]);
    // Module 0's block was never written: it reads erased.
    EXPECT_EQ(Bytes(32, 0xFF), Bytes(half0.begin() + 40, half0.begin() + 72));
    // The other card holds none of it.
    Bytes other(872, 0xEE);
    ASSERT_EQ(0, op.ReadModuleCabinetBlock(0, 0, 1, 1, other.data()));
    EXPECT_EQ(Bytes(32, 0xFF), Bytes(other.begin() + 40, other.begin() + 72));

    // Item 15 (target gamut): module 1 is record 1 of half 0, 48 bytes a record.
    const tqtest::Exchange x = tqtest::RunCommand(
        0xFF08, Pack([](int* l, uint8_t** p) { return BuildModuleReadPack(l, p, 15, 0, 0); }), 600, 131072);
    ASSERT_EQ(0, x.result);
    ASSERT_EQ(1u, x.replies.size());
    ASSERT_GE(x.replies[0].size(), size_t(13 + 872));
    const uint8_t* image = x.replies[0].data() + 13;
    EXPECT_EQ(gamut, Bytes(image + 40 + 48, image + 40 + 96));
    EXPECT_EQ(Bytes(gamutBlock.begin() + 252, gamutBlock.end()), Bytes(image + 808 + 4, image + 812 + 4));
}

// Module information: one frame per card, the simulator's 41 bytes a card;
// decoded into the first free entry of each card's monitor record.
TEST_F(ModulesOnSim, ModuleInformationAndMonitor)
{
    ASSERT_TRUE(Start("monitor"));
    ASSERT_TRUE(Detect());
    IReceiverOP& op = *set.ReceiverOP();
    IReceiverInfo& store = *set.ReceiverInfo();
    Bytes records(2 * 41, 0xEE);
    int32_t count = 0;
    ASSERT_EQ(0, op.QuickDetectPortModuleInfo(0, 0, kModule16, 0, 1, nullptr, 0, records.data(), &count));
    ASSERT_EQ(2, count);

    for (int32_t k = 0; k < 2; ++k) {
        auto* m = new SRcvModuleDataRecord;
        m->rcvIndex = k;
        m->count = 2;
        m->data.assign(2 * 39, 0);
        m->data[1] = uint8_t(k == 1);   // card 1's first entry is taken
        store.AddModuleMonitor(m);
    }
    ASSERT_EQ(0, op.ReadModuleMonitor(0, 0, kModule16, 0));
    ASSERT_EQ(0, sim.Stop());   // the set (and its store) stays

    for (int32_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        cardsim::SSimCard card;
        ASSERT_TRUE(tqtest::LoadCardState(m_name, k, card));
        const Bytes expected = cardsim::ModuleInfoRecord(card, kModule16, 0);
        // Bytes 24-27 count the frames the card had taken by then.
        EXPECT_EQ(Bytes(expected.begin(), expected.begin() + 24),
                  Bytes(records.begin() + 41 * k, records.begin() + 41 * k + 24));
        const SRcvModuleDataRecord* m = store.GetModuleMonitorInfoEx(0, 0, k);
        ASSERT_NE(nullptr, m);
        const uint8_t* entry = m->data.data() + 39 * size_t(k);   // card 0: entry 0, card 1: entry 1
        EXPECT_EQ(1, entry[0]);
        EXPECT_EQ(1, entry[1]);
        EXPECT_EQ(kModule16, entry[2]);
        auto f32 = [&](size_t at) {
            const uint32_t bits = tq::LoadU32LE(entry + at);
            float v;
            std::memcpy(&v, &bits, 4);
            return v;
        };
        EXPECT_FLOAT_EQ(float(card.detect.bytes[rcvdetect::kTemperature]) + 0.5f, f32(4));
        EXPECT_FLOAT_EQ(45.0f, f32(8));
        EXPECT_NEAR(5.0, f32(12), 0.001);
    }
}

// Pixel points: before a detection a card has none; after the detection
// command each card returns the simulator's points, mapped through a
// parameter set of known module size and placed at the card's position.
TEST_F(ModulesOnSim, PixelPointsEndToEnd)
{
    ASSERT_TRUE(Start("pixels", {"--pixels=6"}));
    ASSERT_TRUE(Detect());
    IReceiverOP& op = *set.ReceiverOP();
    auto param = std::make_unique<CHWParamRcvGeneral>();
    param->moduleWidth = 64;
    param->moduleHeight = 32;
    param->scanMode = 16;
    param->lineDir = 0;
    param->splitStyle = 0;
    param->outputMode = 0;
    param->outputExtendStyle = 0;
    for (int i = 0; i < CHWParamRcvGeneral::kPixelSeqEntries; ++i)
        param->pixelSequence[size_t(i)] =
            i < 64 * 32 ? SPixelSeqEntry{uint8_t(i / 128), uint16_t(i % 128)} : SPixelSeqEntry{0, 0};

    std::vector<SPixelDetectPoint> points(480);
    int32_t count = -1;
    ASSERT_EQ(0, op.ReadPixelDetectPoints(0, 0, 1, 3, points.data(), &count, param.get()));
    EXPECT_EQ(0, count);

    ASSERT_EQ(0, SendRaw(Pack([](int* l, uint8_t** p) { return BuildKind12Pack(l, p, 0xFFFF, 1, 3); })));
    ASSERT_EQ(0, op.ReadPixelDetectPoints(0, 0, 1, 3, points.data(), &count, param.get()));
    ASSERT_EQ(6, count);
    // Entry 0 of card 1: module 0, row 0, column 1 -> (1, 0); entry 1:
    // module 1, row 1, kind 1, column 6 -> sequence entry 134 of the module
    // at (0, 32): (6, 34). Card 1 starts at x 128.
    EXPECT_EQ(129, points[0].x);
    EXPECT_EQ(0, points[0].y);
    EXPECT_EQ(0, points[0].kind);
    EXPECT_EQ(134, points[1].x);
    EXPECT_EQ(34, points[1].y);
    EXPECT_EQ(1, points[1].kind);
    CModulePosMapper mapper(param.get());
    ASSERT_EQ(1, mapper.SetSize(128, 128));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const uint32_t e = cardsim::PixelEntry(1, i);
        const int64_t v = mapper.MapPoint(int(e >> 19), int((e >> 14) & 0x1F), int(e & 0xFFF));
        EXPECT_EQ(0, points[size_t(i)].scIndex);
        EXPECT_EQ(0, points[size_t(i)].portIndex);
        EXPECT_EQ(1, points[size_t(i)].rcvIndex);
        EXPECT_EQ(128 + int32_t(uint32_t(uint64_t(v))), points[size_t(i)].x);
        EXPECT_EQ(int32_t(uint32_t(uint64_t(v) >> 32)), points[size_t(i)].y);
        EXPECT_EQ(int((e >> 12) & 3), points[size_t(i)].kind);
    }
}
