#pragma once
// What a calibration-data window reads from the cards when it opens: the
// module serial numbers of every receiving card of the current processor,
// in list order (the list matches files to modules by them), then the
// driver-chip type of the first card (which low-brightness options apply).
// The window shows at once and runs this on a pool thread under its own
// progress overlay: the progress is reported under the window's progress
// type after each card, and ends with {type, 1, 100}, also without cards.
#include <QString>

namespace tqcali {

// The chip type read (-1 when none could be read).
int ReadCardsOnOpening(int progressType);
// The overlay's message meanwhile.
QString OpeningReadTip();

} // namespace tqcali
