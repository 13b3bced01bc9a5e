#include "processor/z/ZBlockChain.h"

#include <tqcommon/ByteReader.h>
#include <tqcommon/ResultCodes.h>

namespace {

size_t HeaderLength(const uint8_t* header) { return tq::LoadU16LE(header + 6); }

bool HeaderFits(const uint8_t* header, size_t left)
{
    const size_t n = HeaderLength(header);
    return n >= kZBlockHeaderLength && n <= left;
}

} // namespace

int32_t SplitZBlockChain(const uint8_t* reply, size_t length, std::vector<SZBlockView>* blocks)
{
    if (!blocks)
        return hvn::E_NULL_ARG;
    blocks->clear();
    if (!reply || length <= kZBlockHeaderLength || !HeaderFits(reply, length))
        return hvn::E_MALFORMED;
    std::vector<SZBlockView> found;
    size_t pos = 0;
    size_t left = length;
    for (;;) {
        SZBlockView block;
        block.type = reply[pos + 4];
        block.data = reply + pos;
        block.length = HeaderLength(reply + pos);
        found.push_back(block);
        pos += block.length;
        left -= block.length;
        if (left <= kZBlockHeaderLength)
            break;
        if (!HeaderFits(reply + pos, left))
            return hvn::E_MALFORMED;
    }
    blocks->swap(found);
    return 0;
}
