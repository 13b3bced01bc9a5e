// V reply blocks into the processor record: the envelope, processor-level
// and board-level blocks, input elements, and the bounds on untrusted counts.
#include "processor/v/AnalyzeDetectInfo.h"
#include "processor/v/BoardInfo.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/InputVideoInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "VReplyBlocks.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace vblocks;

namespace {

// One processor (index 0) with an input board at slot 3 (type 0x10, inputs
// 0-3), a second input board at slot 4 (type 0x10), an input board at slot 5
// (type 0x11) and a video output board at slot 7 (type 0xA0, outputs 0-3).
struct VRecordFixture : ::testing::Test {
    CProcessorVInfo info;
    CHwProcessorInfo* record = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(info.AddDevice(0), 1);
        record = info.FindHwProcessor(0);
        ASSERT_NE(record, nullptr);
        const Bytes boards = BoardList({{4, 1, 3, 0x10, 0}, {4, 1, 4, 0x10, 0}, {4, 1, 5, 0x11, 0}, {5, 1, 7, 0xA0, 0}});
        ASSERT_EQ(Parse(boards), 0);
        const Bytes inputs = TypeLists(0x63, {{0x10, {{32, 0}, {32, 1}, {16, 2}, {32, 3}}}, {0x11, {{34, 0}}}});
        ASSERT_EQ(Parse(inputs), 0);
        const Bytes outputs = TypeLists(0x64, {{0xA0, {{160, 0}, {160, 1}, {160, 2}, {160, 3}}}});
        ASSERT_EQ(Parse(outputs), 0);
    }

    int32_t Parse(const Bytes& block, uint32_t processor = 0)
    {
        return info.GetDetectAnalyser().Parse(block.at(4), processor, block.data(), int32_t(block.size()));
    }
    CInputVideoInfo& Inputs(int32_t slot) { return *record->FindBoard(slot)->Inputs(); }
};

} // namespace

// The envelope decides before anything is read, for every info code, and leaves the record unchanged.
TEST_F(VRecordFixture, EnvelopeRefusals)
{
    const uint8_t codes[] = {0x60, 0x61, 0x62, 0x63, 0x65, 0x66, 0x67, 0x69, 0x6C, 0x02, 0x90, 0xA1, 0xF0, 0xF1};
    for (uint8_t code : codes) {
        SCOPED_TRACE(int(code));
        Bytes good = Sized(code, 64);
        CAnalyzeDetectInfo& a = info.GetDetectAnalyser();
        EXPECT_EQ(a.Parse(code, 0, nullptr, 64), hvn::E_NULL_ARG);
        Bytes shortLength = good;
        shortLength[6] = 7;
        EXPECT_EQ(a.Parse(code, 0, shortLength.data(), 64), hvn::E_DETECT_TOO_LONG);
        Bytes longLength = good;
        longLength[6] = 65;
        EXPECT_EQ(a.Parse(code, 0, longLength.data(), 64), hvn::E_DETECT_TOO_LONG);
        Bytes other = good;
        other[4] = uint8_t(code + 1);
        EXPECT_EQ(a.Parse(code, 0, other.data(), 64), hvn::E_REPLY_REJECTED);
        EXPECT_EQ(a.Parse(code, 9, good.data(), 64), hvn::E_NULL_ARG);
    }
    // A block too short for its own length field.
    const Bytes tiny = {0, 0, 0, 0, 0x60, 0, 8};
    EXPECT_EQ(Parse(tiny), hvn::E_DETECT_TOO_LONG);
    // Element sizes below the minimum.
    EXPECT_EQ(Parse(Elements(0x01, 64, {Element(72, 3, 0x10, 0, 32, 0)})), hvn::E_V_ELEMENT_SIZE);
    EXPECT_EQ(Inputs(3).GetName(0)->name[0], 0);
    EXPECT_EQ(Inputs(3).GetName(0)->id.slot, 0);
    EXPECT_EQ(record->GetProcessorBasicInfo()->modelCode, 0u);
}

