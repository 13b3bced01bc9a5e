#include "owner/OwnerWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "tqwindow/ToolOwnerWindow.h"

namespace rcvparamkeeper {

quint32 OwnerWindowIdOf(const QString& entry)
{
    bool ok = false;
    const qulonglong id = entry.toULongLong(&ok, 10);
    if (!ok || id == 0 || id > 0xFFFFFFFFull)
        return 0;
    return quint32(id);
}

COwnerWindow::COwnerWindow()
{
    const quint32 id = OwnerWindowIdOf(qEnvironmentVariable(tqwindow::kToolOwnerWindowVariable));
    if (id == 0 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    m_pOwner = QWindow::fromWinId(WId(id));
}

COwnerWindow::~COwnerWindow() { delete m_pOwner; }

bool COwnerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is mapped: the window manager
    // reads the transient parent when it takes the window on.
    if (event->type() != QEvent::Show || !m_pOwner || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWindow* window = widget->isWindow() ? widget->windowHandle() : nullptr;
    if (window && window != m_pOwner && !window->transientParent()) {
        window->setTransientParent(m_pOwner);
        // Modal for the main window, which takes no input meanwhile: the
        // window manager hands a click on it to the tool's window, so the
        // operator's keys reach the tool. Within the tool it holds nothing
        // (the owner is not one of its windows).
        if (window->modality() == Qt::NonModal)
            window->setModality(Qt::WindowModal);
    }
    return false;
}

} // namespace rcvparamkeeper
