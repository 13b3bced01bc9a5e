// The parameter keeper's folders and files: the parameter file chosen by
// frame rate from a shutter-sync folder, the shutter-sync gamma settings,
// and the receiver command file.
#include "rcvpacket/RcvCommandFile.h"
#include "rcvpacket/RcvCommandManager.h"
#include "rcvpacket/RcvParamKeeper.h"

#include "support/FakeDeviceManager.h"
#include "support/TempHome.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

// Helpers and tests named apart from the program's other files (one
// translation unit holds several).
namespace keeper_files {
namespace {

using Bytes = std::vector<uint8_t>;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> out;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}

// A shutter-sync folder: parameter files for 50, 60 and 72 frames per
// second, told apart by their maximum width (500, 600, 720).
struct ShutterFolder {
    ShutterFolder()
    {
        const int rates[] = {50, 60, 72};
        std::string entries;
        for (int i = 0; i < 3; ++i) {
            CHWParamRcvGeneral p;
            p.SetMaxWidth(uint16_t(rates[i] == 72 ? 720 : rates[i] * 10));
            const std::string name = "p" + std::to_string(rates[i]) + ".rcvp";
            EXPECT_EQ(0, p.SaveToFile((dir.Path() + "/" + name).c_str()));
            entries += "<FrameParamIndex" + std::to_string(i + 1) + "><Param><FrameRate>" +
                       std::to_string(rates[i]) + "</FrameRate><StatusFlag>1</StatusFlag><FileName>" + name +
                       "</FileName></Param></FrameParamIndex" + std::to_string(i + 1) + ">";
        }
        WriteText(dir.Path() + "/" + CRcvParamKeeper::kFrameRateFile,
                  "<Root><FrameParamCount>3</FrameParamCount><FrameParam>" + entries + "</FrameParam></Root>");
    }
    tqtest::TempDir dir;
};

struct Keeper {
    Keeper() { keeper = std::make_unique<CRcvParamKeeper>(&manager); }
    CHWParamRcvGeneral& Param() { return keeper->Param(); }
    tqtest::CFakeDeviceManager manager;
    std::unique_ptr<CRcvParamKeeper> keeper;
};

// The folder text is borrowed: `folder` outlives the request.
SShutterSyncInitParam Request(const std::string& folder, int32_t mode, float video, float shutter, float angle,
                              uint8_t useAngle = 1)
{
    SShutterSyncInitParam r{};
    r.folder = folder.c_str();
    r.mode = mode;
    r.videoFrameRate = video;
    r.shutterFrameRate = shutter;
    r.shutterAngle = angle;
    r.useAngle = useAngle;
    return r;
}

SRcvTimedCommand Command(size_t length, uint8_t first)
{
    SRcvTimedCommand c{};
    c.length = int32_t(length);
    c.wait = 100;
    for (size_t i = 0; i < length; ++i)
        c.payload[i] = uint8_t(first + i);
    return c;
}

} // namespace

// Protects the rate a lookup asks for: 360 / angle x rate, tripled up to 24
// and doubled below 48; 60 for an angle of 1 or less; 360 degrees when the
// angle is not used. Each case loads the file the table names for it.
TEST(RcvParamKeeperShutterSync, LookupRate)
{
    ShutterFolder folder;
    const struct {
        float shutter, angle;
        uint8_t useAngle;
        int32_t result;
        uint16_t width;
    } cases[] = {
        {30, 180, 1, 0, 600}, {30, 360, 1, 0, 600}, {20, 360, 1, 0, 600}, {30, 0.5f, 1, 0, 600},
        {25, 360, 1, 0, 500}, {24, 360, 1, 0, 720}, {60, 180, 0, 0, 600}, {60, 180, 1, E_FAIL, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.shutter) + " at " + std::to_string(c.angle));
        Keeper k;
        k.Param().SetMaxWidth(1);
        const SShutterSyncInitParam r = Request(folder.dir.Path(), 0, 50.0f, c.shutter, c.angle, c.useAngle);
        EXPECT_EQ(c.result, k.keeper->InitParamFromShutterSyncFile(&r));
        EXPECT_EQ(c.width, k.keeper->GetMaxWidth());
        EXPECT_EQ(c.result == 0, k.keeper->IsShutterFileLoaded());
        EXPECT_EQ(c.shutter, k.Param().shutterFrameRate);
        EXPECT_EQ(c.angle, k.Param().shutterAngle);
        EXPECT_EQ(50.0f, k.Param().GetVideoFrameRate());
    }
}

