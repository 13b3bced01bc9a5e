#pragma once
// The receiving-card operation control the program's windows and panels
// reach through g_pRcvOpControl, set to the scene's for a scope (the
// scenes set the other controls the windows use themselves).
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace selection {

class CScopedRcvOpControl {
public:
    explicit CScopedRcvOpControl(IRcvOperationControl& control) : m_held(g_pRcvOpControl) { g_pRcvOpControl = &control; }
    ~CScopedRcvOpControl() { g_pRcvOpControl = m_held; }
    CScopedRcvOpControl(const CScopedRcvOpControl&) = delete;
    CScopedRcvOpControl& operator=(const CScopedRcvOpControl&) = delete;

private:
    IRcvOperationControl* m_held;
};

} // namespace selection
