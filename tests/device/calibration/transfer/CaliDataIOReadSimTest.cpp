// The read-backs end to end: two simulated cards of 256 x 256 behind the
// card simulator program's virtual adapter take the coefficients by the
// senders, and every form the senders write comes back by the read-backs
// within one step of the form: byte and word images by page reads and by
// flash requests, the signed fixed-point image, the virtual-pixel images,
// and module images put in module flash. Replies cut short or with a bad
// row, and a read stopped by the operator.
#include "calibration/CoefBufPair.h"
#include "calibration/transfer/CaliDataIO.h"
#include "calibration/transfer/CoefPixelForms.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "receiver/ReceiverOP.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kReadSide = 256;
constexpr int32_t kReadPixels = kReadSide * kReadSide;

class CardReads : public ::testing::Test {
protected:
    // Two cards serving flash requests: card 0 of the old coefficient
    // format (byte images), card 1 of the new (word images, the second
    // chroma image right after the first: offset code 4, 0x80000).
    static void AddShape(std::vector<std::string>& extra)
    {
        for (const char* a : {"--cards=2", "--width=256", "--height=256", "--record=0x51:4", "--record=0x85:0x04",
                              "--record=0x85:0x44@1"})
            extra.push_back(a);
    }
    bool Start(const std::string& name, std::vector<std::string> extra = {})
    {
        AddShape(extra);
        if (!sim.Start(name, extra) || !set.Open(name) || !set.Set()->GetDeviceOP())
            return false;
        op = std::make_unique<CReceiverOP>(set.Set()->GetDeviceOP()->GetProcessorOP(), set.Set()->GetInfoObject(),
                                           set.Set()->GetSetIO(), &table);
        io = op->GetCaliDataIO();
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = RCV_DETECT_RESULT_ENTRIES;
        if (op->DetectAll(-1, -1, block) != 0 || block.count != 2)
            return false;
        return io->SetSenderIndex(0) == 0;
    }
    // A coefficient object over both cards, every element its own.
    void MakeCoef(bool chroma)
    {
        ASSERT_EQ(0, io->CaliInit(2 * kReadSide, kReadSide, 0, chroma, false));
        source.resize(size_t(2 * kReadSide) * kReadSide * 9);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = float((i * 7919 + 13) % 1000) / 1000.0f;
        ASSERT_EQ(0, io->SetCaliCoefRegion(source.data(), 0, 0, 2 * kReadSide, kReadSide));
    }
    // Each card's item over its own half, `bytes` a pixel, in both lists
    // (only card `only`'s when it is not -1).
    void Items(int32_t bytesPerPixel, int only = -1)
    {
        io->ClearAllItems();
        io->SelectCards(0, -1);
        ASSERT_EQ(2u, io->CardRecords().size());
        for (int k = 0; k < 2; ++k) {
            if (only >= 0 && k != only)
                continue;
            const SRect area{k * kReadSide, 0, (k + 1) * kReadSide, kReadSide};
            io->Items().SetItem(0, k, area, kReadPixels * bytesPerPixel);
            io->SecondItems().SetItem(0, k, area, kReadPixels * bytesPerPixel);
        }
        io->AddPendingPort(0);
    }
    void Send(bool chroma, bool flash, const std::function<int32_t()>& send)
    {
        ASSERT_EQ(0, io->EstimateByteSendUnits(chroma, flash));
        ASSERT_EQ(0, send());
    }
    // Card k's cells against the object: elements `elements`, each within
    // `step`; `cap` holds the expected cross terms (chroma bytes).
    void Expect(const char* what, int k, const std::vector<float>& cells, std::vector<int> elements, float step,
                float cap = 1.0f)
    {
        SCOPED_TRACE(what);
        size_t bad = 0;
        for (int32_t y = 0; y < kReadSide; ++y) {
            for (int32_t x = 0; x < kReadSide; ++x) {
                const size_t from = (size_t(y) * 2 * kReadSide + size_t(k * kReadSide + x)) * 9;
                const size_t at = (size_t(y) * kReadSide + size_t(x)) * 9;
                for (int e : elements) {
                    const bool diagonal = e == 0 || e == 4 || e == 8;
                    const float want = diagonal ? source[from + size_t(e)] : std::min(source[from + size_t(e)], cap);
                    if (std::fabs(want - cells[at + size_t(e)]) > step + 2.0f / 65535) {
                        if (bad++ < 3)
                            ADD_FAILURE() << "card " << k << " pixel " << x << "," << y << " element " << e
                                          << ": " << cells[at + size_t(e)] << " for " << want;
                    }
                }
            }
        }
        EXPECT_EQ(0u, bad);
    }
    std::vector<float> Cells(float value = -5.0f) { return std::vector<float>(size_t(kReadPixels) * 9, value); }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    tq::VirtualClock clock;
    std::unique_ptr<CReceiverOP> op;
    CaliDataIO* io = nullptr;
    std::vector<float> source;
};

