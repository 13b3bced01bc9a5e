/*
 * Keeps the selection, flags, texts and progress behind one lock and owns the per-processor
 * objects in a map keyed by processor id. Getters return copies or fill the caller's vector, so no
 * reference to a guarded field leaves the class. The exceptions are GetPrcRuntime and
 * GetCurPrcRuntime, which lend out pointers to objects the map owns. The "current" processor is
 * not stored but worked out from the selection at each call.
 */
#pragma once
// The run-time data behind g_pRuntimeData, with one run-time object per
// processor (its view state and edit history).
#include <map>
#include <memory>

#include "VelmoraTQModel/IRuntimeData.h"
#include "lock/RWLock.h"

class IDevicesData;
class IPrcListData;
class CPrcRuntimeData;

class CRuntimeData final : public IRuntimeData {
public:
    // The processor list answers node kinds and the processors of the tree
    // in use, the registry holds the devices the per-processor histories
    // snapshot; null means the published g_pPrcListData and g_pDevicesData.
    explicit CRuntimeData(IPrcListData* prcList = nullptr, IDevicesData* devices = nullptr);
    // Removes the per-processor objects explicitly. Left to member destruction, the fields
    // declared after m_prcRuntimes would be gone first, while the workers might still read them.
    ~CRuntimeData();
    CRuntimeData(const CRuntimeData&) = delete;
    CRuntimeData& operator=(const CRuntimeData&) = delete;

    void AddPrcRuntime(const SUUID& id) override;
    void RemovePrcRuntime(const SUUID& id) override;
    void RemoveAllPrcRuntime() override;
    bool SetSelectedNodes(const std::vector<SUUID>& ids) override;
    bool SetOtherSelectedNodes(const std::vector<SUUID>& ids) override;
    void RemoveSelectedNode(const SUUID& id) override;
    void GetSelectedNodes(std::vector<SUUID>& ids) override;
    void GetSelectedNodesOf(std::vector<SUUID>& ids, bool network) override;
    void GetSelectedPrcList(std::vector<SUUID>& ids) override;
    SUUID GetCurPrcID() override;
    // The pointer is borrowed: do not delete it, and do not use it after the id has been removed.
    IPrcRuntimeData* GetPrcRuntime(const SUUID& id) override;
    IPrcRuntimeData* GetCurPrcRuntime() override;
    bool GetNetworkMode() override;
    bool SetNetworkMode(bool network) override;
    uint64_t GetRuntimeValue() override;
    bool SetRuntimeValue(uint64_t value) override;
    bool GetRuntimeFlagA() override;
    void SetRuntimeFlagA(bool on) override;
    bool GetRuntimeFlagB() override;
    void SetRuntimeFlagB(bool on) override;
    bool IsDetecting() override;
    void SetDetecting(bool on) override;
    bool IsModalDialogOpen() override;
    void SetModalDialogOpen(bool on) override;
    bool GetRuntimeFlagC() override;
    void SetRuntimeFlagC(bool on) override;
    bool GetRuntimeFlagD() override;
    void SetRuntimeFlagD(bool on) override;
    bool GetRuntimeFlagE() override;
    void SetRuntimeFlagE(bool on) override;
    bool GetRuntimeFlagF() override;
    void SetRuntimeFlagF(bool on) override;
    std::u16string GetRuntimeTextA() override;
    void SetRuntimeTextA(const std::u16string& text) override;
    bool SetCurPrcViewIndex(int32_t index) override;
    int32_t GetCurPrcViewIndex() override;
    void SetSelectedRcvList(const std::vector<SRcvCardKey>& cards) override;
    void GetSelectedRcvList(std::vector<SRcvCardKey>& cards) override;
    bool SetProgressInfo(const SProgressInfo& info) override;
    SProgressInfo GetProgressInfo() override;
    bool GetRuntimeFlagG() override;
    bool SetRuntimeFlagG(bool on) override;
    void SetRuntimeTextB(const std::u16string& text) override;
    std::u16string GetRuntimeTextB() override;
    int32_t GetGroupCounter() override;
    bool SetGroupCounter(int32_t counter) override;

private:
    // Returns by value, so the caller holds a copy that later writes do not touch.
    template <class T>
    T Read(const T& field);
    template <class T>
    void Store(T& field, const T& value);
    template <class T>
    bool StoreIfChanged(T& field, const T& value);
    // A copy of the selection for the mode in use, taken under the read lock; mode and list are
    // read together, so they match.
    std::vector<SUUID> CurrentSelection();
    IPrcListData* PrcList() const;

    // Guards the fields below except m_prcList and m_devices, which are set in the constructor and
    // not reassigned. It is not mutable, which is why the getters are not const.
    CRWLock m_lock;
    // Not owned; null makes PrcList fall back to the published pointer.
    IPrcListData* m_prcList;
    IDevicesData* m_devices;
    // Sole owner of the objects. Entries are taken out under m_lock but destroyed after it is
    // released.
    std::map<SUUID, std::unique_ptr<CPrcRuntimeData>> m_prcRuntimes;
    // Both selections are kept side by side; m_networkMode picks the one in use.
    std::vector<SUUID> m_localSelection;
    std::vector<SUUID> m_networkSelection;
    bool m_networkMode = false;
    uint64_t m_runtimeValue = 0;
    bool m_flagA = false;
    bool m_flagB = true;
    bool m_flagC = false;
    bool m_flagD = true;
    bool m_flagE = false;
    bool m_flagF = false;
    std::u16string m_textA;
    std::vector<SRcvCardKey> m_selectedRcvList;
    std::u16string m_textB;
    SProgressInfo m_progress;
    bool m_detecting = false;
    bool m_modalDialogOpen = false;
    bool m_flagG = false;
    // Starts at 1, unlike the other numbers here.
    int32_t m_groupCounter = 1;
};
