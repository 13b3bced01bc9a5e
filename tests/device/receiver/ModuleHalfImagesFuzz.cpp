// Fuzz entry: the two half images of a module data read (any bytes, cut or
// zero-padded to 872 bytes each) decoded for every kind: the record holds
// exactly its counted entries, never more than the map's 256 bits.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/ModuleDataParams.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> halves(2 * moduleblock::kImageSize, 0);
    // An empty input may come as a null pointer: copied, never handed to memcpy.
    std::copy_n(data, std::min(size, halves.size()), halves.begin());
    const struct {
        EModuleBlockItem kind;
        size_t itemSize;
    } kinds[] = {{EModuleBlockItem::Cabinet, 17}, {EModuleBlockItem::MaxBright, 5}, {EModuleBlockItem::Uid, 19},
                 {EModuleBlockItem::Gamut, 51}};
    for (const auto& k : kinds) {
        SRcvModuleDataRecord record;
        record.count = -7;
        CReceiverOP::DecodeModuleHalves(k.kind, halves.data(), halves.data() + moduleblock::kImageSize, record);
        if (record.count < 0 || record.count > 256 || record.data.size() != size_t(record.count) * k.itemSize)
            __builtin_trap();
        for (int32_t i = 0; i < record.count; ++i) {
            const uint8_t* e = record.data.data() + size_t(i) * k.itemSize;
            if (e[0] > 1 || e[1] > 31 || e[2] > 7)
                __builtin_trap();
        }
    }
    return 0;
}
