// Fuzz entry: an untrusted small-card type list from a parameter file. The
// first byte is the type count, the second the scan count with the mode flag
// in bit 7, the third the send type (bits 0-1) and the chip channel count
// (bits 2-7, 0 meaning 16); the rest is the list. After loading, the list is
// converted and the mapping table filled into a buffer of the announced
// size, the figures a parameter image carries are read, each type's extent
// is taken, and a copy is converted and filled as a send does.
#include "rcvlayout/smallcard/SmallCardData.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    CSmallCardData d;
    d.Reset();
    std::vector<uint8_t> list(data + 3, data + size);
    d.LoadFromBuffer(list.data(), data[0], int64_t(list.size()));
    d.SetScanMode(data[1] & 0x7F);
    d.SetMode(uint8_t(data[1] >> 7));
    d.SetDataSendType(uint8_t(data[2] & 3));
    d.SetChipChannels((data[2] >> 2) ? (data[2] >> 2) : 16);
    if (d.DoDataConversion() == 0) {
        std::vector<uint8_t> table(size_t(1024 + 3 * d.GetMapTableSize()));
        d.FillMapTable(table.data(), int64_t(table.size()));
    }
    d.GetDataGroupCount();
    d.GetCardScanLen();
    for (int pos = 0; pos < d.GetTypeCount(); ++pos) {
        int right = 0, bottom = 0;
        d.GetTypeAt(pos)->GetItemExtent(right, bottom);
    }
    CSmallCardData copy;
    copy.Reset();
    copy.CopyFrom(&d);
    copy.SetScanMode(data[1] & 0x7F);
    copy.SetMode(uint8_t(data[1] >> 7));
    copy.SetDataSendType(uint8_t(data[2] & 3));
    copy.SetChipChannels((data[2] >> 2) ? (data[2] >> 2) : 16);
    if (copy.DoDataConversion() == 0) {
        std::vector<uint8_t> table(size_t(1024 + 3 * copy.GetMapTableSize()));
        copy.FillMapTable(table.data(), int64_t(table.size()));
    }
    std::vector<uint8_t> saved(size_t(d.GetBufferLength()));
    if (!saved.empty())
        d.SaveToBuffer(saved.data());
    return 0;
}
