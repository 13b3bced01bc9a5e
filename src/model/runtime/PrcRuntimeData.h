/*
 * Holds the state of a processor as plain fields that are copied in and out, a stack of view ids
 * with the selection lists that depend on its top, byte blocks per card, two optional workers, and
 * a list of device snapshots with an index into it. Getters and setters lock for themselves, while
 * the private helpers named Locked, Devices, Runtime and CurrentDevice do not. The history methods
 * find the live device through the registry and the run-time data at each call, so no device
 * pointer is cached here.
 */
#pragma once
// The run-time state of one processor; see IPrcRuntimeData. One object per
// processor, owned by the run-time data. Everything is guarded by the
// object's own lock; the edit history (PrcRuntimeHistory.cpp) reaches the
// device registry and the run-time data while it holds that lock, never the
// other way round.
#include <map>
#include <memory>

#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "lock/RWLock.h"

// A forward declaration is enough even for the Snapshot pointer, because the body of its deleter
// sits in PrcRuntimeHistory.cpp, where the device type is complete.
class IDeviceBase;
class IDevicesData;

class CPrcRuntimeData final : public IPrcRuntimeData {
public:
    // Most history entries a processor keeps.
    static constexpr int32_t kMaxHistory = 65;

    // The registry and the run-time data it reaches its devices through;
    // null means the published g_pDevicesData and g_pRuntimeData.
    explicit CPrcRuntimeData(IDevicesData* devices = nullptr, IRuntimeData* runtime = nullptr);
    // Stops and joins the worker threads, then releases the history.
    ~CPrcRuntimeData();
    // A copy would hold the same raw thread pointers, and both destructors would then join and
    // delete them.
    CPrcRuntimeData(const CPrcRuntimeData&) = delete;
    CPrcRuntimeData& operator=(const CPrcRuntimeData&) = delete;

