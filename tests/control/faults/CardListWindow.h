#pragma once
// The program's main window as the operator sees it after a detection,
// offscreen, over the real controls: the card list (a row per card listed
// and per position the search looked past) and the lines under it. The
// window is built on the models the detection filled and shown as the tool
// bar's detection shows it (the list filled anew, the lines counted
// again); it does nothing by itself meanwhile (its timers stopped), so
// that no frame of its own meets the cards.
#include <vector>

#include <QString>
#include <QStringList>

class IRcvOperationControl;

namespace faults {

struct SCardListRow {
    int port = 0;       // as shown, from 1 (0 in network-interface mode, which shows no port)
    int position = 0;   // as shown, from 1
    QString type;       // the type column: a card's type, or "No answer"
};

struct SCardListView {
    bool built = false;       // the window held a card list and its line
    bool linesShown = false;  // the line under the list is shown
    QStringList lines;        // its lines, without their leading space
    std::vector<SCardListRow> rows;
};

SCardListView CardListInWindow(IRcvOperationControl& control, bool networkMode);

} // namespace faults
