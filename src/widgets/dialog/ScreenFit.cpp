#include "TQCustomControl/ScreenFit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPair>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

namespace tqdialog {

namespace {

const char* const kScrollName = "ScreenFitScroll";
const char* const kContentName = "ScreenFitContent";

// What the window manager's frame adds around a window: nothing for a
// frameless one; the frame it had when it was last shown; before its
// first showing, its parent window's as the likely one.
QMargins FrameMargins(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    const auto margins = [](const QWidget* w) {
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    const QMargins own = margins(window);
    if (!own.isNull())
        return own;
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return parent ? margins(parent) : QMargins();
}

QScreen* ScreenOf(const QWidget* window)
{
    if (QScreen* under = QGuiApplication::screenAt(window->geometry().center()))
        return under;
    if (const QWidget* parent = window->parentWidget()) {
        if (QScreen* screen = parent->window()->screen())
            return screen;
    }
    if (QScreen* screen = window->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

// The widgets a layout places itself (in its nested layouts too).
void CollectPlaced(QLayout* layout, QList<QPair<QPointer<QWidget>, bool>>& placed)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            placed.append({QPointer<QWidget>(w), !w->isHidden()});
        else if (QLayout* inner = item->layout())
            CollectPlaced(inner, placed);
    }
}

// Moves the window's layout, with the widgets it places, into a scroll area
// that fills the window below its top strip. False when there is nothing
// to move or it was moved before.
bool ScrollContent(QWidget* window, int topStrip)
{
    QLayout* content = window->layout();
    if (!content || window->findChild<QScrollArea*>(QLatin1String(kScrollName), Qt::FindDirectChildrenOnly))
        return false;
    QList<QPair<QPointer<QWidget>, bool>> placed;
    CollectPlaced(content, placed);

    auto* inner = new QWidget;
    inner->setObjectName(QLatin1String(kContentName));
    inner->setAutoFillBackground(false);
    // Takes the layout from the window, and its widgets with it.
    inner->setLayout(content);
    // The strip's room now lies outside the scroll area.
    QMargins margins = content->contentsMargins();
    margins.setTop(qMax(0, margins.top() - topStrip));
    content->setContentsMargins(margins);

    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QLatin1String(kScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(inner);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, topStrip, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll);
    // The title strip, its buttons and any overlay stay above the content.
    scroll->lower();
    // Moving a widget to another parent hides it: each shows as it did.
    for (const auto& entry : qAsConst(placed)) {
        if (entry.first)
            entry.first->setVisible(entry.second);
    }
    return true;
}

} // namespace

SScreenFit FitIntoArea(const QRect& area, const QRect& geometry, const QSize& least, const QMargins& frame)
{
    SScreenFit fit;
    const int roomWidth = qMax(1, area.width() - frame.left() - frame.right());
    const int roomHeight = qMax(1, area.height() - frame.top() - frame.bottom());
    const int width = qMin(geometry.width(), roomWidth);
    const int height = qMin(geometry.height(), roomHeight);
    fit.scroll = (width < geometry.width() && least.width() > width) ||
                 (height < geometry.height() && least.height() > height);
    // Held smaller around its centre; a side not held stays where it is.
    QRect place(geometry.topLeft(), QSize(width, height));
    place.translate((geometry.width() - width) / 2, (geometry.height() - height) / 2);
    // The frame's right and bottom edges first: the left and top ones win
    // where the two cannot both be met.
    const int left = area.left() + frame.left();
    const int top = area.top() + frame.top();
    const int right = area.right() - frame.right();
    const int bottom = area.bottom() - frame.bottom();
    if (place.right() > right)
        place.moveRight(right);
    if (place.left() < left)
        place.moveLeft(left);
    if (place.bottom() > bottom)
        place.moveBottom(bottom);
    if (place.top() < top)
        place.moveTop(top);
    fit.geometry = place;
    return fit;
}

QRect WindowArea(const QRect& available, double pixelRatio)
{
    if (std::fabs(pixelRatio - std::round(pixelRatio)) < 1e-6)
        return available;
    return available.adjusted(1, 1, -1, -1);
}

QRect WindowArea(const QWidget* window)
{
    const QScreen* screen = window ? ScreenOf(window) : QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    return WindowArea(screen->availableGeometry(), screen->devicePixelRatio());
}

bool KeepInArea(QWidget* window, const QRect& area, int topStrip)
{
    if (!window || !window->isWindow() || area.isEmpty())
        return false;
    // A maximised window is the window manager's to place.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return false;
    const QMargins frame = FrameMargins(window);
    const SScreenFit fit =
        FitIntoArea(area, window->geometry(), window->minimumSizeHint().expandedTo(QSize(0, 0)), frame);
    bool changed = fit.scroll && ScrollContent(window, topStrip);

    const QSize size = fit.geometry.size();
    if (size != window->size()) {
        if (window->minimumSize() == window->maximumSize()) {
            window->setFixedSize(size);
        } else {
            window->setMinimumSize(window->minimumSize().boundedTo(size));
            window->resize(size);
        }
        changed = true;
    }
    // A window is moved by its frame's position, as far as the window knows
    // its frame yet; it keeps its mark of whether the operator or its code
    // placed it, as after Qt's own placement of a dialog.
    if (fit.geometry.topLeft() != window->geometry().topLeft()) {
        const bool moved = window->testAttribute(Qt::WA_Moved);
        window->move(fit.geometry.topLeft() - (window->geometry().topLeft() - window->pos()));
        window->setAttribute(Qt::WA_Moved, moved);
        changed = true;
    }
    return changed;
}

bool KeepOnScreen(QWidget* window, int topStrip)
{
    return KeepInArea(window, WindowArea(window), topStrip);
}

} // namespace tqdialog
