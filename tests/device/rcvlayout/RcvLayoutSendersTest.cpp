// Tests of the layout's sender table, backup relations and card lists.
#include "TQHVNDevice/RcvLayout.h"
#include "RcvLayoutTestRegions.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using rcvlayouttest::FillComplex;

namespace {

SRcvRegionData SenderCard(int index, int sender, int port, uint8_t flags = RCV_REGION_INITED)
{
    SRcvRegionData r;
    r.index = int16_t(index);
    r.flags = flags;
    r.senderIndex = uint16_t(sender);
    r.portIndex = uint16_t(port);
    return r;
}

struct OwnedLists {
    std::vector<SenderPortRcvList*> lists;
    ~OwnedLists()
    {
        for (auto* p : lists)
            delete p;
    }
};

} // namespace

// A new sender table: one sender without ports whose 80 entries hold the defaults.
TEST(RcvLayoutSenders, DefaultsAndTableSize)
{
    CRcvLayout layout;
    const SSenderPortInfo* e = layout.GetSenderInfo(0, 79);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(+e->x, 0);
    EXPECT_EQ(+e->y, 0);
    EXPECT_EQ(+e->width, 512);
    EXPECT_EQ(+e->height, 512);
    EXPECT_EQ(+e->backupSrcSender, 0xFF);
    EXPECT_EQ(+e->backupSrcPort, 0xFF);
    EXPECT_EQ(+e->multiCntShow, 1);
    EXPECT_EQ(+e->rcvBackupSrcPort, 0xFF);
    EXPECT_EQ(layout.GetSenderInfo(0, 80), nullptr);
    EXPECT_EQ(layout.GetSenderInfo(1, 0), nullptr);
    EXPECT_EQ(layout.GetSenderInfo(-1, 0), nullptr);

    EXPECT_FALSE(layout.ChangeSenderInfoV2(256));
    layout.GetSenderInfo(0, 3)->x = 42;
    ASSERT_TRUE(layout.ChangeSenderInfoV2(3));
    EXPECT_EQ(layout.GetSenderInfoCount(), 3);
    EXPECT_EQ(+layout.GetSenderInfo(0, 3)->x, 42);
    EXPECT_EQ(+layout.GetSenderInfo(2, 3)->x, 0);
    layout.ChangeSenderPort(100);
    EXPECT_EQ(layout.GetPortCount(0), 80);
    EXPECT_EQ(layout.GetPortCount(2), 80);
    EXPECT_EQ(layout.GetPortCount(3), 0);
    EXPECT_EQ(layout.GetSenderInfoV2(3), nullptr);
    EXPECT_EQ(layout.ClearSenderInfoV2(), 0);
    EXPECT_EQ(layout.GetSenderInfoCount(), 0);
}

// SetSenderInfo grows the table to the sender it names and stores the whole entry.
TEST(RcvLayoutSenders, SetSenderInfoGrowsTable)
{
    CRcvLayout layout;
    SSenderPortInfo info;
    info.x = 10;
    info.y = 20;
    info.width = 300;
    info.height = 200;
    info.reserved[7] = 9;
    ASSERT_TRUE(layout.SetSenderInfo(4, 7, info));
    EXPECT_EQ(layout.GetSenderInfoCount(), 5);
    SSenderPortInfo got;
    ASSERT_TRUE(layout.GetSenderInfo(4, 7, got));
    EXPECT_EQ(+got.width, 300);
    EXPECT_EQ(+got.reserved[7], 9);
    EXPECT_FALSE(layout.SetSenderInfo(256, 0, info));
    EXPECT_FALSE(layout.SetSenderInfo(255, 0, info));  // the table cannot grow to 256
    EXPECT_FALSE(layout.SetSenderInfo(0, 80, info));
    EXPECT_FALSE(layout.SetSenderInfo(0, 0, nullptr));
    EXPECT_FALSE(layout.GetSenderInfo(9, 0, got));
}

