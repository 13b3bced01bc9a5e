// Module labels and Korvish module information end to end on the card
// simulator (two cards of four modules: indexes 0, 16, 1 and 17, group 0):
// what reaches the modules' memory (state files), what went out (journal)
// and the waits (virtual clock). The short saved-page reply and the packs'
// bytes on a scripted path.
#include "receiver/ReceiverOP.h"

#include "support/CardSimOpsRun.h"
#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kModulePack = 15;
constexpr uint8_t kSwitchOnCommand = 52;
constexpr uint8_t kSwitchOffCommand = 51;

Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(seed + i * 5 + i / 253);
    return b;
}

SModuleLable LabelEntry(int32_t card, int32_t moduleA, uint8_t seed)
{
    SModuleLable e;
    e.rcvIndex = card;
    e.moduleA = moduleA;
    const Bytes label = Pattern(512, seed);
    std::memcpy(e.label, label.data(), 512);
    return e;
}

SKorvishModuleInfo KorvishEntry(int32_t card, int32_t index, int32_t group, uint8_t seed)
{
    SKorvishModuleInfo e;
    e.rcvIndex = card;
    e.moduleIndex = index;
    e.moduleGroup = group;
    const Bytes info = Pattern(512, seed);
    std::memcpy(e.info, info.data(), 512);
    return e;
}

Bytes PageOf(const std::map<uint16_t, cardsim::SSimModule>& modules, int index, uint16_t page)
{
    const auto it = modules.find(cardsim::ModuleKey(index, 0));
    if (it == modules.end())
        return {};
    const cardsim::Page p = it->second.ReadPage(page);
    return Bytes(p.begin(), p.end());
}

std::vector<uint16_t> PagesHeld(const std::map<uint16_t, cardsim::SSimModule>& modules, int index)
{
    std::vector<uint16_t> keys;
    const auto it = modules.find(cardsim::ModuleKey(index, 0));
    if (it != modules.end())
        for (const auto& entry : it->second.pages)
            keys.push_back(entry.first);
    return keys;
}

// The label of (card, module) as the module-state read with label mode 8
// brings it (empty when it fails).
Bytes LabelReadBack(CReceiverOP& op, IReceiverInfo& store, int32_t card, uint8_t module)
{
    auto read = std::make_unique<SDetectModuleStateParam>();
    read->mode = RCV_MODULE_STATE_LABEL1;
    read->card = uint8_t(card);
    read->moduleIndex = module;
    if (op.DetectModuleStateInfos(0, 0, *read) < 0)
        return {};
    const SRcvModuleStateRecord* state = store.FindModuleStateInfo(0, 0, card);
    if (!state)
        return {};
    for (const SRcvModuleStateEntry& e : state->entries)
        if (e.bytes[rcvmodulestate::kModuleIndex] == module && e.bytes[rcvmodulestate::kModuleGroup] == 0)
            return Bytes(e.bytes + rcvmodulestate::kLabel1, e.bytes + rcvmodulestate::kLabel1 + 512);
    return {};
}

class LabelsOnSim : public ::testing::Test {
protected:
    bool Begin(const std::string& name)
    {
        return run.Start(name, 2, {"--modules=4"}) && run.Detect(2);
    }
    // Page 16 of sector 0 of (card, module) written with `page16` (pages
    // 0-15 before it with filler).
    void PutSharedPage(int32_t card, uint8_t module, const Bytes& page16)
    {
        Bytes data = Pattern(17 * 256, 0x40);
        std::copy(page16.begin(), page16.end(), data.begin() + 16 * 256);
        ASSERT_EQ(0, run.op->WriteModuleSector(0, 0, card, module, 0, 0, data.data(), int32_t(data.size())));
    }
    tqtest::CCardSimOpsRun run;
};

} // namespace

