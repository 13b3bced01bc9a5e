// Parameter file container: the size a save needs, the plain and compressed
// forms under their magics, checksum and framing failures (after which the
// set is as it was), chip libraries left alone on request, files, and save
// then load of randomised sets.
#include "RcvParamFileFixture.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

using namespace rcvfile;

namespace {

// What a caller can observe of a set: its saved sequence and the objects
// it owns.
struct SSnapshot {
    Bytes sequence;
    const void* libs[4];
    const void* cabinets[4];
    bool operator==(const SSnapshot& o) const
    {
        return sequence == o.sequence && std::equal(libs, libs + 4, o.libs) &&
               std::equal(cabinets, cabinets + 4, o.cabinets);
    }
};

SSnapshot Snapshot(CHWParamRcvGeneral& set)
{
    return {SaveSequence(set),
            {set.sc6660Lib, set.sc6618Lib, set.sc6618MultiLib, set.axs6018Lib},
            {set.multiModuleData, set.normalRoute, set.shapeModuleData, set.smallCardData}};
}

// The default record with a card size, so a load needs no module list.
SRcvParamBasic FileTestBase()
{
    SRcvParamBasic base = SRcvParamBasic::Defaults();
    base.SetWord(196, 64);
    base.SetWord(198, 64);
    return base;
}

Bytes MinimalSequence()
{
    Bytes seq = BaseBlock(FileTestBase());
    Append(seq, PointTable(0));
    return seq;
}

int LoadImage(CHWParamRcvGeneral& set, Bytes image, bool skip = false)
{
    return set.LoadFromBuffer(image.data(), (unsigned long)image.size(), skip);
}

std::string TempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/tq_rcvparam_" + std::to_string(::getpid()) + "_" + name;
}

} // namespace

// The size a save needs: the default set and the point table's share.
TEST(RcvParamFileLength, DefaultSetAndPointTable)
{
    CHWParamRcvGeneral set;
    EXPECT_EQ(set.GetFileLength(true), 79618);
    EXPECT_EQ(set.GetFileLength(false), 79594);

    const struct {
        uint16_t w, h;
        size_t blockLength;
    } cases[] = {{256, 256, 49158}, {300, 300, 49158}, {0, 0, 6}, {32, 32, 3078}, {0, 77, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        CHWParamRcvGeneral s;
        s.moduleWidth = c.w;
        s.moduleHeight = c.h;
        EXPECT_EQ(s.GetFileLength(true), 79618 - 3072 + int(c.blockLength) - 6);
        const auto blocks = BlockList(SaveSequence(s));
        ASSERT_TRUE(blocks.count(0x03));
        EXPECT_EQ(blocks.at(0x03).length, c.blockLength);
    }

    // The void-point block is counted and written only when in use.
    CHWParamRcvGeneral voids;
    voids.voidPointMode = 1;
    EXPECT_EQ(voids.GetFileLength(true), 79618 + 4112);
    const auto blocks = BlockList(SaveSequence(voids));
    ASSERT_TRUE(blocks.count(0x04));
    EXPECT_EQ(blocks.at(0x04).length, 4112u);
}

// A save reports its exact length, writes the compressed head and the
// checksum, and clears the large-file flag for a small file.
TEST(RcvParamFileLength, SavedImageHead)
{
    CHWParamRcvGeneral set;
    set.largeParamFile = 1;
    Bytes image(size_t(set.GetFileLength(true)));
    int length = int(image.size());
    ASSERT_EQ(0, set.SaveToBuffer(image.data(), length, true));
    ASSERT_GT(length, 36);
    ASSERT_LT(length, set.GetFileLength(true));
    image.resize(size_t(length));
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 16), kCompressedMagic);
    EXPECT_EQ(tq::LoadU32LE(&image[16]), 4u);
    EXPECT_EQ(tq::LoadU32LE(&image[20]), uint32_t(length - 36));
    EXPECT_EQ(tq::LoadU32LE(&image[24]), uint32_t(SaveSequence(set).size()));
    EXPECT_EQ(tq::LoadU32LE(&image[28]), 0u);
    EXPECT_EQ(tq::LoadU32LE(&image[size_t(length) - 4]), Crc32NoInvert(image.data(), size_t(length) - 4));
    EXPECT_EQ(set.largeParamFile, 0);
}

