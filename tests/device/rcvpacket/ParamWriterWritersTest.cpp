// The parameter writer's writers one by one, under the real card operations
// on a scripted command path and the virtual clock: the flash-area pattern
// (pages, erases, pauses, estimates), the main image's section table, the
// EEPROM writers, the progress report and the timed block writer.
#include "ParamWriterRig.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace paramrig;
using W = CBasicParamSendAndWriter;

namespace {

// Image bytes that differ from page to page.
template <class Image>
void Fill(Image& image, unsigned pages, uint8_t seed)
{
    for (size_t i = 0; i < sizeof image.data; ++i)
        image.data[i] = uint8_t(seed + i * 7 + i / 256);
    image.SetField(Image::kFieldCount - 1, pages);
}

struct WriterCase {
    const char* name;
    std::function<int32_t(W&)> call;
};

} // namespace

// Protects: with no card to write, every writer refuses before anything
// goes out.
TEST(ParamWriterWriters, EmptyCardListSendsNothing)
{
    Rig rig;
    CHWParamRcvGeneral param;
    rig.writer->SetParamSet(&param);
    rig.writer->SetTarget(kSender, kPort, {});
    Fill(rig.writer->Images().gamma, 2, 1);
    const uint8_t table[16] = {};
    SFlashTableBlock block;
    block.data = table;
    block.length = int32_t(sizeof table);
    const std::vector<WriterCase> cases = {
        {"gamma", [](W& w) { return w.WriteGammaImage(); }},
        {"route extension", [](W& w) { return w.WriteRouteTableExImage(); }},
        {"first backup", [](W& w) { return w.WriteParamBackupExOneImage(); }},
        {"main image", [](W& w) { return w.WriteParamImage(); }},
        {"EEPROM image", [](W& w) { return w.WriteEepromImage(); }},
        {"EEPROM items", [](W& w) { return w.WriteEepromItems(); }},
        {"current information", [](W& w) { return w.WriteEepromCurrentInfo(); }},
        {"shaped tables", [](W& w) { return w.WriteShapeTables(); }},
        {"small-card table", [](W& w) { return w.WriteSmallCardData(); }},
        {"timed block", [&block](W& w) { return w.WriteFlashBlockTimed(block); }},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hvn::E_BAD_ARG, c.call(*rig.writer));
    }
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_EQ(0, rig.NowMs());
}

// Protects: every card: one erase to 0xFFFF, 20 x 150 ms, then the pages
// of the area 10 ms apart with the image's bytes; the estimate is the same
// 3030 ms.
TEST(ParamWriterWriters, FlashImageToEveryCard)
{
    Rig rig;
    rig.writer->SetTarget(kSender, kPort, {0xFFFF});
    SRcvGammaTableBufForSPIFlash& image = rig.writer->Images().gamma;
    Fill(image, 3, 5);
    EXPECT_FLOAT_EQ(3030.0f, rig.writer->EstimateFlashImageTime(W::EFlashImage::Gamma));
    ASSERT_EQ(0, rig.writer->WriteGammaImage());

    const std::vector<SSent> packs = rig.Packs();
    ASSERT_EQ(4u, packs.size());
    EXPECT_TRUE(IsErase(packs[0]));
    EXPECT_EQ(0xFFFF, packs[0].Card());
    EXPECT_EQ(9, Block(packs[0]));
    EXPECT_EQ(0, packs[0].ms);
    for (int p = 0; p < 3; ++p) {
        const SSent& s = packs[size_t(1 + p)];
        SCOPED_TRACE(p);
        ASSERT_TRUE(IsPage(s));
        EXPECT_EQ(38, s.Kind());   // blocks above 7
        EXPECT_EQ(0xFFFF, s.Card());
        EXPECT_EQ(9, Block(s));
        EXPECT_EQ(p, Page(s));
        EXPECT_EQ(3000 + 10 * p, s.ms);
        EXPECT_EQ(kSender, s.command.target);
        EXPECT_EQ(kPort, s.command.param1);
        EXPECT_EQ(0, s.command.param2);   // pages go out in mode 0
        ASSERT_EQ(266u, s.Pack().size());
        EXPECT_EQ(Bytes(image.data + 256 * p, image.data + 256 * (p + 1)), Bytes(s.Pack().begin() + 10, s.Pack().end()));
    }
    EXPECT_EQ(3030, rig.NowMs());
    EXPECT_FLOAT_EQ(3030.0f, rig.writer->ProgressDone());
}

