#pragma once
// Where the gamut dialog gets its meter's measurement dialog: the meter
// library's CreateMeasureDlg, unless a test has put a maker of its own in
// its place.
class IChromameterDlg;
class QWidget;

namespace tqgamut {

using MeasureDlgMaker = int (*)(IChromameterDlg** out, QWidget* parent);

// Makes a measurement dialog through the maker in place.
int MakeMeasureDlg(IChromameterDlg** out, QWidget* parent);
// Puts a maker in place (null: the meter library's again); returns the one
// it replaces. GUI thread only.
MeasureDlgMaker SetMeasureDlgMaker(MeasureDlgMaker maker);

} // namespace tqgamut
