/*
 * Keeps observer pointers in a list guarded by a mutex and passes event codes on in the order of
 * attachment. An observer attached twice is called twice, and each Detach removes one entry.
 */
#include "VelmoraTQControl/ObserverPattern.h"

CSubject::CSubject() = default;
CSubject::~CSubject() = default;

void CSubject::Attach(CObserver* observer)
{
    if (!observer)
        return;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_observers.append(observer);
}

void CSubject::Detach(CObserver* observer)
{
    if (!observer)
        return;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_observers.removeOne(observer);
}

void CSubject::Notify(int eventCode)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const QList<CObserver*> observers = m_observers;
    for (CObserver* observer : observers)
        observer->Update(eventCode);
}
