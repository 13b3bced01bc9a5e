#pragma once
// A toggle switch drawn by an on and an off picture; it starts on.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QToolButton>

class TQCUSTOMCONTROL_EXPORT CSwitchButton : public QToolButton {
    Q_OBJECT
public:
    explicit CSwitchButton(QWidget* parent = nullptr);
};