// Two entries, then one with rcvIndex -1, n 5: the two modules are switched,
// their sectors cleared, their labels written (pages 0 and 1) and page 16
// restored unchanged; the label read by label mode 8 is the one written; the
// entries behind the end are never touched.
TEST_F(LabelsOnSim, WrittenClearedAndTheSharedPageKept)
{
    ASSERT_TRUE(Begin("labels"));
    const Bytes shared0 = Pattern(256, 0xA1);
    const Bytes shared1 = Pattern(256, 0x1B);
    PutSharedPage(0, 16, shared0);
    PutSharedPage(1, 1, shared1);

    SModuleLable entries[5] = {LabelEntry(0, 16, 3), LabelEntry(1, 1, 9), LabelEntry(-1, 0, 0),
                               LabelEntry(0, 17, 1), LabelEntry(0, 17, 2)};
    SModuleLableOPParam param;
    const int64_t before = run.SleptMs();
    EXPECT_EQ(0, run.op->SendModuleLabel(entries, 5, param));
    EXPECT_EQ(25 + 3000 + 20, run.SleptMs() - before);
    EXPECT_TRUE(run.table.IsIdle(CReceiverOP::kOpModuleLabel));
    EXPECT_EQ(0, run.table.GetResult(CReceiverOP::kOpModuleLabel));

    auto build = std::make_unique<SDetectModuleStateParam>();
    build->mode = RCV_MODULE_STATE_BUILD;
    ASSERT_EQ(0, run.op->DetectModuleStateInfos(0, 0, *build));
    EXPECT_EQ(Bytes(entries[0].label, entries[0].label + 512),
              LabelReadBack(*run.op, *run.set.ReceiverInfo(), 0, 16));
    EXPECT_EQ(Bytes(entries[1].label, entries[1].label + 512),
              LabelReadBack(*run.op, *run.set.ReceiverInfo(), 1, 1));
    ASSERT_TRUE(run.Finish());

    const auto card0 = run.Modules(0);
    const auto card1 = run.Modules(1);
    EXPECT_EQ((std::vector<uint16_t>{0x0000, 0x0001, 0x0010}), PagesHeld(card0, 16));
    EXPECT_EQ((std::vector<uint16_t>{0x0000, 0x0001, 0x0010}), PagesHeld(card1, 1));
    EXPECT_EQ(Bytes(entries[0].label + 256, entries[0].label + 512), PageOf(card0, 16, 0x0001));
    EXPECT_EQ(shared0, PageOf(card0, 16, 0x0010));
    EXPECT_EQ(shared1, PageOf(card1, 1, 0x0010));
    EXPECT_TRUE(PagesHeld(card0, 17).empty());
    for (const auto& [key, module] : card0)
        EXPECT_FALSE(module.pathOn) << key;

    int on = 0, off = 0;
    for (const Bytes& p : tqtest::JournalPacks(run.Journal(), kModulePack)) {
        EXPECT_NE(17, p[7]) << "an entry behind the end of the list";
        on += p[5] == kSwitchOnCommand && p[8] == 0 && (p[7] == 16 || p[7] == 1);
        off += p[5] == kSwitchOffCommand && p[8] == 0 && (p[7] == 16 || p[7] == 1);
    }
    // The sector writes of the set-up switch too: two each, then the labels' two.
    EXPECT_EQ(4, on);
    EXPECT_EQ(4, off);
}

// The alternate area: the erase (237) of sector 240 and the labels there;
// no saved page is read and none written back.
TEST_F(LabelsOnSim, TheAlternateAreaNeitherSavesNorRestores)
{
    ASSERT_TRUE(Begin("labelsalt"));
    SModuleLable entries[1] = {LabelEntry(1, 17, 7)};
    SModuleLableOPParam param;
    param.alternateArea = 1;
    EXPECT_EQ(0, run.op->SendModuleLabel(entries, 1, param));
    SModuleLable cleared[1] = {LabelEntry(0, 0, 0)};
    EXPECT_EQ(0, run.op->ClearModuleLabel(cleared, 1, param));
    ASSERT_TRUE(run.Finish());

    const auto card1 = run.Modules(1);
    EXPECT_EQ((std::vector<uint16_t>{0xF000, 0xF001}), PagesHeld(card1, 17));
    EXPECT_EQ(Bytes(entries[0].label, entries[0].label + 256), PageOf(card1, 17, 0xF000));
    bool erased240 = false;
    for (const Bytes& p : tqtest::JournalPacks(run.Journal(), kModulePack)) {
        EXPECT_NE(68, p[5]) << "a saved-page read";
        EXPECT_FALSE(p[5] == 133 && p[10] == 16) << "a restore";
        EXPECT_NE(35, p[5]);
        erased240 |= p[5] == 237 && p[9] == 240 && p[10] == 0;
    }
    EXPECT_TRUE(erased240);
}

