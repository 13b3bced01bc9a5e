// Module data end to end: the card simulator program with two cards of four
// modules (indexes 0, 16, 1 and 17, group 0), the raw-Ethernet device set on
// its virtual adapter. Module blocks written through the card operations are
// checked in the state files and read back through the long operations into
// the card store; module states, the port-by-port card search and their
// progress. Sleeps run on a virtual clock.
#include "receiver/ReceiverOP.h"

#include "CardModules.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/ReceiverOPFixture.h"
#include "support/TempHome.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

Bytes RecordBlock(const void* record, size_t size)
{
    Bytes b(256, 0);
    std::memcpy(b.data(), record, size);
    tq::StoreU32LE(b.data() + 252, Crc32(b.data(), 252));
    return b;
}

// The entry of module `index` in a module-data record, or null.
const uint8_t* Entry(const SRcvModuleDataRecord* r, size_t itemSize, int index)
{
    if (!r)
        return nullptr;
    for (int32_t k = 0; k < r->count && size_t(k + 1) * itemSize <= r->data.size(); ++k) {
        const uint8_t* e = r->data.data() + size_t(k) * itemSize;
        if (e[1] == index)
            return e;
    }
    return nullptr;
}

class ModuleDataOnSim : public ::testing::Test {
protected:
    bool Start(const std::string& name, std::vector<std::string> extra = {}, bool detect = true)
    {
        m_name = name;
        extra.push_back("--cards=2");
        extra.push_back("--modules=4");
        if (!sim.Start(name, extra) || !set.Open(name) || !set.ReceiverOP() || !set.ReceiverInfo())
            return false;
        // A card operations object of our own on the same set, to follow its progress.
        op = std::make_unique<CReceiverOP>(nullptr, set.Set()->GetDeviceInfo(), set.Set()->GetSetIO(), &table,
                                           [this](int32_t kind, float v) { progress.Add(kind, v); });
        if (!detect)
            return true;
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = 1024;
        return op->DetectAll(-1, -1, block) == 0 && block.count == 2;
    }
    std::map<uint16_t, cardsim::SSimModule> Modules(int k)
    {
        cardsim::SSimCard card;
        if (!tqtest::LoadCardState(m_name, k, card))
            return {};
        return cardsim::LoadModules(card);
    }
    void Stop()
    {
        op.reset();
        set.Close();
        ASSERT_EQ(0, sim.Stop());
    }
    IReceiverInfo& Store() { return *set.ReceiverInfo(); }

    tqtest::TempHome home;
    tq::VirtualClock clock;
    tq::ScopedClock scoped{&clock};
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    tqtest::CProgressLog progress;
    std::unique_ptr<CReceiverOP> op;
    std::string m_name;
};

// The module-state block is packed: its count and result pointers are read
// by value (a reference bound to one of them would be misaligned).
int32_t SimCountOf(const SDetectModuleStateParam& b) { return b.count; }
const SRcvModuleStateRecord* SimResultOf(const SDetectModuleStateParam& b, int32_t k) { return b.results[k]; }

} // namespace