// Protects the modes: mode 1 keeps the video rate and takes 360 degrees;
// mode 2 looks up by the video rate and ends in the retuning to its whole
// frames; a failed lookup still stores the rates and 360 degrees (the
// request's angle in mode 0) and leaves the loaded flag clear.
TEST(RcvParamKeeperShutterSync, Modes)
{
    ShutterFolder folder;
    const struct {
        int32_t mode;
        float video, shutter, angle;
        int32_t result;
        uint16_t width;
        float videoAfter, angleAfter;
    } cases[] = {
        {1, 50.6f, 30, 180, 0, 600, 50.6f, 360},   {2, 50.2f, 30, 360, 0, 500, 50.0f, 360},
        {2, 200.0f, 30, 360, E_FAIL, 1, 200.0f, 360}, {1, 40.0f, 200, 360, E_FAIL, 1, 40.0f, 360},
        {0, 40.0f, 200, 180, E_FAIL, 1, 40.0f, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Keeper k;
        k.Param().SetMaxWidth(1);
        const SShutterSyncInitParam r = Request(folder.dir.Path(), c.mode, c.video, c.shutter, c.angle);
        EXPECT_EQ(c.result, k.keeper->InitParamFromShutterSyncFile(&r));
        EXPECT_EQ(c.width, k.keeper->GetMaxWidth());
        EXPECT_EQ(c.mode, k.Param().shutterFrameMode);
        EXPECT_EQ(c.shutter, k.Param().shutterFrameRate);
        EXPECT_EQ(c.videoAfter, k.Param().GetVideoFrameRate());
        EXPECT_EQ(c.angleAfter, k.Param().shutterAngle);
        EXPECT_EQ(c.result == 0, k.keeper->IsShutterFileLoaded());
    }
}

// Protects the folder text: with and without a trailing "/" the same table
// and file are read; a missing table or folder and a null request fail, a
// named file that does not load gives its own failure.
TEST(RcvParamKeeperShutterSync, FolderAndFailures)
{
    ShutterFolder folder;
    for (const std::string& text : {folder.dir.Path(), folder.dir.Path() + "/"}) {
        Keeper k;
        const SShutterSyncInitParam r = Request(text, 0, 60, 60, 360);
        EXPECT_EQ(0, k.keeper->InitParamFromShutterSyncFile(&r)) << text;
        EXPECT_EQ(600, k.keeper->GetMaxWidth()) << text;
    }
    Keeper k;
    const std::string none = folder.dir.Path() + "/none";
    SShutterSyncInitParam r = Request(none, 0, 60, 60, 360);
    EXPECT_EQ(E_FAIL, k.keeper->InitParamFromShutterSyncFile(&r));
    r.folder = nullptr;
    EXPECT_EQ(E_FAIL, k.keeper->InitParamFromShutterSyncFile(&r));
    EXPECT_EQ(hvn::E_NULL_ARG, k.keeper->InitParamFromShutterSyncFile(nullptr));
    std::remove((folder.dir.Path() + "/p72.rcvp").c_str());
    r = Request(folder.dir.Path(), 0, 60, 72, 360);
    EXPECT_EQ(hvn::E_FILE_CANNOT_OPEN, k.keeper->InitParamFromShutterSyncFile(&r));
    EXPECT_FALSE(k.keeper->IsShutterFileLoaded());
}

// Protects what the shutter-sync data request changes in the set: the
// loaded flag and the option as the set's shutter-sync bytes, the gamma
// value, the maximum-grey mark (and values where the common method is not
// in use), the HDR settings of the depths asked for, screen shake and
// gamma calibration, the recomputed tables; then the packet list.
TEST(RcvParamKeeperShutterSync, DataChangesTheSet)
{
    ShutterFolder folder;
    Keeper k;
    CHWParamRcvGeneral& p = k.Param();
    const SShutterSyncInitParam init = Request(folder.dir.Path(), 0, 60, 60, 360);
    ASSERT_EQ(0, k.keeper->InitParamFromShutterSyncFile(&init));
    ASSERT_FALSE(p.GetIsHasChipGammaTable());
    p.gammaCalcMethod = 1;  // not the common method: the values are computed
    p.showDefaultMaxGammaOn = 0;

    std::vector<Bytes> slots(160, Bytes(4096, 0));
    std::vector<uint8_t*> buffers;
    std::vector<int32_t> sizes;
    for (Bytes& s : slots) {
        buffers.push_back(s.data());
        sizes.push_back(int32_t(s.size()));
    }
    SShutterSyncDataParam d{};
    d.syncOption = 0x1234;
    d.gradix = 1;
    d.gammaCalibration = 1;
    d.gamma = 2.6f;
    d.hdrValue = 4000;
    d.depthBits = 0x05;
    d.family = 0x01;
    d.maxGreyScale = 0.5f;
    d.buffers = buffers.data();
    d.sizes = sizes.data();
    d.count = int32_t(slots.size());
    ASSERT_EQ(0, k.keeper->GetShutterSyncData(&d));

    EXPECT_EQ(1, p.imageOptions.shutterSync.enable);
    EXPECT_EQ(0x34, p.imageOptions.shutterSync.option);
    EXPECT_EQ(2.6f, p.chipControlFactor);
    EXPECT_EQ(1, p.showDefaultMaxGammaOn);
    const int32_t m = (1 << p.GetEditGammaBits()) - 1;
    EXPECT_EQ(int32_t(m * 0.5), p.showDefaultMaxGamma[0]);
    EXPECT_EQ(4000u, p.hdr8Param.peakLuminance);
    EXPECT_EQ(1000u, p.hdr10Param.peakLuminance);
    EXPECT_EQ(4000u, p.hdr12Param.peakLuminance);
    EXPECT_EQ(0x80, p.screenShake & 0x80);
    EXPECT_TRUE(p.IsEnableGammaCalibration());
    EXPECT_EQ(p.gammaTable8, p.gammaTable8Edited);
    EXPECT_GT(d.count, 0);

    // With the common method only the mark changes; off again without the flag.
    Keeper common;
    CHWParamRcvGeneral& q = common.Param();
    q.gammaCalcMethod = 2;
    q.showDefaultMaxGammaOn = 0;
    q.showDefaultMaxGamma[0] = 77;
    const std::vector<uint8_t> before = q.gammaTable8;
    for (size_t i = 0; i < slots.size(); ++i)
        sizes[i] = int32_t(slots[i].size());
    d.count = int32_t(slots.size());
    d.gradix = 0;
    d.gammaCalibration = 0;
    ASSERT_EQ(0, common.keeper->GetShutterSyncData(&d));
    EXPECT_EQ(1, q.showDefaultMaxGammaOn);
    EXPECT_EQ(77, q.showDefaultMaxGamma[0]);
    EXPECT_EQ(0, q.imageOptions.shutterSync.enable);
    EXPECT_EQ(0, q.screenShake & 0x80);
    EXPECT_FALSE(q.IsEnableGammaCalibration());
    EXPECT_NE(before, q.gammaTable8);
    EXPECT_EQ(q.gammaTable8, q.gammaTable8Edited);
    d.buffers = nullptr;
    EXPECT_EQ(hvn::E_NULL_ARG, common.keeper->GetShutterSyncData(&d));
    EXPECT_EQ(hvn::E_NULL_ARG, common.keeper->GetShutterSyncData(nullptr));
}

// Pins the command file format: records of 10 and 300 payload bytes make
// 16 + 306 = 322 bytes, FF FE and the big-endian length around each
// payload; an entry longer than an entry holds is refused, nothing written.
TEST(RcvCommandFile, Format)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/commands.bin";
    const SRcvTimedCommand list[2] = {Command(10, 1), Command(300, 0x40)};
    ASSERT_EQ(0, rcvpacket::WriteReceiverCommandFile(path.c_str(), list, 2));
    const Bytes file = ReadBytes(path);
    ASSERT_EQ(322u, file.size());
    Bytes want = {0xFF, 0xFE, 0x00, 0x0A};
    want.insert(want.end(), list[0].payload, list[0].payload + 10);
    want.insert(want.end(), {0x00, 0x0A, 0xFF, 0xFE, 0x01, 0x2C});
    want.insert(want.end(), list[1].payload, list[1].payload + 300);
    want.insert(want.end(), {0x01, 0x2C});
    EXPECT_EQ(want, file);

    SRcvTimedCommand tooLong = Command(10, 0);
    tooLong.length = RCV_TIMED_COMMAND_PAYLOAD + 1;
    const std::string other = dir.Path() + "/other.bin";
    EXPECT_EQ(hvn::E_BAD_ARG, rcvpacket::WriteReceiverCommandFile(other.c_str(), &tooLong, 1));
    EXPECT_FALSE(Exists(other));
    ASSERT_EQ(0, rcvpacket::WriteReceiverCommandFile(other.c_str(), list, 0));
    EXPECT_TRUE(ReadBytes(other).empty());
}

