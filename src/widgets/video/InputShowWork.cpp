#include "TQCustomControl/InputShowWork.h"

#include "tqcommon/Clock.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/time.h>
#include <libswscale/swscale.h>
}

namespace {

// Every demuxer but those that open further files or hosts named inside
// the source (playlists, manifests, session descriptions).
const QByteArray& DemuxerWhitelist()
{
    static const QByteArray list = [] {
        static const char* const kBlocked[] = {"concat", "hls", "dash", "imf", "sdp"};
        QByteArray names;
        void* state = nullptr;
        while (const AVInputFormat* format = av_demuxer_iterate(&state)) {
            // Capture devices are opened only by name, never found in a file.
            if (format->priv_class && AV_IS_INPUT_DEVICE(format->priv_class->category))
                continue;
            bool blocked = false;
            for (const char* name : kBlocked)
                blocked = blocked || qstrcmp(format->name, name) == 0;
            if (blocked)
                continue;
            if (!names.isEmpty())
                names += ',';
            names += format->name;
        }
        return names;
    }();
    return list;
}

// A frame image whose rows start 64-byte aligned and whose block ends with
// room to spare: the scaler's vector code writes whole blocks of pixels, so
// a narrow picture in a tightly packed image would be overrun. The image
// owns the block and frees it when its last copy goes. Only an image shown
// before anything is written into it needs its pixels cleared.
QImage NewFrameImage(int width, int height, bool cleared)
{
    const qsizetype stride = (static_cast<qsizetype>(width) * 4 + 63) & ~qsizetype(63);
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height) + 256;
    auto* block = static_cast<uchar*>(cleared ? av_mallocz(bytes) : av_malloc(bytes));
    if (!block)
        return QImage();
    return QImage(block, width, height, stride, QImage::Format_ARGB32, [](void* p) { av_free(p); }, block);
}

// The shortest wait after a pass over the source that gave no picture: a
// stream claiming thousands of frames a second would otherwise read and
// seek a dead or broken source as fast as the machine allows.
constexpr int64_t kIdleWaitUs = 10000;

bool PictureSizeAllowed(int width, int height)
{
    return width > 0 && height > 0 && width <= CInputShowWork::kMaxPictureSide &&
           height <= CInputShowWork::kMaxPictureSide;
}

} // namespace

CInputShowWork::CInputShowWork(QObject* parent)
    : QObject(parent)
{
    m_signal.eSignalType = -1;
}

CInputShowWork::~CInputShowWork()
{
    ThreadExit();
    {
        std::unique_lock<std::mutex> lock(m_runMutex);
        m_runDone.wait(lock, [this] { return !m_bRunning; });
    }
    Clear();
}

void CInputShowWork::SetVideoPath(const QString& path)
{
    m_strVideoPath = path;
}

void CInputShowWork::SetSignal(const SSignalMask& signal)
{
    m_signal = signal;
}

void CInputShowWork::SetDealImgFuntion(DealImgFunction function)
{
    m_pfnDealImg = function;
}

void CInputShowWork::SetCameraMode(bool camera)
{
    m_bCamera = camera;
}

int64_t CInputShowWork::FrameInterval(int num, int den)
{
    if (den == 0)
        return 40000;
    const double rate = static_cast<double>(num) / static_cast<double>(den);
    // Rates below one frame a second (and nonsense ones) get the default.
    if (!(rate >= 1.0) || rate > 1000000.0)
        return 40000;
    return 1000000 / static_cast<int64_t>(rate);
}

