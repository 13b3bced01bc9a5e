#pragma once
// Texts in controls of a fixed size: where the bundled font draws a text
// wider than its control, the font is condensed just enough for the text to
// fit (same height and weight; never narrower than kNarrowestStretch per
// cent). A text that fits keeps the font as it is.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QFont>
#include <QStringList>

class CDropDownCombox;
class QLabel;

namespace tqlook {

constexpr int kNarrowestStretch = 75;

// Width of the widest line of text (lines split at '\n').
TQCUSTOMCONTROL_EXPORT int TextWidth(const QFont& font, const QString& text);

// `font` (at its natural width) condensed until every one of the texts is
// at most `width` pixels wide; the narrowest allowed when none fits.
TQCUSTOMCONTROL_EXPORT QFont FittingFont(const QFont& font, const QStringList& texts, int width);

// Gives the label the font its text needs to fit its contents rectangle,
// now and after every later font, style or size change; call it again
// after changing the text.
TQCUSTOMCONTROL_EXPORT void FitLabel(QLabel* label);

// Gives the drop-down the font in which every one of the texts fits the
// room it leaves beside its arrow (the menu's entries, for one); set the
// shown text again afterwards.
TQCUSTOMCONTROL_EXPORT void FitDropDown(CDropDownCombox* dropDown, const QStringList& texts);

} // namespace tqlook
