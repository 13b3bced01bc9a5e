#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace tqtest {

template <typename Cond>
bool WaitFor(Cond cond, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond()) {
        if (timer.elapsed() > timeoutMs)
            return cond();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace tqtest
