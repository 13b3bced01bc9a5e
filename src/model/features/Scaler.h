/*
 * Declares a lock-guarded holder of output scaling settings whose setters report whether the value
 * changed.
 */
#pragma once
// Output scaling; see IScaler.
#include "VelmoraTQModel/IScaler.h"
#include "lock/RWLock.h"

class CScaler {
public:
    CScaler() = default;
    CScaler(const CScaler&) = delete;
    CScaler& operator=(const CScaler&) = delete;

    bool SetScalerEnable(bool enable);
    bool GetScalerEnable() const;
    bool SetViewportSize(const SAreaRect& viewport);
    SAreaRect GetViewportSize() const;
    bool SetZoomMode(int32_t mode);
    int32_t GetZoomMode() const;
    bool SetAspectRatio(int32_t ratio);
    int32_t GetAspectRatio() const;
    bool SetActiveAreaRect(const SAreaRect& area);
    SAreaRect GetActiveAreaRect() const;

    void Reset();

private:
    // Store and Read are defined in Scaler.cpp, so they can be instantiated there only. Store
    // needs a type with == and assignment.
    template <class T>
    bool Store(T& field, const T& value);
    template <class T>
    T Read(const T& field) const;

    // Mutable because the const getters have to take the read lock.
    mutable CRWLock m_lock;
    bool m_bOnOff = true;
    SAreaRect m_viewport;
    int32_t m_zoomMode = 0;
    int32_t m_aspectRatio = 0;
    SAreaRect m_activeArea;
};
