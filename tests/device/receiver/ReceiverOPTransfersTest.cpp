// The transfer shells of the card operations on a scripted command path and
// a virtual clock: the picture operations' packs, pace and progress, the
// picture write handed to the calibration transfer, the frames of a whole
// parameter set and their sends, the layout write's launch.
#include "receiver/ReceiverOP.h"

#include "support/AssertCapture.h"
#include "support/ReceiverOPFixture.h"
#include "support/RecordingCaliTransfer.h"

#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "link/SendControl.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/OwnedPtrs.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct SClocked {
    SClocked() : scoped(&clock) {}
    int64_t SleptMs() const { return clock.TotalSleptUs() / 1000; }
    tq::VirtualClock clock;
    tq::ScopedClock scoped;
};

// The sends of a path with the virtual time each was made at.
struct STimedSends {
    void Attach(tqtest::CScriptedCommandPath& path, int32_t failWith = 0)
    {
        path.SetResponder([this, failWith](const tqtest::SPathCommand& c) {
            std::lock_guard<std::mutex> lock(mutex);
            sends.emplace_back(c.data, tq::NowMs());
            return tqtest::SPathAnswer{failWith, {}};
        });
    }
    std::vector<std::pair<Bytes, int64_t>> Sends()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sends;
    }
    std::mutex mutex;
    std::vector<std::pair<Bytes, int64_t>> sends;
};

} // namespace

// Protects the picture save's pace: the open pack of area 9 with the
// picture's byte length, the close 1000 ms later (the erase of 32 KiB), the
// end at 1400 ms (the 1384 ms planned, in 200 ms steps); progress only with
// a progress window, as a plain fraction of the time planned.
TEST(ReceiverOPTransfers, PictureSavePacedByEraseAndWrite)
{
    SClocked c;
    tqtest::CReceiverOPFixture f;
    STimedSends timed;
    timed.Attach(f.path);
    SPictureSaveParamEx param;
    param.width = 128;
    param.height = 64;
    ASSERT_EQ(0, f.op->SavePictureEx(0, 1, 0x0102, param));
    EXPECT_EQ(1400, c.SleptMs());
    const auto sends = timed.Sends();
    ASSERT_EQ(2u, sends.size());
    Bytes open(128, 0);
    open[0] = 26;
    open[3] = 0x01;
    open[4] = 0x02;
    open[5] = 5;
    open[6] = 11;
    tq::StoreU32BE(open.data() + 10, 32768);
    EXPECT_EQ(open, sends[0].first);
    Bytes close = open;
    close[5] = 3;
    EXPECT_EQ(close, sends[1].first);
    EXPECT_EQ(1000, sends[1].second - sends[0].second);
    EXPECT_TRUE(f.progress.Of(CReceiverOP::kOpPicture).empty());
    EXPECT_EQ(0, f.table.GetResult(CReceiverOP::kOpPicture));
    const std::vector<tqtest::SPathCommand> commands = f.path.Commands();
    EXPECT_EQ(0, commands[0].param2);
    EXPECT_EQ(1, commands[0].param1);

    SProgressRange range;
    param.progress = &range;
    ASSERT_EQ(0, f.op->SavePictureEx(0, 1, 0x0102, param));
    ASSERT_TRUE(f.WaitIdle(CReceiverOP::kOpPicture));
    const std::vector<float> progress = f.progress.Of(CReceiverOP::kOpPicture);
    ASSERT_EQ(7u, progress.size());
    EXPECT_FLOAT_EQ(200.0f / 1384.0f, progress[0]);
    EXPECT_FLOAT_EQ(1000.0f / 1384.0f, progress[4]);
    EXPECT_FLOAT_EQ(1.0f, progress[6]);
}