// The large-file flag follows the final length of the last save.
TEST(RcvParamFileLength, LargeFileFlag)
{
    CHWParamRcvGeneral set;
    set.videoSourceBit = 4;
    set.useEditedGamma12 = 1;
    set.useEditedHdrHlg[0] = set.useEditedHdrHlg[6] = 1;
    std::mt19937 rng(5);
    for (auto* table : {&set.gammaTable12Edited, &set.hdrTable12Edited, &set.hlgTable12Edited, &set.grayCaliTableA,
                        &set.grayCaliTableB, &set.grayCaliTableC, &set.grayCaliTableD})
        for (uint8_t& b : *table)
            b = uint8_t(rng());
    Bytes image(size_t(set.GetFileLength(true)));
    int length = int(image.size());
    ASSERT_EQ(0, set.SaveToBuffer(image.data(), length, true));
    EXPECT_GT(length, 159732);
    EXPECT_EQ(set.largeParamFile, 1);

    // Incompressible tables: the compressed image may be larger than the
    // payload; the save sizes its buffer for that.
    CHWParamRcvGeneral small;
    length = int(image.size());
    ASSERT_EQ(0, small.SaveToBuffer(image.data(), length, true));
    EXPECT_LE(length, 159732);
    EXPECT_EQ(small.largeParamFile, 0);
}

// Hand-built files: the plain form under either plain magic and the same
// blocks compressed load to the same set.
TEST(RcvParamFileFixtures, PlainAndCompressedLoadAlike)
{
    SRcvParamBasic base = FileTestBase();
    base.SetByte(4, 40);
    base.SetByte(5, 20);
    base.SetByte(36, 16);
    base.SetWord(196, 128);
    base.SetByte(624, 3);
    Bytes seq = BaseBlock(base);
    Append(seq, PointTable(0));
    ASSERT_EQ(seq.size(), 768u + 6u);

    CHWParamRcvGeneral plain;
    ASSERT_EQ(0, LoadImage(plain, PlainFile(seq)));
    EXPECT_EQ(plain.moduleWidth, 40);
    EXPECT_EQ(plain.moduleHeight, 20);
    EXPECT_EQ(plain.maxWidth, 128);
    EXPECT_EQ(plain.blankingOpenLevel, 3);

    CHWParamRcvGeneral alt;
    ASSERT_EQ(0, LoadImage(alt, PlainFile(seq, kAltPlainMagic)));
    CHWParamRcvGeneral packed;
    ASSERT_EQ(0, LoadImage(packed, CompressedFile(seq)));
    const Bytes expected = SaveSequence(plain);
    EXPECT_EQ(SaveSequence(alt), expected);
    EXPECT_EQ(SaveSequence(packed), expected);
}

