#pragma once
// The projects stored on the Pelorin processors. A processor keeps several
// projects and runs one, its current project; the model mirrors its project
// list, the current project's id and the current project itself. Commands go
// to the processor first; only what the processor accepted is brought into
// the model and the processor list, the current processor's undo history
// starts afresh and observers hear event 1 (the projects of a processor
// changed). Queries answer from the model alone.
//
// The order of the operations is the contract with the GUI libraries: do
// not reorder. There is no destructor among them: the control is destroyed
// through its own class.
#include <cstdint>

#include <QList>
#include <QString>
#include <QUuid>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/ProjectRecords.h"
#include "tqcommon/DevicesDataDefine.h"

class CObserver;

// What a new project is made from: the caller fills name, canvas, HDR,
// fail-over role, file size and backups; NewProject fills the ids, the
// first layer's name, the firmware version and the creation time.
using SNewProjectInfo = SNewProjectParam;
using SPortBackupInfo = SBackupPair;

class VELMORATQCONTROL_EXPORT IProjectManageControl {
public:
    static constexpr int kEventProjectsChanged = 1;

    virtual void Attach(CObserver* observer) = 0;                                           //  0
    virtual void Detach(CObserver* observer) = 0;                                           //  1
    // False when no processor is current, or when the processor refused the
    // project (then nothing changes).
    virtual bool NewProject(SNewProjectInfo& info) = 0;                                     //  2
    virtual int32_t DeleteProject(const QUuid& projectId) = 0;                              //  3 always 0
    virtual int32_t DeletePrcProject(const QUuid& prcId, const QUuid& projectId) = 0;       //  4 always 0
    virtual bool ImportProject(const QString& path) = 0;                                    //  5
    // True once the processor opened it and the model shows a current project.
    virtual bool OpenProject(const QUuid& projectId) = 0;                                   //  6
    virtual bool SaveCurProject() = 0;                                                      //  7
    virtual bool CloseCurProject() = 0;                                                     //  8
    virtual int32_t CloseAllProjects() = 0;                                                 //  9 always 0
    virtual bool ExportCurProject(const QString& path) = 0;                                 // 10
    virtual bool ExportProject(const QUuid& projectId, const QString& path) = 0;            // 11
    virtual bool GetCurProjectInfo(SProjectInfo& info) = 0;                                 // 12
    virtual bool GetPrcCurProjectInfo(const QUuid& prcId, SProjectInfo& info) = 0;          // 13
    virtual bool GetProjectInfo(const QUuid& projectId, SProjectInfo& info) = 0;            // 14
    virtual bool GetPrcProjectInfo(const QUuid& prcId, const QUuid& projectId, SProjectInfo& info) = 0;  // 15
    virtual void GetProjectList(QList<SProjectInfo>& list) = 0;                             // 16
    virtual bool GetPrcProjectList(const QUuid& prcId, QList<SProjectInfo>& list) = 0;      // 17
    virtual QUuid GetCurProjectId() = 0;                                                    // 18
    virtual void RenameProject(const QUuid& projectId, const QString& name) = 0;            // 19
    virtual void SaveAsCurProject(const QString& name) = 0;                                 // 20
    virtual bool HasCurProject(const QUuid& prcId) = 0;                                     // 21
    virtual bool HasSelectedPrcProject() = 0;                                               // 22
    virtual bool HasAnyPrcProject() = 0;                                                    // 23
    virtual bool SyncProjectToPrc(const QUuid& targetPrcId) = 0;                            // 24
    virtual bool ImportCabinetLayout(const QString& path) = 0;                              // 25
    virtual bool ExportCabinetLayout(const QString& path) = 0;                              // 26

protected:
    ~IProjectManageControl() = default;
};
