#pragma once
// Gives every top-level window a base size of 0 x 0 before it is mapped.
//
// The program scales its windows by the screen's exact DPI ratio. With a
// ratio other than 1 the platform writes a window's unset base size
// (-1 x -1, scaled) into its X size hints as a negative base size; some
// window managers (fluxbox among them) then resize a dialog that has a
// minimum size to 65535 x 65535 pixels, whose backing store cannot be made
// and whose first paint ends the program. Installed on the application
// object, it sets the base size on each window's Show event, which comes
// before the window is mapped; a base size a window set itself is kept.
#include <QObject>

class CWindowBaseSizeFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;
};
