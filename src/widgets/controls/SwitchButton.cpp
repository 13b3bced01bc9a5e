/*
 * An on/off switch made from a checkable tool button whose icon holds one picture per state, so Qt
 * swaps them on toggling.
 */
#include "TQCustomControl/SwitchButton.h"

#include <QIcon>

CSwitchButton::CSwitchButton(QWidget* parent)
    : QToolButton(parent)
{
    QIcon icon;
    icon.addFile(":/image/control/switchButton/unselected.svg", QSize(26, 14), QIcon::Normal, QIcon::Off);
    icon.addFile(":/image/control/switchButton/selected.svg", QSize(26, 14), QIcon::Normal, QIcon::On);
    setIcon(icon);
    setIconSize(QSize(26, 14));
    setFixedSize(28, 18);
    setObjectName("BGTransparent");
    setCheckable(true);
    // Works only after setCheckable; the switch starts on.
    setChecked(true);
}
