#pragma once
// A small green lamp with a soft halo that marks something as online.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QLabel>

class TQCUSTOMCONTROL_EXPORT COnlineLight : public QLabel {
    Q_OBJECT
public:
    explicit COnlineLight(QWidget* parent = nullptr);

    static QColor LampColor() { return QColor(56, 252, 76); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