// Protects: listed cards 4 and 9: erases 5 ms apart, the erase wait, then
// each page to 4 and 9 5 ms apart and 10 ms after each round; 3050 ms.
TEST(ParamWriterWriters, FlashImageToListedCards)
{
    Rig rig;
    rig.writer->SetTarget(kSender, kPort, {4, 9});
    Fill(rig.writer->Images().hlgInterpolation, 2, 9);
    EXPECT_FLOAT_EQ(3050.0f, rig.writer->EstimateFlashImageTime(W::EFlashImage::HlgInterpolation));
    ASSERT_EQ(0, rig.writer->WriteHLGInterpolationImage());

    struct SExpect {
        bool erase;
        int card;
        int page;
        int64_t ms;
    };
    const SExpect expected[] = {{true, 4, -1, 0},     {true, 9, -1, 5},     {false, 4, 0, 3010},
                                {false, 9, 0, 3015},  {false, 4, 1, 3030},  {false, 9, 1, 3035}};
    const std::vector<SSent> packs = rig.Packs();
    ASSERT_EQ(6u, packs.size());
    for (size_t i = 0; i < packs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].erase, IsErase(packs[i]));
        EXPECT_EQ(expected[i].card, packs[i].Card());
        EXPECT_EQ(215, Block(packs[i]));
        if (!expected[i].erase) {
            EXPECT_EQ(expected[i].page, Page(packs[i]));
        }
        EXPECT_EQ(expected[i].ms, packs[i].ms);
    }
    EXPECT_EQ(3050, rig.NowMs());
}

// Protects: an image without pages: the gamma writer still erases area 9
// and waits the erase out; the route extension and the first backup return
// at once, and their estimates are the waits they make.
TEST(ParamWriterWriters, ImageWithoutPages)
{
    Rig rig;
    rig.writer->SetTarget(kSender, kPort, {0xFFFF});
    EXPECT_EQ(0, rig.writer->WriteRouteTableExImage());
    EXPECT_EQ(0, rig.writer->WriteParamBackupExOneImage());
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_EQ(0, rig.NowMs());
    EXPECT_FLOAT_EQ(0.0f, rig.writer->EstimateFlashImageTime(W::EFlashImage::RouteTableEx));
    EXPECT_FLOAT_EQ(0.0f, rig.writer->EstimateFlashImageTime(W::EFlashImage::BackupExOne));

    EXPECT_EQ(0, rig.writer->WriteGammaImage());
    const std::vector<SSent> packs = rig.Packs();
    ASSERT_EQ(1u, packs.size());
    EXPECT_TRUE(IsErase(packs[0]));
    EXPECT_EQ(9, Block(packs[0]));
    EXPECT_EQ(3000, rig.NowMs());
    EXPECT_FLOAT_EQ(3000.0f, rig.writer->EstimateFlashImageTime(W::EFlashImage::Gamma));
}

// Protects: a failed page send ends the backup writer at once; the gamma
// writer sends every page and then returns the first failure instead of
// success.
TEST(ParamWriterWriters, FailedPageSend)
{
    const int32_t kFailure = hvn::E_NOT_WRITTEN;
    for (bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "backup" : "gamma");
        Rig rig;
        rig.writer->SetTarget(kSender, kPort, {0xFFFF});
        Fill(rig.writer->Images().backupExOne, 4, 3);
        Fill(rig.writer->Images().gamma, 4, 3);
        rig.fail = [](const SSent& s, int) { return IsPage(s) && Page(s) == 1 ? hvn::E_NOT_WRITTEN : 0; };
        const int32_t result = backup ? rig.writer->WriteParamBackupExOneImage() : rig.writer->WriteGammaImage();
        EXPECT_EQ(kFailure, result);
        EXPECT_EQ(backup ? 2u : 4u, rig.Packs(IsPage).size());
    }
}

