// Fuzz entry: an untrusted small-card type list from a parameter file. The
// first byte is the type count, the second the scan count with the mode flag
// in bit 7, the third the send type; the rest is the list. After loading,
// the list is converted and the mapping table filled into a buffer of the
// announced size.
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
    d.SetChipChannels(16);
    if (d.DoDataConversion() == 0) {
        std::vector<uint8_t> table(size_t(1024 + 3 * d.GetMapTableSize()));
        d.FillMapTable(table.data(), int64_t(table.size()));
    }
    std::vector<uint8_t> saved(size_t(d.GetBufferLength()));
    if (!saved.empty())
        d.SaveToBuffer(saved.data());
    return 0;
}
