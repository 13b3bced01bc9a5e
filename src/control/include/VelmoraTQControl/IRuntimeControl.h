#pragma once
// The views' door to the application's shared run-time state: the
// processor-list selection and the current processor, run-time flags and
// values, the current items of the current processor, the progress records
// the progress bar shows, and the current processor's undo and redo history.
// The state itself lives in the model (g_pRuntimeData and each processor's
// run-time object); the control picks the processor an operation applies to,
// answers defaults when there is none, and tells its observers of a change.
//
// The order of the operations is the contract with the GUI libraries: do
// not reorder. Event codes sent to observers:
//    1 network mode changed
//    3 current, active or selected item of the current processor changed
//   19, 31, 35, 40, 41, 44, 45, 53 a run-time value changed (see each operation)
//   39 processor-list selection changed
//   42 an undo or redo was applied
//   43 a history entry was recorded
//   51 progress records changed
#include <cstdint>
#include <vector>

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>

#include "VelmoraTQControl/VelmoraTQControlExport.h"
#include "VelmoraTQModel/CabinetRecords.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "VelmoraTQModel/ProjectRecords.h"
#include "tqcommon/DevicesDataDefine.h"

class CObserver;

// Kinds of progress record: 0 none, 3 the global operation, any other value
// an operation kept per processor. States: 0 running, 1 succeeded, 2 failed.
Q_DECLARE_METATYPE(SProgressInfo)

class VELMORATQCONTROL_EXPORT IRuntimeControl : public QObject {
    Q_OBJECT
public:
    virtual void Attach(CObserver* observer) = 0;
    virtual void Detach(CObserver* observer) = 0;
    virtual void ReservedOperation1() = 0;
    // Wakes the first (second) worker of the processor's run-time object, if any.
    virtual void InvokePrcWorker(const QUuid& id) = 0;
    virtual void ReservedOperation2() = 0;
    virtual void InvokePrcSecondWorker(const QUuid& id) = 0;
    virtual bool GetNetworkMode() = 0;
    virtual bool SetNetworkMode(bool network) = 0;                                  // event 1
    virtual bool SetSelectedNodes(const QList<QUuid>& ids, bool alwaysNotify) = 0;  // event 39
    virtual void RemoveSelectedNode(const QUuid& id) = 0;
    virtual void GetSelectedNodes(QList<QUuid>& ids) = 0;
    virtual void GetSelectedNodesOf(bool network, QList<QUuid>& ids) = 0;
    virtual void GetSelectedPrcList(QList<QUuid>& ids) = 0;
    virtual void SetPrcIntValueE(int32_t value) = 0;
    virtual int32_t GetPrcIntValueE() = 0;
    // The single selected processor; the null id when there is none.
    virtual QUuid GetCurPrcId() = 0;
    virtual void SetPrcStatusTextOf(const QUuid& id, const QString& text) = 0;  // event 35
    virtual void SetPrcStatusText(const QString& text) = 0;                       // event 35
    virtual QString GetPrcStatusText() = 0;
    virtual QUuid GetCurrentTier() = 0;
    virtual void SetCurrentTier(const QUuid& tierId) = 0;  // event 31; a null id is ignored
    virtual void CheckCurrentTier() = 0;
    virtual int32_t GetCurOutputPortIndex() = 0;
    virtual bool SetCurOutputPortIndexOf(const QUuid& id, int32_t index) = 0;
    virtual int32_t GetCurOutputPortIndexOf(const QUuid& id) = 0;
    virtual void SetCurOutputPortIndex(int32_t index) = 0;  // event 19
    virtual SCabinetParam GetCurCabinetType() = 0;
    virtual void SetCurCabinetType(uint32_t typeId) = 0;
    virtual int32_t GetPrcIntValueD() = 0;
    virtual void SetPrcIntValueD(int32_t value) = 0;
    virtual void SetPrcIntValueDOf(const QUuid& id, int32_t value) = 0;
    virtual int32_t GetPrcIntValueA() = 0;
    virtual bool SetPrcIntValueA(int32_t value) = 0;  // event 31
    virtual int32_t GetPrcIntValueB() = 0;
    virtual bool SetPrcIntValueB(int32_t value) = 0;  // event 31
    virtual bool IsPrcFlagB() = 0;
    virtual void SetPrcFlagB(bool on) = 0;
    virtual bool IsPrcFlagC() = 0;
    virtual bool SetPrcFlagC(bool on) = 0;  // event 31
    virtual void GetAppIntPair(int32_t& first, int32_t& second) = 0;
    virtual bool SetAppIntPair(int32_t first, int32_t second) = 0;  // event 31
    virtual bool IsAppFlagA() = 0;
    virtual void SetAppFlagA(bool on) = 0;
    virtual bool IsAppFlagB() = 0;
    virtual void SetAppFlagB(bool on) = 0;
    virtual bool IsDetecting() = 0;
    virtual void SetDetecting(bool on) = 0;
    virtual bool IsPrcFlagA() = 0;
    virtual void SetPrcFlagA(bool on) = 0;
    virtual bool IsModalDialogOpen() = 0;
    virtual void SetModalDialogOpen(bool open) = 0;
    virtual void GetPrcIdListA(std::vector<SSignalMask>& list) = 0;
    virtual void SetPrcIdListA(const std::vector<SSignalMask>& list) = 0;  // event 45, always
    virtual void GetPrcIdListB(std::vector<int64_t>& list) = 0;
    virtual void SetPrcIdListB(const std::vector<int64_t>& list) = 0;  // event 45, always
    virtual int32_t GetPrcIntValueF() = 0;
    virtual void SetPrcIntValueF(int32_t value) = 0;

