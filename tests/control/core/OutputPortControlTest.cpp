// Protects the output-port control: the load of a port from the bounding
// rectangle of its cabinets (line bytes, pixel and byte budgets, the
// bit-depth constants of both codes, the frame-rate floor, a port rate of
// 0 giving 0), the board load and the rounded-up average; the port and
// fibre queries with their defaults; and the changes, which go to the
// processor first and reach the model and the observers only once taken.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "PortScene.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "TQHVNDevice/ResultCodes.h"

namespace {

using tqtest::CPortScene;

// The last call of that command (the cabinet control's deletions follow it).
const tqtest::SRecordedCall* LastOf(const std::vector<tqtest::SRecordedCall>& calls, const std::string& name)
{
    for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
        if (call->name == name)
            return &*call;
    }
    return nullptr;
}

// The load formula in its steps: the worked examples (at 1 Gbit/s, 60 Hz).
TEST(PortLoad, TermsFollowTheLineBytesAndTheSmallerBudget)
{
    struct Case {
        int32_t width, height;
        double rate, frameRate;
        int32_t code;
        int64_t lineBytes;
        double pixelLines, byteLines;
        int32_t load;
    };
    const Case cases[] = {
        {128, 128, 1.0, 60.0, 0, 451, 5120.0, 4573.17, 2},      // one cabinet, 8 bits
        {128, 128, 1.0, 60.0, 1, 579, 5120.0, 3562.18, 3},      // 10 bits
        {128, 128, 1.0, 60.0, 2, 707, 5120.0, 2917.26, 4},      // 12 bits
        {1000, 500, 1.0, 60.0, 0, 3169, 655.36, 650.84, 76},    // the byte budget is the smaller
        {1000, 500, 1.0, 60.0, 1, 4169, 655.36, 494.72, 101},   // past full load
        {994, 100, 1.0, 60.0, 0, 3100, 659.32, 665.32, 15},     // whole packets: the pixel budget is smaller
        {128, 128, 1.0, 20.0, 0, 451, 5120.0, 4573.17, 2},      // 20 Hz counts as 60
        {128, 128, 1.0, 0.0, 0, 451, 5120.0, 4573.17, 2},
        {128, 128, 1.0, 30.0, 0, 451, 10240.0, 9146.34, 1},     // 30 Hz: twice the budgets
        {128, 128, 5.0, 60.0, 7, 451, 25600.0, 22865.85, 0},    // an unknown code takes 8 bits
        {128, 128, 0.0, 60.0, 0, 0, 0.0, 0.0, 0},               // a port rate of 0: no load
        {128, 128, -1.0, 60.0, 0, 0, 0.0, 0.0, 0},
        {0, 128, 1.0, 60.0, 0, 0, 0.0, 0.0, 0},                 // nothing wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " rate " << c.rate << " at "
                                        << c.frameRate << " Hz, code " << c.code);
        const tqctl::SPortLoadTerms t = tqctl::PortLoadTerms(c.width, c.height, c.rate, c.frameRate, c.code);
        EXPECT_EQ(t.lineBytes, c.lineBytes);
        EXPECT_NEAR(t.pixelLines, c.pixelLines, 0.01);
        EXPECT_NEAR(t.byteLines, c.byteLines, 0.01);
        EXPECT_EQ(t.load, c.load);
    }
}

