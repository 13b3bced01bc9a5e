// The parameter writer's entries, pack sets and save sequence under the real
// card operations on a scripted command path and the virtual clock: targets
// and refusals, the queue and its failures, the send-only write, the gamma
// packs of the complete set, the save sequence's steps and commands, the
// per-card EEPROM writes and the notice of a parameter file the card cannot
// keep whole.
#include "ParamWriterRig.h"

#include "chip/SC6618MultiLib.h"
#include "link/SendControl.h"
#include "support/AssertCapture.h"
#include "support/FakeChipLibFolder.h"
#include "support/RecordingProgressSink.h"
#include "support/TempHome.h"

#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/OwnedPtrs.h"

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <string>
#include <vector>

using namespace paramrig;
using W = CBasicParamSendAndWriter;

namespace {

constexpr int32_t kSelectBasic = 1 << 0;
constexpr int32_t kSelectGamma = 1 << 3;

bool IsQueuePack(const SSent& s) { return s.Kind() != 6 && s.Kind() != 38; }
bool IsCardMemoryWrite(const SSent& s) { return (s.Kind() == 38) && s.Pack()[7] == 0x93; }

std::vector<uint8_t> KindsOf(const std::vector<CSendControl*>& frames)
{
    std::vector<uint8_t> kinds;
    for (const CSendControl* f : frames)
        kinds.push_back(f->GetBuffer()[12]);
    return kinds;
}

SProgressRange Watcher(uint32_t mode, IProgressSink* sink = nullptr)
{
    SProgressRange w;
    w.id1 = mode;
    w.id2 = 7;
    w.startPercent = 0;
    w.endPercent = 100;
    w.pSink = sink;
    return w;
}

} // namespace