    // Undo and redo of the current processor's edits.
    virtual bool Undo() = 0;                          // event 42
    virtual bool Redo() = 0;                          // event 42
    virtual bool PushHistory(int32_t command) = 0;    // event 43
    virtual bool CanUndo() = 0;
    virtual bool CanRedo() = 0;
    virtual int32_t GetUndoCommand() = 0;
    virtual int32_t GetRedoCommand() = 0;
    virtual QString GetUndoText() = 0;
    virtual QString GetRedoText() = 0;
    virtual void ClearHistory() = 0;
    // Records a base entry for the processor when its history is empty.
    virtual int32_t InitPrcHistory(const QUuid& id) = 0;

    virtual bool IsAppFlagC() = 0;
    virtual void SetAppFlagC(bool on) = 0;
    virtual bool IsAppFlagD() = 0;
    virtual void SetAppFlagD(bool on) = 0;
    virtual bool IsAppFlagE() = 0;
    virtual void SetAppFlagE(bool on) = 0;
    virtual bool IsAppFlagF() = 0;
    virtual void SetAppFlagF(bool on) = 0;
    virtual QString GetAppTextA() = 0;
    virtual void SetAppTextA(const QString& text) = 0;
    virtual SPrcTextFlags* GetPrcRecordData() = 0;
    virtual QByteArray GetPrcTextB() = 0;
    virtual void SetPrcTextB(const QByteArray& text) = 0;
    virtual bool IsPrcFlagD() = 0;
    virtual void SetPrcFlagD(bool on) = 0;
    virtual bool SetPrcIntValueI(int32_t value) = 0;  // event 40
    virtual int32_t GetPrcIntValueI() = 0;
    virtual void PushPrcMode(int32_t mode) = 0;
    virtual void PushPrcModeOf(const QUuid& id, int32_t mode) = 0;
    virtual int32_t PopPrcMode() = 0;
    virtual bool IsPrcModeAtBottom() = 0;
    virtual void ClearPrcModes() = 0;
    virtual int32_t GetPrcMode() = 0;
    virtual void ClearPrcModesOf(const QUuid& id) = 0;
    virtual int32_t GetPrcModeOf(const QUuid& id) = 0;
    virtual bool OnPrcRefreshed(const QUuid& id, bool refreshed) = 0;
    virtual void SetPrcIntSetMember(int32_t value, bool add) = 0;
    virtual QList<int32_t> GetPrcModeSelection() = 0;
    virtual bool IsPrcIntSetMember(int32_t value) = 0;
    virtual void SetPrcModeSelection(const QList<int32_t>& list) = 0;
    virtual QList<int32_t> GetPrcModeSelectionAll() = 0;
    virtual void SetPrcIntValueG(int32_t value) = 0;
    virtual int32_t GetPrcIntValueG() = 0;
    virtual void SetPrcIntValueH(int32_t value) = 0;
    virtual int32_t GetPrcIntValueH() = 0;
    virtual bool IsPrcFlagE() = 0;
    virtual void SetPrcFlagE(bool on) = 0;  // event 44
    virtual SNewProjectParam GetProjectSettings() = 0;
    virtual void SetProjectSettings(const SNewProjectParam& settings) = 0;
    // Kept as JPG: what comes back is the decoded JPG, not the pixels stored.
    virtual void SetSignalPicture(const SSignalMask& signal, const QImage& image) = 0;
    virtual QImage GetSignalPicture(const SSignalMask& signal) = 0;
    virtual void SetSelectedItem(const SSignalMask& item, bool notify) = 0;  // event 3 when asked
    virtual SSignalMask GetSelectedItem() = 0;
    virtual void SetActiveItem(const SSignalMask& item, bool notify) = 0;  // event 3 when asked
    virtual SSignalMask GetActiveItem() = 0;
    virtual void SetSelectedItemList(const QList<QUuid>& ids, bool notify) = 0;  // event 3 when changed and asked
    virtual void GetSelectedItemList(QList<QUuid>& ids) = 0;
    virtual void SetSelectedRcvList(const std::vector<SRcvCardKey>& cards) = 0;
    virtual void GetSelectedRcvList(std::vector<SRcvCardKey>& cards) = 0;
    virtual void SetAppTextB(const QString& text) = 0;
    virtual QString GetAppTextB() = 0;