// The load of the scene's ports: the union of a port's cabinets, the
// model's bit depth (default 10 bits) and frame rate.
TEST(PortLoad, PortsAndBoardsOfTheModel)
{
    CPortScene s;
    s.AddCabinet(0, 0, 0, 0, 128, 128);
    EXPECT_EQ(s.ports.GetPortLoad(0), 3);  // the model's default depth, 10 bits
    s.SetDepthCode(0);
    EXPECT_EQ(s.ports.GetPortLoad(0), 2);
    s.SetFrameRate(20.0);
    EXPECT_EQ(s.ports.GetPortLoad(0), 2);
    s.SetFrameRate(60.0);
    EXPECT_EQ(s.ports.GetPortLoadOf(s.processor.QId(), 0), 2);
    EXPECT_EQ(s.ports.GetPortLoad(2), 0);  // no cabinets
    EXPECT_EQ(s.ports.GetPortLoad(9), 0);  // no such port

    // Two cabinets covering 1000 x 500 (a gap between them counts).
    s.AddCabinet(1, 0, 0, 0, 400, 300);
    s.AddCabinet(1, 1, 600, 200, 400, 300);
    EXPECT_EQ(s.ports.GetPortCabinetRect(1), QRect(0, 0, 1000, 500));
    EXPECT_EQ(s.ports.GetPortLoad(1), 76);
    s.SetDepthCode(1);
    EXPECT_EQ(s.ports.GetPortLoad(1), 101);
    s.SetDepthCode(0);
    // A negative port: every port's cabinets (here port 1's rectangle holds
    // port 0's), at the rate of a port the model does not hold.
    EXPECT_EQ(s.ports.GetPortLoad(-1), 76);

    // A port's own rate: twice the rate, about half the load.
    std::vector<SOutputPortInfo> ports = CPortScene::Ports();
    ports[1].dTransmitRate = 2.0;
    s.output->SetOutputPortList(ports);
    EXPECT_EQ(s.ports.GetPortLoad(1), 38);
    EXPECT_EQ(s.ports.GetPortLoad(-1), 76);

    // Board load: half the sum over the board's type-134 ports (2 + 38 +
    // port 3's 0); other boards and board indexes have none.
    EXPECT_EQ(s.ports.GetBoardLoad(SBoardMask{1, 134, 0}), 20);
    EXPECT_EQ(s.ports.GetBoardLoadOf(s.processor.QId(), SBoardMask{1, 134, 0}), 20);
    EXPECT_EQ(s.ports.GetBoardLoad(SBoardMask{1, 134, 1}), 0);
    EXPECT_EQ(s.ports.GetBoardLoad(SBoardMask{2, 5, 0}), 0);
    EXPECT_EQ(s.ports.GetBoardLoad(SBoardMask{2, 134, 0}), 0);  // no type-134 port in slot 2

    // A rate of 0 on a port with cabinets: no load, not an undefined quotient.
    ports[1].dTransmitRate = 0.0;
    s.output->SetOutputPortList(ports);
    EXPECT_EQ(s.ports.GetPortLoad(1), 0);
}

// The mean of all ports' loads, rounded up past a millionth.
TEST(PortLoad, AverageIsRoundedUp)
{
    struct Case {
        int32_t firstHeight, secondHeight;  // 128 wide, 8 bits: 458 lines load 10, 504 load 11
        int32_t loads[2];
        int32_t average;
    };
    const Case cases[] = {{458, 504, {10, 11}, 11}, {458, 458, {10, 10}, 10}, {0, 0, {0, 0}, 0}};
    for (const Case& c : cases) {
        CPortScene s;
        s.SetDepthCode(0);
        s.output->SetOutputPortList({CPortScene::Ports()[0], CPortScene::Ports()[1]});
        if (c.firstHeight)
            s.AddCabinet(0, 0, 0, 0, 128, c.firstHeight);
        if (c.secondHeight)
            s.AddCabinet(1, 0, 200, 0, 128, c.secondHeight);
        EXPECT_EQ(s.ports.GetPortLoad(0), c.loads[0]);
        EXPECT_EQ(s.ports.GetPortLoad(1), c.loads[1]);
        EXPECT_EQ(s.ports.GetAveragePortLoad(), c.average);
    }
    CPortScene s;
    s.output->SetOutputPortList({});
    EXPECT_EQ(s.ports.GetAveragePortLoad(), 0);  // no ports
}

