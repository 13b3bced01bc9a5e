// Fuzz entry: the receiver container's loader takes arbitrary bytes under
// every load type. The first byte picks the type; the closing checksum is
// recomputed so that mutations reach the parts instead of stopping at the
// checksum test. A file that loads is saved again, and goes on through what
// a parameter send and the emulation export compute from it.
#include "TQHVNDevice/HWParamReceiver.h"
#include "RcvParamSendConversions.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    static const unsigned long kTypes[4] = {1, 2, 4, 3};
    const unsigned long type = kTypes[data[0] & 3];
    std::vector<uint8_t> file(data + 1, data + size);
    if (file.size() >= 24)
        tq::StoreU32LE(file.data() + file.size() - 4, Crc32NoInvert(file.data(), file.size() - 4));
    CHWParamReceiver receiver;
    if (receiver.LoadFromBuffer(file.data(), (unsigned long)file.size(), type) == 0) {
        std::vector<uint8_t> out(size_t(receiver.GetFileLength(3)));
        receiver.SaveToBuffer(out.data(), (unsigned long)out.size(), 3);
        rcvfuzz::RunAfterLoad(receiver);
    }
    return 0;
}
