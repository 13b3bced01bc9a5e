// Saving and loading a whole project archive with every option on (the
// background, the test pattern, ten frame pictures of incompressible bytes,
// the 3D LUT and presets) and 5,000 cabinets, beside minizip alone zipping
// the same part files and unzipping them with the same compression.
//
// Besides the time, each case reports the peak memory of a call above what
// the process held before it (peak_MiB): the kernel's peak-RSS mark is reset
// through /proc/self/clear_refs before every call; and the page faults of the
// last call (minor_faults), since fresh memory costs far more than copying
// it on some virtual machines.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "registry/ProcessorW7M.h"
#include "tqxmlarchive/ArchiveHelper.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCabinets = 5000;
constexpr int32_t kPorts = 20;
constexpr int32_t kFrames = 10;
constexpr uint32_t kCabinetType = 5;
constexpr size_t kChunk = 64 * 1024;

SUUID Id(uint32_t kind, uint32_t n)
{
    SUUID id;
    id.Data1 = n;
    id.Data2 = uint16_t(kind);
    return id;
}

// ---- memory --------------------------------------------------------------

// A "VmRSS:"-style line of /proc/self/status, in KiB.
int64_t StatusKiB(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atoll(line.c_str() + prefix.size());
    }
    return -1;
}

// Resets the peak mark to the present resident size; false where the kernel refuses.
bool ResetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

int64_t MinorFaults()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return int64_t(usage.ru_minflt);
}

// Page faults of the last call measured by PeakAbove.
int64_t g_lastFaults = 0;

// Runs one call with the peak mark reset before it; the peak above the
// resident size before the call, in MiB (negative when unknown). Memory the
// allocator keeps from earlier calls is handed back first, so that the
// call's own allocations show.
template <typename Call>
double PeakAbove(Call&& call)
{
    ::malloc_trim(0);
    const bool reset = ResetPeak();
    const int64_t before = StatusKiB("VmRSS");
    const int64_t faults = MinorFaults();
    call();
    g_lastFaults = MinorFaults() - faults;
    const int64_t peak = StatusKiB("VmHWM");
    if (!reset || before < 0 || peak < 0)
        return -1;
    return double(std::max<int64_t>(0, peak - before)) / 1024.0;
}

// ---- the device ----------------------------------------------------------

std::vector<uint8_t> Incompressible(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(n);
    for (uint8_t& b : out)
        b = uint8_t(rng());
    return out;
}

// A processor with its ports, a cabinet type, a group and `kCabinets`
// cabinets over the ports, and, when `pictureBytes` is not 0, every picture
// (its bytes drawn from `pictureSeed`), the LUT and presets.
struct Device {
    CProcessorW7M device{Id(1, 0x100), 3};

