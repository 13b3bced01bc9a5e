/*
 * Stands in for the run-time control by keeping its state in plain members and logging calls by
 * name, so a test can drive a view and then check what it asked for. One mutex guards the call
 * log, the progress record and the selections; a second guards the observer list and stays held
 * while observers are told. Observers may read state from inside Update, so the locks nest in one
 * order: observer list first, then state. Code that holds the state lock must release it before
 * notifying.
 */
#include "support/gui/FakeRuntimeControl.h"

#include "VelmoraTQControl/VelmoraTQControl.h"

#include <algorithm>

namespace tqtest {

// Takes m_mutex itself, so a caller must not hold it already: std::mutex is not recursive.
void CFakeRuntimeControl::Record(const char* name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.emplace_back(name);
}

void CFakeRuntimeControl::Attach(CObserver* observer)
{
    Record("Attach");
    // A null observer still shows up in the call log but never reaches the list, so Notify can
    // dereference each entry unchecked.
    if (!observer)
        return;
    std::lock_guard<std::mutex> lock(m_observerMutex);
    // The pointer is not owned, and duplicates are kept: an observer attached twice gets two
    // Update calls per event.
    m_observers.push_back(observer);
}

void CFakeRuntimeControl::Detach(CObserver* observer)
{
    Record("Detach");
    if (!observer)
        return;
    std::lock_guard<std::mutex> lock(m_observerMutex);
    // Removes one entry only, so an observer attached twice needs two Detach calls. An unknown
    // observer is ignored.
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end())
        m_observers.erase(it);
}

void CFakeRuntimeControl::Notify(int code)
{
    // Held through every Update, so a Detach on another thread waits until the round ends. An
    // observer must not call Attach, Detach, Notify or ObserverCount from Update on this thread,
    // since they lock the same mutex.
    std::lock_guard<std::mutex> lock(m_observerMutex);
    const std::vector<CObserver*> copy = m_observers;
    for (CObserver* o : copy)
        o->Update(code);
}

void CFakeRuntimeControl::SetProgressInfo(const SProgressInfo& info)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.emplace_back("SetProgressInfo");
        m_progressRecords.push_back(info);
        // Compared before the overwrite; setting an equal record twice logs two calls and two
        // records but notifies once at most.
        changed = !(m_record == info);
        m_record = info;
    }
    // Runs after the inner scope has released m_mutex, because an observer may answer the event by
    // calling GetProgressInfo, which locks it.
    if (changed)
        Notify(kProgressEvent);
}

std::vector<SProgressInfo> CFakeRuntimeControl::ProgressRecords() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_progressRecords;
}

void CFakeRuntimeControl::ClearProgressRecords()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progressRecords.clear();
}

SProgressInfo CFakeRuntimeControl::GetProgressInfo()
{
    SProgressInfo read;
    std::function<void()> step;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.emplace_back("GetProgressInfo");
        m_lastPolled = m_record;
        read = m_record;
        // Swapping empties the member, so the step runs once, and a step may arm another for the
        // following poll.
        step.swap(m_afterNextPoll);
    }
    // Called without the lock so the step can call back into this object. The caller still gets
    // the record read before the step: if the step stores a new one, only the next poll sees it.
    if (step)
        step();
    return read;
}

void CFakeRuntimeControl::AfterNextPoll(std::function<void()> step)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_afterNextPoll = std::move(step);
}

void CFakeRuntimeControl::ClearProgress(bool succeeded)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.emplace_back(succeeded ? "ClearProgress(true)" : "ClearProgress(false)");
        // State 1 matches true and state 2 matches false. With state 2, ClearProgress(true) leaves
        // the record alone, yet the event below still goes out.
        if (m_record.state == (succeeded ? 1 : 2))
            m_record = SProgressInfo{};
    }
    Notify(kProgressEvent);
}

bool CFakeRuntimeControl::SetSelectedNodes(const QList<QUuid>& ids, bool alwaysNotify)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.emplace_back("SetSelectedNodes");
        m_selectionsSet.push_back(ids);
        // The comparison includes order, so the same ids rearranged count as a change.
        changed = m_selection != ids;
        m_selection = ids;
    }
    return changed;
}

void CFakeRuntimeControl::GetSelectedNodes(QList<QUuid>& ids)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.emplace_back("GetSelectedNodes");
    ids = m_selection;
}

void CFakeRuntimeControl::GetSelectedPrcList(QList<QUuid>& ids)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.emplace_back("GetSelectedPrcList");
    // Answers from the same list as GetSelectedNodes.
    ids = m_selection;
}

bool CFakeRuntimeControl::IsDetecting()
{
    Record("IsDetecting");
    // The flag is atomic, so it is read without m_mutex.
    return m_detecting;
}

void CFakeRuntimeControl::SetDetecting(bool on)
{
    Record("SetDetecting");
    m_detecting = on;
}

bool CFakeRuntimeControl::IsModalDialogOpen()
{
    Record("IsModalDialogOpen");
    return m_modalDialogOpen;
}

void CFakeRuntimeControl::SetModalDialogOpen(bool open)
{
    Record("SetModalDialogOpen");
    m_modalDialogOpen = open;
}

void CFakeRuntimeControl::SetSelectedRcvList(const std::vector<SRcvCardKey>& cards)
{
    // Must come before the lock below, as Record locks the same mutex.
    Record("SetSelectedRcvList");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_selectedCards = cards;
}

void CFakeRuntimeControl::GetSelectedRcvList(std::vector<SRcvCardKey>& cards)
{
    Record("GetSelectedRcvList");
    std::lock_guard<std::mutex> lock(m_mutex);
    cards = m_selectedCards;
}

void CFakeRuntimeControl::PutSelection(const QList<QUuid>& ids)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_selection = ids;
}

QList<QUuid> CFakeRuntimeControl::Selection() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selection;
}

std::vector<QList<QUuid>> CFakeRuntimeControl::SelectionsSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selectionsSet;
}

void CFakeRuntimeControl::PutRecord(const SProgressInfo& info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_record = info;
}

SProgressInfo CFakeRuntimeControl::StoredRecord() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_record;
}

SProgressInfo CFakeRuntimeControl::LastPolled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastPolled;
}

int CFakeRuntimeControl::ObserverCount() const
{
    // The cast is needed because m_observerMutex, unlike m_mutex, is not declared mutable.
    std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(m_observerMutex));
    return int(m_observers.size());
}

std::vector<std::string> CFakeRuntimeControl::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

int CFakeRuntimeControl::CountOf(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Matches whole names: "ClearProgress" counts 0, while "ClearProgress(true)" finds its calls.
    return int(std::count(m_calls.begin(), m_calls.end(), name));
}

void CFakeRuntimeControl::ClearCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Empties the call names only; the kept progress records and selections stay.
    m_calls.clear();
}

// Does not own the control, which must outlive the scope. Nested scopes must end in reverse order
// for each to restore the right pointer.
ScopedRuntimeControl::ScopedRuntimeControl(IRuntimeControl* control)
    : m_previous(g_pRuntimeControl)
{
    g_pRuntimeControl = control;
}

ScopedRuntimeControl::~ScopedRuntimeControl()
{
    g_pRuntimeControl = m_previous;
}

} // namespace tqtest
