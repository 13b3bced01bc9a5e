// Protects the pattern every report handler follows: an unknown processor
// changes nothing; a change on the current processor sends its event once,
// on another processor it is stored silently, a repeat sends none; while a
// status detection runs (status flag false) the flagged handlers store
// without events; the reference input is told for any processor.
#include <functional>

#include "TQHVNDevice/PrcStatusRecords.h"
#include "VelmoraTQModel/IBlackout.h"
#include "VelmoraTQModel/IFreeze.h"
#include "VelmoraTQModel/IGlobalColor.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/ITestPattern.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "ProtocolFixture.h"

namespace tqtest {
namespace {

// One handler: how to report value 0 or 1, and how to read it back.
struct SHandlerCase {
    const char* name;
    // The code expected at the observer when the value changes on the current processor.
    int event;
    // True when the handler holds its event back while the status flag is false.
    bool statusFlagged;
    // Value 0 has to differ from what a fresh model holds, because the first report of it is
    // expected to send the event.
    std::function<void(IHostCallBack&, const std::string&, int)> report;
    // Gives every value as a double, so flags, integers and rates can share one comparison.
    std::function<double(const CModelProcessor&)> read;
};

SGenlockInfo Genlock(int v)
{
    SGenlockInfo g;
    // Sources 1 and 2 stand for the values 0 and 1; the other fields keep their defaults, so only
    // the source makes the difference.
    g.source = 1 + v;
    return g;
}

std::vector<SPrcTranscInfo> Transceivers(int v)
{
    SPrcTranscInfo t;
    t.slot_number = 3 + v;
    return {t};
}

const std::vector<SHandlerCase>& Cases()
{
    // Switches are reported as v == 0, so value 0 turns them on: a fresh model is not frozen, and
    // reporting false first would be no change and send nothing. Numbers use a base plus v, such
    // as 50.0 and 51.0 for the frame rate.
    static const std::vector<SHandlerCase> cases = {
        {"frame rate", 19, false, [](IHostCallBack& s, const std::string& id, int v) { s.OnPrcVsyncFrameRate(id, 50.0 + v); },
         [](const CModelProcessor& p) { return p.Feature<IPrcBasicData>(tqiid::IPrcBasicData)->GetFrameRate(); }},
        {"name", 24, false, [](IHostCallBack& s, const std::string& id, int v) { s.OnPrcName(id, v ? "Wall B" : "Wall A"); },
         [](const CModelProcessor& p) {
             // "Wall B" reads as 1 and any other name as 0.
             return double(p.Feature<IPrcStatusData>(tqiid::IPrcStatusData)->GetPrcName() == "Wall B");
         }},
        {"freeze", 14, true, [](IHostCallBack& s, const std::string& id, int v) { s.OnPrcScrFreeze(id, v == 0); },
         [](const CModelProcessor& p) { return double(p.Feature<IFreeze>(tqiid::IFreeze)->GetFreeze()); }},
        {"blackout", 15, true, [](IHostCallBack& s, const std::string& id, int v) { s.OnPrcScrBlackout(id, v == 0); },
         [](const CModelProcessor& p) { return double(p.Feature<IBlackout>(tqiid::IBlackout)->GetBlackout()); }},
        {"test pattern on", 13, true,
         [](IHostCallBack& s, const std::string& id, int v) { s.OnPrcTestPatternEnable(id, v == 0); },
         [](const CModelProcessor& p) {
             return double(p.Feature<ITestPattern>(tqiid::ITestPattern)->GetTestPatternEnable());
         }},
        {"test pattern type", 13, true,
         [](IHostCallBack& s, const std::string& id, int v) { s.OnPrcTestPatternType(id, 5 + v); },
         [](const CModelProcessor& p) {
             return double(p.Feature<ITestPattern>(tqiid::ITestPattern)->GetTestPatternType());
         }},
        {"other software", 1, true,
         [](IHostCallBack& s, const std::string& id, int v) { s.OnPrcExistOtherSoftwareConnect(id, v == 0); },
         [](const CModelProcessor& p) {
             return double(p.Feature<IPrcStatusData>(tqiid::IPrcStatusData)->IsOtherSoftwareConnected());
         }},
        {"current genlock", 17, true,
         [](IHostCallBack& s, const std::string& id, int v) { s.OnPrcCurGenlockSource(id, Genlock(v)); },
         [](const CModelProcessor& p) {
             return double(p.Feature<IPrcStatusData>(tqiid::IPrcStatusData)->GetCurGenlockSource().source);
         }},
        {"cabinet brightness", 17, true,
         [](IHostCallBack& s, const std::string& id, int v) {
             s.OnPrcCabinetRealMaxBright(id, {{7u, 800 + v}});
         },
         [](const CModelProcessor& p) {
             std::map<int32_t, int32_t> map;
             p.Feature<IPrcStatusData>(tqiid::IPrcStatusData)->GetCabinetMaxBrightMap(map);
             // The count check keeps operator[] from inserting a 0 for a missing key; a missing
             // entry reads as -1, which neither 800 nor 801 can match.
             return map.count(7) ? double(map[7]) : -1.0;
         }},
        {"transceivers", 52, true,
         [](IHostCallBack& s, const std::string& id, int v) { s.OnPrcTranscInfo(id, Transceivers(v)); },
         [](const CModelProcessor& p) {
             std::vector<STranscInfo> list;
             p.Feature<IPrcStatusData>(tqiid::IPrcStatusData)->GetTranscInfo(list);
             // Slot 3 or 4 when stored, -1 when the list is empty.
             return list.empty() ? -1.0 : double(list[0].slot_number);
         }},
        {"brightness", 16, false, [](IHostCallBack& s, const std::string& id, int v) { s.OnCurPrjBright(id, 40 + v); },
         [](const CModelProcessor& p) {
             return double(p.Feature<IGlobalColor>(tqiid::IGlobalColor)->GetGlobalBrightness());
         }},
        {"colour temperature", 16, false,
         [](IHostCallBack& s, const std::string& id, int v) { s.OnCurPrjColorTemperature(id, 5000 + v); },
         [](const CModelProcessor& p) {
             return double(p.Feature<IGlobalColor>(tqiid::IGlobalColor)->GetGlobalColorTemperature());
         }},
        {"project genlock", 17, false,
         [](IHostCallBack& s, const std::string& id, int v) { s.OnCurPrjGenlock(id, Genlock(v)); },
         [](const CModelProcessor& p) {
             return double(p.Feature<INetwork>(tqiid::INetwork)->GetGenlockSource().source);
         }},
    };
    return cases;
}

class HandlerPatternTest : public ProtocolFixture {};

TEST_F(HandlerPatternTest, CurrentOtherUnknownAndRepeat)
{
    for (const SHandlerCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CModelProcessor current;  // selected alone: the current processor
        // Both processors are made anew for each case, so values stored by the previous handler
        // cannot turn a change into a repeat.
        CModelProcessor other(8192, 2160, false);
        // Drops whatever was recorded while the models were set up, so the counts below come from
        // the reports alone.
        observer.Clear();

        // A new id belongs to no listed processor, so the report has nowhere to be stored.
        c.report(Sink(), Text(tq::NewGuid()), 0);
        EXPECT_TRUE(Events().empty());

        c.report(Sink(), Text(current.Id()), 0);
        // The case names no expected number; what the current processor reads after value 0
        // becomes the yardstick for the other one.
        const double first = c.read(current);
        EXPECT_EQ(Events(), (std::vector<int>{c.event}));
        c.report(Sink(), Text(current.Id()), 0);
        // The count is cumulative: it is still the single event of the first report.
        EXPECT_EQ(Events().size(), 1u);

        c.report(Sink(), Text(other.Id()), 0);
        // The other processor must store the same value although no event tells of it.
        EXPECT_EQ(c.read(other), first);
        c.report(Sink(), Text(other.Id()), 1);
        // Value 1 must read differently, which also shows that the reader really follows the
        // report.
        EXPECT_NE(c.read(other), first);
        EXPECT_EQ(Events().size(), 1u);
    }
}

TEST_F(HandlerPatternTest, StatusDetectionStoresFlaggedValuesSilently)
{
    for (const SHandlerCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CModelProcessor current;
        observer.Clear();
        // From here to the switch back, reports count as answers of a running status detection.
        Sink().SetStatusFlag(false);
        c.report(Sink(), Text(current.Id()), 0);
        const double stored = c.read(current);
        Sink().SetStatusFlag(true);
        // Freeze, for example, leaves 0 events here, while the frame rate, which ignores the flag,
        // leaves 1.
        EXPECT_EQ(Events().size(), c.statusFlagged ? 0u : 1u);
        // The same value as a notification afterwards is no change.
        c.report(Sink(), Text(current.Id()), 0);
        EXPECT_EQ(c.read(current), stored);
        // The held-back event is not made up for later: the repeat is compared with the value
        // stored during detection, so freeze stays at 0 events and the frame rate at 1.
        EXPECT_EQ(Events().size(), c.statusFlagged ? 0u : 1u);
    }
}

TEST_F(HandlerPatternTest, MalformedIdentityTextChangesNothing)
{
    CModelProcessor current;
    const std::string text = Text(current.Id());
    // One text is cut to 20 characters, one is no id at all, and one is a valid id with a
    // character too many, which a parser reading only the front part would accept.
    for (const std::string& bad : {text.substr(0, 20), std::string("not a processor"), text + "X"}) {
        // Reports true because a fresh model is not frozen, so a report that got through would
        // show.
        Sink().OnPrcScrFreeze(bad, true);
        Sink().OnPrcName(bad, "renamed");
    }
    EXPECT_FALSE(current.Feature<IFreeze>(tqiid::IFreeze)->GetFreeze());
    EXPECT_NE(current.Feature<IPrcStatusData>(tqiid::IPrcStatusData)->GetPrcName(), "renamed");
    EXPECT_TRUE(Events().empty());
}

TEST_F(HandlerPatternTest, ReferenceInputIsToldForAnyProcessor)
{
    CModelProcessor current;
    CModelProcessor other(8192, 2160, false);
    SReferenceInInfo reference;
    reference.bConnected = true;
    reference.dFrameRate = 60.0;
    Sink().OnPrcReferenceIn(Text(other.Id()), reference);
    // The same record a second time is no change, so one event 17 remains although neither report
    // concerns the current processor.
    Sink().OnPrcReferenceIn(Text(other.Id()), reference);
    EXPECT_EQ(Events(), (std::vector<int>{17}));
    EXPECT_TRUE(other.Feature<IInputSignal>(tqiid::IInputSignal)->GetReferenceIn().bConnected);
}

TEST_F(HandlerPatternTest, RenameReachesTheListForAnyProcessor)
{
    CModelProcessor current;
    CModelProcessor other(8192, 2160, false);
    Sink().OnPrcName(Text(other.Id()), "Lobby");
    SProcessorNode node;
    ASSERT_TRUE(g_pPrcListData->GetProcessor(other.QId(), node));
    EXPECT_EQ(node.name, QStringLiteral("Lobby"));
    // The list takes the new name, yet event 24 stays away because the renamed processor is not
    // the current one.
    EXPECT_TRUE(Events().empty());
}

TEST_F(HandlerPatternTest, DisconnectionOfAnOnlineProcessorOnce)
{
    CModelProcessor current;
    CModelProcessor other(8192, 2160, false);
    // The events depend on the step from online to offline, so the processor has to be online
    // first.
    g_pPrcListData->SetProcessorOnline(other.QId(), true);
    Sink().OnPrcDisconnected(Text(other.Id()));
    auto* status = other.Feature<IPrcStatusData>(tqiid::IPrcStatusData);
    EXPECT_EQ(status->GetUpgradeState().code, 8);
    EXPECT_TRUE(status->IsUpgradeDone());
    EXPECT_FALSE(g_pPrcListData->IsProcessorOnline(other.QId()));
    // Both events arrive in this order even though the processor is not the current one.
    EXPECT_EQ(Events(), (std::vector<int>{50, 1}));

    // Now it is already offline, so the second report adds nothing to the two events.
    Sink().OnPrcDisconnected(Text(other.Id()));
    EXPECT_EQ(Events(), (std::vector<int>{50, 1}));
}

TEST_F(HandlerPatternTest, OutputPortsGiveTheProcessorAPortIndex)
{
    CModelProcessor current;
    SPortStatusInfo port;
    port.sPortMask = SOutputMask{1, 2, 0, 0};
    // Starts from -1, so the 0 read afterwards can only come from the port report.
    runtime.SetCurOutputPortIndexOf(current.QId(), -1);
    Sink().OnPrcOutputPorts(Text(current.Id()), {port});
    EXPECT_EQ(runtime.GetCurOutputPortIndexOf(current.QId()), 0);
    EXPECT_TRUE(Events().empty());
}

} // namespace
} // namespace tqtest
