// Fuzz entry: a pixel-point reply (any bytes, at most the 2048 a read takes)
// turned into placed points, directly and through the operation on a
// scripted path: never more points than the reply holds entries, never more
// than 480, every point on the card that was asked. Bytes past the 2048 of
// the reply set the module geometry the points are placed by (line
// direction, split and output bytes, scan count, module and card sizes), so
// every placement rule sees inputs; a shorter input keeps the 64 x 32
// modules of 16 scan lines on a 128 x 128 card.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Geometry {
    int32_t lineDir = 0;
    uint8_t splitStyle = 0;
    uint8_t outputMode = 0;
    uint8_t outputExtend = 0;
    uint8_t scan = 16;
    uint16_t moduleWidth = 64;
    uint16_t moduleHeight = 32;
    int32_t cardWidth = 128;
    int32_t cardHeight = 128;
};

// Geometry from the bytes after the reply: line direction (signed), split
// byte, output mode, output extend, scan count, then module width, module
// height, card width and card height as 16-bit little-endian numbers (the
// card sizes signed). Missing bytes keep the defaults.
Geometry GeometryOf(const uint8_t* extra, size_t n)
{
    Geometry g;
    auto u16 = [&](size_t at, uint16_t fallback) {
        return at + 1 < n ? uint16_t(extra[at] | (extra[at + 1] << 8)) : fallback;
    };
    if (n > 0)
        g.lineDir = int8_t(extra[0]);
    if (n > 1)
        g.splitStyle = extra[1];
    if (n > 2)
        g.outputMode = extra[2];
    if (n > 3)
        g.outputExtend = extra[3];
    if (n > 4)
        g.scan = extra[4];
    g.moduleWidth = u16(5, g.moduleWidth);
    g.moduleHeight = u16(7, g.moduleHeight);
    g.cardWidth = int16_t(u16(9, uint16_t(g.cardWidth)));
    g.cardHeight = int16_t(u16(11, uint16_t(g.cardHeight)));
    return g;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int32_t length = int32_t(std::min<size_t>(size, CReceiverOP::kPixelReplySize));
    const std::vector<uint8_t> reply(data, data + length);
    const Geometry geometry = GeometryOf(data + length, size - size_t(length));
    static std::unique_ptr<CHWParamRcvGeneral> param = [] {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        for (int i = 0; i < 64 * 32; ++i)
            p->pixelSequence[size_t(i)] = SPixelSeqEntry{uint8_t(i / 128), uint16_t(i % 128)};
        return p;
    }();
    param->lineDir = geometry.lineDir;
    param->splitStyle = geometry.splitStyle;
    param->outputMode = geometry.outputMode;
    param->outputExtendStyle = geometry.outputExtend;
    param->scanMode = geometry.scan;
    param->moduleWidth = geometry.moduleWidth;
    param->moduleHeight = geometry.moduleHeight;
    const int32_t held = length < CReceiverOP::kPixelEntriesAt ? 0 : (length - CReceiverOP::kPixelEntriesAt) / 3;
    const int32_t limit = std::min(held, RCV_PIXEL_POINTS_MAX);

    tqtest::CReceiverOPFixture f;
    auto* card = new SRcvCardRecord{};
    rcvcard::SetKeys(*card, 0, 1, 2);
    rcvcard::SetI32(*card, rcvcard::kWidth, geometry.cardWidth);
    rcvcard::SetI32(*card, rcvcard::kHeight, geometry.cardHeight);
    f.store.AddReceiver(card);
    std::vector<SPixelDetectPoint> points(RCV_PIXEL_POINTS_MAX);
    const int32_t direct = CReceiverOP::DecodePixelPoints(reply.data(), length, *param, *card, 0, 0, 0, 1, 2,
                                                          points.data());
    if (direct < 0 || direct > limit)
        __builtin_trap();

    f.path.SetDefaultAnswer({0, reply});
    int32_t count = -1;
    if (f.op->ReadPixelDetectPoints(0, 1, 2, 1, points.data(), &count, param.get()) != 0 || count < 0
        || count > limit)
        __builtin_trap();
    for (int32_t i = 0; i < count; ++i) {
        if (points[size_t(i)].portIndex != 1 || points[size_t(i)].rcvIndex != 2 || points[size_t(i)].kind > 3)
            __builtin_trap();
    }
    return 0;
}
