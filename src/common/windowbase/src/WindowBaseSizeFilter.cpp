/*
 * Watches show events and sets missing base sizes, always returning false so that the event still
 * reaches the window.
 */
#include "tqwindow/WindowBaseSizeFilter.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

bool CWindowBaseSizeFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow())
        return false;
    QWindow* window = widget->windowHandle();
    // A QSize is valid when neither side is negative, so an existing 0 x 0 is kept.
    if (window && !window->baseSize().isValid())
        window->setBaseSize(QSize(0, 0));
    return false;
}
