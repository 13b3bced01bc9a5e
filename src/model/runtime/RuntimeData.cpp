/*
 * Holds shared run-time state: two node selections, a group of flags and values, and one object
 * per processor. m_lock guards this state; selections and values are copied out under it, and
 * slower work goes on after it is released. A question about the current processor starts at the
 * selection in use, asks the processor list for the node's kind and ends in the per-processor map.
 * That map has to be filled through AddPrcRuntime before a lookup can find anything.
 */
#include "runtime/RuntimeData.h"

#include <algorithm>

#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "lock/GuardedField.h"
#include "runtime/PrcRuntimeData.h"

CRuntimeData::CRuntimeData(IPrcListData* prcList, IDevicesData* devices) : m_prcList(prcList), m_devices(devices) {}

// The per-processor objects go first; their workers are joined there.
CRuntimeData::~CRuntimeData() { RemoveAllPrcRuntime(); }

// Resolves the published pointer at each call and not in the constructor: CModelSingletons builds
// this object before the processor list, so g_pPrcListData is still null at that point. The result
// can be null, and the callers here check for it.
IPrcListData* CRuntimeData::PrcList() const { return m_prcList ? m_prcList : g_pPrcListData; }

// This template and the next two are private members, so it is enough to define them here, where
// they are instantiated.
template <class T>
T CRuntimeData::Read(const T& field)
{
    return tqmodel::ReadGuarded(m_lock, field);
}

template <class T>
void CRuntimeData::Store(T& field, const T& value)
{
    tqmodel::StoreGuarded(m_lock, field, value);
}

template <class T>
bool CRuntimeData::StoreIfChanged(T& field, const T& value)
{
    return tqmodel::StoreIfChangedGuarded(m_lock, field, value);
}

void CRuntimeData::AddPrcRuntime(const SUUID& id)
{
    CWriteLockGuard guard(&m_lock);
    // The check comes before make_unique, so a known id keeps its object and no spare one is built
    // and then destroyed under the lock.
    if (!m_prcRuntimes.count(id))
        m_prcRuntimes.emplace(id, std::make_unique<CPrcRuntimeData>(m_devices, this));
}

// The objects are taken out under the lock and destroyed after it is
// released: their destruction waits for their worker threads, and a worker
// that still reads the run-time data must not find it locked meanwhile.
void CRuntimeData::RemovePrcRuntime(const SUUID& id)
{
    std::unique_ptr<CPrcRuntimeData> removed;
    {
        CWriteLockGuard guard(&m_lock);
        auto found = m_prcRuntimes.find(id);
        if (found == m_prcRuntimes.end())
            return;
        removed = std::move(found->second);
        // The pointer has been moved out by now, so erasing the entry destroys no processor object
        // while the lock is held.
        m_prcRuntimes.erase(found);
    }
    removed.reset();
}

void CRuntimeData::RemoveAllPrcRuntime()
{
    std::map<SUUID, std::unique_ptr<CPrcRuntimeData>> removed;
    {
        CWriteLockGuard guard(&m_lock);
        // The swap empties the map in one step: lookups that follow return null while the old
        // objects live on in the local map until the lock is released.
        removed.swap(m_prcRuntimes);
    }
    removed.clear();
}

// Hands out a plain pointer that the map still owns. The lock covers only the lookup, so the
// pointer is good until the id is removed; an unknown id gives null.
IPrcRuntimeData* CRuntimeData::GetPrcRuntime(const SUUID& id)
{
    CReadLockGuard guard(&m_lock);
    auto found = m_prcRuntimes.find(id);
    return found != m_prcRuntimes.end() ? found->second.get() : nullptr;
}

// Without a current processor the lookup runs with SUUID(), which gives null unless an object was
// added under that very id.
IPrcRuntimeData* CRuntimeData::GetCurPrcRuntime() { return GetPrcRuntime(GetCurPrcID()); }

