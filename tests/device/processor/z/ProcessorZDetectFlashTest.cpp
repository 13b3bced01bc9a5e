// Z detection and the flash data block against the scripted command path:
// the cascade and network detections with their results and card clearing,
// the one-processor refresh, and the data block's frames, pacing,
// acknowledgement and read-back checks.
#include "processor/z/ProcessorZOP.h"

#include "TQHVNDevice/ZProcessorRecord.h"
#include "funccard/FuncCardInfo.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "core/OperationTable.h"
#include "processor/z/ProcessorZInfo.h"
#include "support/ScriptedCommandPath.h"
#include "support/ZReplyBlocks.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

using tqtest::CScriptedCommandPath;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;
namespace zb = tqtest::zblocks;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kType = 35;
constexpr int32_t kFailed = int32_t(0x80004005);

Bytes Info(bool last, uint8_t type = kType)
{
    zb::SInfo i;
    i.typeCode = type;
    i.endOfCascade = last;
    return zb::InfoReply(i);
}

// A path whose multi-target query answers with a given list of replies.
class ZPath : public CScriptedCommandPath {
public:
    enum class EMulti { Script, Refuse, Replies };
    EMulti multi = EMulti::Script;
    std::vector<std::tuple<int32_t, int32_t, Bytes>> replies; // id, result, data
    int32_t QueryCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                          uint8_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                          std::vector<SCmdReply*>& out) override
    {
        if (multi == EMulti::Script)
            return CScriptedCommandPath::QueryCmdMulti(targets, cmd, option, param1, param2, data, dataLen,
                                                       timeoutMs, out);
        lastMulti = Bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + dataLen);
        lastMultiTargets = targets;
        if (multi == EMulti::Refuse)
            return 0;
        for (const auto& r : replies) {
            auto* reply = new SCmdReply(std::get<0>(r), 0, 0, std::get<1>(r));
            const Bytes& d = std::get<2>(r);
            if (!d.empty()) {
                reply->dataLength = int32_t(d.size());
                reply->pData = new uint8_t[d.size()];
                std::memcpy(reply->pData, d.data(), d.size());
            }
            out.push_back(reply);
        }
        return 1;
    }
    Bytes lastMulti;
    std::vector<int32_t> lastMultiTargets;
};

struct ZFlashFixture {
    explicit ZFlashFixture(int32_t deviceClass = kClassNetTcp, int32_t subType = 0)
    {
        SDeviceLink link;
        link.deviceClass = deviceClass;
        link.altClass = true;
        link.processorType = kProcessorZ;
        link.subType = subType;
        link.typeCode = kType;
        info = std::make_unique<CDeviceInfo>(link);
        info->ReceiverInfoObject().removeReceivers = [this](int32_t p, int32_t port, int32_t card) {
            removed.push_back({p, port, card});
        };
        op = std::make_unique<CProcessorZOP>(info.get(), &path, &table);
    }
    CProcessorZInfo& Z() { return *static_cast<CProcessorZInfo*>(info->GetProcessorInfo()->GetProcessorZInfo()); }
    CFuncCardInfo& Cards() { return *static_cast<CFuncCardInfo*>(info->GetFuncCardInfo()); }
    void AddCard()
    {
        auto* card = new SFuncCardInfo();
        std::memset(card, 0, sizeof(*card));
        Cards().AddInfo(card);
    }
    std::vector<uint32_t> Numbers()
    {
        std::vector<uint32_t> n;
        for (int32_t i = 0; i < Z().GetDeviceCount(); ++i)
            n.push_back(Z().GetInfo(i)->processorNumber);
        return n;
    }
    std::vector<SPathCommand> Sent(uint32_t cmd)
    {
        std::vector<SPathCommand> out;
        for (const SPathCommand& c : path.Commands())
            if (c.cmd == cmd)
                out.push_back(c);
        return out;
    }

    ZPath path;
    COperationTable table;
    std::unique_ptr<CDeviceInfo> info;
    std::unique_ptr<CProcessorZOP> op;
    std::vector<std::vector<int32_t>> removed;
};

SPrcDetectFlag Flag(uint8_t v)
{
    SPrcDetectFlag f;
    f.clearFirst = v;
    return f;
}

} // namespace