// Protects: the main image goes by its section table: sections 0-4, then
// 6 with current-brightness adjustment or 5 without it, then 7-14.
TEST(ParamWriterWriters, MainImageSections)
{
    for (bool bright : {false, true}) {
        SCOPED_TRACE(bright ? "brightness adjustment" : "plain");
        Rig rig;
        ScopedCustomer customer(bright ? 30 : 0);
        CHWParamRcvGeneral param;
        param.chipType = 200;
        ASSERT_EQ(bright, param.IsSupportCurrentBrightAdj());
        rig.writer->SetParamSet(&param);
        rig.writer->SetTarget(kSender, kPort, {0xFFFF});
        SRcvParamBufForSPIFlash& image = rig.writer->Images().param;
        Fill(image, 0, 11);
        for (int k = 0; k < SRcvParamBufForSPIFlash::kEntries; ++k)
            image.SetEntry(k, 0, 0);
        image.SetEntry(0, 0, 256);
        image.SetEntry(1, 256, 1024);
        image.SetEntry(5, 10 * 256, 512);
        image.SetEntry(6, 12 * 256, 256);
        image.SetField(SRcvParamBufForSPIFlash::kFieldCount - 1, 40);   // the writer goes by the sections
        ASSERT_EQ(0, rig.writer->WriteParamImage());
        std::vector<int> pages;
        for (const SSent& s : rig.Packs(IsPage)) {
            EXPECT_EQ(6, s.Kind());   // area 7
            EXPECT_EQ(7, Block(s));
            EXPECT_EQ(Bytes(image.data + 256 * Page(s), image.data + 256 * (Page(s) + 1)),
                      Bytes(s.Pack().begin() + 10, s.Pack().end()));
            pages.push_back(Page(s));
        }
        const std::vector<int> expected =
            bright ? std::vector<int>{0, 1, 2, 3, 4, 12} : std::vector<int>{0, 1, 2, 3, 4, 10, 11};
        EXPECT_EQ(expected, pages);
        EXPECT_FLOAT_EQ(3000.0f + 10.0f * float(expected.size()), rig.writer->EstimateParamImageTime());
    }
}

// Protects: the remapping capacity codes and the largest listed card.
TEST(ParamWriterWriters, CapacityCodesAndLargestCard)
{
    const std::pair<int, int> codes[] = {{0, 0}, {1, 16}, {6, 512}, {7, 640}, {15, 1664}, {0x80 | 3, 64}};
    for (const auto& [code, capacity] : codes)
        EXPECT_EQ(capacity, W::DataRemappingCapacity(uint8_t(code))) << code;
    Rig rig;
    rig.writer->SetTarget(0, 0, {3, 9, 4});
    EXPECT_EQ(9, rig.writer->GetMaxCardIndex());
    rig.writer->SetTarget(0, 0, {});
    EXPECT_EQ(0, rig.writer->GetMaxCardIndex());
}

// Protects: the capabilities come from the record of the first listed card
// (the first detected card for every card), none without a record; the
// second backup needs the first.
TEST(ParamWriterWriters, CapabilitiesOfTheFirstCard)
{
    Rig rig;
    SCaps all;
    all.backupOne = all.backupTwo = all.multiModuleRoute = all.shapeLayoutEx = all.currentInfo = true;
    all.remapping = 0x80 | 7;
    SCaps twoOnly;
    twoOnly.backupTwo = true;
    rig.AddCard(0, 1, 0, twoOnly);
    rig.AddCard(0, 1, 5, all);
    W& w = *rig.writer;
    auto caps = [&w] {
        return std::vector<bool>{w.SupportsParamBackupEx(),   w.SupportsParamBackupExTwo(), w.SupportsDataRemapping(),
                                 w.SupportsMultiModuleRoute(), w.SupportsShapeLayoutEx(),   w.SupportsCurrentExchange()};
    };
    w.SetTarget(0, 1, {5, 0});
    EXPECT_EQ(std::vector<bool>(6, true), caps());
    EXPECT_EQ(640, w.GetDataRemappingCapacity());
    w.SetTarget(0, 1, {0xFFFF});
    EXPECT_EQ(std::vector<bool>(6, false), caps());   // the first detected card: only its second backup flag
    w.SetTarget(0, 1, {7});
    EXPECT_EQ(std::vector<bool>(6, false), caps());
    EXPECT_EQ(0, w.GetDataRemappingCapacity());
}

