#pragma once
// Where a write to receiving cards goes: the current device set's card
// operations and the link id of the selected processor they name first.
#include <cstdint>

class IReceiverOP;
class IRcvStatusData;

namespace tqctl {

struct SCardWriteTarget {
    IReceiverOP* op = nullptr;
    int32_t link = 0;
};

enum class ESelection {
    ExactlyOne,   // the processor selected alone
    First,        // the first of a non-empty selection
};

// False when the current device set offers no card operations or the
// selection does not fit.
bool FindWriteTarget(ESelection selection, SCardWriteTarget& target);

// The selected processor alone, as for a write a view or dialog starts on
// one card of `port`: every card of the port is selected again first, so
// that no selection an earlier operation left keeps the card from its packs
// (CardSelection.h).
bool FindPortTarget(int32_t port, SCardWriteTarget& target);

// The current processor's receiver-status model, or null.
IRcvStatusData* CurrentCardStatus();

} // namespace tqctl
