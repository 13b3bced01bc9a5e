// Fuzz entry: the parameter-file loader takes arbitrary bytes. The entry
// closes the image with a correct checksum so that mutations get past the
// head into the blocks, and loads it both as a file and as a bare sequence.
// A set that loads goes on through what a parameter send and the emulation
// export compute from it, on a copy in a receiver of its own.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/HWParamReceiver.h"
#include "RcvParamSendConversions.h"

#include "tqcommon/Crc32.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CHWParamRcvGeneral* set = new CHWParamRcvGeneral();
    static CHWParamReceiver* work = new CHWParamReceiver();
    const auto convert = [] {
        work->rcvGeneral = *set;
        rcvfuzz::RunAfterLoad(*work);
    };
    std::vector<uint8_t> image(data, data + size);
    if (image.size() >= 24) {
        const uint32_t crc = Crc32NoInvert(image.data(), image.size() - 4);
        for (int i = 0; i < 4; ++i)
            image[image.size() - 4 + i] = uint8_t(crc >> (8 * i));
    }
    if (set->LoadFromBuffer(image.data(), (unsigned long)image.size(), false) == 0)
        convert();
    std::vector<uint8_t> sequence(data, data + size);
    if (set->LoadBufFromBuffer(sequence.data(), (unsigned long)sequence.size(), size % 2 == 0) == 0)
        convert();
    return 0;
}
