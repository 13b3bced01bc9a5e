// What a processor reports about its projects and cabinet parameter packs,
// and the picture questions the device library asks before it fetches the
// current project. Files received from a processor are written to working
// files of their own (two processors may report at once) and removed once
// read.
#include <cstring>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IProcessorListControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IFailover.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/ITestPattern.h"
#include "VelmoraTQModel/IViewParam.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/ProjectFileOptions.h"
#include "protocol/ProtocalControl.h"
#include "protocol/ProtocolHelpers.h"
#include "tqxmlarchive/ArchiveHelper.h"

using tqctl::IdOf;
using tqctl::PrcFeature;

namespace {

constexpr int kEventPrcChanged = 1;
constexpr int kEventProjects = 25;
constexpr int kEventProjectChanged = 36;
constexpr int kEventProjectClosed = 37;

QString ProjectName(const SProjectInfo& info)
{
    return QString::fromUtf8(info.projectName.c_str(), static_cast<int>(info.projectName.size()));
}

// Writes the bytes to a new working file in the folder; null when the file
// cannot be made or the bytes are not all written. The file goes with the
// object.
std::unique_ptr<QTemporaryFile> WriteWorkingFile(const std::string& folder, const char* pattern,
                                                 const uint8_t* data, int32_t length)
{
    if (folder.empty() || length < 0 || (length > 0 && !data))
        return nullptr;
    auto file = std::make_unique<QTemporaryFile>(QString::fromStdString(folder) + QLatin1String(pattern));
    if (!file->open())
        return nullptr;
    if (length > 0 && file->write(reinterpret_cast<const char*>(data), length) != length)
        return nullptr;
    if (!file->flush())
        return nullptr;
    file->close();
    return file;
}

std::string AppFolder(const std::string& sub)
{
    return g_pConfigData ? g_pConfigData->GetAppFolder(sub) : std::string();
}

} // namespace

void CProtocalControl::TellRuntimeProjectLoaded(const SUUID& id)
{
    if (!g_pRuntimeData)
        return;
    if (IPrcRuntimeData* runtime = g_pRuntimeData->GetPrcRuntime(id))
        runtime->CheckCurrentLayer(id);
}

void CProtocalControl::StoreFailoverRole(const SUUID& id)
{
    auto* failover = tqctl::DeviceFeature<IFailover>(id, tqiid::IFailover);
    if (failover && g_pPrcListData)
        g_pPrcListData->SetProcessorState(ToQUuid(id), failover->GetFailOverRole());
}

void CProtocalControl::OnPrcCurrentProjectId(const std::string& id, const std::string& projectId, int32_t flag)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!status)
        return;
    const SUUID project = IdOf(projectId);
    status->SetCurProjectId(project);
    g_pPrcListData->SetProcessorNodeInfo(ToQUuid(IdOf(id)), ProjectName(status->GetProjectInfo(project)));
    if (flag == 0)
        return;
    Notify(project == SUUID() ? kEventProjectClosed : kEventPrcChanged);
}

void CProtocalControl::OnPrcProjectInfos(const std::string& id, const std::multimap<GUID, SProjectInfo>& projects)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!status)
        return;
    std::map<SUUID, SProjectInfo> before;
    status->GetProjectMap(before);
    std::map<SUUID, SProjectInfo> map;
    for (const auto& entry : projects)
        map.emplace(entry.first, entry.second);
    status->SetProjectMap(map);
    if (map != before)
        NotifyIfCurrent(IdOf(id), kEventProjects);
}

void CProtocalControl::OnPrcProjectFile(const std::string& id, const uint8_t* data, int32_t length,
                                        const SProjectFileFlags& flags)
{
    const SUUID key = IdOf(id);
    auto file = WriteWorkingFile(AppFolder(std::string()), "temp-XXXXXX.capf", data, length);
    if (!file)
        return;
    if (auto* device = tqctl::DeviceFeature<IDeviceBase>(key, tqiid::IDeviceBase)) {
        SProjectFileOptions options;
        options.bBackgroundPic = flags.bk_image;
        options.b3DLUT = flags.lut_file;
        options.bTestPatternPicture = flags.test_image;
        options.framePictures = flags.frame_images;
        device->LoadProject(file->fileName().toUtf8().toStdString(), options, false);
        TellRuntimeProjectLoaded(key);
    }
    StoreFailoverRole(key);
}

void CProtocalControl::OnPrcCurrentProject(const std::string& id) { TellRuntimeProjectLoaded(IdOf(id)); }

bool CProtocalControl::CompareBkImage(const std::string& id, const std::string& text)
{
    auto* view = PrcFeature<IViewParam>(id, tqiid::IViewParam);
    return view && view->GetBackgroundPictureDigest() == text;
}

bool CProtocalControl::CompareTestImage(const std::string& id, const std::string& text)
{
    auto* pattern = PrcFeature<ITestPattern>(id, tqiid::ITestPattern);
    return pattern && pattern->GetTestPatternPictureDigest() == text;
}