QString CInputShowWork::ProtocolWhitelist(const QString& source)
{
    const int colon = source.indexOf("://");
    if (colon <= 0)
        return "file";
    const QString scheme = source.left(colon).toLower();
    struct SScheme {
        const char* scheme;
        const char* protocols;
    };
    static const SScheme kSchemes[] = {
        {"file", "file"},
        {"rtsp", "rtsp,rtp,udp,tcp"},
        {"rtsps", "rtsps,rtp,udp,tcp,tls"},
        {"rtmp", "rtmp,tcp"},
        {"rtmps", "rtmps,rtmp,tcp,tls"},
        {"http", "http,tcp"},
        {"https", "https,http,tcp,tls"},
        {"udp", "udp"},
        {"rtp", "rtp,udp"},
        {"srt", "srt"},
        {"tcp", "tcp"},
    };
    for (const SScheme& entry : kSchemes) {
        if (scheme == QLatin1String(entry.scheme))
            return entry.protocols;
    }
    // An unknown scheme may use only itself.
    return scheme;
}

int CInputShowWork::InterruptCallback(void* opaque)
{
    return static_cast<CInputShowWork*>(opaque)->m_bExit.load() ? 1 : 0;
}

int CInputShowWork::GuardedIoOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags,
                                  AVDictionary** options)
{
    // Only the source itself: a playlist or reference inside it opens
    // nothing else. Nested demuxers carry no owner and open nothing.
    auto* self = static_cast<CInputShowWork*>(s->opaque);
    if (!self || !self->m_pfnDefaultIoOpen || !url || self->m_source != url)
        return AVERROR(EPERM);
    return self->m_pfnDefaultIoOpen(s, pb, url, flags, options);
}

bool CInputShowWork::Fail(const char* message)
{
    qDebug().noquote() << QString::fromUtf8(message);
    Clear();
    return false;
}

bool CInputShowWork::OpenSource()
{
    m_pFormatCtx = avformat_alloc_context();
    if (!m_pFormatCtx)
        return false;
    m_pFormatCtx->interrupt_callback.callback = &CInputShowWork::InterruptCallback;
    m_pFormatCtx->interrupt_callback.opaque = this;
    m_pFormatCtx->opaque = this;
    m_pfnDefaultIoOpen = m_pFormatCtx->io_open;
    m_pFormatCtx->io_open = &CInputShowWork::GuardedIoOpen;

    if (m_bCamera) {
        av_dict_set(&m_pOptions, "framerate", "30", 0);
        av_dict_set(&m_pOptions, "video_size", "1280x720", 0);
        av_dict_set(&m_pOptions, "pixel_format", "uyvy422", 0);
        m_source = "0";
        const AVInputFormat* format = av_find_input_format("avfoundation");
        return avformat_open_input(&m_pFormatCtx, m_source.constData(), format, &m_pOptions) == 0;
    }
    m_source = m_strVideoPath.toUtf8();
    return avformat_open_input(&m_pFormatCtx, m_source.constData(), nullptr, &m_pOptions) == 0;
}