// Failures of the head, framing and sizes, each leaving the set as it was.
TEST(RcvParamFileFailures, CodesAndSetUnchanged)
{
    const Bytes good = PlainFile(MinimalSequence());
    Bytes tooLong = MinimalSequence();
    tooLong[768] = uint8_t(tooLong[768] + 1); // point table claims one byte more
    Bytes noPointTable = BaseBlock(FileTestBase());
    Bytes badLength = MinimalSequence();
    badLength[768] = 3;
    Bytes badMagic = good;
    badMagic[0] ^= 0xFF;
    badMagic.resize(badMagic.size() - 4);
    AppendChecksum(badMagic);
    Bytes packedTooLong = CompressedFile(MinimalSequence());
    // u one more than the stream inflates to.
    tq::StoreU32LE(&packedTooLong[24], tq::LoadU32LE(&packedTooLong[24]) + 1);
    packedTooLong.resize(packedTooLong.size() - 4);
    AppendChecksum(packedTooLong);
    Bytes packedHuge = CompressedFile(MinimalSequence());
    tq::StoreU32LE(&packedHuge[24], 0x7FFFFFFF);
    packedHuge.resize(packedHuge.size() - 4);
    AppendChecksum(packedHuge);
    Bytes packedC = CompressedFile(MinimalSequence());
    tq::StoreU32LE(&packedC[20], tq::LoadU32LE(&packedC[20]) + 100);
    packedC.resize(packedC.size() - 4);
    AppendChecksum(packedC);
    Bytes badCrc = good;
    badCrc.back() ^= 1;

    const struct {
        const char* name;
        Bytes image;
        int32_t code;
    } cases[] = {
        {"23 bytes", Bytes(good.begin(), good.begin() + 23), hvn::E_BAD_MAGIC},
        {"unknown magic", badMagic, hvn::E_BAD_MAGIC},
        {"checksum", badCrc, hvn::E_CHECKSUM},
        {"last block one byte too long", CompressedFile(tooLong), hvn::E_MALFORMED},
        {"block length below 4", PlainFile(badLength), hvn::E_MALFORMED},
        {"no point table", PlainFile(noPointTable), hvn::E_MALFORMED},
        {"empty sequence", PlainFile({}), hvn::E_MALFORMED},
        {"inflated size differs from its head", packedTooLong, hvn::E_BAD_MAGIC},
        {"inflated size over the cap", packedHuge, hvn::E_BAD_MAGIC},
        {"compressed length beyond the file", packedC, hvn::E_BAD_MAGIC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHWParamRcvGeneral set;
        set.moduleWidth = 48;
        set.lineDir = 2;
        set.voidPointMode = 1;
        const SSnapshot before = Snapshot(set);
        EXPECT_EQ(LoadImage(set, c.image), c.code);
        EXPECT_TRUE(Snapshot(set) == before);
    }
}

// Blocks of ids from 0xE0 up and ids the format does not know are skipped.
TEST(RcvParamFileFailures, UnknownIdsSkipped)
{
    Bytes seq = BaseBlock(FileTestBase());
    Append(seq, Block(0xE5, Bytes(10, 0x55)));
    Append(seq, Block(0x20, Bytes(3, 0x66)));
    Append(seq, PointTable(2));
    CHWParamRcvGeneral set;
    ASSERT_EQ(0, LoadImage(set, PlainFile(seq)));
    EXPECT_EQ(set.pixelSequence[1].position, 1);
}

// A caller buffer one byte short of the size a save needs gets nothing.
TEST(RcvParamFileFailures, SaveBufferOneByteShort)
{
    CHWParamRcvGeneral set;
    const int need = set.GetFileLength(true);
    Bytes image(size_t(need), 0xAB);
    int length = need - 1;
    EXPECT_EQ(set.SaveToBuffer(image.data(), length, true), hvn::E_BUFFER_SHORT);
    EXPECT_EQ(length, need - 1);
    EXPECT_EQ(image[0], 0xAB);
}

// Flipping any byte of a saved file is caught by the head or the checksum.
TEST(RcvParamFileFailures, AnyFlippedByte)
{
    CHWParamRcvGeneral source;
    source.moduleWidth = 20;
    source.moduleHeight = 10;
    const Bytes file = SaveFile(source);
    ASSERT_FALSE(file.empty());
    CHWParamRcvGeneral set;
    const SSnapshot before = Snapshot(set);
    for (size_t i = 0; i < file.size(); ++i) {
        Bytes bad = file;
        bad[i] ^= 0x20;
        const int result = LoadImage(set, bad);
        ASSERT_TRUE(result == hvn::E_CHECKSUM || result == hvn::E_BAD_MAGIC) << i << " " << std::hex << result;
    }
    EXPECT_TRUE(Snapshot(set) == before);
}

// Without chip libraries a library chip loads as the conventional chip and
// the set's library objects stay; with them the SC6618 object is replaced.
TEST(RcvParamFileFailures, SkipChipLibraries)
{
    CHWParamRcvGeneral source;
    source.chipType = 145;
    ASSERT_TRUE(source.IsSC6618SeriesChip());
    std::vector<uint8_t> config(2048, 0x5C);
    ASSERT_EQ(1, source.CreateConfigSC6618Lib(config.data(), 145, 2048));
    const Bytes file = SaveFile(source);
    ASSERT_TRUE(BlockList(SaveSequence(source)).count(0x06));

    CHWParamRcvGeneral skipped(source);
    const void* libs[4] = {skipped.sc6660Lib, skipped.sc6618Lib, skipped.sc6618MultiLib, skipped.axs6018Lib};
    ASSERT_EQ(0, LoadImage(skipped, file, true));
    EXPECT_EQ(skipped.chipType, 0);
    EXPECT_EQ(libs[0], skipped.sc6660Lib);
    EXPECT_EQ(libs[1], skipped.sc6618Lib);
    EXPECT_EQ(libs[2], skipped.sc6618MultiLib);
    EXPECT_EQ(libs[3], skipped.axs6018Lib);

    CHWParamRcvGeneral taken(source);
    const void* before = taken.sc6618Lib;
    ASSERT_EQ(0, LoadImage(taken, file, false));
    EXPECT_EQ(taken.chipType, 145);
    EXPECT_NE(taken.sc6618Lib, nullptr);
    EXPECT_NE(taken.sc6618Lib, before);

    // A load that fails after the library block gives the old object back.
    Bytes seq = SaveSequence(source);
    const auto blocks = BlockList(seq);
    seq.resize(blocks.at(0x06).offset + blocks.at(0x06).length);
    Append(seq, Bytes{2, 0, 10, 0x30, 0}); // a block head claiming 2 bytes
    CHWParamRcvGeneral failed(source);
    const void* kept = failed.sc6618Lib;
    EXPECT_EQ(failed.LoadBufFromBuffer(seq.data(), (unsigned long)seq.size(), false), hvn::E_MALFORMED);
    EXPECT_EQ(failed.sc6618Lib, kept);
}

// Files: a save replaces the file whole; short, missing and oversized files
// are refused.
TEST(RcvParamFileFiles, SaveAndLoadByPath)
{
    const std::string path = TempPath("set.bin");
    CHWParamRcvGeneral source;
    source.moduleWidth = 64;
    source.moduleHeight = 32;
    source.maxWidth = 512;
    source.scanScaleRatio = 1.0f;
    source.ResetGammaCalcMethod();
    // The sizes with void lines are derived on load (no void lines here),
    // and so are the gamma tables with their shown maxima and HDR shifts.
    source.widthWithVoidLines = source.maxWidth;
    source.heightWithVoidLines = source.maxHeight;
    source.ResetShowDefaultMaxGamma();
    source.Cal12BitGamaTable();
    source.CalHDR12bitGamaTable();
    source.CalHLG12bitGamaTable();
    source.Cal10BitGamaTable();
    source.CalHDR10bitGamaTable();
    source.CalHLG10bitGamaTable();
    source.CalGamaTable();
    source.CalHDR8bitGamaTable();
    source.CalHLG8bitGamaTable();
    ASSERT_EQ(0, source.SaveToFile(path.c_str()));
    CHWParamRcvGeneral loaded;
    ASSERT_EQ(0, loaded.LoadFromFile(path.c_str()));
    EXPECT_EQ(loaded.maxWidth, 512);
    EXPECT_EQ(SaveSequence(loaded), SaveSequence(source));

    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << std::string(24, 'x');
    }
    EXPECT_EQ(loaded.LoadFromFile(path.c_str()), hvn::E_BAD_MAGIC);
    std::remove(path.c_str());
    EXPECT_EQ(loaded.LoadFromFile(path.c_str()), hvn::E_FILE_CANNOT_OPEN);
    EXPECT_EQ(loaded.LoadFromFile(nullptr), hvn::E_FILE_CANNOT_OPEN);
    EXPECT_EQ(source.SaveToFile("/nonexistent-folder/x/set.bin"), hvn::E_FILE_CANNOT_OPEN);
    EXPECT_EQ(loaded.maxWidth, 512);
}

