// Parameter set: the vendor chip-library objects it owns, the chip
// parameter blocks they generate, the record handed to the AXS6018 library
// and the shutter-sync words of the register record.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chip/AXS6018Lib.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"
#include "chip/SCLShutterLib.h"
#include "chiplibs/ChipLibLoader.h"
#include "rcvparam/ShutterClock.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Section lengths a library may report for one generated block.
constexpr int kSC6660Sections = 5;
constexpr int kSC6618Sections = 4;

std::string LsChipDataFolder()
{
    return chiplibs::BaseFolder() + "ChipData/LS/";
}

// The number of bytes a library's sections add up to, limited to the chip
// parameter buffer. Counts beyond the room and negative lengths add nothing.
int SumSections(const int* lengths, int count, int room)
{
    long long total = 0;
    for (int i = 0; i < std::min(count, room); ++i)
        if (lengths[i] > 0)
            total += lengths[i];
    return int(std::min<long long>(total, CHWParamRcvGeneral::kChipParamBufBytes));
}

// Readies the SC6618-multi library for its parameter block: hands it the IP
// version, stores whether it reports a Jian mode, and answers the block's
// length (limited to the chip parameter buffer).
int PrepareMultiParamBlock(CSC6618MultiLib& lib, uint32_t ipVersion, uint8_t& jianFlag)
{
    int second = 0;
    lib.SetIPVersion(int(ipVersion), &second);
    int jianMode = 0;
    lib.GetJianMode(&jianMode);
    jianFlag = jianMode != 0 ? 1 : 0;
    int lengths[kSC6618Sections] = {};
    int count = 0;
    lib.GetGenParamBufLen6619(kSC6618Sections, lengths, &count);
    return SumSections(lengths, count, kSC6618Sections);
}

// Selection groups of the SC6618-multi configuration files, from the
// decoder selection flags.
struct SMultiSelection {
    bool a, b, c, d;
};

SMultiSelection SelectionOf(const uint8_t (&flags)[17])
{
    return {flags[2] || flags[3] || flags[4] || flags[16], flags[6] || flags[7], flags[1] != 0, flags[5] != 0};
}

// The configuration file of an SC6618-multi chip type; the four names of a
// row are the files for groups A, B and C and the plain one (empty where the
// type has no such file; the first matching group wins).
struct SMultiFileRow {
    int chipType;
    const char* a;
    const char* b;
    const char* c;
    const char* plain;
};

const SMultiFileRow kMultiFiles[] = {
    {96, nullptr, nullptr, nullptr, "pm_9901.dat"},
    {97, nullptr, nullptr, nullptr, "pm_9903.dat"},
    {98, nullptr, nullptr, nullptr, "pm_9904.dat"},
    {99, "pm_9936_973x.dat", "pm_9936_9737yin.dat", "pm_9936_yin.dat", "pm_9936.dat"},
    {100, "pm_9931_973x.dat", nullptr, nullptr, "pm_9931.dat"},
    {101, "pm_9929c_973x.dat", "pm_9929c_9737yin.dat", "pm_9929c_yin.dat", "pm_9929c.dat"},
    {149, nullptr, nullptr, nullptr, "pm_9918.dat"},
    {151, nullptr, nullptr, nullptr, "pm_9961.dat"},
    {152, "pm_9930_973x.dat", "pm_9930_9737yin.dat", "pm_9930_yin.dat", "pm_9930.dat"},
    {153, "pm_9919_973x.dat", nullptr, nullptr, "pm_9919.dat"},
    {154, "pm_9917_973x.dat", nullptr, nullptr, "pm_9917.dat"},
    {155, "pm_9920_973x.dat", nullptr, nullptr, "pm_9920.dat"},
    {156, "pm_9926_973x.dat", nullptr, nullptr, "pm_9926.dat"},
    {157, "pm_9935_973x.dat", "pm_9935_9737yin.dat", "pm_9935_yin.dat", "pm_9935.dat"},
    {158, "pm_9935b_973x.dat", "pm_9935b_9737yin.dat", "pm_9935b_yin.dat", "pm_9935b.dat"},
    {159, "pm_9928_973x.dat", nullptr, nullptr, "pm_9928.dat"},
    {190, nullptr, nullptr, nullptr, "pm_9806.dat"},
    {284, "pm_9933_973x.dat", nullptr, nullptr, "pm_9933.dat"},
};

std::string MultiConfigFileName(int chipType, const SMultiSelection& s, bool secondIp)
{
    if (chipType == 150) {
        // This chip checks its groups in its own order and has files for
        // the second IP version.
        if (s.c)
            return "pm_9929_yin.dat";
        if (s.a)
            return secondIp ? "pm_9929_973x_v2.dat" : "pm_9929_973x.dat";
        if (s.d)
            return "pm_9929.dat";
        if (s.b)
            return secondIp ? "pm_9929_9737yin_v2.dat" : "pm_9929_9737yin.dat";
        return "pm_9929.dat";
    }
    for (const SMultiFileRow& row : kMultiFiles) {
        if (row.chipType != chipType)
            continue;
        if (s.a && row.a)
            return row.a;
        if (s.b && row.b)
            return row.b;
        if (s.c && row.c)
            return row.c;
        return row.plain;
    }
    return "pm_6618Multi.dat";
}

