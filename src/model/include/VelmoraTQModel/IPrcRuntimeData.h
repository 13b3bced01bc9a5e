#pragma once
// The run-time state of one processor, never saved: what the user works on
// (current layer, selected and active input items, view stack and the
// selections per view), a working cabinet-type and project record, bytes
// kept per receiving card, the processor's progress record, values and flags
// the control layer stores and reads back, two optional worker pairs, and
// the undo/redo history of the processor's device. The order of the
// operations is the contract with the control library.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraTQModel/CabinetRecords.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/ModelTypes.h"
#include "VelmoraTQModel/ProjectRecords.h"
#include "VelmoraTQModel/SDeviceCommand.h"
#include "VelmoraTQModel/SharedBytes.h"

class QThread;

// A worker of the control layer's making, handed in with its thread. The
// run-time object stops it when the processor goes and wakes it on request.
class IPrcWorker {
public:
    virtual void Stop() = 0;
    virtual void Wake() = 0;

protected:
    ~IPrcWorker() = default;
};

// Two 32-bit values kept and returned as a pair.
struct SPrcValuePair {
    int32_t first = 0;
    int32_t second = 0;
};
static_assert(sizeof(SPrcValuePair) == 8, "a pair-list entry is 8 bytes");

// One of the five flag-and-text entries handed out by GetPrcTextFlags.
struct SPrcTextFlag {
    bool flag = false;
    std::u16string text;
};
using SPrcTextFlags = std::array<SPrcTextFlag, 5>;

// Largest byte block kept for one receiving card (8 MiB).
constexpr uint64_t kMaxCardBufferBytes = 8388608;