bool CInputShowWork::Initial()
{
    if (m_strVideoPath.isEmpty())
        return false;
    avdevice_register_all();
    avformat_network_init();

    const QByteArray whitelist = ProtocolWhitelist(m_bCamera ? QString() : m_strVideoPath).toUtf8();
    av_dict_set(&m_pOptions, "rtsp_transport", "tcp", 0);
    av_dict_set(&m_pOptions, "max_delay", "1000000", 0);
    av_dict_set(&m_pOptions, "buffer_size", "1024000", 0);
    av_dict_set(&m_pOptions, "stimeout", "5000000", 0);
    av_dict_set(&m_pOptions, "timeout", "5000000", 0);
    av_dict_set(&m_pOptions, "protocol_whitelist", whitelist.constData(), 0);
    av_dict_set(&m_pOptions, "format_whitelist", DemuxerWhitelist().constData(), 0);

    if (m_bCamera && !av_find_input_format("avfoundation")) {
        Clear();
        return false;
    }
    if (!OpenSource())
        return Fail("打开失败");

    // A picture size the demuxer already knows is checked before anything
    // is decoded or allocated for it.
    for (unsigned i = 0; i < m_pFormatCtx->nb_streams; ++i) {
        const AVCodecParameters* par = m_pFormatCtx->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && (par->width > kMaxPictureSide || par->height > kMaxPictureSide))
            return Fail("获取流图像失败");
    }

    if (avformat_find_stream_info(m_pFormatCtx, nullptr) < 0)
        return Fail("获取视频流失败");

    m_iVideoStream = av_find_best_stream(m_pFormatCtx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_iVideoStream < 0)
        return Fail("未发现视频流");
    AVStream* stream = m_pFormatCtx->streams[m_iVideoStream];
    if (!PictureSizeAllowed(stream->codecpar->width, stream->codecpar->height))
        return Fail("获取流图像失败");

    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return Fail("未发现解码器");
    m_pCodecCtx = avcodec_alloc_context3(codec);
    if (!m_pCodecCtx || avcodec_parameters_to_context(m_pCodecCtx, stream->codecpar) < 0 ||
        avcodec_open2(m_pCodecCtx, codec, nullptr) < 0)
        return Fail("未打开解码器");

    m_iWidth = m_pCodecCtx->width;
    m_iHeight = m_pCodecCtx->height;
    if (!PictureSizeAllowed(m_iWidth, m_iHeight))
        return Fail("获取流图像失败");

    m_pFrame = av_frame_alloc();
    m_pPacket = av_packet_alloc();
    if (!m_pFrame || !m_pPacket)
        return Fail("获取流图像失败");
    m_iStartTime = av_gettime();

    {
        QMutexLocker lock(&m_imgMutex);
        m_image = NewFrameImage(m_iWidth, m_iHeight, true);
        if (m_image.isNull()) {
            lock.unlock();
            return Fail("获取流图像失败");
        }
    }

    if (m_pCodecCtx->pix_fmt != AV_PIX_FMT_NONE) {
        m_pSwsCtx = sws_getContext(m_iWidth, m_iHeight, m_pCodecCtx->pix_fmt, m_iWidth, m_iHeight, AV_PIX_FMT_BGRA,
                                   SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!m_pSwsCtx)
            return Fail("获取流图像失败");
    }

    const AVRational rate = stream->avg_frame_rate;
    m_iFrameInterval = FrameInterval(rate.num, rate.den);
    return true;
}

