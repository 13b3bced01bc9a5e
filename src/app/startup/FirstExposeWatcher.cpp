#include "startup/FirstExposeWatcher.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

CFirstExposeWatcher::CFirstExposeWatcher(QWindow* window, std::function<void()> action, QObject* parent)
    : QObject(parent)
    , m_pWindow(window)
    , m_action(std::move(action))
{
    if (m_pWindow)
        m_pWindow->installEventFilter(this);
}

bool CFirstExposeWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bDone && watched == m_pWindow && event->type() == QEvent::Expose && m_pWindow->isExposed()) {
        m_bDone = true;
        m_pWindow->removeEventFilter(this);
        QTimer::singleShot(0, this, [this]() {
            if (m_action)
                m_action();
        });
    }
    return QObject::eventFilter(watched, event);
}