// Save then load of randomised sets gives back the members the base block
// carries (those with load rules of their own aside).
TEST(RcvParamFileRoundTrip, RandomSets)
{
    std::mt19937 rng(20261217);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        CHWParamRcvGeneral s;
        s.moduleWidth = uint16_t(any(1, 255));
        s.moduleHeight = uint16_t(any(1, 255));
        s.moduleCountCode = uint16_t(any(0, 255));
        s.voidPointCount = uint16_t(any(0, 65535));
        s.colorKind = uint8_t(any(0, 2));
        s.basicSwitch0 = uint8_t(any(0, 1));
        s.basicSwitch7 = uint8_t(any(0, 1));
        s.basicSwitch22 = uint8_t(any(0, 1));
        s.thermalCaliEnable = uint8_t(any(0, 1));
        s.chipControlFactor = float(any(10, 40)) / 10.0f;
        s.minOEWidth = uint16_t(any(1, 1000));
        s.thirdRegLow = uint8_t(any(0, 255));
        s.basicByte52 = uint8_t(any(0, 255));
        s.serialClockHalf = uint16_t(any(0, 65535));
        s.outputMode = uint8_t(any(0, 8));
        s.hrFrameRate = float(any(24, 240));
        s.physicalModuleWidth = uint16_t(any(1, 1024));
        s.maxWidth = uint16_t(any(1, 4096));
        s.maxHeight = uint16_t(any(1, 4096));
        s.hrCalibrationFactor = float(any(1, 20)) / 8.0f;
        s.chipTypeEx = uint16_t(any(0, 309));
        s.voidLineStart = uint8_t(any(0, 255));
        s.voidLineFlags = uint8_t(any(0, 1));
        s.sc6618MultiParam[any(5, 16)] = 1;
        s.eepromParamBlock[7] = uint32_t(any(0, 65535));
        s.gammaSwitchB = uint8_t(any(0, 1));
        s.auxWord = uint32_t(any(0, 1 << 30));
        s.auxMode = uint16_t(any(0, 65535));
        s.shiftGrayScale = uint16_t(any(0, 65535));
        s.hdr12Param.peakLuminance = uint32_t(any(100, 10000));
        s.chipOhmValG = uint16_t(any(0, 65535));
        s.blankingOpenLevel = uint8_t(any(0, 255));
        s.showDefaultMaxGamma[2] = any(0, 0xFFFFFF);
        s.showDefaultStartGamma[2] = any(0, 255);
        s.useEditedHdrHlg[any(0, 11)] = 1;
        s.scanScaleRatio = float(any(1, 50)) / 10.0f;
        s.ResetGammaCalcMethod();
        // The sizes with void lines are derived on load (no void lines here).
        s.widthWithVoidLines = s.maxWidth;
        s.heightWithVoidLines = s.maxHeight;
        const Bytes file = SaveFile(s);
        ASSERT_FALSE(file.empty());
        CHWParamRcvGeneral t;
        ASSERT_EQ(0, LoadImage(t, file));
#define TQ_SAME(m) EXPECT_EQ(t.m, s.m) << #m
        TQ_SAME(moduleWidth);
        TQ_SAME(moduleHeight);
        TQ_SAME(moduleCountCode);
        TQ_SAME(voidPointCount);
        TQ_SAME(colorKind);
        TQ_SAME(basicSwitch0);
        TQ_SAME(basicSwitch7);
        TQ_SAME(basicSwitch22);
        TQ_SAME(thermalCaliEnable);
        TQ_SAME(chipControlFactor);
        TQ_SAME(minOEWidth);
        TQ_SAME(thirdRegLow);
        TQ_SAME(basicByte52);
        TQ_SAME(serialClockHalf);
        TQ_SAME(outputMode);
        TQ_SAME(hrFrameRate);
        TQ_SAME(physicalModuleWidth);
        TQ_SAME(maxWidth);
        TQ_SAME(maxHeight);
        TQ_SAME(hrCalibrationFactor);
        TQ_SAME(chipTypeEx);
        TQ_SAME(voidLineStart);
        TQ_SAME(voidLineFlags);
        TQ_SAME(gammaSwitchB);
        TQ_SAME(auxWord);
        TQ_SAME(auxMode);
        TQ_SAME(hdr12Param.peakLuminance);
        TQ_SAME(chipOhmValG);
        TQ_SAME(blankingOpenLevel);
        // shiftGrayScale and showDefaultMaxGamma are set again by the gamma
        // tables' recalculation at the end of a load.
        TQ_SAME(showDefaultStartGamma[2]);
        TQ_SAME(eepromParamBlock[7]);
#undef TQ_SAME
        EXPECT_EQ(0, std::memcmp(t.sc6618MultiParam, s.sc6618MultiParam, sizeof(s.sc6618MultiParam)));
        EXPECT_EQ(0, std::memcmp(t.useEditedHdrHlg, s.useEditedHdrHlg, sizeof(s.useEditedHdrHlg)));
        // The load rules settle in one load: saving the loaded set and
        // loading that file again gives the same file once more. (A single-
        // or double-colour screen, for one, loads with one refresh a frame.)
        const Bytes again = SaveFile(t);
        CHWParamRcvGeneral u;
        ASSERT_EQ(0, LoadImage(u, again));
        EXPECT_EQ(SaveFile(u), again);
    }
}

