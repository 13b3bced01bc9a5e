// Processor-side layout tables of the layout writer: card tables of the S,
// Z and V families as they leave the real operation objects, the port areas
// with their minimum and default areas, the backup-port masks.
#include "LayoutWriterRig.h"

#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

using namespace layoutrig;

namespace {

// Two 64 x 32 cards on port 1 at the port origin.
void TwoCardPort(CRcvLayout& layout)
{
    Fill(layout, Row(2, 0, 1), 1, 4);
}

Bytes BE(std::initializer_list<uint16_t> values)
{
    Bytes out;
    for (uint16_t v : values) {
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }
    return out;
}

Bytes Slice(const Bytes& b, size_t at, size_t n)
{
    if (at + n > b.size())
        return {};
    return Bytes(b.begin() + long(at), b.begin() + long(at + n));
}

const Bytes kEntry0 = BE({0, 0, 64, 32, 0});
const Bytes kEntry1 = BE({64, 0, 128, 32, 0});

void Prepare(Rig& rig, CRcvLayout& layout, bool sendOnly = false)
{
    rig.writer->PrepareLayout(&layout, sendOnly, true);
    ASSERT_EQ(rig.writer->CountCardRecords(), 0);
    ASSERT_EQ(rig.writer->BuildCardRecords(), 0);
    rig.path->ClearCommands();
}

} // namespace

// Protects the S card table: one page of the port with its two entries and
// zeros after them, as processor command 0x8067 with the port as value.
TEST(LayoutWriterTables, SCardTableGolden)
{
    Rig rig(kS, 7);
    rig.AddS(0, 4);
    CRcvLayout layout;
    TwoCardPort(layout);
    Prepare(rig, layout);
    ASSERT_EQ(rig.writer->SendCardTableS(0), 0);
    const auto sent = rig.Sent(0x8067);
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& f = sent[0].data;
    EXPECT_EQ(f[2], 1);   // port
    EXPECT_EQ(f[6], 0);   // page
    EXPECT_EQ(Slice(f, 7, 10), kEntry0);
    EXPECT_EQ(Slice(f, 17, 10), kEntry1);
    EXPECT_EQ(Slice(f, 27, 1260), Bytes(1260, 0));
}

// Protects the Z card table: header (port, 1, count) and entries after the
// last record repeating the first.
TEST(LayoutWriterTables, ZCardTableGolden)
{
    Rig rig(kZ, 20);
    rig.AddZ(0, 4);
    CRcvLayout layout;
    TwoCardPort(layout);
    Prepare(rig, layout);
    ASSERT_EQ(rig.writer->SendCardTableZ(0), 0);
    const auto sent = rig.Sent(0x8034);
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& p = sent[0].data;
    ASSERT_EQ(p.size(), 1288u);
    EXPECT_EQ(Slice(p, 0, 8), (Bytes{0x01, 0x01, 0x00, 0x02, 0x00, 0, 0, 0}));
    EXPECT_EQ(Slice(p, 8, 10), kEntry0);
    EXPECT_EQ(Slice(p, 18, 10), kEntry1);
    for (size_t k = 2; k < 128; ++k)
        ASSERT_EQ(Slice(p, 8 + 10 * k, 10), kEntry0) << k;
}

// Protects the V card table and its reset: command 0x53 with thirty 100 ms
// pauses first, then the 1290-byte table; byte 2 is 0 when send-only (and
// the reset is left out).
TEST(LayoutWriterTables, VCardTableGolden)
{
    for (bool sendOnly : {false, true}) {
        SCOPED_TRACE(sendOnly);
        Rig rig(kV, 0x20002);
        rig.AddV(0, 4);
        CRcvLayout layout;
        TwoCardPort(layout);
        Prepare(rig, layout, sendOnly);
        const int64_t before = rig.clock.TotalSleptUs();
        ASSERT_EQ(rig.writer->SendCardTableV(0), 0);
        const auto resets = rig.Sent(0x53);
        EXPECT_EQ(resets.size(), sendOnly ? 0u : 1u);
        EXPECT_EQ(rig.clock.TotalSleptUs() - before, (sendOnly ? 0 : 3000000) + 12000);
        const auto sent = rig.Sent(0x0B33);
        ASSERT_EQ(sent.size(), 1u);
        const Bytes& p = sent[0].data;
        ASSERT_EQ(p.size(), 1290u);
        EXPECT_EQ(Slice(p, 0, 10), (Bytes{0x01, 0x00, uint8_t(sendOnly ? 0 : 1), 0x01, 0x00, 0x02, 0x00, 0, 0, 0}));
        EXPECT_EQ(Slice(p, 10, 10), kEntry0);
        EXPECT_EQ(Slice(p, 20, 10), kEntry1);
        EXPECT_EQ(Slice(p, 10 + 10 * 127, 10), kEntry0);
    }
}

