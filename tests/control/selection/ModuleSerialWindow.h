#pragma once
// The module S/N window as an operator saves with it, offscreen, over the
// real controls: the window opened on one card (it reads the card's
// modules), each module's cell given its S/N, Save clicked, the answer box
// read and closed, the window closed. Every table that saves module S/Ns
// goes through it, so what they check is what the window does.
#include <cstdint>
#include <functional>
#include <string>

#include <QString>

class IRcvOperationControl;

namespace selection {

struct SModuleSerialSave {
    // Whether Save could be clicked: the opening read showed a module.
    bool offered = false;
    // The answer box: success, and the reason of a failure (its second
    // line, empty when it has none).
    bool passed = false;
    QString reason;
    // The modules whose cells were given their S/N.
    int modules = 0;
};

// `serialOf(index, group)` is the S/N typed for the module; `beforeSave`,
// when given, runs once the cells hold their S/Ns, before Save is clicked;
// `boundMs` is how long the save may take (its answer box is waited for
// that long).
SModuleSerialSave SaveModuleSerials(IRcvOperationControl& control, int32_t port, int32_t card,
                                    const std::function<std::string(int, int)>& serialOf,
                                    const std::function<void()>& beforeSave = {}, int boundMs = 120000);

// A reason of the window's, parsed: what it claims of the card. `known` is
// false for a text the window does not give.
struct SModuleSerialReason {
    bool known = false;
    bool cardUnanswered = false;   // "The cabinet does not answer."
    bool notSent = false;          // "The S/N could not be sent to every module."
    int notHeld = 0;               // "N of M modules do not hold the S/N typed."
    int unread = 0;                // "N of M modules do not answer the read-back."
    int of = 0;                    // M
};
SModuleSerialReason ParseModuleSerialReason(const QString& reason);

} // namespace selection