// A cascade is asked processor by processor until the one that ends it; a silent one ends the run.
TEST(ProcessorZDetect, Cascade)
{
    {
        ZFlashFixture f;
        f.Z().SetInfo(new SZProcessorRecord()); // an old record: dropped by the detection
        f.Z().GetInfo(0)->processorNumber = 9;
        f.path.Script({0, Info(false)});
        f.path.Script({0, Info(false)});
        f.path.Script({0, Info(true)});
        EXPECT_EQ(f.op->DetectAll(Flag(0)), 0);
        const auto q = f.Sent(0x8000);
        ASSERT_EQ(q.size(), 3u);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(q[i].op, "QueryCmd");
            EXPECT_EQ(q[i].target, i);
            EXPECT_EQ(q[i].param2, 2);
            EXPECT_EQ(q[i].timeoutMs, 500);
            EXPECT_EQ(q[i].capacity, 4096);
            EXPECT_EQ(q[i].data, Bytes(46, 0));
        }
        EXPECT_EQ(f.Numbers(), (std::vector<uint32_t>{0, 1, 2}));
        EXPECT_EQ(f.Z().GetInfoById(2)->typeCode, kType);
    }
    {
        ZFlashFixture f;
        f.path.Script({0, Info(false)});
        f.path.Script({0, Info(false)});
        f.path.Script({hvn::E_REPLY_MISMATCH, {}});
        EXPECT_EQ(f.op->DetectAll(Flag(0)), hvn::E_REPLY_MISMATCH);
        EXPECT_EQ(f.Numbers(), (std::vector<uint32_t>{0, 1}));
    }
    {
        ZFlashFixture f(kClassNetTcp, 1); // a media player: processor 0 only
        f.path.SetDefaultAnswer({0, Info(false)});
        EXPECT_EQ(f.op->DetectAll(Flag(0)), 0);
        EXPECT_EQ(f.Sent(0x8000).size(), 1u);
        EXPECT_EQ(f.Numbers(), std::vector<uint32_t>{0});
    }
    {
        ZFlashFixture f(kClassNetUdp);
        f.path.Script({0, Info(false)});
        f.path.Script({0, Info(true, 44)});
        EXPECT_EQ(f.op->DetectAll(Flag(0)), hvn::E_MODEL_DIFFERS);
        EXPECT_EQ(f.Numbers(), std::vector<uint32_t>{0});
    }
    {
        // A cascade that never ends stops at 255 processors.
        ZFlashFixture f(kClassSingle);
        f.path.SetDefaultAnswer({0, Info(false)});
        EXPECT_EQ(f.op->DetectAll(Flag(0)), 0);
        EXPECT_EQ(f.Sent(0x8000).size(), 255u);
    }
}

// The flag clears the card data before the first query; without it, after the last.
TEST(ProcessorZDetect, CardDataClearedBeforeOrAfter)
{
    for (uint8_t flag : {0, 1}) {
        ZFlashFixture f;
        f.AddCard();
        std::vector<int32_t> seen;
        f.path.SetResponder([&](const SPathCommand&) {
            seen.push_back(f.Cards().GetCount());
            return SPathAnswer{0, Info(true)};
        });
        EXPECT_EQ(f.op->DetectAll(Flag(flag)), 0);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], flag ? 0 : 1);
        EXPECT_EQ(f.Cards().GetCount(), 0);
    }
    {
        // Another class: records dropped, result 1, the cards kept.
        ZFlashFixture f(kClassRawProcessor);
        f.AddCard();
        f.Z().SetInfo(new SZProcessorRecord());
        EXPECT_EQ(f.op->DetectAll(Flag(0)), 1);
        EXPECT_EQ(f.Z().GetDeviceCount(), 0);
        EXPECT_EQ(f.Cards().GetCount(), 1);
        EXPECT_TRUE(f.path.Commands().empty());
    }
}

