/*
 * Implements the per-processor state apart from the undo history. Plain fields go through Read,
 * Store and StoreIfChanged, which pass m_lock to the guarded helpers; state made of several parts,
 * such as the view stack, the marked ids and the worker pairs, is changed under one lock guard for
 * the whole step. The id on top of the view stack decides which selection list is read or written.
 * Card buffers are shared as immutable blocks, so readers get a pointer and not a copy.
 */
#include "runtime/PrcRuntimeData.h"

#include <algorithm>

#include <QThread>

#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "lock/GuardedField.h"

namespace {

// The two differ on an empty stack: popping answers 29, while asking for the current view answers
// 40.
constexpr int32_t kEmptyStackPop = 29;
constexpr int32_t kEmptyStackView = 40;
// Views with a selection list of their own; under either of them GetMarkedIds reports nothing.
constexpr int32_t kView32 = 32;
constexpr int32_t kView34 = 34;

bool Contains(const std::vector<int32_t>& list, int32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

} // namespace

CPrcRuntimeData::CPrcRuntimeData(IDevicesData* devices, IRuntimeData* runtime) : m_devices(devices), m_runtime(runtime)
{
}

CPrcRuntimeData::~CPrcRuntimeData()
{
    // Both threads must have ended before the members are destroyed, because a running worker may
    // still call back into this object.
    StopWorker(m_worker);
    StopWorker(m_secondWorker);
    ClearHistory();
}

// Takes no lock: wait() blocks until the thread has ended, and a worker calling back into this
// object may need m_lock to get there. A pair that lacks either pointer is left alone.
void CPrcRuntimeData::StopWorker(WorkerPair& pair)
{
    if (!pair.thread || !pair.worker)
        return;
    // Stop comes first because quit() only ends the thread's event loop and cannot interrupt work
    // in progress. wait() has no time limit, so the worker has to return before destruction can go
    // on.
    pair.worker->Stop();
    pair.thread->quit();
    pair.thread->wait();
    // Qt does not allow a running QThread to be deleted, hence the wait() before it. The worker is
    // not deleted here, its pointer is only cleared.
    delete pair.thread;
    pair.thread = nullptr;
    pair.worker = nullptr;
}

// The globals are read at each call, so an object built before they are published still finds them
// later. Either result may be null, and the callers check for it.
IDevicesData* CPrcRuntimeData::Devices() const { return m_devices ? m_devices : g_pDevicesData; }
IRuntimeData* CPrcRuntimeData::Runtime() const { return m_runtime ? m_runtime : g_pRuntimeData; }

// Returns a copy, so the caller holds no reference into guarded state. The three templates are
// defined here and not in the header, so they serve the calls in this source file; the history
// code takes lock guards instead.
template <class T>
T CPrcRuntimeData::Read(const T& field)
{
    return tqmodel::ReadGuarded(m_lock, field);
}

template <class T>
void CPrcRuntimeData::Store(T& field, const T& value)
{
    tqmodel::StoreGuarded(m_lock, field, value);
}

template <class T>
bool CPrcRuntimeData::StoreIfChanged(T& field, const T& value)
{
    return tqmodel::StoreIfChangedGuarded(m_lock, field, value);
}

int32_t CPrcRuntimeData::GetPrcValueA() { return Read(m_valueA); }
bool CPrcRuntimeData::SetPrcValueA(int32_t value) { return StoreIfChanged(m_valueA, value); }
int32_t CPrcRuntimeData::GetPrcValueB() { return Read(m_valueB); }
bool CPrcRuntimeData::SetPrcValueB(int32_t value) { return StoreIfChanged(m_valueB, value); }
int32_t CPrcRuntimeData::GetPrcValueC() { return Read(m_valueC); }
bool CPrcRuntimeData::SetPrcValueC(int32_t value) { return StoreIfChanged(m_valueC, value); }
SUUID CPrcRuntimeData::GetCurrentLayer() { return Read(m_currentLayer); }

// A null id is refused before the lock is taken and leaves the current layer as it was.
bool CPrcRuntimeData::SetCurrentLayer(const SUUID& id)
{
    if (tq::IsNullGuid(id))
        return false;
    return StoreIfChanged(m_currentLayer, id);
}

SCabinetParam CPrcRuntimeData::GetCabinetParam() { return Read(m_cabinetParam); }
void CPrcRuntimeData::SetCabinetParam(const SCabinetParam& param) { Store(m_cabinetParam, param); }
int32_t CPrcRuntimeData::GetPrcValueD() { return Read(m_valueD); }
void CPrcRuntimeData::SetPrcValueD(int32_t value) { Store(m_valueD, value); }
bool CPrcRuntimeData::GetPrcFlagA() { return Read(m_flagA); }
void CPrcRuntimeData::SetPrcFlagA(bool on) { Store(m_flagA, on); }
void CPrcRuntimeData::SetSubViewIndex(int32_t index) { Store(m_subViewIndex, index); }
int32_t CPrcRuntimeData::GetSubViewIndex() { return Read(m_subViewIndex); }
bool CPrcRuntimeData::SetStatusText(const std::string& text) { return StoreIfChanged(m_statusText, text); }
std::string CPrcRuntimeData::GetStatusText() { return Read(m_statusText); }
bool CPrcRuntimeData::GetPrcFlagB() { return Read(m_flagB); }
void CPrcRuntimeData::SetPrcFlagB(bool on) { Store(m_flagB, on); }
bool CPrcRuntimeData::GetPrcFlagC() { return Read(m_flagC); }
bool CPrcRuntimeData::SetPrcFlagC(bool on) { return StoreIfChanged(m_flagC, on); }
void CPrcRuntimeData::GetPrcItemList(std::vector<SSignalMask>& out) { out = Read(m_itemList); }
void CPrcRuntimeData::SetPrcItemList(const std::vector<SSignalMask>& items) { Store(m_itemList, items); }
void CPrcRuntimeData::GetPrcValueList(std::vector<int64_t>& out) { out = Read(m_valueList); }
void CPrcRuntimeData::SetPrcValueList(const std::vector<int64_t>& values) { Store(m_valueList, values); }
int32_t CPrcRuntimeData::GetPrcValueE() { return Read(m_valueE); }
void CPrcRuntimeData::SetPrcValueE(int32_t value) { Store(m_valueE, value); }

SPrcTextFlags* CPrcRuntimeData::GetPrcTextFlags()
{
    CReadLockGuard guard(&m_lock);
    return &m_textFlags;
}

std::u16string CPrcRuntimeData::GetPrcTextA() { return Read(m_textA); }
void CPrcRuntimeData::SetPrcTextA(const std::u16string& text) { Store(m_textA, text); }
bool CPrcRuntimeData::GetPrcFlagD() { return Read(m_flagD); }
void CPrcRuntimeData::SetPrcFlagD(bool on) { Store(m_flagD, on); }

// An id already anywhere on the stack is neither pushed again nor moved to the top: with 5, 7 on
// the stack, pushing 5 leaves 7 as the current view.
void CPrcRuntimeData::PushViewId(int32_t id)
{
    CWriteLockGuard guard(&m_lock);
    if (!Contains(m_viewStack, id))
        m_viewStack.push_back(id);
}

// Returns the id that is current after the pop, not the one removed: 5, 7 gives 5, and the next
// pop empties the stack and gives 29.
int32_t CPrcRuntimeData::PopViewId()
{
    CWriteLockGuard guard(&m_lock);
    if (m_viewStack.empty())
        return kEmptyStackPop;
    m_viewStack.pop_back();
    return m_viewStack.empty() ? kEmptyStackPop : m_viewStack.back();
}

// True for an empty stack as well as for a single id.
bool CPrcRuntimeData::IsAtFirstViewId()
{
    CReadLockGuard guard(&m_lock);
    return m_viewStack.size() < 2;
}

void CPrcRuntimeData::ClearViewIds()
{
    CWriteLockGuard guard(&m_lock);
    m_viewStack.clear();
}

// The caller must already hold m_lock, for reading or writing. Guarded methods use this instead of
// GetCurrentViewId, which would take the lock a second time.
int32_t CPrcRuntimeData::CurrentViewIdLocked() const
{
    return m_viewStack.empty() ? kEmptyStackView : m_viewStack.back();
}

int32_t CPrcRuntimeData::GetCurrentViewId()
{
    CReadLockGuard guard(&m_lock);
    return CurrentViewIdLocked();
}

bool CPrcRuntimeData::SetViewIndex(int32_t index) { return StoreIfChanged(m_viewIndex, index); }
int32_t CPrcRuntimeData::GetViewIndex() { return Read(m_viewIndex); }

// Keeps the marked ids free of duplicates and in the order they were marked; marking twice or
// unmarking an unknown id changes nothing. A selection already stored does not follow the change
// until the next SetViewSelection.
void CPrcRuntimeData::SetMarkedId(int32_t id, bool on)
{
    CWriteLockGuard guard(&m_lock);
    auto found = std::find(m_markedIds.begin(), m_markedIds.end(), id);
    if (on && found == m_markedIds.end())
        m_markedIds.push_back(id);
    else if (!on && found != m_markedIds.end())
        m_markedIds.erase(found);
}

bool CPrcRuntimeData::IsMarkedId(int32_t id)
{
    CReadLockGuard guard(&m_lock);
    return Contains(m_markedIds, id);
}

// Under views 32 and 34 the answer is empty although the marks are kept: IsMarkedId still reports
// them, and they show up here again once another view is on top.
std::vector<int32_t> CPrcRuntimeData::GetMarkedIds()
{
    CReadLockGuard guard(&m_lock);
    const int32_t view = CurrentViewIdLocked();
    if (view == kView32 || view == kView34)
        return {};
    return m_markedIds;
}

// The view on top picks the target: 34 ignores the call, 32 takes ids exactly as given, and every
// other view stores the marked ids followed by the ids that are not marked.
void CPrcRuntimeData::SetViewSelection(const std::vector<int32_t>& ids)
{
    CWriteLockGuard guard(&m_lock);
    const int32_t view = CurrentViewIdLocked();
    if (view == kView34)
        return;
    if (view == kView32) {
        m_viewSelection32 = ids;
        return;
    }
    // Marked ids stay selected even when ids leaves them out: with 3, 5 marked, passing 5, 8
    // stores 3, 5, 8, and passing an empty list stores 3, 5.
    std::vector<int32_t> selection = m_markedIds;
    for (int32_t id : ids)
        if (!Contains(m_markedIds, id))
            selection.push_back(id);
    m_viewSelection = std::move(selection);
}

// The list is chosen by the view on top at the time of the call, so pushing or popping a view can
// change the answer without a new selection. View 34 gives its initial list, which no method
// writes.
std::vector<int32_t> CPrcRuntimeData::GetViewSelection()
{
    CReadLockGuard guard(&m_lock);
    const int32_t view = CurrentViewIdLocked();
    if (view == kView34)
        return m_viewSelection34;
    if (view == kView32)
        return m_viewSelection32;
    return m_viewSelection;
}

void CPrcRuntimeData::SetPrcValueF(int32_t value) { Store(m_valueF, value); }
int32_t CPrcRuntimeData::GetPrcValueF() { return Read(m_valueF); }
void CPrcRuntimeData::SetPrcValueG(int32_t value) { Store(m_valueG, value); }
int32_t CPrcRuntimeData::GetPrcValueG() { return Read(m_valueG); }
bool CPrcRuntimeData::GetPrcFlagE() { return Read(m_flagE); }
bool CPrcRuntimeData::SetPrcFlagE(bool on) { return StoreIfChanged(m_flagE, on); }
SNewProjectParam CPrcRuntimeData::GetProjectRecord() { return Read(m_projectRecord); }
void CPrcRuntimeData::SetProjectRecord(const SNewProjectParam& record) { Store(m_projectRecord, record); }

// Makes sure the current layer exists in the cabinet layout of processorId. A current layer still
// in the list is kept even if another lies higher; otherwise the candidate replaces it. When the
// device, its layout or its layers cannot be had, nothing changes.
void CPrcRuntimeData::CheckCurrentLayer(const SUUID& processorId)
{
    CWriteLockGuard guard(&m_lock);
    IDevicesData* devices = Devices();
    IDeviceBase* device = nullptr;
    if (!devices || !devices->GetDevice(processorId, &device) || !device)
        return;
    void* layoutInterface = nullptr;
    if (!device->QueryInterface(tqiid::ICabinetLayout, &layoutInterface))
        return;
    LayerInfoList layers;
    static_cast<ICabinetLayout*>(layoutInterface)->GetLayerList(layers);
    if (layers.empty())
        return;
    // The layer with the highest z-order above 0 (the earliest on a tie),
    // else the first of the list.
    SUUID candidate = layers.front().id;
    // Starting at 0 with a strict comparison gives the rule above: z-orders 0, 3, 3 pick the
    // second layer, while 0, 0 never enter the branch and leave the first.
    int32_t highest = 0;
    bool currentFound = false;
    for (const SLayerInfo& layer : layers) {
        if (layer.zOrder > highest) {
            highest = layer.zOrder;
            candidate = layer.id;
        }
        if (layer.id == m_currentLayer)
            currentFound = true;
    }
    // Assigned directly because m_lock is already held here and SetCurrentLayer would take it
    // again.
    if (!currentFound)
        m_currentLayer = candidate;
}

// A card keeps an immutable block of exactly the bytes stored; a reader
// holding an earlier block keeps it unchanged.
void CPrcRuntimeData::StoreCardBuffer(const SRcvCardKey& card, const uint8_t* bytes, uint64_t length)
{
    // A refused call leaves the card's earlier block in place. A null pointer with length 0 is
    // accepted and stores an empty block.
    if (length > kMaxCardBufferBytes || (!bytes && length > 0))
        return;
    // The bytes are copied before the lock is taken, so other threads wait only for the map update
    // and not for the copy.
    auto block = length > 0 ? std::make_shared<const std::vector<uint8_t>>(bytes, bytes + length)
                            : std::make_shared<const std::vector<uint8_t>>();
    CWriteLockGuard guard(&m_lock);
    m_cardBuffers[card] = std::move(block);
}

// Null means nothing was stored for the card; a stored empty buffer gives a non-null block of size
// 0.
SharedBytes CPrcRuntimeData::GetCardBuffer(const SRcvCardKey& card)
{
    CReadLockGuard guard(&m_lock);
    auto found = m_cardBuffers.find(card);
    return found != m_cardBuffers.end() ? found->second : nullptr;
}

// Answers 0 both for an unknown card and for an empty block. The block needs no null check, since
// StoreCardBuffer puts one into each entry it makes.
uint64_t CPrcRuntimeData::GetCardBufferLength(const SRcvCardKey& card)
{
    CReadLockGuard guard(&m_lock);
    auto found = m_cardBuffers.find(card);
    return found != m_cardBuffers.end() ? found->second->size() : 0;
}

void CPrcRuntimeData::SetSelectedItem(const SSignalMask& item) { Store(m_selectedItem, item); }
SSignalMask CPrcRuntimeData::GetSelectedItem() { return Read(m_selectedItem); }
void CPrcRuntimeData::SetActiveItem(const SSignalMask& item) { Store(m_activeItem, item); }
SSignalMask CPrcRuntimeData::GetActiveItem() { return Read(m_activeItem); }
bool CPrcRuntimeData::SetSelectedItemList(const std::vector<SUUID>& ids) { return StoreIfChanged(m_selectedItemList, ids); }

// The copy and its count come from the same locked step, so the returned number matches out.
int32_t CPrcRuntimeData::GetSelectedItemList(std::vector<SUUID>& out)
{
    CReadLockGuard guard(&m_lock);
    out = m_selectedItemList;
    return int32_t(out.size());
}

// Turns false with the first SetWorkerThread and stays false, even if the pointers handed in were
// null.
bool CPrcRuntimeData::NeedsWorkerThread() { return !Read(m_workerHandedIn); }

// With both pointers set, the destructor stops, joins and deletes the thread, so the caller must
// not delete it.
void CPrcRuntimeData::SetWorkerThread(QThread* thread, IPrcWorker* worker)
{
    CWriteLockGuard guard(&m_lock);
    m_worker = WorkerPair{thread, worker};
    m_workerHandedIn = true;
}

// The worker is woken outside the lock, so a worker that calls back into
// this object cannot deadlock against it.
void CPrcRuntimeData::InvokeWorker()
{
    IPrcWorker* worker = Read(m_worker.worker);
    if (worker)
        worker->Wake();
}

void CPrcRuntimeData::SetPrcTextB(const std::string& text) { Store(m_textB, text); }
std::string CPrcRuntimeData::GetPrcTextB() { return Read(m_textB); }

void CPrcRuntimeData::SetSecondWorkerThread(QThread* thread, IPrcWorker* worker)
{
    CWriteLockGuard guard(&m_lock);
    m_secondWorker = WorkerPair{thread, worker};
}

// As with the first worker, the pointer is copied under the lock and Wake runs without it; with no
// worker handed in, the call does nothing.
void CPrcRuntimeData::InvokeSecondWorker()
{
    IPrcWorker* worker = Read(m_secondWorker.worker);
    if (worker)
        worker->Wake();
}

bool CPrcRuntimeData::SetPrcProgressInfo(const SProgressInfo& info) { return StoreIfChanged(m_progress, info); }
SProgressInfo CPrcRuntimeData::GetPrcProgressInfo() { return Read(m_progress); }
bool CPrcRuntimeData::GetPrcFlagF() { return Read(m_flagF); }
bool CPrcRuntimeData::SetPrcFlagF(bool on) { return StoreIfChanged(m_flagF, on); }

// Both halves change under one lock, so GetPrcValuePair cannot see a new first beside an old
// second.
void CPrcRuntimeData::SetPrcValuePair(int32_t first, int32_t second)
{
    CWriteLockGuard guard(&m_lock);
    m_valuePairFirst = first;
    m_valuePairSecond = second;
}

bool CPrcRuntimeData::GetPrcValuePair(int32_t& first, int32_t& second)
{
    CReadLockGuard guard(&m_lock);
    first = m_valuePairFirst;
    second = m_valuePairSecond;
    return true;
}

void CPrcRuntimeData::SetPrcPairList(const std::vector<SPrcValuePair>& pairs) { Store(m_pairList, pairs); }
void CPrcRuntimeData::GetPrcPairList(std::vector<SPrcValuePair>& out) { out = Read(m_pairList); }
bool CPrcRuntimeData::SetPrcFlagG(bool on) { return StoreIfChanged(m_flagG, on); }
bool CPrcRuntimeData::GetPrcFlagG() { return Read(m_flagG); }