// Port backup: set, query both ways, refuse chaining, cancel.
TEST(RcvLayoutSenders, PortBackup)
{
    CRcvLayout layout;
    SSenderPortInfo* src = layout.GetSenderInfo(0, 1);
    src->x = 11;
    src->y = 12;
    src->width = 13;
    src->height = 14;
    ASSERT_TRUE(layout.SetBackupPort(0, 1, 2));
    const SSenderPortInfo* dst = layout.GetSenderInfo(0, 2);
    EXPECT_EQ(+dst->x, 11);
    EXPECT_EQ(+dst->height, 14);
    EXPECT_EQ(+dst->backupSrcSender, 0);
    EXPECT_EQ(+dst->backupSrcPort, 1);
    EXPECT_EQ(layout.GetBackupSrcPort(0, 2), 1);
    EXPECT_EQ(layout.GetBackupDestPort(0, 1), 2);
    EXPECT_EQ(layout.GetBackupSrcPort(0, 1), -1);
    int s = -1, p = -1;
    ASSERT_TRUE(layout.GetBackupSrcSendAndPort(0, 2, &s, &p));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(p, 1);
    EXPECT_FALSE(layout.GetBackupSrcSendAndPort(0, 1, &s, &p));

    EXPECT_FALSE(layout.SetBackupPort(0, 2, 3));  // port 2 is itself a backup
    // Re-pointing: port 3 becomes the backup of port 1, replacing port 2.
    ASSERT_TRUE(layout.SetBackupPort(0, 1, 3));
    EXPECT_EQ(layout.GetBackupSrcPort(0, 2), -1);
    EXPECT_EQ(layout.GetBackupDestPort(0, 1), 3);

    layout.CancelBackupByDest(0, 3);
    EXPECT_EQ(layout.GetBackupDestPort(0, 1), -1);
    ASSERT_TRUE(layout.SetBackupPort(0, 1, 4));
    layout.CancleAllBackupInfo();
    EXPECT_EQ(layout.GetBackupSrcPort(0, 4), -1);
    // Outside the table: accepted without storing.
    EXPECT_TRUE(layout.SetBackupPort(5, 1, 2));
    EXPECT_TRUE(layout.SetBackupPort(0, 1, 80));
}

// Sender backup: one sender repeats another port by port.
TEST(RcvLayoutSenders, SenderBackup)
{
    CRcvLayout layout;
    layout.ChangeSenderInfoV2(3);
    layout.GetSenderInfo(0, 5)->x = 77;
    layout.SetPortMultiCntShow(0, 5, 3);
    ASSERT_TRUE(layout.SetBackupSender(0, 1));
    EXPECT_EQ(layout.GetBackupSrcSender(1), 0);
    EXPECT_EQ(layout.GetBackupDestSender(0), 1);
    EXPECT_EQ(layout.GetBackupSrcSender(0), -1);
    EXPECT_EQ(+layout.GetSenderInfo(1, 5)->x, 77);
    EXPECT_EQ(layout.GetPortMultiCntShow(1, 5), 3);
    int s = -1, p = -1;
    ASSERT_TRUE(layout.GetBackupSrcSendAndPort(1, 5, &s, &p));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(p, 5);
    EXPECT_FALSE(layout.SetBackupSender(1, 2));  // sender 1 is itself a backup
    // Moving the backup to sender 2 cancels sender 1's relation.
    ASSERT_TRUE(layout.SetBackupSender(0, 2));
    EXPECT_EQ(layout.GetBackupSrcSender(1), -1);
    EXPECT_EQ(layout.GetBackupDestSender(0), 2);
    EXPECT_EQ(layout.CancelBackupByDestSender(2), 80);
    EXPECT_EQ(layout.GetBackupDestSender(0), -1);
    // 0xFF is "no source" and never a sender.
    EXPECT_EQ(layout.GetBackupDestSender(255), -1);
}

// Card-level backup keeps the sender byte and is found by port alone.
TEST(RcvLayoutSenders, CardLevelBackup)
{
    CRcvLayout layout;
    layout.GetSenderInfo(0, 1)->width = 64;
    ASSERT_TRUE(layout.SetBackupPort_Rcv(0, 1, 2));
    const SSenderPortInfo* e = layout.GetSenderInfo(0, 2);
    EXPECT_EQ(+e->rcvBackupSrcPort, 1);
    EXPECT_EQ(+e->backupSrcPort, 0xFF);
    EXPECT_EQ(+e->width, 64);
    EXPECT_EQ(layout.GetBackupSrcPort_Rcv(0, 2), 1);
    int s = -1, p = -1;
    EXPECT_FALSE(layout.GetBackupSrcSendAndPort_Rcv(0, 2, &s, &p));  // sender byte still 0xFF
    EXPECT_FALSE(layout.SetBackupPort_Rcv(0, 2, 3));

    CRcvLayout two;
    two.ChangeSenderInfoV2(2);
    two.GetSenderInfo(0, 3)->rcvBackupSrcPort = 1;
    two.GetSenderInfo(1, 5)->rcvBackupSrcPort = 1;
    EXPECT_EQ(two.GetBackupDestPort_Rcv(0, 1), 5);
    EXPECT_EQ(two.GetBackupDestPort_Rcv(7, 1), 5);
    EXPECT_EQ(two.GetBackupDestPort_Rcv(0, 2), -1);
}

