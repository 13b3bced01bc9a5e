#pragma once
// Before a calibration-data dialog opens, the module serial numbers of every
// receiving card of the current processor are read again, so the dialog
// lists the modules as they are now. The pass reports its progress in the
// run-time control's record (type 10) for the progress overlay, and ends
// with the record {10, 1, 100}, also without cards.
//
// It blocks for as long as the cards take: callers run it on a pool thread
// and open their dialog when it returns (CTQMenuBar::StartCaliDataDialog).

namespace tqmenubar {

constexpr int kModuleSerialPassProgress = 10;

void ReadModuleSerials();

} // namespace tqmenubar