// n 0: nothing goes out, 25 ms and the 3-second wait; a null list is refused
// before the kind begins.
TEST_F(LabelsOnSim, AnEmptyListOnlyWaits)
{
    ASSERT_TRUE(run.Start("labelsnone", 2, {"--modules=4"}));
    SModuleLable entries[1] = {LabelEntry(0, 16, 1)};
    SModuleLableOPParam param;
    int64_t before = run.SleptMs();
    EXPECT_EQ(0, run.op->SendModuleLabel(entries, 0, param));
    EXPECT_EQ(3025, run.SleptMs() - before);
    before = run.SleptMs();
    EXPECT_EQ(0, run.op->ClearModuleLabel(entries, 0, param));
    EXPECT_EQ(3025, run.SleptMs() - before);
    EXPECT_EQ(hvn::E_BAD_ARG, run.op->SendModuleLabel(nullptr, 1, param));
    EXPECT_EQ(hvn::E_BAD_ARG, run.op->ClearModuleLabel(nullptr, 1, param));
    EXPECT_TRUE(run.table.IsIdle(CReceiverOP::kOpModuleLabel));
    ASSERT_TRUE(run.Finish());
    EXPECT_TRUE(run.Journal().empty());
}

// A window of 20-60 % over four entries: each write pass reports 0.3, 0.4,
// 0.5 and 0.6 (on the worker thread); the clear reports them once, in its
// switch-on walk.
TEST_F(LabelsOnSim, ProgressOverTheWindow)
{
    ASSERT_TRUE(Begin("labelsprogress"));
    SModuleLable entries[4] = {LabelEntry(0, 0, 1), LabelEntry(0, 16, 2), LabelEntry(1, 1, 3), LabelEntry(1, 17, 4)};
    SProgressRange range;
    range.startPercent = 20;
    range.endPercent = 60;
    SModuleLableOPParam param;
    param.progress = &range;
    EXPECT_EQ(0, run.op->SendModuleLabel(entries, 4, param));
    run.op->JoinWorker();
    EXPECT_EQ(0, run.table.GetResult(CReceiverOP::kOpModuleLabel));
    const std::vector<float> window = {0.3f, 0.4f, 0.5f, 0.6f};
    std::vector<float> twice = window;
    twice.insert(twice.end(), window.begin(), window.end());
    const std::vector<float> written = run.progress.Of(CReceiverOP::kOpModuleLabel);
    ASSERT_EQ(twice.size(), written.size());
    for (size_t i = 0; i < twice.size(); ++i)
        EXPECT_NEAR(twice[i], written[i], 1e-6f) << i;

    run.progress.Clear();
    EXPECT_EQ(0, run.op->ClearModuleLabel(entries, 4, param));
    run.op->JoinWorker();
    const std::vector<float> cleared = run.progress.Of(CReceiverOP::kOpModuleLabel);
    ASSERT_EQ(window.size(), cleared.size());
    for (size_t i = 0; i < window.size(); ++i)
        EXPECT_NEAR(window[i], cleared[i], 1e-6f) << i;
    ASSERT_TRUE(run.Finish());
    // Cleared: only the saved page 16 is back, the labels are gone.
    for (const SModuleLable& e : entries) {
        const auto modules = run.Modules(e.rcvIndex);
        EXPECT_EQ(std::vector<uint16_t>{0x0010}, PagesHeld(modules, e.moduleA)) << e.rcvIndex << " " << e.moduleA;
    }
}

// A saved-page reply that does not hold the whole page is a failed read:
// nothing is cleared or written, the access is still closed.
TEST(ModuleLabelsScripted, AShortSavedPageClearsNothing)
{
    tqtest::CReceiverOPFixture f(51, 16);
    f.path.SetResponder([](const tqtest::SPathCommand& c) {
        tqtest::SPathAnswer a;
        if (c.op == "QueryCmd")
            a.reply = Bytes(15 + 255, 0x5C);
        return a;
    });
    SModuleLable entries[1] = {LabelEntry(0, 3, 1)};
    SModuleLableOPParam param;
    EXPECT_EQ(0, f.op->SendModuleLabel(entries, 1, param));
    std::vector<uint8_t> commands;
    for (const tqtest::SPathCommand& c : f.path.Commands())
        if (!c.data.empty())
            commands.push_back(c.data[5]);
    EXPECT_EQ((std::vector<uint8_t>{kSwitchOnCommand, 68, kSwitchOffCommand}), commands);
}

