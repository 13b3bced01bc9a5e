#pragma once
// The menu bar's Tools entries of the two module windows as the operator
// meets them, offscreen, over the real controls: whether the bar offers
// them for the selection the model holds, and whether triggering them
// anyway opens a window (a refusal's check; the cells compare the cards
// afterwards).

class IRcvOperationControl;

namespace selection {

struct SModuleEntries {
    bool serialEnabled = false;   // "Read/Write module S/N..."
    bool gainEnabled = false;     // "Read/Write module current gain..."
    bool windowOpened = false;
};
SModuleEntries TryModuleWindowsInMenu(IRcvOperationControl& control);

} // namespace selection