// Processor-level blocks: the model code and its port-count default, big-endian addresses, frame rates.
TEST_F(VRecordFixture, ProcessorLevelBlocks)
{
    SBasic basic;
    basic.model = 2;
    basic.portCount = 0;
    basic.last = true;
    basic.capabilities = 1u << 4;
    basic.name = "Front of house";
    ASSERT_EQ(Parse(Basic(basic)), 0);
    const SVBasicInfo* b = record->GetProcessorBasicInfo();
    EXPECT_EQ(b->modelCode, 0x20002u);
    EXPECT_EQ(b->values[5], 16u);
    EXPECT_EQ(b->lastProcessorMark, 1);
    EXPECT_EQ(b->outputVideoMark, 0);
    EXPECT_EQ(b->features[4], 1);
    EXPECT_EQ(b->version1, 1);
    EXPECT_EQ(b->version2, 5);
    EXPECT_STREQ(b->name, "Front of house");
    basic.model = 4;
    ASSERT_EQ(Parse(Basic(basic)), 0);
    EXPECT_EQ(b->values[5], 0u);

    Bytes net = Sized(0x61, 77);
    net[32] = 1;
    net[33] = 0xC0;
    net[34] = 0xA8;
    net[35] = 0x00;
    net[36] = 0x0A;
    net[45] = 0x0F;
    net[46] = 0x27;
    ASSERT_EQ(Parse(net), 0);
    EXPECT_EQ(record->GetNetInfo()->address, 0xC0A8000Au);
    EXPECT_EQ(record->GetNetInfo()->port, 9999);
    EXPECT_EQ(record->GetNetInfo()->flag, 1);

    Bytes vsync = Sized(0x66, 71);
    vsync[43] = 0x01;
    const uint32_t f1 = 599400;
    std::memcpy(vsync.data() + 60, &f1, 4);
    vsync[65] = 6000 & 0xFF;
    vsync[66] = 6000 >> 8;
    ASSERT_EQ(Parse(vsync), 0);
    EXPECT_NEAR(record->GetVSyncInfo()->frequency1, 59.94, 1e-4);
    EXPECT_NEAR(record->GetVSyncInfo()->frequency2, 60.00, 1e-4);

    // Port groups: a wrong element size changes nothing.
    Bytes groups = Elements(0x69, 72, {Bytes{5, 0, 0, 0, 0, 0, 0, 0, 'A'}});
    groups[14] = 1;
    ASSERT_EQ(Parse(groups), 0);
    EXPECT_EQ(record->GetPortGroupInfo()->groups[0].number, 5);
    EXPECT_EQ(record->GetPortGroupInfo()->groups[0].data[0], 'A');
    Bytes wrongSize = Elements(0x69, 64, {Bytes{6}});
    EXPECT_EQ(Parse(wrongSize), E_FAIL);
    EXPECT_EQ(record->GetPortGroupInfo()->groups[0].number, 5);
    // Count 3 with one element's bytes: refused before anything is stored.
    Bytes overCount = groups;
    overCount[12] = 3;
    overCount[32] = 9;
    EXPECT_EQ(Parse(overCount), hvn::E_V_ELEMENT_SIZE);
    EXPECT_EQ(record->GetPortGroupInfo()->groups[0].number, 5);

    Bytes other = Sized(0x67, 21);
    other[12] = 1;
    other[20] = 3;
    ASSERT_EQ(Parse(other), 0);
    EXPECT_EQ(record->GetProcessorOtherInfo()->bitDepth, 8);
    EXPECT_EQ(record->GetProcessorOtherInfo()->layoutFromProcessor, 1);
    EXPECT_EQ(Parse(Sized(0x6B, 31)), E_FAIL);
    EXPECT_EQ(Parse(Sized(0x6B, 30)), 0);
}

