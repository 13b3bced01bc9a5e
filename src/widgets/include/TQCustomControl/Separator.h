#pragma once
// A 2-pixel divider: a black line beside a lighter one, horizontal or
// vertical.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QFrame>

class TQCUSTOMCONTROL_EXPORT CSeparator : public QFrame {
    Q_OBJECT
public:
    // The colour of the second line: 0 gives #535860, any other #2B2D31.
    enum EnSeparatorStyle { enSeparatorLight = 0, enSeparatorDark = 1 };

    CSeparator(QWidget* parent, QFrame::Shape shape, EnSeparatorStyle style);
};
