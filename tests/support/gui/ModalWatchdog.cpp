/*
 * Looks every 20 ms for an active modal or pop-up widget, and fails the test and closes the widget
 * once the same one has stayed past the time-out. The ticks arrive through the dialog's own event
 * loop, so they come even while the test is blocked in exec(). Start and Stop bracket a test, and
 * Stop also clears away what is still open.
 */
#include "support/gui/ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

namespace tqtest {

namespace {
QString Describe(QWidget* w)
{
    return QString("%1 \"%2\"").arg(w->metaObject()->className(), w->windowTitle());
}
} // namespace

ModalWatchdog& ModalWatchdog::Instance()
{
    // Never deleted, so its QTimer is not destroyed after main has returned and the QApplication
    // is gone.
    static ModalWatchdog* watchdog = new ModalWatchdog();
    return *watchdog;
}

ModalWatchdog::ModalWatchdog()
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &ModalWatchdog::Check);
}

void ModalWatchdog::Start()
{
    m_timeoutMs = kDefaultTimeoutMs;
    m_watched = nullptr;
    m_timer.start();
}

void ModalWatchdog::Stop()
{
    m_timer.stop();
    m_watched = nullptr;
    // Closing one widget can uncover another beneath it; the bound ends the loop if one refuses to
    // close.
    for (int guard = 0; guard < 16; ++guard) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            w = QApplication::activePopupWidget();
        if (!w)
            break;
        ADD_FAILURE() << "a modal dialog is still open at the end of the test: "
                      << Describe(w).toStdString();
        CloseWidget(w);
        QCoreApplication::processEvents();
    }
}

void ModalWatchdog::CloseWidget(QWidget* w)
{
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
    else
        w->close();
}

void ModalWatchdog::Check()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activePopupWidget();
    if (!w) {
        m_watched = nullptr;
        return;
    }
    // Time counts per widget in front: if B covers A after 4000 ms and then closes, A starts again
    // from 0.
    if (w != m_watched) {
        m_watched = w;
        m_since.start();
        return;
    }
    if (m_since.elapsed() <= m_timeoutMs)
        return;
    ADD_FAILURE() << "a modal dialog stayed open past " << m_timeoutMs
                  << " ms and was closed: " << Describe(w).toStdString();
    // Forgotten first, so a widget that ignores the close is reported again only after another
    // full time-out, not at the next tick.
    m_watched = nullptr;
    CloseWidget(w);
}

} // namespace tqtest
