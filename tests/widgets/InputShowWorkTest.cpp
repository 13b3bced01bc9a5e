// Video input worker: frames, pacing, looping, pause and exit across
// threads, untrusted media refused before anything is allocated for it,
// stalled sources ended by ThreadExit, and the demuxer kept to the source.
#include "TQCustomControl/InputShowWork.h"

#include "TestMedia.h"
#include "support/gui/GuiTest.h"
#include "tqcommon/Clock.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// What the frame callback saw (a plain function: the worker keeps no context).
struct SFrames {
    QMutex mutex;
    QList<QImage> images; // the first kKept frames, as handed out
    QList<SSignalMask> signals_;
    std::atomic<int> count{0};
    std::atomic<bool> offThread{false};
    Qt::HANDLE guiThread = nullptr;
    static constexpr int kKept = 16;
};
SFrames* g_frames = nullptr;

void RecordFrame(SSignalMask signal, QImage image)
{
    SFrames& f = *g_frames;
    if (QThread::currentThreadId() == f.guiThread)
        f.offThread = false;
    else
        f.offThread = true;
    QMutexLocker lock(&f.mutex);
    if (f.images.size() < SFrames::kKept) {
        f.images << image;
        f.signals_ << signal;
    }
    ++f.count;
}

struct FrameRecorder {
    SFrames frames;
    FrameRecorder()
    {
        frames.guiThread = QThread::currentThreadId();
        g_frames = &frames;
    }
    ~FrameRecorder() { g_frames = nullptr; }
};

// Runs DoWork on a thread of its own, as an owner would (a standard thread,
// so the ThreadSanitizer sees the join).
struct WorkerThread {
    CInputShowWork* worker;
    std::atomic<int> notifies{0};
    std::atomic<bool> done{false};
    std::thread thread;

    explicit WorkerThread(CInputShowWork* w)
        : worker(w)
    {
        QObject::connect(worker, &CInputShowWork::Notify, worker, [this] { ++notifies; }, Qt::DirectConnection);
    }
    void Start()
    {
        thread = std::thread([this] {
            worker->DoWork();
            done = true;
        });
    }
    bool Wait(int ms = 5000)
    {
        if (!tqtest::WaitFor([this] { return done.load(); }, ms))
            return false;
        if (thread.joinable())
            thread.join();
        return true;
    }
    ~WorkerThread()
    {
        worker->ThreadExit();
        if (thread.joinable())
            thread.join();
    }
};

int Luma(const QImage& image)
{
    return qGray(image.pixel(image.width() / 2, image.height() / 2));
}

// The grey a frame of luma code y shows (video range 16..235 stretched).
int Grey(int y)
{
    return qRound((y - 16) * 255.0 / 219.0);
}

// Collects Qt's debug output while alive.
struct DebugCapture {
    static QStringList* lines;
    QStringList captured;
    QtMessageHandler old;
    DebugCapture()
    {
        lines = &captured;
        old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (lines)
                lines->append(text);
        });
    }
    ~DebugCapture()
    {
        qInstallMessageHandler(old);
        lines = nullptr;
    }
};
QStringList* DebugCapture::lines = nullptr;

QString MediaFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(tqtest::WriteFile(path, bytes));
    return path;
}

} // namespace