uint16_t BigEndianWord(const SChipCustomPlus& r, int k)
{
    return uint16_t((r.bytes[k] << 8) | r.bytes[k + 1]);
}

} // namespace

int CHWParamRcvGeneral::CreateBasicSC6660Lib(int mode)
{
    delete sc6660Lib;
    sc6660Lib = nullptr;
    sc6660Flag = 0;
    sc6660Lib = new CSC6660Lib();
    sc6660Lib->InitDLL(mode);
    const char* file = "pm_out.dat";
    if (mode == 2 || sc6660Mode == 6)
        file = "pm_6660_v6_4x16.dat";
    else if (sc6660Mode == 5)
        file = "pm_6660_v5_4x16.dat";
    sc6660Lib->LoadConfigFile(file);
    sc6660Flag = 1;
    return 1;
}

int CHWParamRcvGeneral::CreateBasicSC6618Lib(int mode, bool recreate)
{
    constexpr int kConfigBytes = 2048;
    if (sc6618Lib && !recreate) {
        std::vector<uint8_t> config(kConfigBytes, 0);
        sc6618Lib->getConfigBuffer6618(config.data(), kConfigBytes);
        sc6618Lib->loadConfigBuffer6618(config.data(), kConfigBytes);
        sc6618Lib->SetScanNum6618(GetScanMode());
        return 1;
    }
    delete sc6618Lib;
    sc6618Lib = new CSC6618Lib();
    sc6618Lib->InitDLL(mode);
    sc6618Lib->LoadConfigFile(LsChipDataFolder() + "pm.dat");
    sc6618Lib->SetScanNum6618(GetScanMode());
    return 1;
}

int CHWParamRcvGeneral::CreateBasicSC6618MultiLib(int chipType, bool recreate)
{
    const int configBytes = IsLS9935Type() ? 4096 : 2048;
    if (sc6618MultiLib && !recreate) {
        std::vector<uint8_t> config(size_t(configBytes), 0);
        sc6618MultiLib->getConfigBuffer6619(config.data(), configBytes);
        sc6618MultiLib->loadConfigBuffer6619(config.data(), configBytes);
        sc6618MultiLib->SetControlCardID(2);
        return 1;
    }
    delete sc6618MultiLib;
    sc6618MultiLib = new CSC6618MultiLib();
    sc6618MultiLib->InitDLL(chipType);
    int second = 0;
    sc6618MultiLib->SetIPVersion(int(sc6618MultiWord), &second);
    const std::string file = MultiConfigFileName(chipType, SelectionOf(sc6618MultiParam), second != 0);
    sc6618MultiLib->LoadConfigFile(LsChipDataFolder() + file, configBytes);
    // The defaults these report are asked for their side effects in the
    // library and not kept.
    if (IsSC6618MultiChip()) {
        int phase = 0;
        sc6618MultiLib->SetControlCardID(2);
        sc6618MultiLib->GetDefaultPhase9929(&phase);
        sc6618MultiLib->GetDefaultRowPhase9929(&phase);
    }
    uint8_t deltaK[64] = {};
    sc6618MultiLib->GetDefaultDeltaK9929(deltaK);
    return 1;
}

int CHWParamRcvGeneral::CreateConfigSC6660Lib(unsigned char* data, int length, int mode)
{
    if (sc6660Lib)
        return 1;
    sc6660Lib = new CSC6660Lib();
    sc6660Lib->InitDLL(mode);
    sc6660Lib->loadConfigBuffer(data, length);
    return 1;
}

int CHWParamRcvGeneral::CreateConfigSC6618Lib(unsigned char* data, int mode, int length)
{
    delete sc6618Lib;
    sc6618Lib = new CSC6618Lib();
    sc6618Lib->InitDLL(mode);
    sc6618Lib->loadConfigBuffer6618(data, length);
    return 1;
}

int CHWParamRcvGeneral::CreateConfigSC6618MultiLib(unsigned char* data, int chipType, int length)
{
    delete sc6618MultiLib;
    sc6618MultiLib = new CSC6618MultiLib();
    sc6618MultiLib->InitDLL(chipType);
    sc6618MultiLib->loadConfigBuffer6619(data, length);
    sc6618MultiLib->SetControlCardID(2);
    sc6618MultiLib->SetScanNum6619(GetScanMode());
    int pull[3] = {};
    sc6618MultiLib->GetRowPullVoltage(&pull[0], &pull[1], &pull[2]);

    CalGammaTableForSC6618Multi();

    // The library generates its block once more into scratch, which is
    // dropped; the block in chipParamBuf is the gamma table's.
    const int total = PrepareMultiParamBlock(*sc6618MultiLib, sc6618MultiWord, multiLibFlagB);
    std::vector<uint8_t> scratch(size_t(total), 0);
    sc6618MultiLib->GetGenParamToBuf6619(scratch.data(), int(scratch.size()));

    CalScanTable();
    int first[3] = {};
    sc6618MultiLib->GetFirstLine9929(&first[0], &first[1], &first[2]);
    int fixValue = 0;
    double fixFactor = 0.0;
    sc6618MultiLib->GetFixValue(&fixValue, &fixFactor);
    sc6618MultiLib->SetFixValue(fixValue, fixFactor);
    return 1;
}