    explicit Device(size_t pictureBytes, uint32_t pictureSeed = 0)
    {
        const SUUID layer = Id(2, 1);
        const SUUID group = Id(3, 1);
        const SUUID package = Id(4, 1);
        SNewProjectParam project;
        project.projectId = Id(5, 1);
        project.layerId = layer;
        project.layerName = "Tier 1";
        device.CreateProject(project);
        OutputPortList ports;
        for (int32_t p = 0; p < kPorts; ++p) {
            SOutputPortInfo info;
            info.sPortMask = SOutputMask{1, 3, p, p};
            ports.push_back(info);
        }
        device.SetOutputPortList(ports);
        SCabinetPackInfo pack;
        pack.PackId = package;
        device.AddPackage(pack);
        SCabinetParam param;
        param.paramID = kCabinetType;
        param.packID = package;
        device.AddPackageParam(param);
        SGroupInfo g;
        g.id = group;
        device.AddGroup(g);
        for (int32_t n = 0; n < kCabinets; ++n) {
            SCabinetInfo c;
            c.id = Id(6, uint32_t(n) + 1);
            c.ParamType = kCabinetType;
            c.BelongLayer = layer;
            c.BelongGroup = group;
            c.PortIndex = n % kPorts;
            c.LayoutIndex = n / kPorts;
            c.PositonX = (n % 100) * 128;
            c.PositonY = (n / 100) * 128;
            device.AddCabinet(c);
        }
        if (pictureBytes == 0)
            return;
        const std::vector<uint8_t> background = Incompressible(pictureBytes, 100 * pictureSeed + 1);
        const std::vector<uint8_t> pattern = Incompressible(pictureBytes, 100 * pictureSeed + 2);
        device.SetBackgroundPicture(background.data(), background.size());
        device.SetTestPatternPicture(pattern.data(), pattern.size());
        for (int32_t n = 0; n < kFrames; ++n) {
            const std::vector<uint8_t> frame = Incompressible(pictureBytes, 100 * pictureSeed + 10 + uint32_t(n));
            device.SetFrameImage(n, frame.data(), frame.size());
        }
        std::vector<S3DLUTEntry> lut(k3DLUTEntryCount);
        for (int32_t i = 0; i < k3DLUTEntryCount; ++i)
            lut[size_t(i)] = S3DLUTEntry{float(i % 17) / 16.f, float(i / 17 % 17) / 16.f, float(i / 289) / 16.f};
        device.Set3DLUTTable(lut.data());
        device.Set3DLUTFileName("show.cube");
        for (int32_t n = 0; n < 8; ++n) {
            SPresetInfo preset;
            preset.Valid = preset.bColorMask = preset.bPositionMask = true;
            preset.sName = "Preset " + std::to_string(n);
            device.SavePreset(n, preset);
        }
    }
};

SProjectFileOptions EveryOption()
{
    SProjectFileOptions all;
    all.bBackgroundPic = all.b3DLUT = all.bTestPatternPicture = true;
    all.framePictures.assign(kFrames, true);
    return all;
}

// A folder of the benchmark's own, removed at the end.
struct ScratchDir {
    std::string path;
    ScratchDir()
    {
        std::string pattern = (fs::temp_directory_path() / "tq-bench-project-XXXXXX").string();
        if (::mkdtemp(&pattern[0]))
            path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};

// ---- minizip alone -------------------------------------------------------

bool ZipFiles(const std::string& folder, const std::string& archive)
{
    zipFile zf = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    if (!zf)
        return false;
    bool ok = true;
    std::vector<char> buf(kChunk);
    std::error_code ec;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder, ec)) {
        if (!e.is_regular_file())
            continue;
        const std::string name = fs::relative(e.path(), folder).generic_string();
        zip_fileinfo info{};
        const int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                            Z_DEFAULT_COMPRESSION, 1) != ZIP_OK) {
            if (fd >= 0)
                ::close(fd);
            ok = false;
            break;
        }
        for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;)
            ok = ok && zipWriteInFileInZip(zf, buf.data(), unsigned(n)) == ZIP_OK;
        ::close(fd);
        ok = zipCloseFileInZip(zf) == ZIP_OK && ok;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok && !ec;
}

bool UnzipFiles(const std::string& archive, const std::string& folder)
{
    unzFile uf = unzOpen64(archive.c_str());
    if (!uf)
        return false;
    bool ok = true;
    std::vector<char> buf(kChunk);
    for (int rc = unzGoToFirstFile(uf); ok && rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        char name[1024] = {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(uf, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = false;
            break;
        }
        const fs::path target = fs::path(folder) / name;
        if (name[0] == '\0' || name[std::strlen(name) - 1] == '/') {
            fs::create_directories(target);
            continue;
        }
        fs::create_directories(target.parent_path());
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || unzOpenCurrentFile(uf) != UNZ_OK) {
            if (fd >= 0)
                ::close(fd);
            ok = false;
            break;
        }
        for (int n; ok && (n = unzReadCurrentFile(uf, buf.data(), unsigned(buf.size()))) != 0;)
            ok = n > 0 && ::write(fd, buf.data(), size_t(n)) == n;
        ok = unzCloseCurrentFile(uf) == UNZ_OK && ok;
        ok = ::close(fd) == 0 && ok;
    }
    unzClose(uf);
    return ok;
}