// Protects: the pacing table, truncation of fractional rates included.
TEST(InputShowWork, FrameIntervalTable)
{
    struct {
        int num, den;
        int64_t us;
    } const cases[] = {
        {30, 1, 33333}, {30000, 1001, 34482}, {25, 1, 40000}, {60, 1, 16666},
        {0, 0, 40000},  {1, 2, 40000},        {30, 0, 40000}, {-30, 1, 40000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CInputShowWork::FrameInterval(c.num, c.den), c.us) << c.num << "/" << c.den;
}

// Protects: a path may use only local files; a URL only its scheme's own
// protocols.
TEST(InputShowWork, ProtocolWhitelistPerSource)
{
    struct {
        const char* source;
        const char* protocols;
    } const cases[] = {
        {"/home/user/clip.mp4", "file"},
        {"clip.y4m", "file"},
        {"file:///tmp/a.mp4", "file"},
        {"rtsp://10.0.0.2/stream", "rtsp,rtp,udp,tcp"},
        {"HTTP://host/a.ts", "http,tcp"},
        {"tcp://127.0.0.1:5000", "tcp"},
        {"gopher://host/x", "gopher"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CInputShowWork::ProtocolWhitelist(c.source), QString(c.protocols)) << c.source;
}

// Protects: a 12-frame 30-fps clip gives BGRA frames of its size with the
// given mask, on the worker's thread, 33333 us slept per frame, frame 1
// again after 12; frames handed out keep their pixels; after the end the
// image is null and one last Notify came.
TEST(InputShowWork, PlaysClipPacedAndLooping)
{
    QTemporaryDir dir;
    const QString path = MediaFile(dir, "clip.y4m", tqtest::GreyClip(64, 48, 12, 30, 1));
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    FrameRecorder rec;

    CInputShowWork worker;
    SSignalMask mask;
    mask.slotNum = 3;
    mask.eSignalType = 7;
    worker.SetVideoPath(path);
    worker.SetSignal(mask);
    worker.SetDealImgFuntion(&RecordFrame);
    WorkerThread run(&worker);
    run.Start();
    ASSERT_TRUE(tqtest::WaitFor([&] { return rec.frames.count.load() >= 14; }, 5000));
    worker.ThreadExit();
    ASSERT_TRUE(run.Wait());

    QMutexLocker lock(&rec.frames.mutex);
    ASSERT_GE(rec.frames.images.size(), 14);
    const QImage first = rec.frames.images[0];
    EXPECT_EQ(first.size(), QSize(64, 48));
    EXPECT_EQ(first.format(), QImage::Format_ARGB32);
    EXPECT_EQ(rec.frames.signals_[0].slotNum, 3);
    EXPECT_EQ(rec.frames.signals_[0].eSignalType, 7);
    EXPECT_TRUE(rec.frames.offThread.load());
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(Luma(rec.frames.images[i]), Grey(20 + 10 * i), 2) << "frame " << i;
    EXPECT_EQ(rec.frames.images[12], first) << "the clip starts again";
    EXPECT_EQ(rec.frames.images[13], rec.frames.images[1]);

    // One interval per frame; an exit that interrupts a read may add the
    // one interval a failed read waits.
    const int64_t extra = clock.TotalSleptUs() - 33333LL * rec.frames.count.load();
    EXPECT_TRUE(extra == 0 || extra == 33333) << extra;
    EXPECT_EQ(run.notifies.load(), rec.frames.count.load() + 1) << "one Notify per frame and one at the end";
    QMutexLocker imageLock(worker.GetImgMutex());
    EXPECT_TRUE(worker.GetImage().isNull());
}

// Protects: every frame a receiver still holds is a picture of its own,
// written whole: each pixel of it (a width whose rows end in padding) is
// its frame's grey, opaque.
TEST(InputShowWork, HeldFramesAreWrittenWhole)
{
    QTemporaryDir dir;
    const QString path = MediaFile(dir, "clip.y4m", tqtest::GreyClip(18, 10, 6, 30, 1));
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    FrameRecorder rec;
    CInputShowWork worker;
    worker.SetVideoPath(path);
    worker.SetDealImgFuntion(&RecordFrame);
    WorkerThread run(&worker);
    run.Start();
    ASSERT_TRUE(tqtest::WaitFor([&] { return rec.frames.count.load() >= 6; }, 5000));
    worker.ThreadExit();
    ASSERT_TRUE(run.Wait());
    QMutexLocker lock(&rec.frames.mutex);
    ASSERT_GE(rec.frames.images.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const QImage& image = rec.frames.images[i];
        ASSERT_EQ(image.size(), QSize(18, 10));
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                wrong += qAlpha(p) != 255 || std::abs(qGray(p) - Grey(20 + 10 * i)) > 2;
            }
        }
        EXPECT_EQ(wrong, 0) << "frame " << i;
    }
}

// Protects: PauseThread answers false then true; a paused worker told to
// exit ends after at most one more packet with one last Notify.
TEST(InputShowWork, PauseThenExitEndsPromptly)
{
    QTemporaryDir dir;
    const QString path = MediaFile(dir, "clip.y4m", tqtest::GreyClip(32, 32, 4, 30, 1));
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    FrameRecorder rec;

    CInputShowWork worker;
    worker.SetVideoPath(path);
    worker.SetDealImgFuntion(&RecordFrame);
    EXPECT_FALSE(worker.PauseThread());
    EXPECT_TRUE(worker.PauseThread());
    WorkerThread run(&worker);
    run.Start();
    EXPECT_FALSE(run.Wait(100)) << "paused, not ended";
    EXPECT_EQ(rec.frames.count.load(), 0);
    worker.ThreadExit();
    ASSERT_TRUE(run.Wait());
    EXPECT_LE(rec.frames.count.load(), 1);
    EXPECT_EQ(run.notifies.load(), rec.frames.count.load() + 1);
    EXPECT_TRUE(worker.GetImage().isNull());
}