// Korvish modules: entries (0, 0) on card 0, (0, 0) and (1, 7) on card 1 and
// (0, 0) on card 0 again. Pair (1, 7) goes first; card 0's module gets its
// first entry's information in pages 16 and 17 of sector 0, card 1's its
// own; the clear erases sector 2 and leaves the information; no progress
// without a window.
TEST_F(LabelsOnSim, KorvishInformationPairByPair)
{
    ASSERT_TRUE(Begin("korvish"));
    const Bytes sector2 = Pattern(512, 0x33);
    ASSERT_EQ(0, run.op->WriteModuleSector(0, 0, 0, 0, 0, 2, sector2.data(), 512));
    SKorvishModuleInfo entries[4] = {KorvishEntry(0, 0, 0, 1), KorvishEntry(1, 0, 0, 2), KorvishEntry(1, 1, 7, 3),
                                     KorvishEntry(0, 0, 0, 4)};
    SModuleLableOPParam param;
    int64_t before = run.SleptMs();
    EXPECT_EQ(0, run.op->SendKorvishModuleInfo(entries, 4, &param));
    EXPECT_EQ(25 + 3000 + 20, run.SleptMs() - before);
    EXPECT_EQ(0, run.op->ClearKorvishModuleInfo(entries, 1, nullptr));
    EXPECT_TRUE(run.progress.Of(CReceiverOP::kOpKorvishInfo).empty());
    EXPECT_EQ(hvn::E_BAD_ARG, run.op->SendKorvishModuleInfo(nullptr, 1, &param));
    ASSERT_TRUE(run.Finish());

    const auto card0 = run.Modules(0);
    const auto card1 = run.Modules(1);
    EXPECT_EQ((std::vector<uint16_t>{0x0010, 0x0011}), PagesHeld(card0, 0));
    EXPECT_EQ(Bytes(entries[0].info, entries[0].info + 256), PageOf(card0, 0, 0x0010));
    EXPECT_EQ(Bytes(entries[0].info + 256, entries[0].info + 512), PageOf(card0, 0, 0x0011));
    EXPECT_EQ(Bytes(entries[1].info + 256, entries[1].info + 512), PageOf(card1, 0, 0x0011));

    // The first switch-on of the send is for pair (1, 7), on card 1.
    const auto packs = tqtest::JournalPacks(run.Journal(), kModulePack);
    std::vector<std::vector<int>> switchesOn;
    for (const Bytes& p : packs)
        if (p[5] == kSwitchOnCommand)
            switchesOn.push_back({p[3] << 8 | p[4], p[7], p[8]});
    // The sector write of the set-up switched module (0, 0) of card 0 first.
    ASSERT_EQ(5u, switchesOn.size());
    EXPECT_EQ((std::vector<int>{1, 1, 7}), switchesOn[1]);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), switchesOn[2]);
    EXPECT_EQ((std::vector<int>{1, 0, 0}), switchesOn[3]);
}

// The three parameter packs: 158 bytes to every card; byte 7 by the flag
// byte, the data group big-endian at 26-30.
TEST(KorvishPacks, FlagAndDataGroupBytes)
{
    tqtest::CReceiverOPFixture f(51, 16);
    const uint8_t on = 1, off = 0;
    const SKorvishDataGroup group{3, 0x1234, 0x0056};
    ASSERT_EQ(0, f.op->WriteKorVishReadModuleParam(0, 2, 5, &on));
    ASSERT_EQ(0, f.op->WriteKorVishReadModuleParam(0, 2, 5, &off));
    ASSERT_EQ(0, f.op->WriteKorVishDataGroupParam(0, 2, 5, &group));
    ASSERT_EQ(0, f.op->WriteKorVishParamFinish(0, 2, 5, &on));
    ASSERT_EQ(0, f.op->WriteKorVishParamFinish(0, 2, 5, &off));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->WriteKorVishParamFinish(0, 2, 5, nullptr));
    const auto commands = f.path.Commands();
    ASSERT_EQ(5u, commands.size());
    const uint8_t byte7[5] = {102, 0, 5, 153, 0};
    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        const Bytes& p = commands[i].data;
        ASSERT_EQ(158u, p.size());
        EXPECT_EQ(0x8082u, commands[i].cmd);
        EXPECT_EQ(2, commands[i].param1);
        EXPECT_EQ(2, commands[i].param2);
        EXPECT_EQ((Bytes{0x81, 0, 0, 0xFF, 0xFF, 1, 0, byte7[i], 0xFF, 0xFF}), Bytes(p.begin(), p.begin() + 10));
        const Bytes body = i == 2 ? Bytes{3, 0x12, 0x34, 0x00, 0x56} : Bytes(5, 0);
        EXPECT_EQ(body, Bytes(p.begin() + 26, p.begin() + 31));
        EXPECT_EQ(Bytes(127, 0), Bytes(p.begin() + 31, p.end()));
    }
}
