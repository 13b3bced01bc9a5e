// The area a coefficient file's header gives, for the files the two
// coefficient stores load: the class file (its 32-bit width and height), the
// float exchange file and the byte exchange file (16-bit sides).
#include "TQHVNDevice/CoefFileArea.h"

#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "calibration/CoefClassFile.h"
#include "calibration/CoefFileMagic.h"
#include "tqcommon/ResultCodes.h"

#include <fstream>

namespace {

constexpr int64_t kMaxSide = 0xFFFF;

bool AreaHeld(int64_t width, int64_t height)
{
    return width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide;
}

// The class file's header: E_BAD_MAGIC for a file shorter than it or of
// another magic.
int32_t ReadClassArea(const char* path, const GUID& magic, int32_t& width, int32_t& height)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return hvn::E_FILE_OPEN;
    uint8_t head[tqcoef::kClassHeaderSize] = {};
    in.read(reinterpret_cast<char*>(head), sizeof(head));
    if (in.gcount() != std::streamsize(sizeof(head)) || !coefmagic::Matches(magic, head))
        return hvn::E_BAD_MAGIC;
    const tqcoef::SClassFileHeader h = tqcoef::DecodeClassHeader(head);
    width = h.width;
    height = h.height;
    return 0;
}

} // namespace

int32_t ReadCoefFileArea(const char* path, bool chroma, bool byteFormat, int32_t* width, int32_t* height)
{
    if (!path || !width || !height)
        return hvn::E_BAD_ARG;
    int32_t w = 0, h = 0;
    int32_t rc = 0;
    if (byteFormat) {
        rc = chroma ? GetSizeFrom9BCoefFile(path, &w, &h) : GetSizeFrom3BCoefFile(path, &w, &h);
    } else {
        // A float exchange file of the store's own grid, else its class file.
        rc = chroma ? GetSizeFrom9fCoefFile(path, &w, &h) : GetSizeFrom3fCoefFile(path, &w, &h);
        if (rc == hvn::E_BAD_MAGIC)
            rc = ReadClassArea(path, chroma ? coefmagic::kChroma : coefmagic::kBright, w, h);
    }
    if (rc != 0)
        return rc;
    *width = w;
    *height = h;
    return AreaHeld(w, h) ? 0 : hvn::E_AREA_WIDTH;
}
