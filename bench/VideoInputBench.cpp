// The video input worker against bare decoding plus the same conversion
// into one reused buffer, per frame of a generated 1080p clip. The worker
// runs on a virtual clock, so its pacing sleeps cost nothing.
#include "TQCustomControl/InputShowWork.h"

#include "tqcommon/Clock.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <atomic>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The luma formula in ClipPath stays within a byte for this count: the last frame, i = 7, gets 40
// + 20 * 7 = 180.
constexpr int kFrames = 8;

// An uncompressed 4:2:0 clip of kFrames flat grey 1080p frames.
const QString& ClipPath()
{
    // Both statics are set up on the first call, so the clip is written once and shared by the two
    // benchmarks; the directory object has to live as long as the path is in use, since its
    // destructor deletes the clip.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("clip1080.y4m");
        QFile file(p);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("YUV4MPEG2 W%1 H%2 F30:1 Ip A1:1 C420jpeg\n").arg(kWidth).arg(kHeight).toLatin1());
        for (int i = 0; i < kFrames; ++i) {
            file.write("FRAME\n");
            file.write(QByteArray(kWidth * kHeight, static_cast<char>(40 + 20 * i)));
            // The two chroma planes follow the luma in one write: each is a quarter of 1920 x
            // 1080, together 1,036,800 bytes, and 128 is neutral, which keeps the frame grey.
            file.write(QByteArray(kWidth * kHeight / 2, static_cast<char>(128)));
        }
        return p;
    }();
    return path;
}

// CountFrame receives only a mask and an image, so the count, the limit and the worker to stop
// reach it through these globals; BM_Worker sets them before DoWork.
std::atomic<int64_t> g_frames{0};
std::atomic<int64_t> g_target{0};
CInputShowWork* g_worker = nullptr;

void CountFrame(SSignalMask, QImage)
{
    // With a target of 32, the 32nd frame asks the worker to exit; the >= makes any later frame
    // ask again.
    if (++g_frames >= g_target.load())
        g_worker->ThreadExit();
}

void BM_Worker(benchmark::State& state)
{
    const QString path = ClipPath();
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    for (auto _ : state) {
        CInputShowWork worker;
        g_worker = &worker;
        g_frames = 0;
        g_target = kFrames * 4;
        worker.SetVideoPath(path);
        worker.SetDealImgFuntion(&CountFrame);
        worker.DoWork();
    }
    state.SetItemsProcessed(state.iterations() * kFrames * 4);
}
// Wall-clock time also covers work done on threads other than the benchmark's own, which its CPU
// time would miss.
BENCHMARK(BM_Worker)->Unit(benchmark::kMillisecond)->UseRealTime();

// Open, decode every frame four times over (seeking back), convert into one
// buffer: what the worker does without its publishing and signalling.
void BM_BareDecode(benchmark::State& state)
{
    const QByteArray path = ClipPath().toUtf8();
    std::vector<uint8_t> buffer(static_cast<size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        AVFormatContext* fmt = nullptr;
        avformat_open_input(&fmt, path.constData(), nullptr, nullptr);
        avformat_find_stream_info(fmt, nullptr);
        const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec = avcodec_find_decoder(fmt->streams[index]->codecpar->codec_id);
        AVCodecContext* dec = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(dec, fmt->streams[index]->codecpar);
        avcodec_open2(dec, codec, nullptr);
        // Source and target sizes are equal, so only the pixel format changes.
        SwsContext* sws = sws_getContext(kWidth, kHeight, dec->pix_fmt, kWidth, kHeight, AV_PIX_FMT_BGRA, SWS_BICUBIC,
                                         nullptr, nullptr, nullptr);
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        // BGRA is packed, so only the first plane is used, with a stride of 1920 * 4 = 7680 bytes.
        uint8_t* planes[4] = {buffer.data(), nullptr, nullptr, nullptr};
        int strides[4] = {kWidth * 4, 0, 0, 0};
        int frames = 0;
        while (frames < kFrames * 4) {
            if (av_read_frame(fmt, pkt) < 0) {
                av_seek_frame(fmt, index, 0, AVSEEK_FLAG_BACKWARD);
                // After the seek the decoder must drop its buffered state before it takes packets
                // from the start again.
                avcodec_flush_buffers(dec);
                continue;
            }
            // Only a frame really delivered is converted and counted, so the loop ends after 32
            // conversions, not 32 packets.
            if (pkt->stream_index == index && avcodec_send_packet(dec, pkt) == 0 &&
                avcodec_receive_frame(dec, frame) == 0) {
                sws_scale(sws, frame->data, frame->linesize, 0, kHeight, planes, strides);
                ++frames;
            }
            // The packet is reused, so its data is released before the next read.
            av_packet_unref(pkt);
        }
        benchmark::DoNotOptimize(buffer.data());
        av_frame_free(&frame);
        av_packet_free(&pkt);
        sws_freeContext(sws);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
    }
    state.SetItemsProcessed(state.iterations() * kFrames * 4);
}
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

TQ_BENCHMARK_MAIN()