// Protects: the EEPROM image at 64 (its register bytes, as many as its
// length field says) and 75 (one byte, two with the relay flag), 140 ms a
// target; the items at their addresses, 77 carrying the gamma bytes for
// every card and three zeros for a listed card; 13 items (14 for customer
// 25), 100 ms each, then the commit.
TEST(ParamWriterWriters, EepromImageAndItems)
{
    for (bool listed : {false, true}) {
        for (int customerId : {0, 25}) {
            SCOPED_TRACE(std::string(listed ? "listed" : "every card") + " customer " + std::to_string(customerId));
            Rig rig;
            ScopedCustomer customer(customerId);
            CHWParamRcvGeneral param;
            param.frameParamBlock.flags = listed ? 0x01 : 0x00;
            rig.writer->SetParamSet(&param);
            rig.writer->SetTarget(kSender, kPort, listed ? std::vector<int32_t>{6} : std::vector<int32_t>{0xFFFF});
            uint8_t* e = rig.writer->Images().eeprom.bytes;
            for (int i = 0; i < 128; ++i)
                e[i] = uint8_t(0x40 + i);
            e[126] = 6;
            e[127] = 0;

            ASSERT_EQ(0, rig.writer->WriteEepromImage());
            std::vector<SSent> packs = rig.Packs();
            ASSERT_EQ(2u, packs.size());
            EXPECT_EQ(25, packs[0].Kind());
            EXPECT_EQ(133, packs[0].Command());
            EXPECT_EQ(64u, tq::LoadU32BE(packs[0].Pack().data() + 6));
            EXPECT_EQ(Bytes(e + 19, e + 25), Bytes(packs[0].Pack().begin() + 14, packs[0].Pack().begin() + 20));
            EXPECT_EQ(6u, tq::LoadU32BE(packs[0].Pack().data() + 10));
            EXPECT_EQ(75u, tq::LoadU32BE(packs[1].Pack().data() + 6));
            EXPECT_EQ(listed ? 2u : 1u, tq::LoadU32BE(packs[1].Pack().data() + 10));
            EXPECT_EQ(e[25], packs[1].Pack()[14]);
            if (listed) {
                EXPECT_EQ(e[88], packs[1].Pack()[15]);
            }
            EXPECT_EQ(120, packs[1].ms);
            EXPECT_EQ(140, rig.NowMs());
            EXPECT_FLOAT_EQ(140.0f, rig.writer->EstimateEepromImageTime());

            rig.Clear();
            ASSERT_EQ(0, rig.writer->WriteEepromItems());
            packs = rig.Packs();
            const size_t items = customerId == 25 ? 14 : 13;
            ASSERT_EQ(items + 1, packs.size());
            std::vector<uint32_t> addresses;
            for (size_t i = 0; i < items; ++i) {
                EXPECT_EQ(134, packs[i].Command());
                EXPECT_EQ(listed ? 6 : 0xFFFF, packs[i].Card());
                addresses.push_back(tq::LoadU32BE(packs[i].Pack().data() + 6));
            }
            std::vector<uint32_t> expected = {77, 85, 111, 113, 124, 125, 126, 178, 179, 206, 222, 224, 226};
            if (customerId == 25)
                expected.insert(expected.begin() + 9, 193);
            EXPECT_EQ(expected, addresses);
            EXPECT_EQ(135, packs.back().Command());
            const Bytes at77(packs[0].Pack().begin() + 14, packs[0].Pack().begin() + 27);
            const Bytes head = listed ? Bytes{0, 0, 0, e[30]} : Bytes{e[27], e[28], e[29], e[30]};
            EXPECT_EQ(head, Bytes(at77.begin(), at77.begin() + 4));
            EXPECT_EQ((Bytes{e[33], e[32], e[35], e[34], e[36], e[37], e[38], e[39], e[40]}),
                      Bytes(at77.begin() + 4, at77.end()));
            EXPECT_EQ(int64_t(140 + 100 * items), rig.NowMs());   // 100 ms after each item
            EXPECT_FLOAT_EQ(100.0f * float(items), rig.writer->EstimateEepromItemsTime());
        }
    }
}

// Protects: the progress fraction over the watcher's window, clamped to
// 0 .. 1 and not to the window; nothing without an estimate; one report per
// 120 ms unless forced.
TEST(ParamWriterWriters, ProgressReport)
{
    Rig rig;
    SProgressRange window;
    window.startPercent = 20;
    window.endPercent = 60;
    W& w = *rig.writer;
    w.SetWatcher(&window);
    w.SetProgress(1000.0f, 500.0f);
    w.ReportProgress(false);
    rig.clock.AdvanceUs(200 * 1000);
    w.SetProgress(1000.0f, 1500.0f);
    w.ReportProgress(false);
    EXPECT_EQ((std::vector<float>{0.4f, 0.8f}), rig.Progress());

    rig.clock.AdvanceUs(200 * 1000);
    w.SetProgress(0.0f, 500.0f);
    w.ReportProgress(true);
    EXPECT_EQ(2u, rig.Progress().size());

    w.SetProgress(1000.0f, 0.0f);
    w.ReportProgress(false);
    rig.clock.AdvanceUs(100 * 1000);
    w.ReportProgress(false);   // within 120 ms of the last
    EXPECT_EQ(3u, rig.Progress().size());
    w.ReportProgress(true);
    EXPECT_EQ(4u, rig.Progress().size());
    EXPECT_FLOAT_EQ(0.2f, rig.Progress().back());
}