const std::vector<int> kDiagonal = {0, 4, 8};
const std::vector<int> kAll = {0, 1, 2, 3, 4, 5, 6, 7, 8};

} // namespace

// Brightness: bytes by page reads, and by flash request from the
// old-format card; 14-bit words by page reads, and by flash request from
// the new-format card; the signed fixed-point image by flash request. Each
// card reads back its own half of the object; the card-level read-back
// chooses the read by the card's format.
TEST_F(CardReads, BrightnessRoundTrips)
{
    ASSERT_TRUE(Start("readbright"));
    tq::ScopedClock scoped(&clock);
    MakeCoef(false);
    Items(4);
    Send(false, false, [&] { return io->SendBrightBytePacks(); });
    Items(8);
    Send(false, false, [&] { return io->SendBrightWordPacks(); });
    Send(false, true, [&] { return io->SendCardCoefToFlashEx(false, true, 0, 0); });
    Items(8, 1);
    Send(false, true, [&] { return io->SendCardCoefToFlashEx(false, false, 0, 0); });
    Items(4, 0);
    Send(false, true, [&] { return io->SendBrightCoefToFlash(false, 0); });

    for (int k = 0; k < 2; ++k) {
        io->SelectCards(0, k);
        std::vector<float> cells = Cells();
        ASSERT_EQ(0, io->ReadCardBrightByParamPacks(k, 0, 0, kReadPixels, cells.data()));
        Expect("bytes by pages", k, cells, kDiagonal, 1.0f / 255);
        cells = Cells();
        ASSERT_EQ(0, io->ReadCardBrightByParamPacksEx(k, 0, 0, kReadPixels, cells.data(), false));
        Expect("words by pages", k, cells, kDiagonal, 1.0f / 16384);
        cells = Cells();
        // Byte images in segments from the old-format card, the word image
        // from the new-format one.
        ASSERT_EQ(0, io->ReadbackCaliCoef(nullptr, false, 0, k, cells.data(), false, 0, false));
        Expect(k == 0 ? "bytes by flash" : "words by flash", k, cells, kDiagonal, k == 0 ? 1.0f / 255 : 1.0f / 16384);
        io->SelectCards(0, k);
        cells = Cells();
        ASSERT_EQ(0, io->ReadBrightCoefFromCard(k, 0, 0, kReadPixels, cells.data(), true, 0, false));
        Expect("fixed point by flash", k, cells, kDiagonal, 1.0f / 896);
        EXPECT_EQ(-5.0f, cells[1]);
    }
}

