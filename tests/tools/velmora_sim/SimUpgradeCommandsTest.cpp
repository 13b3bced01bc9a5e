// The simulator's boards and firmware upgrade: the firmware records and the
// packs of an imported file describe the same chips; a selection reports
// each chip in turn with status 2 while it upgrades, paced by the clock; the
// progress query follows the clock; the new versions show and are kept;
// bad selections change nothing.
#include "SimProcessor.h"
#include "SimTestSupport.h"
#include "SimUpgradeCommands.h"

#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace velmorasim;

namespace {

// Delays and clock readings below are written in terms of this per-chip time and handed in as
// arguments, so no test has to sleep.
constexpr int64_t kStep = CSimUpgradeCommands::kChipUpgradeMs;

template <class M>
std::vector<uint8_t> Bytes(const M& m)
{
    std::string s;
    m.SerializeToString(&s);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Hands the encoded message to Handle with `now` as the clock and drops the log. An id that Handle
// does not take gives an empty optional, which equals no result code, so comparing with kOpOk
// fails for it too.
template <class M>
std::optional<int32_t> Command(CSimUpgradeCommands& u, uint32_t id, const M& m, int64_t now, SHandled& out)
{
    std::vector<std::string> log;
    // Kept in a named vector so that the pointer and the size given to Handle belong to the same
    // buffer, which lives until the call returns.
    const std::vector<uint8_t> b = Bytes(m);
    return u.Handle(id, b.data(), b.size(), now, out, log);
}

PrcStatuSet::CAskForUpgradePackAns Packs(CSimUpgradeCommands& u)
{
    PrcStatuSet::CAskForUpgradePack ask;
    // An element of a repeated field is written even when it is 0, so the request is not an empty
    // message.
    ask.add_reserve(0);
    SHandled out;
    EXPECT_EQ(Command(u, 0x020901, ask, 0, out), kOpOk);
    PrcStatuSet::CAskForUpgradePackAns a;
    EXPECT_TRUE(a.ParseFromArray(out.payload.data(), int(out.payload.size())));
    return a;
}

// ASSERT_EQ returns from this helper alone: after a failed import the calling test still runs on.
// The contents are placeholder text, and `out` hands the import's notifications to the caller.
void Import(CSimUpgradeCommands& u, SHandled& out)
{
    PrcStatuSet::CImportPrcUpgradeFile file;
    file.set_file_type(0);
    file.add_file_datas("image");
    ASSERT_EQ(Command(u, 0x020900, file, 0, out), kOpOk);
}

// Copies the chip's five identifying fields; its type and index go into the program fields. The
// returned entry still belongs to `m`, so a caller can spoil one field of an otherwise valid
// selection.
PrcStatuSet::SUpgradeChipInfo* AddChip(PrcStatuSet::CPrcUpgradeSelect& m, const SSimChip& c)
{
    PrcStatuSet::SUpgradeChipInfo* e = m.add_select_items();
    e->set_slot_number(c.slot);
    e->set_board_type(c.boardType);
    e->set_board_index(c.boardIndex);
    e->set_program_type(c.chipType);
    e->set_program_index(c.chipIndex);
    return e;
}

} // namespace

TEST(SimUpgrade, PacksOfAnImportedFileDescribeTheBoards)
{
    CSimUpgradeCommands u;
    // Asking before an import is no error: Packs expects kOpOk, and the list is just empty.
    EXPECT_EQ(Packs(u).program_infos_size(), 0);

    SHandled imported;
    Import(u, imported);
    ASSERT_EQ(imported.notifications.size(), 3u);
    ResponseFrame::CTaskProgress done;
    const SNotification& last = imported.notifications.back();
    ASSERT_TRUE(done.ParseFromArray(last.payload.data(), int(last.payload.size())));
    EXPECT_EQ(done.task_type(), 1);
    EXPECT_EQ(done.cur_status(), CSimUpgradeCommands::kImportDone);
    // The closing notification carries the number of packs, the same 5 that the query returns
    // below.
    EXPECT_EQ(done.add_param_1(), 5);

    // One pack per kind of chip (the two output boards share one), named
    // after the chip, one minor version up.
    const PrcStatuSet::CAskForUpgradePackAns packs = Packs(u);
    ASSERT_EQ(packs.program_infos_size(), 5);
    for (const PrcStatuSet::SUpgradeProgram& p : packs.program_infos()) {
        int matches = 0;
        for (const SSimChip& c : u.Chips()) {
            // The board index is left out of the comparison, which lets one pack match both output
            // boards.
            if (c.boardType != p.board_type() || c.chipType != p.program_type() ||
                c.chipIndex != p.program_index() || c.name != p.pcb_version())
                continue;
            ++matches;
            EXPECT_EQ(p.main_version(), c.major);
            EXPECT_EQ(p.sub_version(), c.minor + 1);
        }
        // Four packs match one chip and the type 128 pack matches two: 4 + 2 = 6, the number of
        // firmware records expected below.
        EXPECT_EQ(matches, p.board_type() == 128 ? 2 : 1) << p.pcb_version();
    }

    DetectAnswer::AnswerDetectBasicInfo info;
    u.FillFirmware(info, 0);
    ASSERT_EQ(info.firmware_infos_size(), 6);
    EXPECT_EQ(info.firmware_infos(0).board_type(), 240);
    EXPECT_EQ(info.firmware_infos(0).chip_type(), 2);
    EXPECT_EQ(info.firmware_infos(0).pcb_version(), "RK3568");
    EXPECT_EQ(info.firmware_infos(5).same_board_index(), 1);
}

TEST(SimUpgrade, SelectedChipsReportInTurnWhileTheClockRuns)
{
    CSimUpgradeCommands u;
    SHandled ignored;
    Import(u, ignored);
    // Copied by value before the upgrade, so the old minor versions are still at hand for the
    // checks at the end.
    const SSimChip rk = u.Chips()[0];
    const SSimChip out1 = u.Chips()[4];

    PrcStatuSet::CPrcUpgradeSelect select;
    AddChip(select, rk);
    AddChip(select, out1);
    SHandled started;
    // The clock starts at 1000 while the first expected delay is 0: delays count from the request,
    // whereas the progress queries below use absolute times.
    ASSERT_EQ(Command(u, 0x020902, select, 1000, started), kOpOk);

    // Per chip: 0 and 50 with status 2, then 100 with status 1, each sent
    // after its delay; the second chip starts when the first is done.
    const std::tuple<int32_t, int32_t, int32_t, int64_t> expected[] = {
        {0, 0, 2, 0},         {0, 50, 2, kStep / 2},         {0, 100, 1, kStep},
        {24, 0, 2, kStep},    {24, 50, 2, kStep + kStep / 2}, {24, 100, 1, 2 * kStep},
    };
    ASSERT_EQ(started.notifications.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const SNotification& n = started.notifications[i];
        EXPECT_EQ(n.commandId, 0x020902u);
        ResponseFrame::CPrcUpgradeAsyncReq r;
        ASSERT_TRUE(r.ParseFromArray(n.payload.data(), int(n.payload.size())));
        EXPECT_EQ(r.slot_number(), std::get<0>(expected[i])) << i;
        EXPECT_EQ(r.cur_progress(), std::get<1>(expected[i])) << i;
        EXPECT_EQ(r.cur_status(), std::get<2>(expected[i])) << i;
        EXPECT_EQ(n.delayMs, std::get<3>(expected[i])) << i;
    }

    // The progress query follows the clock; finished chips drop out.
    auto progress = [&](int64_t now) {
        PrcStatuSet::CAskForUpgradeProcess ask;
        ask.add_reserve(0);
        SHandled out;
        EXPECT_EQ(Command(u, 0x020904, ask, now, out), kOpOk);
        PrcStatuSet::CAnswerForUpgradeProcess a;
        EXPECT_TRUE(a.ParseFromArray(out.payload.data(), int(out.payload.size())));
        std::vector<std::pair<int32_t, int32_t>> targets;
        for (const auto& t : a.upgrade_targets()) {
            EXPECT_EQ(t.cur_status(), 2);
            targets.push_back({t.slot_number(), t.cur_progress()});
        }
        return targets;
    };
    // The second chip is listed from the start, at 0, although its turn has not come. At exactly
    // kStep the first counts as finished and is gone.
    EXPECT_EQ(progress(1000 + kStep / 2), (std::vector<std::pair<int32_t, int32_t>>{{0, 50}, {24, 0}}));
    EXPECT_EQ(progress(1000 + kStep), (std::vector<std::pair<int32_t, int32_t>>{{24, 0}}));
    EXPECT_TRUE(progress(1000 + 2 * kStep).empty());

    // The new versions show once done and are kept with the state.
    DetectAnswer::AnswerDetectBasicInfo info;
    u.FillFirmware(info, 1000 + 2 * kStep);
    EXPECT_EQ(info.firmware_infos(0).version_sub(), rk.minor + 1);
    EXPECT_EQ(info.firmware_infos(0).version_svn(), 0);
    EXPECT_EQ(info.firmware_infos(4).version_sub(), out1.minor + 1);
    // Chip 5 was not selected, so its version stays although its twin, chip 4, went up.
    EXPECT_EQ(info.firmware_infos(5).version_sub(), u.Chips()[5].minor);
    CSimUpgradeCommands restored;
    restored.FromJson(u.ToJson());
    DetectAnswer::AnswerDetectBasicInfo again;
    // Read at clock 0, earlier than the upgrade ended, so the restored versions must come from the
    // saved state and not from elapsed time.
    restored.FillFirmware(again, 0);
    EXPECT_EQ(again.SerializeAsString(), info.SerializeAsString());
}

TEST(SimUpgrade, BadSelectionsChangeNothing)
{
    CSimUpgradeCommands u;
    const SSimChip rk = u.Chips()[0];
    PrcStatuSet::CPrcUpgradeSelect select;
    AddChip(select, rk);
    SHandled out;
    // The selection itself is valid; the missing import alone gives kOpRefused, a different code
    // from the bad selections below.
    EXPECT_EQ(Command(u, 0x020902, select, 0, out), kOpRefused);  // no file imported

    Import(u, out);
    PrcStatuSet::CPrcUpgradeSelect unknown;
    // Slot 9 replaces the right one while the other fields stay valid, so the slot alone makes the
    // entry unknown.
    AddChip(unknown, rk)->set_slot_number(9);
    PrcStatuSet::CPrcUpgradeSelect twice;
    AddChip(twice, rk);
    AddChip(twice, rk);
    for (const auto* m : {&unknown, &twice}) {
        SHandled h;
        EXPECT_EQ(Command(u, 0x020902, *m, 0, h), kOpBadArgument);
        EXPECT_TRUE(h.notifications.empty());
    }
    // Each 0xFF byte announces another byte of the same protobuf number, so the field tag never
    // ends and parsing fails.
    const std::vector<uint8_t> junk = {0xFF, 0xFF, 0xFF};
    std::vector<std::string> log;
    SHandled h;
    EXPECT_EQ(u.Handle(0x020902, junk.data(), junk.size(), 0, h, log), kOpUndecodable);
    // For an id outside this class the result is empty, not an error code, even with the same junk
    // as data.
    EXPECT_FALSE(u.Handle(0x020A00, junk.data(), junk.size(), 0, h, log).has_value());
    for (const SSimChip& c : u.Chips())
        EXPECT_FALSE(c.upgrading);

    // A damaged state keeps the defaults.
    Json::Value damaged;
    damaged["chips"] = Json::Value(Json::arrayValue);
    // A string stands where a chip entry belongs; loading it must leave the first chip's default
    // minor version.
    damaged["chips"].append(Json::Value("x"));
    CSimUpgradeCommands fresh;
    fresh.FromJson(damaged);
    EXPECT_EQ(fresh.Chips()[0].minor, rk.minor);
}

TEST(SimUpgrade, ProcessorAnswersWithItsBoards)
{
    CSimProcessor p;
    p.OpenInMemory(9099, kModelTypeSmall, simtest::FixedId());
    const SHandled h = p.Handle(0x010100, 1, simtest::kQuery.data(), simtest::kQuery.size());
    DetectAnswer::AnswerDetectBasicInfo a;
    ASSERT_TRUE(a.ParseFromArray(h.payload.data(), int(h.payload.size())));
    EXPECT_EQ(a.firmware_infos_size(), 6);

    PrcStatuSet::CImportPrcUpgradeFile file;
    // Import above uses file type 0 and this one type 1; both are accepted.
    file.set_file_type(1);
    file.add_file_datas("abc");
    EXPECT_EQ(simtest::OpResult(simtest::Send(p, 0x020900, file)), kOpOk);
    PrcStatuSet::CAskForUpgradePack ask;
    ask.add_reserve(0);
    const SHandled packs = simtest::Send(p, 0x020901, ask);
    PrcStatuSet::CAskForUpgradePackAns answer;
    ASSERT_TRUE(answer.ParseFromArray(packs.payload.data(), int(packs.payload.size())));
    // The import and the query went through the processor as separate commands, so it must keep
    // the imported file between them.
    EXPECT_EQ(answer.program_infos_size(), 5);
}