void CInputShowWork::PublishFrame()
{
    // Converted from the frame's own size and format, so a stream that
    // changes either midway never reads past the frame.
    const AVFrame* f = m_pFrame;
    if (!PictureSizeAllowed(f->width, f->height) || f->format < 0)
        return;
    m_pSwsCtx = sws_getCachedContext(m_pSwsCtx, f->width, f->height, static_cast<AVPixelFormat>(f->format), m_iWidth,
                                     m_iHeight, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_pSwsCtx)
        return;

    QMutexLocker lock(&m_imgMutex);
    // A frame someone still holds keeps its pixels: the next one goes into
    // a fresh image. While nobody holds it the one image is reused. The
    // scaler writes a fresh image whole; should it fail, the picture is
    // black instead of what the memory held.
    const bool fresh = !m_image.isDetached() || m_image.isNull();
    if (fresh)
        m_image = NewFrameImage(m_iWidth, m_iHeight, false);
    if (m_image.isNull())
        return;
    uint8_t* planes[4] = {m_image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(m_image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(m_pSwsCtx, f->data, f->linesize, 0, f->height, planes, strides) <= 0 && fresh)
        m_image.fill(0);
}

void CInputShowWork::DoWork()
{
    {
        std::lock_guard<std::mutex> lock(m_runMutex);
        m_bRunning = true;
    }
    struct SRunEnd {
        CInputShowWork* self;
        ~SRunEnd()
        {
            std::lock_guard<std::mutex> lock(self->m_runMutex);
            self->m_bRunning = false;
            self->m_runDone.notify_all();
        }
    } runEnd{this};

    if (!Initial()) {
        Clear();
        return;
    }
    bool framesSinceSeek = false;
    for (;;) {
        if (m_bExit.load()) {
            Clear();
            emit Notify();
            qDebug() << "end";
            return;
        }
        if (m_bPause.load()) {
            QMutexLocker lock(&m_pauseMutex);
            while (m_bPause.load() && !m_bExit.load())
                m_pauseCondition.wait(&m_pauseMutex);
        }

        av_packet_unref(m_pPacket);
        if (av_read_frame(m_pFormatCtx, m_pPacket) < 0) {
            if (m_bCamera) {
                qDebug() << "Camera";
                continue;
            }
            // The end of a file: play it again from the start with a
            // decoder that forgets the old position. A dead source, or one
            // whose whole pass gave no picture, waits a frame instead of
            // spinning, and never less than kIdleWaitUs.
            av_packet_unref(m_pPacket);
            av_seek_frame(m_pFormatCtx, m_iVideoStream, 0, AVSEEK_FLAG_BACKWARD);
            avcodec_flush_buffers(m_pCodecCtx);
            const bool idlePass = !framesSinceSeek;
            framesSinceSeek = false;
            const bool readAgain = av_read_frame(m_pFormatCtx, m_pPacket) >= 0;
            if (idlePass || !readAgain)
                tq::SleepUs(std::max(m_iFrameInterval, kIdleWaitUs));
            if (!readAgain)
                continue;
        }
        if (m_pPacket->stream_index != m_iVideoStream)
            continue;
        if (avcodec_send_packet(m_pCodecCtx, m_pPacket) < 0) {
            tq::SleepUs(1000);
            qDebug().noquote() << QString::fromUtf8("输入待解码的数据出错");
            continue;
        }
        if (avcodec_receive_frame(m_pCodecCtx, m_pFrame) != 0) {
            qDebug().noquote() << QString::fromUtf8("从解码器返回解码后的输出数据出错");
            continue;
        }
        framesSinceSeek = true;
        PublishFrame();
        av_frame_unref(m_pFrame);
        tq::SleepUs(m_iFrameInterval);
        emit Notify();
        if (m_pfnDealImg) {
            QImage frame;
            {
                QMutexLocker lock(&m_imgMutex);
                frame = m_image;
            }
            m_pfnDealImg(m_signal, frame);
        }
    }
}

void CInputShowWork::Clear()
{
    sws_freeContext(m_pSwsCtx);
    m_pSwsCtx = nullptr;
    av_frame_free(&m_pFrame);
    avcodec_free_context(&m_pCodecCtx);
    avformat_close_input(&m_pFormatCtx);
    av_packet_free(&m_pPacket);
    av_dict_free(&m_pOptions);
    QMutexLocker lock(&m_imgMutex);
    m_image = QImage();
}

void CInputShowWork::StopWork()
{
    m_bPause.store(true);
}

bool CInputShowWork::PauseThread()
{
    bool expected = false;
    return !m_bPause.compare_exchange_strong(expected, true);
}

void CInputShowWork::ActivateThread()
{
    QMutexLocker lock(&m_pauseMutex);
    if (m_bPause.load()) {
        m_bPause.store(false);
        m_pauseCondition.wakeAll();
    }
}

void CInputShowWork::ThreadExit()
{
    QMutexLocker lock(&m_pauseMutex);
    m_bExit.store(true);
    if (m_bPause.load())
        m_pauseCondition.wakeAll();
}

QMutex* CInputShowWork::GetImgMutex()
{
    return &m_imgMutex;
}

const QImage& CInputShowWork::GetImage() const
{
    return m_image;
}

int64_t CInputShowWork::GetDelayTime(int streamIndex, AVPacket* packet)
{
    if (!packet || !m_pFormatCtx || streamIndex < 0 || static_cast<unsigned>(streamIndex) >= m_pFormatCtx->nb_streams)
        return 0;
    const AVRational base = m_pFormatCtx->streams[streamIndex]->time_base;
    const int64_t pts = av_rescale_q(packet->pts, base, AVRational{1, AV_TIME_BASE});
    qDebug("FPs %i", static_cast<int>(packet->pts));
    return pts + m_iStartTime - av_gettime();
}