// Network devices are asked all at once: refusal, no answer and partly unusable answers.
TEST(ProcessorZDetect, Network)
{
    {
        ZFlashFixture f(kClassNetTcpAlt);
        f.path.multi = ZPath::EMulti::Replies;
        f.path.replies = {{4, 0, Info(false)}, {7, kFailed, Info(false)}, {2, 0, Info(true)}};
        EXPECT_EQ(f.op->DetectAll(Flag(0)), hvn::E_SOME_UNUSABLE);
        EXPECT_EQ(f.Numbers(), (std::vector<uint32_t>{2, 4}));
        EXPECT_EQ(f.path.lastMultiTargets, std::vector<int32_t>{-1});
        EXPECT_EQ(f.path.lastMulti, Bytes(46, 0));
    }
    {
        ZFlashFixture f(kClassNetUdpAlt);
        f.path.multi = ZPath::EMulti::Replies;
        f.path.replies = {{1, 0, Info(false)}, {3, 0, Info(false, 44)}, {5, 0, {}}};
        EXPECT_EQ(f.op->DetectAll(Flag(0)), hvn::E_SOME_UNUSABLE);
        EXPECT_EQ(f.Numbers(), std::vector<uint32_t>{1});
        f.path.replies = {{1, 0, Info(false)}, {3, 0, Info(false)}};
        EXPECT_EQ(f.op->DetectAll(Flag(0)), 0);
        EXPECT_EQ(f.Numbers(), (std::vector<uint32_t>{1, 3}));
    }
    {
        ZFlashFixture f(kClassNetTcpAlt);
        f.path.multi = ZPath::EMulti::Refuse;
        EXPECT_EQ(f.op->DetectAll(Flag(0)), hvn::E_CMD_REFUSED);
        f.path.multi = ZPath::EMulti::Replies;
        f.path.replies.clear();
        EXPECT_EQ(f.op->DetectAll(Flag(0)), hvn::E_NO_PRC_ANSWER);
    }
}

// One processor refreshed: the basic reply replaces the record and keeps its detail; a detail reply updates it.
TEST(ProcessorZDetect, DetectOne)
{
    ZFlashFixture f;
    auto* old = new SZProcessorRecord();
    old->processorNumber = 3;
    old->detail37[0].values[0] = 77;
    old->detail49.byteAt8 = 1;
    f.Z().SetInfo(old);

    f.path.Script({0, Info(false)});
    EXPECT_EQ(f.op->DetectOne(3, 0x0100), 0);
    auto q = f.Sent(0x8000);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].target, 3);
    Bytes selector(46, 0);
    selector[1] = 0x01;
    EXPECT_EQ(q[0].data, selector);
    SZProcessorRecord* now = f.Z().GetInfoById(3);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->typeCode, kType);
    EXPECT_EQ(now->detail37[0].values[0], 77);
    EXPECT_EQ(f.Z().GetDeviceCount(), 1);
    EXPECT_EQ(f.removed, (std::vector<std::vector<int32_t>>{{3, -1, -1}}));

    // A detail reply (block 49) goes into the held record.
    Bytes detail(29, 0);
    detail[4] = 49;
    detail[6] = 29;
    detail[8] = 0x5A;
    f.path.Script({0, detail});
    EXPECT_EQ(f.op->DetectOne(3, 0x0001), 0);
    EXPECT_EQ(f.Z().GetInfoById(3)->detail49.byteAt8, 0x5A);
    f.path.Script({0, detail});
    EXPECT_EQ(f.op->DetectOne(4, 0x0001), hvn::E_NO_DEVICE_OBJECT);

    // Another model, and a processor that does not answer.
    f.path.Script({0, Info(false, 44)});
    EXPECT_EQ(f.op->DetectOne(3, 0), hvn::E_REPLY_MISMATCH);
    EXPECT_EQ(f.Z().GetInfoById(3)->typeCode, kType);
    f.path.Script({kFailed, {}});
    EXPECT_EQ(f.op->DetectOne(3, 0), kFailed);

    // The base's dispatch reaches the Z detection.
    f.path.Script({0, Info(true)});
    CProcessorOP& base = *f.op;
    EXPECT_EQ(base.DetectAll(uint8_t(0)), 0);
    EXPECT_EQ(f.Numbers(), std::vector<uint32_t>{0});
}

namespace {

// A detect reply whose list A entry of kind 1 carries the given status.
Bytes Acknowledgement(uint8_t status, uint16_t kind = 1)
{
    zb::SInfo i;
    i.typeCode = kType;
    i.listA = {zb::SEntry{0x01, 0, 0}, zb::SEntry{status, kind, 0}};
    return zb::InfoReply(i);
}


} // namespace

