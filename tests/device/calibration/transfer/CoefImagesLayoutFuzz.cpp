// Fuzz entry: the module-state record that gives the images their module
// layout is device data. Any bytes become an area (width, height), a
// transfer option and one module-state record of up to eight 21-byte module
// entries (none when the bytes end first); the marked and card-level images
// are built over exactly sized buffers. A layout is taken only from a
// module of positive size, and markers then lie only in the first row of
// every band of module rows.
#include "calibration/CoefBufPair.h"
#include "calibration/transfer/CaliDataIO.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "tqcommon/ByteReader.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t kEntryBytes = 21; // module index, group, present, status, refresh, rectangle
constexpr size_t kMaxEntries = 8;

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int32_t width = 1 + data[0] % 16;
    const int32_t height = 1 + data[1] % 8;
    const uint8_t option = data[2];
    size_t at = 3;

    // The brightness object and its operation table are built once: that is
    // most of what an input would cost, and no input byte reaches them. The
    // object is sized afresh for every input, which resets its records.
    static CCaliOperationData table(CaliDataIO::kOperationDataCount);
    static CCNewBrightCorrectCoef coef(&table);
    tqtest::CReceiverOPFixture f;
    CaliDataIO& io = *f.op->GetCaliDataIO();
    if (coef.SetSize(16, 8) != 0 || io.AttachBrightCoef(0, &coef) != 0)
        return 0;
    io.SetTransferOption(option);
    if (at < size) {
        auto record = std::make_unique<SRcvModuleStateRecord>();
        while (record->entries.size() < kMaxEntries && size - at >= kEntryBytes) {
            SRcvModuleStateEntry e{};
            std::memcpy(e.bytes, data + at, kEntryBytes);
            record->entries.push_back(e);
            at += kEntryBytes;
        }
        f.store.AddModuleState(record.release());
    }

    int32_t mw = 0;
    int32_t mh = 0;
    const bool layout = io.GetModuleLayout(mw, mh);
    Check(layout == (mw > 0 && mh > 0));
    Check(layout || (mw == 0 && mh == 0));

    SRcvCardRecord card{};
    rcvcard::SetU8(card, rcvcard::kFeatureFlags, uint8_t(option & 0x80));
    io.CardRecords().push_back(&card);
    const size_t pixel = (option & 0x80) ? 8 : 4;
    const SRect area{0, 0, width, height};
    std::vector<S3WordCoef> scratch(size_t(width) * size_t(height));

    SCoefBufPair marked;
    const size_t stride = size_t(width) * pixel + 4;
    Check(marked.Allocate(stride * size_t(height)));
    Check(io.BuildBrightMarkedImage(marked, scratch.data(), area, true, false, (option & 1) != 0, false) == 0);
    for (int32_t r = 0; r < height; ++r) {
        if (layout && r % mh == 0)
            continue;
        for (int32_t x = 0; x < width; ++x) {
            const int64_t i = int64_t(r) * width + x;
            const uint8_t m = marked.first[size_t(r) * stride + size_t(x) * pixel + pixel - 1] >> 6;
            Check(m == 0 || (!layout && i < 6));
        }
    }

    SCoefBufPair bytes;
    Check(bytes.Allocate(size_t(width) * size_t(height) * 4));
    Check(io.BuildBrightBytePixels(bytes, scratch.data(), area, true) == 0);
    SCoefBufPair words;
    Check(words.Allocate(size_t(width) * size_t(height) * 8));
    Check(io.BuildBrightWordPixels(words, scratch.data(), area, true, false) == 0);
    return 0;
}
