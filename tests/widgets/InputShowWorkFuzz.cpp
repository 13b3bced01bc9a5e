// Fuzz entry point: any bytes, written to a file, opened and played by the
// video input worker for a few frames or a short time, then ended.
#include "TQCustomControl/InputShowWork.h"

#include "tqcommon/Clock.h"

#include "FuzzInputFile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Enough frames for a short stream to be played to its end and from its
// start again; the frames after them decode the same way, and a large
// picture's decoding and scaling is most of what an input costs.
constexpr int kFrames = 8;
std::atomic<int> g_frames{0};
// Wakes the waiting entry point when the worker has shown enough or ended.
std::mutex g_wakeMutex;
std::condition_variable g_wake;

void Wake()
{
    std::lock_guard<std::mutex> lock(g_wakeMutex);
    g_wake.notify_all();
}

void CountFrame(SSignalMask, QImage image)
{
    // Touch the pixels, so a frame pointing at freed memory is seen.
    if (!image.isNull())
        (void)image.pixel(image.width() - 1, image.height() - 1);
    if (++g_frames == kFrames)
        Wake();
}

void QuietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(&QuietMessages);
    // The decoders' own complaints about broken streams: a line or more per
    // frame, most of a run's output and a good part of its time.
    static const bool avQuiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)avQuiet;
    // One file for all inputs, rewritten for each.
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input"));
    if (!dir.isValid() || !tqfuzz::WriteInputFile(path.toLocal8Bit().constData(), data, size))
        return 0;

    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    g_frames = 0;
    CInputShowWork worker;
    worker.SetVideoPath(path);
    worker.SetDealImgFuntion(&CountFrame);
    // Until the worker gives up on the file, shows kFrames frames, has
    // waited 2 s on the virtual clock (it sleeps a frame interval after
    // every frame and after every pass over a file that gave none, there at
    // least 10 ms) or 200 ms have passed: most inputs are no video, and
    // waiting out the 200 ms for each would leave a handful of inputs a
    // second.
    std::atomic<bool> ended{false};
    std::thread run([&worker, &ended] {
        worker.DoWork();
        ended = true;
        Wake();
    });
    QElapsedTimer timer;
    timer.start();
    {
        std::unique_lock<std::mutex> lock(g_wakeMutex);
        while (!ended.load() && g_frames.load() < kFrames && clock.NowUs() < 2000000 && timer.elapsed() < 200)
            g_wake.wait_for(lock, std::chrono::milliseconds(1));
    }
    worker.ThreadExit();
    run.join();
    return 0;
}
