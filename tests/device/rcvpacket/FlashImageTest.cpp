// The main SPI-flash parameter image: its directory, where every pack
// lands, the parameter file at its end and the page count; and the two
// images that hold the rest of a long parameter file.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "tqcommon/ByteReader.h"

#include "BasicPackSupport.h"
#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pp = parampack;
using tqtest::Bytes;
using tqtest::PackAt;

namespace {

using Image = SRcvParamBufForSPIFlash;

// A builder whose parameter file, scan table and first builders can be
// scripted.
class ScriptedBuilder : public CSendAndSaveRcvParam {
public:
    using CSendAndSaveRcvParam::CSendAndSaveRcvParam;
    int basicResult = 0;
    int sequenceResult = 0;
    int scanPacks = -1; // as computed
    bool scriptedFile = false;
    Bytes file;

    int GetBasicParamPack(unsigned char* pack) override
    {
        return basicResult ? basicResult : CSendAndSaveRcvParam::GetBasicParamPack(pack);
    }
    int GetPixelSequencePack(unsigned char* packs, int* count) override
    {
        return sequenceResult ? sequenceResult : CSendAndSaveRcvParam::GetPixelSequencePack(packs, count);
    }
    int GetScanTablePack(unsigned char* packs, int* count) override
    {
        const int r = CSendAndSaveRcvParam::GetScanTablePack(packs, count);
        if (scanPacks >= 0)
            *count = scanPacks;
        return r;
    }

protected:
    std::vector<uint8_t> SaveParameterFile() override
    {
        return scriptedFile ? file : CSendAndSaveRcvParam::SaveParameterFile();
    }
};

Bytes Counting(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + i / 256);
    return b;
}

Bytes DataAt(const Image& image, size_t at, size_t n) { return Bytes(image.data + at, image.data + at + n); }

// A module with void lines, void points and a sequence, so every block of
// the image carries something of its own.
std::unique_ptr<CHWParamRcvGeneral> BusySet()
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 64;
    p->moduleHeight = 32;
    p->maxWidth = 1280; // large load: four void-line packs, eight anti-void-line packs
    p->maxHeight = 64;
    for (int i = 0; i < 4096; ++i) {
        SPixelSequence e{uint8_t(i % 16), uint16_t(i / 16)};
        p->SetPixelSequence(i, &e);
    }
    p->voidPointMode = 2;
    for (int i = 0; i < 4096; ++i)
        p->voidPointMap[i] = uint8_t(i + 3);
    p->customVoidLineEnabled = 1;
    for (int i = 0; i < 4096; ++i)
        p->voidLineTable[size_t(i)] = uint8_t(i % 200 == 0 ? 1 : 0);
    for (int i = 0; i < 128; ++i)
        p->dataSwap[i] = uint8_t(127 - i);
    return p;
}

} // namespace