    int32_t GetPrcValueA() override;
    bool SetPrcValueA(int32_t value) override;
    int32_t GetPrcValueB() override;
    bool SetPrcValueB(int32_t value) override;
    int32_t GetPrcValueC() override;
    bool SetPrcValueC(int32_t value) override;
    SUUID GetCurrentLayer() override;
    bool SetCurrentLayer(const SUUID& id) override;
    SCabinetParam GetCabinetParam() override;
    void SetCabinetParam(const SCabinetParam& param) override;
    int32_t GetPrcValueD() override;
    void SetPrcValueD(int32_t value) override;
    bool GetPrcFlagA() override;
    void SetPrcFlagA(bool on) override;
    void SetSubViewIndex(int32_t index) override;
    int32_t GetSubViewIndex() override;
    bool SetStatusText(const std::string& text) override;
    std::string GetStatusText() override;
    bool GetPrcFlagB() override;
    void SetPrcFlagB(bool on) override;
    bool GetPrcFlagC() override;
    bool SetPrcFlagC(bool on) override;
    void GetPrcItemList(std::vector<SSignalMask>& out) override;
    void SetPrcItemList(const std::vector<SSignalMask>& items) override;
    void GetPrcValueList(std::vector<int64_t>& out) override;
    void SetPrcValueList(const std::vector<int64_t>& values) override;
    int32_t GetPrcValueE() override;
    void SetPrcValueE(int32_t value) override;
    SDeviceCommandList GetUndoDifferences() override;
    SDeviceCommandList GetRedoDifferences() override;
    bool Undo() override;
    bool Redo() override;
    bool AddHistoryForCurrent(int32_t command) override;
    bool AddHistory(const SUUID& processorId, int32_t command) override;
    bool CanUndo() override;
    bool CanRedo() override;
    int32_t GetUndoCommand() override;
    int32_t GetRedoCommand() override;
    void ClearHistory() override;
    int32_t GetHistoryCount() override;
    SPrcTextFlags* GetPrcTextFlags() override;
    std::u16string GetPrcTextA() override;
    void SetPrcTextA(const std::u16string& text) override;
    bool GetPrcFlagD() override;
    void SetPrcFlagD(bool on) override;
    void PushViewId(int32_t id) override;
    int32_t PopViewId() override;
    bool IsAtFirstViewId() override;
    void ClearViewIds() override;
    int32_t GetCurrentViewId() override;
    bool SetViewIndex(int32_t index) override;
    int32_t GetViewIndex() override;
    void SetMarkedId(int32_t id, bool on) override;
    bool IsMarkedId(int32_t id) override;
    std::vector<int32_t> GetMarkedIds() override;
    void SetViewSelection(const std::vector<int32_t>& ids) override;
    std::vector<int32_t> GetViewSelection() override;
    void SetPrcValueF(int32_t value) override;
    int32_t GetPrcValueF() override;
    void SetPrcValueG(int32_t value) override;
    int32_t GetPrcValueG() override;
    bool GetPrcFlagE() override;
    bool SetPrcFlagE(bool on) override;
    SNewProjectParam GetProjectRecord() override;
    void SetProjectRecord(const SNewProjectParam& record) override;
    void CheckCurrentLayer(const SUUID& processorId) override;
    void StoreCardBuffer(const SRcvCardKey& card, const uint8_t* bytes, uint64_t length) override;
    SharedBytes GetCardBuffer(const SRcvCardKey& card) override;
    uint64_t GetCardBufferLength(const SRcvCardKey& card) override;
    void SetSelectedItem(const SSignalMask& item) override;
    SSignalMask GetSelectedItem() override;
    void SetActiveItem(const SSignalMask& item) override;
    SSignalMask GetActiveItem() override;
    bool SetSelectedItemList(const std::vector<SUUID>& ids) override;
    int32_t GetSelectedItemList(std::vector<SUUID>& out) override;
    bool NeedsWorkerThread() override;
    void SetWorkerThread(QThread* thread, IPrcWorker* worker) override;
    void InvokeWorker() override;
    void SetPrcTextB(const std::string& text) override;
    std::string GetPrcTextB() override;
    void SetSecondWorkerThread(QThread* thread, IPrcWorker* worker) override;
    void InvokeSecondWorker() override;
    bool SetPrcProgressInfo(const SProgressInfo& info) override;
    SProgressInfo GetPrcProgressInfo() override;
    bool GetPrcFlagF() override;
    bool SetPrcFlagF(bool on) override;
    void SetPrcValuePair(int32_t first, int32_t second) override;
    bool GetPrcValuePair(int32_t& first, int32_t& second) override;
    void SetPrcPairList(const std::vector<SPrcValuePair>& pairs) override;
    void GetPrcPairList(std::vector<SPrcValuePair>& out) override;
    bool SetPrcFlagG(bool on) override;
    bool GetPrcFlagG() override;

    // The history's index (-1 while it is empty), for tests and checks.
    int32_t GetHistoryIndex();

private:
    // Lets a unique_ptr free a device through its own Release instead of a plain delete, so a
    // snapshot goes away with its history entry or on an early return.
    struct SnapshotRelease {
        void operator()(IDeviceBase* device) const;
    };
    using Snapshot = std::unique_ptr<IDeviceBase, SnapshotRelease>;
    // One recorded state: the snapshot shows the device after the edit, and command is the code of
    // the edit that led to it. Undoing an edit therefore reports the command of the current entry
    // but restores the snapshot of the one before.
    struct HistoryEntry {
        int32_t command = 0;
        // Not null in a stored entry, since AddHistory gives up before storing when no device
        // could be created; Step and DifferencesTo rely on this.
        Snapshot snapshot;
    };
    // A thread and the worker to stop and wake with it. StopWorker acts only when both pointers
    // are set and clears both afterwards, so a second call does nothing.
    struct WorkerPair {
        QThread* thread = nullptr;
        IPrcWorker* worker = nullptr;
    };

