// Fuzz entry: untrusted tile streams (header and block table included) into a
// small store. Byte 0 picks the record size, the store's size and the
// number of decoder threads, bytes 1-4 the load position
// (x, y as signed 16-bit values, scaled to reach past the grid); the rest is
// the stream.
#include "TQHVNDevice/CaliBuf.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    static const uint16_t kSizes[4] = {6, 8, 18, 24};
    const int32_t x = int32_t(int16_t(data[1] | (data[2] << 8))) * 4;
    const int32_t y = int32_t(int16_t(data[3] | (data[4] << 8))) * 2;
    // One store per record size, built once: its tile index over the whole
    // grid is most of what an input would cost. Sizing it afresh empties it.
    static CCaliBuf stores[4] = {CCaliBuf(kSizes[0]), CCaliBuf(kSizes[1]), CCaliBuf(kSizes[2]), CCaliBuf(kSizes[3])};
    CCaliBuf& buf = stores[data[0] & 3];
    // One or two decoders: a stream of many blocks would otherwise start up
    // to eight, each with scratch memory of a whole tile's planes, on every
    // input; two already take the path that hands blocks between threads.
    buf.SetDecodeThreads((data[0] & 8) ? 2 : 1);
    if (data[0] & 4) {
        buf.SetSize(300, 130);
    } else {
        buf.SetSize(0, 0);
        buf.AddTile(0x3FFFF, 511 * 256, 511 * 128); // the grid's last tile
    }
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 5), size - 5));
    buf.LoadFromStream(in, x, y);
    return 0;
}
