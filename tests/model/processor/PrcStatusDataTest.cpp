/*
 * Checks the changing state CPrcStatusData keeps for a processor: projects, temperatures, genlock,
 * transceivers, brightness and upgrade progress. Most setters return whether something changed, so
 * tests often make the same call twice and expect true, then false. Project entries must be listed
 * before one can become current, and upgrade targets must be set before their states are changed
 * or read. The last test runs several of these operations from four threads on one object.
 */
#include <ctime>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "processor/PrcStatusData.h"

namespace {
// Only Data1 varies, so Uuid(0) equals the null id, which stands for no project.
SUUID Uuid(uint8_t n)
{
    SUUID id;
    id.Data1 = n;
    return id;
}
SProjectInfo Project(uint8_t n, const char* name)
{
    SProjectInfo p;
    p.projectId = Uuid(n);
    p.projectName = name;
    return p;
}
// The text is not part of a target's identity: Target(1) finds the entry that was added as
// Target(1, "a").
SPrcUpgradeInfo Target(int32_t slot, const char* text = "")
{
    SPrcUpgradeInfo t;
    t.slot_number = slot;
    t.text1 = text;
    return t;
}
SPrcTemperature Reading(int32_t chip, double t)
{
    SPrcTemperature r;
    r.chip_index = chip;
    r.temp_valid = true;
    r.temperature = t;
    return r;
}
} // namespace

// A new status object.
TEST(PrcStatusData, Defaults)
{
    CPrcStatusData s;
    EXPECT_EQ(s.GetPrcName(), "Processor");
    EXPECT_TRUE(tq::IsNullGuid(s.GetCurProjectId()));
    EXPECT_EQ(s.GetNetworkParam().port, 9999);
    // Two limits share one 64-bit value, 2 in the low half and 30 in the high half.
    EXPECT_EQ(s.GetLogLimits() & 0xFFFFFFFFu, 2u);
    EXPECT_EQ(s.GetLogLimits() >> 32, 30u);
    EXPECT_EQ(s.GetCurGenlockSource().signalType, -1);
    EXPECT_EQ(s.GetCurGenlockSource().frameRate, 60.0);
    EXPECT_TRUE(s.IsUpgradeFinished());
    EXPECT_FALSE(s.SetPrcName("Processor"));
    EXPECT_TRUE(s.SetPrcName("Left wall"));
}

// Project entries: the current project is null or listed; adds and sets
// check the ids; lookups never insert.
TEST(PrcStatusData, ProjectRules)
{
    CPrcStatusData s;
    EXPECT_FALSE(s.SetCurProjectId(Uuid(1)));  // not listed
    EXPECT_FALSE(s.SetCurProjectId(SUUID()));  // already null
    // The key and the id inside the entry must agree; here they are 2 and 1.
    EXPECT_FALSE(s.AddProject(Uuid(2), Project(1, "A")));
    // Both ids agree here, but null cannot be a key because it already means that no project is
    // current.
    EXPECT_FALSE(s.AddProject(SUUID(), Project(0, "A")));
    EXPECT_TRUE(s.AddProject(Uuid(1), Project(1, "A")));
    EXPECT_FALSE(s.AddProject(Uuid(1), Project(1, "A")));
    EXPECT_TRUE(s.SetCurProjectId(Uuid(1)));
    EXPECT_FALSE(s.SetCurProjectId(Uuid(1)));
    EXPECT_TRUE(s.SetCurProjectId(SUUID()));

    const SProjectInfo b = Project(2, "B");
    // Unlike SetProjectName, this call adds an id that is not listed yet.
    EXPECT_TRUE(s.SetProjectInfo(Uuid(2), b));
    EXPECT_FALSE(s.SetProjectInfo(Uuid(2), b));
    EXPECT_FALSE(s.SetProjectInfo(Uuid(3), b));
    EXPECT_TRUE(s.SetProjectName(Uuid(2), "B2"));
    EXPECT_FALSE(s.SetProjectName(Uuid(2), "B2"));
    EXPECT_FALSE(s.SetProjectName(Uuid(9), "X"));
    s.SetProjectModifyTime(Uuid(2), SDateTime{2021, 2, 3, 9, 5, 7});
    EXPECT_EQ(s.GetProjectInfo(Uuid(2)).minute, 5);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // An unknown id yields a blank entry dated with the current local time. The tm fields count
    // years from 1900 and months from 0, hence the offsets below.
    const SProjectInfo unknown = s.GetProjectInfo(Uuid(9));
    EXPECT_TRUE(tq::IsNullGuid(unknown.projectId));
    EXPECT_EQ(unknown.year, local.tm_year + 1900);
    EXPECT_EQ(unknown.month, local.tm_mon + 1);
    std::map<SUUID, SProjectInfo> map;
    s.GetProjectMap(map);
    // Only ids 1 and 2 are there, so neither the rename nor the lookup of id 9 inserted an entry.
    EXPECT_EQ(map.size(), 2u);
    EXPECT_TRUE(s.RemoveProject(Uuid(1)));
    EXPECT_FALSE(s.RemoveProject(Uuid(1)));
}

