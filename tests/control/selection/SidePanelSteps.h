#pragma once
// The side panel as the operator uses it, offscreen, over the real
// controls, on the cards the model holds selected: the cabinet S/N written
// with the field and its Write button, the field refused for a selection
// that is not one card, the box that ends a configuration that failed
// cards, and the box that ends a firmware update. What a cell checks is
// then what the panel does and says.
#include <QString>

#include <vector>

#include "tqcommon/DevicesDataDefine.h"

class IRcvOperationControl;

namespace selection {

struct SPanelAnswer {
    // Whether the field and Write took the text (the panel offers them for
    // exactly one selected card).
    bool offered = false;
    // Whether the panel told success: no box, and Write off again.
    bool passed = false;
    // The box's text: its first line, and the reason on its second.
    QString text;
    QString reason;
};

// The S/N typed into the field and written with Write, as one click.
SPanelAnswer WriteCabinetSerialInPanel(IRcvOperationControl& control, const QString& serial);

// Whether the panel offers the S/N field or Write for the selection, and
// what a click on Write then does: nothing sent, no box (a refusal's
// check; the cells compare the cards afterwards).
struct SPanelRefusal {
    bool fieldEnabled = false;
    bool writeEnabled = false;
    bool boxShown = false;
};
SPanelRefusal TryCabinetSerialInPanel(IRcvOperationControl& control);

// The box the panel shows at the end of a configuration for the cards of
// the control's progress list (none when every card was configured).
SPanelAnswer ConfigurationEndInPanel(IRcvOperationControl& control);
// The box the panel shows at the end of a firmware update for the cards of
// the control's progress list: passed when it is the information box of
// every card updated.
SPanelAnswer UpdateEndInPanel(IRcvOperationControl& control);

} // namespace selection