// The sender-level and card-level source lookups read the same entry the same
// way, each through its own source-port field.
TEST(RcvLayoutSenders, BackupSourceLookupByField)
{
    struct Case {
        uint8_t sender, field;  // the entry's source sender and source-port field
        bool found;
        int srcSender, srcPort;
    };
    const Case cases[] = {
        {1, 7, true, 1, 7},        // a named port
        {1, 0xFF, true, 1, 4},     // sender only: the same port
        {0xFF, 7, false, -1, -1},  // no source sender
        {1, 80, false, -1, -1},    // a port byte beyond the table
    };
    for (const Case& c : cases) {
        for (bool card : {false, true}) {
            CRcvLayout layout;
            layout.ChangeSenderInfoV2(2);
            SSenderPortInfo* e = layout.GetSenderInfo(0, 4);
            e->backupSrcSender = c.sender;
            (card ? e->rcvBackupSrcPort : e->backupSrcPort) = c.field;
            int s = -1, p = -1;
            const bool found = card ? layout.GetBackupSrcSendAndPort_Rcv(0, 4, &s, &p)
                                    : layout.GetBackupSrcSendAndPort(0, 4, &s, &p);
            EXPECT_EQ(found, c.found) << int(c.sender) << "/" << int(c.field) << " card " << card;
            EXPECT_EQ(s, c.srcSender);
            EXPECT_EQ(p, c.srcPort);
            // Outside the table nothing is found.
            EXPECT_FALSE(layout.GetBackupSrcSendAndPort(0, 80, &s, &p));
            EXPECT_FALSE(layout.GetBackupSrcSendAndPort_Rcv(2, 4, &s, &p));
        }
    }
}

// Caller errors are reported through the consistency check and change nothing.
TEST(RcvLayoutSenders, CallerErrorsAreReported)
{
    tqtest::AssertCapture capture;
    CRcvLayout layout;
    layout.SetPortMultiCntShow(3, 0, 5);
    EXPECT_EQ(layout.GetPortMultiCntShow(3, 0), 0);
    int s = 0;
    EXPECT_FALSE(layout.GetBackupSrcSendAndPort(0, 0, &s, nullptr));
    EXPECT_FALSE(layout.GetBackupSrcSendAndPort_Rcv(0, 0, nullptr, &s));
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].expression, "senderIndex<m_totalSenderInfoCount");
    EXPECT_EQ(reports[0].file, "RcvLayout");
    EXPECT_EQ(reports[2].expression, "srcPortIndex && srcPortIndex");
    // A port above 79 does nothing without a report.
    layout.SetPortMultiCntShow(0, 80, 5);
    EXPECT_EQ(capture.Count(), 4u);
    layout.SetPortMultiCntShow(0, 4, 300);
    EXPECT_EQ(layout.GetPortMultiCntShow(0, 4), 300 & 0xFF);
    layout.ClearSendMuliCntShow(0);
    EXPECT_EQ(layout.GetPortMultiCntShow(0, 4), 1);
}

// Sender identifiers by index, 0 outside the list.
TEST(RcvLayoutSenders, SenderIds)
{
    CRcvLayout layout;
    EXPECT_EQ(layout.GetSenderIDByIndex(0), 0u);
    std::vector<unsigned long> ids{0x11223344, 7};
    layout.SetSenderIndexIPList(ids);
    EXPECT_EQ(layout.GetSenderIDByIndex(0), 0x11223344u);
    EXPECT_EQ(layout.GetSenderIDByIndex(1), 7u);
    EXPECT_EQ(layout.GetSenderIDByIndex(2), 0u);
    EXPECT_EQ(layout.GetSenderIDByIndex(-1), 0u);
}

// Trailing senders without cards are dropped, unless the sender they back up has cards.
TEST(RcvLayoutSenders, ClearInvalidSenders)
{
    CRcvLayout layout;
    FillComplex(layout, {SenderCard(0, 0, 0)});
    layout.ChangeSenderInfoV2(4);
    ASSERT_TRUE(layout.SetBackupSender(0, 2));
    layout.SetCurSender(3);
    EXPECT_EQ(layout.ClearInvalidSenderInfoV2(), 0);
    EXPECT_EQ(layout.GetSenderInfoCount(), 3);
    EXPECT_EQ(layout.GetCurSender(), 0);
}

