/*
 * Declares the control through which callers reach run-time state, edit history and observer
 * events in one object. Methods ending in Of, and others that take a processor id, act on that
 * processor; most of the remaining processor methods act on the current one. Setters that return
 * bool report whether something changed, and several of them also send an event. The history
 * methods build on each other: InitPrcHistory makes a first entry, PushHistory adds one under a
 * command code, and Undo and Redo move between them and then adapt layers and 3D mode.
 */
#pragma once
// The run-time control behind g_pRuntimeControl. It keeps no state of its
// own: the application-wide part lives in g_pRuntimeData, the per-processor
// part in each processor's run-time object; the control decides which
// processor an operation applies to, answers the defaults when there is
// none, and tells its observers of changes.
#include <QString>

#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"

// Joins the interface that callers use, the device access that SendDifferences relies on, and the
// list of observers. Q_OBJECT is needed for the slot below, and Qt's moc wants the base that leads
// to QObject first, so keep the order of the bases.
class CRuntimeControl final : public IRuntimeControl, public CInterfaceControl, public CSubject {
    Q_OBJECT
public:
    CRuntimeControl() = default;
    ~CRuntimeControl() override = default;

    void Attach(CObserver* observer) override;
    void Detach(CObserver* observer) override;
    void ReservedOperation1() override;
    void InvokePrcWorker(const QUuid& id) override;
    void ReservedOperation2() override;
    void InvokePrcSecondWorker(const QUuid& id) override;
    bool GetNetworkMode() override;
    bool SetNetworkMode(bool network) override;
    // The result tells whether the selection changed, not whether observers were told.
    bool SetSelectedNodes(const QList<QUuid>& ids, bool alwaysNotify) override;
    void RemoveSelectedNode(const QUuid& id) override;
    void GetSelectedNodes(QList<QUuid>& ids) override;
    void GetSelectedNodesOf(bool network, QList<QUuid>& ids) override;
    void GetSelectedPrcList(QList<QUuid>& ids) override;
    void SetPrcIntValueE(int32_t value) override;
    int32_t GetPrcIntValueE() override;
    QUuid GetCurPrcId() override;
    void SetPrcStatusTextOf(const QUuid& id, const QString& text) override;
    void SetPrcStatusText(const QString& text) override;
    QString GetPrcStatusText() override;
    QUuid GetCurrentTier() override;
    void SetCurrentTier(const QUuid& tierId) override;
    void CheckCurrentTier() override;
    int32_t GetCurOutputPortIndex() override;
    // Sends no event; a caller that needs observers informed has to see to it.
    bool SetCurOutputPortIndexOf(const QUuid& id, int32_t index) override;
    int32_t GetCurOutputPortIndexOf(const QUuid& id) override;
    void SetCurOutputPortIndex(int32_t index) override;
    SCabinetParam GetCurCabinetType() override;
    void SetCurCabinetType(uint32_t typeId) override;
    int32_t GetPrcIntValueD() override;
    void SetPrcIntValueD(int32_t value) override;
    void SetPrcIntValueDOf(const QUuid& id, int32_t value) override;
    int32_t GetPrcIntValueA() override;
    // False also when there is no current processor, so it cannot be read as proof that the value
    // was already set.
    bool SetPrcIntValueA(int32_t value) override;
    int32_t GetPrcIntValueB() override;
    bool SetPrcIntValueB(int32_t value) override;
    bool IsPrcFlagB() override;
    void SetPrcFlagB(bool on) override;
    bool IsPrcFlagC() override;
    bool SetPrcFlagC(bool on) override;
    void GetAppIntPair(int32_t& first, int32_t& second) override;
    bool SetAppIntPair(int32_t first, int32_t second) override;
    bool IsAppFlagA() override;
    void SetAppFlagA(bool on) override;
    bool IsAppFlagB() override;
    void SetAppFlagB(bool on) override;
    bool IsDetecting() override;
    void SetDetecting(bool on) override;
    bool IsPrcFlagA() override;
    void SetPrcFlagA(bool on) override;
    bool IsModalDialogOpen() override;
    void SetModalDialogOpen(bool open) override;
    // Lists A and B come back empty without a current processor; list C keeps what the caller had
    // in it.
    void GetPrcIdListA(std::vector<SSignalMask>& list) override;
    void SetPrcIdListA(const std::vector<SSignalMask>& list) override;
    void GetPrcIdListB(std::vector<int64_t>& list) override;
    void SetPrcIdListB(const std::vector<int64_t>& list) override;
    int32_t GetPrcIntValueF() override;
    void SetPrcIntValueF(int32_t value) override;
    // False when there is no current processor, when sending the differences failed or when the
    // model did not move. In the first two cases the model is left at its present snapshot. Redo
    // has the same contract.
    bool Undo() override;
    bool Redo() override;
    // The code is kept with the entry and later names it in the undo and redo texts, so use 1 to
    // 73 to get a name.
    bool PushHistory(int32_t command) override;
    bool CanUndo() override;
    bool CanRedo() override;
    // 0 without a current processor, which GetCommandName turns into an empty text.
    int32_t GetUndoCommand() override;
    int32_t GetRedoCommand() override;
    QString GetUndoText() override;
    QString GetRedoText() override;
    void ClearHistory() override;
    // Returns the number of entries held afterwards, with 0 for no run-time object or a failed
    // first entry. Calling it again does not add a second first entry.
    int32_t InitPrcHistory(const QUuid& id) override;
    bool IsAppFlagC() override;
    void SetAppFlagC(bool on) override;
    bool IsAppFlagD() override;
    void SetAppFlagD(bool on) override;
    bool IsAppFlagE() override;
    void SetAppFlagE(bool on) override;
    bool IsAppFlagF() override;
    void SetAppFlagF(bool on) override;
    QString GetAppTextA() override;
    void SetAppTextA(const QString& text) override;
    // May be null, so test it before use.
    SPrcTextFlags* GetPrcRecordData() override;
    QByteArray GetPrcTextB() override;
    void SetPrcTextB(const QByteArray& text) override;
    bool IsPrcFlagD() override;
    void SetPrcFlagD(bool on) override;
    bool SetPrcIntValueI(int32_t value) override;
    int32_t GetPrcIntValueI() override;
    void PushPrcMode(int32_t mode) override;
    void PushPrcModeOf(const QUuid& id, int32_t mode) override;
    // Removes a mode, whereas GetPrcMode just reads the current one. Their answers without a
    // processor differ: 29 here and 44 there.
    int32_t PopPrcMode() override;
    bool IsPrcModeAtBottom() override;
    void ClearPrcModes() override;
    int32_t GetPrcMode() override;
    void ClearPrcModesOf(const QUuid& id) override;
    int32_t GetPrcModeOf(const QUuid& id) override;
    bool OnPrcRefreshed(const QUuid& id, bool refreshed) override;
    void SetPrcIntSetMember(int32_t value, bool add) override;
    // Lists the ids set through SetPrcIntSetMember; the list given to SetPrcModeSelection is read
    // with GetPrcModeSelectionAll.
    QList<int32_t> GetPrcModeSelection() override;
    bool IsPrcIntSetMember(int32_t value) override;
    void SetPrcModeSelection(const QList<int32_t>& list) override;
    QList<int32_t> GetPrcModeSelectionAll() override;
    void SetPrcIntValueG(int32_t value) override;
    int32_t GetPrcIntValueG() override;
    void SetPrcIntValueH(int32_t value) override;
    int32_t GetPrcIntValueH() override;
    bool IsPrcFlagE() override;
    void SetPrcFlagE(bool on) override;
    SNewProjectParam GetProjectSettings() override;
    void SetProjectSettings(const SNewProjectParam& settings) override;
    void SetSignalPicture(const SSignalMask& signal, const QImage& image) override;
    // A null image means no processor, no stored picture or bytes that could not be decoded.
    QImage GetSignalPicture(const SSignalMask& signal) override;
    void SetSelectedItem(const SSignalMask& item, bool notify) override;
    SSignalMask GetSelectedItem() override;
    void SetActiveItem(const SSignalMask& item, bool notify) override;
    SSignalMask GetActiveItem() override;
    // The list is stored even when notify is false; the event needs both notify and a reported
    // change.
    void SetSelectedItemList(const QList<QUuid>& ids, bool notify) override;
    void GetSelectedItemList(QList<QUuid>& ids) override;
    void SetSelectedRcvList(const std::vector<SRcvCardKey>& cards) override;
    void GetSelectedRcvList(std::vector<SRcvCardKey>& cards) override;
    void SetAppTextB(const QString& text) override;
    QString GetAppTextB() override;
    void SetProgressInfo(const SProgressInfo& info) override;
    void SetPrcProgressInfo(const QUuid& id, const SProgressInfo& info) override;
    SProgressInfo GetProgressInfo() override;
    void ClearProgress(bool succeeded) override;
    void FinishPrcProgress(const QUuid& id, bool succeeded) override;
    bool IsPrcOperationRunning(const QUuid& id) override;
    void SetPrcOperationRunning(const QUuid& id, bool running) override;
    // ids and nodes are results as well: they receive the known processors even when the answer is
    // false, provided the processor list exists.
    bool IsAnyPrcFlagF(std::vector<QUuid>& ids, std::vector<SProcessorNode>& nodes) override;
    bool SetPrcFlagFOf(const QUuid& id, bool on) override;
    bool IsPrcFlagFOf(const QUuid& id) override;
    void SetPrcIntPair(int32_t first, int32_t second) override;
    bool GetPrcIntPair(int32_t& first, int32_t& second) override;
    void SetPrcIdListC(const std::vector<SPrcValuePair>& list) override;
    void GetPrcIdListC(std::vector<SPrcValuePair>& list) override;
    bool IsAppFlagG() override;
    bool SetAppFlagG(bool on) override;

    // The name of an edit for the undo and redo texts, translated; empty
    // outside 1 to 73.
    static QString GetCommandName(int32_t command);
    // Sends the differences to the current processor; every value record is
    // released before it returns. False when the device access failed or
    // the processor refused a command.
    bool SendDifferences(SDeviceCommandList& differences);
    // The fix-ups after an undo or redo: signal layers cut to the canvas,
    // 3D switched off when the canvas outgrew it.
    void FitSignalLayersToCanvas();
    // Called after FitSignalLayersToCanvas, and both after the model has moved, since they read
    // the canvas size that the undo or redo brought back.
    void Check3DCapacity();

public slots:
    // Kept for callers that connect to it; there is nothing to do.
    void RemoveLocalDetectNewSlot(QUuid id, unsigned int ip);

private:
    // Pass it the result of the model's setter, so that the value is stored before observers hear
    // of it.
    void NotifyWhen(bool changed, int eventCode);
};