// Protects: an immediate send reaches every sender (cards {0xFFFF}, port
// 0xFF) or every port of one sender; a single port, an empty card list, a
// port beyond a byte and a null parameter set are refused before anything
// goes out.
TEST(ParamWriterSets, ImmediateSendTargets)
{
    struct SCase {
        const char* name;
        int32_t sender;
        int32_t port;
        std::vector<int32_t> cards;
        int32_t result;
        int32_t target;   // of the packs sent, when sent
    };
    const std::vector<SCase> cases = {
        {"every sender", -1, 3, {}, 0, -1},
        {"every port of sender 2", 2, 0xFF, {}, 0, 2},
        {"every port as -1", 2, -1, {}, 0, 2},
        {"listed cards of one port", 3, 2, {1, 4}, hvn::E_BAD_ARG, 0},
        {"one port, no card", 3, 2, {}, hvn::E_BAD_ARG, 0},
        {"port beyond a byte", 3, 300, {1}, hvn::E_VALUE_TOO_WIDE, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        CHWParamRcvGeneral param;
        const int32_t result = rig.writer->SendBasicParam(&param, kSelectBasic, c.sender, c.port,
                                                          c.cards.empty() ? nullptr : c.cards.data(),
                                                          int32_t(c.cards.size()));
        EXPECT_EQ(c.result, result);
        const std::vector<SSent> packs = rig.Packs();
        if (c.result != 0) {
            EXPECT_TRUE(packs.empty());
            EXPECT_EQ(0, rig.NowMs());
            continue;
        }
        EXPECT_EQ(std::vector<int32_t>{0xFFFF}, rig.writer->Cards());
        ASSERT_EQ(1u, packs.size());
        EXPECT_EQ(5, packs[0].Kind());
        EXPECT_EQ(260u, packs[0].Pack().size());
        EXPECT_EQ(c.target, packs[0].command.target);
        EXPECT_EQ(0xFF, packs[0].command.param1);
        EXPECT_EQ(200, rig.NowMs() - packs[0].ms);
        EXPECT_TRUE(rig.Progress().empty());   // no estimate: no report
        EXPECT_TRUE(rig.writer->PackQueue().empty());
    }

    Rig rig;
    tqtest::AssertCapture reports;
    EXPECT_EQ(hvn::E_NULL_ARG, rig.writer->SendBasicParam(nullptr, kSelectBasic, -1, 0, nullptr, 0));
    SProgressRange watcher = Watcher(5);
    CHWParamRcvGeneral param;
    EXPECT_EQ(hvn::E_NULL_ARG, rig.writer->WriteBasicParam(&param, nullptr, -1, 0, nullptr, 0, 0));
    EXPECT_EQ(hvn::E_NULL_ARG, rig.writer->WriteBasicParam(nullptr, &watcher, -1, 0, nullptr, 0, 0));
    const std::vector<tq::AssertReport> r = reports.Reports();
    ASSERT_EQ(3u, r.size());
    EXPECT_EQ("pRcvGeneral", r[0].expression);
    EXPECT_EQ("pWatcher && pRcvGeneral && pWatcher", r[1].expression);
    EXPECT_TRUE(rig.Sent().empty());
}

// Protects: without the save a write to one port's listed cards is refused
// before anything goes out; with it the cards are written but no pack set
// goes out (it reaches whole ports only), and every pack names a listed
// card: none, the card-memory block included, goes to every card, which a
// lost card selection would turn into a write to the cards left out.
TEST(ParamWriterSets, WriteToListedCards)
{
    const int32_t cards[] = {1, 3};
    {
        Rig rig;
        CHWParamRcvGeneral param;
        SProgressRange watcher = Watcher(W::kModeSendOnly);
        EXPECT_EQ(hvn::E_BAD_ARG, rig.writer->WriteBasicParam(&param, &watcher, 0, 0, cards, 2, 0));
        EXPECT_EQ(hvn::E_BAD_ARG, rig.writer->WriteBasicParam(&param, &watcher, 0, 0, cards, 0, 0));
        EXPECT_TRUE(rig.Sent().empty());
    }
    Rig rig;
    CHWParamRcvGeneral param;
    SProgressRange watcher = Watcher(W::kModeSendAndSave);
    ASSERT_EQ(0, rig.writer->WriteBasicParam(&param, &watcher, 0, 0, cards, 2, 0));
    std::map<int, std::vector<int>> memoryPages;
    for (const SSent& s : rig.Packs(IsCardMemoryWrite)) {
        EXPECT_EQ(0, s.command.param1);   // the port of the listed cards
        if (s.Command() == 0x85)
            memoryPages[s.Card()].push_back(s.Pack()[8]);
    }
    ASSERT_EQ(memoryPages.size(), 2u);
    for (int card : {1, 3}) {
        SCOPED_TRACE(card);
        ASSERT_EQ(22u, memoryPages[card].size());
        EXPECT_EQ(32, memoryPages[card].front());
        EXPECT_EQ(48, memoryPages[card][11]);
    }
    for (const SSent& s : rig.Packs([](const SSent& s) { return !IsCardMemoryWrite(s); })) {
        EXPECT_TRUE(s.Card() == 1 || s.Card() == 3)
            << "kind " << int(s.Kind()) << " command " << int(s.Command()) << " card " << s.Card();
        EXPECT_TRUE(s.Kind() == 6 || s.Kind() == 38 || s.Kind() == 25) << int(s.Kind());
    }
    const std::vector<float> progress = rig.Progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(1.0f, progress.back());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

// Protects: a failed fifth pack ends the queue with its failure; nothing
// after it goes out and no pack is left queued.
TEST(ParamWriterSets, FailingFifthPackEndsTheQueue)
{
    Rig rig;
    int queued = 0;
    rig.fail = [&queued](const SSent& s, int) {
        if (!IsQueuePack(s))
            return 0;
        return ++queued == 5 ? hvn::E_NOT_WRITTEN : 0;
    };
    CHWParamRcvGeneral param;
    SProgressRange watcher = Watcher(W::kModeSendOnly);
    EXPECT_EQ(hvn::E_NOT_WRITTEN, rig.writer->WriteBasicParam(&param, &watcher, -1, 0, nullptr, 0, 0));
    EXPECT_EQ(5u, rig.Packs(IsQueuePack).size());
    EXPECT_TRUE(rig.writer->PackQueue().empty());
}

// Protects: send only: the card-memory block once to every sender (the
// record at page 48), then the complete set, no flash image, the total 20 a
// pack, and two more forced reports at the window's end 100 ms apart.
TEST(ParamWriterSets, SendOnlyWrite)
{
    Rig rig;
    CHWParamRcvGeneral param;
    SProgressRange watcher = Watcher(W::kModeSendOnly);
    watcher.startPercent = 10;
    watcher.endPercent = 90;
    ASSERT_EQ(0, rig.writer->WriteBasicParam(&param, &watcher, -1, 0, nullptr, 0, 0));

    const std::vector<SSent> memory = rig.Packs(IsCardMemoryWrite);
    ASSERT_EQ(12u, memory.size());
    EXPECT_EQ(0xED, memory[0].Command());
    EXPECT_EQ(48, memory[0].Pack()[8]);
    for (const SSent& s : memory)
        EXPECT_EQ(0xFFFF, s.command.target);
    for (size_t i = 1; i < memory.size(); ++i)
        EXPECT_EQ(int(47 + i), memory[i].Pack()[8]);

    const std::vector<SSent> set = rig.Packs(IsQueuePack);
    ASSERT_GT(set.size(), 5u);
    EXPECT_EQ(0x2B, set.back().Kind());
    EXPECT_TRUE(rig.Packs(IsErase).empty());
    EXPECT_TRUE(rig.Packs([](const SSent& s) { return IsPage(s) && s.Pack()[7] != 0x93; }).empty());
    EXPECT_FLOAT_EQ(20.0f * float(set.size()), rig.writer->ProgressTotal());
    for (const SSent& s : set) {
        EXPECT_EQ(-1, s.command.target);
        EXPECT_EQ(0xFF, s.command.param1);
    }

    const std::vector<float> progress = rig.Progress();
    ASSERT_GE(progress.size(), 3u);
    for (size_t i = progress.size() - 3; i < progress.size(); ++i)
        EXPECT_FLOAT_EQ(0.9f, progress[i]);
    EXPECT_EQ(200, rig.NowMs() - set.back().ms);
}

// Protects: gamma depth 10: eight 10-bit packs, then the three 8-bit packs
// as 0x76, 0x73, 0x73 (all 0x76 for an SCL8080 chip); the void-point pack
// goes out cleared for mode 0; the card-area pack stands right before the
// module positions; every frame carries the given sender and port.
TEST(ParamWriterSets, CompleteSetGammaAndOrder)
{
    for (bool scl : {false, true}) {
        SCOPED_TRACE(scl ? "SCL8080" : "other chip");
        Rig rig;
        CHWParamRcvGeneral param;
        param.videoSourceBit = 2;
        if (scl)
            param.chipType = 26;
        ASSERT_EQ(scl, param.IsSCL8080Series());
        std::vector<CSendControl*> frames;
        ASSERT_EQ(0, rig.writer->SendAllParam(&param, frames, 4, 2, true));
        const std::vector<uint8_t> kinds = KindsOf(frames);
        std::vector<uint8_t> gamma;
        std::vector<uint8_t> depths;
        for (const CSendControl* f : frames) {
            const uint8_t kind = f->GetBuffer()[12];
            if (kind == 0x76 || kind == 0x73) {
                gamma.push_back(kind);
                depths.push_back(f->GetBuffer()[12 + 4]);
            }
            EXPECT_EQ(4, f->m_target);
            EXPECT_EQ(2, f->m_param2);
        }
        std::vector<uint8_t> expected(8, 0x76);
        expected.push_back(0x76);
        expected.push_back(scl ? 0x76 : 0x73);
        expected.push_back(scl ? 0x76 : 0x73);
        EXPECT_EQ(expected, gamma);
        EXPECT_EQ(std::vector<uint8_t>(8, 2), std::vector<uint8_t>(depths.begin(), depths.begin() + 8));

        const auto voidPoints = std::find(kinds.begin(), kinds.end(), 0x10);
        ASSERT_NE(kinds.end(), voidPoints);
        const CSendControl* vp = frames[size_t(voidPoints - kinds.begin())];
        ASSERT_EQ(12u + 1028u, vp->GetLength());
        EXPECT_TRUE(std::all_of(vp->GetBuffer() + 13, vp->GetBuffer() + vp->GetLength(), [](uint8_t b) { return b == 0; }));

        const auto area = std::find(kinds.begin(), kinds.end(), 0x02);
        ASSERT_NE(kinds.end(), area);
        ASSERT_NE(kinds.end(), area + 1);
        EXPECT_EQ(0x17, *(area + 1));
        EXPECT_EQ(0x05, kinds.front());
        EXPECT_EQ(0x2B, kinds.back());
        ClearOwnedPtrs(frames);
    }
}

// Protects: the selection picks its packs only: the gamma bit gives the
// gamma packs and nothing else.
TEST(ParamWriterSets, SelectionPicksItsPacks)
{
    Rig rig;
    CHWParamRcvGeneral param;
    param.videoSourceBit = 4;
    ASSERT_EQ(0, rig.writer->SendBasicParam(&param, kSelectGamma, -1, 0, nullptr, 0));
    const std::vector<SSent> packs = rig.Packs();
    ASSERT_EQ(48u + 8u + 3u, packs.size());
    for (const SSent& s : packs)
        EXPECT_TRUE(s.Kind() == 0x76 || s.Kind() == 0x73);
}

// Protects: the ICND2260 registers into area 31: one erase, the units as
// command 0x85 with sub-index 31 and values 0, 1, 2; 3030 ms for every
// card, 3070 for two.
TEST(ParamWriterSets, Icnd2260Registers)
{
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "two cards" : "every card");
        Rig rig;
        rig.writer->SetTarget(0, 0, listed ? std::vector<int32_t>{2, 5} : std::vector<int32_t>{0xFFFF});
        rig.writer->Images().icnd2260.SetField(1, 3);
        EXPECT_FLOAT_EQ(listed ? 3070.0f : 3030.0f, rig.writer->EstimateICND2260ParamTime());
        ASSERT_EQ(0, rig.writer->WriteICND2260ParamImage());
        EXPECT_EQ(listed ? 2u : 1u, rig.Packs(IsErase).size());
        std::vector<int> values;
        for (const SSent& s : rig.Packs(IsPage)) {
            EXPECT_EQ(31, Block(s));
            values.push_back(Page(s));
        }
        EXPECT_EQ(listed ? (std::vector<int>{0, 0, 1, 1, 2, 2}) : (std::vector<int>{0, 1, 2}), values);
        EXPECT_EQ(listed ? 3070 : 3030, rig.NowMs());
    }
}