// SC6618-multi chips: their configuration blocks (0x09 or 0x8B, then 0x85)
// are written for the chip's kind and replace the library object on load,
// unless libraries are skipped.
TEST(RcvParamFileFailures, MultiLibraryBlocks)
{
    const struct {
        uint16_t chip;
        uint8_t firstBlock;
    } cases[] = {{147, 0x09}, {97, 0x8B}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        CHWParamRcvGeneral source;
        source.chipType = c.chip;
        source.maxWidth = source.maxHeight = 64;
        source.scanScaleRatio = 1.0f;
        std::vector<uint8_t> config(4096, 0x3C);
        ASSERT_EQ(1, source.CreateConfigSC6618MultiLib(config.data(), c.chip, c.firstBlock == 0x8B ? 4096 : 2048));
        const auto blocks = BlockList(SaveSequence(source));
        EXPECT_TRUE(blocks.count(c.firstBlock));
        ASSERT_TRUE(blocks.count(0x85));
        EXPECT_EQ(blocks.at(0x85).length, 8197u);
        const Bytes file = SaveFile(source);

        CHWParamRcvGeneral taken(source);
        const void* before = taken.sc6618MultiLib;
        ASSERT_EQ(0, LoadImage(taken, file, false));
        EXPECT_EQ(taken.chipType, c.chip);
        EXPECT_NE(taken.sc6618MultiLib, nullptr);
        EXPECT_NE(taken.sc6618MultiLib, before);

        CHWParamRcvGeneral skipped(source);
        const void* kept = skipped.sc6618MultiLib;
        ASSERT_EQ(0, LoadImage(skipped, file, true));
        EXPECT_EQ(skipped.chipType, 0);
        EXPECT_EQ(skipped.sc6618MultiLib, kept);
    }
}

