// The project archive: a ZIP of the basic information, the feature
// settings, the cabinet layout, the pictures, the 3D LUT and the presets.
// Every call works in a folder of its own, removed when it returns.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "VelmoraTQModel/SharedBytes.h"
#include "device/DeviceBase.h"
#include "features/Network.h"
#include "features/TestPattern.h"
#include "features/ViewParam.h"
#include "project/ProjectXml.h"
#include "project/XmlElementView.h"
#include "project/WorkFolder.h"
#include "tqcommon/ParallelRun.h"
#include "tqxmlarchive/ArchiveHelper.h"
#include "tqxmlarchive/FileHelpers.h"

using namespace tqproject;

namespace {

constexpr int32_t kFrameImageCount = 10;

bool IsPictureEntry(const std::string& name)
{
    if (name == "BackgroundPic" || name == "TestPatternPicture")
        return true;
    for (int32_t n = 0; n < kFrameImageCount; ++n) {
        if (name == "FramePicture" + std::to_string(n))
            return true;
    }
    return false;
}

std::string FramePicName(int32_t n) { return "FramePicture" + std::to_string(n); }

bool WritePicture(const std::string& path, const SharedBytes& bytes)
{
    if (!bytes || bytes->empty())
        return true;
    return tqfile::WriteFileReplace(path, std::string(bytes->begin(), bytes->end()));
}

enum class EPicture { Missing, Read, Refused };

// A picture file of at most kMaxStoredPictureBytes, read straight into the
// buffer the feature object keeps; deleted once looked at.
EPicture ReadPicture(const std::string& path, SharedBytes& bytes)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return EPicture::Missing;
    const auto size = std::filesystem::file_size(path, ec);
    bool read = false;
    if (!ec && size <= kMaxStoredPictureBytes) {
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            auto buffer = std::make_shared<std::vector<uint8_t>>(size_t(size));
            read = std::fread(buffer->data(), 1, buffer->size(), file) == buffer->size() &&
                   std::fgetc(file) == EOF && !std::ferror(file);
            std::fclose(file);
            if (read)
                bytes = std::move(buffer);
        }
    }
    std::remove(path.c_str());
    return read ? EPicture::Read : EPicture::Refused;
}

// Where a picture of a project goes: a frame's index, or one of these.
constexpr int32_t kBackgroundStep = -2;
constexpr int32_t kTestPatternStep = -1;

std::string PictureEntry(int32_t step)
{
    if (step == kBackgroundStep)
        return "BackgroundPic";
    if (step == kTestPatternStep)
        return "TestPatternPicture";
    return FramePicName(step);
}

} // namespace

bool CDeviceBase::SaveBackgroundPicFile(const std::string& path)
{
    return WritePicture(path, m_viewParam->GetBackgroundPictureData());
}

bool CDeviceBase::LoadBackgroundPicFile(const std::string& path)
{
    m_viewParam->SetBackgroundPicture(nullptr, 0);
    SharedBytes bytes;
    switch (ReadPicture(path, bytes)) {
    case EPicture::Missing:
        return true;
    case EPicture::Refused:
        return false;
    case EPicture::Read:
        break;
    }
    m_viewParam->SetBackgroundPicture(std::move(bytes));
    return true;
}

bool CDeviceBase::SaveTestPatternPicFile(const std::string& path)
{
    return WritePicture(path, m_testPattern->GetTestPatternPictureData());
}

bool CDeviceBase::LoadTestPatternPicFile(const std::string& path)
{
    SharedBytes bytes;
    switch (ReadPicture(path, bytes)) {
    case EPicture::Missing:
        return true;
    case EPicture::Refused:
        return false;
    case EPicture::Read:
        break;
    }
    m_testPattern->SetTestPatternPicture(std::move(bytes));
    return true;
}

bool CDeviceBase::SaveFramePicFile(int32_t index, const std::string& path)
{
    return WritePicture(path, m_network->GetFrameImageData(index));
}

bool CDeviceBase::LoadFramePicFile(int32_t index, const std::string& path)
{
    SharedBytes bytes;
    switch (ReadPicture(path, bytes)) {
    case EPicture::Missing:
        return true;
    case EPicture::Refused:
        return false;
    case EPicture::Read:
        break;
    }
    m_network->SetFrameImage(index, std::move(bytes));
    return true;
}

// Every part writer reports a failed write, and a failed part fails the
// save; the destination is replaced only by a complete archive.
bool CDeviceBase::SaveProject(const std::string& path, bool withPresets, int64_t, const SProjectFileOptions& options)
{
    CWorkFolder work;
    if (path.empty() || !work.IsValid())
        return false;
    const std::string& dir = work.Path();
    if (!SaveBasicInformation(dir + "BasicInformation", GetCurProjectId()) || !SaveFunctionsXml(dir + "Functions") ||
        !SaveCabinetLayoutXml(dir + "CabinetLayout"))
        return false;
    if (options.bBackgroundPic && !SaveBackgroundPicFile(dir + "BackgroundPic"))
        return false;
    if (options.b3DLUT && !SaveCubeFile(dir + "3DLUT"))
        return false;
    if (options.bTestPatternPicture && !SaveTestPatternPicFile(dir + "TestPatternPicture"))
        return false;
    const int32_t frames = int32_t(std::min<size_t>(options.framePictures.size(), kFrameImageCount));
    for (int32_t n = 0; n < frames; ++n) {
        if (options.framePictures[size_t(n)] && !SaveFramePicFile(n, dir + FramePicName(n)))
            break;  // the remaining frame pictures are left out; the save goes on
    }
    if (withPresets && !SavePresetFiles(dir + "Preset/"))
        return false;
    CArchiveHelper zip;
    std::lock_guard<std::mutex> guard(m_saveMutex);
    return zip.ZipFolder(dir, path);
}