// Protects: the save sequence's closing commands and a skipped image:
// gamma calibration with an empty image erases nothing at 58; a marker of
// 0x99 gives command 102 (value 0) 100 ms after the save with selection 3;
// an SCL8080 chip gets a save with selection 16 100 ms later; the progress
// never passes 1.0.
TEST(ParamWriterSets, SaveSequenceSteps)
{
    for (bool scl : {false, true}) {
        SCOPED_TRACE(scl ? "SCL8080" : "marker 0x99");
        Rig rig;
        CHWParamRcvGeneral param;
        param.gammaCaliFlags = 2;
        ASSERT_TRUE(param.IsEnableGammaCalibration());
        if (scl)
            param.chipType = 26;
        else
            param.imageOptions.markerFlag2 = 1;
        W& w = *rig.writer;
        SProgressRange watcher = Watcher(W::kModeSendAndSave);
        w.SetWatcher(&watcher);
        w.SetParamSet(&param);
        w.SetMode(W::kModeSendAndSave);
        w.SetTarget(0, 0, {0xFFFF});
        ASSERT_EQ(0, w.PrepareFlashImages());
        ASSERT_EQ(scl ? 0 : 0x99, w.Images().eeprom.bytes[19]);
        std::memset(&w.Images().gammaCali, 0, sizeof w.Images().gammaCali);
        w.EstimateWriteTime();
        ASSERT_EQ(0, w.WriteImagesToFlash());

        std::vector<int> erased;
        for (const SSent& s : rig.Packs(IsErase))
            erased.push_back(Block(s));
        EXPECT_EQ(std::find(erased.begin(), erased.end(), 58), erased.end());
        EXPECT_NE(std::find(erased.begin(), erased.end(), 9), erased.end());
        EXPECT_NE(std::find(erased.begin(), erased.end(), 7), erased.end());

        const std::vector<SSent> saves = rig.Packs([](const SSent& s) { return s.Command() == 0x77; });
        const std::vector<SSent> c102 = rig.Packs([](const SSent& s) { return s.Command() == 102; });
        ASSERT_FALSE(saves.empty());
        EXPECT_EQ((Bytes{0, 0, 1, 0, 0}), Bytes(saves[0].Pack().begin() + 10, saves[0].Pack().begin() + 15));
        if (scl) {
            EXPECT_TRUE(c102.empty());
            ASSERT_EQ(2u, saves.size());
            EXPECT_EQ((Bytes{1, 1, 1, 0, 1}), Bytes(saves[1].Pack().begin() + 10, saves[1].Pack().begin() + 15));
            EXPECT_EQ(saves[0].ms + 200, saves[1].ms);
        } else {
            ASSERT_EQ(1u, saves.size());
            ASSERT_EQ(1u, c102.size());
            EXPECT_EQ(0, c102[0].Pack()[10]);
            EXPECT_EQ(saves[0].ms + 200, c102[0].ms);
        }
        for (float f : rig.Progress())
            EXPECT_LE(f, 1.0f);
    }
}

