#pragma once
// The state of the running program that belongs to no processor and is
// never saved: the processor-list selections (and from them the current
// processor), run-time flags, the selected receiving cards, the global
// progress record and one run-time object per processor. The order of the
// operations is the contract with the control library.
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraTQModel/ModelTypes.h"

class IPrcRuntimeData;

// The global progress record: type, state, value.
struct SProgressInfo {
    int32_t type = 0;
    int32_t state = 0;
    int32_t value = 0;
};

inline bool operator==(const SProgressInfo& a, const SProgressInfo& b)
{
    return a.type == b.type && a.state == b.state && a.value == b.value;
}
inline bool operator!=(const SProgressInfo& a, const SProgressInfo& b) { return !(a == b); }

class IRuntimeData {
public:
    virtual void AddPrcRuntime(const SUUID& id) = 0;
    virtual void RemovePrcRuntime(const SUUID& id) = 0;
    virtual void RemoveAllPrcRuntime() = 0;
    // Replaces the selection of the tree in use (of the other tree); true
    // when it changed (the same ids in another order count as a change).
    virtual bool SetSelectedNodes(const std::vector<SUUID>& ids) = 0;
    virtual bool SetOtherSelectedNodes(const std::vector<SUUID>& ids) = 0;
    virtual void RemoveSelectedNode(const SUUID& id) = 0;
    virtual void GetSelectedNodes(std::vector<SUUID>& ids) = 0;
    virtual void GetSelectedNodesOf(std::vector<SUUID>& ids, bool network) = 0;
    // The selected processors, groups and the root expanded.
    virtual void GetSelectedPrcList(std::vector<SUUID>& ids) = 0;
    // The one selected processor, or the null id.
    virtual SUUID GetCurPrcID() = 0;
    virtual IPrcRuntimeData* GetPrcRuntime(const SUUID& id) = 0;
    virtual IPrcRuntimeData* GetCurPrcRuntime() = 0;
    virtual bool GetNetworkMode() = 0;
    virtual bool SetNetworkMode(bool network) = 0;
    virtual uint64_t GetRuntimeValue() = 0;
    virtual bool SetRuntimeValue(uint64_t value) = 0;
    virtual bool GetRuntimeFlagA() = 0;
    virtual void SetRuntimeFlagA(bool on) = 0;
    virtual bool GetRuntimeFlagB() = 0;
    virtual void SetRuntimeFlagB(bool on) = 0;
    virtual bool IsDetecting() = 0;
    virtual void SetDetecting(bool on) = 0;
    virtual bool IsModalDialogOpen() = 0;
    virtual void SetModalDialogOpen(bool on) = 0;
    virtual bool GetRuntimeFlagC() = 0;
    virtual void SetRuntimeFlagC(bool on) = 0;
    virtual bool GetRuntimeFlagD() = 0;
    virtual void SetRuntimeFlagD(bool on) = 0;
    virtual bool GetRuntimeFlagE() = 0;
    virtual void SetRuntimeFlagE(bool on) = 0;
    virtual bool GetRuntimeFlagF() = 0;
    virtual void SetRuntimeFlagF(bool on) = 0;
    virtual std::u16string GetRuntimeTextA() = 0;
    virtual void SetRuntimeTextA(const std::u16string& text) = 0;
    virtual bool SetCurPrcViewIndex(int32_t index) = 0;
    virtual int32_t GetCurPrcViewIndex() = 0;
    virtual void SetSelectedRcvList(const std::vector<SRcvCardKey>& cards) = 0;
    virtual void GetSelectedRcvList(std::vector<SRcvCardKey>& cards) = 0;
    virtual bool SetProgressInfo(const SProgressInfo& info) = 0;
    virtual SProgressInfo GetProgressInfo() = 0;
    virtual bool GetRuntimeFlagG() = 0;
    virtual bool SetRuntimeFlagG(bool on) = 0;
    virtual void SetRuntimeTextB(const std::u16string& text) = 0;
    virtual std::u16string GetRuntimeTextB() = 0;
    virtual int32_t GetGroupCounter() = 0;
    virtual bool SetGroupCounter(int32_t counter) = 0;

protected:
    ~IRuntimeData() = default;
};