int CHWParamRcvGeneral::CreateAXS6018Lib()
{
    delete axs6018Lib;
    axs6018Lib = nullptr;
    axs6018Lib = new CAXS6018Lib();
    return 1;
}

void CHWParamRcvGeneral::GenSC6660ParamToBuf()
{
    if (!sc6660Lib)
        return;
    int lengths[kSC6660Sections] = {};
    int count = 0;
    sc6660Lib->GetGenParamBufLen(kSC6660Sections, lengths, &count);
    const int total = SumSections(lengths, count, kSC6660Sections);
    std::fill(chipParamBuf.begin(), chipParamBuf.end(), uint8_t(0));
    sc6660Lib->GetGenParamToBuf(chipParamBuf.data(), total);
}

void CHWParamRcvGeneral::GenSC6618ParamToBuf()
{
    if (!sc6618Lib)
        return;
    int lengths[kSC6618Sections] = {};
    int count = 0;
    sc6618Lib->GetGenParamBufLen6618(kSC6618Sections, lengths, &count);
    const int total = SumSections(lengths, count, kSC6618Sections);
    std::fill(chipParamBuf.begin(), chipParamBuf.end(), uint8_t(0));
    sc6618Lib->GetGenParamToBuf6618(chipParamBuf.data(), total);
}

void CHWParamRcvGeneral::GenSC6618MultiParamToBuf()
{
    if (!sc6618MultiLib)
        return;
    const int total = PrepareMultiParamBlock(*sc6618MultiLib, sc6618MultiWord, multiLibFlagB);
    std::fill(chipParamBuf.begin(), chipParamBuf.end(), uint8_t(0));
    sc6618MultiLib->GetGenParamToBuf6619(chipParamBuf.data(), total);
}

void CHWParamRcvGeneral::GetAXS6018Param(structParamAxs6018* param)
{
    if (!param)
        return;
    const SChipCustomPlus& plus = chipCustomPlus;
    param->frameRate = 60.0f;
    param->clock = 125000000;
    param->serialClock = int32_t(serialClockFrequency) - ((serialClockFrequency % 2 == 0) ? 1 : 0);
    param->scanMode = scanMode;
    param->grayLevel = grayLevel;
    param->plusByte9 = plus.bytes[9];
    param->plusByte8 = plus.bytes[8];
    param->plusByte6 = plus.bytes[6];
    param->plusByte1 = plus.bytes[1];
    param->plusByte5Bit0 = plus.bytes[5] & 0x01;
    param->plusByte3 = plus.bytes[3];
    if (param->words)
        for (int i = 0; i < 14; ++i)
            param->words[i] = BigEndianWord(plus, 13 + 2 * i);
}

void CHWParamRcvGeneral::UpdateSCTShutterChipDataByFrameRate()
{
    double frameRate = shutterFrameRate;
    double angle = shutterAngle;
    int rate = 0;
    int vsync = 0;
    GetFrameRateAndVsncTime(rate, vsync);
    if (shutterFrameMode == 2) {
        frameRate = double(float(rate));
        angle = 360.0;
    }
    const double clockFactor = ShutterClockFactor(GetSerialClockFrequency());

    const SChipCustomPlus source = GetChipCustomPlus();
    SChipCustomPlus result = source;
    // Word offsets of one register group in the order the calculator takes.
    static const int kOrder[24] = {0, 2, 12, 14, 24, 26, 36, 38, 4, 6, 16, 18,
                                   28, 30, 40, 42, 8, 10, 20, 22, 32, 34, 44, 46};
    static const int kTarget[2][2] = {{8, 12}, {56, 60}};
    const CSCLShutterLib calculator;
    for (int group = 0; group < 2; ++group) {
        const int base = 48 * group;
        int words[24];
        for (int i = 0; i < 24; ++i)
            words[i] = BigEndianWord(source, base + kOrder[i]);
        for (int selector = 0; selector < 2; ++selector) {
            const int r = calculator.CalChipDataByFrameRate(words, frameRate, angle, clockFactor, 1, selector) & 0x7FF;
            const int k = kTarget[group][selector];
            result.bytes[k] = uint8_t(r >> 3);
            result.bytes[k + 1] = uint8_t((result.bytes[k + 1] & 0x1F) | ((r & 0x07) << 5));
        }
    }
    chipCustomPlus = result;
}