// Writing 100 bytes: one erase, one page with the head and the data, the CRC word, the acknowledgement.
TEST(ProcessorZFlashBlock, WriteFrames)
{
    constexpr uint32_t kAddress = 0x00120000;
    Bytes data(100);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 3);
    const uint32_t crc = Crc32(data.data(), data.size());
    for (const auto& ack : {std::make_pair(Acknowledgement(0x01), 0), std::make_pair(Acknowledgement(0x00),
                                                                                      int(hvn::E_CHECK_FAILED)),
                            std::make_pair(Acknowledgement(0x01, 2), int(hvn::E_CHECK_FAILED))}) {
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        ZFlashFixture f;
        f.path.SetResponder([&](const SPathCommand& c) {
            return SPathAnswer{0, c.cmd == 0x8000 ? ack.first : Bytes{}};
        });
        SFlashDataBlock block;
        block.pData = data.data();
        block.length = uint32_t(data.size());
        block.address = kAddress;
        EXPECT_EQ(f.op->WriteFlashDataBlock(5, &block), ack.second);
        const auto sent = f.path.Commands();
        ASSERT_EQ(sent.size(), 4u);
        EXPECT_EQ(sent[0].cmd, 0x8059u);
        EXPECT_EQ(sent[0].param2, 2);
        EXPECT_EQ(sent[0].data, zb::FlashHead(1, 0x24, kAddress, 0));
        EXPECT_EQ(sent[1].cmd, 0x805Au);
        EXPECT_EQ(sent[1].param2, 0);
        EXPECT_EQ(sent[1].data, zb::Cat({zb::FlashHead(1, 0x85, kAddress, 256), {0xDD, 0xCC, 0xBB, 0xAA, 100, 0, 0, 0},
                                     zb::Le32(crc), data, Bytes(144, 0)}));
        EXPECT_EQ(sent[2].cmd, 0x805Au);
        EXPECT_EQ(sent[2].data, zb::Cat({zb::FlashHead(1, 0x04, kAddress + 12, 4), zb::Le32(crc)}));
        EXPECT_EQ(sent[3].cmd, 0x8000u);
        EXPECT_EQ(sent[3].target, 5);
        EXPECT_EQ(clock.TotalSleptUs(), 220000);
    }
}

// Erase counts follow the stored size; a failed erase or write ends at once; bad records send nothing.
TEST(ProcessorZFlashBlock, WriteSizesAndFailures)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    struct Case {
        uint32_t length;
        size_t erases;
        size_t pages;
    };
    for (const Case& c : {Case{65524, 1, 256}, Case{65525, 2, 257}, Case{0, 1, 1}}) {
        ZFlashFixture f;
        f.path.SetResponder([&](const SPathCommand& cmd) {
            return SPathAnswer{0, cmd.cmd == 0x8000 ? Acknowledgement(1) : Bytes{}};
        });
        Bytes data(c.length, 0x11);
        SFlashDataBlock block{data.data(), c.length, 0x10000};
        EXPECT_EQ(f.op->WriteFlashDataBlock(0, &block), 0) << c.length;
        const auto erases = f.Sent(0x8059);
        ASSERT_EQ(erases.size(), c.erases);
        EXPECT_EQ(erases.back().data, zb::FlashHead(1, 0x24, uint32_t(0x10000 + 65536 * (c.erases - 1)), 0));
        EXPECT_EQ(f.Sent(0x805A).size(), c.pages + 1);
    }
    {
        ZFlashFixture f;
        f.path.Script({kFailed, {}});
        Bytes data(10, 1);
        SFlashDataBlock block{data.data(), 10, 0};
        EXPECT_EQ(f.op->WriteFlashDataBlock(0, &block), kFailed);
        EXPECT_EQ(f.path.Commands().size(), 1u);
        f.path.ClearCommands();
        f.path.Script({0, {}});
        f.path.Script({kFailed, {}});
        EXPECT_EQ(f.op->WriteFlashDataBlock(0, &block), kFailed);
        EXPECT_EQ(f.path.Commands().size(), 2u);
    }
    {
        ZFlashFixture f;
        Bytes data(10, 1);
        SFlashDataBlock noData{nullptr, 10, 0};
        SFlashDataBlock pastTop{data.data(), 10, 0xFFFFFF00u};
        EXPECT_EQ(f.op->WriteFlashDataBlock(0, nullptr), hvn::E_BAD_ARG);
        EXPECT_EQ(f.op->WriteFlashDataBlock(0, &noData), hvn::E_BAD_ARG);
        EXPECT_EQ(f.op->WriteFlashDataBlock(0, &pastTop), hvn::E_BAD_ARG);
        EXPECT_TRUE(f.path.Commands().empty());
    }
}

namespace {

// A flash holding one stored block at `address`, answering the head and piece reads.
struct FlashImage {
    uint32_t address = 0x40000;
    Bytes bytes;
    explicit FlashImage(const Bytes& data, bool magic = true, bool goodCrc = true)
    {
        bytes = zb::Cat({zb::Le32(magic ? 0xAABBCCDDu : 0x12345678u), zb::Le32(uint32_t(data.size())),
                     zb::Le32(Crc32(data.data(), data.size()) ^ (goodCrc ? 0u : 1u)), data});
        bytes.resize(bytes.size() + 4096, 0);
    }
    SPathAnswer Answer(const SPathCommand& c) const
    {
        const uint32_t at = tq::LoadU32LE(c.data.data() + 2) - address;
        const size_t n = c.data[1] == 0x43 ? 256 : 1024;
        return SPathAnswer{0, Bytes(bytes.begin() + at, bytes.begin() + at + n)};
    }
};

} // namespace

