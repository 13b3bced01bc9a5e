// The parameter keeper over fakes of the card operations: what it asks the
// cards and how the answers reach the kept set, the cabinet settings, the
// resistance currents, the maximum frame rate, the smart-setting records,
// the module current gains, the gamma flags and the command manager's
// forwarding.
#include "rcvpacket/RcvParamKeeper.h"

#include "support/AssertCapture.h"
#include "support/FakeDeviceManager.h"
#include "support/FakeReceiverOP.h"
#include "support/InterfaceSlot.h"
#include "support/TempHome.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IRcvLayoutManager.h"
#include "TQHVNDevice/ProgressRange.h"
#include "receiver/ReceiverInfo.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Helpers and tests named apart from the program's other files (one
// translation unit holds several).
namespace keeper_units {
namespace {

using Bytes = std::vector<uint8_t>;

// A keeper over a fake device manager whose current set has fake card
// operations and a real card store.
struct Rig {
    explicit Rig(bool cards = true)
    {
        manager.SetCurrentSet(&set);
        if (cards)
            manager.SetReceiver(&op, nullptr, &store);
        keeper = std::make_unique<CRcvParamKeeper>(&manager);
    }
    // A card record in the store, with the backups it announces.
    void AddCard(int32_t sender, int32_t port, int32_t card, bool first, bool second)
    {
        auto* r = new SRcvCardRecord;
        std::memset(r->bytes, 0, sizeof r->bytes);
        rcvcard::SetKeys(*r, sender, port, card);
        rcvcard::SetU8(*r, rcvcard::kParamBackupEx, first ? 1 : 0);
        rcvcard::SetU8(*r, rcvcard::kParamBackupExTwo, second ? 1 : 0);
        store.AddReceiver(r);
    }
    // DetectOne answers the stored record of its target.
    void DetectFromStore()
    {
        op.OnFill<int32_t, int32_t, int32_t, SRcvCardRecord**>(
            "DetectOne", [this](int32_t& s, int32_t& p, int32_t& c, SRcvCardRecord**& out) {
                *out = store.GetInfoEx(s, p, c);
            });
    }
    CHWParamRcvGeneral& Param() { return keeper->Param(); }