// Protects: the current and thermal information go to each listed card,
// 100 ms after each write, each card's commit after them; a failed commit
// is returned once every card had its writes; the current information only
// where the card announces it.
TEST(ParamWriterSets, CurrentInformationPerCard)
{
    for (bool current : {false, true}) {
        SCOPED_TRACE(current ? "current information" : "thermal only");
        Rig rig;
        SCaps caps;
        caps.currentInfo = current;
        rig.AddCard(0, 0, 2, caps);
        CHWParamRcvGeneral param;
        W& w = *rig.writer;
        w.SetParamSet(&param);
        w.SetTarget(0, 0, {2, 5});
        rig.fail = [](const SSent& s, int) { return s.Command() == 138 && s.Card() == 2 ? hvn::E_NOT_WRITTEN : 0; };
        EXPECT_EQ(hvn::E_NOT_WRITTEN, w.WriteEepromCurrentInfo());
        std::vector<std::pair<int, uint32_t>> writes;   // (card, address or command 138)
        for (const SSent& s : rig.Packs())
            writes.push_back({s.Card(), s.Command() == 138 ? 138u : tq::LoadU32BE(s.Pack().data() + 6)});
        std::vector<std::pair<int, uint32_t>> expected;
        for (int card : {2, 5}) {
            if (current)
                expected.push_back({card, 256});
            expected.push_back({card, 295});
            expected.push_back({card, 138});
        }
        EXPECT_EQ(expected, writes);
        EXPECT_EQ((current ? 200 : 100) * 2, rig.NowMs());
        EXPECT_FLOAT_EQ(current ? 200.0f : 0.0f, w.EstimateEepromCurrentInfoTime());
    }
}