// With no current processor the index is dropped and the result is false.
bool CRuntimeData::SetCurPrcViewIndex(int32_t index)
{
    IPrcRuntimeData* current = GetCurPrcRuntime();
    return current ? current->SetViewIndex(index) : false;
}

// A result of 0 can also mean that there is no current processor.
int32_t CRuntimeData::GetCurPrcViewIndex()
{
    IPrcRuntimeData* current = GetCurPrcRuntime();
    return current ? current->GetViewIndex() : 0;
}

// The comparison respects order, so replacing {A, B} by {B, A} counts as a change and returns
// true. The mode is tested under the same lock as the write, so a mode switch cannot fall between
// the two.
bool CRuntimeData::SetSelectedNodes(const std::vector<SUUID>& ids)
{
    CWriteLockGuard guard(&m_lock);
    std::vector<SUUID>& target = m_networkMode ? m_networkSelection : m_localSelection;
    if (target == ids)
        return false;
    target = ids;
    return true;
}

// Writes the selection of the mode that is not in use; the choice mirrors the one in
// SetSelectedNodes.
bool CRuntimeData::SetOtherSelectedNodes(const std::vector<SUUID>& ids)
{
    CWriteLockGuard guard(&m_lock);
    std::vector<SUUID>& target = m_networkMode ? m_localSelection : m_networkSelection;
    if (target == ids)
        return false;
    target = ids;
    return true;
}

// Removes one occurrence at most. The network selection is searched first, whatever the mode, and
// the local one only if the id was not found there.
void CRuntimeData::RemoveSelectedNode(const SUUID& id)
{
    CWriteLockGuard guard(&m_lock);
    auto it = std::find(m_networkSelection.begin(), m_networkSelection.end(), id);
    if (it != m_networkSelection.end()) {
        m_networkSelection.erase(it);
        return;
    }
    it = std::find(m_localSelection.begin(), m_localSelection.end(), id);
    if (it != m_localSelection.end())
        m_localSelection.erase(it);
}

void CRuntimeData::GetSelectedNodes(std::vector<SUUID>& ids) { ids = CurrentSelection(); }

void CRuntimeData::GetSelectedNodesOf(std::vector<SUUID>& ids, bool network)
{
    CReadLockGuard guard(&m_lock);
    ids = network ? m_networkSelection : m_localSelection;
}

std::vector<SUUID> CRuntimeData::CurrentSelection()
{
    CReadLockGuard guard(&m_lock);
    return m_networkMode ? m_networkSelection : m_localSelection;
}

// The lock is released before the processor list is asked: its lock comes
// first in the lock order.
void CRuntimeData::GetSelectedPrcList(std::vector<SUUID>& ids)
{
    // Cleared first, so that a missing processor list leaves the caller with an empty result and
    // not with old ids.
    ids.clear();
    const std::vector<SUUID> selection = CurrentSelection();
    IPrcListData* list = PrcList();
    if (!list)
        return;
    std::vector<SUUID> result;
    auto add = [&result](const SUUID& id) {
        if (std::find(result.begin(), result.end(), id) == result.end())
            result.push_back(id);
    };
    // Ids keep the order in which they are first met: a group of P1 and P2, followed by P1 and P3,
    // gives P1, P2, P3.
    for (const SUUID& id : selection) {
        const int32_t kind = list->GetNodeKind(ToQUuid(id));
        if (kind == enProcAllNode) {
            std::vector<SProcessorNode> all;
            list->GetAllProcessors(all);
            // The node for all processors replaces what was gathered so far, and the break skips
            // the remaining nodes, as the full list covers them.
            result.clear();
            for (const SProcessorNode& n : all)
                result.push_back(ToGuid(n.id));
            break;
        }
        if (kind == enProcGroupNode) {
            std::vector<SProcessorNode> members;
            list->GetProcessorsOfGroup(ToQUuid(id), members);
            for (const SProcessorNode& n : members)
                add(ToGuid(n.id));
        } else if (kind == enProcessorNode) {
            add(id);
        }
    }
    ids = std::move(result);
}

