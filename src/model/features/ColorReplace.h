/*
 * Keeps three setting records and an on/off flag behind one reader-writer lock, and hands them out
 * by value so that callers get no reference into the guarded state.
 */
#pragma once
// Colour replacement settings; see IColorReplace.
#include "VelmoraTQModel/IColorReplace.h"
#include "lock/RWLock.h"

class CColorReplace {
public:
    CColorReplace() = default;
    CColorReplace(const CColorReplace&) = delete;
    CColorReplace& operator=(const CColorReplace&) = delete;

    bool SetColorReplaceEnable(bool enable);
    bool GetColorReplaceEnable() const;
    bool SetOriTargetColor(const SOriTargetColor& color);
    SOriTargetColor GetOriTargetColor() const;
    bool SetReplaceRule(const SReplaceRule& rule);
    SReplaceRule GetReplaceRule() const;
    bool SetColorReplaceShow(const SReplaceShow& show);
    SReplaceShow GetColorReplaceShow() const;

    void Reset();

private:
    // Mutable so that the const getters can take it for reading.
    mutable CRWLock m_lock;
    bool m_bOnOff = false;
    SOriTargetColor m_color;
    SReplaceRule m_rule;
    SReplaceShow m_show;
};
