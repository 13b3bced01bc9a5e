/*
 * Guards five settings with one reader/writer lock. The setters go through Store and the getters
 * through Read, so locking and change detection live in these two templates.
 */
#include "features/Scaler.h"

template <class T>
bool CScaler::Store(T& field, const T& value)
{
    // The comparison and the assignment share one write lock, so of two threads setting the same
    // new value just one gets true.
    CWriteLockGuard guard(&m_lock);
    if (field == value)
        return false;
    field = value;
    return true;
}

template <class T>
T CScaler::Read(const T& field) const
{
    // The return value is copied before the guard is released; a returned reference would be read
    // without the lock.
    CReadLockGuard guard(&m_lock);
    return field;
}

bool CScaler::SetScalerEnable(bool enable) { return Store(m_bOnOff, enable); }
bool CScaler::GetScalerEnable() const { return Read(m_bOnOff); }
bool CScaler::SetViewportSize(const SAreaRect& viewport) { return Store(m_viewport, viewport); }
SAreaRect CScaler::GetViewportSize() const { return Read(m_viewport); }
bool CScaler::SetZoomMode(int32_t mode) { return Store(m_zoomMode, mode); }
int32_t CScaler::GetZoomMode() const { return Read(m_zoomMode); }
bool CScaler::SetAspectRatio(int32_t ratio) { return Store(m_aspectRatio, ratio); }
int32_t CScaler::GetAspectRatio() const { return Read(m_aspectRatio); }
bool CScaler::SetActiveAreaRect(const SAreaRect& area) { return Store(m_activeArea, area); }
SAreaRect CScaler::GetActiveAreaRect() const { return Read(m_activeArea); }

void CScaler::Reset()
{
    CWriteLockGuard guard(&m_lock);
    m_bOnOff = true;
    m_viewport = SAreaRect();
    m_zoomMode = 0;
    m_aspectRatio = 0;
    m_activeArea = SAreaRect();
}