// Chroma: both byte images by page reads and by flash request, both word
// images by page reads and by flash request.
TEST_F(CardReads, ChromaRoundTrips)
{
    ASSERT_TRUE(Start("readchroma"));
    tq::ScopedClock scoped(&clock);
    MakeCoef(true);
    Items(4);
    Send(true, false, [&] { return io->SendChromaBytePacks(); });
    Items(8);
    Send(true, false, [&] { return io->SendChromaWordPacks(); });
    Items(8, 1);
    Send(true, true, [&] { return io->SendChromaCoefToFlash2(false); });
    Items(4, 0);
    Send(true, true, [&] { return io->SendChromaCoefToFlash(false, 0); });

    for (int k = 0; k < 2; ++k) {
        io->SelectCards(0, k);
        std::vector<float> cells = Cells();
        ASSERT_EQ(0, io->ReadCardChromaByParamPacks(k, 0, 0, kReadPixels, cells.data()));
        Expect("bytes by pages", k, cells, kAll, 1.0f / 255, 63.0f / 255);
        cells = Cells();
        ASSERT_EQ(0, io->ReadCardChromaByParamPacksEx(k, 0, 0, kReadPixels, cells.data()));
        Expect("words by pages", k, cells, kAll, 1.0f / 16384);
        cells = Cells();
        ASSERT_EQ(0, io->ReadbackCaliCoef(nullptr, true, 0, k, cells.data(), false, 0, false));
        if (k == 0)
            Expect("bytes by flash", k, cells, kAll, 1.0f / 255, 63.0f / 255);
        else
            Expect("words by flash", k, cells, kAll, 1.0f / 16384);
    }
}

// Brightness sent to both cards' flash (bytes to the old-format card 0,
// words to the new-format card 1), then read back by flash request.
void SendBrightToFlash(CaliDataIO* io, const std::function<void(int32_t, int)>& items)
{
    items(8, 1);
    ASSERT_EQ(0, io->EstimateByteSendUnits(false, true));
    ASSERT_EQ(0, io->SendCardCoefToFlashEx(false, false, 0, 0));
    items(4, 0);
    ASSERT_EQ(0, io->EstimateByteSendUnits(false, true));
    ASSERT_EQ(0, io->SendBrightCoefToFlash(false, 0));
}

// A flash reply carries no check of its bytes: under a twentieth of the
// answers garbled in their data the reads by flash request give each
// card's own values (the byte image in segments, the word image).
TEST_F(CardReads, FlashReadsUnderGarbledAnswersGiveTheCardsValues)
{
    ASSERT_TRUE(Start("readflashsome", {"--corrupt-where=payload", "--corrupt-rate=5", "--fault-seed=3"}));
    tq::ScopedClock scoped(&clock);
    MakeCoef(false);
    SendBrightToFlash(io, [this](int32_t bytes, int only) { Items(bytes, only); });
    for (int k = 0; k < 2; ++k) {
        io->SelectCards(0, k);
        std::vector<float> cells = Cells();
        ASSERT_EQ(0, io->ReadbackCaliCoef(nullptr, false, 0, k, cells.data(), false, 0, false));
        Expect(k == 0 ? "bytes by flash" : "words by flash", k, cells, kDiagonal, k == 0 ? 1.0f / 255 : 1.0f / 16384);
    }
}

// The simulator started again on the cards it saved, with `faults`; the
// set keeps what it knows of them.
bool RestartWith(tqtest::CardSimChild& sim, tqtest::CCardSimSet& set, const std::string& name,
                 std::vector<std::string> faults, const std::function<void(std::vector<std::string>&)>& shape)
{
    shape(faults);
    return sim.Stop() == 0 && sim.Start(name, faults) && set.Reconnect();
}

// What the simulator counted of a fault ("NAME=COUNT" lines of its faults
// file, written at its stop).
uint64_t StruckCount(const std::string& name, const std::string& count)
{
    std::ifstream in(tqtest::CardSimFolder(name) + "faults");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(count + "=", 0) == 0)
            return std::stoull(line.substr(count.size() + 1));
    }
    return 0;
}

