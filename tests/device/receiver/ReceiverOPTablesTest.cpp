// The short table writes of the card operations on a scripted command path
// and a virtual clock: the gamma tables by depth and limit, the card-area
// frame, the kind-0x61 pack and its save, the table in card memory blocks
// 105 to 110, one page of module memory.
#include "receiver/ReceiverOP.h"

#include "support/AssertCapture.h"
#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"
#include "link/SendControl.h"
#include "processor/base/ProcessorNicOP.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/OwnedPtrs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct SClockedOps {
    SClockedOps()
    {
        f.op = std::make_unique<CReceiverOP>(&nic, &f.deviceInfo, &f.path, &f.table);
    }
    ~SClockedOps() { f.op.reset(); }
    int64_t SleptMs() const { return clock.TotalSleptUs() / 1000; }

    tqtest::CReceiverOPFixture f;
    CProcessorNicOP nic{nullptr, &f.path};
    tq::VirtualClock clock;
    tq::ScopedClock scoped{&clock};
};

// Card operations whose gamma tables cannot be read.
class CFailingGammaBuilder : public CSendAndSaveRcvParam {
public:
    using CSendAndSaveRcvParam::CSendAndSaveRcvParam;

protected:
    int ReadGammaTable(EGammaTable, unsigned char*) override { return hvn::E_NULL_ARG; }
};

class CGammaFailingOP : public CReceiverOP {
public:
    using CReceiverOP::CReceiverOP;

protected:
    std::unique_ptr<CSendAndSaveRcvParam> MakePackBuilder(CHWParamRcvGeneral* param) override
    {
        return std::make_unique<CFailingGammaBuilder>(param);
    }
};

} // namespace

// Protects the gamma groups: the 12-bit group only for depth code and limit
// 4, the 10-bit group for a limit of 2 or 4 with depth code 4 or 2, the
// 8-bit group always; each 1159-byte frame to the port with 2 in the send's
// third place and mode 0.
TEST(ReceiverOPTables, GammaGroupsByDepthAndLimit)
{
    tqtest::CReceiverOPFixture f;
    struct SRow {
        uint8_t depth;
        int32_t limit;
        size_t frames;
    };
    for (const SRow& row : {SRow{4, 4, 59}, SRow{4, 2, 11}, SRow{2, 4, 11}, SRow{2, 2, 11}, SRow{4, 0, 3},
                            SRow{0, 4, 3}, SRow{2, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << "depth " << int(row.depth) << " limit " << row.limit);
        CHWParamRcvGeneral general;
        general.videoSourceBit = row.depth;
        SGammaTablesParam param;
        param.depthLimit = row.limit;
        param.param = &general;
        f.path.ClearCommands();
        ASSERT_EQ(0, f.op->SendGammaTables(3, 1, 9, &param));
        const std::vector<tqtest::SPathCommand> sent = f.path.Commands();
        ASSERT_EQ(row.frames, sent.size());
        for (const tqtest::SPathCommand& s : sent) {
            EXPECT_EQ(1159u, s.data.size());
            EXPECT_EQ(3, s.target);
            EXPECT_EQ(1, s.param1);
            EXPECT_EQ(2, s.option);
            EXPECT_EQ(0, s.param2);
        }
        for (size_t i = 0; i + 3 < sent.size(); ++i)
            EXPECT_EQ(0x76, sent[i].data[0]) << i;
    }
}

// Protects the 8-bit group's kinds (0x76, 0x73, 0x73; all 0x76 for the
// SCL8080 series), that a failed frame does not stop the others and that
// the last send tells; a gamma table that cannot be read sends nothing.
TEST(ReceiverOPTables, GammaEightBitKindsAndFailures)
{
    tqtest::CReceiverOPFixture f;
    for (bool scl : {false, true}) {
        SCOPED_TRACE(scl);
        CHWParamRcvGeneral general;
        if (scl)
            general.chipType = 26;
        ASSERT_EQ(scl, general.IsSCL8080Series());
        SGammaTablesParam param;
        param.param = &general;
        f.path.ClearCommands();
        f.path.Script({0, {}});
        f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
        ASSERT_EQ(0, f.op->SendGammaTables(0, 0, 0, &param));
        const std::vector<tqtest::SPathCommand> sent = f.path.Commands();
        ASSERT_EQ(3u, sent.size());
        const Bytes kinds = {sent[0].data[0], sent[1].data[0], sent[2].data[0]};
        EXPECT_EQ(scl ? (Bytes{0x76, 0x76, 0x76}) : (Bytes{0x76, 0x73, 0x73}), kinds);
    }
    CHWParamRcvGeneral general;
    SGammaTablesParam param;
    param.param = &general;
    f.path.ClearCommands();
    f.path.Script({0, {}});
    f.path.Script({0, {}});
    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->SendGammaTables(0, 0, 0, &param));

    CGammaFailingOP failing(nullptr, &f.deviceInfo, &f.path, &f.table);
    f.path.ClearCommands();
    EXPECT_EQ(hvn::E_NULL_ARG, failing.SendGammaTables(0, 0, 0, &param));
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->SendGammaTables(0, 0, 0, nullptr));
}

