// Fuzz entry point: any bytes, written to a file, opened and played by the
// video input worker for a few frames or a short time, then ended.
#include "TQCustomControl/InputShowWork.h"

#include "tqcommon/Clock.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QThread>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace {

std::atomic<int> g_frames{0};

void CountFrame(SSignalMask, QImage image)
{
    // Touch the pixels, so a frame pointing at freed memory is seen.
    if (!image.isNull())
        (void)image.pixel(image.width() - 1, image.height() - 1);
    ++g_frames;
}

void QuietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(&QuietMessages);
    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    g_frames = 0;
    CInputShowWork worker;
    worker.SetVideoPath(file.fileName());
    worker.SetDealImgFuntion(&CountFrame);
    // Until the worker gives up on the file, shows 30 frames, has waited 2 s
    // on the virtual clock (it sleeps a frame interval after every frame and
    // after every pass over a file that gave none) or 200 ms have passed:
    // most inputs are no video, and waiting out the 200 ms for each would
    // leave a handful of inputs a second.
    std::atomic<bool> ended{false};
    std::thread run([&worker, &ended] {
        worker.DoWork();
        ended = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!ended.load() && g_frames.load() < 30 && clock.NowUs() < 2000000 && timer.elapsed() < 200)
        QThread::msleep(1);
    worker.ThreadExit();
    run.join();
    return 0;
}