// The reads by flash request under faults on both sides of the wire, with
// the coefficients sent on a clean line first: a read told done gives the
// card's own values, a read told failed leaves the cells as they were and
// names a reason the fault can give (not answered, or the check failed, or
// a reply of another length), and the card the fault spares reads right.
TEST_F(CardReads, FlashReadsUnderFaultsOnBothSidesTellWhatTheCardsHold)
{
    const std::vector<int32_t> unanswered = {E_FAIL, hvn::E_REPLY_TIMEOUT, hvn::E_REPLY_INCOMPLETE};
    const std::vector<int32_t> anyFailure = {E_FAIL, hvn::E_REPLY_TIMEOUT, hvn::E_REPLY_INCOMPLETE,
                                             hvn::E_CHECK_FAILED, hvn::E_READBACK_LENGTH};
    struct SRow {
        const char* name;
        std::vector<std::string> faults;
        const char* count;             // what the simulator counts of the fault
        std::vector<int32_t> reasons;  // the failures the fault can give
        int spared;                    // the card the fault leaves alone, or -1
    };
    const SRow rows[] = {
        {"a fifth of the answers lost", {"--drop-rate=20", "--fault-seed=4"}, "answers-lost", unanswered, -1},
        {"a quarter of the requests lost", {"--request-drop-rate=25", "--fault-seed=4"}, "requests-lost", unanswered,
         -1},
        {"a quarter of the requests doubled", {"--request-double-rate=25", "--fault-seed=4"}, "requests-doubled",
         anyFailure, -1},
        {"card 1 alone with half its answers garbled in their data",
         {"--fault-card=1", "--corrupt-rate=50", "--corrupt-where=payload", "--fault-seed=4"}, "answers-garbled",
         anyFailure, 0},
        {"the first flash read request lost", {"--request-drop=26:1"}, "requests-lost", unanswered, 1},
    };
    int chain = 0;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = "readflashboth" + std::to_string(chain++);
        ASSERT_TRUE(Start(name));
        tq::ScopedClock scoped(&clock);
        MakeCoef(false);
        SendBrightToFlash(io, [this](int32_t bytes, int only) { Items(bytes, only); });
        ASSERT_TRUE(RestartWith(sim, set, name, row.faults, AddShape));
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            io->SelectCards(0, k);
            std::vector<float> cells = Cells();
            const int32_t result = io->ReadbackCaliCoef(nullptr, false, 0, k, cells.data(), false, 0, false);
            std::cout << row.name << ", card " << k << ": " << std::hex << result << std::dec << "\n";
            if (result == 0) {
                Expect(k == 0 ? "bytes by flash" : "words by flash", k, cells, kDiagonal,
                       k == 0 ? 1.0f / 255 : 1.0f / 16384);
            } else {
                EXPECT_NE(std::find(row.reasons.begin(), row.reasons.end(), result), row.reasons.end()) << result;
                EXPECT_EQ(Cells(), cells);
            }
            if (k == row.spared)
                EXPECT_EQ(0, result) << "the card the fault spares";
        }
        op.reset();
        io = nullptr;
        set.Close();
        ASSERT_EQ(0, sim.Stop());
        EXPECT_GT(StruckCount(name, row.count), 0u) << "the fault did not strike";
    }
}

// Every flash answer garbled: no two readings of a block agree. Every
// answer doubled on the way: a flash reply's frames name no offset, so each
// copy would stand in the place of the next block; the link sees more of
// the answer follow the whole reply, and no asking gives a reading. Either
// way the read fails its check (after six askings) with the caller's cells
// as they were, never done with other values.
TEST_F(CardReads, FlashReadsWhoseEveryAnswerIsGarbledOrDoubledFailTheirCheck)
{
    struct SRow {
        const char* name;
        std::vector<std::string> faults;
    };
    const SRow rows[] = {
        {"every flash answer garbled in its data", {"--corrupt-where=payload", "--corrupt=26"}},
        {"every answer doubled", {"--double"}},
    };
    int chain = 0;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Start("readflashfail" + std::to_string(chain++), row.faults));
        tq::ScopedClock scoped(&clock);
        MakeCoef(false);
        SendBrightToFlash(io, [this](int32_t bytes, int only) { Items(bytes, only); });
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            io->SelectCards(0, k);
            std::vector<float> cells = Cells(0.5f);
            EXPECT_EQ(hvn::E_CHECK_FAILED, io->ReadbackCaliCoef(nullptr, false, 0, k, cells.data(), false, 0, false));
            EXPECT_EQ(Cells(0.5f), cells);
        }
        op.reset();
        io = nullptr;
        set.Close();
        ASSERT_EQ(0, sim.Stop());
    }
}