// A new project's entry is added unless listed, and made current.
TEST(PrcStatusData, CreateProjectEntry)
{
    CPrcStatusData s;
    SNewProjectParam param;
    param.projectId = Uuid(4);
    param.projectName = "Show";
    param.fileSize = 77;
    EXPECT_TRUE(s.CreateProjectEntry(param));
    EXPECT_EQ(s.GetCurProjectId(), Uuid(4));
    EXPECT_EQ(s.GetProjectInfo(Uuid(4)).fileSize, 77);
    param.projectName = "Other";
    // Clears the current project so that the second call has something to change even though its
    // entry is already listed.
    s.SetCurProjectId(SUUID());
    EXPECT_TRUE(s.CreateProjectEntry(param));
    EXPECT_EQ(s.GetProjectInfo(Uuid(4)).projectName, "Show");  // the listed entry stays
    EXPECT_EQ(s.GetCurProjectId(), Uuid(4));
}

// Temperatures: an unknown target is not added; a change within 1e-6 is
// reported as none but stored.
TEST(PrcStatusData, Temperatures)
{
    CPrcStatusData s;
    s.SetTemperatures({Reading(0, 40.0), Reading(1, 41.0)});
    EXPECT_FALSE(s.UpdateTemperature(Reading(7, 50.0)));
    // Differs by 5e-7, under the 1e-6 limit. The exact comparison below shows the new value was
    // stored all the same, so slow drift is followed without being reported.
    EXPECT_FALSE(s.UpdateTemperature(Reading(0, 40.0000005)));
    std::vector<SPrcTemperature> list;
    s.GetTemperatures(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].temperature, 40.0000005);
    EXPECT_TRUE(s.UpdateTemperature(Reading(1, 42.0)));
    // Same temperature, so the validity flag alone must count as a change.
    SPrcTemperature invalid = Reading(1, 42.0);
    invalid.temp_valid = false;
    EXPECT_TRUE(s.UpdateTemperature(invalid));
}

// Genlock ignores the same-board index; transceivers and brightness maps
// report real changes only.
TEST(PrcStatusData, GenlockTransceiversBrightness)
{
    CPrcStatusData s;
    SGenlockInfo g;
    g.sameBoardIndex = 5;
    // Apart from the ignored index, g equals the initial source. Nothing is stored, so the index
    // still reads 0.
    EXPECT_FALSE(s.SetCurGenlockSource(g));
    EXPECT_EQ(s.GetCurGenlockSource().sameBoardIndex, 0);
    g.frameRate = 50.0;
    EXPECT_TRUE(s.SetCurGenlockSource(g));

    EXPECT_FALSE(s.SetTranscInfo({}));
    STranscInfo t;
    t.serdes.push_back(SSerDesInfo{1, 1, 2, 1, 3, 0, 0});
    EXPECT_TRUE(s.SetTranscInfo({t}));
    EXPECT_FALSE(s.SetTranscInfo({t}));
    // The comparison must reach into the nested serdes records, since one counter there is all
    // that differs.
    t.serdes[0].errored_pack = 1;
    EXPECT_TRUE(s.SetTranscInfo({t}));

    EXPECT_TRUE(s.SetCabinetMaxBrightMap({{1, 4000}}));
    EXPECT_FALSE(s.SetCabinetMaxBrightMap({{1, 4000}}));
    // Same size and same brightness under another key, so keys are compared as well as values.
    EXPECT_TRUE(s.SetCabinetMaxBrightMap({{2, 4000}}));
}

