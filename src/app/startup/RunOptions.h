#pragma once
// What the program's options change for the run, and only for it: the
// stored mode preference stays as the user left it.
#include "startup/AdapterOption.h"
#include "startup/SimulatorOption.h"

class IPreferenceControl;
class IRcvOperationControl;

// Processor mode with a usable "--simulators", network-interface mode with
// a usable "--adapter" alone; the stored mode otherwise. A usable
// "--adapter" also names the start adapter to the control layer.
void ApplyRunOptions(const SSimulatorOption& simulators, const SAdapterOption& adapter,
                     IPreferenceControl* preference, IRcvOperationControl* rcvOp);
