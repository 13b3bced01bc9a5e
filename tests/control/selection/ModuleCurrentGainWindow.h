#pragma once
// The module current-gain window as an operator writes with it, offscreen,
// over the real controls: the window opened on one card (it reads the
// card's modules and their gains), each module's cell given its gains,
// Write clicked, the answer box read and closed, the window closed. Every
// table that writes module current gains goes through it, so what they
// check is what the window does.
#include <cstdint>
#include <functional>

#include "tqcommon/DevicesDataDefine.h"

class IRcvOperationControl;

namespace selection {

struct SModuleGainSave {
    // Whether Write could be clicked: the opening read showed a module.
    bool offered = false;
    // Whether the opening read told a failure in its box.
    bool readFailed = false;
    // The answer box: success.
    bool passed = false;
    // The modules whose cells were given their gains.
    int modules = 0;
};

// `gainOf(index, group)` are the gains typed for the module; `beforeWrite`,
// when given, runs once the cells hold their gains, before Write is
// clicked; `boundMs` is how long the opening read and the write may take
// each.
SModuleGainSave SaveModuleGains(IRcvOperationControl& control, int32_t port, int32_t card,
                                const std::function<SPModuleGain(int, int)>& gainOf,
                                const std::function<void()>& beforeWrite = {}, int boundMs = 120000);

} // namespace selection