TEST(OutputPortQueries, PortsAndFibresAsTheModelHoldsThem)
{
    CPortScene s;
    EXPECT_EQ(s.ports.GetPortCount(), 4);
    EXPECT_EQ(s.ports.GetPortCountOf(s.processor.QId()), 4);
    EXPECT_EQ(s.ports.GetPortCountOf(QUuid::createUuid()), 0);
    EXPECT_EQ(s.ports.GetFiberCount(), 2);
    // By number: in mask order, slot first.
    EXPECT_EQ(s.ports.GetPortMaskAt(2), CPortScene::Mask(1, 134, 2, 3));
    EXPECT_EQ(s.ports.GetPortMaskAt(3), CPortScene::Mask(2, 5, 0, 2));
    EXPECT_EQ(s.ports.GetPortMaskAt(4), SOutputMask());
    EXPECT_EQ(s.ports.GetPortMaskAtOf(s.processor.QId(), 1), CPortScene::Mask(1, 134, 1, 1));
    EXPECT_EQ(s.ports.GetPortMask(3), CPortScene::Mask(1, 134, 2, 3));
    EXPECT_EQ(s.ports.GetPortMask(7), CPortScene::Mask(1, 134, 3, 7));  // a fixed backup port
    EXPECT_EQ(s.ports.GetPortMaskOf(s.processor.QId(), 5), SOutputMask());

    // A fixed backup port reads as its primary's record.
    EXPECT_EQ(s.ports.GetOutputPortInfo(7).sPortMask, CPortScene::Mask(1, 134, 2, 3));
    EXPECT_EQ(s.ports.GetOutputPortInfoOf(s.processor.QId(), 2).sPortMask, CPortScene::Mask(2, 5, 0, 2));
    EXPECT_EQ(s.ports.GetOutputPortInfo(5).sPortMask, SOutputMask());
    EXPECT_EQ(s.ports.GetOutputPortInfo(5).dTransmitRate, 1.0);

    bool isBackup = true;
    SOutputMask primary = CPortScene::Mask(9, 9, 9, 9);
    s.ports.GetFixedBackupPrimary(7, isBackup, primary);
    EXPECT_TRUE(isBackup);
    EXPECT_EQ(primary, CPortScene::Mask(1, 134, 2, 3));
    s.ports.GetFixedBackupPrimary(2, isBackup, primary);  // backs nobody
    EXPECT_FALSE(isBackup);
    EXPECT_EQ(primary.globalPortIndex, -1);
    EXPECT_TRUE(s.ports.HasFixedBackupPort());

    // Fibres: by global index; fibre 4 is a fixed backup and has no record of its own.
    EXPECT_EQ(s.ports.GetFiberPortInfo(1).ports.size(), 1u);
    EXPECT_EQ(s.ports.GetFiberPortInfo(4).sFiberMask, SOutputMask());
    std::vector<SFiberPortInfo> reversed = CPortScene::Fibers();
    reversed[0].sFiberMask = CPortScene::Mask(2, 60, 0, 5);  // first by mask, last by index
    s.output->SetFiberPortList(reversed);
    FiberPortQList list{SFiberPortInfo()};
    s.ports.GetFiberPortList(list);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].sFiberMask.globalPortIndex, 1);
    EXPECT_EQ(list[1].sFiberMask.globalPortIndex, 5);
    EXPECT_EQ(s.ports.GetFiberCount(), 6);

    // Without a current processor: the defaults.
    tqtest::SelectProcessors({});
    EXPECT_EQ(s.ports.GetPortCount(), 0);
    EXPECT_EQ(s.ports.GetFiberCount(), 0);
    EXPECT_EQ(s.ports.GetPortMask(3), SOutputMask());
    EXPECT_FALSE(s.ports.HasFixedBackupPort());
    EXPECT_FALSE(s.ports.GetNetworkPortColor(0).isValid());
    EXPECT_TRUE(s.ports.GetPortCabinetRect(-1).isNull());
    EXPECT_EQ(s.ports.GetPortLoad(0), 0);
    s.ports.GetFiberPortList(list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(OutputPortQueries, ColoursOrderBackupsAndCabinetRectangles)
{
    CPortScene s;
    EXPECT_EQ(s.ports.GetNetworkPortColor(0), QColor(193, 203, 206, 255));
    std::vector<SOutputPortInfo> ports = CPortScene::Ports();
    ports[1].sColor = SPortColor{1, 2, 3, 4};
    ports[2].sColor = SPortColor{0, 256, 0, 255};
    ports[3].sColor = SPortColor{0, 0, -1, 255};
    ports[0].NetworkPortOrder = true;
    ports[2].PortBackup = true;
    s.output->SetOutputPortList(ports);
    EXPECT_EQ(s.ports.GetNetworkPortColor(1), QColor(1, 2, 3, 4));
    EXPECT_FALSE(s.ports.GetNetworkPortColor(2).isValid());
    EXPECT_FALSE(s.ports.GetNetworkPortColor(3).isValid());
    EXPECT_TRUE(s.ports.GetNetworkPortOrder(0));
    EXPECT_FALSE(s.ports.GetNetworkPortOrder(1));

    // Fail-over roles 1 and 2 hide the backup flag unless told to ignore them.
    for (int32_t role : {0, 1, 2, 3}) {
        SCOPED_TRACE(role);
        s.SetFailOverRole(role);
        EXPECT_EQ(s.ports.IsBackupPort(2, false), role != 1 && role != 2);
        EXPECT_TRUE(s.ports.IsBackupPort(2, true));
        EXPECT_FALSE(s.ports.IsBackupPort(1, true));
    }

    s.AddCabinet(0, 0, 10, 20, 100, 50);
    s.AddCabinet(2, 0, 500, 500, 10, 10);
    EXPECT_EQ(s.ports.GetPortCabinetRect(0), QRect(QPoint(10, 20), QPoint(109, 69)));
    EXPECT_EQ(s.ports.GetPortCabinetRect(-1), QRect(QPoint(10, 20), QPoint(509, 509)));
    EXPECT_TRUE(s.ports.GetPortCabinetRect(1).isNull());
}

TEST(OutputPortChanges, ColourAndOrderGoToTheProcessorFirst)
{
    CPortScene s;
    auto& pelorin = s.device.pelorin;
    pelorin.QueueResults("SetNetworkPortColor", {-3});
    EXPECT_FALSE(s.ports.SetNetworkPortColor(1, QColor(10, 20, 30, 40)));
    EXPECT_EQ(s.ports.GetNetworkPortColor(1), QColor(193, 203, 206, 255));
    EXPECT_TRUE(s.observer.Codes().empty());

    EXPECT_TRUE(s.ports.SetNetworkPortColor(1, QColor(10, 20, 30, 40)));
    EXPECT_EQ(s.ports.GetNetworkPortColor(1), QColor(10, 20, 30, 40));
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{19});
    // The same colour: sent, true, nobody told.
    EXPECT_TRUE(s.ports.SetNetworkPortColor(1, QColor(10, 20, 30, 40)));
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{19});
    // A port the model does not hold: sent, but false.
    EXPECT_FALSE(s.ports.SetNetworkPortColor(6, QColor(1, 1, 1)));
    const auto calls = pelorin.Calls();
    ASSERT_EQ(calls.size(), 4u);
    const auto* last = calls[2].Args<GUID, SPrcPortColor>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::get<0>(*last), s.processor.Id());
    const SPrcPortColor& sent = std::get<1>(*last);
    EXPECT_EQ((std::vector<int32_t>{sent.globalPortIndex, sent.red, sent.green, sent.blue, sent.alpha}),
              (std::vector<int32_t>{1, 10, 20, 30, 40}));

    // The order flag: the processor's result unchanged, the model left to
    // the processor's report.
    pelorin.ClearCalls();
    pelorin.QueueResults("SetNetworkPortOrder", {-7, 5});
    EXPECT_EQ(s.ports.SetNetworkPortOrder(2, true), -7);
    EXPECT_EQ(s.ports.SetNetworkPortOrder(2, true), 5);
    EXPECT_FALSE(s.ports.GetNetworkPortOrder(2));
    const auto orderCalls = pelorin.Calls();
    const auto* order = orderCalls.at(1).Args<GUID, SPrcPortOrder>();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(std::get<1>(*order).globalPortIndex, 2);
    EXPECT_TRUE(std::get<1>(*order).enable);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{19});

    // Without a current device nothing is sent.
    pelorin.ClearCalls();
    s.device.manager.SetCurrentSet(nullptr);
    EXPECT_FALSE(s.ports.SetNetworkPortColor(1, QColor(1, 1, 1)));
    EXPECT_EQ(s.ports.SetNetworkPortOrder(1, true), int32_t(E_FAIL));
    EXPECT_FALSE(s.ports.SetPortBackups({{1, 0}}, true));
    s.ports.SetFiberBackups({{1, 0}}, true);
    EXPECT_TRUE(pelorin.Calls().empty());
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{19});
}