// Protects the picture refusals and failures: a byte length past 31 bits is
// refused before anything goes; a failed open ends kind 16 at once.
TEST(ReceiverOPTransfers, PictureSaveRefusalsAndFailures)
{
    SClocked c;
    tqtest::CReceiverOPFixture f;
    SPictureSaveParamEx big;
    big.width = 0x8000;
    big.height = 0x4000;
    EXPECT_EQ(hvn::E_VALUE_TOO_WIDE, f.op->SavePictureEx(0, 0, 0, big));
    SPictureSaveParamEx negative;
    negative.width = -1;
    negative.height = 4;
    EXPECT_EQ(hvn::E_VALUE_TOO_WIDE, f.op->SavePictureEx(0, 0, 0, negative));
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_TRUE(f.table.IsIdle(CReceiverOP::kOpPicture));

    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    SPictureSaveParamEx param;
    param.width = 4;
    param.height = 4;
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->SavePictureEx(0, 0, 0, param));
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.table.GetResult(CReceiverOP::kOpPicture));
    EXPECT_EQ(1u, f.path.Commands().size());
    EXPECT_EQ(0, c.SleptMs());
}

// Protects the preview: one kind-18 pack with the preview byte, then five
// 200 ms steps of progress to 1.0; a failed send ends kind 16 at once with
// its failure and no progress.
TEST(ReceiverOPTransfers, PreviewPictureSteps)
{
    SClocked c;
    tqtest::CReceiverOPFixture f;
    SPreviewPictureParam param;
    param.preview = 0x07;
    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->PreviewPicture(0, 1, 3, param));
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.table.GetResult(CReceiverOP::kOpPicture));
    EXPECT_TRUE(f.table.IsIdle(CReceiverOP::kOpPicture));
    EXPECT_TRUE(f.progress.Of(CReceiverOP::kOpPicture).empty());
    EXPECT_EQ(0, c.SleptMs());

    f.path.ClearCommands();
    ASSERT_EQ(0, f.op->PreviewPicture(0, 1, 3, param));
    EXPECT_EQ(1000, c.SleptMs());
    EXPECT_EQ((std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}), f.progress.Of(CReceiverOP::kOpPicture));
    const std::vector<tqtest::SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(1u, sent.size());
    Bytes pack(128, 0);
    pack[0] = 18;
    pack[4] = 3;
    pack[5] = 1;
    pack[6] = 0x07;
    EXPECT_EQ(pack, sent[0].data);
    EXPECT_EQ(2, sent[0].param2);
}

// Protects the picture write: its record goes to the calibration transfer
// and kind 16 ends with the transfer's result; without the transfer the
// kind ends with 0xE0830001.
TEST(ReceiverOPTransfers, PictureWriteThroughTheCalibrationTransfer)
{
    tqtest::CScopedRecordingCali cali;
    tqtest::CReceiverOPFixture f;
    cali.Log().SetResult(hvn::E_CARD_NOT_FINISHED);
    SPictureSaveParam param;
    param.number = 2;
    EXPECT_EQ(hvn::E_CARD_NOT_FINISHED, f.op->SavePicture(0, 1, 5, param));
    EXPECT_EQ(hvn::E_CARD_NOT_FINISHED, f.table.GetResult(CReceiverOP::kOpPicture));
    EXPECT_EQ((std::vector<tqtest::SCaliCall>{{"WritePicture", {0, 1, 5, tqtest::Arg(&param)}}}), cali.Calls());

    SProgressRange range;
    param.progress = &range;
    cali.Log().SetResult(0);
    ASSERT_EQ(0, f.op->SavePicture(0, 1, 5, param));
    ASSERT_TRUE(f.WaitIdle(CReceiverOP::kOpPicture));
    EXPECT_EQ(0, f.table.GetResult(CReceiverOP::kOpPicture));
    EXPECT_EQ(2u, cali.Calls().size());

    f.op->CaliRelease();
    param.progress = nullptr;
    EXPECT_EQ(hvn::E_NULL_ARG, f.op->SavePicture(0, 1, 5, param));
    EXPECT_EQ(hvn::E_NULL_ARG, f.table.GetResult(CReceiverOP::kOpPicture));
    EXPECT_TRUE(f.table.IsIdle(CReceiverOP::kOpPicture));
    EXPECT_EQ(2u, cali.Calls().size());
}