    // Progress records (event 51).
    virtual void SetProgressInfo(const SProgressInfo& info) = 0;
    virtual void SetPrcProgressInfo(const QUuid& id, const SProgressInfo& info) = 0;
    // What the progress bar shows: the global record, else the first selected
    // processor's record that has a type, else 0, 0, 0.
    virtual SProgressInfo GetProgressInfo() = 0;
    // Clears the records that ended in that outcome (1 succeeded, 2 failed).
    virtual void ClearProgress(bool succeeded) = 0;
    virtual void FinishPrcProgress(const QUuid& id, bool succeeded) = 0;
    virtual bool IsPrcOperationRunning(const QUuid& id) = 0;
    virtual void SetPrcOperationRunning(const QUuid& id, bool running) = 0;  // event 53, always

    // Fills both lists from the processor list (ids, nodes); true when one of
    // those processors has flag F set.
    virtual bool IsAnyPrcFlagF(std::vector<QUuid>& ids, std::vector<SProcessorNode>& nodes) = 0;
    virtual bool SetPrcFlagFOf(const QUuid& id, bool on) = 0;
    virtual bool IsPrcFlagFOf(const QUuid& id) = 0;
    virtual void SetPrcIntPair(int32_t first, int32_t second) = 0;
    virtual bool GetPrcIntPair(int32_t& first, int32_t& second) = 0;
    virtual void SetPrcIdListC(const std::vector<SPrcValuePair>& list) = 0;
    virtual void GetPrcIdListC(std::vector<SPrcValuePair>& list) = 0;
    virtual bool IsAppFlagG() = 0;
    virtual bool SetAppFlagG(bool on) = 0;  // event 41
};
