#pragma once
// The base of the widget library's polling workers: an observer of a
// control that runs a loop on a thread of its own, sleeping until woken.
// The observer side queues event codes and wakes the loop; the loop drains
// the queue and pauses when it is empty.
#include "TQCustomControl/TQCustomControlExport.h"

#include "VelmoraTQControl/ObserverPattern.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>

class TQCUSTOMCONTROL_EXPORT CBaseThread : public QObject, public CObserver {
    Q_OBJECT
public:
    explicit CBaseThread(QObject* parent = nullptr);

    // For the owner, once the loop's thread has ended and before it frees the
    // worker: takes the wait lock once, so the loop's last step (see
    // LoopShouldEnd) is ordered before the destruction for every observer,
    // race detectors included.
    void LoopEnded();

    void Update(int code) override = 0;

    // Sets the pause flag; returns whether it was set already.
    bool PauseThread();
    // Clears the pause flag and wakes the loop.
    void ActivateThread();
    bool IsPauseThread() const;
    // Removes the oldest queued code; returns how many are left.
    int RemoveFront();
    // How many codes are queued.
    int QueuedCount();

    // Appends a code under the queue lock (what Update usually does).
    void Enqueue(int code);

signals:
    void ThreadFinished();

public slots:
    virtual void ThreadStart() = 0;
    // Asks the loop to end and wakes it.
    void ThreadExit();

protected:
    // The loop's exit check. When it answers true the loop returns at once;
    // the check passes the wait lock first, so the owner's destruction after
    // joining the thread is ordered after the loop's last step.
    bool LoopShouldEnd();
    // Sleeps while paused, until woken or asked to exit. A wake-up between
    // the loop's check and its wait is not lost: the flags change under the
    // same lock.
    void WaitWhilePaused();
    // Pauses only when nothing is queued, checked under the lock that
    // Enqueue appends under: a code queued after the last RemoveFront keeps
    // the loop running. Returns whether the loop paused.
    bool PauseIfQueueEmpty();

    std::atomic<bool> m_bExit{false};
    std::atomic<bool> m_bPause{false};
    std::mutex m_mutexWait;
    std::condition_variable m_cvWait;
    std::mutex m_mutexQueue;
    QList<int> m_listQueue;
};
