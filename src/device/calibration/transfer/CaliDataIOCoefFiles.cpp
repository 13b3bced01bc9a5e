// Float coefficient files for a caller's buffer of 3x3 matrices: a matrix
// store of the buffer's size is made for one call, does the file work (3f
// files for brightness, 9f for chroma) and goes again. Nothing of the
// transfer's state is used.
#include "calibration/transfer/CaliDataIO.h"
#include "calibration/transfer/CoefFileArgs.h"

#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "TQHVNDevice/ResultCodes.h"

#include <memory>

namespace {

// The store counts its sides in 16 bits.
constexpr int32_t kMaxSide = 0xFFFF;

// A store of width x height identity matrices, or null when it cannot be made.
std::unique_ptr<CChromaCorrectCoef> MakeStore(int32_t width, int32_t height)
{
    auto store = std::make_unique<CChromaCorrectCoef>();
    store->SetSize(width, height);
    if (store->GetWidth() != width || store->GetHeight() != height || !store->HasPixels())
        return nullptr;
    return store;
}

} // namespace

int32_t CaliDataIO::CaliSaveCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                                       int32_t y, int32_t width, int32_t height, bool chroma, const char* path)
{
    if (!coeffile::SaveArgumentsOk(buffer, bufferWidth, bufferHeight, x, y, width, height, path)
        || bufferWidth > kMaxSide || bufferHeight > kMaxSide)
        return hvn::E_BAD_ARG;
    const std::unique_ptr<CChromaCorrectCoef> store = MakeStore(bufferWidth, bufferHeight);
    if (!store)
        return E_FAIL;
    const int32_t copied =
        store->CopyFromBuffer(static_cast<const SCoefMatrix*>(buffer), 0, 0, bufferWidth, bufferHeight);
    if (copied < 0)
        return copied;
    const SRect rect{x, y, x + width, y + height};
    return chroma ? store->SaveTo9fCoefFile(path, &rect) : store->SaveTo3fCoefFile(path, &rect);
}

int32_t CaliDataIO::CaliGetSizeFromCoefFile(const char* path, int32_t* width, int32_t* height, bool chroma)
{
    if (!path || !width || !height)
        return hvn::E_BAD_ARG;
    return chroma ? GetSizeFrom9fCoefFile(path, width, height) : GetSizeFrom3fCoefFile(path, width, height);
}

int32_t CaliDataIO::CaliLoadCoefFromFile(void* buffer, int32_t width, int32_t height, bool chroma, const char* path)
{
    if (!buffer || !path || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return hvn::E_BAD_ARG;
    const std::unique_ptr<CChromaCorrectCoef> store = MakeStore(width, height);
    if (!store)
        return E_FAIL;
    // The file is loaded at (0, 0), cut to the store; matrices it does not
    // cover stay identity. A failed load leaves the caller's buffer alone.
    const int32_t loaded = chroma ? store->LoadFrom9fCoefFile(path) : store->LoadFrom3fCoefFile(path);
    if (loaded < 0)
        return loaded;
    if (!store->CopyToBuffer(buffer))
        return E_FAIL;
    return loaded;
}
