// Protects the receiver and output-port controls against the real
// simulator program: the cards the simulator reports reach the model and
// the control counts and lists them; beacon, on-screen display and
// calibration mode sent for the cabinets at (port 0, card 0) and (port 1,
// card 1), and a cable-error clear of port 1, reach exactly those cards
// (the simulator's state file), and what the simulator then reports of its
// cards, stored by the device callbacks, agrees with what the control
// recorded in the model.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "SimulatorFixture.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "outputport/OutputPortControl.h"
#include "receiver/ReceiverControl.h"
#include "support/control/RecordingObserver.h"

namespace {

using tqtest::WaitFor;

constexpr int kCardWaitMs = 5000;
// The simulator's cards: two on each of its first two ports.
constexpr int32_t kCardsPerPort = 2;
constexpr int32_t kCards = 4;

QJsonArray SimCards(const std::string& file)
{
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly))
        return QJsonArray();
    return QJsonDocument::fromJson(f.readAll()).object()["receivers"].toObject()["cards"].toArray();
}

// A simulated card's cabinet id: the processor's identity with its last
// four bytes CA B1 <port> <card>.
QUuid CardCabinet(const GUID& processor, int32_t port, int32_t card)
{
    GUID id = processor;
    id.Data4[4] = 0xCA;
    id.Data4[5] = 0xB1;
    id.Data4[6] = uint8_t(port);
    id.Data4[7] = uint8_t(card);
    return ToQUuid(id);
}

class ReceiverEndToEnd : public tqtest::CSimulatorFixture {
protected:
    void SetUp() override
    {
        tqtest::CSimulatorFixture::SetUp();
        if (HasFatalFailure())
            return;
        g_pOutputPortControl = &ports;
        receivers.Attach(&observer);
    }
    void TearDown() override
    {
        receivers.Detach(&observer);
        g_pOutputPortControl = nullptr;
        tqtest::CSimulatorFixture::TearDown();
    }
    // A request the simulator answers after everything it sent before.
    void Barrier() { ASSERT_EQ(op->DetectPrcTranscInfo(id), 0); }
    // The cabinet of a simulated card, placed in the model's layout.
    QUuid Place(int32_t port, int32_t card)
    {
        SCabinetInfo cabinet;
        cabinet.id = ToGuid(CardCabinet(id, port, card));
        cabinet.PortIndex = port;
        cabinet.LayoutIndex = card;
        cabinet.PositonX = 128 * card;
        cabinet.PositonY = 128 * port;
        cabinet.Width = cabinet.Height = 128;
        Layout()->AddCabinet(cabinet);
        return ToQUuid(cabinet.id);
    }
    SReceiverStatus Card(int32_t port, int32_t card)
    {
        SReceiverStatus status;
        EXPECT_TRUE(receivers.GetRcvInfo(port, card, status)) << "card " << port << '.' << card;
        return status;
    }

    COutputPortControl ports;
    CReceiverControl receivers;
    tqtest::CRecordingObserver observer;
};

TEST_F(ReceiverEndToEnd, CardCommandsReachTheSimulatorsCardsAndItsReportsAgree)
{
    // The cards as the simulator reports them.
    ASSERT_EQ(op->DetectPrcRcvStatus(id), 0);
    ASSERT_TRUE(WaitFor([&] { return receivers.GetRcvCount(-1) == kCards; }, kCardWaitMs));
    RcvStatusQList list;
    EXPECT_EQ(receivers.GetRcvList(list), kCards);
    EXPECT_EQ(receivers.GetRcvCount(0), kCardsPerPort);
    EXPECT_EQ(receivers.GetRcvCount(1), kCardsPerPort);
    EXPECT_EQ(receivers.GetRcvCount(2), 0);
    for (const SReceiverStatus& card : list)
        EXPECT_FALSE(card.bBeaconEnable || card.bOSDEnable || card.eRcvCaliMode != enCaliOff);

    const QUuid first = Place(0, 0);
    const QUuid last = Place(1, 1);
    receivers.SetBeaconEnable({first, last}, true);
    receivers.SetOSDEnable(first, 0, 0, true);
    receivers.SetRcvCalibration(last, 1, 1, enRcvBrightCali);
    receivers.ClearCableError(-1, 1);
    // The simulator's change reports race the control's own record of a
    // change, so a command whose report came first finds nothing to tell:
    // only receiver events, at most one a command (the cable-error clear
    // always tells).
    const std::vector<int> codes = observer.Codes();
    EXPECT_GE(codes.size(), 1u);
    EXPECT_LE(codes.size(), 4u);
    for (int code : codes)
        EXPECT_EQ(code, 27);

    // The simulator's cards, in port-then-card order.
    QJsonArray cards;
    auto card = [&](int32_t port, int32_t index) { return cards[port * kCardsPerPort + index].toObject(); };
    EXPECT_TRUE(WaitFor(
        [&] {
            cards = SimCards(StateFile(id));
            return cards.size() == kCards && card(0, 0)["osdEnable"].toBool() &&
                   card(1, 1)["calibration"].toInt() == 1 && card(1, 1)["errorsCleared"].toBool();
        },
        kCardWaitMs));
    ASSERT_EQ(cards.size(), kCards);
    const bool beacons[kCards] = {true, false, false, true};
    const bool cleared[kCards] = {false, false, true, true};
    for (int32_t c = 0; c < kCards; ++c) {
        SCOPED_TRACE(c);
        const QJsonObject kept = cards[c].toObject();
        EXPECT_EQ(kept["beacon"].toBool(), beacons[c]);
        EXPECT_EQ(kept["osdEnable"].toBool(), c == 0);
        EXPECT_EQ(kept["calibration"].toInt(), c == 3 ? 1 : 0);
        EXPECT_EQ(kept["errorsCleared"].toBool(), cleared[c]);
    }

    // What the simulator reported of its cards, stored by the device
    // callbacks, is what the control recorded: after its change
    // notifications, and again after a full report.
    auto agree = [&] {
        for (int32_t c = 0; c < kCards; ++c) {
            SCOPED_TRACE(c);
            const SReceiverStatus status = Card(c / kCardsPerPort, c % kCardsPerPort);
            EXPECT_EQ(status.bBeaconEnable, beacons[c]);
            EXPECT_EQ(status.bOSDEnable, c == 0);
            EXPECT_EQ(status.eRcvCaliMode, c == 3 ? enRcvBrightCali : enCaliOff);
            if (cleared[c]) {
                EXPECT_EQ(status.uiErrorFrameCount, 0u);
            }
        }
    };
    Barrier();
    agree();
    ASSERT_EQ(op->DetectPrcRcvStatus(id), 0);
    Barrier();
    EXPECT_EQ(receivers.GetRcvCount(-1), kCards);
    agree();
}

} // namespace