// Serial numbers, gamuts, maximum brightness and cabinet records written to
// modules land in their blocks (record, zeros, CRC) and come back valid
// through the long operations; the cabinet also by the control layer's
// steps without the sector write.
TEST_F(ModuleDataOnSim, BlocksWrittenAndReadBack)
{
    ASSERT_TRUE(Start("blocks"));
    uint8_t uid[16];
    for (int i = 0; i < 16; ++i)
        uid[i] = uint8_t(0x41 + i);
    ASSERT_EQ(0, op->SendModuleUID(0, 0, 1, 16, 0, uid));
    SModuleGamutRecord origin, target;
    for (int i = 0; i < 12; ++i) {
        origin.values[i] = 0.5f + float(i);
        target.values[i] = -1.0f - float(i);
    }
    ASSERT_EQ(0, op->SendOriginColorGamut(0, 0, 0, 1, 0, &origin));
    ASSERT_EQ(0, op->SendAfterColorGamut(0, 0, 0, 1, 0, &target));
    ASSERT_EQ(0, op->SendModuleMaxBright(0, 0, 0, 17, 0, 0xBEEF));
    SModuleCabinetRecord cabinet0, cabinet1;
    std::memset(cabinet0.field1, 0x5A, sizeof cabinet0);
    for (size_t i = 0; i < sizeof cabinet1; ++i)
        reinterpret_cast<uint8_t*>(&cabinet1)[i] = uint8_t(0xC0 + i);
    ASSERT_EQ(0, op->SendModuleCabinet(0, 0, 0, 0, 0, &cabinet0));
    ASSERT_EQ(0, op->SendSwitchCommand(0, 0, 1, 0, 0, 1));
    ASSERT_EQ(0, op->EraseModuleSector243(0, 0, 1, 0, 0));
    const int64_t before = clock.TotalSleptUs();
    ASSERT_EQ(0, op->Wait200());
    EXPECT_EQ(200000, clock.TotalSleptUs() - before);
    ASSERT_EQ(0, op->SendModuleCabinetNoErase(0, 0, 1, 0, 0, &cabinet1));
    ASSERT_EQ(0, op->SendSwitchCommand(0, 0, 1, 0, 0, 0));

    // The UID of card 1: the card's record first in the block, count 1.
    auto uids = std::make_unique<SQuickDetectModuleUIDParam>();
    ASSERT_EQ(0, op->DetectModuleUID(0, 0, 1, *uids));
    EXPECT_EQ(1, uids->count);
    ASSERT_EQ(Store().FindModuleUIDInfo(0, 0, 1), uids->results[0]);
    ASSERT_NE(nullptr, uids->results[0]);
    EXPECT_EQ(4, uids->results[0]->count);
    const uint8_t* e = Entry(uids->results[0], 19, 16);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(1, e[0]);
    EXPECT_EQ(0, e[2]);
    EXPECT_EQ(Bytes(uid, uid + 16), Bytes(e + 3, e + 19));
    EXPECT_EQ(0, Entry(uids->results[0], 19, 0)[0]);   // never written: erased, not valid

    for (int32_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        auto gamut = std::make_unique<SQuickDetectModuleColorGamutParam>();
        gamut->gamutKind = kind;
        ASSERT_EQ(0, op->DetectColorGamut(0, 0, 0, *gamut));
        ASSERT_EQ(1, gamut->count);
        const uint8_t* g = Entry(gamut->results[0], 51, 1);
        ASSERT_NE(nullptr, g);
        EXPECT_EQ(1, g[0]);
        EXPECT_EQ(0, std::memcmp(g + 3, kind == 0 ? &origin : &target, 48));
    }

    auto bright = std::make_unique<SQuickDetectModuleMaxBrightParam>();
    ASSERT_EQ(0, op->DetectModuleMaxBright(0, 0, 0, *bright));
    const uint8_t* b = Entry(Store().FindModuleMaxBrightInfo(0, 0, 0), 5, 17);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ((Bytes{1, 17, 0, 0xEF, 0xBE}), Bytes(b, b + 5));

    for (int32_t card : {0, 1}) {
        SCOPED_TRACE(card);
        auto cab = std::make_unique<SQuickDetectModuleCabinetParam>();
        ASSERT_EQ(0, op->DetectModuleCabinet(0, 0, card, *cab));
        EXPECT_EQ(1, cab->count);
        ASSERT_EQ(Store().FindModuleCabinetInfo(0, 0, card), cab->results[0]);
        const uint8_t* c = Entry(cab->results[0], 17, 0);
        ASSERT_NE(nullptr, c);
        EXPECT_EQ(1, c[0]);
        EXPECT_EQ(0, std::memcmp(c + 3, card == 0 ? &cabinet0 : &cabinet1, 14));
    }
    Stop();

    const auto card1 = Modules(1);
    ASSERT_EQ(1u, card1.count(cardsim::ModuleKey(16, 0)));
    const cardsim::Page uidPage = card1.at(cardsim::ModuleKey(16, 0)).ReadPage(0xF400);
    EXPECT_EQ(RecordBlock(uid, 16), Bytes(uidPage.begin(), uidPage.end()));
    const cardsim::Page cabPage = card1.at(cardsim::ModuleKey(0, 0)).ReadPage(0xF300);
    EXPECT_EQ(RecordBlock(&cabinet1, 14), Bytes(cabPage.begin(), cabPage.end()));
    EXPECT_FALSE(card1.at(cardsim::ModuleKey(0, 0)).pathOn);
    const auto card0 = Modules(0);
    const cardsim::Page brightPage = card0.at(cardsim::ModuleKey(17, 0)).ReadPage(0xF200);
    const uint8_t brightRecord[2] = {0xEF, 0xBE};
    EXPECT_EQ(RecordBlock(brightRecord, 2), Bytes(brightPage.begin(), brightPage.end()));
}

