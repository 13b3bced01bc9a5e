#pragma once
// The probe's commands for the main view's receiving-card list, which paints
// two of its columns itself (a window report shows no text for them):
//   cardlist     reports the list as the operator reads it:
//                cardlist-header <title> | <title>... | sort <column> asc|desc | enabled|disabled
//                cardlist-row <r> | <cell> | <cell>... | selected|-
//                  (rows in view order; the error cell as "<errors> / <total>",
//                  with " red" when shown in red, the progress cell as
//                  "<state> <percent> <text>")
//                cardlist-selected <key> <key>...  the cards the run-time control
//                  holds as selected, each "<slot>.<board>.<same board>.<port>:<index>"
//                cardlist-inview <title> | <title>...  the columns shown whole
//                  in the list's view, left to right
//                cardlist-end
//                (cardlist missing without the list)
//   cardreset    presses the reset icon in the error column's title
//                -> cardreset pressed|disabled|missing
#include <QString>

namespace tqprobe {

// Runs the command when it is one of these; false otherwise.
bool RunCardListCommand(const QString& command);

} // namespace tqprobe
