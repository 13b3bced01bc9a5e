// The layout write end to end: the card simulator program's chain of four
// cards behind its virtual adapter, the raw-Ethernet device set on it (the
// bare-adapter family), the layout writer over the set's own operation
// objects on a virtual clock. What the cards show is read back through the
// set (detection, registers, the stored layout) and from their state files
// once the simulator stopped.
#include "rcvpacket/RcvLayoutSendAndWriter.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "CardLayout.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvLayout.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kCards = 4;

// Four 64 x 32 cards of sender 0, port 0 in a 2 x 2 grid whose corner is
// (100, 50); card k has the output-offset bytes 7 k + i.
void FourCards(CRcvLayout& layout)
{
    layout.SetSimpleStyle(false);
    layout.ChangeSenderInfoV2(1);
    layout.ChangeSenderPort(1);
    layout.ChangeTotalCount(kCards);
    for (int k = 0; k < kCards; ++k) {
        SRcvRegionData r;
        r.index = int16_t(k);
        r.flags = RCV_REGION_INITED;
        r.x = uint16_t(100 + 64 * (k % 2));
        r.y = uint16_t(50 + 32 * (k / 2));
        r.width = 64;
        r.height = 32;
        for (int i = 0; i < 64; ++i)
            r.outputOffset[i] = uint8_t(7 * k + i);
        layout.SetRcvRegion(uint16_t(k), r);
    }
}

// Card k's area relative to the port's corner: x0, y0, x1, y1.
std::vector<unsigned> AreaOf(int k)
{
    const unsigned x0 = 64u * unsigned(k % 2);
    const unsigned y0 = 32u * unsigned(k / 2);
    return {x0, y0, x0 + 64, y0 + 32};
}

Bytes OffsetBytes(int k, int first, int count)
{
    Bytes out;
    for (int i = first; i < first + count; ++i)
        out.push_back(uint8_t(7 * k + i));
    return out;
}

Bytes LayoutBytes(const CRcvLayout& layout)
{
    Bytes out(size_t(layout.GetFileLength(true)));
    int length = int(out.size());
    if (layout.SaveToBufferEx(out.data(), length, true) != 0)
        return {};
    out.resize(size_t(length));
    return out;
}

class LayoutWriteOnSim : public ::testing::Test {
protected:
    void TearDown() override { clock.reset(); }

    bool Start(const std::string& name)
    {
        chain = name;
        if (!sim.Start(name, {"--cards=4"}) || !set.Open(name) || !set.ReceiverOP())
            return false;
        clock = std::make_unique<Clock>();
        writer = std::make_unique<CRcvLayoutSendAndWriter>(set.Set()->GetDeviceOP()->GetProcessorOP(),
                                                           set.ReceiverOP(), set.Set()->GetInfoObject(),
                                                           set.Set()->GetSetIO(), &table);
        return true;
    }
    int32_t Write(CRcvLayout& layout, bool sendOnly)
    {
        SProgressRange range;
        return writer->SendAndWriteLayout(&layout, &range, 1, false, sendOnly, true);
    }
    // Every card detected into the set's store.
    bool DetectAll()
    {
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = 16;
        return set.ReceiverOP()->DetectAll(-1, -1, block) == 0 && block.count == kCards;
    }
    void Finish(cardsim::SSimCard* cards)
    {
        writer.reset();
        set.Close();
        ASSERT_EQ(0, sim.Stop());
        for (int k = 0; k < kCards; ++k)
            ASSERT_TRUE(tqtest::LoadCardState(chain, k, cards[k])) << k;
    }

    struct Clock {
        Clock() : scoped(&virt) {}
        tq::VirtualClock virt;
        tq::ScopedClock scoped;
    };

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    std::string chain;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<CRcvLayoutSendAndWriter> writer;
};

} // namespace

