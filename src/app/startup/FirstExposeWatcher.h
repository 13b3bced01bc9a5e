#pragma once
// Runs a function once, on the GUI thread, after a window was first exposed
// (is on screen), from the event loop rather than inside the expose event.
#include <QObject>

#include <functional>

class QWindow;

class CFirstExposeWatcher : public QObject {
    Q_OBJECT
public:
    CFirstExposeWatcher(QWindow* window, std::function<void()> action, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWindow* m_pWindow;
    std::function<void()> m_action;
    bool m_bDone = false;
};