// Card lists by sender and port; a missing card in a chain is -1.
TEST(RcvLayoutSenders, CardListsBySenderAndPort)
{
    CRcvLayout layout;
    FillComplex(layout, {
        SenderCard(2, 2, 1), SenderCard(0, 2, 1), SenderCard(0, 2, 4), SenderCard(1, 0, 0, RCV_REGION_INITED | RCV_REGION_NOUSE),
        SenderCard(0, 0, 0, 0),
    });
    layout.ChangeSenderInfoV2(3);
    std::vector<int> senders{9};
    layout.GetInitedSenderList(senders);
    EXPECT_EQ(senders, (std::vector<int>{9, 2}));
    EXPECT_EQ(layout.GetInitedSenderCount(), 1);
    std::vector<int> ports;
    layout.GetInitedPortList(2, ports);
    EXPECT_EQ(ports, (std::vector<int>{1, 4}));
    EXPECT_EQ(layout.GetInitedPortCount(2), 2);

    std::vector<int> chain;
    layout.GetInitedSenderPortRcvList(2, 1, chain);
    EXPECT_EQ(chain, (std::vector<int>{1, -1, 0}));

    std::vector<SenderPortRcvCount> counts;
    layout.GetInitedSenderPortRcvCount(counts);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(+counts[0].senderIndex, 2);
    EXPECT_EQ(+counts[0].portRcvCount[1], 2);
    EXPECT_EQ(+counts[0].portRcvCount[4], 1);

    std::vector<SenderPortRcvCount> countsEx;
    layout.GetInitedSenderPortRcvCountEx(countsEx);
    ASSERT_EQ(countsEx.size(), 3u);  // empty senders before sender 2 stay
    EXPECT_EQ(+countsEx[2].portRcvCount[1], 2);

    OwnedLists lists;
    layout.GetInitedSenderPortRcvList(lists.lists);
    ASSERT_EQ(lists.lists.size(), 3u);
    EXPECT_EQ(+lists.lists[2]->senderIndex, 2);
    EXPECT_EQ(lists.lists[2]->portRcvList[1], (std::vector<int>{1, -1, 0}));
    EXPECT_TRUE(lists.lists[0]->portRcvList[0].empty());
}

// A backup sender takes its source's counts and list lengths.
TEST(RcvLayoutSenders, BackupSenderMirrorsCountsAndLists)
{
    CRcvLayout layout;
    FillComplex(layout, {SenderCard(0, 0, 3), SenderCard(1, 0, 3)});
    layout.ChangeSenderInfoV2(3);
    ASSERT_TRUE(layout.SetBackupSender(0, 2));
    std::vector<SenderPortRcvCount> counts;
    layout.GetInitedSenderPortRcvCountEx(counts);
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(+counts[2].portRcvCount[3], 2);
    EXPECT_EQ(+counts[1].portRcvCount[3], 0);

    OwnedLists lists;
    layout.GetInitedSenderPortRcvList(lists.lists);
    ASSERT_EQ(lists.lists.size(), 3u);
    EXPECT_EQ(lists.lists[2]->portRcvList[3], (std::vector<int>{-1, -1}));

    CRcvLayout empty;
    std::vector<SenderPortRcvCount> none;
    empty.GetInitedSenderPortRcvCountEx(none);
    EXPECT_EQ(none.size(), 1u);
}

// Derived maxima include the ports and senders that back up the cards' own.
TEST(RcvLayoutSenders, DerivedMaxima)
{
    CRcvLayout layout;
    FillComplex(layout, {SenderCard(0, 0, 2), SenderCard(0, 1, 0)});
    layout.ChangeSenderInfoV2(4);
    EXPECT_EQ(layout.GetMaxPortIndex(), 2);
    EXPECT_EQ(layout.GetMaxShowScIndex(), 1);
    ASSERT_TRUE(layout.SetBackupPort(0, 2, 9));
    ASSERT_TRUE(layout.SetBackupSender(1, 3));
    EXPECT_EQ(layout.GetMaxPortIndex(), 9);
    EXPECT_EQ(layout.GetMaxShowScIndex(), 3);
}

// One sender per card: the chain of sender 0 becomes one sender of one port per card.
TEST(RcvLayoutSenders, ResetRealMV260Layout)
{
    CRcvLayout layout;
    FillComplex(layout, {SenderCard(0, 0, 0), SenderCard(1, 0, 0), SenderCard(2, 0, 0)});
    layout.SetCurSender(2);
    layout.ResetRealMV260Layout();
    EXPECT_EQ(layout.GetSenderInfoCount(), 3);
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.GetPortCount(i), 1);
        EXPECT_EQ(+layout.GetRcvRegion(i)->senderIndex, i);
        EXPECT_EQ(+layout.GetRcvRegion(i)->index, 0);
    }
    EXPECT_EQ(layout.GetCurSender(), 0);
    layout.SetSimpleStyle(false);
    layout.ChangeTotalCount(0);
    layout.ResetRealMV260Layout();
    EXPECT_EQ(layout.GetSenderInfoCount(), 0);
}