// Timing values a file can hold but no card can have are refused with the
// set as it was: the OE time of the lowest grey bit in clocks (8 x minOEWidth
// x DCLK setting) past the int range, and a base refresh or OE time float
// that is no number inside it. The largest values inside still load; older
// base blocks rebuild both floats, so their stored OE float is not judged.
TEST(RcvParamFileFailures, TimingNoCardCanHave)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const struct {
        const char* name;
        uint8_t version;
        uint16_t minOE, clock;
        float baseRefresh, oeFloat;
        int32_t code;
    } cases[] = {
        {"OE clocks 4.9e9, old block", 5, 9362, 65535, 3840.0f, 8.0f, hvn::E_MALFORMED},
        {"OE clocks 3.4e10, old block", 5, 65535, 65535, 3840.0f, 8.0f, hvn::E_MALFORMED},
        {"OE clocks 3.4e10", 10, 65535, 65535, 3840.0f, 8.0f, hvn::E_MALFORMED},
        {"OE clocks one step past int", 10, 4097, 65535, 3840.0f, 8.0f, hvn::E_MALFORMED},
        {"OE clocks just inside int, old block", 5, 4096, 65535, 3840.0f, 8.0f, 0},
        {"OE clocks just inside int", 10, 4096, 65535, 3840.0f, 8.0f, 0},
        {"base refresh 4.29e9", 10, 1, 8, 4.29e9f, 8.0f, hvn::E_MALFORMED},
        {"base refresh -2^31", 10, 1, 8, -2147483648.0f, 8.0f, hvn::E_MALFORMED},
        {"base refresh NaN", 10, 1, 8, nan, 8.0f, hvn::E_MALFORMED},
        {"base refresh infinite", 10, 1, 8, inf, 8.0f, hvn::E_MALFORMED},
        {"base refresh largest float inside int", 10, 1, 8, 2147483520.0f, 8.0f, 0},
        {"OE float 1e10", 10, 1, 8, 3840.0f, 1e10f, hvn::E_MALFORMED},
        {"OE float NaN", 10, 1, 8, 3840.0f, nan, hvn::E_MALFORMED},
        {"OE float 1e10, old block", 5, 1, 8, 3840.0f, 1e10f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SRcvParamBasic base = FileTestBase();
        base.SetByte(2, c.version);
        base.SetWord(37, c.clock);
        base.SetWord(40, c.minOE);
        base.SetByte(84, 0); // OE counted in DCLK cycles
        base.SetFloat(174, c.baseRefresh);
        base.SetFloat(178, c.oeFloat);
        Bytes seq = BaseBlock(base);
        Append(seq, PointTable(0));
        CHWParamRcvGeneral set;
        set.moduleWidth = 48;
        const SSnapshot before = Snapshot(set);
        ASSERT_EQ(LoadImage(set, PlainFile(seq)), c.code);
        if (c.code != 0) {
            EXPECT_TRUE(Snapshot(set) == before);
            continue;
        }
        EXPECT_EQ(set.minOEWidth, c.minOE);
        // What the set computes from them stays inside int.
        EXPECT_GE(set.GetMinOE(), 0);
        EXPECT_GE(set.HR_GetFrameRefreshCount(), 0);
        set.HR_GetMaxMinOEFromSegmentAndRefresh();
        set.UpDateBaseRefresh();
    }
}