// ---- cases ---------------------------------------------------------------

void Report(benchmark::State& state, double peak, const std::string& archive)
{
    state.counters["peak_MiB"] = peak;
    state.counters["minor_faults"] = double(g_lastFaults);
    std::error_code ec;
    state.counters["archive_MiB"] = double(fs::file_size(archive, ec)) / (1024.0 * 1024.0);
}

void BM_SaveProject(benchmark::State& state)
{
    Device d(size_t(state.range(0)));
    ScratchDir dir;
    const std::string archive = dir.path + "/show.capf";
    const SProjectFileOptions all = EveryOption();
    if (!d.device.SaveProject(archive, true, 0, all)) // untimed: the allocator settles
        state.SkipWithError("save failed");
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, PeakAbove([&] {
                            if (!d.device.SaveProject(archive, true, 0, all))
                                state.SkipWithError("save failed");
                        }));
    }
    Report(state, peak, archive);
}

void BM_MinizipZip(benchmark::State& state)
{
    Device d(size_t(state.range(0)));
    ScratchDir dir;
    const std::string archive = dir.path + "/show.capf";
    const std::string parts = dir.path + "/parts";
    CArchiveHelper helper;
    if (!d.device.SaveProject(archive, true, 0, EveryOption()) || !helper.UnzipToFolder(archive, parts))
        state.SkipWithError("no part files");
    const std::string copy = dir.path + "/copy.zip";
    double peak = 0;
    for (auto _ : state) {
        std::remove(copy.c_str());
        peak = std::max(peak, PeakAbove([&] {
                            if (!ZipFiles(parts, copy))
                                state.SkipWithError("zip failed");
                        }));
    }
    Report(state, peak, copy);
}

// Two archives whose pictures differ, loaded in turn: every load replaces
// every picture, as loading another project does.
void BM_LoadProject(benchmark::State& state)
{
    Device d(0);
    ScratchDir dir;
    const SProjectFileOptions all = EveryOption();
    const std::string archives[2] = {dir.path + "/a.capf", dir.path + "/b.capf"};
    for (uint32_t n = 0; n < 2; ++n) {
        Device source(size_t(state.range(0)), n);
        if (!source.device.SaveProject(archives[n], true, 0, all))
            state.SkipWithError("no archive");
    }
    if (!d.device.LoadProject(archives[1], all, true))
        state.SkipWithError("load failed");
    double peak = 0;
    size_t turn = 0;
    for (auto _ : state) {
        const std::string& archive = archives[turn++ % 2];
        peak = std::max(peak, PeakAbove([&] {
                            if (!d.device.LoadProject(archive, all, true))
                                state.SkipWithError("load failed");
                        }));
    }
    Report(state, peak, archives[0]);
}

void BM_MinizipUnzip(benchmark::State& state)
{
    Device source(size_t(state.range(0)));
    ScratchDir dir;
    const std::string archive = dir.path + "/show.capf";
    if (!source.device.SaveProject(archive, true, 0, EveryOption()))
        state.SkipWithError("no archive");
    const std::string out = dir.path + "/out";
    double peak = 0;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(out, ec);
        peak = std::max(peak, PeakAbove([&] {
                            if (!UnzipFiles(archive, out))
                                state.SkipWithError("unzip failed");
                        }));
    }
    Report(state, peak, archive);
}

// Argument: bytes per picture (the largest a project holds; a small size for smoke runs).
#define TQ_PROJECT_ARGS ->Arg(8388607)->Arg(65536)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_SaveProject) TQ_PROJECT_ARGS;
BENCHMARK(BM_MinizipZip) TQ_PROJECT_ARGS;
BENCHMARK(BM_LoadProject) TQ_PROJECT_ARGS;
BENCHMARK(BM_MinizipUnzip) TQ_PROJECT_ARGS;

} // namespace

TQ_BENCHMARK_MAIN()