// Protects the S paging: the 129th and 257th record of a port start pages 1
// and 2 of the same port.
TEST(LayoutWriterTables, SPortOf300CardsGoesOutInThreePages)
{
    Rig rig(kS, 7);
    rig.AddS(0, 4);
    CRcvLayout layout;
    Fill(layout, Row(300, 0, 0, 0, 0, 8, 8), 1, 4);
    Prepare(rig, layout);
    ASSERT_EQ(rig.writer->SendCardTableS(0), 0);
    const auto sent = rig.Sent(0x8067);
    ASSERT_EQ(sent.size(), 3u);
    for (uint8_t page = 0; page < 3; ++page) {
        EXPECT_EQ(sent[page].data[6], page);
        EXPECT_EQ(sent[page].data[2], 0);
    }
    // The last page holds cards 256 .. 299.
    EXPECT_EQ(Slice(sent[2].data, 7, 10), BE({256 * 8, 0, 257 * 8, 8, 0}));
}

// Protects the Z port-area table of a sender with n ports: port i also
// fills entry i + n, and the processor record keeps the area.
TEST(LayoutWriterTables, ZPortAreaAlsoAtPortPlusPortCount)
{
    Rig rig(kZ, 35);   // a mirrored-port model
    SZProcessorRecord* z = rig.AddZ(0, 10);
    CRcvLayout layout;
    Fill(layout, Row(2, 0, 3, 200, 100), 1, 10);
    rig.writer->PrepareLayout(&layout, false, true);
    ASSERT_EQ(rig.writer->SendAllPortAreasZ(), 0);
    const auto sent = rig.Sent(0x8005);
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& p = sent[0].data;
    ASSERT_EQ(p.size(), 352u);
    const Bytes port3{200, 0, 100, 0, 128, 0, 32, 0};
    EXPECT_EQ(Slice(p, 8 * 3, 8), port3);
    EXPECT_EQ(Slice(p, 8 * 13, 8), port3);
    EXPECT_EQ(z->portAreas[3].x, 200);
    EXPECT_EQ(z->portAreas[3].width, 128);
}

// Protects the mirrored Z flags: bits P .. 2P - 1 of the mask, then a
// one-second pause.
TEST(LayoutWriterTables, MirroredZBackupMask)
{
    Rig rig(kZ, 44);
    rig.AddZ(0, 20);
    CRcvLayout layout;
    Fill(layout, Row(2, 0, 0), 1, 20);
    rig.writer->PrepareLayout(&layout, false, true);
    const int64_t before = rig.clock.TotalSleptUs();
    ASSERT_EQ(rig.writer->SendMirrorPortFlagsZ(), 0);
    EXPECT_EQ(rig.clock.TotalSleptUs() - before, 1000000);
    const auto sent = rig.Sent(0x8023);
    ASSERT_EQ(sent.size(), 1u);
    const uint64_t mask = (uint64_t(1) << 40) - (uint64_t(1) << 20);
    Bytes expected(8);
    for (int k = 0; k < 8; ++k)
        expected[size_t(k)] = uint8_t(mask >> (8 * k));
    EXPECT_EQ(sent[0].data, expected);
    EXPECT_TRUE(rig.writer->HasBackup());
}