// The board list: more than 128 records or records past the received bytes change nothing.
TEST_F(VRecordFixture, BoardListBounds)
{
    std::vector<SBoard> many(129, SBoard{4, 1, 20, 0x10, 0});
    EXPECT_EQ(Parse(BoardList(many)), 0);
    int32_t slots[128];
    int32_t count = 0;
    ASSERT_EQ(record->GetAllBoardSlots(slots, &count), 0);
    EXPECT_EQ(count, 4);
    Bytes overCount = BoardList({{4, 1, 9, 0x10, 0}});
    overCount[12] = 3;
    EXPECT_EQ(Parse(overCount), hvn::E_V_ELEMENT_SIZE);
    ASSERT_EQ(record->GetAllBoardSlots(slots, &count), 0);
    EXPECT_EQ(count, 4);
    EXPECT_NE(record->FindBoard(3), nullptr);
}

// A board-type list element reaches every present board of its type and no other.
TEST_F(VRecordFixture, TypeListsReachEveryBoardOfTheType)
{
    EXPECT_EQ(Inputs(3).GetCount(), 4);
    EXPECT_EQ(Inputs(4).GetCount(), 4);
    EXPECT_EQ(Inputs(4).GetRecord(2)->id.slot, 4);
    EXPECT_EQ(Inputs(5).GetCount(), 1);
    EXPECT_EQ(record->GetBoardVideoCount(7), 4);
    // An element without pairs ends the parse; one running past the bytes too.
    EXPECT_EQ(Parse(TypeLists(0x63, {{0x10, {}}})), E_FAIL);
    Bytes cut = TypeLists(0x63, {{0x11, {{32, 0}, {32, 1}}}});
    cut.resize(cut.size() - 1);
    cut[6] = uint8_t(cut.size());
    EXPECT_EQ(Parse(cut), hvn::E_V_ELEMENT_SIZE);
    EXPECT_EQ(Inputs(5).GetCount(), 1);
}

// Board-level element lists: the stride, unknown boards, and counts past the received bytes.
TEST_F(VRecordFixture, BoardElementLists)
{
    Bytes e0 = Element(24, 3, 0x10, 0, 32, 0);
    Bytes e1 = Element(24, 3, 0x10, 0, 32, 1);
    e0[6] = 1;
    e0[7] = 0x11;
    e1[6] = 1;
    e1[13] = 0x44;
    e0[20] = 0x99; // beyond the 20 bytes handed on
    ASSERT_EQ(Parse(Elements(0x03, 24, {e0, e1})), 0);
    EXPECT_EQ(Inputs(3).GetClip(0)->clipSwitch, 1);
    EXPECT_EQ(Inputs(3).GetClip(0)->area[0], 0x11);
    EXPECT_EQ(Inputs(3).GetClip(1)->area[3], 0x44);

    // An element for a slot the processor does not hold ends the parse; the ones before stay.
    Bytes s0 = Element(28, 3, 0x10, 0, 32, 0);
    s0[13] = 0x80;
    s0[14] = 0x07;
    const Bytes unknown = Element(28, 9, 0x10, 0, 32, 0);
    EXPECT_EQ(Parse(Elements(0x02, 28, {s0, unknown})), hvn::E_NULL_ARG);
    EXPECT_EQ(Inputs(3).GetSignal(0)->width, 1920);

    // A count that runs past the bytes: nothing handed on.
    Bytes over = Elements(0x01, 72, {Element(72, 3, 0x10, 0, 32, 0)});
    over[32 + 8] = 'Z';
    over[12] = 2;
    EXPECT_EQ(Parse(over), hvn::E_V_ELEMENT_SIZE);
    EXPECT_EQ(Inputs(3).GetName(0)->name[0], 0);

    // Output elements go to the output board.
    Bytes name = Element(72, 7, 0xA0, 0, 160, 2);
    std::memcpy(name.data() + 8, "Stage", 5);
    ASSERT_EQ(Parse(Elements(0x91, 72, {name})), 0);
    EXPECT_STREQ(record->GetOutputVideoNameInfo(7, 2)->name, "Stage");
    EXPECT_EQ(Parse(Elements(0x91, 72, {Element(72, 7, 0xA0, 0, 160, 9)})), hvn::E_OUTPUT_NOT_HELD);
}