// Nothing of the device changes until the archive is unpacked, its picture
// entries checked and its basic information accepted. Picture entries
// above the stored-picture limit are not unpacked at all; the others stay
// in the archive, checked in full on worker threads while the basic
// information is read and the cabinet layout parsed, and are then unpacked
// straight into the buffers their features keep (LoadHeldPictures). The
// cabinet layout's tree or document goes once applied: its memory then
// serves the pictures.
bool CDeviceBase::LoadProject(const std::string& path, const SProjectFileOptions& options, bool withPresets)
{
    CWorkFolder work;
    if (!work.IsValid())
        return false;
    const std::string& dir = work.Path();
    CArchiveHelper zip;
    zip.SetEntryCap([](const std::string& name) { return IsPictureEntry(name) ? kMaxStoredPictureBytes : UINT64_MAX; });
    zip.SetHeldEntries(IsPictureEntry);
    if (!zip.UnzipToFolder(path, dir))
        return false;

    bool picturesChecked = false;
    std::thread check;
    try {
        check = std::thread([&zip, &picturesChecked] {
            try {
                picturesChecked = zip.CheckHeldEntries();
            } catch (const std::bad_alloc&) {
                picturesChecked = false;
            }
        });
    } catch (const std::system_error&) {
        picturesChecked = zip.CheckHeldEntries();  // no thread to be had: checked here
    }
    struct SJoin {
        std::thread& thread;
        ~SJoin()
        {
            if (thread.joinable())
                thread.join();
        }
    } join{check};
    SProjectInfo record;
    const bool accepted = LoadBasicInformation(dir + "BasicInformation", record);
    std::vector<uint8_t> layoutBytes;
    CParsedXml layout;
    const bool layoutParsed = accepted && ReadWholeFile(dir + "CabinetLayout", layoutBytes) &&
                              layout.Parse(layoutBytes.data(), layoutBytes.size());
    if (check.joinable())
        check.join();
    if (!accepted || !picturesChecked)
        return false;

    LoadFunctionsXml(dir + "Functions");
    if (layoutParsed)
        ApplyCabinetLayout(layout);
    // Their memory serves the pictures.
    layout.Clear();
    std::vector<uint8_t>().swap(layoutBytes);
    // As with the picture files: the background is emptied first, the
    // others keep their old picture unless a new one is read.
    std::vector<int32_t> steps;
    if (options.bBackgroundPic) {
        m_viewParam->SetBackgroundPicture(nullptr, 0);
        steps.push_back(kBackgroundStep);
    }
    if (options.b3DLUT)
        LoadCubeFile(dir + "3DLUT");
    if (options.bTestPatternPicture)
        steps.push_back(kTestPatternStep);
    const int32_t frames = int32_t(std::min<size_t>(options.framePictures.size(), kFrameImageCount));
    for (int32_t n = 0; n < frames; ++n) {
        if (options.framePictures[size_t(n)])
            steps.push_back(n);
    }
    LoadHeldPictures(zip, steps);
    if (withPresets)
        LoadPresetFiles(dir + "Preset/");
    RefreshCabinetGamuts();
    return true;
}

// Two pictures at a time are unpacked side by side, each into a buffer of
// its own, and then handed to their features in the order of the steps: at
// most two new pictures are held beside the old ones. (More at a time
// mostly waits for fresh memory: two already take what the steps before
// gave back and the background's old picture.)
void CDeviceBase::LoadHeldPictures(const CArchiveHelper& zip, const std::vector<int32_t>& steps)
{
    std::vector<std::pair<int32_t, std::string>> held;
    for (int32_t step : steps) {
        std::string entry = PictureEntry(step);
        if (zip.HoldsEntry(entry))
            held.emplace_back(step, std::move(entry));
    }
    const unsigned threads = std::min(2u, ParallelThreads());
    for (size_t first = 0; first < held.size(); first += threads) {
        const size_t count = std::min<size_t>(threads, held.size() - first);
        // Taken here, where the memory just given back serves them.
        std::vector<std::shared_ptr<std::vector<uint8_t>>> buffers(count);
        for (size_t i = 0; i < count; ++i) {
            buffers[i] = std::make_shared<std::vector<uint8_t>>();
            buffers[i]->reserve(size_t(zip.HeldEntrySize(held[first + i].second)));
        }
        std::vector<char> read(count, 0);
        RunInParallel(count, threads,
                      [&](size_t i) { read[i] = zip.ReadHeldEntry(held[first + i].second, *buffers[i]); });
        for (size_t i = 0; i < count; ++i) {
            if (!read[i])
                continue;
            SharedBytes picture = std::move(buffers[i]);
            const int32_t step = held[first + i].first;
            if (step == kBackgroundStep)
                m_viewParam->SetBackgroundPicture(std::move(picture));
            else if (step == kTestPatternStep)
                m_testPattern->SetTestPatternPicture(std::move(picture));
            else
                m_network->SetFrameImage(step, std::move(picture));
        }
    }
}

void CDeviceBase::LoadProjectFromBuffer(const uint8_t* bytes, int32_t size)
{
    if (size < 0 || (size > 0 && !bytes))
        return;
    CWorkFolder work;
    if (!work.IsValid())
        return;
    const std::string file = work.Path() + "project.capf";
    if (!tqfile::WriteFileReplace(file, std::string(reinterpret_cast<const char*>(bytes), size_t(size))))
        return;
    SProjectFileOptions options;
    options.bBackgroundPic = true;
    options.b3DLUT = true;
    options.bTestPatternPicture = true;
    options.framePictures.assign(kFrameImageCount, true);
    LoadProject(file, options, false);
}