    tqtest::CFakeDeviceManager manager;
    tqtest::CFakeDeviceSet set;
    tqtest::CFakeReceiverOP op;
    CReceiverInfo store;
    std::unique_ptr<CRcvParamKeeper> keeper;
};

// The headed file image of a set.
Bytes FileImage(CHWParamRcvGeneral& p)
{
    Bytes out(size_t(p.GetFileLength(true)), 0);
    int length = int(out.size());
    if (p.SaveToBuffer(out.data(), length, true) != 0)
        return {};
    out.resize(size_t(length));
    return out;
}

// A stored-record read that hands out `bytes` (checking the room it was
// given), or fails with `result`.
void ScriptRead(tqtest::CFakeReceiverOP& op, const std::string& name, Bytes bytes, int32_t room)
{
    op.OnFill<int32_t, int32_t, int32_t, SStoredRecordBuffer*>(
        name, [bytes, room, name](int32_t&, int32_t&, int32_t&, SStoredRecordBuffer*& buffer) {
            EXPECT_EQ(room, *buffer->length) << name;
            std::copy(bytes.begin(), bytes.end(), buffer->data);
            *buffer->length = int32_t(bytes.size());
        });
}

// The four gains of a packed record, by value.
std::array<uint16_t, 4> Gains(const SModuleCurrentGain& g)
{
    return {uint16_t(g.red.gain), uint16_t(g.green.gain), uint16_t(g.blue.gain), uint16_t(g.global.gain)};
}
std::array<uint16_t, 4> Gains(const uint16_t (&v)[4]) { return {v[0], v[1], v[2], v[3]}; }

std::vector<std::string> ReadsOf(const tqtest::CFakeReceiverOP& op)
{
    std::vector<std::string> out;
    for (const std::string& n : op.CallNames())
        if (n.rfind("ReadStoredParam", 0) == 0)
            out.push_back(n);
    return out;
}

} // namespace

// Pins both interfaces' slot order: they cross the library boundary.
TEST(RcvParamKeeper, InterfaceSlots)
{
    EXPECT_EQ(0, tqtest::Slot(&IRcvParamKeeper::LoadFromFile));
    EXPECT_EQ(1, tqtest::Slot(&IRcvParamKeeper::RcvParamInitFromRcv));
    EXPECT_EQ(12, tqtest::Slot(&IRcvParamKeeper::GetRcvBasicParam));
    EXPECT_EQ(17, tqtest::Slot(&IRcvParamKeeper::InitParamFromShutterSyncFile));
    EXPECT_EQ(19, tqtest::Slot(&IRcvParamKeeper::RcvParamSaveToDevice));
    EXPECT_EQ(29, tqtest::Slot(&IRcvParamKeeper::GetShutterSyncSwitchCMDData));
    EXPECT_EQ(32, tqtest::Slot(&IRcvParamKeeper::SendModuleCurrentGain));
    EXPECT_EQ(35, tqtest::Slot(&IRcvParamKeeper::GetColorBlockCMDData));
    EXPECT_EQ(38, tqtest::Slot(&IRcvParamKeeper::ApplyVideoFrameRate));

    EXPECT_EQ(0, tqtest::Slot(&IRcvLayoutManager::InitFromRcv));
    EXPECT_EQ(4, tqtest::Slot(&IRcvLayoutManager::Init));
    EXPECT_EQ(7, tqtest::Slot(&IRcvLayoutManager::SaveToDevice));
    EXPECT_EQ(12, tqtest::Slot(&IRcvLayoutManager::GetRcvShowRect));
}

// Protects the refusals before any card work: a -1 anywhere in the target,
// a device without card operations (0xE0830001 for the reads and gains,
// 0xE0830041 for the sends), a card that does not answer or gives no
// record, and a keeper made without a device manager.
TEST(RcvParamKeeper, RefusalsBeforeCardWork)
{
    {
        Rig rig;
        for (const auto& t : {std::array<int32_t, 3>{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}})
            EXPECT_EQ(hvn::E_BAD_ARG, rig.keeper->RcvParamInitFromRcv(t[0], t[1], t[2]));
        EXPECT_EQ(0u, rig.op.CountOf("DetectOne"));

        rig.op.SetResult("DetectOne", hvn::E_NULL_ARG);
        EXPECT_EQ(hvn::E_NO_SENDER_INFO, rig.keeper->RcvParamInitFromRcv(0, 0, 0));
        rig.op.SetResult("DetectOne", 0);  // answers, but no record
        EXPECT_EQ(hvn::E_NO_SENDER_INFO, rig.keeper->RcvParamInitFromRcv(0, 0, 0));
        EXPECT_TRUE(ReadsOf(rig.op).empty());
    }
    {
        Rig rig(false);
        SModuleCurrentGain gain{};
        EXPECT_EQ(hvn::E_NULL_ARG, rig.keeper->RcvParamInitFromRcv(0, 0, 0));
        EXPECT_EQ(hvn::E_NULL_ARG, rig.keeper->ReadbackModuleCurrentGain(0, 0, 0, 0, 0, &gain));
        EXPECT_EQ(hvn::E_NULL_ARG, rig.keeper->SendModuleCurrentGain(0, 0, 0, 0, 0, &gain));
        EXPECT_EQ(hvn::E_NO_RECEIVER, rig.keeper->RcvParamSaveToDevice(-1, 0, nullptr, 0, 0));
        EXPECT_EQ(hvn::E_NO_RECEIVER, rig.keeper->EnableSmartSettingDataSwap(0, 0, 0, {3, 1}));
        EXPECT_EQ(hvn::E_NO_RECEIVER, rig.keeper->DisableSmartSettingDataSwap(0, 0, 0));
    }
    tqtest::AssertCapture asserts;
    CRcvParamKeeper orphan(nullptr);
    ASSERT_GE(asserts.Count(), 1u);
    EXPECT_EQ("pDeviceManager", asserts.Reports()[0].expression);
    EXPECT_EQ(hvn::E_NULL_ARG, orphan.RcvParamInitFromRcv(0, 0, 0));
    EXPECT_EQ(hvn::E_NO_RECEIVER, orphan.RcvParamSaveToDevice(-1, 0, nullptr, 0, 0));
}

// Protects the reads of a card's set: the record into 28,672 bytes of room,
// then the first backup and the second right behind it into 65,536 bytes
// each, as the card announces them; the second without the first is not
// read. The concatenation loads into the kept set.
TEST(RcvParamKeeper, StoredRecordAndAnnouncedBackups)
{
    CHWParamRcvGeneral source;
    source.SetMaxWidth(321);
    source.SetMaxHeight(123);
    const Bytes file = FileImage(source);
    ASSERT_GT(file.size(), 300u);
    const size_t a = file.size() / 3, b = 2 * file.size() / 3;
    const struct {
        const char* name;
        bool first, second;
        std::vector<std::string> reads;
        std::vector<Bytes> parts;
    } cases[] = {
        {"no backup", false, false, {"ReadStoredParam"}, {file}},
        {"first backup", true, false, {"ReadStoredParam", "ReadStoredParamPart2"},
         {Bytes(file.begin(), file.begin() + long(a)), Bytes(file.begin() + long(a), file.end())}},
        {"second without the first", false, true, {"ReadStoredParam"}, {file}},
        {"both backups", true, true, {"ReadStoredParam", "ReadStoredParamPart2", "ReadStoredParamPart3"},
         {Bytes(file.begin(), file.begin() + long(a)), Bytes(file.begin() + long(a), file.begin() + long(b)),
          Bytes(file.begin() + long(b), file.end())}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.AddCard(0, 1, 2, c.first, c.second);
        rig.DetectFromStore();
        const char* names[] = {"ReadStoredParam", "ReadStoredParamPart2", "ReadStoredParamPart3"};
        const int32_t rooms[] = {CRcvParamKeeper::kParamRecordBytes, CRcvParamKeeper::kBackupBytes,
                                 CRcvParamKeeper::kBackupBytes};
        for (size_t i = 0; i < 3; ++i)
            ScriptRead(rig.op, names[i], i < c.parts.size() ? c.parts[i] : Bytes(1000, 0xAB), rooms[i]);
        ASSERT_EQ(0, rig.keeper->RcvParamInitFromRcv(0, 1, 2));
        EXPECT_EQ(c.reads, ReadsOf(rig.op));
        EXPECT_EQ(321, rig.Param().GetMaxWidth());
        EXPECT_EQ(123, rig.Param().GetMaxHeight());
        const std::vector<tqtest::SLoggedCall> detects = rig.op.CallsOf("DetectOne");
        ASSERT_EQ(1u, detects.size());
        EXPECT_EQ(Bytes({2, 0, 0, 0}), detects[0].args[2].bytes);
    }
}

// Protects a load that cannot be made: a failed record read, a failed
// backup read (it ends the load with its result, the next backup is not
// read), or a record that is no parameter image: the kept set stays.
TEST(RcvParamKeeper, FailedReadsKeepTheSet)
{
    CHWParamRcvGeneral source;
    source.SetMaxWidth(999);
    const Bytes file = FileImage(source);
    const size_t half = file.size() / 2;
    const struct {
        const char* name;
        const char* failing;   // null: every read succeeds
        std::vector<std::string> reads;
        bool garbage;
    } cases[] = {
        {"record", "ReadStoredParam", {"ReadStoredParam"}, false},
        {"first backup", "ReadStoredParamPart2", {"ReadStoredParam", "ReadStoredParamPart2"}, false},
        {"second backup", "ReadStoredParamPart3",
         {"ReadStoredParam", "ReadStoredParamPart2", "ReadStoredParamPart3"}, false},
        {"not an image", nullptr, {"ReadStoredParam", "ReadStoredParamPart2", "ReadStoredParamPart3"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.AddCard(0, 0, 0, true, true);
        rig.DetectFromStore();
        rig.Param().SetMaxWidth(77);
        ScriptRead(rig.op, "ReadStoredParam", c.garbage ? Bytes(400, 0x5A) : Bytes(file.begin(), file.begin() + long(half)),
                   CRcvParamKeeper::kParamRecordBytes);
        ScriptRead(rig.op, "ReadStoredParamPart2", Bytes(file.begin() + long(half), file.end()),
                   CRcvParamKeeper::kBackupBytes);
        ScriptRead(rig.op, "ReadStoredParamPart3", {}, CRcvParamKeeper::kBackupBytes);
        if (c.failing)
            rig.op.SetResult(c.failing, hvn::E_REPLY_TIMEOUT);
        const int32_t result = rig.keeper->RcvParamInitFromRcv(0, 0, 0);
        if (c.failing)
            EXPECT_EQ(hvn::E_REPLY_TIMEOUT, result);
        else
            EXPECT_NE(0, result);
        EXPECT_EQ(c.reads, ReadsOf(rig.op));
        EXPECT_EQ(77, rig.Param().GetMaxWidth());
    }
}

// Protects the cabinet settings and their read-back: split modes 1 and 2
// (stored as 17 and 19, and 18 of older sets read as 2), 16 and 32 outputs,
// an output count of 24 that changes nothing, the sizes' low 16 bits and
// the data-swap table; a split code the keeper does not know leaves the
// caller's value; null records are refused.
TEST(RcvParamKeeper, CabinetSettingsReadBack)
{
    Rig rig;
    CHWParamRcvGeneral& p = rig.Param();
    const struct {
        int32_t split, outputs;
        uint8_t splitCode;
        int32_t splitBack, outputsBack;
    } cases[] = {
        {1, 32, 17, 1, 32}, {2, 16, 19, 2, 16}, {0, 32, 0, 0, 32}, {7, 24, 0, 0, 32}, {1, 16, 17, 1, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.split);
        SCabinetSettingParam in{};
        in.maxWidth = 0x10000 + 640;
        in.maxHeight = 360;
        in.splitMode = c.split;
        in.outputCount = c.outputs;
        for (int i = 0; i < 128; ++i)
            in.dataSwap[i] = uint8_t(127 - i);
        ASSERT_EQ(0, rig.keeper->SetCabinetSettingParam(&in));
        EXPECT_EQ(c.splitCode, p.splitStyle);
        SRcvBasicParamInfo out{};
        out.splitMode = -5;
        ASSERT_EQ(0, rig.keeper->GetRcvBasicParam(&out));
        EXPECT_EQ(c.splitBack, out.splitMode);
        EXPECT_EQ(c.outputsBack, out.outputCount);
        EXPECT_EQ(640, out.maxWidth);
        EXPECT_EQ(360, out.maxHeight);
        EXPECT_EQ(0, std::memcmp(in.dataSwap, out.dataSwap, 128));
        EXPECT_EQ(p.GetMoudleWidth(), out.moduleWidth);
        EXPECT_EQ(p.GetScanMode(), out.scanMode);
    }
    p.splitStyle = 18;
    SRcvBasicParamInfo out{};
    ASSERT_EQ(0, rig.keeper->GetRcvBasicParam(&out));
    EXPECT_EQ(2, out.splitMode);
    p.splitStyle = 0x29;  // five segments: no mode of the record
    out.splitMode = -5;
    ASSERT_EQ(0, rig.keeper->GetRcvBasicParam(&out));
    EXPECT_EQ(-5, out.splitMode);
    EXPECT_EQ(hvn::E_NULL_ARG, rig.keeper->GetRcvBasicParam(nullptr));
    EXPECT_EQ(hvn::E_NULL_ARG, rig.keeper->SetCabinetSettingParam(nullptr));
}

// Protects the DP5525 currents from resistances: w = 18.6 / R x 1000 x u /
// 100 x 0.5 / (k x 0.01 + 0.06) with u from byte 25 (+11 with bit 7 of byte
// 29); above 255 the register is w - 11 and bit 7 of the flag is set. Other
// chips, the DP3264 and DP3256 secondaries and a resistance of 0 change
// nothing.
TEST(RcvParamKeeper, CurrentsFromResistances)
{
    const struct {
        const char* name;
        uint16_t chip, chipEx;
        uint8_t reg25;
        uint8_t flags0[3];
        uint8_t gains[3];
        int32_t r[3];
        std::vector<uint8_t> regs, flags;  // empty: unchanged
    } cases[] = {
        {"1000 ohms", 229, 0, 100, {0x05, 0x83, 0x00}, {0, 0, 0}, {1000, 1000, 1000}, {155, 155, 155}, {0x05, 0x03, 0x00}},
        {"500 ohms", 229, 0, 100, {0x01, 0x00, 0x7F}, {0, 0, 0}, {500, 500, 500}, {43, 43, 43}, {0x81, 0x80, 0xFF}},
        {"red gain 1", 229, 0, 100, {0, 0, 0}, {0x20, 0, 0}, {1000, 1000, 1000}, {133, 155, 155}, {0, 0, 0}},
        {"u with bit 7", 229, 0, 89, {0x80, 0, 0}, {0, 0, 0}, {1000, 1000, 1000}, {155, 155, 155}, {0x00, 0, 0}},
        {"zero resistance", 229, 0, 100, {0, 0, 0}, {0, 0, 0}, {0, 10, 10}, {}, {}},
        {"other chip", 228, 0, 100, {0, 0, 0}, {0, 0, 0}, {1000, 1000, 1000}, {}, {}},
        {"DP3264", 229, 88, 100, {0, 0, 0}, {0, 0, 0}, {1000, 1000, 1000}, {}, {}},
        {"DP3256", 229, 286, 100, {0, 0, 0}, {0, 0, 0}, {1000, 1000, 1000}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        CHWParamRcvGeneral& p = rig.Param();
        p.chipType = c.chip;
        p.chipTypeEx = c.chipEx;
        SChipCustomPlus plus{};
        plus.bytes[25] = c.reg25;
        for (int k = 0; k < 3; ++k) {
            plus.bytes[29 + k] = c.flags0[k];
            plus.bytes[37 + k] = c.gains[k];
        }
        plus.bytes[200] = 0x3C;
        p.SetChipCustomPlus(plus);
        EXPECT_EQ(0, rig.keeper->RcvParamSetResistance(c.r[0], c.r[1], c.r[2]));
        const SChipCustomPlus after = p.GetChipCustomPlus();
        if (c.regs.empty()) {
            EXPECT_EQ(0, std::memcmp(plus.bytes, after.bytes, sizeof plus.bytes));
            continue;
        }
        EXPECT_EQ(c.regs, (std::vector<uint8_t>{after.bytes[25], after.bytes[26], after.bytes[27]}));
        EXPECT_EQ(c.flags, (std::vector<uint8_t>{after.bytes[29], after.bytes[30], after.bytes[31]}));
        EXPECT_EQ(0x3C, after.bytes[200]);
    }
}

// Protects the maximum frame rate: (125 / clock) x 10^6 over D x S x 16 +
// D x Q, halved with 8 bits a value for the MBI5264, a third for serial
// chips; 0 for a clock or data amount of 0. The kept set's own values go in.
TEST(RcvParamKeeper, MaxFrameRate)
{
    const struct {
        uint32_t clock;
        int32_t group, scan, registers;
        uint32_t chip;
        int32_t serial, expected;
    } cases[] = {
        {25, 64, 32, 0, 1, 0, 152}, {25, 64, 32, 5, 1, 0, 151}, {25, 64, 32, 1, 228, 0, 151},
        {25, 64, 32, 0, 1, 1, 50},  {30, 64, 32, 0, 1, 0, 122}, {0, 64, 32, 0, 1, 0, 0},
        {25, 0, 32, 1, 1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CRcvParamKeeper::MaxFrameRate(c.clock, c.group, c.scan, c.registers, c.chip, c.serial))
            << c.clock << " " << c.group << " " << c.registers << " " << c.chip;

    Rig rig;
    CHWParamRcvGeneral& p = rig.Param();
    p.chipType = 193;  // five register groups
    const int32_t d = p.GetOneDataGroupDataLen();
    ASSERT_GT(d, 0);
    EXPECT_EQ(CRcvParamKeeper::MaxFrameRate(p.GetSerialClockFrequency(), d, p.GetScanMode(), 5, 193, p.GetSerialType()),
              rig.keeper->CalMaxFrameRate());
    EXPECT_NE(CRcvParamKeeper::MaxFrameRate(p.GetSerialClockFrequency(), d, p.GetScanMode(), 1, 193, p.GetSerialType()),
              rig.keeper->CalMaxFrameRate());
}

// Protects the smart-setting records: the one switched on from the set's
// fields byte by byte, the MBI5253 chips' extra registers, the one switched
// off (byte 0 = 0, byte 90 = 255); each goes to the target, and the keeper
// answers 0 whatever the card operation gives.
TEST(RcvParamKeeper, SmartSwapRecords)
{
    Rig rig;
    CHWParamRcvGeneral& p = rig.Param();
    p.chipType = 0x123;
    p.basicSwitch19 = 1;
    p.basicSwitch14 = 1;
    p.moduleCountCode = 0;
    p.decodingICNum = 1;
    p.decodingFlags = 0x04;
    p.serialType = 0x31;
    p.outputExtendStyle = 0x0B;
    p.SetScanMode(16);
    SChipControl control{};
    for (int i = 0; i < 20; ++i)
        control.bytes[i] = uint8_t(0x40 + i);
    p.SetChipControl(control);
    SChipCustom custom{};
    for (int i = 0; i < 16; ++i)
        custom.bytes[i] = uint8_t(0x80 + i);
    p.SetChipCustom(custom);
    ASSERT_FALSE(p.IsHasGM5018());
    ASSERT_FALSE(p.IsHasRT5990());
    ASSERT_FALSE(p.IsMBI5253Series());

    std::vector<SRcvSettingParam> sent;
    rig.op.OnFill<int32_t, int32_t, int32_t, const SRcvSettingParam*>(
        "SendRcvSettingPack",
        [&](int32_t&, int32_t&, int32_t&, const SRcvSettingParam*& r) { sent.push_back(*r); });
    rig.op.SetResult("SendRcvSettingPack", E_FAIL);

    ASSERT_EQ(0, rig.keeper->EnableSmartSettingDataSwap(1, 2, 3, {0x5C, 1}));
    ASSERT_EQ(1u, sent.size());
    Bytes want(RCV_SETTING_PARAM_SIZE, 0);
    want[0] = 6;
    want[1] = 0;                                 // the second option flag, bit 0 inverted
    want[2] = 1;                                 // no module count code
    want[3] = uint8_t(p.IsNotHasOtherDecodingChip());
    want[4] = 1;                                 // the enable byte (8 ns OE bit 2)
    want[5] = 0xC0;                              // value 0x5C: low four bits high
    want[6] = 1;
    want[42] = 16;
    want[44] = 0x00, want[45] = 0x04, want[46] = 0x00, want[47] = 0x04;
    want[49] = 0x23;
    want[53] = 0x31;
    for (int i = 0; i < 20; ++i)
        want[size_t(54 + i)] = uint8_t(0x40 + i);
    for (int i = 0; i < 16; ++i)
        want[size_t(74 + i)] = uint8_t(0x80 + i);
    want[91] = 0x05;
    want[92] = 0x05;
    EXPECT_EQ(want, Bytes(sent[0].bytes, sent[0].bytes + RCV_SETTING_PARAM_SIZE));
    const std::vector<tqtest::SLoggedCall> calls = rig.op.CallsOf("SendRcvSettingPack");
    EXPECT_EQ(Bytes({1, 0, 0, 0}), calls[0].args[0].bytes);
    EXPECT_EQ(Bytes({3, 0, 0, 0}), calls[0].args[2].bytes);

    // Negative values count as 0; the MBI5253 chips carry their EX and
    // global registers; without the 8 ns bit the enable byte is RT5990's.
    p.chipType = 131;
    ASSERT_TRUE(p.IsMBI5253Series());
    p.decodingFlags = 0;
    p.SetChipCustomEX(SChipCustomEX{0x11223344});
    p.SetChipGrobalConfig(SChipGrobalConfig{0xA1B2C3D4, 0xE5F6});
    ASSERT_EQ(0, rig.keeper->EnableSmartSettingDataSwap(0, 0, 0, {-7, 1}));
    ASSERT_EQ(2u, sent.size());
    const uint8_t* r = sent[1].bytes;
    EXPECT_EQ(0, r[4]);
    EXPECT_EQ(0, r[5]);
    EXPECT_EQ(0, r[92]);
    EXPECT_EQ(Bytes({0x44, 0x33, 0x22, 0x11, 0xD4, 0xC3, 0xB2, 0xA1, 0xF6, 0xE5}), Bytes(r + 93, r + 103));

    // Enable 0 and Disable send the switched-off record.
    ASSERT_EQ(0, rig.keeper->EnableSmartSettingDataSwap(0, 0, 0, {9, 0}));
    ASSERT_EQ(0, rig.keeper->DisableSmartSettingDataSwap(0, 0, 0));
    ASSERT_EQ(4u, sent.size());
    Bytes off(RCV_SETTING_PARAM_SIZE, 0);
    off[42] = 32;
    off[44] = 0x00, off[45] = 0x04, off[46] = 0x00, off[47] = 0x04;
    off[90] = 255;
    off[91] = 0x05;
    EXPECT_EQ(off, Bytes(sent[2].bytes, sent[2].bytes + RCV_SETTING_PARAM_SIZE));
    EXPECT_EQ(off, Bytes(sent[3].bytes, sent[3].bytes + RCV_SETTING_PARAM_SIZE));
}

// Protects the module current gains: the read-back decodes the register
// values for the set's chip (199: / 4, 210 also the global / 1024) and
// keeps the valid flags, the send encodes them in place; a failing card
// operation gives E_FAIL.
TEST(RcvParamKeeper, ModuleCurrentGains)
{
    const struct {
        uint16_t chip;
        uint16_t read[4], decoded[4], encoded[4];
    } cases[] = {
        {199, {400, 44, 8, 2048}, {100, 11, 2, 2048}, {400, 44, 8, 2048}},
        {210, {400, 44, 8, 3072}, {100, 11, 2, 3}, {400, 44, 8, 3072}},
        {1, {400, 44, 8, 3072}, {400, 44, 8, 3072}, {400, 44, 8, 3072}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        Rig rig;
        rig.Param().chipType = c.chip;
        rig.op.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, SModuleCurrentGain*>(
            "ReadbackModuleCurrentGain",
            [&](int32_t&, int32_t&, int32_t&, uint8_t&, uint8_t&, SModuleCurrentGain*& g) {
                g->red = {1, c.read[0]};
                g->green = {0, c.read[1]};
                g->blue = {1, c.read[2]};
                g->global = {1, c.read[3]};
            });
        SModuleCurrentGain gain{};
        ASSERT_EQ(0, rig.keeper->ReadbackModuleCurrentGain(0, 1, 2, 3, 4, &gain));
        EXPECT_EQ(Gains(c.decoded), Gains(gain));
        EXPECT_EQ(0, gain.green.valid);
        EXPECT_EQ(1, gain.global.valid);

        SModuleCurrentGain sent{};
        rig.op.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, const SModuleCurrentGain*>(
            "SendModuleCurrentGain", [&](int32_t&, int32_t&, int32_t&, uint8_t&, uint8_t&,
                                         const SModuleCurrentGain*& g) { sent = *g; });
        ASSERT_EQ(0, rig.keeper->SendModuleCurrentGain(0, 1, 2, 3, 4, &gain));
        EXPECT_EQ(Gains(c.encoded), Gains(sent));
        EXPECT_EQ(Gains(c.encoded), Gains(gain));

        rig.op.SetResult("ReadbackModuleCurrentGain", hvn::E_REPLY_TIMEOUT);
        rig.op.SetResult("SendModuleCurrentGain", hvn::E_REPLY_TIMEOUT);
        EXPECT_EQ(E_FAIL, rig.keeper->ReadbackModuleCurrentGain(0, 1, 2, 3, 4, &gain));
        EXPECT_EQ(E_FAIL, rig.keeper->SendModuleCurrentGain(0, 1, 2, 3, 4, &gain));
        EXPECT_EQ(hvn::E_NULL_ARG, rig.keeper->ReadbackModuleCurrentGain(0, 1, 2, 3, 4, nullptr));
    }
}

// Protects the send and save: the kept set with mode 3 (5 when send-only)
// in a 0-100 window on the caller's thread, the target and cards passed on,
// and the operation's result returned.
TEST(RcvParamKeeper, SaveToDeviceRecord)
{
    for (const uint8_t sendOnly : {0, 1}) {
        Rig rig;
        int calls = 0;
        rig.op.OnFill<int32_t, int32_t, const int32_t*, int32_t, SSendSaveBasicParam>(
            "SendSaveBasicParam",
            [&](int32_t& s, int32_t& port, const int32_t*& cards, int32_t& count, SSendSaveBasicParam& r) {
                ++calls;
                EXPECT_EQ(0, s);
                EXPECT_EQ(2, port);
                ASSERT_EQ(2, count);
                EXPECT_EQ(3, cards[1]);
                EXPECT_EQ(&rig.Param(), r.param);
                EXPECT_EQ(0, r.async);
                EXPECT_EQ(0, r.extra);
                ASSERT_NE(nullptr, r.watcher);
                EXPECT_EQ(sendOnly ? 5u : 3u, r.watcher->id1);
                EXPECT_EQ(0u, r.watcher->id2);
                EXPECT_EQ(0, r.watcher->startPercent);
                EXPECT_EQ(100, r.watcher->endPercent);
                EXPECT_EQ(nullptr, r.watcher->pSink);
            });
        rig.op.SetResult("SendSaveBasicParam", hvn::E_OP_RUNNING);
        const int32_t cards[] = {1, 3};
        EXPECT_EQ(hvn::E_OP_RUNNING, rig.keeper->RcvParamSaveToDevice(0, 2, cards, 2, sendOnly));
        EXPECT_EQ(1, calls);
    }
}

// Protects the gamma flags: the exponent-adjust flag only where the chip's
// own gamma calculation offers it (else 1), and the second flag 0 only
// while the chip's own gamma table is in use; a null pointer is refused.
TEST(RcvParamKeeper, GammaAdjustFlags)
{
    const struct {
        uint16_t chip;
        uint8_t method, adjust;
        uint8_t first, second;
    } cases[] = {
        {193, 1, 0, 0, 0}, {193, 1, 1, 1, 0}, {193, 2, 0, 1, 1}, {1, 1, 0, 1, 1}, {1, 2, 0, 1, 1},
    };
    for (const auto& c : cases) {
        Rig rig;
        CHWParamRcvGeneral& p = rig.Param();
        p.chipType = c.chip;
        p.gammaCalcMethod = c.method;
        p.gammaExponentAdjust = c.adjust;
        ASSERT_EQ(c.chip == 193, p.GetIsHasChipGammaTable() && p.GetisSupportGammaTableExponentAdjust());
        uint8_t flags[2] = {0xEE, 0xEE};
        ASSERT_EQ(0, rig.keeper->GetGammaAdjustFlags(flags));
        EXPECT_EQ(c.first, flags[0]) << c.chip << " " << int(c.method);
        EXPECT_EQ(c.second, flags[1]) << c.chip << " " << int(c.method);
    }
    Rig rig;
    EXPECT_EQ(hvn::E_NULL_ARG, rig.keeper->GetGammaAdjustFlags(nullptr));
}

// Protects the forwarding to the command manager: requests without their
// buffers or entries are refused before it builds; complete ones come back
// filled.
TEST(RcvParamKeeper, CommandManagerForwarding)
{
    Rig rig;
    CRcvParamKeeper& k = *rig.keeper;
    SRcvCommandPackList list{nullptr, nullptr, 4};
    SRcvSaveCmdRequest save{-1, -1, -1, 1, nullptr, 10};
    SRcvSwitchCmdRequest sw{0, 1, 0, 0, 0, nullptr, 10};
    SRcvShutterSyncSwitchRequest shutter{0, 1, nullptr, nullptr, 1};
    SRcvColorBlockRequest colour{};
    SRcvModuleColorBlockRequest module{};
    EXPECT_EQ(hvn::E_NULL_ARG, k.GetSendCMDData(nullptr));
    EXPECT_EQ(hvn::E_NULL_ARG, k.GetSendCMDData(&list));
    EXPECT_EQ(hvn::E_NULL_ARG, k.GetSaveCMDData(&save));
    EXPECT_EQ(hvn::E_NULL_ARG, k.GetCaliSwitchCMDData(&sw));
    EXPECT_EQ(hvn::E_NULL_ARG, k.GetGammaCaliCMDData(&sw));
    EXPECT_EQ(hvn::E_NULL_ARG, k.GetGradixSwitchCMDData(&sw));
    EXPECT_EQ(hvn::E_NULL_ARG, k.GetSeamSwitchCMDData(&sw));
    EXPECT_EQ(hvn::E_NULL_ARG, k.GetShutterSyncSwitchCMDData(&shutter));
    EXPECT_EQ(hvn::E_NULL_ARG, k.GetColorBlockCMDData(&colour));
    EXPECT_EQ(hvn::E_NULL_ARG, k.GetModuleColorBlockCMDData(&module));

    std::vector<SRcvTimedCommand> entries(64);
    sw.entries = entries.data();
    sw.count = 64;
    ASSERT_EQ(0, k.GetSeamSwitchCMDData(&sw));
    EXPECT_GT(sw.count, 0);
    std::vector<Bytes> slots(1, Bytes(200, 0));
    uint8_t* buffers[1] = {slots[0].data()};
    int32_t sizes[1] = {200};
    shutter.value = 0x3A;
    shutter.buffers = buffers;
    shutter.sizes = sizes;
    ASSERT_EQ(0, k.GetShutterSyncSwitchCMDData(&shutter));
    EXPECT_EQ(1, shutter.count);
    EXPECT_EQ(0x3A, rig.Param().shutterByte);
    EXPECT_EQ(0, k.SetGammaSeperateFlag(false));
}

// Protects the loads from a file: a file that loads replaces the set (and
// saves back to the same image), one that does not leaves the set as it
// was; a null save path is refused.
TEST(RcvParamKeeper, FileLoadsAndSaves)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/set.rcvp";
    // A set as a load leaves it (its first load computes the HDR defaults
    // and converts the module data; a second one changes nothing).
    Rig a;
    {
        CHWParamRcvGeneral first;
        first.SetMaxWidth(500);
        first.chipControlFactor = 2.2f;
        ASSERT_EQ(0, first.SaveToFile(path.c_str()));
    }
    ASSERT_EQ(0, a.keeper->LoadFromFile(path.c_str()));
    ASSERT_EQ(0, a.keeper->SaveToFile(path.c_str()));
    EXPECT_EQ(hvn::E_NULL_ARG, a.keeper->SaveToFile(nullptr));

    Rig b;
    ASSERT_EQ(0, b.keeper->RcvParamInitFromFile(path.c_str()));
    EXPECT_EQ(500, b.keeper->GetMaxWidth());
    EXPECT_EQ(FileImage(a.Param()), FileImage(b.Param()));

    const std::string broken = dir.Path() + "/broken.rcvp";
    {
        Bytes bytes = FileImage(a.Param());
        bytes[bytes.size() / 2] ^= 0xFF;
        FILE* f = std::fopen(broken.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Rig c;
    c.Param().SetMaxWidth(42);
    EXPECT_NE(0, c.keeper->LoadFromFile(broken.c_str()));
    EXPECT_NE(0, c.keeper->LoadFromFile((dir.Path() + "/missing.rcvp").c_str()));
    EXPECT_EQ(42, c.keeper->GetMaxWidth());
}

} // namespace keeper_units