// Reading back: one head read and whole 1024-byte pieces; magic, CRC and capacity checked.
TEST(ProcessorZFlashBlock, Read)
{
    for (const auto& c : {std::make_pair(1012u, 1u), std::make_pair(1013u, 2u), std::make_pair(0u, 1u)}) {
        Bytes data(c.first);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(i ^ 0x5A);
        FlashImage flash(data);
        ZFlashFixture f;
        f.path.SetResponder([&](const SPathCommand& cmd) { return flash.Answer(cmd); });
        Bytes out(2000, 0xEE);
        SFlashDataBlock block{out.data(), uint32_t(out.size()), flash.address};
        EXPECT_EQ(f.op->ReadFlashDataBlock(6, &block), 0);
        EXPECT_EQ(block.length, c.first);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.first), data);
        EXPECT_EQ(out[c.first], 0xEE); // nothing past the stored length
        const auto reads = f.Sent(0x805B);
        ASSERT_EQ(reads.size(), 1 + c.second);
        EXPECT_EQ(reads[0].data, zb::FlashHead(1, 0x43, flash.address, 0));
        EXPECT_EQ(reads[0].param2, 2);
        EXPECT_EQ(reads[0].timeoutMs, 300);
        EXPECT_EQ(reads.back().data, zb::FlashHead(1, 0x44, flash.address + 1024 * (c.second - 1), 0));
    }

    const Bytes data(50, 7);
    struct Bad {
        const char* name;
        FlashImage flash;
        uint32_t capacity;
        int32_t result;
        size_t exchanges;
    };
    const Bad bad[] = {
        {"no magic", FlashImage(data, false), 100, hvn::E_REPLY_MISMATCH, 1},
        {"CRC mismatch", FlashImage(data, true, false), 100, hvn::E_CHECK_FAILED, 2},
        {"beyond capacity", FlashImage(data), 49, hvn::E_BAD_ARG, 1},
    };
    for (const Bad& b : bad) {
        ZFlashFixture f;
        f.path.SetResponder([&](const SPathCommand& cmd) { return b.flash.Answer(cmd); });
        Bytes out(100, 0xEE);
        SFlashDataBlock block{out.data(), b.capacity, b.flash.address};
        EXPECT_EQ(f.op->ReadFlashDataBlock(0, &block), b.result) << b.name;
        EXPECT_EQ(block.length, b.capacity) << b.name;
        EXPECT_EQ(out, Bytes(100, 0xEE)) << b.name;
        EXPECT_EQ(f.path.Commands().size(), b.exchanges) << b.name;
    }
    {
        // A short head, a length whose head overflows, a failed head or piece read.
        ZFlashFixture f;
        Bytes out(16, 0xEE);
        SFlashDataBlock block{out.data(), 16, 0};
        f.path.Script({0, {0xDD, 0xCC, 0xBB, 0xAA, 1, 0, 0}});
        EXPECT_EQ(f.op->ReadFlashDataBlock(0, &block), hvn::E_BAD_ARG);
        SFlashDataBlock huge{out.data(), 0xFFFFFFFFu, 0};
        f.path.Script({0, zb::Cat({zb::Le32(0xAABBCCDDu), zb::Le32(0xFFFFFFF8u), zb::Le32(0)})});
        EXPECT_EQ(f.op->ReadFlashDataBlock(0, &huge), hvn::E_BAD_ARG);
        f.path.Script({kFailed, {}});
        EXPECT_EQ(f.op->ReadFlashDataBlock(0, &block), kFailed);
        f.path.Script({0, zb::Cat({zb::Le32(0xAABBCCDDu), zb::Le32(4), zb::Le32(0)})});
        f.path.Script({hvn::E_REPLY_MISMATCH, {}});
        EXPECT_EQ(f.op->ReadFlashDataBlock(0, &block), hvn::E_REPLY_MISMATCH);
        EXPECT_EQ(block.length, 16u);
        EXPECT_EQ(out, Bytes(16, 0xEE));
        EXPECT_EQ(f.op->ReadFlashDataBlock(0, nullptr), hvn::E_BAD_ARG);
    }
}
