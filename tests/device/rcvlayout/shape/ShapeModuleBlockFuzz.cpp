// Fuzz entry: an untrusted shaped-module block from a parameter file. The
// first byte picks the layout (bit 0), whether the trailing checksum is made
// to match (bit 1), the send type (bits 2-3) and a rotation code (bits 4-5);
// the second is the scan count. A loaded layout is converted and its tables
// filled into buffers of exactly the announced sizes, the figures the card's
// basic parameters carry and the module range are read, then it is turned
// by the rotation code, regrouped and converted again, and saved.
#include "rcvlayout/shape/ShapeModuleData.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool extended = data[0] & 1;
    std::vector<uint8_t> block(data + 2, data + size);
    if ((data[0] & 2) && block.size() >= 4)
        tq::StoreU32LE(block.data() + block.size() - 4, Crc32NoInvert(block.data(), block.size() - 4));
    CShapeModuleData d;
    d.Reset();
    d.SetMode(extended ? 1 : 0);
    d.SetScanMode(data[1] & 0x3F);
    d.SetChipChannels(16);
    d.SetDataSendType(uint8_t((data[0] >> 2) & 3));
    if (d.LoadFromBuffer(block.data(), extended ? 2 : 1, int(block.size())) != 0)
        return 0;
    // Tables are filled only up to kMaxTableBytes: the filling is the same
    // for a larger one, which costs its size in zeroed pages for every input.
    constexpr int64_t kMaxTableBytes = int64_t(1) << 20;
    auto convertAndFill = [&]() {
        if (d.DoDataConversion() == 0) {
            if (extended) {
                const int64_t mapSize = d.GetLayoutEx()->GetMapTableSize();
                const int64_t indexSize = d.GetLayoutEx()->GetIndexTableSize();
                if (mapSize <= kMaxTableBytes && indexSize <= kMaxTableBytes) {
                    std::vector<uint8_t> map(static_cast<size_t>(mapSize));
                    d.GetLayoutEx()->FillMapTable(map.data());
                    std::vector<uint8_t> index(static_cast<size_t>(indexSize));
                    d.GetLayoutEx()->FillIndexTable(index.data());
                }
            } else {
                const int64_t size = d.GetLayout()->GetMapTableSize();
                if (size <= kMaxTableBytes) {
                    std::vector<uint8_t> map(static_cast<size_t>(size));
                    d.GetLayout()->FillMapTable(map.data(), size);
                }
            }
        }
        d.GetDataGroupLength();
        d.GetCardScanLen();
        d.GetDataGroupCount();
        int right = 0, bottom = 0;
        d.GetModuleRange(right, bottom);
    };
    convertAndFill();
    const unsigned rotation = (data[0] >> 4) & 3;
    if (rotation != 0) {
        d.RotateLayout(0, rotation);
        d.RegroupModules(16);
        convertAndFill();
    }
    std::vector<uint8_t> saved(static_cast<size_t>(d.GetBufferLength()) + 1024);
    int length = int(saved.size());
    d.SaveToBuffer(saved.data(), length);
    return 0;
}