bool CProtocalControl::CompareFrameImages(const std::string& id, const std::vector<std::string>& texts,
                                          std::vector<bool>& same)
{
    auto* network = PrcFeature<INetwork>(id, tqiid::INetwork);
    if (!network)
        return false;
    same.clear();
    const std::vector<std::string> held = network->GetFrameImageDigestList();
    for (size_t i = 0; i < texts.size(); ++i)
        same.push_back(i < held.size() && held[i] == texts[i]);
    return true;
}

void CProtocalControl::OnCabiParamPacksClear(const std::string& id)
{
    if (auto* library = PrcFeature<ICabinetLibrary>(id, tqiid::ICabinetLibrary))
        library->ClearPackages();
}

void CProtocalControl::OnCabiParamPackInfo(const std::string& id, const uint8_t* data, int32_t length)
{
    auto file = WriteWorkingFile(AppFolder("CabinetLibrary"), "temp-XXXXXX.xml", data, length);
    if (!file)
        return;
    if (auto* device = PrcFeature<IDeviceBase>(id, tqiid::IDeviceBase))
        device->LoadParamListXml(file->fileName().toUtf8().toStdString());
}

void CProtocalControl::OnCabiParamPackDelete(const std::string& id, const std::string& packId)
{
    auto* library = PrcFeature<ICabinetLibrary>(id, tqiid::ICabinetLibrary);
    if (library && library->DeletePackage(IdOf(packId)))
        NotifyIfCurrent(IdOf(id), kEventProjects);
}

void CProtocalControl::OnCurProjectChange(const std::string& id, const std::string& projectId, const uint8_t* data,
                                          int32_t length)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!status || !status->SetCurProjectId(IdOf(projectId)))
        return;
    const SUUID key = IdOf(id);
    const SProjectInfo project = status->GetProjectInfo(status->GetCurProjectId());
    if (auto* device = tqctl::DeviceFeature<IDeviceBase>(key, tqiid::IDeviceBase)) {
        if (data && length > 0)
            device->LoadProjectFromBuffer(data, length);
        TellRuntimeProjectLoaded(key);
    }
    StoreFailoverRole(key);
    g_pPrcListData->SetProcessorNodeInfo(ToQUuid(key), ProjectName(project));
    NotifyIfCurrent(key, kEventProjectChanged);
    if (g_pRuntimeControl)
        g_pRuntimeControl->InvokePrcWorker(ToQUuid(key));
}

void CProtocalControl::OnProjectNew(const std::string& id, const SProjectInfo& project)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (status && status->AddProject(project.projectId, project))
        NotifyIfCurrent(IdOf(id), kEventProjects);
}

void CProtocalControl::OnProjectClose(const std::string& id, const SProjectInfo& project)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!status || !status->SetCurProjectId(SUUID()))
        return;
    const SUUID key = IdOf(id);
    g_pPrcListData->SetProcessorNodeInfo(ToQUuid(key), QString());
    if (status->SetProjectInfo(project.projectId, project))
        NotifyIfCurrent(key, kEventProjectClosed);
}

void CProtocalControl::OnProjectDelete(const std::string& id, const std::string& projectId)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (status && status->RemoveProject(IdOf(projectId)))
        NotifyIfCurrent(IdOf(id), kEventProjects);
}

void CProtocalControl::OnProjectRename(const std::string& id, const std::string& projectId, const std::string& name)
{
    auto* status = PrcFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (status && status->SetProjectName(IdOf(projectId), name))
        NotifyIfCurrent(IdOf(id), kEventProjects);
}

void CProtocalControl::OnPresetLoad(const std::string& id, const uint8_t* data, int32_t length)
{
    const SUUID key = IdOf(id);
    if (auto* device = tqctl::DeviceFeature<IDeviceBase>(key, tqiid::IDeviceBase)) {
        if (data && length > 0)
            device->LoadProjectFromBuffer(data, length);
        TellRuntimeProjectLoaded(key);
    }
    StoreFailoverRole(key);
    const SUUID current = tqctl::CurPrcId();
    if (current == key || current == SUUID())
        Notify(kEventPrcChanged);
    if (g_pRuntimeControl)
        g_pRuntimeControl->InvokePrcWorker(ToQUuid(key));
}

// The pack is written and unpacked into a working folder of its own inside
// the library folder, read into the processor's cabinet library, and the
// working folder goes with everything in it; the library's own pack files
// beside it stay.
void CProtocalControl::OnCabiParamPackAdd(const std::string& id, const uint8_t* data, int32_t length)
{
    const std::string folder = AppFolder("CabinetLibrary");
    if (folder.empty() || !data || length <= 0 || !g_pCabinetLibControl)
        return;
    QTemporaryDir work(QString::fromStdString(folder) + QStringLiteral("tempPack-XXXXXX"));
    if (!work.isValid())
        return;
    const QString archive = work.filePath(QStringLiteral("temp.cbp"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(data), length) != length)
            return;
    }
    const QString unpacked = work.filePath(QStringLiteral("unpacked"));
    CArchiveHelper helper;
    if (!helper.UnzipToFolder(archive.toUtf8().toStdString(), unpacked.toUtf8().toStdString()) ||
        helper.SkippedEntries() != 0)
        return;
    SCabinetPackInfo pack;
    g_pCabinetLibControl->ReadPackManifest(IdOf(id), unpacked + QStringLiteral("/CabinetPackage/"), pack);
}
