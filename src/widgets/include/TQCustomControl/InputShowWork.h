#pragma once
// Plays one video source (a file, a stream URL, or in camera mode the
// capture device) on the thread that calls DoWork: every frame is decoded,
// converted to 32-bit BGRA, published as the worker's image and handed with
// the previewed input signal to the frame callback, paced by the stream's
// average frame rate. Pause, resume and exit may be asked from any thread.
//
// Every source is untrusted: an open or read that stalls ends with
// ThreadExit, pictures above kMaxPictureSide are refused before anything is
// allocated for them, and the demuxer may reach only what the source needs
// (local files for a path, the scheme's own protocols for a URL).
#include "TQCustomControl/TQCustomControlExport.h"
#include "tqcommon/DevicesDataDefine.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVIOContext;
struct SwsContext;

class TQCUSTOMCONTROL_EXPORT CInputShowWork : public QObject {
    Q_OBJECT
public:
    using DealImgFunction = void (*)(SSignalMask, QImage);

    // Widest and highest picture a source may claim.
    static constexpr int kMaxPictureSide = 8192;

    explicit CInputShowWork(QObject* parent = nullptr);
    // Ends a playback still running on another thread and waits for it.
    ~CInputShowWork() override;

    void SetVideoPath(const QString& path);
    void SetSignal(const SSignalMask& signal);
    void SetDealImgFuntion(DealImgFunction function);
    void SetCameraMode(bool camera);

    bool Initial();
    void DoWork();
    void Clear();
    void StopWork();
    bool PauseThread();
    void ActivateThread();
    void ThreadExit();
    QMutex* GetImgMutex();
    const QImage& GetImage() const;
    int64_t GetDelayTime(int streamIndex, AVPacket* packet);

    // Microseconds slept after each frame for an average frame rate num/den.
    static int64_t FrameInterval(int num, int den);
    // The protocols the demuxer may use for a source: "file" for a path,
    // the scheme's own protocols for a URL.
    static QString ProtocolWhitelist(const QString& source);

signals:
    void Notify();

private:
    bool Fail(const char* message);
    bool OpenSource();
    void PublishFrame();
    static int InterruptCallback(void* opaque);
    static int GuardedIoOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags,
                             AVDictionary** options);

    AVFormatContext* m_pFormatCtx = nullptr;
    AVCodecContext* m_pCodecCtx = nullptr;
    SwsContext* m_pSwsCtx = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    AVDictionary* m_pOptions = nullptr;
    DealImgFunction m_pfnDealImg = nullptr;
    QImage m_image;
    int64_t m_iStartTime = 0;
    std::atomic<bool> m_bExit{false};
    QMutex m_pauseMutex;
    QMutex m_imgMutex;
    QWaitCondition m_pauseCondition;
    std::atomic<bool> m_bPause{false};
    bool m_bCamera = false;
    int m_iVideoStream = -1;
    QString m_strVideoPath;
    SSignalMask m_signal;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int64_t m_iFrameInterval = 40000;
    QByteArray m_source; // the one resource the demuxer itself may open
    int (*m_pfnDefaultIoOpen)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) = nullptr;

    // DoWork running, for the destructor's wait.
    std::mutex m_runMutex;
    std::condition_variable m_runDone;
    bool m_bRunning = false;
};