// Protects the command file of a parameter file: the records are the save
// list of the loaded set in its order; a parameter file that does not load
// writes nothing, a folder that does not exist gives 0xE0830012, and a
// write cut short (a file-size limit) gives 0xE0830012, keeps the old file
// and leaves no temporary file.
TEST(RcvCommandFile, FromParameterFile)
{
    tqtest::TempDir dir;
    const std::string param = dir.Path() + "/set.rcvp";
    {
        CHWParamRcvGeneral p;
        p.SetMaxWidth(256);
        ASSERT_EQ(0, p.SaveToFile(param.c_str()));
    }
    Keeper k;
    const std::string path = dir.Path() + "/commands.bin";
    ASSERT_EQ(0, k.keeper->GetCommandFromFile(param.c_str(), path.c_str()));
    EXPECT_EQ(256, k.keeper->GetMaxWidth());

    // The same save list, built on the loaded set.
    std::vector<SRcvTimedCommand> entries(CRcvParamKeeper::kCommandFileEntries);
    SRcvSaveCmdRequest request{-1, -1, -1, 1, entries.data(), CRcvParamKeeper::kCommandFileEntries};
    ASSERT_EQ(0, k.keeper->GetSaveCMDData(&request));
    ASSERT_GT(request.count, 10);
    Bytes want;
    for (int32_t i = 0; i < request.count; ++i) {
        const SRcvTimedCommand& e = entries[size_t(i)];
        const uint8_t length[2] = {uint8_t(e.length >> 8), uint8_t(e.length)};
        want.insert(want.end(), {0xFF, 0xFE, length[0], length[1]});
        want.insert(want.end(), e.payload, e.payload + e.length);
        want.insert(want.end(), length, length + 2);
    }
    const Bytes file = ReadBytes(path);
    EXPECT_EQ(want, file);

    const std::string none = dir.Path() + "/none.bin";
    EXPECT_NE(0, k.keeper->GetCommandFromFile((dir.Path() + "/missing.rcvp").c_str(), none.c_str()));
    EXPECT_FALSE(Exists(none));
    EXPECT_EQ(hvn::E_FILE_CANNOT_OPEN,
              k.keeper->GetCommandFromFile(param.c_str(), (dir.Path() + "/no/such/folder/c.bin").c_str()));

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = file.size() / 2;
    setrlimit(RLIMIT_FSIZE, &small);
    const int32_t cut = k.keeper->GetCommandFromFile(param.c_str(), path.c_str());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(hvn::E_FILE_CANNOT_OPEN, cut);
    EXPECT_EQ(file, ReadBytes(path));
    EXPECT_EQ((std::vector<std::string>{"commands.bin", "set.rcvp"}), [&] {
        std::vector<std::string> names = FilesIn(dir.Path());
        std::sort(names.begin(), names.end());
        return names;
    }());
}

} // namespace keeper_files