// Protects: a parameter file longer than the first card keeps (without
// backups: the main image's share) is told to the watcher's sink with the
// value 10; one the card's backups take is not.
TEST(ParamWriterSets, ParameterFileTooLongForTheCard)
{
    struct SCase {
        const char* name;
        SCaps caps;
        bool told;
    };
    SCaps one;
    one.backupOne = true;
    SCaps both = one;
    both.backupTwo = true;
    for (const SCase& c : {SCase{"no backup", {}, true}, SCase{"first backup", one, false},
                           SCase{"both backups", both, false}}) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.AddCard(0, 0, 0, c.caps);
        CHWParamRcvGeneral param;
        // Calibration tables of noise: a file longer than the main image holds,
        // even compressed.
        uint32_t noise = 12345;
        for (std::vector<uint8_t>* table : {&param.grayCaliTableA, &param.grayCaliTableB, &param.grayCaliTableC}) {
            for (uint8_t& b : *table) {
                noise = noise * 1103515245u + 12345u;
                b = uint8_t(noise >> 16);
            }
        }
        tqtest::CRecordingProgressSink sink;
        SProgressRange watcher = Watcher(W::kModeSendAndSave, &sink);
        W& w = *rig.writer;
        w.SetWatcher(&watcher);
        w.SetParamSet(&param);
        w.SetMode(W::kModeSendAndSave);
        w.SetTarget(0, 0, {0xFFFF});
        ASSERT_EQ(0, w.PrepareFlashImages());
        const uint32_t beyondMain = tq::LoadU32LE(w.Images().backupExOne.data);
        ASSERT_GT(beyondMain, 0u) << "the file fits the main image";
        ASSERT_EQ(0u, tq::LoadU32LE(w.Images().backupExTwo.data));
        size_t told = 0;
        for (const auto& call : sink.Calls())
            if (call.kind == tqtest::CRecordingProgressSink::Kind::Notify && call.value == 10 && call.id1 == 3
                && call.id2 == 7)
                ++told;
        EXPECT_EQ(c.told ? 1u : 0u, told);
    }
}