// Protects the card-area frame: one 1284-byte area table appended, every
// entry the full card size of the parameter set, for the sending card and
// port 255; the list's frames before it untouched.
TEST(ReceiverOPTables, LayoutFrameOfTheFullCardSize)
{
    tqtest::CReceiverOPFixture f;
    CHWParamReceiver receiver;
    receiver.rcvGeneral.rcvMaxSize = nullptr;
    receiver.rcvGeneral.maxWidth = 256;
    receiver.rcvGeneral.maxHeight = 128;
    ASSERT_EQ(256, receiver.rcvGeneral.GetRcvMaxWidth());
    ASSERT_EQ(128, receiver.rcvGeneral.GetRcvMaxHeight());
    std::vector<CSendControl*> frames;
    frames.push_back(new CSendControl(nullptr, 10));
    ASSERT_EQ(0, f.op->BuildRcvLayoutFrames(nullptr, frames, 4, 1, &receiver));
    ASSERT_EQ(2u, frames.size());
    const CSendControl& frame = *frames[1];
    EXPECT_EQ(4, frame.m_target);
    EXPECT_EQ(255, frame.m_param2);
    ASSERT_EQ(12u + 1284u, frame.GetLength());
    const uint8_t* pack = frame.GetBuffer() + 12;
    EXPECT_EQ((Bytes{2, 0, 0, 0}), Bytes(pack, pack + 4));
    const Bytes entry = {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x80, 0x00, 0x00};
    for (size_t e = 0; e < 128; ++e)
        ASSERT_EQ(entry, Bytes(pack + 4 + 10 * e, pack + 14 + 10 * e)) << e;
    ClearOwnedPtrs(frames);
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->BuildRcvLayoutFrames(nullptr, frames, 4, 1, nullptr));
    EXPECT_TRUE(frames.empty());
}

// Protects the kind-0x61 pack (card index low byte first, the value and the
// save flag) and its save: 2000 ms, save with flags 3, 100 ms, command 102
// with 0, 100 ms, save with flags 0x10, whose result is the answer.
TEST(ReceiverOPTables, Kind97PackAndItsSave)
{
    SClockedOps c;
    const uint8_t once[2] = {5, 0};
    c.f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, c.f.op->SendKind97Pack(0, 1, 0x0102, once));
    ASSERT_EQ(1u, c.f.path.Commands().size());
    EXPECT_EQ(0, c.SleptMs());

    c.f.path.ClearCommands();
    const uint8_t saved[2] = {5, 1};
    c.f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    c.f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    c.f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    c.f.path.Script({0, {}});
    EXPECT_EQ(0, c.f.op->SendKind97Pack(0, 1, 0x0102, saved));
    EXPECT_EQ(2200, c.SleptMs());
    const std::vector<tqtest::SPathCommand> sent = c.f.path.Commands();
    ASSERT_EQ(4u, sent.size());
    ASSERT_EQ(13u, sent[0].data.size());
    EXPECT_EQ(0x61, sent[0].data[0]);
    EXPECT_EQ((Bytes{0x02, 0x01, 0x00, 0x00, 0x05, 0x01}), Bytes(sent[0].data.begin() + 3, sent[0].data.begin() + 9));
    EXPECT_EQ(2, sent[0].param2);
    EXPECT_EQ(0x77, sent[1].data[5]);
    EXPECT_EQ((Bytes{0, 0, 1, 0, 0}), Bytes(sent[1].data.begin() + 10, sent[1].data.begin() + 15));
    EXPECT_EQ(102, sent[2].data[5]);
    EXPECT_EQ(0, sent[2].data[10]);
    EXPECT_EQ(0x77, sent[3].data[5]);
    EXPECT_EQ((Bytes{1, 1, 1, 0, 1}), Bytes(sent[3].data.begin() + 10, sent[3].data.begin() + 15));
    EXPECT_EQ(hvn::E_BAD_ARG, c.f.op->SendKind97Pack(0, 1, 0, nullptr));
}