// Protects the directory and every block: each lies where its entry says
// and holds the bytes its pack builder gives for the same set.
TEST(FlashImage, DirectoryAndBlocks)
{
    auto p = BusySet();
    CHWParamRcvGeneral copy(*p); // the packs of the set as it was
    auto image = tqtest::ClearedImage<Image>();
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvParamBufForSPIFlash(image.get()), 0);

    struct SEntry {
        unsigned offset, length;
    };
    const SEntry expected[15] = {{0x00000, 256},  {0x00100, 1024}, {0x00500, 256},   {0, 0},
                                 {0x00600, 768},  {0x00A00, 512},  {0, 0},           {0x00C00, 256},
                                 {0x01000, 2048}, {0x01800, 4096}, {0x03000, 12288}, {0x06000, 1024},
                                 {0x06800, 2048}, {0x07000, 4096}, {0x08000, 0}};
    for (int e = 0; e < 14; ++e) {
        EXPECT_EQ(image->EntryOffset(e), expected[e].offset) << e;
        EXPECT_EQ(image->EntryLength(e), expected[e].length) << e;
    }
    EXPECT_EQ(image->EntryOffset(14), 0x8000u);

    CSendAndSaveRcvParam reference(&copy);
    Bytes basic = tqtest::PreparedBasicPack();
    ASSERT_EQ(reference.GetBasicParamPack(basic.data()), 0);
    EXPECT_EQ(DataAt(*image, 0, 256), Bytes(basic.begin() + 4, basic.end()));
    EXPECT_EQ(DataAt(*image, 0x100, 1024), Bytes(copy.voidPointMap, copy.voidPointMap + 1024));
    Bytes swap = tqtest::PreparedPacks(pp::kDataSwapEx2, 1);
    swap[3] = 2;
    ASSERT_EQ(reference.GetDataSwapEx2ParamPack(swap.data()), 0);
    EXPECT_EQ(DataAt(*image, 0x500, 256), Bytes(swap.begin() + 4, swap.end()));
    EXPECT_EQ(DataAt(*image, 0x900, 256), Bytes(256, 0));
    Bytes modules = tqtest::PreparedPacks(pp::kModulePos, 1);
    reference.GetModulePosPack(modules.data());
    EXPECT_EQ(DataAt(*image, 0x600, 768), Bytes(modules.begin() + 5, modules.end()));
    Bytes segments(512, 0), exchange(256, 0);
    copy.GetCurrentSegmentBuf(segments.data(), 512);
    copy.GetCurrentExchangeBuf(exchange.data(), 256);
    EXPECT_EQ(DataAt(*image, 0xA00, 512), segments);
    EXPECT_EQ(DataAt(*image, 0xC00, 256), exchange);
    // Void-line blocks 0, 2 first, blocks 1, 3 after the scan table.
    const std::vector<uint8_t>& lines = copy.voidLineTable;
    EXPECT_EQ(DataAt(*image, 0x1000, 1024), Bytes(lines.begin(), lines.begin() + 1024));
    EXPECT_EQ(DataAt(*image, 0x1400, 1024), Bytes(lines.begin() + 2048, lines.begin() + 3072));
    EXPECT_EQ(DataAt(*image, 0x6800, 1024), Bytes(lines.begin() + 1024, lines.begin() + 2048));
    EXPECT_EQ(DataAt(*image, 0x6C00, 1024), Bytes(lines.begin() + 3072, lines.end()));
    Bytes anti = tqtest::PreparedPacks(pp::kAntiVoidLineInfo, 8);
    unsigned antiCount = 0;
    reference.GetAntiVoidLineInfoPack(anti.data(), &antiCount);
    ASSERT_EQ(antiCount, 8u);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(DataAt(*image, (k < 4 ? 0x1800 : 0x7000 - 4096) + 1024 * size_t(k), 1024),
                  Bytes(PackAt(anti, pp::kAntiVoidLineInfo, k) + 8, PackAt(anti, pp::kAntiVoidLineInfo, k) + 1032))
            << k;
    Bytes sequence = tqtest::PreparedPacks(pp::kPixelSequence, 64);
    int sequenceCount = 64;
    reference.GetPixelSequencePack(sequence.data(), &sequenceCount);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(DataAt(*image, 0x3000 + 768 * size_t(k), 768),
                  Bytes(PackAt(sequence, pp::kPixelSequence, k) + 4, PackAt(sequence, pp::kPixelSequence, k) + 772));
    Bytes scan = tqtest::PreparedPacks(pp::kScanTable, 2);
    int scanCount = 0;
    reference.GetScanTablePack(scan.data(), &scanCount);
    EXPECT_EQ(DataAt(*image, 0x6000, 1024), Bytes(scan.begin() + 4, scan.begin() + 1028));

    // The parameter file: its length, then its bytes, which load again.
    const uint32_t n = tq::LoadU32LE(image->data + 0x8000);
    ASSERT_GT(n, 0u);
    ASSERT_LE(n, 28668u);
    EXPECT_EQ(image->EntryLength(14), rcvimage::Pages(n + 4) * 256);
    auto loaded = std::make_unique<CHWParamRcvGeneral>();
    Bytes stored = DataAt(*image, 0x8004, n);
    ASSERT_EQ(loaded->LoadFromBuffer(stored.data(), n, true), 0);
    EXPECT_EQ(loaded->moduleWidth, 64);
    EXPECT_EQ(loaded->dataSwap[5], 122);

    // Pages: 1 + 4 + 1 + 3 + 2 + 1 + 8 + 16 + 48 + 4 + 8 + 16 and the file's.
    EXPECT_EQ(image->PageCount(), 112u + rcvimage::Pages(n + 4));
}

