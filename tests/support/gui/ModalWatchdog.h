#pragma once
// Fails the running test when a modal dialog (or a pop-up) stays open
// longer than a short time-out, and closes it so the test goes on; at the
// end of a test every modal dialog still open is reported and closed.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace tqtest {

class ModalWatchdog : public QObject {
    Q_OBJECT
public:
    static ModalWatchdog& Instance();

    static constexpr int kDefaultTimeoutMs = 5000;

    void Start();
    void Stop();
    // The time-out of the running test (reset to the default at its start).
    void SetTimeoutMs(int ms) { m_timeoutMs = ms; }
    int TimeoutMs() const { return m_timeoutMs; }

private:
    ModalWatchdog();
    void Check();
    static void CloseWidget(QWidget* w);

    QTimer m_timer;
    QPointer<QWidget> m_watched;
    QElapsedTimer m_since;
    int m_timeoutMs = kDefaultTimeoutMs;
};

} // namespace tqtest
