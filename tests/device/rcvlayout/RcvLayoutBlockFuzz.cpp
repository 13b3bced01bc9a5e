// Fuzz entry: untrusted layout containers and bodies into CRcvLayout. The
// first byte picks the entry: 0 a container as given, 1 a container whose
// trailing checksum is made to match, 2 the current body loader, 3 the older
// body loader (for 2 and 3 the second byte is the body version). What was
// loaded is walked as the senders and the layout view walk it, saved, and
// then converted to a simple layout where it can be.
#include "TQHVNDevice/RcvLayout.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t mode = data[0] & 3;
    std::vector<uint8_t> bytes(data + 1, data + size);
    CRcvLayout layout;
    switch (mode) {
    case 0:
        layout.LoadFromBufferEx(bytes.data(), (unsigned long)bytes.size());
        break;
    case 1:
        if (bytes.size() >= 4)
            tq::StoreU32LE(bytes.data() + bytes.size() - 4, Crc32NoInvert(bytes.data(), bytes.size() - 4));
        layout.LoadFromBufferEx(bytes.data(), (unsigned long)bytes.size());
        break;
    case 2:
        layout.LoadFromBufferV2(bytes.data() + 1, int(bytes.size() - 1), bytes[0]);
        break;
    default:
        layout.LoadFromBuffer(bytes.data() + 1, int(bytes.size() - 1), bytes[0]);
        break;
    }
    // Whatever was loaded must be a model the rest of the class can work on.
    layout.ReCalSimpleTopLeft();
    layout.GetBound();
    std::vector<SenderPortRcvList*> lists;
    layout.GetInitedSenderPortRcvList(lists);
    for (auto* p : lists)
        delete p;
    std::vector<SenderPortRcvCount> counts;
    layout.GetInitedSenderPortRcvCount(counts);
    layout.GetInitedSenderPortRcvCountEx(counts);
    layout.GetValidRcvMinX();
    layout.GetValidRcvMinY();
    // Each look-up walks the whole table: the first 64 valid cards are
    // enough to reach every branch of it without a square-time loop.
    const uint16_t shown = std::min<uint16_t>(layout.GetValidRcvCount(), 64);
    for (uint16_t n = 0; n < shown; ++n) {
        SRcvShowRect show;
        layout.GetValidRcvShowRect(n, show);
    }
    int len = layout.GetFileLength(true);
    std::vector<uint8_t> out(static_cast<size_t>(len > 0 ? len : 1));
    layout.SaveToBufferEx(out.data(), len, true);
    uint16_t rows = 0, cols = 0;
    layout.Complex2SimpleStyle(&rows, &cols);
    return 0;
}