// Protects the minimum area: a 50 x 40 port is announced as 128 x 128 from
// its corner to S and Z processors, and as it is to V processors.
TEST(LayoutWriterTables, SmallPortAreaByFamily)
{
    std::vector<SRcvRegionData> cards{Card(0, 0, 0, 30, 20, 50, 40)};
    {
        Rig rig(kS, 7);
        rig.AddS(0, 2);
        CRcvLayout layout;
        Fill(layout, cards, 1, 2);
        rig.writer->PrepareLayout(&layout, false, true);
        ASSERT_EQ(rig.writer->SendPortAreas(), 0);
        const auto sent = rig.Sent(0x8005);
        ASSERT_EQ(sent.size(), 1u);
        // y, height, x, width of port 0.
        EXPECT_EQ(Slice(sent[0].data, 7, 8), (Bytes{20, 0, 128, 0, 30, 0, 128, 0}));
        EXPECT_EQ(rig.SInfo().FindById(0)->portAreas[0][2], 128);
    }
    {
        Rig rig(kZ, 20);
        rig.AddZ(0, 2);
        CRcvLayout layout;
        Fill(layout, cards, 1, 2);
        rig.writer->PrepareLayout(&layout, false, true);
        ASSERT_EQ(rig.writer->SendPortAreas(), 0);
        const auto sent = rig.Sent(0x8005);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(Slice(sent[0].data, 0, 8), (Bytes{30, 0, 20, 0, 128, 0, 128, 0}));
    }
    {
        Rig rig(kV, 0x20002);
        rig.AddV(0, 2);
        CRcvLayout layout;
        Fill(layout, cards, 1, 2);
        rig.writer->PrepareLayout(&layout, false, true);
        rig.writer->SendPortAreasV();
        const auto sent = rig.Sent(0x0B30);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].data, (Bytes{0, 0, 30, 0, 0, 0, 20, 0, 0, 0, 50, 0, 0, 0, 40, 0, 0, 0}));
    }
}

// Protects the default area of a port without cards: the processor's own
// area, or (0, 0)-(512, 512) when that area overloads a port of the listed
// models.
TEST(LayoutWriterTables, EmptyPortOfOverloadedModel)
{
    for (int32_t model : {6, 10}) {
        SCOPED_TRACE(model);
        Rig rig(kS, model);
        SRcvLayoutSenderRecord* r = rig.AddS(0, 3);
        r->portAreas[1][0] = 10;
        r->portAreas[1][1] = 20;
        r->portAreas[1][2] = 4096;
        r->portAreas[1][3] = 2048;
        CRcvLayout layout;
        Fill(layout, Row(1, 0, 0), 1, 3);
        rig.writer->PrepareLayout(&layout, false, true);
        ASSERT_EQ(rig.writer->SendPortAreas(), 0);
        const auto sent = rig.Sent(0x8005);
        ASSERT_EQ(sent.size(), 1u);
        const Bytes port1 = Slice(sent[0].data, 7 + 8, 8);
        if (model == 6)
            EXPECT_EQ(port1, (Bytes{0, 0, 0, 2, 0, 0, 0, 2}));
        else
            EXPECT_EQ(port1, (Bytes{20, 0, 0, 8, 10, 0, 0, 16}));
    }
}

// Protects the backup-port flags: S only when the record asks (bit 2 of
// byte 286), Z always, each followed by 300 ms; V one flag per port.
TEST(LayoutWriterTables, BackupPortFlags)
{
    {
        Rig rig(kS, 7);
        SRcvLayoutSenderRecord* r = rig.AddS(0, 4);
        CRcvLayout layout;
        Fill(layout, Row(2, 0, 0), 1, 4);
        ASSERT_TRUE(layout.SetBackupPort(0, 0, 2));
        rig.writer->PrepareLayout(&layout, false, true);
        EXPECT_EQ(rig.writer->SendBackupPortFlags(), 0);
        EXPECT_TRUE(rig.Sent(0x8023).empty());
        reinterpret_cast<uint8_t*>(r)[286] = 0x04;
        rig.writer->PrepareLayout(&layout, false, true);
        const int64_t before = rig.clock.TotalSleptUs();
        EXPECT_EQ(rig.writer->SendBackupPortFlags(), 0);
        EXPECT_EQ(rig.clock.TotalSleptUs() - before, 300000);
        const auto sent = rig.Sent(0x8023);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(rig.writer->HasBackup());
    }
    {
        Rig rig(kV, 0x20002);
        rig.AddV(0, 3);
        CRcvLayout layout;
        Fill(layout, Row(2, 0, 0), 1, 3);
        ASSERT_TRUE(layout.SetBackupPort(0, 0, 2));
        rig.writer->PrepareLayout(&layout, false, true);
        EXPECT_EQ(rig.writer->SendBackupPortFlags(), 0);
        const auto sent = rig.Sent(0x0B31);
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[2].data, (Bytes{2, 0, 1}));
        EXPECT_EQ(sent[1].data, (Bytes{1, 0, 0}));
        EXPECT_FALSE(rig.writer->HasBackup());
    }
}