// A flash reply whose last frame is cut short is refused and the caller's
// cells stay as they were; a stop asked for during a page read ends it
// within one block.
TEST_F(CardReads, ShortReplyAndStop)
{
    ASSERT_TRUE(Start("readshort", {"--short-reply=1"}));
    tq::ScopedClock scoped(&clock);
    MakeCoef(false);
    io->SelectCards(0, 0);
    std::vector<float> cells = Cells(0.5f);
    EXPECT_EQ(hvn::E_READBACK_LENGTH, io->ReadbackCaliCoef(nullptr, false, 0, 0, cells.data(), false, 0, false));
    EXPECT_EQ(Cells(0.5f), cells);

    // The stop goes in while the read-back kind runs, at the tenth block's
    // delay (one 20 ms delay goes before every block's request).
    ASSERT_EQ(0, table.Begin(CaliDataIO::kOpReadCoef));
    io->SelectCards(0, 1);
    struct CStopClock : tq::IClock {
        tq::VirtualClock inner;
        std::function<void(int64_t)> onSleep;
        int64_t NowUs() override { return inner.NowUs(); }
        void SleepUs(int64_t us) override
        {
            if (onSleep)
                onSleep(us);
            inner.SleepUs(us);
        }
    } stopClock;
    int64_t delays = 0;
    stopClock.onSleep = [&](int64_t us) {
        if (us == 20000 && ++delays == 10)
            table.Cancel(CaliDataIO::kOpReadCoef);
    };
    tq::ScopedClock stopping(&stopClock);
    EXPECT_EQ(hvn::E_CANCELLED, io->ReadCardBrightByParamPacks(1, 0, 0, kReadPixels, cells.data()));
    EXPECT_EQ(10, delays);
    EXPECT_EQ(Cells(0.5f), cells);
}

// Module images built by the transfer object and put in a module's flash
// come back the same way: the framed byte image by command packs (the
// first answer carrying module data has a byte flipped: its row is read
// again), and the six-bit image by one flash request.
TEST_F(CardReads, ModuleRoundTrips)
{
    ASSERT_TRUE(Start("readmodule", {"--corrupt-rows=1"}));
    MakeCoef(false);
    constexpr int32_t side = 16;
    const SRect area{0, 0, side, side};
    std::vector<S3WordCoef> scratch(side * side);
    SCoefBufPair bytes;
    ASSERT_TRUE(bytes.Allocate(size_t(side) * (side * 4 + 4)));
    ASSERT_EQ(0, io->BuildBrightByteImage(bytes, scratch.data(), area));
    ASSERT_EQ(0, op->WriteModuleSector(0, 0, 0, 0, 0, 1, bytes.first, side * (side * 4 + 4)));
    SCoefBufPair marked;
    ASSERT_TRUE(marked.Allocate(size_t(side) * (side * 4 + 4)));
    io->SelectCards(0, 0);
    ASSERT_EQ(0, io->BuildBrightMarkedImage(marked, scratch.data(), area, false, false, false, false));
    ASSERT_EQ(0, op->WriteModuleSector(0, 0, 0, 0, 0, 0x22, marked.first, side * (side * 4 + 4)));

    tq::ScopedClock scoped(&clock);
    io->SelectCards(0, 0);
    const auto expect = [&](const char* what, const std::vector<float>& cells, float step) {
        SCOPED_TRACE(what);
        size_t bad = 0;
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                for (int e : kDiagonal) {
                    const float want = source[(size_t(y) * 2 * kReadSide + size_t(x)) * 9 + size_t(e)];
                    if (std::fabs(want - cells[(size_t(y) * side + size_t(x)) * 9 + size_t(e)]) > step + 2.0f / 65535)
                        ++bad;
                }
        EXPECT_EQ(0u, bad);
    };
    std::vector<float> cells(side * side * 9, -5.0f);
    ASSERT_EQ(0, io->ReadModuleBrightByCommandPacks(0, 0, 0x0000, side, side, cells.data()));
    expect("bytes by command packs", cells, 1.0f / 255);
    std::fill(cells.begin(), cells.end(), -5.0f);
    ASSERT_EQ(0, io->ReadModuleCoefByFlashRequest(0, 0, 0x0000, side, side, cells.data(), false, false, false));
    expect("six bits by flash", cells, 1.0f / 63);
    // A module without data: refused.
    EXPECT_EQ(hvn::E_REPLY_REJECTED, io->ReadModuleBrightByCommandPacks(0, 1, 0x0000, side, side, cells.data()));
}

