#include "ProbePlacement.h"

#include "ProbeCommon.h"
#include "ProbeWidgets.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QWidget>
#include <QWindow>

namespace tqprobe {

namespace {

QString RectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The part of the widget that shows, in the window's coordinates: its
// rectangle cut by each of its parents' rectangles up to the window.
QRect ShownPart(const QWidget* widget, const QWidget* window)
{
    QRect part = widget->rect();
    for (const QWidget* w = widget; w != window && w->parentWidget(); w = w->parentWidget())
        part = part.translated(w->pos()) & w->parentWidget()->rect();
    return part;
}

// The scroll area whose viewport holds the widget, the nearest one.
const QAbstractScrollArea* ScrollingArea(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        if (area && area->viewport() == w)
            return area;
    }
    return nullptr;
}

bool ShowsWhole(const QWidget* widget, const QWidget* window)
{
    return ShownPart(widget, window) == QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// "whole" when all of the button shows; "scrolls" when a scroll area that
// shows whole hides part of it (scrolling it brings it in); else "clipped".
QString Showing(const QWidget* button, const QWidget* window)
{
    if (ShowsWhole(button, window))
        return QStringLiteral("whole");
    const QAbstractScrollArea* area = ScrollingArea(button, window);
    return area && ShowsWhole(area, window) ? QStringLiteral("scrolls") : QStringLiteral("clipped");
}

} // namespace

void ReportPlacement(QWidget* window)
{
    if (!window) {
        Report(QStringLiteral("placement missing"));
        return;
    }
    const QWindow* handle = window->windowHandle();
    Report(QStringLiteral("placement %1 | 0x%2 | %3 | %4")
               .arg(QString::fromLatin1(window->metaObject()->className()))
               .arg(QString::number(quintptr(window->winId()), 16), RectText(window->geometry()))
               .arg(handle ? handle->devicePixelRatio() : 1.0));
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->window() != window || !button->isVisibleTo(window))
            continue;
        const QRect whole(button->mapTo(window, QPoint(0, 0)), button->size());
        Report(QStringLiteral("placement-button %1 | %2 | %3 | %4")
                   .arg(WidgetPath(button, window), PlainText(button->text()), RectText(whole), Showing(button, window)));
    }
    Report(QStringLiteral("placement-end"));
}

} // namespace tqprobe
