// The project (package ProjectManage, main id 0x03) and cabinet parameter
// pack (package CabinetParamManage, main id 0x04) operations of CPelorinOP.
#include "pelorin/PelorinCommandTable.h"
#include "wire/PelorinFrame.h"
#include "pelorin/PelorinOP.h"
#include "pelorin/proto/CabinetParamManage.pb.h"
#include "pelorin/proto/ProjectManage.pb.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

namespace {

// Room a message needs around a file's bytes (ids, tags, lengths).
constexpr int64_t kMessageOverheadBytes = 1024;

// The longest file that fits one message of the link next to its texts.
int64_t FileLimit(size_t textBytes)
{
    return int64_t(pelorin::kMaxMessageBytes) - kMessageOverheadBytes - int64_t(textBytes);
}

} // namespace

int32_t CPelorinOP::OpenProject(const GUID& id, const std::string& projectId)
{
    ProjectManage::COpenProject m;
    m.set_project_id(projectId);
    return SendCommand(pelorin::cmd::OpenProject, id, m);
}

int32_t CPelorinOP::CloseCurProject(const GUID& id)
{
    ProjectManage::CCloseCurProject m;
    m.add_reserve(0);
    return SendCommand(pelorin::cmd::CloseCurProject, id, m);
}

int32_t CPelorinOP::AddNewProject(const GUID& id, const SPrcNewProject& project)
{
    ProjectManage::CAddNewProject m;
    m.set_project_name(project.projectName);
    m.set_project_id(project.projectId);
    m.set_layer_id(project.layerId);
    m.set_resolution_index(project.resolutionIndex);
    m.set_canvas_width(project.canvasWidth);
    m.set_canvas_height(project.canvasHeight);
    m.set_is_hdr_turn_on(project.hdrOn);
    for (const SPrcPortBackup& b : project.portBackups) {
        ProjectManage::SPortBackup* e = m.add_ports_backup();
        e->set_global_port_index(b.globalIndex);
        e->set_is_backup(b.isBackup);
        e->set_primary_port_index(b.primaryIndex);
    }
    m.set_failover_role(project.failoverRole);
    m.set_failover_behavior(project.failoverBehavior);
    m.set_layer_name(project.layerName);
    m.set_is_fiber_backup(project.fiberBackup);
    for (const SPrcPortBackup& b : project.fiberBackups) {
        ProjectManage::SFiberBackup* e = m.add_fibers_backup();
        e->set_global_fiber_index(b.globalIndex);
        e->set_is_backup(b.isBackup);
        e->set_primary_fiber_index(b.primaryIndex);
    }
    return SendCommand(pelorin::cmd::AddNewProject, id, m);
}

int32_t CPelorinOP::DeleteProject(const GUID& id, const std::string& projectId)
{
    ProjectManage::CDeleteProject m;
    m.set_project_id(projectId);
    return SendCommand(pelorin::cmd::DeleteProject, id, m);
}

int32_t CPelorinOP::ImportProject(const GUID& id, const SPrcProjectImport& file)
{
    if (!pelorin::FileDataUsable(file.length, file.data, FileLimit(file.fileName.size() + file.projectId.size()),
                                 "project file"))
        return hvn::E_BAD_ARG;
    ProjectManage::CImportProject m;
    m.set_file_name(file.fileName);
    m.set_project_id(file.projectId);
    pelorin::AssignBytes(m.add_file_datas(), file.data, int32_t(file.length));
    return SendCommand(pelorin::cmd::ImportProject, id, m);
}

int32_t CPelorinOP::ExportProject(const GUID& id, SPrcExport& out)
{
    ProjectManage::CExportProject m;
    m.set_project_id(out.id);
    return QueryCommandRaw(id, pelorin::cmd::ExportProject, m, out.data);
}

int32_t CPelorinOP::RenameProject(const GUID& id, const std::string& projectId, const std::string& name)
{
    ProjectManage::CRenameProject m;
    m.set_project_id(projectId);
    m.set_project_name(name);
    return SendCommand(pelorin::cmd::RenameProject, id, m);
}

int32_t CPelorinOP::SaveCurProject(const GUID& id)
{
    ProjectManage::CSaveCurProject m;
    m.add_reserve(0);
    return SendCommand(pelorin::cmd::SaveCurProject, id, m);
}

int32_t CPelorinOP::SaveAsCurProject(const GUID& id, const std::string& fileName, const std::string& newProjectId)
{
    ProjectManage::CSaveAsCurProject m;
    m.set_file_name(fileName);
    m.set_new_project_id(newProjectId);
    return SendCommand(pelorin::cmd::SaveAsCurProject, id, m);
}

int32_t CPelorinOP::ImportCanvasLayout(const GUID& id, const SPrcLayoutData& layout)
{
    if (!pelorin::FileDataUsable(layout.length, layout.data, FileLimit(0), "canvas layout"))
        return hvn::E_BAD_ARG;
    ProjectManage::CImportCanvasLayout m;
    pelorin::AssignBytes(m.add_file_datas(), layout.data, int32_t(layout.length));
    return SendCommand(pelorin::cmd::ImportCanvasLayout, id, m);
}

int32_t CPelorinOP::ImportCabinetParamPack(const GUID& id, SPrcParamPack& pack)
{
    if (!pelorin::FileDataUsable(pack.length, pack.data, FileLimit(pack.packageId.size()), "parameter pack"))
        return hvn::E_BAD_ARG;
    pack.checksum = Crc32(pack.length > 0 ? static_cast<const void*>(pack.data) : "", size_t(pack.length));
    CabinetParamManage::CImportCabinetParamPack m;
    m.set_package_id(pack.packageId);
    pelorin::AssignBytes(m.add_file_datas(), pack.data, int32_t(pack.length));
    return SendCommand(pelorin::cmd::ImportCabinetParamPack, id, m);
}

int32_t CPelorinOP::ExportCabinetParamPack(const GUID& id, SPrcExport& out)
{
    CabinetParamManage::CExportCabinetParamPack m;
    m.set_package_id(out.id);
    return QueryCommandRaw(id, pelorin::cmd::ExportCabinetParamPack, m, out.data);
}

int32_t CPelorinOP::DeleteCabinetParamPack(const GUID& id, const std::string& packageId)
{
    CabinetParamManage::CDeleteCabinetParamPack m;
    m.set_package_id(packageId);
    return SendCommand(pelorin::cmd::DeleteCabinetParamPack, id, m);
}

int32_t CPelorinOP::SetCabinetParamPackZOrder(const GUID& id, const std::string& packageId, int32_t zorder)
{
    CabinetParamManage::CSetCabinetParamPackZOrder m;
    m.set_package_id(packageId);
    m.set_zorder(zorder);
    return SendCommand(pelorin::cmd::SetCabinetParamPackZOrder, id, m);
}

int32_t CPelorinOP::SetCabinetParamFirstPack(const GUID& id, int32_t typeId, const std::string& packageId)
{
    CabinetParamManage::CSetCabinetParamFirstPack m;
    m.set_type_id(typeId);
    m.set_package_id(packageId);
    return SendCommand(pelorin::cmd::SetCabinetParamFirstPack, id, m);
}

int32_t CPelorinOP::RestoreDefaultParamPack(const GUID& id)
{
    CabinetParamManage::CRestoreDefaultParamPack m;
    m.add_reserve(0);
    return SendCommand(pelorin::cmd::RestoreDefaultParamPack, id, m);
}
