#pragma once
// A recording run-time control for widget and view tests. It models what
// the widgets and views use (the observer list, one progress record with its
// event 51, as the real control does for one current processor, the
// processor-list selection, and the detecting and tool-dialog flags) and
// records every call by name; every other operation answers a default. ScopedRuntimeControl puts
// it in the control library's g_pRuntimeControl for a test.
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "VelmoraTQModel/CabinetRecords.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tqtest {

class CFakeRuntimeControl final : public IRuntimeControl {
public:
    static constexpr int kProgressEvent = 51;

    void Attach(CObserver* observer) override;
    void Detach(CObserver* observer) override;
    // Stores the record; observers hear 51 when it changed.
    void SetProgressInfo(const SProgressInfo& info) override;
    SProgressInfo GetProgressInfo() override;
    // Clears a record that ended in that outcome; observers hear 51 always.
    void ClearProgress(bool succeeded) override;
    // The selection is kept as given (no group expands); every call of
    // SetSelectedNodes is kept too.
    bool SetSelectedNodes(const QList<QUuid>& ids, bool alwaysNotify) override;
    void GetSelectedNodes(QList<QUuid>& ids) override;
    void GetSelectedPrcList(QList<QUuid>& ids) override;
    bool IsDetecting() override;
    void SetDetecting(bool on) override;
    bool IsModalDialogOpen() override;
    void SetModalDialogOpen(bool open) override;
    // The receiving cards selected in the main view, kept as given.
    void SetSelectedRcvList(const std::vector<SRcvCardKey>& cards) override;
    void GetSelectedRcvList(std::vector<SRcvCardKey>& cards) override;

    // Test side: tell the observers a code (on the calling thread, with the
    // list locked, as the control does).
    void Notify(int code);
    // Replaces the record without telling anyone.
    void PutRecord(const SProgressInfo& info);
    SProgressInfo StoredRecord() const;
    // Every record SetProgressInfo was given, in order (also unchanged ones).
    std::vector<SProgressInfo> ProgressRecords() const;
    void ClearProgressRecords();
    // The record the last GetProgressInfo returned.
    SProgressInfo LastPolled() const;
    // Runs `step` once, on the polling thread, right after the next
    // GetProgressInfo has read the record (an event arriving mid-poll).
    void AfterNextPoll(std::function<void()> step);
    int ObserverCount() const;
    // Names of the calls made, in order; how often one was made.
    std::vector<std::string> Calls() const;
    int CountOf(const std::string& name) const;
    void ClearCalls();
    // The selection, without recording a call; every list SetSelectedNodes got.
    void PutSelection(const QList<QUuid>& ids);
    QList<QUuid> Selection() const;
    std::vector<QList<QUuid>> SelectionsSet() const;

#include "support/gui/FakeRuntimeControlOverrides.inc"

private:
    void Record(const char* name);

    mutable std::mutex m_mutex;      // record and calls
    std::mutex m_observerMutex;      // observer list, held while notifying
    std::vector<CObserver*> m_observers;
    SProgressInfo m_record;
    SProgressInfo m_lastPolled;
    std::vector<SProgressInfo> m_progressRecords;
    std::function<void()> m_afterNextPoll;
    std::vector<std::string> m_calls;
    QList<QUuid> m_selection;
    std::vector<QList<QUuid>> m_selectionsSet;
    std::vector<SRcvCardKey> m_selectedCards;
    std::atomic<bool> m_detecting{false};
    std::atomic<bool> m_modalDialogOpen{false};
};

// Puts a run-time control in g_pRuntimeControl for a scope and restores the
// previous one.
class ScopedRuntimeControl {
public:
    explicit ScopedRuntimeControl(IRuntimeControl* control);
    ~ScopedRuntimeControl();
    ScopedRuntimeControl(const ScopedRuntimeControl&) = delete;
    ScopedRuntimeControl& operator=(const ScopedRuntimeControl&) = delete;

private:
    IRuntimeControl* m_previous;
};

} // namespace tqtest
