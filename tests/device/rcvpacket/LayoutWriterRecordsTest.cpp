// Card area records of the layout writer: forward and backup numbering,
// multi-count repeats, the per-port card limits of each family, the
// automatic multi-count and the pixel-capacity query.
#include "LayoutWriterRig.h"

#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

using namespace layoutrig;

namespace {

std::vector<int32_t> Cards(const std::vector<SRcvAreaRecord>& records)
{
    std::vector<int32_t> out;
    for (const SRcvAreaRecord& r : records)
        out.push_back(r.card);
    return out;
}

} // namespace

// Protects the repeat rule: a port whose chain is shown twice lists its cards
// twice forward (0..5) and backwards from the far end (2, 1, 0, 5, 4, 3).
TEST(LayoutWriterRecords, MultiCountRepeatsForwardAndBackup)
{
    Rig rig(kZ, 20);
    rig.AddZ(0, 4);
    CRcvLayout layout;
    Fill(layout, Row(3, 0, 0, 100, 50), 1, 4);
    layout.GetSenderInfo(0, 0)->multiCntShow = 2;
    ASSERT_TRUE(layout.SetBackupPort(0, 0, 1));   // port 1 backs up port 0
    CRcvLayoutSendAndWriter& w = *rig.writer;
    w.PrepareLayout(&layout, false, true);
    ASSERT_EQ(w.CountCardRecords(), 0);
    EXPECT_EQ(w.ForwardCount(), 6);
    ASSERT_EQ(w.BuildCardRecords(), 0);
    ASSERT_EQ(w.BuildBackupCardRecords(), 0);

    EXPECT_EQ(Cards(w.ForwardRecords()), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    for (size_t k = 0; k < 6; ++k) {
        const SRcvAreaRecord& r = w.ForwardRecords()[k];
        EXPECT_EQ(r.x0, 64 * (k % 3)) << k;   // relative to the port's bound at (100, 50)
        EXPECT_EQ(r.y0, 0);
        EXPECT_EQ(r.x1, 64 * (k % 3) + 64);
        EXPECT_EQ(r.y1, 32);
        EXPECT_EQ(r.region[0], uint8_t(3 * (k % 3)));
        EXPECT_EQ(r.port, 0);
    }
    EXPECT_EQ(Cards(w.BackupRecords()), (std::vector<int32_t>{2, 1, 0, 5, 4, 3}));
    for (const SRcvAreaRecord& r : w.BackupRecords())
        EXPECT_EQ(r.port, 1);
    EXPECT_FALSE(w.PortOverflow());
}

// Protects the per-port limits: over the limit the strict setting refuses
// with the family's code, otherwise every record is still written and the
// processor card tables are suppressed by the overflow flag.
TEST(LayoutWriterRecords, PortLimitsByFamily)
{
    struct Case {
        const char* name;
        int32_t family;
        int32_t model;
        int cards;
        bool strict;
        int32_t result;
        bool overflow;
    };
    const Case cases[] = {
        {"Z 129 lenient", kZ, 20, 129, false, 0, true},
        {"Z 129 strict", kZ, 20, 129, true, hvn::E_LIMIT_128_A, false},
        {"Z 128 strict", kZ, 20, 128, true, 0, false},
        {"Z model 21 at 101", kZ, 21, 101, true, hvn::E_LIMIT_100_A, false},
        {"Z model 21 at 100", kZ, 21, 100, true, 0, false},
        {"S limit off", kS, 7, 300, true, 0, false},
        {"V lenient only", kV, 0x20002, 129, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.family, c.model);
        if (c.family == kZ) {
            SZProcessorRecord* z = rig.AddZ(0, 4);
            reinterpret_cast<uint8_t*>(z)[21853] = c.strict ? 1 : 0;
        } else if (c.family == kS) {
            SRcvLayoutSenderRecord* s = rig.AddS(0, 4);
            reinterpret_cast<uint8_t*>(s)[294] = c.strict ? 1 : 0;   // strict, but bit 0 of 286 is clear
        } else {
            rig.AddV(0, 4);
        }
        CRcvLayout layout;
        Fill(layout, Row(c.cards, 0, 0, 0, 0, 8, 8), 1, 4);
        CRcvLayoutSendAndWriter& w = *rig.writer;
        w.PrepareLayout(&layout, false, true);
        ASSERT_EQ(w.CountCardRecords(), 0);
        EXPECT_EQ(w.BuildCardRecords(), c.result);
        EXPECT_EQ(w.PortOverflow(), c.overflow);
        if (c.result == 0) {
            EXPECT_EQ(int(w.ForwardRecords().size()), c.cards);
        }
    }
}

// Protects the S limit: with bit 0 of byte 286 set the 256-card limit holds,
// the strict byte decides between the code and the overflow flag; the
// repeated chain is checked as well.
TEST(LayoutWriterRecords, SLimitWhenTheRecordAsks)
{
    for (int strict = 0; strict < 2; ++strict) {
        Rig rig(kS, 7);
        SRcvLayoutSenderRecord* s = rig.AddS(0, 4);
        reinterpret_cast<uint8_t*>(s)[286] = 0x01;
        reinterpret_cast<uint8_t*>(s)[294] = uint8_t(strict);
        CRcvLayout layout;
        Fill(layout, Row(200, 0, 0, 0, 0, 8, 8), 1, 4);
        layout.GetSenderInfo(0, 0)->multiCntShow = 2;   // 400 cards shown
        CRcvLayoutSendAndWriter& w = *rig.writer;
        w.PrepareLayout(&layout, false, true);
        ASSERT_EQ(w.CountCardRecords(), 0);
        EXPECT_EQ(w.BuildCardRecords(), strict ? hvn::E_SENDER_FLAG_B : 0);
        EXPECT_EQ(w.PortOverflow(), strict == 0);
    }
}

// Protects the empty-layout refusal.
TEST(LayoutWriterRecords, NoCardIsRefused)
{
    Rig rig(kZ, 20);
    rig.AddZ(0, 4);
    CRcvLayout layout;
    Fill(layout, {}, 1, 4);
    rig.writer->PrepareLayout(&layout, false, true);
    EXPECT_EQ(rig.writer->CountCardRecords(), hvn::E_NO_CARD_RECORD);
    SProgressRange range;
    EXPECT_EQ(rig.writer->SendAndWriteLayout(&layout, &range, 1, true, false, true), hvn::E_NO_CARD_RECORD);
}

// Protects the automatic multi-count: the detected cards over the listed
// ones, rounded up; the layout shows 255 again once the write is over.
TEST(LayoutWriterRecords, AutomaticMultiCount)
{
    struct Case {
        int detected;
        int listed;
        int expected;
    };
    for (const Case& c : {Case{10, 4, 3}, Case{4, 4, 1}, Case{9, 4, 3}, Case{0, 4, 1}}) {
        SCOPED_TRACE(c.detected);
        Rig rig(kZ, 20);
        rig.AddZ(0, 4);
        rig.Detected(0, 0, c.detected);
        CRcvLayout layout;
        Fill(layout, Row(c.listed, 0, 0), 1, 4);
        layout.GetSenderInfo(0, 0)->multiCntShow = 255;
        CRcvLayoutSendAndWriter& w = *rig.writer;
        w.PrepareLayout(&layout, false, true);
        CRcvLayoutSendAndWriter::PortList changed;
        w.ResolveAutoMultiCount(changed);
        EXPECT_EQ(layout.GetSenderInfo(0, 0)->multiCntShow, c.expected);
        ASSERT_EQ(changed.size(), 1u);
        ASSERT_EQ(w.CountCardRecords(), 0);
        EXPECT_EQ(w.ForwardCount(), c.listed * c.expected);
        w.RestoreAutoMultiCount(changed);
        EXPECT_EQ(layout.GetSenderInfo(0, 0)->multiCntShow, 255);

        // A whole write counts the resolved chain and leaves the port
        // automatic again.
        SProgressRange range;
        EXPECT_EQ(w.SendAndWriteLayout(&layout, &range, 1, false, false, true), 0);
        EXPECT_EQ(w.ForwardCount(), c.listed * c.expected);
        EXPECT_EQ(layout.GetSenderInfo(0, 0)->multiCntShow, 255);
    }
}

// Protects the pixel capacity of a Z port: the frame-rate byte picks the
// divisor (2 is 50 Hz), the reduced byte cuts a quarter on two models.
TEST(LayoutWriterRecords, PixelCapacity)
{
    Rig rig(kZ, 20);
    SZProcessorRecord* z = rig.AddZ(0, 4, 20);
    auto* b = reinterpret_cast<uint8_t*>(z);
    b[21742] = 2;
    EXPECT_EQ(rig.writer->GetMaxPixelCapacity(0), 786432);
    b[21742] = 3;
    EXPECT_EQ(rig.writer->GetMaxPixelCapacity(0), 0x2580000 / 60);
    z->typeCode = 17;
    b[21734] = 1;
    EXPECT_EQ(rig.writer->GetMaxPixelCapacity(0), 0x2580000 / 60 * 3 / 4);
    b[21742] = 0;
    EXPECT_EQ(rig.writer->GetMaxPixelCapacity(0), 0xA0000);
    EXPECT_EQ(rig.writer->GetMaxPixelCapacity(300), 0xA0000);
}

// Protects the receiving-card backup: a port whose cards come from another
// port of its sender gets records addressed to itself with that port's cards.
TEST(LayoutWriterRecords, ReceivingCardBackupPortTakesTheSourceCards)
{
    Rig rig(kZ, 20);
    rig.AddZ(0, 4);
    CRcvLayout layout;
    Fill(layout, Row(2, 0, 0), 1, 4);
    ASSERT_TRUE(layout.SetBackupPort_Rcv(0, 0, 2));
    CRcvLayoutSendAndWriter& w = *rig.writer;
    w.PrepareLayout(&layout, false, true);
    ASSERT_EQ(w.CountCardRecords(), 0);
    EXPECT_EQ(w.ForwardCount(), 4);
    ASSERT_EQ(w.BuildCardRecords(), 0);
    std::vector<int> ports;
    for (const SRcvAreaRecord& r : w.ForwardRecords())
        ports.push_back(r.port);
    EXPECT_EQ(ports, (std::vector<int>{0, 0, 2, 2}));
    EXPECT_EQ(Cards(w.ForwardRecords()), (std::vector<int32_t>{0, 1, 0, 1}));
}

// Protects the size of the backup records: they are as many as the
// backup builders find, not cut at the forward count. Port 3 of a sender
// reporting 2 ports shows its 3 cards twice; the count adds the repeat only
// for reported ports (3 forward records), while its backup port 5 gets
// the whole repeated chain (6).
TEST(LayoutWriterRecords, BackupRecordsAreNotCutAtTheForwardCount)
{
    Rig rig(kS, 7);
    rig.AddS(0, 2);
    CRcvLayout layout;
    Fill(layout, Row(3, 0, 3), 1, 8);
    layout.GetSenderInfo(0, 3)->multiCntShow = 2;
    ASSERT_TRUE(layout.SetBackupPort(0, 3, 5));
    CRcvLayoutSendAndWriter& w = *rig.writer;
    w.PrepareLayout(&layout, false, true);
    ASSERT_EQ(w.CountCardRecords(), 0);
    EXPECT_EQ(w.ForwardCount(), 3);
    ASSERT_EQ(w.BuildBackupCardRecords(), 0);
    EXPECT_EQ(w.BackupCount(), 6);
    EXPECT_EQ(Cards(w.BackupRecords()), (std::vector<int32_t>{2, 1, 0, 5, 4, 3}));
}