// Protects the whole write: each card's next detection shows its entry of
// the area table as its area, its registers 2-43 and 146-177 hold its
// rectangle and output-offset bytes, and the layout its flash keeps loads
// into the layout that was sent.
TEST_F(LayoutWriteOnSim, CardsKeepTheLayout)
{
    ASSERT_TRUE(Start("layout"));
    CRcvLayout layout;
    FourCards(layout);
    ASSERT_EQ(0, Write(layout, false));
    EXPECT_FLOAT_EQ(1.0f, table.GetProgress(CRcvLayoutSendAndWriter::kOperationKind));

    ASSERT_TRUE(DetectAll());
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE(k);
        const SRcvCardRecord* r = set.ReceiverInfo()->FindReceiver(0, 0, k);
        ASSERT_NE(nullptr, r);
        const std::vector<unsigned> area = AreaOf(k);
        EXPECT_EQ(area[0], rcvcard::GetU32(*r, rcvcard::kX));
        EXPECT_EQ(area[1], rcvcard::GetU32(*r, rcvcard::kY));
        EXPECT_EQ(64u, rcvcard::GetU32(*r, rcvcard::kWidth));
        EXPECT_EQ(32u, rcvcard::GetU32(*r, rcvcard::kHeight));

        Bytes registers(200, 0xEE);
        ASSERT_EQ(0, set.ReceiverOP()->ReadRegisters(0, 0, k, 0, 200, registers.data()));
        Bytes rectangle;
        for (unsigned v : {area[0], area[1], area[2], area[3], 0u}) {
            rectangle.push_back(uint8_t(v >> 8));
            rectangle.push_back(uint8_t(v));
        }
        EXPECT_EQ(rectangle, Bytes(registers.begin() + 2, registers.begin() + 12));
        EXPECT_EQ(OffsetBytes(k, 0, 32), Bytes(registers.begin() + 12, registers.begin() + 44));
        EXPECT_EQ(OffsetBytes(k, 32, 32), Bytes(registers.begin() + 146, registers.begin() + 178));
    }

    Bytes buffer(65536, 0);
    int32_t length = int32_t(buffer.size());
    SStoredRecordBuffer stored{buffer.data(), &length};
    ASSERT_EQ(0, set.ReceiverOP()->ReadStoredLayout(0, 0, 0, &stored));
    ASSERT_GT(length, 0);
    CRcvLayout loaded;
    ASSERT_EQ(0, loaded.LoadFromBufferEx(buffer.data(), (unsigned long)length));
    EXPECT_EQ(LayoutBytes(layout), LayoutBytes(loaded));

    cardsim::SSimCard cards[kCards];
    Finish(cards);
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE(k);
        const uint8_t* r = cards[k].detect.bytes;
        const std::vector<unsigned> area = AreaOf(k);
        EXPECT_EQ(area, (std::vector<unsigned>{tq::LoadU16BE(r + 0x11), tq::LoadU16BE(r + 0x13),
                                               tq::LoadU16BE(r + 0x15), tq::LoadU16BE(r + 0x17)}));
        EXPECT_EQ(cards[0].ReadPage(cardflash::kLayoutRecordBlock << 8),
                  cards[k].ReadPage(cardflash::kLayoutRecordBlock << 8));
        EXPECT_TRUE(cardsim::OutputOffset(cards[k]).empty());
    }
}

// Protects the send-only write: the cards learn their areas and each keeps
// its 64 output-offset bytes, while registers and flash stay as they were.
TEST_F(LayoutWriteOnSim, SendOnlyStoresNothing)
{
    ASSERT_TRUE(Start("layoutsendonly"));
    CRcvLayout layout;
    FourCards(layout);
    ASSERT_EQ(0, Write(layout, true));

    cardsim::SSimCard cards[kCards];
    Finish(cards);
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE(k);
        const cardsim::SSimCard fresh = cardsim::MakeDefaultCard(chain, k, cardsim::SChainShape());
        EXPECT_EQ(OffsetBytes(k, 0, 64), cardsim::OutputOffset(cards[k]));
        EXPECT_TRUE(cards[k].registers == fresh.registers);
        EXPECT_TRUE(cards[k].flash == fresh.flash);
        const uint8_t* r = cards[k].detect.bytes;
        EXPECT_EQ(AreaOf(k), (std::vector<unsigned>{tq::LoadU16BE(r + 0x11), tq::LoadU16BE(r + 0x13),
                                                    tq::LoadU16BE(r + 0x15), tq::LoadU16BE(r + 0x17)}));
    }
}
