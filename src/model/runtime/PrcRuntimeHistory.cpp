// The edit history of a processor: up to kMaxHistory snapshots of the
// device's editable parts (input signals, cabinet layout, view parameters,
// dynamic gamut), each with the command code that led to it. Undo and redo
// copy a snapshot back into the live device of the current processor.
#include "runtime/PrcRuntimeData.h"

#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/InterfaceIds.h"

// Defined here because the call to Release needs the complete device type.
void CPrcRuntimeData::SnapshotRelease::operator()(IDeviceBase* device) const
{
    if (device)
        device->Release();
}

// Returns a pointer to the registry's device, which the caller does not own. The id is written
// only after the registry has answered true, and the device can still be null then, so callers
// test the result and not the id.
IDeviceBase* CPrcRuntimeData::CurrentDevice(SUUID* id) const
{
    IRuntimeData* runtime = Runtime();
    IDevicesData* devices = Devices();
    if (!runtime || !devices)
        return nullptr;
    const SUUID current = runtime->GetCurPrcID();
    IDeviceBase* device = nullptr;
    if (!devices->GetDevice(current, &device))
        return nullptr;
    if (id)
        *id = current;
    return device;
}

// Records the present state of a device as a new entry. The copy is made first and then compared
// with the current entry, so false can mean either a failed lookup or an unchanged device. In both
// cases the history, redo steps included, stays as it was.
bool CPrcRuntimeData::AddHistory(const SUUID& processorId, int32_t command)
{
    CWriteLockGuard guard(&m_lock);
    IDevicesData* devices = Devices();
    IDeviceBase* device = nullptr;
    if (!devices || !devices->GetDevice(processorId, &device) || !device)
        return false;
    void* basicInterface = nullptr;
    if (!devices->QueryDeviceInterface(processorId, tqiid::IPrcBasicData, &basicInterface))
        return false;
    auto* basic = static_cast<IPrcBasicData*>(basicInterface);
    // The snapshot is a second device with the same id, processor type and device type, filled by
    // CopyTo below. Snapshot owns it from here, so the early returns that follow release it.
    Snapshot snapshot(devices->CreateDevice(device->GetDeviceId(), basic->GetProcessorType(), device->GetDeviceType()));
    if (!snapshot)
        return false;
    device->CopyTo(snapshot.get());

    if (!m_history.empty()) {
        // Nothing changed since the current state (the base state alone is
        // always followed by a new entry).
        if (m_historyIndex >= 1 && snapshot->IsEqual(m_history[size_t(m_historyIndex)].snapshot.get()))
            return false;
        // A new edit after undo drops the redo steps, the last one first.
        while (int32_t(m_history.size()) - 1 > m_historyIndex && m_historyIndex >= 0)
            m_history.pop_back();
    }
    // With five entries and the index at 2, entries 4 and 3 have been dropped by now, and the new
    // one lands at 3.
    m_history.push_back(HistoryEntry{command, std::move(snapshot)});
    // Below the limit the index moves on to the new entry. At 65 entries with the index at 64, the
    // push makes 66; erasing the oldest shifts the rest down, so the index stays 64 and again
    // names the newest.
    if (int32_t(m_history.size()) <= kMaxHistory)
        ++m_historyIndex;
    else
        m_history.erase(m_history.begin());
    return true;
}

// Takes no lock of its own, since AddHistory locks m_lock.
bool CPrcRuntimeData::AddHistoryForCurrent(int32_t command)
{
    IRuntimeData* runtime = Runtime();
    if (!runtime)
        return false;
    return AddHistory(runtime->GetCurPrcID(), command);
}

// All checks come before the first change, so a false result leaves both the index and the device
// untouched. With three entries and the index at 2, undo restores entry 1, while redo would need
// entry 3 and is refused.
bool CPrcRuntimeData::Step(int32_t direction)
{
    SUUID current;
    {
        // The inner block ends before CheckCurrentLayer, which takes m_lock for writing itself;
        // the processor id is therefore kept outside the block.
        CWriteLockGuard guard(&m_lock);
        const int32_t count = int32_t(m_history.size());
        const int32_t target = m_historyIndex + direction;
        if (m_historyIndex < 0 || target < 0 || target >= count)
            return false;
        IDeviceBase* device = CurrentDevice(&current);
        if (!device)
            return false;
        m_historyIndex = target;
        m_history[size_t(target)].snapshot->CopyTo(device);
    }
    // The restored layout may not hold the current layer any more.
    CheckCurrentLayer(current);
    return true;
}

bool CPrcRuntimeData::Undo() { return Step(-1); }
bool CPrcRuntimeData::Redo() { return Step(+1); }

// The live device is compared, not the entry at the index, so edits not yet recorded count as
// well. An empty list also stands for no such step or no current device.
SDeviceCommandList CPrcRuntimeData::DifferencesTo(int32_t offset)
{
    CWriteLockGuard guard(&m_lock);
    const int32_t target = m_historyIndex + offset;
    if (m_historyIndex < 0 || target < 0 || target >= int32_t(m_history.size()))
        return {};
    IDeviceBase* device = CurrentDevice();
    if (!device)
        return {};
    return device->GetDifferences(m_history[size_t(target)].snapshot.get());
}

SDeviceCommandList CPrcRuntimeData::GetUndoDifferences() { return DifferencesTo(-1); }
SDeviceCommandList CPrcRuntimeData::GetRedoDifferences() { return DifferencesTo(+1); }

// Entry 0 is the base state and has nothing before it to return to, so the index must be above 0.
bool CPrcRuntimeData::CanUndo()
{
    CReadLockGuard guard(&m_lock);
    return m_historyIndex > 0;
}

bool CPrcRuntimeData::CanRedo()
{
    CReadLockGuard guard(&m_lock);
    return m_historyIndex >= 0 && m_historyIndex < int32_t(m_history.size()) - 1;
}

// The command of the current entry is the one an undo would take back. With commands 0, 5, 7 and
// the index at 1, this gives 5 and GetRedoCommand gives 7.
int32_t CPrcRuntimeData::GetUndoCommand()
{
    CReadLockGuard guard(&m_lock);
    if (m_historyIndex >= 1 && m_historyIndex < int32_t(m_history.size()))
        return m_history[size_t(m_historyIndex)].command;
    return 0;
}

// Looks one entry ahead of the index and returns 0 when there is none; an entry recorded with
// command 0 reads the same, so CanRedo is the test for a redo step.
int32_t CPrcRuntimeData::GetRedoCommand()
{
    CReadLockGuard guard(&m_lock);
    if (m_historyIndex >= 0 && m_historyIndex + 1 < int32_t(m_history.size()))
        return m_history[size_t(m_historyIndex + 1)].command;
    return 0;
}

// Clearing the list releases the snapshots. The index has to go back to -1 with it, so that the
// next AddHistory raises it to 0 for its first entry.
void CPrcRuntimeData::ClearHistory()
{
    CWriteLockGuard guard(&m_lock);
    m_history.clear();
    m_historyIndex = -1;
}

int32_t CPrcRuntimeData::GetHistoryCount()
{
    CReadLockGuard guard(&m_lock);
    return int32_t(m_history.size());
}

int32_t CPrcRuntimeData::GetHistoryIndex()
{
    CReadLockGuard guard(&m_lock);
    return m_historyIndex;
}
