/*
 * Declares a store for an enable flag and a colour list, where a bool from a setter reports a
 * change and the getters return copies.
 */
#pragma once
// Twelve-colour correction with white and black points; see IPrismora.
#include "VelmoraTQModel/IPrismora.h"
#include "lock/RWLock.h"

class CPrismora {
public:
    CPrismora() = default;
    CPrismora(const CPrismora&) = delete;
    CPrismora& operator=(const CPrismora&) = delete;

    bool SetPrismoraEnable(bool enable);
    bool GetPrismoraEnable() const;
    bool SetPrismoraList(const SPrismoraList& list);
    SPrismoraList GetPrismoraList() const;
    bool SetColorHSV(int32_t index, const SPrismoraHSV& color);
    SPrismoraHSV GetColorHSV(int32_t index) const;
    bool SetColorRGB(int32_t index, const SPrismoraRGB& color);
    SPrismoraRGB GetColorRGB(int32_t index) const;

    void Reset();

private:
    // Mutable so the const getters can lock it; it covers both fields below.
    mutable CRWLock m_lock;
    bool m_bOnOff = false;
    SPrismoraList m_list;
};