// Protects: resuming a paused worker plays on; resuming a running one
// changes nothing.
TEST(InputShowWork, ActivateResumes)
{
    QTemporaryDir dir;
    const QString path = MediaFile(dir, "clip.y4m", tqtest::GreyClip(16, 16, 3, 30, 1));
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    FrameRecorder rec;
    CInputShowWork worker;
    worker.SetVideoPath(path);
    worker.SetDealImgFuntion(&RecordFrame);
    worker.ActivateThread();
    EXPECT_FALSE(worker.PauseThread());
    WorkerThread run(&worker);
    run.Start();
    EXPECT_FALSE(run.Wait(50));
    EXPECT_EQ(rec.frames.count.load(), 0);
    worker.ActivateThread();
    EXPECT_TRUE(tqtest::WaitFor([&] { return rec.frames.count.load() >= 5; }, 5000));
}

// Protects: without a source, in camera mode (no such capture format here)
// and for every kind of bad file, opening fails with the step's message,
// DoWork returns without Notify and nothing is left allocated.
TEST(InputShowWork, BadSourcesRefused)
{
    QTemporaryDir dir;
    QByteArray clip = tqtest::GreyClip(16, 16, 2, 30, 1);
    struct {
        const char* name;
        QByteArray bytes;
        bool camera;
        const char* message; // null: nothing written; "": any step's message
    } const cases[] = {
        {"", {}, false, nullptr},
        {"camera.y4m", clip, true, nullptr},
        {"sound.wav", tqtest::SilentWav(), false, "未发现视频流"},
        {"notes.dat", "Plain words, nothing to decode here.\n", false, ""},
        {"cut.y4m", clip.left(7), false, ""},
        {"empty.y4m", QByteArray(), false, "打开失败"},
        {"huge.y4m", tqtest::ClipHeaderOnly(12000, 9000), false, "获取流图像失败"},
        {"wide.y4m", tqtest::ClipHeaderOnly(8193, 16), false, "获取流图像失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInputShowWork worker;
        if (*c.name)
            worker.SetVideoPath(MediaFile(dir, c.name, c.bytes));
        worker.SetCameraMode(c.camera);
        {
            DebugCapture debug;
            EXPECT_FALSE(worker.Initial());
            const QStringList openingSteps = {QString::fromUtf8("打开失败"), QString::fromUtf8("获取视频流失败"),
                                              QString::fromUtf8("未发现视频流"), QString::fromUtf8("未发现解码器")};
            if (c.message && *c.message) {
                ASSERT_FALSE(debug.captured.isEmpty());
                EXPECT_EQ(debug.captured.last(), QString::fromUtf8(c.message));
            } else if (c.message) {
                ASSERT_FALSE(debug.captured.isEmpty());
                EXPECT_TRUE(openingSteps.contains(debug.captured.last())) << debug.captured.last().toStdString();
            } else {
                EXPECT_TRUE(debug.captured.isEmpty()) << debug.captured.join('|').toStdString();
            }
        }
        WorkerThread run(&worker);
        run.Start();
        EXPECT_TRUE(run.Wait());
        EXPECT_EQ(run.notifies.load(), 0);
        EXPECT_TRUE(worker.GetImage().isNull());
    }
}

// Protects: a clip cut inside a frame plays its whole frames and loops.
TEST(InputShowWork, CutClipPlaysWhatItHas)
{
    QTemporaryDir dir;
    const QByteArray whole = tqtest::GreyClip(16, 16, 4, 30, 1);
    const QString path = MediaFile(dir, "cut.y4m", whole.left(whole.size() - 200));
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    FrameRecorder rec;
    CInputShowWork worker;
    worker.SetVideoPath(path);
    worker.SetDealImgFuntion(&RecordFrame);
    WorkerThread run(&worker);
    run.Start();
    ASSERT_TRUE(tqtest::WaitFor([&] { return rec.frames.count.load() >= 8; }, 5000));
    worker.ThreadExit();
    ASSERT_TRUE(run.Wait());
    QMutexLocker lock(&rec.frames.mutex);
    EXPECT_NEAR(Luma(rec.frames.images[2]), Grey(40), 2);
    EXPECT_EQ(rec.frames.images[3], rec.frames.images[0]) << "three whole frames, then the start again";
}

// Protects: a source whose passes give no picture waits at least 10 ms
// before it is read again, even when its header claims 30000 frames a
// second (a wait of one such frame, 33 us, would re-read the file at full
// speed).
TEST(InputShowWork, PictureLessPassesWaitAtLeastTenMs)
{
    // A clock that keeps the length of every wait.
    class CRecordingClock : public tq::VirtualClock {
    public:
        void SleepUs(int64_t us) override
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_sleeps.push_back(us);
            }
            tq::VirtualClock::SleepUs(us);
        }
        std::vector<int64_t> Sleeps()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_sleeps;
        }

    private:
        std::mutex m_mutex;
        std::vector<int64_t> m_sleeps;
    };

    QTemporaryDir dir;
    const QByteArray whole = tqtest::GreyClip(16, 16, 1, 30000, 1);
    const QString path = MediaFile(dir, "fast.y4m", whole.left(whole.size() - 100));
    CRecordingClock clock;
    tq::ScopedClock scoped(&clock);
    FrameRecorder rec;
    CInputShowWork worker;
    worker.SetVideoPath(path);
    worker.SetDealImgFuntion(&RecordFrame);
    WorkerThread run(&worker);
    run.Start();
    ASSERT_TRUE(tqtest::WaitFor([&] { return clock.NowUs() >= 200000 || run.done.load(); }, 5000));
    worker.ThreadExit();
    ASSERT_TRUE(run.Wait());
    EXPECT_EQ(rec.frames.count.load(), 0);
    const std::vector<int64_t> sleeps = clock.Sleeps();
    ASSERT_GE(sleeps.size(), 10u) << "the worker kept trying";
    for (int64_t us : sleeps)
        ASSERT_EQ(us, 10000);
}