// Protects the multi-register chips' register extension at 0x900 (entry 3)
// and the brightness-adjusting cards' current data in entry 6, which is
// neither rounded nor counted, entry 5 keeping the caller's value.
TEST(FlashImage, RegisterExtensionAndBrightnessCurrent)
{
    tqtest::ScopedCustomerId customer(30);
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 200; // a multi-register chip that adjusts brightness by current for customer 30
    ASSERT_TRUE(p->IsMultiRegisterChip());
    ASSERT_TRUE(p->IsSupportCurrentBrightAdj());
    for (int i = 0; i < 256; ++i) {
        p->chipCustomPlus.bytes[i] = uint8_t(i + 9);
        p->currentBrightSendData[size_t(i)] = uint8_t(0xC0 | (i & 0x3F));
    }
    CHWParamRcvGeneral copy(*p);
    ScriptedBuilder builder(p.get());
    builder.scriptedFile = true;
    builder.file = Counting(300);
    auto image = tqtest::ClearedImage<Image>();
    ASSERT_EQ(builder.GetRcvParamBufForSPIFlash(image.get()), 0);

    EXPECT_EQ(image->EntryOffset(3), 0x900u);
    EXPECT_EQ(image->EntryLength(3), 256u);
    Bytes plus = tqtest::PreparedPacks(pp::kChipCustomPlus, 1);
    plus[3] = 1;
    CSendAndSaveRcvParam(&copy).GetChipCustomPlusParamPack(plus.data());
    EXPECT_EQ(DataAt(*image, 0x900, 256), Bytes(plus.begin() + 4, plus.end()));

    EXPECT_EQ(image->EntryOffset(5), 0u);
    EXPECT_EQ(image->EntryLength(5), 0u);
    EXPECT_EQ(image->EntryOffset(6), 0xA00u);
    EXPECT_EQ(image->EntryLength(6), 512u);
    EXPECT_EQ(DataAt(*image, 0xA00, 256), Bytes(copy.currentBrightSendData.begin(), copy.currentBrightSendData.end()));
    EXPECT_EQ(DataAt(*image, 0xB00, 256), Bytes(256, 0));

    // A 300-byte file: 304 bytes, rounded to 512 (2 pages). Entries 0-13
    // count 1 + 4 + 1 + 1 + 3 + 0 + 1 + 8 + 16 + 48 + 8 + 16 and the scan table's.
    EXPECT_EQ(tq::LoadU32LE(image->data + 0x8000), 300u);
    EXPECT_EQ(DataAt(*image, 0x8004, 300), builder.file);
    EXPECT_EQ(image->data[0x8004 + 300], 0);
    EXPECT_EQ(image->EntryLength(14), 512u);
    EXPECT_EQ(image->PageCount(), 107u + image->EntryLength(11) / 256 + 2u);
}

// Protects the scan-table entry: its offset always, its length only for a
// count of 1 or 2.
TEST(FlashImage, ScanTableEntry)
{
    const struct {
        int packs;
        unsigned length;
    } cases[] = {{0, 0}, {1, 1024}, {2, 2048}, {3, 0}};
    for (const auto& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = 153; // LS9917: two computed pages
        ScriptedBuilder builder(p.get());
        builder.scanPacks = c.packs;
        builder.scriptedFile = true;
        builder.file = Counting(300);
        auto image = tqtest::ClearedImage<Image>();
        ASSERT_EQ(builder.GetRcvParamBufForSPIFlash(image.get()), 0);
        EXPECT_EQ(image->EntryOffset(11), 0x6000u) << c.packs;
        EXPECT_EQ(image->EntryLength(11), c.length) << c.packs;
        Bytes scan = tqtest::PreparedPacks(pp::kScanTable, 2);
        int scanCount = 0;
        CHWParamRcvGeneral copy(*p);
        CSendAndSaveRcvParam(&copy).GetScanTablePack(scan.data(), &scanCount);
        const uint8_t* second = PackAt(scan, pp::kScanTable, 1) + 4;
        EXPECT_EQ(DataAt(*image, 0x6400, 1024), c.packs == 2 ? Bytes(second, second + 1024) : Bytes(1024, 0))
            << c.packs;
        EXPECT_EQ(image->PageCount(), 112u - 4u + c.length / 256 + 2u) << c.packs;
    }
}