// Gives an id only if exactly one node is selected and it is a processor; an empty selection, two
// nodes or a single group give SUUID(). The kind is asked about a copy of the selection, so the
// answer belongs to the moment of that copy.
SUUID CRuntimeData::GetCurPrcID()
{
    const std::vector<SUUID> selection = CurrentSelection();
    IPrcListData* list = PrcList();
    if (selection.size() != 1 || tq::IsNullGuid(selection[0]) || !list)
        return SUUID();
    return list->GetNodeKind(ToQUuid(selection[0])) == enProcessorNode ? selection[0] : SUUID();
}

// In the accessors below, setters built on StoreIfChanged return its result, while those built on
// Store report nothing.
bool CRuntimeData::GetNetworkMode() { return Read(m_networkMode); }
// Both selections stay as they are; the switch only decides which of them CurrentSelection and the
// selection setters use.
bool CRuntimeData::SetNetworkMode(bool network) { return StoreIfChanged(m_networkMode, network); }
uint64_t CRuntimeData::GetRuntimeValue() { return Read(m_runtimeValue); }
bool CRuntimeData::SetRuntimeValue(uint64_t value) { return StoreIfChanged(m_runtimeValue, value); }
bool CRuntimeData::GetRuntimeFlagA() { return Read(m_flagA); }
void CRuntimeData::SetRuntimeFlagA(bool on) { Store(m_flagA, on); }
bool CRuntimeData::GetRuntimeFlagB() { return Read(m_flagB); }
void CRuntimeData::SetRuntimeFlagB(bool on) { Store(m_flagB, on); }
bool CRuntimeData::IsDetecting() { return Read(m_detecting); }
void CRuntimeData::SetDetecting(bool on) { Store(m_detecting, on); }
bool CRuntimeData::IsModalDialogOpen() { return Read(m_modalDialogOpen); }
void CRuntimeData::SetModalDialogOpen(bool on) { Store(m_modalDialogOpen, on); }
bool CRuntimeData::GetRuntimeFlagC() { return Read(m_flagC); }
void CRuntimeData::SetRuntimeFlagC(bool on) { Store(m_flagC, on); }
bool CRuntimeData::GetRuntimeFlagD() { return Read(m_flagD); }
void CRuntimeData::SetRuntimeFlagD(bool on) { Store(m_flagD, on); }
bool CRuntimeData::GetRuntimeFlagE() { return Read(m_flagE); }
void CRuntimeData::SetRuntimeFlagE(bool on) { Store(m_flagE, on); }
bool CRuntimeData::GetRuntimeFlagF() { return Read(m_flagF); }
void CRuntimeData::SetRuntimeFlagF(bool on) { Store(m_flagF, on); }
std::u16string CRuntimeData::GetRuntimeTextA() { return Read(m_textA); }
void CRuntimeData::SetRuntimeTextA(const std::u16string& text) { Store(m_textA, text); }
void CRuntimeData::SetSelectedRcvList(const std::vector<SRcvCardKey>& cards) { Store(m_selectedRcvList, cards); }
void CRuntimeData::GetSelectedRcvList(std::vector<SRcvCardKey>& cards) { cards = Read(m_selectedRcvList); }
bool CRuntimeData::SetProgressInfo(const SProgressInfo& info) { return StoreIfChanged(m_progress, info); }
SProgressInfo CRuntimeData::GetProgressInfo() { return Read(m_progress); }
bool CRuntimeData::GetRuntimeFlagG() { return Read(m_flagG); }
bool CRuntimeData::SetRuntimeFlagG(bool on) { return StoreIfChanged(m_flagG, on); }
void CRuntimeData::SetRuntimeTextB(const std::u16string& text) { Store(m_textB, text); }
std::u16string CRuntimeData::GetRuntimeTextB() { return Read(m_textB); }
int32_t CRuntimeData::GetGroupCounter() { return Read(m_groupCounter); }
bool CRuntimeData::SetGroupCounter(int32_t counter) { return StoreIfChanged(m_groupCounter, counter); }
