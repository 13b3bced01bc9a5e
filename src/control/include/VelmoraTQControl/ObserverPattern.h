#pragma once
// Observers and the observer list of the controls. A view attaches itself
// to a control and is told of each change in that control's area by an
// integer event code; what a code means depends on the control that sends it.
#include <mutex>

#include <QList>

#include "VelmoraTQControl/VelmoraTQControlExport.h"

class CObserver {
public:
    // Runs on the thread that made the change, while the control's observer
    // list is locked: it must return quickly and must not attach, detach or
    // make the same control notify again.
    virtual void Update(int eventCode) = 0;

protected:
    ~CObserver() = default;
};

// The observer list part of a control. It never owns an observer: one that
// goes away detaches itself first.
class VELMORATQCONTROL_EXPORT CSubject {
public:
    CSubject();
    ~CSubject();
    CSubject(const CSubject&) = delete;
    CSubject& operator=(const CSubject&) = delete;

    // Appends the observer (again, when it is already listed); null is ignored.
    void Attach(CObserver* observer);
    // Removes the first entry of the observer; null or an unlisted one changes nothing.
    void Detach(CObserver* observer);
    // Calls Update(eventCode) on every listed observer in attach order, with
    // the list locked until the last call returns.
    void Notify(int eventCode);

private:
    std::mutex m_mutex;
    QList<CObserver*> m_observers;
};