    template <class T>
    T Read(const T& field);
    template <class T>
    void Store(T& field, const T& value);
    template <class T>
    bool StoreIfChanged(T& field, const T& value);
    // Needs m_lock held by the caller.
    int32_t CurrentViewIdLocked() const;
    IDevicesData* Devices() const;
    IRuntimeData* Runtime() const;
    // The live device of the current processor, or null.
    IDeviceBase* CurrentDevice(SUUID* id = nullptr) const;
    // Moves the index by direction, -1 for undo and +1 for redo, and copies that snapshot into the
    // live device. It takes m_lock itself, so it must not be called with the lock held.
    bool Step(int32_t direction);
    // Compares the live device with the snapshot offset steps from the index, without moving
    // either.
    SDeviceCommandList DifferencesTo(int32_t offset);
    static void StopWorker(WorkerPair& pair);

    // Neither pointer is owned; both objects must outlive their use by this one.
    IDevicesData* m_devices;
    IRuntimeData* m_runtime;
    CRWLock m_lock;

    int32_t m_valueA = 0;
    int32_t m_valueB = 0;
    int32_t m_valueC = -1;
    SUUID m_currentLayer;
    SCabinetParam m_cabinetParam;
    bool m_flagB = false;
    bool m_flagC = false;
    bool m_flagA = false;
    std::vector<SSignalMask> m_itemList;
    std::vector<int64_t> m_valueList;
    // A pair that was never set reads as -1 and -1; GetPrcValuePair returns true either way, so
    // its result does not tell the two cases apart.
    int32_t m_valuePairSecond = -1;
    int32_t m_valuePairFirst = -1;
    std::vector<SPrcValuePair> m_pairList;
    int32_t m_valueE = 2;
    int32_t m_valueF = 3;
    int32_t m_valueG = 0;
    bool m_flagE = false;
    SPrcTextFlags m_textFlags;
    std::u16string m_textA;
    bool m_flagD = false;
    int32_t m_viewIndex = 0;
    // The last element is the current view. Ids are unique, because PushViewId skips one that is
    // already present.
    std::vector<int32_t> m_viewStack;
    // Serves the views other than 32 and 34. SetViewSelection builds it from the marked ids plus
    // the ids passed in, so it is a result of both and not a plain copy.
    std::vector<int32_t> m_viewSelection;
    std::vector<int32_t> m_markedIds;
    // Starts as 18 and is replaced as a whole by SetViewSelection while view 32 is on top.
    std::vector<int32_t> m_viewSelection32{18};
    std::vector<int32_t> m_viewSelection34{20};
    SNewProjectParam m_projectRecord;
    // Blocks are replaced, not edited, so a reader can go on using an earlier one without the
    // lock. Entries are added or replaced but not removed while the object lives.
    std::map<SRcvCardKey, SharedBytes> m_cardBuffers;
    SSignalMask m_selectedItem{0, 0, 0, 0, -1};
    SSignalMask m_activeItem{0, 0, 0, 0, -1};
    std::vector<SUUID> m_selectedItemList;
    int32_t m_subViewIndex = 1;
    std::string m_statusText;
    std::string m_textB;
    // Kept apart from m_worker so that the answer of NeedsWorkerThread depends on whether
    // SetWorkerThread was called, not on the pointers it was given.
    bool m_workerHandedIn = false;
    WorkerPair m_worker;
    WorkerPair m_secondWorker;
    SProgressInfo m_progress;
    bool m_flagF = false;
    bool m_flagG = false;
    std::vector<HistoryEntry> m_history;
    // Entry that matches the state last recorded or restored: -1 for an empty history, otherwise
    // from 0 to size - 1. Entries after it are the redo steps; with three entries and one undo it
    // is 1, and entry 2 can be redone.
    int32_t m_historyIndex = -1;
    int32_t m_valueD = -1;
};