// Upgrade targets: known targets reset but report no change; the first of
// equal targets wins; selecting touches only changed targets.
TEST(PrcStatusData, UpgradeTargets)
{
    CPrcStatusData s;
    EXPECT_TRUE(s.SetUpgradeItems({Target(1, "a"), Target(2)}));
    EXPECT_TRUE(s.SetUpgradeItemState(Target(1), SUpgradeItemState{true, false, 50, 2}));
    EXPECT_FALSE(s.SetUpgradeItemState(Target(1), SUpgradeItemState{true, false, 50, 2}));
    EXPECT_FALSE(s.IsUpgradeFinished());
    // The same two targets in another order and with a new text count as the same set, so the
    // result is false, yet the progress of 50 set above is gone afterwards.
    EXPECT_FALSE(s.SetUpgradeItems({Target(2), Target(1, "renamed")}));
    // Filled with other values first, so that the default state read back must come from the call.
    SUpgradeItemState state{true, false, 9, 9};
    s.GetUpgradeItemState(Target(1), state);
    EXPECT_EQ(state, SUpgradeItemState());
    EXPECT_TRUE(s.SetUpgradeItems({Target(3, "first"), Target(3, "second"), Target(1)}));
    std::map<SPrcUpgradeInfo, SUpgradeItemState> items;
    s.GetUpgradeItems(items);
    ASSERT_EQ(items.size(), 2u);
    // The map is ordered and slot 3 sorts after slot 1, so the last entry is the merged target 3.
    EXPECT_EQ(items.rbegin()->first.text1, "first");

    s.SetUpgradeItemState(Target(1), SUpgradeItemState{true, true, 30, 1});
    s.SetUpgradeItemState(Target(3), SUpgradeItemState{false, true, 40, 1});
    // Target 1 is already selected and keeps its progress of 30; target 3 is newly selected, so
    // its 40 goes back to 0.
    s.SetAllUpgradeItemsSelected(true);
    s.GetUpgradeItems(items);
    EXPECT_EQ(items[Target(1)].progress, 30);  // already selected: kept
    EXPECT_EQ(items[Target(3)].progress, 0);
    EXPECT_TRUE(items[Target(3)].bSelected);
    s.SetAllUpgradeItemsFlag(false);
    s.ResetUpgradeProgress();
    s.GetUpgradeItems(items);
    EXPECT_FALSE(items[Target(1)].bFlag);
    EXPECT_EQ(items[Target(1)].progress, 0);
    // An unlisted target leaves the caller's state as it was, so callers must initialise it.
    SUpgradeItemState untouched{true, false, 7, 7};
    s.GetUpgradeItemState(Target(8), untouched);
    EXPECT_EQ(untouched.progress, 7);
    s.SetUpgradeFilePath("/x.bin");
    s.SetExtraValue(3);
    s.ClearPrcStatus();
    s.GetUpgradeItems(items);
    EXPECT_TRUE(items.empty());
    std::string path = "keep";
    s.GetUpgradeFilePath(path);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(s.GetExtraValue(), 0);
}

// Percent 100 marks the upgrade done once; state code 2 is taken once.
TEST(PrcStatusData, UpgradeProgressFlags)
{
    CPrcStatusData s;
    EXPECT_TRUE(s.SetUpgradePercent(100));
    EXPECT_TRUE(s.IsUpgradeDone());
    EXPECT_FALSE(s.SetUpgradePercent(100));
    // Returns true because reaching 100 had set the flag; the repeated 100 did not matter.
    EXPECT_TRUE(s.SetUpgradeDone(false));
    s.SetUpgradeState(SUpgradeState{1, 0, 0, 0, 0});
    // State code 1 does not raise the changed mark; code 2 below does, and taking the mark clears
    // it.
    EXPECT_FALSE(s.TakeUpgradeChanged());
    s.SetUpgradeState(SUpgradeState{2, 5, 0, 0, 0});
    EXPECT_TRUE(s.TakeUpgradeChanged());
    EXPECT_FALSE(s.TakeUpgradeChanged());
    EXPECT_EQ(s.GetUpgradeState().param1, 5);
    EXPECT_TRUE(s.SetUpgrading(true));
    EXPECT_FALSE(s.SetUpgrading(true));
    EXPECT_TRUE(s.SetTransferring(true));
    EXPECT_TRUE(s.IsTransferring() && s.IsUpgrading());
}

// Status operations from several threads at once (clean under the thread
// sanitizer).
TEST(PrcStatusData, ConcurrentUse)
{
    CPrcStatusData s;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&s, t] {
            for (int i = 0; i < 500; ++i) {
                // Cycles through 1 to 7, never 0, so each id is valid and all threads collide on
                // the same seven entries.
                const uint8_t n = static_cast<uint8_t>(1 + i % 7);
                s.SetProjectInfo(Uuid(n), Project(n, t % 2 ? "odd" : "even"));
                s.SetCurProjectId(Uuid(n));
                s.AppendHistoryLog("line");
                s.SetUpgradeItemState(Target(n), SUpgradeItemState{});
                // Results are ignored inside the threads, since they depend on how the calls
                // interleave.
                s.IsUpgradeFinished();
                s.GetProjectInfo(Uuid(n));
            }
        });
    }
    // The threads hold a reference to s, so all must end before the log is read and s is
    // destroyed.
    for (auto& th : threads)
        th.join();
    std::vector<std::string> log;
    s.GetHistoryLog(log);
    // 4 threads x 500 lines; an append lost to a race would leave fewer.
    EXPECT_EQ(log.size(), 2000u);
}