// Virtual-pixel brightness and chroma: the word images of a virtual-pixel
// object read back into 12-word records, each word within one step of the
// field it travels in (12 bits for words 0 and 11, 11 bits for 5 and 6, 10
// bits for the others).
TEST_F(CardReads, VirtualRoundTrips)
{
    ASSERT_TRUE(Start("readvirtual"));
    tq::ScopedClock scoped(&clock);
    const auto field = [](int w, uint16_t v) {
        if (w == 0 || w == 11)
            return int32_t(coefimage::Reduced(v, 16.0f, 4095));
        if (w == 5 || w == 6)
            return int32_t(coefimage::Reduced(v, 32.0f, 2047));
        return int32_t(coefimage::Reduced(v, 64.0f, 1023));
    };
    for (bool chroma : {false, true}) {
        SCOPED_TRACE(chroma);
        ASSERT_EQ(0, io->CaliInit(2 * kReadSide, kReadSide, 0, chroma, true));
        std::vector<S12WordCoef> records(size_t(2 * kReadSide) * kReadSide);
        for (size_t i = 0; i < records.size(); ++i)
            for (int w = 0; w < 12; ++w)
                records[i].w[w] = uint16_t(i * 131 + size_t(w) * 977);
        ASSERT_EQ(0, io->SetVirtualCaliCoefRegion(records.data(), 0, 0, 2 * kReadSide, kReadSide));
        Items(8, 1);
        if (chroma)
            Send(true, true, [&] { return io->SendChromaCoefToFlash2(false); });
        else
            Send(false, true, [&] { return io->SendCardCoefToFlashEx(false, false, 0, 0); });
        const std::vector<int> words = chroma ? std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}
                                              : std::vector<int>{0, 5, 6, 11};
        // The new-format card holds the word images.
        for (int k = 1; k < 2; ++k) {
            io->SelectCards(0, k);
            std::vector<S12WordCoef> read(kReadPixels);
            ASSERT_EQ(0, chroma ? io->ReadChromaCoefFromCard(k, 0, 0, kReadPixels, read.data(), 0, false)
                                : io->ReadBrightCoefFromCard(k, 0, 0, kReadPixels, read.data(), false, 0, false));
            size_t bad = 0;
            for (int32_t y = 0; y < kReadSide; ++y)
                for (int32_t x = 0; x < kReadSide; ++x)
                    for (int w : words) {
                        const uint16_t sent = records[size_t(y) * 2 * kReadSide + size_t(k * kReadSide + x)].w[w];
                        const uint16_t back = read[size_t(y) * kReadSide + size_t(x)].w[w];
                        if (std::abs(field(w, sent) - field(w, back)) > 1)
                            ++bad;
                    }
            EXPECT_EQ(0u, bad) << "card " << k;
        }
    }
}