// Current gains: written as the module's parameter block, read back with
// their valid flags; an entry written raw with a wrong CRC reads back not
// valid.
TEST_F(ModuleDataOnSim, CurrentGains)
{
    ASSERT_TRUE(Start("gains", {}, false));
    SModuleCurrentGain gain;
    gain.red.gain = 0x1234;
    gain.green.gain = 0;
    gain.blue.gain = 7;
    gain.global.gain = 0xFFFF;
    ASSERT_EQ(0, op->SendModuleCurrentGain(0, 0, 1, 1, 0, &gain));
    SModuleCurrentGain back;
    ASSERT_EQ(0, op->ReadbackModuleCurrentGain(0, 0, 1, 1, 0, &back));
    const SModuleGainEntry* got[4] = {&back.red, &back.green, &back.blue, &back.global};
    const uint16_t want[4] = {0x1234, 0, 7, 0xFFFF};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(1, got[i]->valid) << i;
        EXPECT_EQ(want[i], uint16_t(got[i]->gain)) << i;   // a copy: the field is packed
    }

    uint8_t raw[32] = {};
    CReceiverOP::MakeCurrentGainBlock(gain, raw);
    raw[8 + 4] ^= 0x01;   // green's CRC
    ASSERT_EQ(0, op->WriteModuleParam(0, 0, 1, 1, 0, CReceiverOP::kModuleParamAddress, 32, raw));
    ASSERT_EQ(0, op->ReadbackModuleCurrentGain(0, 0, 1, 1, 0, &back));
    EXPECT_EQ(1, back.red.valid);
    EXPECT_EQ(0, back.green.valid);
    EXPECT_EQ(1, back.blue.valid);
    Stop();

    const auto card1 = Modules(1);
    const auto& param = card1.at(cardsim::ModuleKey(1, 0)).param;
    EXPECT_EQ((Bytes{0x02, 0x00, 0x12, 0x34}), Bytes(param.begin(), param.begin() + 4));
    EXPECT_EQ(Crc32(param.data(), 4), tq::LoadU32LE(param.data() + 4));
    EXPECT_EQ((Bytes{0, 0, 0, 0}), Bytes(param.begin() + 8, param.begin() + 12));   // a gain of 0
}

// A module whose half images carry a wrong CRC word: its UID entry is
// marked not valid (the bytes still given), and the read succeeds.
TEST_F(ModuleDataOnSim, BadCrcMarksTheEntry)
{
    ASSERT_TRUE(Start("badcrc", {"--bad-crc=1:16"}));
    uint8_t uid[16];
    for (int i = 0; i < 16; ++i)
        uid[i] = uint8_t(0x41 + i);
    ASSERT_EQ(0, op->SendModuleUID(0, 0, 1, 16, 0, uid));
    ASSERT_EQ(0, op->SendModuleUID(0, 0, 1, 17, 0, uid));
    auto uids = std::make_unique<SQuickDetectModuleUIDParam>();
    ASSERT_EQ(0, op->DetectModuleUID(0, 0, 1, *uids));
    const uint8_t* bad = Entry(uids->results[0], 19, 16);
    const uint8_t* good = Entry(uids->results[0], 19, 17);
    ASSERT_NE(nullptr, bad);
    ASSERT_NE(nullptr, good);
    EXPECT_EQ(0, bad[0]);
    EXPECT_EQ(Bytes(uid, uid + 16), Bytes(bad + 3, bad + 19));
    EXPECT_EQ(1, good[0]);
    Stop();
}