// Net-port blocks: the count against the received length, and the board of the first record.
TEST_F(VRecordFixture, NetPortBlocks)
{
    ASSERT_EQ(Parse(BoardList({{5, 1, 9, 0x80, 0}})), 0);
    std::vector<Bytes> records(10, Bytes(12, 0));
    for (size_t i = 0; i < records.size(); ++i) {
        records[i][0] = 9;
        records[i][5] = uint8_t(20 + i);
        records[i][10] = 1;
    }
    Bytes block = NetPorts(0xA1, records);
    ASSERT_EQ(Parse(block), 0);
    EXPECT_EQ(record->IsPortOnlineById(21), 1);
    Bytes cut = NetPorts(0xA0, records);
    cut.resize(151);
    cut[6] = 151;
    EXPECT_EQ(Parse(cut), hvn::E_V_ELEMENT_SIZE);
    Bytes cut152 = NetPorts(0xA0, records);
    cut152.resize(152);
    cut152[6] = 152;
    EXPECT_EQ(Parse(cut152), 0);
}

// Versions, sensors and extras: one board group, its counts bounded by the bytes.
TEST_F(VRecordFixture, BoardGroups)
{
    Bytes fpga(32, 0);
    fpga[0] = 1;
    fpga[1] = 7;
    ASSERT_EQ(Parse(Versions(3, {fpga, fpga})), 0);
    EXPECT_EQ(record->GetFPGAVersionCount(3), 2);
    Bytes shortHeader = Versions(3, {fpga});
    shortHeader[32] = 24;
    EXPECT_EQ(Parse(shortHeader), hvn::E_V_ELEMENT_SIZE);
    Bytes overCount = Versions(3, {fpga});
    overCount[38] = 5;
    EXPECT_EQ(Parse(overCount), hvn::E_V_ELEMENT_SIZE);
    EXPECT_EQ(record->GetFPGAVersionCount(3), 2);
    EXPECT_EQ(Parse(Versions(3, {})), E_FAIL);
    EXPECT_EQ(Parse(Versions(11, {fpga})), hvn::E_NULL_ARG);

    // Sensors: wire bytes 02 05 03 00 88 13 give kind 2, byte 5, value 5000, flags A and B.
    Bytes header(32, 0);
    header[0] = 32;
    header[2] = 3;
    header[6] = 1;
    Bytes sensor = {0x02, 0x05, 0x03, 0x00, 0x88, 0x13};
    sensor.resize(16, 0);
    Bytes body = header;
    body.insert(body.end(), sensor.begin(), sensor.end());
    ASSERT_EQ(Parse(Block(0xF1, 16, 1, body)), 0);
    const CBoardInfo* board = record->FindBoard(3);
    ASSERT_EQ(board->GetSensorEntryCount(), 1);
    const SVSensorEntry* s = board->GetSensorEntry(0);
    EXPECT_EQ(s->kind, 2);
    EXPECT_EQ(s->byte, 5);
    EXPECT_EQ(s->value, 5000);
    EXPECT_EQ(s->flagA, 1);
    EXPECT_EQ(s->flagB, 1);
    // A header announcing no entries: count 0, the old entries kept.
    Bytes none = header;
    none[6] = 0;
    ASSERT_EQ(Parse(Block(0xF1, 16, 1, none)), 0);
    EXPECT_EQ(board->GetSensorCount(), 0u);
    EXPECT_EQ(board->GetSensorEntryCount(), 1);
    Bytes tooMany = header;
    tooMany[6] = 4;
    EXPECT_EQ(Parse(Block(0xF1, 16, 1, tooMany)), hvn::E_V_ELEMENT_SIZE);
    EXPECT_EQ(board->GetSensorEntryCount(), 1);
}