// Protects: the SC6618 multi-register packs follow the library's block
// lengths (whole KiB pieces), at most the 16 a buffer holds, then the scan
// table again.
TEST(ParamWriterSets, SC6618MultiPacksByTheLibrary)
{
    struct SCase {
        std::vector<int> lengths;
        size_t packs;
    };
    for (const SCase& c : {SCase{{2048, 1500, 0, 3072}, 6u}, SCase{{8192, 8192, 4096, 0}, 16u}}) {
        SCOPED_TRACE(c.packs);
        tqtest::TempHome home;
        tqtest::FakeChipLibFolder folder;
        const std::string path = CSC6618MultiLib::kLibraryPath;
        folder.Install("fake_sc6618multi", path);
        folder.SetValue(path, "GetGenParamBufLen6619.count", double(c.lengths.size()));
        for (size_t i = 0; i < c.lengths.size(); ++i)
            folder.SetValue(path, ("GetGenParamBufLen6619.len" + std::to_string(i)).c_str(), c.lengths[i]);
        Rig rig;
        CHWParamRcvGeneral param;
        param.chipType = 96;
        ASSERT_TRUE(param.IsSC6618MultiChip());
        param.sc6618MultiLib = new CSC6618MultiLib();
        tqtest::AssertCapture reports;   // the builder reports blocks beyond its packs
        ASSERT_EQ(0, rig.writer->SendBasicParam(&param, 1 << 9, -1, 0, nullptr, 0));
        const std::vector<SSent> packs = rig.Packs();
        size_t registers = 0;
        for (const SSent& s : packs)
            registers += s.Kind() == 0x1C ? 1 : 0;
        EXPECT_EQ(c.packs, registers);
        for (size_t i = 0; i < registers; ++i)
            EXPECT_EQ(0x1C, packs[i].Kind());
        for (size_t i = registers; i < packs.size(); ++i)
            EXPECT_EQ(0x18, packs[i].Kind());
    }
}
