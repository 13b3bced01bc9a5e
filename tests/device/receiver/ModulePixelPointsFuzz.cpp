// Fuzz entry: a pixel-point reply (any bytes, at most the 2048 a read takes)
// turned into placed points, directly and through the operation on a
// scripted path: never more points than the reply holds entries, never more
// than 480, every point on the card that was asked.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <algorithm>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int32_t length = int32_t(std::min<size_t>(size, CReceiverOP::kPixelReplySize));
    const std::vector<uint8_t> reply(data, data + length);
    static std::unique_ptr<CHWParamRcvGeneral> param = [] {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->moduleWidth = 64;
        p->moduleHeight = 32;
        p->scanMode = 16;
        for (int i = 0; i < 64 * 32; ++i)
            p->pixelSequence[size_t(i)] = SPixelSeqEntry{uint8_t(i / 128), uint16_t(i % 128)};
        return p;
    }();
    const int32_t held = length < CReceiverOP::kPixelEntriesAt ? 0 : (length - CReceiverOP::kPixelEntriesAt) / 3;
    const int32_t limit = std::min(held, RCV_PIXEL_POINTS_MAX);

    tqtest::CReceiverOPFixture f;
    auto* card = new SRcvCardRecord{};
    rcvcard::SetKeys(*card, 0, 1, 2);
    rcvcard::SetI32(*card, rcvcard::kWidth, 128);
    rcvcard::SetI32(*card, rcvcard::kHeight, 128);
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