// Protects the cut of a long parameter file: 28668 bytes at 0x8004 and the
// stored length 28668, 112 pages in entries 0-13 and 224 in all; the two
// backup images take the rest from 28668 and 94200.
TEST(FlashImage, LongParameterFileAndBackups)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    ScriptedBuilder builder(p.get());
    builder.scriptedFile = true;
    builder.file = Counting(170000);
    auto image = tqtest::ClearedImage<Image>();
    ASSERT_EQ(builder.GetRcvParamBufForSPIFlash(image.get()), 0);
    EXPECT_EQ(tq::LoadU32LE(image->data + 0x8000), 28668u);
    EXPECT_EQ(DataAt(*image, 0x8004, 28668), Bytes(builder.file.begin(), builder.file.begin() + 28668));
    EXPECT_EQ(image->EntryLength(14), 28672u);
    unsigned pages = 0;
    for (int e : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13})
        pages += image->EntryLength(e) / 256;
    EXPECT_EQ(pages, 112u);
    EXPECT_EQ(image->PageCount(), 224u);

    const struct {
        size_t fileSize, from, n;
    } cases[] = {{170000, 28668, 65532}, {30000, 28668, 1332}, {28668, 28668, 0}, {300, 28668, 0},
                 {170000, 94200, 65532}, {100000, 94200, 5800}, {94200, 94200, 0}};
    for (const auto& c : cases) {
        builder.file = Counting(c.fileSize);
        auto backup = tqtest::ClearedImage<SRcvParamBackupExBufForSPIFlash>();
        const int r = c.from == 28668 ? builder.GetRcvParamBackupExOneBufForSPIFlash(backup.get())
                                      : builder.GetRcvParamBackupExTwoBufForSPIFlash(backup.get());
        ASSERT_EQ(r, 0);
        EXPECT_EQ(tq::LoadU32LE(backup->data), c.n) << c.fileSize << " from " << c.from;
        EXPECT_EQ(Bytes(backup->data + 4, backup->data + 4 + c.n),
                  Bytes(builder.file.begin() + long(std::min(c.from, c.fileSize)),
                        builder.file.begin() + long(std::min(c.from, c.fileSize) + c.n)));
        EXPECT_EQ(backup->Field(0), 0u);
        EXPECT_EQ(backup->Field(1), std::min<size_t>(c.n + 4, 0xFFFF)); // 65536 saturates
        EXPECT_EQ(backup->Field(2), rcvimage::Pages(c.n + 4));
    }
    EXPECT_EQ(builder.GetRcvParamBackupExOneBufForSPIFlash(nullptr), hvn::E_BAD_ARG);
}

// Protects the failures: a null record, and the basic or pixel-sequence
// builder's negative code passed up at once (the page count not written).
TEST(FlashImage, FailuresArePassedUp)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    ScriptedBuilder builder(p.get());
    EXPECT_EQ(builder.GetRcvParamBufForSPIFlash(nullptr), hvn::E_BAD_ARG);
    builder.basicResult = hvn::E_NULL_ARG;
    auto image = tqtest::ClearedImage<Image>();
    EXPECT_EQ(builder.GetRcvParamBufForSPIFlash(image.get()), hvn::E_NULL_ARG);
    EXPECT_EQ(image->EntryLength(0), 0u);
    builder.basicResult = 0;
    builder.sequenceResult = hvn::E_CHIP_UNSUPPORTED;
    EXPECT_EQ(builder.GetRcvParamBufForSPIFlash(image.get()), hvn::E_CHIP_UNSUPPORTED);
    EXPECT_EQ(image->EntryLength(9), 4096u);
    EXPECT_EQ(image->EntryLength(10), 0u);
    EXPECT_EQ(image->PageCount(), 0u);
}