// Protects: the timed block writer of 2049 bytes to one card: open, data of
// 1024, 1024 and 1 bytes at 0, 1024 and 2048, the close once 2 s have passed
// since the open; 70000 bytes wait three seconds.
TEST(ParamWriterWriters, TimedBlockToOneCard)
{
    for (int length : {2049, 70000}) {
        SCOPED_TRACE(length);
        Rig rig;
        rig.writer->SetTarget(kSender, kPort, {3});
        Bytes table(static_cast<size_t>(length));
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = uint8_t(i * 13 + 1);
        SFlashTableBlock block;
        block.data = table.data();
        block.length = length;
        ASSERT_EQ(0, rig.writer->WriteFlashBlockTimed(block));
        const std::vector<SSent> packs = rig.Packs();
        const size_t pieces = size_t((length + 1023) / 1024);
        ASSERT_EQ(pieces + 2, packs.size());
        EXPECT_EQ(5, packs.front().Command());
        EXPECT_EQ(15, packs.front().Pack()[6]);   // region 12
        EXPECT_EQ(uint32_t(length), tq::LoadU32BE(packs.front().Pack().data() + 10));
        for (size_t i = 0; i < pieces; ++i) {
            const SSent& s = packs[1 + i];
            const uint32_t offset = uint32_t(1024 * i);
            const uint32_t n = std::min<uint32_t>(1024, uint32_t(length) - offset);
            EXPECT_EQ(1, s.Command());
            EXPECT_EQ(offset, uint32_t((s.Pack()[7] << 16) | (s.Pack()[8] << 8) | s.Pack()[9]));
            EXPECT_EQ(n, tq::LoadU32BE(s.Pack().data() + 10));
            EXPECT_EQ(Bytes(table.begin() + offset, table.begin() + offset + n),
                      Bytes(s.Pack().begin() + 14, s.Pack().begin() + 14 + n));
            EXPECT_EQ(0, s.ms);
        }
        EXPECT_EQ(3, packs.back().Command());
        EXPECT_EQ(3, packs.back().Card());
        EXPECT_EQ(length > 65535 ? 3000 : 2000, packs.back().ms);
        EXPECT_FLOAT_EQ(0.0f, rig.writer->ProgressDone());   // its waits are not counted
    }
}

// Protects: the save request to every card goes once with card 0xFFFF,
// then 100 ms; listed cards one by one 5 ms apart; a failed save is
// returned once every card had its request.
TEST(ParamWriterWriters, SaveRequests)
{
    Rig rig;
    rig.writer->SetTarget(kSender, kPort, {0xFFFF});
    EXPECT_EQ(0, rig.writer->SendSaveCommand(3));
    std::vector<SSent> packs = rig.Packs();
    ASSERT_EQ(1u, packs.size());
    EXPECT_EQ(0x77, packs[0].Command());
    EXPECT_EQ(0xFFFF, packs[0].Card());
    EXPECT_EQ((Bytes{0, 0, 1, 0, 0}), Bytes(packs[0].Pack().begin() + 10, packs[0].Pack().begin() + 15));
    EXPECT_EQ(100, rig.NowMs());
    EXPECT_FLOAT_EQ(100.0f, rig.writer->EstimateSaveCommandTime());

    rig.Clear();
    rig.writer->SetTarget(kSender, kPort, {1, 2, 3});
    rig.fail = [](const SSent& s, int) { return s.Card() == 2 ? hvn::E_NOT_WRITTEN : 0; };
    EXPECT_EQ(hvn::E_NOT_WRITTEN, rig.writer->SendSaveCommand(16));
    packs = rig.Packs();
    ASSERT_EQ(3u, packs.size());
    EXPECT_EQ(3, packs[2].Card());
    EXPECT_EQ(100 + 115, rig.NowMs());
    EXPECT_FLOAT_EQ(115.0f, rig.writer->EstimateSaveCommandTime());
}
