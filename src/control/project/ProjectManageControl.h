#pragma once
// The project management control: creates, opens, closes, saves, renames
// and deletes the projects of the processors, and answers project questions
// from the model. See IProjectManageControl for the contract.
#include "VelmoraTQControl/IProjectManageControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"

class IPrcStatusData;

class CProjectManageControl final : public IProjectManageControl, public CInterfaceControl, public CSubject {
public:
    CProjectManageControl() = default;
    ~CProjectManageControl() = default;

    void Attach(CObserver* observer) override { CSubject::Attach(observer); }
    void Detach(CObserver* observer) override { CSubject::Detach(observer); }
    bool NewProject(SNewProjectInfo& info) override;
    int32_t DeleteProject(const QUuid& projectId) override;
    int32_t DeletePrcProject(const QUuid& prcId, const QUuid& projectId) override;
    bool OpenProject(const QUuid& projectId) override;
    bool SaveCurProject() override;
    bool CloseCurProject() override;
    int32_t CloseAllProjects() override;
    bool GetCurProjectInfo(SProjectInfo& info) override;
    bool GetPrcCurProjectInfo(const QUuid& prcId, SProjectInfo& info) override;
    bool GetProjectInfo(const QUuid& projectId, SProjectInfo& info) override;
    bool GetPrcProjectInfo(const QUuid& prcId, const QUuid& projectId, SProjectInfo& info) override;
    void GetProjectList(QList<SProjectInfo>& list) override;
    bool GetPrcProjectList(const QUuid& prcId, QList<SProjectInfo>& list) override;
    QUuid GetCurProjectId() override;
    void RenameProject(const QUuid& projectId, const QString& name) override;
    void SaveAsCurProject(const QString& name) override;
    bool HasCurProject(const QUuid& prcId) override;
    bool HasSelectedPrcProject() override;
    bool HasAnyPrcProject() override;

    // ---- project and cabinet layout file transfer (ProjectFileTransfer.cpp) ----
    bool ImportProject(const QString& path) override;
    bool ExportCurProject(const QString& path) override;
    bool ExportProject(const QUuid& projectId, const QString& path) override;
    bool SyncProjectToPrc(const QUuid& targetPrcId) override;
    bool ImportCabinetLayout(const QString& path) override;
    bool ExportCabinetLayout(const QString& path) override;

private:
    // Writes the current processor's project of that id to the path.
    bool ExportById(const SUUID& projectId, const QString& path);
    // Sends the processor the sender mail record held for it, when it holds a password.
    void ResendSenderMail(const SUUID& prcId);
    // ---- end of file transfer ----

    // The undo history of the current processor becomes one base entry
    // holding the state after the operation.
    static void RestartHistory();
};