// A multi-module block whose route area leaves the 2048-pixel layout (a
// width of INT_MIN, an x of INT_MAX) refuses the whole file, the set as it
// was; the same file with the area as saved loads.
TEST(RcvParamFileFailures, MultiModuleGeometryOutsideTheLayout)
{
    CHWParamRcvGeneral source;
    source.moduleWidth = 16;
    source.moduleHeight = 8;
    source.scanMode = 8;
    source.maxWidth = 64;
    source.maxHeight = 8;
    source.lineDir = 0;
    source.voidPointCount = 0;
    std::memset(source.voidPointMap, 0, sizeof(source.voidPointMap));
    ASSERT_EQ(source.Multi_ModuleDataConversion(), 0);
    source.cabinetKind = 1;
    const Bytes seq = SaveSequence(source);
    const auto blocks = BlockList(seq);
    ASSERT_TRUE(blocks.count(0xD5));
    // Block head 84 bytes, route-type record 92, then the route's area.
    const size_t area = blocks.at(0xD5).offset + 84 + 92 + 20;

    const struct {
        const char* name;
        size_t at;
        int32_t value;
        int32_t code;
    } cases[] = {
        {"as saved", area, int32_t(tq::LoadU32LE(&seq[area])), 0},
        {"route x INT_MAX", area, INT_MAX, hvn::E_MALFORMED},
        {"route columns INT_MIN", area + 8, INT_MIN, hvn::E_MALFORMED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = seq;
        tq::StoreU32LE(&bad[c.at], uint32_t(c.value));
        CHWParamRcvGeneral set;
        set.moduleWidth = 48;
        const SSnapshot before = Snapshot(set);
        ASSERT_EQ(LoadImage(set, PlainFile(bad)), c.code);
        if (c.code != 0)
            EXPECT_TRUE(Snapshot(set) == before);
        else
            EXPECT_EQ(set.moduleWidth, 64);
    }
}