// Protects the table write: six block erases 1000 ms apart, 1536 pages of
// the table on blocks 105 to 110 15 ms apart, register 178, the save; 29 040
// ms in all. A short table is refused before any erase; a longer one goes
// with its first 393 216 bytes; a failed erase ends the write.
TEST(ReceiverOPTables, TableBlocksWrite)
{
    SClockedOps c;
    Bytes table(393216 + 256);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = uint8_t(i * 7 + i / 256);
    SRcvTableBlockParam param;
    param.data = table.data();
    param.needLen = 393216 + 1;
    param.registerValue = 0x3C;
    {
        tqtest::AssertCapture reports;
        ASSERT_EQ(0, c.f.op->WriteTableBlocks(0, 1, 2, &param));
        EXPECT_EQ(1u, reports.Count());
    }
    EXPECT_EQ(29040, c.SleptMs());
    const std::vector<tqtest::SPathCommand> sent = c.f.path.Commands();
    ASSERT_EQ(6u + 1536u + 2u, sent.size());
    for (int b = 0; b < 6; ++b) {
        EXPECT_EQ(0x23, sent[size_t(b)].data[5]);
        EXPECT_EQ(105 + b, sent[size_t(b)].data[7]);
    }
    for (size_t q = 0; q < 1536; ++q) {
        const tqtest::SPathCommand& page = sent[6 + q];
        ASSERT_EQ(0x85, page.data[5]) << q;
        ASSERT_EQ(105 + q / 256, page.data[7]) << q;
        ASSERT_EQ(q % 256, page.data[8]) << q;
        ASSERT_EQ(Bytes(table.begin() + long(256 * q), table.begin() + long(256 * q + 256)),
                  Bytes(page.data.begin() + 10, page.data.begin() + 266))
            << q;
    }
    const tqtest::SPathCommand& reg = sent[6 + 1536];
    EXPECT_EQ(25, reg.data[0]);
    EXPECT_EQ(178u, tq::LoadU32BE(reg.data.data() + 6));
    EXPECT_EQ(0x3C, reg.data[14]);
    EXPECT_EQ(0x77, sent.back().data[5]);
    EXPECT_EQ((Bytes{0, 1, 1, 0, 0}), Bytes(sent.back().data.begin() + 10, sent.back().data.begin() + 15));

    c.f.path.ClearCommands();
    const int64_t before = c.SleptMs();
    param.needLen = 393215;
    {
        tqtest::AssertCapture reports;
        EXPECT_EQ(hvn::E_BAD_ARG, c.f.op->WriteTableBlocks(0, 1, 2, &param));
        ASSERT_EQ(1u, reports.Count());
        EXPECT_EQ("param.needLen == 65536 * 2 * 3", reports.Reports()[0].expression);
    }
    EXPECT_TRUE(c.f.path.Commands().empty());
    EXPECT_EQ(before, c.SleptMs());

    param.needLen = 393216;
    c.f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, c.f.op->WriteTableBlocks(0, 1, 2, &param));
    EXPECT_EQ(1u, c.f.path.Commands().size());
    EXPECT_EQ(before, c.SleptMs());
}

// Protects the module page write: refused (1, nothing sent) without data or
// with a length other than 256; else access on, 30 ms, the erase of (sector,
// page) in the caller's pack kind, 50 + 3000 ms, the page, 50 ms, access
// off; a failed erase leaves access on.
TEST(ReceiverOPTables, ModulePageWrite)
{
    SClockedOps c;
    Bytes page(256);
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = uint8_t(255 - i);
    tqtest::AssertCapture reports;
    EXPECT_EQ(1, c.f.op->WriteModulePage(0, 0, 3, 4, 5, 6, 7, page.data(), 255, 15));
    EXPECT_EQ(1, c.f.op->WriteModulePage(0, 0, 3, 4, 5, 6, 7, nullptr, 256, 15));
    EXPECT_EQ(1u, reports.Count());
    EXPECT_TRUE(c.f.path.Commands().empty());

    ASSERT_EQ(0, c.f.op->WriteModulePage(0, 0, 3, 4, 5, 6, 7, page.data(), 256, 38));
    EXPECT_EQ(3130, c.SleptMs());
    std::vector<tqtest::SPathCommand> sent = c.f.path.Commands();
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ(52, sent[0].data[5]);
    Bytes erase(128, 0);
    erase[0] = 38;
    erase[4] = 3;
    erase[5] = 35;
    erase[7] = 4;
    erase[8] = 5;
    erase[9] = 6;
    erase[10] = 7;
    EXPECT_EQ(erase, sent[1].data);
    EXPECT_EQ(38, sent[2].data[0]);
    EXPECT_EQ(133, sent[2].data[5]);
    EXPECT_EQ(page, Bytes(sent[2].data.begin() + 12, sent[2].data.begin() + 268));
    EXPECT_EQ(51, sent[3].data[5]);

    c.f.path.ClearCommands();
    c.f.path.Script({0, {}});
    c.f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, c.f.op->WriteModulePage(0, 0, 3, 4, 5, 6, 7, page.data(), 256, 15));
    sent = c.f.path.Commands();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(52, sent[0].data[5]);
}