// Protects: an open of a TCP source that accepts but never answers ends
// within a second of ThreadExit.
TEST(InputShowWork, StalledSourceEndsOnExit)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);

    CInputShowWork worker;
    worker.SetVideoPath(QStringLiteral("tcp://127.0.0.1:%1").arg(ntohs(addr.sin_port)));
    WorkerThread run(&worker);
    run.Start();
    EXPECT_FALSE(run.Wait(300)) << "the open waits on the silent peer";
    QElapsedTimer timer;
    timer.start();
    worker.ThreadExit();
    EXPECT_TRUE(run.Wait(3000));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(run.notifies.load(), 0);
    close(listener);
}

// Protects: a playlist-like file opens nothing beside itself.
TEST(InputShowWork, PlaylistReachesNothingElse)
{
    QTemporaryDir dir;
    MediaFile(dir, "inner.y4m", tqtest::GreyClip(16, 16, 2, 30, 1));
    const QString list = MediaFile(dir, "list.ffconcat", "ffconcat version 1.0\nfile inner.y4m\n");
    const QString hls =
        MediaFile(dir, "list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\ninner.y4m\n#EXT-X-ENDLIST\n");
    for (const QString& path : {list, hls}) {
        CInputShowWork worker;
        worker.SetVideoPath(path);
        EXPECT_FALSE(worker.Initial()) << path.toStdString();
        worker.Clear();
    }
}

// Protects: destroying a worker whose DoWork runs on another thread ends
// the playback and waits for it.
TEST(InputShowWork, DestructionEndsRunningPlayback)
{
    QTemporaryDir dir;
    const QString path = MediaFile(dir, "clip.y4m", tqtest::GreyClip(16, 16, 3, 30, 1));
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    FrameRecorder rec;
    auto* worker = new CInputShowWork;
    worker->SetVideoPath(path);
    worker->SetDealImgFuntion(&RecordFrame);
    std::atomic<bool> returned{false};
    std::thread t([&] {
        worker->DoWork();
        returned = true;
    });
    ASSERT_TRUE(tqtest::WaitFor([&] { return rec.frames.count.load() >= 2; }, 5000));
    delete worker;
    t.join();
    EXPECT_TRUE(returned.load());
}

// Protects: a clip playing in real time never holds up the GUI thread: a
// 10-ms timer is never 100 ms late while frames arrive queued.
TEST(InputShowWork, GuiStaysResponsive)
{
    QTemporaryDir dir;
    const QString path = MediaFile(dir, "clip.y4m", tqtest::GreyClip(320, 240, 12, 30, 1));
    CInputShowWork worker;
    worker.SetVideoPath(path);
    QObject receiver;
    int shown = 0;
    QObject::connect(&worker, &CInputShowWork::Notify, &receiver, [&] {
        QMutexLocker lock(worker.GetImgMutex());
        shown += worker.GetImage().isNull() ? 0 : 1;
    });
    WorkerThread run(&worker);
    run.Start();

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worstGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worstGap = qMax(worstGap, now - last);
        last = now;
    });
    tick.start(10);
    tqtest::WaitFor([&] { return clock.elapsed() >= 400; }, 1000);
    tick.stop();
    worker.ThreadExit();
    EXPECT_TRUE(run.Wait());
    EXPECT_GT(shown, 3);
    EXPECT_LT(worstGap, 110);
}