// The cabinets of a port whose backup relation changed are deleted without
// the cabinet control's own event; then events 4 and 19, always.
TEST(OutputPortChanges, BackupsDeleteTheCabinetsOfChangedPorts)
{
    CPortScene s;
    auto& pelorin = s.device.pelorin;
    std::vector<SOutputPortInfo> ports = CPortScene::Ports();
    ports[3].PortBackup = true;
    ports[3].sPrimaryMask = CPortScene::Mask(1, 134, 0, 0);
    s.output->SetOutputPortList(ports);
    for (int32_t port : {0, 1, 2, 3})
        s.AddCabinet(port, 0, 200 * port, 0, 100, 100);

    pelorin.QueueResults("SetNetportBackup", {-1});
    EXPECT_FALSE(s.ports.SetPortBackups({{3, 0}, {1, 0}}, true));
    EXPECT_FALSE(s.ports.IsBackupPort(1, true));
    EXPECT_TRUE(s.observer.Codes().empty());

    EXPECT_TRUE(s.ports.SetPortBackups({{3, 0}, {1, 0}}, true));
    auto calls = pelorin.Calls();
    ASSERT_NE(LastOf(calls, "SetNetportBackup"), nullptr);
    const auto* sent = LastOf(calls, "SetNetportBackup")->Args<GUID, std::vector<SPrcPortBackup>>();
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ(std::get<1>(*sent).size(), 2u);
    EXPECT_EQ(std::get<1>(*sent)[0].globalIndex, 1);  // ascending
    EXPECT_TRUE(std::get<1>(*sent)[0].isBackup);
    EXPECT_EQ(std::get<1>(*sent)[0].primaryIndex, 0);
    EXPECT_EQ(std::get<1>(*sent)[1].globalIndex, 3);
    EXPECT_TRUE(s.ports.IsBackupPort(1, true));
    EXPECT_EQ(s.output->GetPortPrimary(CPortScene::Mask(1, 134, 1, 1)), CPortScene::Mask(1, 134, 0, 0));
    // Port 1 changed and lost its cabinets; port 3 already backed port 0.
    EXPECT_EQ(s.cabinets.GetCabinetCountOfPort(1), 0);
    EXPECT_EQ(s.cabinets.GetCabinetCountOfPort(3), 1);
    EXPECT_EQ(s.cabinets.GetCabinetCountOfPort(0), 1);
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{4, 19}));
    EXPECT_TRUE(s.cabinetObserver.Codes().empty());

    // Taking the relation back: the primary becomes the default mask.
    s.observer.Clear();
    EXPECT_TRUE(s.ports.SetPortBackups({{3, 2}}, false));
    EXPECT_FALSE(s.ports.IsBackupPort(3, true));
    EXPECT_EQ(s.output->GetPortPrimary(CPortScene::Mask(1, 134, 2, 3)), SOutputMask());
    EXPECT_EQ(s.cabinets.GetCabinetCountOfPort(3), 0);
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{4, 19}));

    // Fibres: the cabinets of every port the changed fibre carries.
    s.observer.Clear();
    EXPECT_EQ(s.cabinets.GetCabinetCountOfPort(2), 1);
    s.ports.SetFiberBackups({{1, 0}}, true);
    calls = pelorin.Calls();
    ASSERT_NE(LastOf(calls, "SetFiberBackup"), nullptr);
    const auto* fibres = LastOf(calls, "SetFiberBackup")->Args<GUID, std::vector<SPrcPortBackup>>();
    ASSERT_NE(fibres, nullptr);
    ASSERT_EQ(std::get<1>(*fibres).size(), 1u);
    EXPECT_EQ(std::get<1>(*fibres)[0].globalIndex, 1);
    EXPECT_EQ(s.cabinets.GetCabinetCountOfPort(2), 0);
    EXPECT_EQ(s.cabinets.GetCabinetCountOfPort(0), 1);
    EXPECT_TRUE(s.output->IsFiberBackup(CPortScene::Mask(3, 60, 1, 1)));
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{4, 19}));
    // The same relation again: nothing deleted, the events all the same.
    s.AddCabinet(2, 0, 400, 0, 100, 100);
    s.ports.SetFiberBackups({{1, 0}}, true);
    EXPECT_EQ(s.cabinets.GetCabinetCountOfPort(2), 1);
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{4, 19, 4, 19}));
    EXPECT_TRUE(s.cabinetObserver.Codes().empty());
}

} // namespace