// Protects the frames of a whole parameter set: the pack set of its general
// parameters for the sending card, the card-area frame last (every card the
// full card size, port 255); without a parameter set the build is reported
// and refused.
TEST(ReceiverOPTransfers, ParameterFramesOfAReceiver)
{
    tqtest::CReceiverOPFixture f;
    CHWParamReceiver receiver;
    std::vector<CSendControl*> frames;
    ASSERT_EQ(0, f.op->BuildRcvParamFrames(frames, 3, 0xFF, &receiver, 0));
    ASSERT_GT(frames.size(), 3u);
    for (const CSendControl* frame : frames)
        EXPECT_EQ(3, frame->m_target);
    const CSendControl& last = *frames.back();
    ASSERT_EQ(12u + 1284u, last.GetLength());
    EXPECT_EQ(2, last.GetBuffer()[12]);
    EXPECT_EQ(255, last.m_param2);
    EXPECT_TRUE(f.path.Commands().empty());
    ClearOwnedPtrs(frames);

    tqtest::AssertCapture reports;
    EXPECT_EQ(hvn::E_NULL_ARG, f.op->BuildRcvParamFrames(frames, 3, 0xFF, nullptr, 0));
    EXPECT_TRUE(frames.empty());
    ASSERT_EQ(1u, reports.Count());
    EXPECT_EQ("pParamReceiver", reports.Reports()[0].expression);
}

// Protects the sends of the parameter frames: each frame's pack (without the
// frame's fixed addresses) to its sending card and port in mode 2, the
// sends stopping at the first failure; every frame freed either way.
TEST(ReceiverOPTransfers, ParameterFramesSentUntilAFailure)
{
    tqtest::CReceiverOPFixture f;
    CHWParamReceiver receiver;
    std::vector<CSendControl*> frames;
    ASSERT_EQ(0, f.op->BuildRcvParamFrames(frames, 2, 0xFF, &receiver, 0));
    std::vector<Bytes> packs;
    for (const CSendControl* frame : frames)
        packs.emplace_back(frame->GetBuffer() + 12, frame->GetBuffer() + frame->GetLength());
    ClearOwnedPtrs(frames);

    SRcvParamHolder holder;
    holder.receiver = &receiver;
    ASSERT_EQ(0, f.op->SendRcvParamFrames(2, &holder));
    std::vector<tqtest::SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(packs.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(packs[i], sent[i].data);
        EXPECT_EQ(2, sent[i].target);
        EXPECT_EQ(0xFF, sent[i].param1);
        EXPECT_EQ(2, sent[i].param2);
        EXPECT_EQ(0x8082u, sent[i].cmd);
    }

    f.path.ClearCommands();
    f.path.Script({0, {}});
    f.path.Script({0, {}});
    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->SendRcvParamFrames(2, &holder));
    EXPECT_EQ(3u, f.path.Commands().size());

    tqtest::AssertCapture reports;
    holder.receiver = nullptr;
    EXPECT_EQ(hvn::E_NULL_ARG, f.op->SendRcvParamFrames(2, &holder));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->SendRcvParamFrames(2, nullptr));
}

// Protects the layout write's launch: asked to run on the worker without a
// window it runs here and answers the writer's result; with a window and
// nothing else running it answers 0 and the kind ends with that result.
TEST(ReceiverOPTransfers, LayoutWriteLaunch)
{
    SClocked c;
    tqtest::CReceiverOPFixture f;
    CRcvLayout layout;
    SSetLayoutParam param;
    param.layout = &layout;
    param.senderCount = 1;
    param.async = 1;
    const int32_t inlineResult = f.op->SaveRcvLayoutToDevice(&param);
    EXPECT_EQ(inlineResult, f.table.GetResult(CReceiverOP::kOpLayout));
    EXPECT_TRUE(f.table.IsIdle(CReceiverOP::kOpLayout));
    EXPECT_EQ(nullptr, param.watcher);

    SProgressRange range;
    param.watcher = &range;
    f.table.SetResult(CReceiverOP::kOpLayout, 77);
    ASSERT_EQ(0, f.op->SaveRcvLayoutToDevice(&param));
    ASSERT_TRUE(f.WaitIdle(CReceiverOP::kOpLayout));
    EXPECT_EQ(inlineResult, f.table.GetResult(CReceiverOP::kOpLayout));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->SaveRcvLayoutToDevice(nullptr));
}
