// Protects the shapes every feature operation of the processor-other
// control shares, one table over every setter: without a current device
// nothing is sent; a current-processor setter sends to the current
// processor, stores the caller's value once accepted and tells its event
// once, tells nobody for an equal value or a refusal; a selection-wide
// setter acts on the online selected processors (those with a current
// project where the member asks for one), goes on past a processor that
// refuses and tells its event once; the members that send before they look
// for their feature still send to a device object without it. The getters
// read what the setters stored and answer their defaults without a
// processor.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "PrcOtherScene.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/ITestPattern.h"
#include "VelmoraTQModel/PackedValue.h"

namespace {

using tqtest::CModelProcessor;
using tqtest::CPrcOtherScene;
using tqtest::Text;

// The kind decides which tests a row goes through: Current rows run in the tests for the current
// processor, the other two in the selection tests, where they differ only in whether a processor
// with its project closed is a target.
enum class EKind { Current, Selection, SelectionWithProject };

// One row of the table. The tests call set on the control, then check the recorded commands, the
// events and held, which reads the model directly. A new row needs a value in set that differs
// from what a fresh scene holds, since the tests expect the first accepted call to change the held
// text.
struct SMember {
    const char* name;
    // The name the device records, which can differ from the member's: SetFreeze sends
    // SetPrcFreezeout. Two rows may share one, as SetTestPatternMode and SetTestPatternIndex do,
    // which causes no mix-up because each row gets its own scene.
    const char* command;
    const char* iid;  // the feature the member stores into
    EKind kind;
    // The member looks for its feature before it sends.
    bool looksFirst;
    // The code the observer receives on a change. Rows that store into the same feature carry the
    // same code, for example 17 for each INetwork row.
    int event;
    // Where it needs a record it holds a copy, because the locals of Members() are gone by the
    // time a test calls it.
    std::function<void(CProcessorOtherControl&)> set;
    // What the model holds for the member on one processor.
    std::function<std::string(CPrcOtherScene&, const CModelProcessor&)> held;
    // What the member's getter answers.
    std::function<std::string(CProcessorOtherControl&)> get;
};

using C = CProcessorOtherControl&;
using S = CPrcOtherScene&;
using P = const CModelProcessor&;

// Goes through the scene's Model, which asks the real registry, so a feature hidden from the
// control can still be inspected. The readers below dereference the result, so a row must name a
// feature these processors have.
ITestPattern* Pattern(S s, P p) { return s.Model<ITestPattern>(p, tqiid::ITestPattern); }
INetwork* Network(S s, P p) { return s.Model<INetwork>(p, tqiid::INetwork); }
std::string Flag(bool on) { return on ? "on" : "off"; }

std::vector<SMember> Members()
{
    const EKind cur = EKind::Current;
    const EKind sel = EKind::Selection;
    const EKind proj = EKind::SelectionWithProject;
    // These values must differ from the model's starting values, or the change checks would see
    // equal text before and after the setter.
    const STestPatternFormat format{3, false};
    const STestPatternAdjustment adjustment{10, 20, 3};
    const STestPatternColor color{100, 200, 300, 0};
    const SGenlockSource genlock{2, 1, 3, 0, 1, 4, 59.94};
    const SPhaseOffset phase{1, 0.5, 2.5, 3, 4};
    const SFramerateMulti multi{4, 2, 3};
    FrameInfoArray frames;
    // Only the entry at index 2 is filled. Text prints each entry in turn, so this one change is
    // enough to show.
    frames[2] = SFrameInfo{1, 5, 6, 7, 8, 9, 128};
    S3DInfo threeD;
    threeD.eType = 2;
    threeD.inputs.push_back(S3DInput{1, 3, 0, 1, 2, 4});
    threeD.P0 = 2;
    SShutterSync shutter;
    shutter.eMode = 1;
    shutter.dShutterAngle = 90.0;
    const SVirtualPixels pixels{1, 2, 3, 4};
    const QImage picture = tqtest::Picture(16, qRgb(200, 30, 60));

    // Prints the whole feature rather than the one field a setter changes, so a stray write to
    // another field of a processor that should be left alone also fails the comparison with its
    // earlier text.
    auto patternText = [](S s, P p) {
        ITestPattern* t = Pattern(s, p);
        return Flag(t->GetTestPatternEnable()) + " index " + std::to_string(t->GetTestPatternType()) + " format " +
               std::to_string(t->GetTestpatternFormat()) + " adjust " + Text(t->GetAdjustment()) + " colour " +
               Text(t->GetCustomColor()) + " picture " + std::to_string(t->GetTestPatternPictureSize()) + ' ' +
               t->GetTestPatternPictureDigest();
    };
    auto blackoutText = [](S s, P p) {
        auto* b = s.Model<IBlackout>(p, tqiid::IBlackout);
        return Flag(b->GetBlackout()) + " fade " + std::to_string(b->GetBlackoutFadeTime());
    };
    // Turns a reader of INetwork into the signature held needs. The reader is copied into the
    // returned lambda, because the temporary passed in does not outlive the building of the table.
    auto network = [](auto read) { return [read](S s, P p) { return read(*Network(s, p)); }; };
    // The flag after the kind is looksFirst. It is true for ImportPicture and SetFrameImage among
    // the current rows, and for SetTestPatternMode, SetTestPatternIndex, SetBlackout and
    // SetShutterSyncMode among the selection rows. Moving the feature lookup before or after the
    // send in a setter means changing its flag here.
    return {
        {"SetTestPatternMode", "SetPrcTestpattern", tqiid::ITestPattern, sel, true, 13,
         [](C c) { c.SetTestPatternMode(true); }, patternText, [](C c) { return Flag(c.GetTestPatternMode()); }},
        {"SetTestpatternFormat", "SetTestpatternFormat", tqiid::ITestPattern, cur, false, 13,
         [=](C c) { c.SetTestpatternFormat(format); }, patternText,
         [](C c) { return Text(c.GetTestpatternFormat()); }},
        {"SetAdjustment", "SetAdjustment", tqiid::ITestPattern, cur, false, 13,
         [=](C c) { c.SetAdjustment(adjustment); }, patternText, [](C c) { return Text(c.GetAdjustment()); }},
        {"SetCustomColor", "SetCustomColor", tqiid::ITestPattern, cur, false, 13,
         [=](C c) { c.SetCustomColor(color); }, patternText, [](C c) { return Text(c.GetCustomColor()); }},
        {"SetTestPatternIndex", "SetPrcTestpattern", tqiid::ITestPattern, sel, true, 13,
         [](C c) { c.SetTestPatternIndex(5); }, patternText,
         [](C c) { return std::to_string(c.GetTestPatternIndex()); }},
        {"ImportPicture", "ImportPicture", tqiid::ITestPattern, cur, true, 13,
         [=](C c) { c.ImportPicture(picture); }, patternText,
         [](C c) { return std::to_string(c.GetTestPatternPictureBytes().size()); }},
        {"SetBlackout", "SetPrcBlackout", tqiid::IBlackout, sel, true, 15, [](C c) { c.SetBlackout(true); },
         blackoutText, [](C c) { return Flag(c.GetBlackout()); }},
        {"SetBlackoutFadeTime", "SetBlackoutFadeTime", tqiid::IBlackout, cur, false, 15,
         [](C c) { c.SetBlackoutFadeTime(1.25); }, blackoutText,
         [](C c) { return std::to_string(c.GetBlackoutFadeTime()); }},
        {"SetFreeze", "SetPrcFreezeout", tqiid::IFreeze, sel, false, 14, [](C c) { c.SetFreeze(true); },
         [](S s, P p) { return Flag(s.Model<IFreeze>(p, tqiid::IFreeze)->GetFreeze()); },
         [](C c) { return Flag(c.GetFreeze()); }},
        {"SetVideoNetworkBitDepth", "SetVideoNetworkBitDepth", tqiid::INetwork, proj, false, 17,
         [](C c) { c.SetVideoNetworkBitDepth(2); },
         network([](INetwork& n) { return std::to_string(n.GetVideoNetworkBitDepth()); }),
         [](C c) { return std::to_string(c.GetVideoNetworkBitDepth()); }},
        {"SetAdditionalVideoDelay", "SetAdditionalVideoDelay", tqiid::INetwork, cur, false, 17,
         [](C c) { c.SetAdditionalVideoDelay(12); },
         network([](INetwork& n) { return std::to_string(n.GetAdditionalVideoDelay()); }),
         [](C c) { return std::to_string(c.GetAdditionalVideoDelay()); }},
        {"SetGenlockSource", "SetGenlockSource", tqiid::INetwork, cur, false, 17,
         [=](C c) { c.SetGenlockSource(genlock); }, network([](INetwork& n) { return Text(n.GetGenlockSource()); }),
         [](C c) { return Text(c.GetGenlockSource()); }},
        {"SetGenLockFrameMulti", "SetGenLockFrameMulti", tqiid::INetwork, cur, false, 17,
         [](C c) { c.SetGenLockFrameMulti(3); },
         network([](INetwork& n) { return std::to_string(n.GetGenLockFrameMulti()); }),
         [](C c) { return std::to_string(c.GetGenLockFrameMulti()); }},
        {"SetPhaseOffset", "SetPhaseOffset", tqiid::INetwork, cur, false, 17, [=](C c) { c.SetPhaseOffset(phase); },
         network([](INetwork& n) { return Text(n.GetPhaseOffset()); }), [](C c) { return Text(c.GetPhaseOffset()); }},
        {"SetFramerateMulti", "SetFramerateMulti", tqiid::INetwork, cur, false, 17,
         [=](C c) { c.SetFramerateMulti(multi); }, network([](INetwork& n) { return Text(n.GetFramerateMulti()); }),
         [](C c) { return Text(c.GetFramerateMulti()); }},
        {"SetFrameMultiplexing", "SetFrameMultiplexing", tqiid::INetwork, cur, false, 17,
         [=](C c) { c.SetFrameMultiplexing(frames); },
         network([](INetwork& n) { return Text(n.GetFrameMultiplexing()); }),
         [](C c) { return Text(c.GetFrameMultiplexing()); }},
        {"SetFrameImage", "SetFrameImage", tqiid::INetwork, cur, true, 17,
         [=](C c) { c.SetFrameImage(3, picture); },
         network([](INetwork& n) { return std::to_string(n.GetFrameImageSize(3)) + ' ' + n.GetFrameImageDigest(3); }),
         [](C c) { return std::to_string(c.GetFrameImageBytes(3).size()); }},
        {"Set3DInfo", "Set3DInfo", tqiid::INetwork, cur, false, 17, [=](C c) { c.Set3DInfo(threeD); },
         network([](INetwork& n) { return Text(n.Get3DInfo()); }), [](C c) { return Text(c.Get3DInfo()); }},
        {"SetShutterSync", "SetShuttersync", tqiid::INetwork, proj, false, 17,
         [=](C c) { c.SetShutterSync(shutter); }, network([](INetwork& n) { return Text(n.GetShutterSync()); }),
         [](C c) { return Text(c.GetShutterSync()); }},
        {"SetShutterSyncMode", "SetShuttersync", tqiid::INetwork, proj, true, 17,
         [](C c) { c.SetShutterSyncMode(3); }, network([](INetwork& n) { return Text(n.GetShutterSync()); }),
         [](C c) { return Text(c.GetShutterSync()); }},
        {"SetLowLatency", "SetLowLatency", tqiid::INetwork, cur, false, 17, [](C c) { c.SetLowLatency(true); },
         network([](INetwork& n) { return Flag(n.GetLowLatency()); }), [](C c) { return Flag(c.GetLowLatency()); }},
        {"SetVirtualPixels", "SetVirtualPixels", tqiid::INetwork, cur, false, 17,
         [=](C c) { c.SetVirtualPixels(pixels); }, network([](INetwork& n) { return Text(n.GetVirtualPixels()); }),
         [](C c) { return Text(c.GetVirtualPixels()); }},
        {"SetForbiddenVSyncSwitch", "SetForbiddenVSyncSwitch", tqiid::IFailover, cur, false, 18,
         [](C c) { c.SetForbiddenVSyncSwitch(true); },
         [](S s, P p) { return Flag(s.Model<IFailover>(p, tqiid::IFailover)->GetForbiddenVSyncSwitch()); },
         [](C c) { return Flag(c.GetForbiddenVSyncSwitch()); }},
    };
}

// What the model holds for the member on each of the three processors.
std::vector<std::string> HeldAll(const SMember& m, S s)
{
    // The order is fixed, so the tests can use index 0 for the first processor, 1 for the second
    // and 2 for the third.
    return {m.held(s, s.first), m.held(s, s.second), m.held(s, s.third)};
}

// Builds the expected side of a comparison with Targets, so the order given here is the order in
// which the commands must go out.
std::vector<SUUID> Ids(std::initializer_list<const CModelProcessor*> processors)
{
    std::vector<SUUID> ids;
    for (const CModelProcessor* p : processors)
        ids.push_back(p->Id());
    return ids;
}

TEST(PrcOtherShapes, WithoutACurrentDeviceNothingIsSentOrStored)
{
    for (const SMember& m : Members()) {
        SCOPED_TRACE(m.name);
        CPrcOtherScene s;
        s.SelectAll();
        const auto before = HeldAll(m, s);
        // Takes the device away while the selection and the model stay as they were. HeldAll still
        // works afterwards, because it reads the model and not the device.
        s.device.manager.SetCurrentSet(nullptr);
        m.set(s.control);
        EXPECT_TRUE(s.device.pelorin.Calls().empty());
        EXPECT_EQ(HeldAll(m, s), before);
        EXPECT_TRUE(s.observer.Codes().empty());
    }
}

TEST(PrcOtherShapes, CurrentProcessorSettersStoreOnceAcceptedAndTellOnChange)
{
    for (const SMember& m : Members()) {
        if (m.kind != EKind::Current)
            continue;
        SCOPED_TRACE(m.name);
        // A new scene for each row keeps the calls, events and stored values of one member out of
        // the next. It starts with the first processor selected alone, which makes that one
        // current.
        CPrcOtherScene s;
        const auto before = HeldAll(m, s);

        // Refused: sent to the current processor, nothing stored or told.
        s.device.pelorin.SetResult(m.command, -1);
        // A result of -1 counts as a refusal. The setter has to wait for the answer before it
        // stores, otherwise the model would hold a value the processor turned down.
        m.set(s.control);
        EXPECT_EQ(s.Targets(m.command), Ids({&s.first}));
        EXPECT_EQ(HeldAll(m, s), before);
        EXPECT_TRUE(s.observer.Codes().empty());

        // Accepted: stored on the current processor alone, told once, read back.
        s.device.pelorin.SetResult(m.command, 0);
        m.set(s.control);
        const auto after = HeldAll(m, s);
        EXPECT_NE(after[0], before[0]);
        EXPECT_EQ(after[1], before[1]);
        EXPECT_EQ(after[2], before[2]);
        // The observer was not cleared after the refused call, so exactly one code covers both
        // calls.
        EXPECT_EQ(s.observer.Codes(), std::vector<int>{m.event});
        EXPECT_NE(m.get(s.control), "");

        // The same value again: sent, nobody told.
        m.set(s.control);
        // Three sends: the refused one, the accepted one and this repeat. An equal value
        // suppresses the event but not the command.
        EXPECT_EQ(s.device.pelorin.CountOf(m.command), 3u);
        EXPECT_EQ(HeldAll(m, s), after);
        EXPECT_EQ(s.observer.Codes(), std::vector<int>{m.event});
    }
}

TEST(PrcOtherShapes, CurrentProcessorSettersWithoutTheProcessorOrItsFeatureStoreNothing)
{
    for (const SMember& m : Members()) {
        if (m.kind != EKind::Current)
            continue;
        SCOPED_TRACE(m.name);
        CPrcOtherScene s;
        const auto before = HeldAll(m, s);
        // Two selected: no processor is current. The members that look for
        // their feature first send nothing; the others have sent already.
        tqtest::SelectProcessors({&s.first, &s.second});
        m.set(s.control);
        EXPECT_EQ(s.device.pelorin.CountOf(m.command), m.looksFirst ? 0u : 1u);
        // The current processor's device object without the feature: the same.
        tqtest::SelectProcessors({&s.first});
        // From here the processor is current again, but the control's lookup of this one feature
        // fails.
        s.Hide(s.first, m.iid);
        m.set(s.control);
        // The count runs over both halves of the test, as the calls are not cleared in between:
        // SetAdjustment goes from 1 to 2, while ImportPicture stays at 0.
        EXPECT_EQ(s.device.pelorin.CountOf(m.command), m.looksFirst ? 0u : 2u);
        // Reads past the hiding, so it also shows that the hidden feature object itself was not
        // written.
        EXPECT_EQ(HeldAll(m, s), before);
        EXPECT_TRUE(s.observer.Codes().empty());
    }
}

TEST(PrcOtherShapes, SelectionSettersActOnOnlineProcessorsWithAProjectWhereAsked)
{
    for (const SMember& m : Members()) {
        if (m.kind == EKind::Current)
            continue;
        SCOPED_TRACE(m.name);
        CPrcOtherScene s;
        s.SelectAll();
        // Gives each processor its own state: the first is online with a project, the second
        // offline, the third online without a project. SetFreeze therefore reaches the first and
        // the third, SetShutterSync the first alone.
        s.SetOnline(s.second, false);
        s.CloseProject(s.third);
        const auto before = HeldAll(m, s);
        m.set(s.control);
        const bool thirdToo = m.kind == EKind::Selection;
        EXPECT_EQ(s.Targets(m.command), thirdToo ? Ids({&s.first, &s.third}) : Ids({&s.first}));
        const auto after = HeldAll(m, s);
        EXPECT_NE(after[0], before[0]);
        EXPECT_EQ(after[1], before[1]);
        // The third processor's text must change exactly when it is a target, so one line covers
        // both kinds.
        EXPECT_EQ(after[2] != before[2], thirdToo);
        EXPECT_EQ(s.observer.Codes(), std::vector<int>{m.event});
    }
}

TEST(PrcOtherShapes, SelectionSettersGoOnPastARefusalAndTellOnce)
{
    for (const SMember& m : Members()) {
        if (m.kind == EKind::Current)
            continue;
        SCOPED_TRACE(m.name);
        CPrcOtherScene s;
        s.SelectAll();
        const auto before = HeldAll(m, s);
        // One result for each send, in selection order: the first accepts, the second refuses, the
        // third accepts. A setter that stopped at the -1 would leave the third unchanged and fail
        // below.
        s.device.pelorin.QueueResults(m.command, {0, -1, 0});
        m.set(s.control);
        EXPECT_EQ(s.Targets(m.command), Ids({&s.first, &s.second, &s.third}));
        const auto after = HeldAll(m, s);
        EXPECT_NE(after[0], before[0]);
        EXPECT_EQ(after[1], before[1]);
        EXPECT_NE(after[2], before[2]);
        // Two processors changed, yet one code is expected: the event belongs to the call of the
        // setter, not to each processor.
        EXPECT_EQ(s.observer.Codes(), std::vector<int>{m.event});

        // Every processor refusing: nobody told.
        s.observer.Clear();
        s.device.pelorin.SetResult(m.command, -1);
        m.set(s.control);
        EXPECT_TRUE(s.observer.Codes().empty());

        // The same value again, accepted: sent to all three, nobody told
        // where nothing changed (the second takes it now).
        s.device.pelorin.SetResult(m.command, 0);
        // Drops the calls of the earlier rounds, so that Targets lists this one alone.
        s.device.pelorin.ClearCalls();
        m.set(s.control);
        EXPECT_EQ(s.Targets(m.command), Ids({&s.first, &s.second, &s.third}));
        // The first and third have held the value since the first round and the second takes it
        // here, so one event is due. The earlier event was removed by the Clear above.
        EXPECT_EQ(s.observer.Codes(), std::vector<int>{m.event});
        // Now all three hold the value. The observer is not cleared in between, so a list that
        // still has one code shows that this call told nobody.
        m.set(s.control);
        EXPECT_EQ(s.observer.Codes(), std::vector<int>{m.event});
    }
}

TEST(PrcOtherShapes, SelectionSettersSendFirstOnlyWhereTheMemberSaysSo)
{
    for (const SMember& m : Members()) {
        if (m.kind == EKind::Current)
            continue;
        SCOPED_TRACE(m.name);
        CPrcOtherScene s;
        s.SelectAll();
        s.Hide(s.second, m.iid);
        m.set(s.control);
        // SetShutterSyncMode and the two test-pattern switches fill the rest of their command from
        // the processor's stored values, so without the feature there is nothing to build it from
        // and the second processor is skipped. SetFreeze needs no stored value to send and reaches
        // all three.
        EXPECT_EQ(s.Targets(m.command), m.looksFirst ? Ids({&s.first, &s.third}) : Ids({&s.first, &s.second, &s.third}));
        EXPECT_EQ(s.observer.Codes(), std::vector<int>{m.event});
    }
}

// The processor reports some switches back at once, on the link's thread,
// so its report may store the value in the model before the setter does:
// the setter still tells its event once, and nobody is told when the value
// was held before the command.
TEST(PrcOtherShapes, SelectionSettersTellAChangeTheProcessorsReportStoredFirst)
{
    // Pairs a setter with the model write that a processor's own report would make, so report must
    // store the same value that set sends.
    struct SReported {
        const char* name;
        const char* command;
        int event;
        std::function<void(CProcessorOtherControl&)> set;
        // What the processor's report stores in the model.
        std::function<void(CPrcOtherScene&, const CModelProcessor&)> report;
    };
    const std::vector<SReported> cases = {
        {"SetBlackout", "SetPrcBlackout", 15, [](C c) { c.SetBlackout(true); },
         [](S s, P p) { s.Model<IBlackout>(p, tqiid::IBlackout)->SetBlackout(true); }},
        {"SetFreeze", "SetPrcFreezeout", 14, [](C c) { c.SetFreeze(true); },
         [](S s, P p) { s.Model<IFreeze>(p, tqiid::IFreeze)->SetFreeze(true); }},
        {"SetTestPatternMode", "SetPrcTestpattern", 13, [](C c) { c.SetTestPatternMode(true); },
         [](S s, P p) { Pattern(s, p)->SetTestPatternEnable(true); }},
        {"SetTestPatternIndex", "SetPrcTestpattern", 13, [](C c) { c.SetTestPatternIndex(5); },
         [](S s, P p) { Pattern(s, p)->SetTestPatternType(5); }},
    };
    for (const SReported& r : cases) {
        SCOPED_TRACE(r.name);
        CPrcOtherScene s;
        s.SelectAll();
        // The hook runs while the command is being sent and writes to all three processors, so the
        // second and third can hold the new value before their own turn comes. A setter that
        // looked at the old value only after sending would find it equal everywhere and tell
        // nobody.
        s.device.pelorin.OnCall(r.command, [&] {
            for (const CModelProcessor* p : {&s.first, &s.second, &s.third})
                r.report(s, *p);
        });
        r.set(s.control);
        // Finding the value already in the model does not stop the sends to the remaining
        // processors.
        EXPECT_EQ(s.device.pelorin.CountOf(r.command), 3u);
        EXPECT_EQ(s.observer.Codes(), std::vector<int>{r.event});
        s.observer.Clear();
        // This time each processor held the value before the first command, so there is no change
        // to tell even though the commands go out again.
        r.set(s.control);
        EXPECT_TRUE(s.observer.Codes().empty());
    }
}

TEST(PrcOtherShapes, GettersReadWhatTheCurrentProcessorHolds)
{
    for (const SMember& m : Members()) {
        SCOPED_TRACE(m.name);
        // With the first processor selected alone, it is both the current processor and the whole
        // selection, so the same steps serve every kind of row. For the two picture members the
        // answer compared is a byte count.
        CPrcOtherScene s;
        const std::string before = m.get(s.control);
        m.set(s.control);
        EXPECT_NE(m.get(s.control), before);
    }
}

} // namespace