// Module states: mode 1 gives one record per card with the table's modules
// at their positions and rectangles; mode 2 changes only the refresh byte
// and counts (naming the same records); the Korvish form gives 256 entries
// a card; the per-sending-card form reports its progress.
TEST_F(ModuleDataOnSim, ModuleStates)
{
    ASSERT_TRUE(Start("states"));
    auto build = std::make_unique<SDetectModuleStateParam>();
    build->mode = 1;
    ASSERT_EQ(0, op->DetectModuleStateInfos(-1, -1, *build));
    ASSERT_EQ(2, SimCountOf(*build));
    const int modules[4] = {0, 16, 1, 17};
    for (int32_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const SRcvModuleStateRecord* r = build->results[k];
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(r, Store().FindModuleStateInfo(0, 0, k));
        const SRcvCardRecord* card = Store().GetInfoEx(0, 0, k);
        ASSERT_NE(nullptr, card);
        EXPECT_EQ(rcvcard::GetI32(*card, rcvcard::kX), r->x);
        EXPECT_EQ(rcvcard::GetI32(*card, rcvcard::kX) + rcvcard::GetI32(*card, rcvcard::kWidth), r->right);
        ASSERT_EQ(4u, r->entries.size());
        for (int m = 0; m < 4; ++m) {
            const uint8_t* e = r->entries[size_t(m)].bytes;
            EXPECT_EQ(modules[m], e[0]);
            EXPECT_EQ(0, e[1]);
            EXPECT_EQ(1, e[2]);
            EXPECT_EQ(1, e[3]);
            EXPECT_EQ(0, e[4]);
            EXPECT_EQ(uint32_t(32 * m), tq::LoadU32LE(e + 5));
            EXPECT_EQ(uint32_t(32 * m + 32), tq::LoadU32LE(e + 13));
            EXPECT_EQ(128u, tq::LoadU32LE(e + 17));
        }
    }
    std::vector<std::vector<SRcvModuleStateEntry>> before;
    for (int32_t k = 0; k < 2; ++k)
        before.push_back(build->results[k]->entries);

    auto refresh = std::make_unique<SDetectModuleStateParam>();
    refresh->mode = 2;
    ASSERT_EQ(0, op->DetectModuleStateInfos(-1, -1, *refresh));
    EXPECT_EQ(2, SimCountOf(*refresh));
    for (int32_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(SimResultOf(*build, k), SimResultOf(*refresh, k));
        const auto& now = build->results[k]->entries;
        ASSERT_EQ(before[size_t(k)].size(), now.size());
        for (size_t m = 0; m < now.size(); ++m) {
            Bytes a(before[size_t(k)][m].bytes, before[size_t(k)][m].bytes + sizeof(SRcvModuleStateEntry));
            Bytes b(now[m].bytes, now[m].bytes + sizeof(SRcvModuleStateEntry));
            EXPECT_EQ(1, b[4]);
            b[4] = 0;
            EXPECT_EQ(a, b);
        }
    }

    auto korvish = std::make_unique<SDetectModuleStateParam>();
    korvish->mode = 1;
    ASSERT_EQ(0, op->KorvishDetectModuleStateInfos(-1, -1, *korvish));
    ASSERT_EQ(2, SimCountOf(*korvish));
    const auto& entries = korvish->results[1]->entries;
    ASSERT_EQ(256u, entries.size());
    for (int i = 0; i < 32; ++i) {
        const uint8_t* e = entries[size_t(i * 8)].bytes;
        EXPECT_EQ(i < 4 ? 1 : 0, e[2]) << i;
        EXPECT_EQ(i < 4 ? i : 0, e[0]) << i;
        EXPECT_EQ(1, e[3]);
        EXPECT_EQ(0u, tq::LoadU32LE(e + 13));
    }

    progress.Clear();
    auto one = std::make_unique<SDetectModuleStateParam>();
    one->mode = 1;
    ASSERT_EQ(0, op->DetectModuleStateInfos(0, 0, *one));
    EXPECT_EQ(2, SimCountOf(*one));
    EXPECT_EQ((std::vector<float>{0.1f, 0.1f, 0.1f + 0.9f * 1.0f / 2.0f}), progress.Of(CReceiverOP::kOpModuleState));
    Stop();
}

// The port-by-port card search: both cards found in chain order with the
// progress of each card; a chain that does not answer gives 1 and no card;
// a port the sending card lacks is refused.
TEST_F(ModuleDataOnSim, DetectPortReceivers)
{
    ASSERT_TRUE(Start("portsearch", {}, false));
    auto block = std::make_unique<SDetectPortRcvParam>();
    ASSERT_EQ(0, op->DetectPortReceivers(-1, -1, *block));
    ASSERT_EQ(2, block->count);
    for (int32_t k = 0; k < 2; ++k) {
        ASSERT_NE(nullptr, block->results[k]);
        EXPECT_EQ(k, rcvcard::RcvIndex(*block->results[k]));
        EXPECT_EQ(block->results[k], Store().GetInfoEx(0, 0, k));
    }
    const std::vector<float> values = progress.Of(CReceiverOP::kOpDetectPort);
    ASSERT_EQ(5u, values.size());
    EXPECT_FLOAT_EQ(0.06f, values[0]);
    EXPECT_FLOAT_EQ(0.12f, values[1]);
    EXPECT_FLOAT_EQ(0.12f, values[2]);   // the third card did not answer
    EXPECT_FLOAT_EQ(1.0f, values[3]);
    EXPECT_FLOAT_EQ(1.0f, values[4]);

    auto bad = std::make_unique<SDetectPortRcvParam>();
    EXPECT_EQ(hvn::E_BAD_ARG, op->DetectPortReceivers(0, 5, *bad));
    EXPECT_EQ(0, bad->count);
    EXPECT_EQ(2, Store().GetCount());   // nothing was cleared
    Stop();
}

TEST_F(ModuleDataOnSim, DetectPortReceiversOnASilentChain)
{
    ASSERT_TRUE(Start("silent", {"--silent-from=0"}, false));
    auto block = std::make_unique<SDetectPortRcvParam>();
    EXPECT_EQ(1, op->DetectPortReceivers(0, 0, *block));
    EXPECT_EQ(0, block->count);
    EXPECT_EQ(0, Store().GetCount());
    Stop();
}