// Input elements: signal numbering, rates and formats, EDID modes, colour signs.
TEST_F(VRecordFixture, InputElements)
{
    CInputVideoInfo& in = Inputs(3);
    auto signal = [](uint8_t input, uint8_t portType, uint8_t status, uint8_t rate, uint8_t format) {
        Bytes e = Element(28, 3, 0x10, 0, portType, input);
        e[6] = status;
        e[7] = rate;
        e[23] = format;
        return e;
    };
    // Unknown input: E_FAIL and no type index changes.
    in.GetRecord(1)->id.typeIndex = 9;
    EXPECT_EQ(Parse(Elements(0x02, 28, {signal(7, 32, 0, 0, 0)})), E_FAIL);
    EXPECT_EQ(in.GetRecord(1)->id.typeIndex, 9);

    // Port types 32, 32, 16, 32 (from the port list), all numbered: 0, 1, 0, 0.
    ASSERT_EQ(Parse(Elements(0x02, 28, {signal(0, 32, 0, 1, 0x0C), signal(1, 32, 0, 0, 0x04),
                                        signal(2, 16, 0, 1, 0x08), signal(3, 32, 0, 0, 0x01)})),
              0);
    const int expected[] = {0, 1, 0, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(in.GetRecord(i)->id.typeIndex, expected[i]) << i;
    EXPECT_EQ(in.GetSignal(0)->formatCode, 3);
    EXPECT_EQ(in.GetSignal(1)->formatCode, 1);
    EXPECT_EQ(in.GetSignal(2)->formatCode, 2);
    EXPECT_EQ(in.GetSignal(0)->maxRate, 600);
    EXPECT_EQ(in.GetSignal(2)->maxRate, 300);
    EXPECT_EQ(in.GetSignal(3)->bitDepth, 10);
    // The second not numbered: all 0.
    ASSERT_EQ(Parse(Elements(0x02, 28, {signal(1, 32, 0x02, 0, 0)})), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(in.GetRecord(i)->id.typeIndex, 0) << i;

    // Rate by port type: 34 with 0x03 gives 6, 20 keeps what was there.
    CInputVideoInfo& other = Inputs(5);
    Bytes r34 = Element(28, 5, 0x11, 0, 34, 0);
    r34[7] = 0x03;
    ASSERT_EQ(Parse(Elements(0x02, 28, {r34})), 0);
    EXPECT_EQ(other.GetSignal(0)->maxRate, 6);
    Bytes r20 = Element(28, 5, 0x11, 0, 20, 0);
    r20[7] = 0x01;
    ASSERT_EQ(Parse(Elements(0x02, 28, {r20})), 0);
    EXPECT_EQ(other.GetSignal(0)->maxRate, 6);

    // EDID: mode 0 stores the data; mode 1 writes C to F and keeps the bytes after F.
    Bytes edid0 = Element(272, 3, 0x10, 0, 32, 0);
    for (size_t i = 16; i < 272; ++i)
        edid0[i] = uint8_t(i);
    ASSERT_EQ(Parse(Elements(0x04, 272, {edid0})), 0);
    Bytes edid1 = Element(272, 3, 0x10, 0, 32, 0);
    edid1[12] = 0x01;         // bit 0: depth 10
    edid1[13] = 0x10 | 0x20;  // bits 12 and 13: mode 1
    edid1[16] = 0xAA;
    edid1[24] = 0x7F;
    edid1[34] = 0x78;
    edid1[37] = 0x12;
    ASSERT_EQ(Parse(Elements(0x04, 272, {edid1})), 0);
    const SInputVideoEdid* e = in.GetEdid(0);
    EXPECT_EQ(e->mode, 1);
    EXPECT_EQ(e->bitDepth, 10);
    EXPECT_EQ(e->data[0], 0xAA);
    EXPECT_EQ(e->data[8], 0x7F);
    EXPECT_EQ(e->data[24], 0x78);
    EXPECT_EQ(e->data[27], 0x12);
    for (size_t i = 28; i < 256; ++i)
        ASSERT_EQ(e->data[i], uint8_t(i + 16)) << i;

    Bytes color = Element(32, 3, 0x10, 0, 32, 2);
    color[25] = 0xFF;
    color[26] = 0xFF;
    color[27] = 0xFF;
    color[28] = 0xFF;
    ASSERT_EQ(Parse(Elements(0x07, 32, {color})), 0);
    EXPECT_EQ(in.GetColor(2)->luminanceCompensation, -1);
    EXPECT_EQ(in.GetColor(2)->contrast, 65535u);
}
