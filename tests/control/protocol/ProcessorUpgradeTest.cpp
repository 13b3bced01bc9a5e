// Protects the firmware upgrade of the processor-basic control: the upgrade
// file's working copy, type code and the states an import leaves; packs
// matched with the boards and their version texts; which boards a start
// sends; board progress up to "Update done" with the run-time view; the
// progress query; the board order of the upgrade list.
#include <algorithm>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "ProtocolFixture.h"

namespace tqtest {
namespace {

// Drives the upgrade methods of the processor-basic control against a scripted device: a test sets
// answers by command name, calls the control, then compares the recorded commands, the state in
// the model and the observer's event codes. Three builders describe the same chip from different
// sides: the firmware on a board, a program offered for it, and the key of its upgrade item. Type
// and chip numbers link the three. The tests enter the upgrade at different stages, so several
// write the items, file name or state that an earlier stage would have left.
SPrcFirmwareInfo Board(int slot, int type, int index, int chipType, int chipIndex, int major, int minor, int svn,
                       const char* name)
{
    SPrcFirmwareInfo b;
    b.slot_number = slot;
    b.board_type = type;
    b.same_board_index = index;
    b.chip_type = chipType;
    b.chip_index = chipIndex;
    b.version_main = major;
    b.version_sub = minor;
    b.version_svn = svn;
    b.pcb_version = name;
    return b;
}

// A pack has no slot and no board index, so one pack can fit several boards. With an empty name it
// fits any chip of its kind; with a name it fits only chips of that name.
SPrcUpgradeProgram Pack(int type, int chipType, int chipIndex, int major, int minor, int svn, const char* name)
{
    SPrcUpgradeProgram p;
    p.boardType = type;
    p.programType = chipType;
    p.programIndex = chipIndex;
    p.mainVersion = major;
    p.subVersion = minor;
    p.svnVersion = svn;
    p.pcbVersion = name;
    return p;
}

// The two version texts of the key stay unset. The tests still find entries whose texts are
// filled, so the ordering of SPrcUpgradeInfo must not depend on the texts.
SPrcUpgradeInfo Key(int slot, int type, int index, int chipType, int chipIndex)
{
    SPrcUpgradeInfo k;
    k.slot_number = slot;
    k.board_type = type;
    k.same_board_index = index;
    k.chip_type = chipType;
    k.chip_index = chipIndex;
    return k;
}

class ProcessorUpgradeTest : public ProtocolFixture {
protected:
    ProcessorUpgradeTest()
    {
        basic.Attach(&basicObserver);
        // The mode lives in shared configuration data that outlasts a test, so it is set to a
        // known value here and again in the destructor.
        g_pConfigData->SetAdvancedMode(false);
        QDir(source.path()).mkpath(QStringLiteral("."));
    }
    ~ProcessorUpgradeTest() override
    {
        basic.Detach(&basicObserver);
        g_pConfigData->SetAdvancedMode(false);
    }

    IPrcStatusData* Status() { return current.Feature<IPrcStatusData>(tqiid::IPrcStatusData); }
    IPrcBasicData* Basic() { return current.Feature<IPrcBasicData>(tqiid::IPrcBasicData); }