class IPrcRuntimeData {
public:
    virtual int32_t GetPrcValueA() = 0;
    virtual bool SetPrcValueA(int32_t value) = 0;
    virtual int32_t GetPrcValueB() = 0;
    virtual bool SetPrcValueB(int32_t value) = 0;
    virtual int32_t GetPrcValueC() = 0;
    virtual bool SetPrcValueC(int32_t value) = 0;
    virtual SUUID GetCurrentLayer() = 0;
    // False for the null id or the id already current.
    virtual bool SetCurrentLayer(const SUUID& id) = 0;
    virtual SCabinetParam GetCabinetParam() = 0;
    virtual void SetCabinetParam(const SCabinetParam& param) = 0;
    virtual int32_t GetPrcValueD() = 0;
    virtual void SetPrcValueD(int32_t value) = 0;
    virtual bool GetPrcFlagA() = 0;
    virtual void SetPrcFlagA(bool on) = 0;
    virtual void SetSubViewIndex(int32_t index) = 0;
    virtual int32_t GetSubViewIndex() = 0;
    virtual bool SetStatusText(const std::string& text) = 0;
    virtual std::string GetStatusText() = 0;
    virtual bool GetPrcFlagB() = 0;
    virtual void SetPrcFlagB(bool on) = 0;
    virtual bool GetPrcFlagC() = 0;
    virtual bool SetPrcFlagC(bool on) = 0;
    virtual void GetPrcItemList(std::vector<SSignalMask>& out) = 0;
    virtual void SetPrcItemList(const std::vector<SSignalMask>& items) = 0;
    virtual void GetPrcValueList(std::vector<int64_t>& out) = 0;
    virtual void SetPrcValueList(const std::vector<int64_t>& values) = 0;
    virtual int32_t GetPrcValueE() = 0;
    virtual void SetPrcValueE(int32_t value) = 0;
    // Edit history: the commands that turn the live device into the state
    // undo (redo) would restore.
    virtual SDeviceCommandList GetUndoDifferences() = 0;
    virtual SDeviceCommandList GetRedoDifferences() = 0;
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    virtual bool AddHistoryForCurrent(int32_t command) = 0;
    virtual bool AddHistory(const SUUID& processorId, int32_t command) = 0;
    virtual bool CanUndo() = 0;
    virtual bool CanRedo() = 0;
    virtual int32_t GetUndoCommand() = 0;
    virtual int32_t GetRedoCommand() = 0;
    virtual void ClearHistory() = 0;
    virtual int32_t GetHistoryCount() = 0;
    // Borrowed; read and written without the object's lock.
    virtual SPrcTextFlags* GetPrcTextFlags() = 0;
    virtual std::u16string GetPrcTextA() = 0;
    virtual void SetPrcTextA(const std::u16string& text) = 0;
    virtual bool GetPrcFlagD() = 0;
    virtual void SetPrcFlagD(bool on) = 0;
    // View stack: ids without duplicates; popping an empty stack gives 29,
    // the current view of an empty stack is 40.
    virtual void PushViewId(int32_t id) = 0;
    virtual int32_t PopViewId() = 0;
    virtual bool IsAtFirstViewId() = 0;
    virtual void ClearViewIds() = 0;
    virtual int32_t GetCurrentViewId() = 0;
    virtual bool SetViewIndex(int32_t index) = 0;
    virtual int32_t GetViewIndex() = 0;
    virtual void SetMarkedId(int32_t id, bool on) = 0;
    virtual bool IsMarkedId(int32_t id) = 0;
    virtual std::vector<int32_t> GetMarkedIds() = 0;
    virtual void SetViewSelection(const std::vector<int32_t>& ids) = 0;
    virtual std::vector<int32_t> GetViewSelection() = 0;
    virtual void SetPrcValueF(int32_t value) = 0;
    virtual int32_t GetPrcValueF() = 0;
    virtual void SetPrcValueG(int32_t value) = 0;
    virtual int32_t GetPrcValueG() = 0;
    virtual bool GetPrcFlagE() = 0;
    virtual bool SetPrcFlagE(bool on) = 0;
    virtual SNewProjectParam GetProjectRecord() = 0;
    virtual void SetProjectRecord(const SNewProjectParam& record) = 0;
    // Makes the current layer one of the processor's layout layers.
    virtual void CheckCurrentLayer(const SUUID& processorId) = 0;
    // Keeps a copy of the bytes for the card; more than kMaxCardBufferBytes,
    // or a null pointer with a length, is refused and keeps what was there.
    virtual void StoreCardBuffer(const SRcvCardKey& card, const uint8_t* bytes, uint64_t length) = 0;
    // The card's bytes as last stored, shared and read-only (a later store
    // does not touch them); null for a card without bytes.
    virtual SharedBytes GetCardBuffer(const SRcvCardKey& card) = 0;
    virtual uint64_t GetCardBufferLength(const SRcvCardKey& card) = 0;
    virtual void SetSelectedItem(const SSignalMask& item) = 0;
    virtual SSignalMask GetSelectedItem() = 0;
    virtual void SetActiveItem(const SSignalMask& item) = 0;
    virtual SSignalMask GetActiveItem() = 0;
    virtual bool SetSelectedItemList(const std::vector<SUUID>& ids) = 0;
    virtual int32_t GetSelectedItemList(std::vector<SUUID>& out) = 0;
    virtual bool NeedsWorkerThread() = 0;
    virtual void SetWorkerThread(QThread* thread, IPrcWorker* worker) = 0;
    virtual void InvokeWorker() = 0;
    virtual void SetPrcTextB(const std::string& text) = 0;
    virtual std::string GetPrcTextB() = 0;
    virtual void SetSecondWorkerThread(QThread* thread, IPrcWorker* worker) = 0;
    virtual void InvokeSecondWorker() = 0;
    virtual bool SetPrcProgressInfo(const SProgressInfo& info) = 0;
    virtual SProgressInfo GetPrcProgressInfo() = 0;
    virtual bool GetPrcFlagF() = 0;
    virtual bool SetPrcFlagF(bool on) = 0;
    virtual void SetPrcValuePair(int32_t first, int32_t second) = 0;
    virtual bool GetPrcValuePair(int32_t& first, int32_t& second) = 0;
    virtual void SetPrcPairList(const std::vector<SPrcValuePair>& pairs) = 0;
    virtual void GetPrcPairList(std::vector<SPrcValuePair>& out) = 0;
    virtual bool SetPrcFlagG(bool on) = 0;
    virtual bool GetPrcFlagG() = 0;

protected:
    ~IPrcRuntimeData() = default;
};