    // A failed open is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value. The file closes when f goes out of scope, so the bytes are on disk before
    // the caller hands the path to the control.
    QString WriteSource(const QString& name, const QByteArray& bytes)
    {
        const QString path = source.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Working folders of the upgrade in the application folder, with their paths.
    static QStringList WorkingFolders()
    {
        const QDir app(QString::fromStdString(g_pConfigData->GetAppFolder(std::string())));
        QStringList paths;
        // AllEntries matches plain files as well as folders, so an empty result also rules out a
        // stray file with this prefix.
        for (const QString& name :
             app.entryList({QStringLiteral("tempUpgrade*")}, QDir::AllEntries | QDir::NoDotAndDotDot))
            paths << app.filePath(name);
        return paths;
    }

    int32_t StateCode() { return Status()->GetUpgradeState().code; }

    // Declared before the control, so the processor exists when the control is built and is
    // destroyed after it.
    CModelProcessor current;
    CProcessorBasicControl basic;
    CRecordingObserver basicObserver;
    QTemporaryDir source;
};

TEST_F(ProcessorUpgradeTest, ImportSendsTheFileFromAWorkingCopyThatGoesAfterwards)
{
    // The length is given explicitly: 15 characters of text and 3 binary bytes make 18, without
    // the terminating zero.
    const QByteArray bytes("firmware image \x01\x02\x03", 18);
    const QString path = WriteSource(QStringLiteral("board.fw"), bytes);
    QString copyDuringSend;
    QByteArray sent;
    int32_t typeSent = -1;
    // The checks on the working copy must run inside this callback, because the copy is expected
    // to be gone once the import returns.
    device.pelorin.OnFill<const GUID, SPrcUpgradeFile>("ImportPrcUpgradeFile",
                                                       [&](const GUID&, SPrcUpgradeFile& file) {
                                                           typeSent = file.fileType;
                                                           // This constructor copies the bytes, so sent stays
                                                           // valid after the control releases its buffer.
                                                           sent = QByteArray(reinterpret_cast<const char*>(file.data),
                                                                             file.length);
                                                           const QStringList folders = WorkingFolders();
                                                           // With no folder, or more than one, the path stays
                                                           // empty, the open below fails and the ASSERT after
                                                           // the import reports it.
                                                           if (folders.size() == 1)
                                                               copyDuringSend = folders.front() +
                                                                   QStringLiteral("/tempUpgradeFile.fw");
                                                           QFile copy(copyDuringSend);
                                                           if (!copy.open(QIODevice::ReadOnly) ||
                                                               copy.readAll() != sent)
                                                               copyDuringSend.clear();
                                                           file.status = 0;
                                                       });
    basic.ImportPrcUpgradeFile(path);

    EXPECT_EQ(typeSent, 0);
    EXPECT_EQ(sent, bytes);
    ASSERT_FALSE(copyDuringSend.isEmpty());
    EXPECT_FALSE(QFile::exists(copyDuringSend));
    EXPECT_TRUE(WorkingFolders().isEmpty());
    EXPECT_EQ(StateCode(), CProcessorBasicControl::kUpgradeFileAccepted);
    EXPECT_EQ(basicObserver.Codes(), std::vector<int>{50});
    EXPECT_TRUE(QFile::exists(path));

    // The name kept for the processor is the one the pack refresh stores.
    device.pelorin.OnFill<const GUID, std::vector<SPrcUpgradeProgram>>(
        "AskForUpgradePack", [](const GUID&, std::vector<SPrcUpgradeProgram>& packs) {
            packs.push_back(Pack(240, 2, 0, 1, 0, 0, ""));
        });
    // Board and pack agree on 240, 2, 0, and the pack's empty name accepts RK3568, so the refresh
    // finds a match.
    Basic()->SetFirmwareList({Board(1, 240, 0, 2, 0, 1, 0, 0, "RK3568")});
    basic.RefreshUpgradePacks(current.QId());
    EXPECT_EQ(basic.GetUpgradeFileName(), QStringLiteral("board.fw"));
}

TEST_F(ProcessorUpgradeTest, ImportStatesBySuffixAndAnswer)
{
    struct SCase {
        const char* name;
        int32_t answer;       // the result field the processor writes
        int32_t typeSent;     // -1: nothing sent
        int32_t state;
    };
    // The suffix picks the type sent: fw 0, bin 1, bmp 2, zip 3. For example, main.bin is sent as
    // type 1 and the answer 0 leaves state 8, while the answer -2 for board.fw leaves 9. The match
    // is case-sensitive: board.FW is not sent and ends in state 7, like a file with no suffix.
    const SCase cases[] = {
        {"main.bin", 0, 1, 8},   {"logo.bmp", 0, 2, 8},  {"pack.zip", 0, 3, 8}, {"board.fw", -2, 0, 9},
        {"board.FW", 0, -1, 7},  {"notes.txt", 0, -1, 7}, {"noext", 0, -1, 7},
    };
    for (const SCase& c : cases) {
        const QString path = WriteSource(QString::fromLatin1(c.name), QByteArray("abc"));
        device.pelorin.ClearCalls();
        // Several cases in a row end in the same state, so without this reset a code left by the
        // previous case could pass for the new one.
        SUpgradeState reset;
        Status()->SetUpgradeState(reset);
        int32_t typeSent = -1;
        // Set again in each round because the callback holds references to this round's typeSent
        // and c; an older one would write to a variable that no longer exists.
        device.pelorin.OnFill<const GUID, SPrcUpgradeFile>("ImportPrcUpgradeFile",
                                                           [&](const GUID&, SPrcUpgradeFile& file) {
                                                               typeSent = file.fileType;
                                                               file.status = c.answer;
                                                           });
        basic.ImportPrcUpgradeFile(path);
        EXPECT_EQ(typeSent, c.typeSent) << c.name;
        EXPECT_EQ(device.pelorin.CountOf("ImportPrcUpgradeFile"), c.typeSent < 0 ? 0u : 1u) << c.name;
        EXPECT_EQ(StateCode(), c.state) << c.name;
        EXPECT_TRUE(WorkingFolders().isEmpty()) << c.name;
    }
}

TEST_F(ProcessorUpgradeTest, ImportFailuresLeaveTheirStateAndNoCopy)
{
    // A source that cannot be copied.
    basic.ImportPrcUpgradeFile(source.filePath(QStringLiteral("missing.fw")));
    EXPECT_EQ(StateCode(), CProcessorBasicControl::kUpgradeCopyFailed);
    EXPECT_EQ(device.pelorin.CountOf("ImportPrcUpgradeFile"), 0u);
    EXPECT_TRUE(WorkingFolders().isEmpty());

    // A refused send and a failed command change nothing.
    const QString path = WriteSource(QStringLiteral("board.fw"), QByteArray("x"));
    SUpgradeState marker;
    // A value the test picks itself, so an untouched state can be told from one the control has
    // written.
    marker.code = 77;
    Status()->SetUpgradeState(marker);
    // This is the result of the command, not the status field inside the file record. A failed
    // command leaves the state at 77, whereas a command that succeeds with status -2 sets state 9,
    // as the test above shows.
    device.pelorin.SetResult("ImportPrcUpgradeFile", -1);
    basic.ImportPrcUpgradeFile(path);
    EXPECT_EQ(StateCode(), 77);
    EXPECT_TRUE(WorkingFolders().isEmpty());

    // No device: state 4, nothing sent.
    device.manager.SetCurrentSet(nullptr);
    device.pelorin.ClearCalls();
    basic.ImportPrcUpgradeFile(path);
    // The state is still written without a device: the marker 77 from the step before is replaced.
    EXPECT_EQ(StateCode(), CProcessorBasicControl::kUpgradeNoDevice);
    EXPECT_TRUE(device.pelorin.Calls().empty());
}

TEST_F(ProcessorUpgradeTest, VersionTexts)
{
    // The second number is padded to two digits, so 2 and 3 give 2.03, while 12 stays as it is.
    // The SVN part is left out when that number is 0.
    const std::tuple<int, int, int, const char*> cases[] = {
        {2, 3, 0, "2.03"}, {2, 3, 77, "2.03(SVN 77)"}, {1, 5, 1234, "1.05(SVN 1234)"}, {10, 12, 0, "10.12"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CProcessorBasicControl::VersionText(std::get<0>(c), std::get<1>(c), std::get<2>(c)),
                  QString::fromLatin1(std::get<3>(c)));
    }
}

TEST_F(ProcessorUpgradeTest, PacksAreMatchedWithTheBoards)
{
    // The first two boards share a slot and differ in chip type; the last two share type and chip
    // and differ in slot and board index. Matching by slot or by type alone would give wrong
    // entries.
    Basic()->SetFirmwareList({
        Board(1, 240, 0, 2, 0, 1, 5, 1234, "RK3568"),
        Board(1, 240, 0, 5, 0, 2, 3, 0, "STM32"),
        Board(24, 128, 0, 1, 0, 2, 3, 77, "XC7A"),
        Board(25, 128, 1, 1, 0, 2, 3, 77, "XC7K"),
    });
    device.pelorin.OnFill<const GUID, std::vector<SPrcUpgradeProgram>>(
        "AskForUpgradePack", [](const GUID&, std::vector<SPrcUpgradeProgram>& packs) {
            packs.push_back(Pack(128, 1, 0, 2, 4, 0, ""));       // any chip of its kind: both output boards
            packs.push_back(Pack(240, 2, 0, 1, 6, 9, "RK3568"));  // the chip of that name
            packs.push_back(Pack(240, 5, 0, 3, 0, 0, "other"));   // a name no board has
        });
    basic.RefreshUpgradePacks(current.QId());

    std::map<SPrcUpgradeInfo, SUpgradeItemState> entries;
    basic.GetFirmwareInfo(entries);
    // Four boards give three entries: the 128 pack fits two, the RK3568 pack fits one, and the
    // pack named other fits none because that chip is called STM32.
    ASSERT_EQ(entries.size(), 3u);
    auto texts = [&](const SPrcUpgradeInfo& key) {
        auto it = entries.find(key);
        // The texts are read from the stored key, not from the key passed in, which has none. A
        // missing entry becomes a readable word instead of a dereferenced end iterator.
        return it == entries.end() ? std::string("absent") : it->first.text1 + " -> " + it->first.text2;
    };
    // The left text is the version on the board and the right one the version in the pack, both in
    // the VersionText form.
    EXPECT_EQ(texts(Key(1, 240, 0, 2, 0)), "1.05(SVN 1234) -> 1.06(SVN 9)");
    EXPECT_EQ(texts(Key(24, 128, 0, 1, 0)), "2.03(SVN 77) -> 2.04");
    EXPECT_EQ(texts(Key(25, 128, 1, 1, 0)), "2.03(SVN 77) -> 2.04");
    for (const auto& e : entries) {
        EXPECT_TRUE(e.second.bSelected);
        EXPECT_TRUE(e.second.bFlag);
    }
    // One event covers the whole refresh, not one for each matched board.
    EXPECT_EQ(basicObserver.Codes(), std::vector<int>{46});

    // The same answer again changes nothing.
    basicObserver.Clear();
    basic.RefreshUpgradePacks(current.QId());
    EXPECT_TRUE(basicObserver.Codes().empty());

    // No pack: state 10; a failed query: nothing.
    device.pelorin.OnFill<const GUID, std::vector<SPrcUpgradeProgram>>(
        "AskForUpgradePack", [](const GUID&, std::vector<SPrcUpgradeProgram>&) {});
    basic.RefreshUpgradePacks(current.QId());
    EXPECT_EQ(StateCode(), CProcessorBasicControl::kUpgradeNoPack);
    SUpgradeState marker;
    marker.code = 77;
    Status()->SetUpgradeState(marker);
    device.pelorin.SetResult("AskForUpgradePack", -1);
    basic.RefreshUpgradePacks(current.QId());
    EXPECT_EQ(StateCode(), 77);
    basic.GetFirmwareInfo(entries);
    // Neither the empty answer nor the failed query is expected to drop the items matched earlier.
    EXPECT_EQ(entries.size(), 3u);
}

TEST_F(ProcessorUpgradeTest, StartSendsTheChosenBoards)
{
    const std::vector<SPrcUpgradeInfo> keys = {Key(1, 240, 0, 2, 0), Key(24, 128, 0, 1, 0)};
    // Collects the chips from the selection commands recorded since the last ClearCalls, in
    // sending order, as slot, type, board index, program type and program index. Other commands
    // are skipped, so they cannot disturb the comparison.
    auto sentKeys = [&] {
        std::vector<std::vector<int>> out;
        for (const SRecordedCall& call : device.pelorin.Calls()) {
            if (call.name != "SetPrcUpgradeSelect")
                continue;
            const auto* args = call.Args<GUID, std::vector<SPrcUpgradeChip>>();
            for (const SPrcUpgradeChip& c : std::get<1>(*args))
                out.push_back({c.slotNumber, c.boardType, c.boardIndex, c.programType, c.programIndex});
        }
        return out;
    };

    // Advanced mode with nothing selected and a firmware file: no start.
    Status()->SetUpgradeItems(keys);
    Status()->SetAllUpgradeItemsSelected(false);
    // The suffix of this name decides whether the selection counts: a fw file sends the selected
    // boards, while the zip name further down sends them all.
    basic.SetUpgradeFileName(QStringLiteral("board.fw"));
    basicObserver.Clear();
    EXPECT_FALSE(basic.StartPrcUpgrade());
    EXPECT_TRUE(device.pelorin.Calls().empty());
    EXPECT_TRUE(basicObserver.Codes().empty());

    // Only the selected board of a firmware file.
    SUpgradeItemState selected;
    selected.bSelected = true;
    Status()->SetUpgradeItemState(keys[1], selected);
    EXPECT_TRUE(basic.StartPrcUpgrade());
    EXPECT_EQ(sentKeys(), (std::vector<std::vector<int>>{{24, 128, 0, 1, 0}}));
    EXPECT_EQ(basicObserver.Codes(), (std::vector<int>{47, 38}));

    // Any other file: every board.
    device.pelorin.ClearCalls();
    basic.SetUpgradeFileName(QStringLiteral("bundle.zip"));
    // The full list still goes out, but a negative result makes the start return false. Only the
    // second key is selected at this point, so seeing both keys sent proves that the selection was
    // ignored.
    device.pelorin.SetResult("SetPrcUpgradeSelect", -3);
    EXPECT_FALSE(basic.StartPrcUpgrade());
    EXPECT_EQ(sentKeys(), (std::vector<std::vector<int>>{{1, 240, 0, 2, 0}, {24, 128, 0, 1, 0}}));

    device.manager.SetCurrentSet(nullptr);
    EXPECT_FALSE(basic.StartPrcUpgrade());
}

TEST_F(ProcessorUpgradeTest, ProgressFollowsTheBoardsToUpdateDone)
{
    const SPrcUpgradeInfo a = Key(1, 240, 0, 2, 0), b = Key(24, 128, 0, 1, 0);
    Status()->SetUpgradeItems({a, b});
    IPrcRuntimeData* runtime = current.Runtime();

    // The first report moves the view to the upgrade panel.
    basic.OnPrcUpgradeProgress(current.QId(), a, 0, 2);
    basic.OnPrcUpgradeProgress(current.QId(), b, 0, 2);
    EXPECT_EQ(runtime->GetViewIndex(), 4);
    EXPECT_EQ(runtime->GetSubViewIndex(), 5);
    EXPECT_EQ(runtime->GetCurrentViewId(), 35);
    // Two reports give 46 twice but 40 and 38 once, so the change of view is not repeated for the
    // second board.
    EXPECT_EQ(basicObserver.Codes(), (std::vector<int>{40, 38, 46, 46}));
    EXPECT_TRUE(basic.IsCurPrcUpgradePending());
    EXPECT_TRUE(basic.IsPrcUpgradePending(current.QId()));
    // The upgrade itself stays pending; taking the processor offline only removes it from the
    // check over online processors. The flag is put back to show that the answer returns.
    g_pPrcListData->SetProcessorOnline(current.QId(), false);
    EXPECT_FALSE(basic.IsAnyOnlinePrcUpgradePending());
    g_pPrcListData->SetProcessorOnline(current.QId(), true);
    EXPECT_TRUE(basic.IsAnyOnlinePrcUpgradePending());

    basicObserver.Clear();
    basic.OnPrcUpgradeProgress(current.QId(), a, 100, 1);
    // Board b still has status 2, so finishing a is ordinary progress: one 46 and no status text
    // yet.
    EXPECT_EQ(basicObserver.Codes(), std::vector<int>{46});
    EXPECT_EQ(runtime->GetStatusText(), std::string());

    // The last board done: "Update done" once, and the flags kept.
    observer.Clear();
    basicObserver.Clear();
    basic.OnPrcUpgradeProgress(current.QId(), b, 100, 1);
    EXPECT_EQ(runtime->GetStatusText(), "Update done");
    // The report that completes the last board sends 48 and 38 in place of the usual 46.
    EXPECT_EQ(basicObserver.Codes(), (std::vector<int>{48, 38}));
    EXPECT_FALSE(basic.IsCurPrcUpgradePending());
    SUpgradeItemState state;
    Status()->GetUpgradeItemState(b, state);
    // Finishing clears the selection of the item but keeps bFlag, so the two must not be treated
    // as one setting.
    EXPECT_FALSE(state.bSelected);
    EXPECT_TRUE(state.bFlag);
    EXPECT_EQ(state.progress, 100);

    basicObserver.Clear();
    basic.OnPrcUpgradeProgress(current.QId(), b, 100, 1);
    const std::vector<int> again = basicObserver.Codes();
    // Only 48 is counted, because a repeated final report must not announce the end again; other
    // events it may send are left open.
    EXPECT_EQ(std::count(again.begin(), again.end(), 48), 0);

    // A processor without a model device is ignored.
    basicObserver.Clear();
    basic.OnPrcUpgradeProgress(QUuid::createUuid(), a, 10, 2);
    EXPECT_TRUE(basicObserver.Codes().empty());
}

TEST_F(ProcessorUpgradeTest, ProgressQueryRestatesTheBoards)
{
    const SPrcUpgradeInfo a = Key(1, 240, 0, 2, 0), b = Key(24, 128, 0, 1, 0);
    Status()->SetUpgradeItems({a, b});
    Status()->SetUpgradeFilePath("board.fw");
    SUpgradeItemState upgrading;
    // Both boards start with the same values, so any difference seen after the query comes from
    // the answer.
    upgrading.status = 2;
    upgrading.progress = 40;
    Status()->SetUpgradeItemState(a, upgrading);
    Status()->SetUpgradeItemState(b, upgrading);

    // A processor that does not answer keeps its pending upgrade.
    device.pelorin.SetResult("AskForUpgradeProcess", static_cast<int32_t>(0x80004005));
    basic.QueryPrcUpgradeProgress(current.QId());
    EXPECT_TRUE(basic.IsPrcUpgradePending(current.QId()));

    // Reported targets: the others start from status 0.
    device.pelorin.SetResult("AskForUpgradeProcess", 0);
    device.pelorin.OnFill<const GUID, std::vector<SPrcUpgradeTarget>>(
        "AskForUpgradeProcess", [](const GUID&, std::vector<SPrcUpgradeTarget>& targets) {
            // The first five numbers are those of key b, followed by status 2 and progress 70.
            // Board a is not named, so it falls from status 2 to 0.
            targets.push_back({24, 128, 0, 1, 0, 2, 70});
        });
    basic.QueryPrcUpgradeProgress(current.QId());
    SUpgradeItemState sa, sb;
    Status()->GetUpgradeItemState(a, sa);
    Status()->GetUpgradeItemState(b, sb);
    EXPECT_EQ(sa.status, 0);
    EXPECT_EQ(sb.status, 2);
    EXPECT_EQ(sb.progress, 70);

    // No target: the upgrade information goes.
    device.pelorin.OnFill<const GUID, std::vector<SPrcUpgradeTarget>>(
        "AskForUpgradeProcess", [](const GUID&, std::vector<SPrcUpgradeTarget>&) {});
    basic.QueryPrcUpgradeProgress(current.QId());
    std::map<SPrcUpgradeInfo, SUpgradeItemState> entries;
    basic.GetFirmwareInfo(entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(basic.GetUpgradeFileName(), QString());
}

TEST_F(ProcessorUpgradeTest, UpgradeListOrdersTheBoards)
{
    // The boards are entered out of order on purpose, so the expected list cannot come from simply
    // keeping the input order.
    Basic()->SetFirmwareList({
        Board(24, 128, 0, 1, 0, 1, 0, 0, "out"),
        Board(16, 17, 0, 1, 0, 1, 0, 0, "in"),
        Board(2, 241, 0, 1, 0, 1, 0, 0, "back"),
        Board(0, 0, 0, 4, 0, 1, 0, 0, "t4"),
        Board(1, 240, 0, 2, 0, 1, 0, 0, "rk"),
        Board(1, 240, 0, 5, 0, 1, 0, 0, "arm"),
        Board(17, 18, 0, 5, 1, 1, 0, 0, "in-arm"),
    });
    std::vector<SPrcFirmwareInfo> list;
    basic.GetUpgradeBoardList(list);
    std::vector<std::string> names;
    for (const SPrcFirmwareInfo& b : list)
        names.push_back(b.pcb_version);
    // Seven boards give eight names, because in-arm is expected twice: next to arm at the front,
    // where the boards with chip type 5 lead, and again after in. Slot numbers alone do not set
    // the order: t4 in slot 0 follows boards from slots 1 and 2.
    EXPECT_EQ(names, (std::vector<std::string>{"arm", "in-arm", "rk", "back", "t4", "in", "in-arm", "out"}));
}

TEST_F(ProcessorUpgradeTest, BeginAndStateRecord)
{
    // Starts at 100 so that the drop to 0 shows the begin call resetting it.
    Status()->SetUpgradePercent(100);
    basic.BeginPrcUpgrade(true);
    EXPECT_EQ(StateCode(), CProcessorBasicControl::kUpgradeBegun);
    EXPECT_EQ(Status()->GetUpgradePercent(), 0);
    EXPECT_FALSE(Status()->IsUpgradeDone());
    EXPECT_TRUE(Status()->IsTransferring());
    EXPECT_TRUE(basic.IsCurPrcUpgrading());
    EXPECT_EQ(basicObserver.Codes(), (std::vector<int>{49, 38}));
    basic.BeginPrcUpgrade(false);
    EXPECT_FALSE(basic.IsCurPrcUpgrading());
    // Passing false ends the upgrading state but leaves the transferring flag set, so the two have
    // to be read separately.
    EXPECT_TRUE(Status()->IsTransferring());

    basicObserver.Clear();
    SUpgradeState state;
    state.code = 9;
    basic.SetPrcUpgradeState(current.QId(), state);
    EXPECT_EQ(StateCode(), 9);
    // Recording state 9 also marks the upgrade as done, which beginning it had cleared.
    EXPECT_TRUE(Status()->IsUpgradeDone());
    EXPECT_EQ(basicObserver.Codes(), std::vector<int>{50});
}

TEST_F(ProcessorUpgradeTest, CancelReachesTheProcessorWithoutRefresh)
{
    // During an import, which holds the manager's lock, from another thread.
    const QString path = WriteSource(QStringLiteral("pack.zip"), QByteArray("zip"));
    // Starts at 1 so that the 0 expected below can only come from the cancel call.
    int32_t cancelled = 1;
    // The cancel is made while the import command is still running. If it waited for the manager's
    // lock, it could not get through until the import had ended.
    device.pelorin.OnCall("ImportPrcUpgradeFile", [&] { cancelled = basic.CancelPrcUpgradeImport(); }, true);
    basic.ImportPrcUpgradeFile(path);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(device.pelorin.CallNames(),
              (std::vector<std::string>{"ImportPrcUpgradeFile", "CancelPrcUpgradeFileImport"}));
    device.pelorin.ClearCalls();

    device.pelorin.SetResult("CancelPrcUpgradeFileImport", -6);
    // The processor's own result is handed back unchanged.
    EXPECT_EQ(basic.CancelPrcUpgradeImport(), -6);
    const auto calls = device.pelorin.Calls();
    // Exactly one command is expected, so a query sent along with the cancel would fail here.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<0>(*calls[0].Args<GUID>()), current.Id());
    device.manager.SetCurrentSet(nullptr);
    EXPECT_EQ(basic.CancelPrcUpgradeImport(), static_cast<int32_t>(0x80004005));
}

} // namespace
} // namespace tqtest
