// Virtual-pixel coefficient files for a caller's own buffer: a coefficient
// object of the right class is built around the buffer for one call, does
// the file work and goes again. Nothing of the transfer's state is used.
#include "calibration/transfer/CaliDataIO.h"
#include "calibration/transfer/CoefFileArgs.h"

#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"

#include <memory>

namespace {

// Kind byte of virtual-pixel coefficients.
constexpr uint32_t kVirtualKind = 2;

// The operation data and the coefficient object of one call, sized W x H.
template <typename TCoef>
struct STempCoef {
    // Members are built in the order they are declared, so the operation data must stay above the
    // coefficient object, whose constructor takes its pointer.
    std::unique_ptr<CCaliOperationData> data{new CCaliOperationData(CaliDataIO::kOperationDataCount)};
    std::unique_ptr<TCoef> coef{new TCoef(data.get())};
    // Stays 0 when no size was asked for; a negative value is the failure of SetSize, which
    // SaveVirtual and LoadVirtual test before they touch the object.
    int32_t sized = 0;

    // A size of 0 x 0 leaves the object unsized, which is how the size query uses it.
    STempCoef(int32_t width, int32_t height)
    {
        coef->m_kind = kVirtualKind;
        if (width > 0 && height > 0)
            sized = coef->SetSize(width, height);
    }
    ~STempCoef()
    {
        coef.reset(); // the object before the data it uses
        data.reset();
    }
};

// The whole buffer goes into the temporary object through the member function `set`, and the
// object then writes only the rectangle to the file. TRecord has to be the record type that `set`
// takes, and the buffer has to hold bufferWidth x bufferHeight of them.
template <typename TCoef, typename TRecord, typename TSet>
int32_t SaveVirtual(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x, int32_t y,
                    int32_t width, int32_t height, const char* path, TSet set)
{
    if (!coeffile::SaveArgumentsOk(buffer, bufferWidth, bufferHeight, x, y, width, height, path))
        return hvn::E_BAD_ARG;
    // Sized to the buffer and not to the rectangle, because x and y count from the buffer's
    // origin.
    STempCoef<TCoef> temp(bufferWidth, bufferHeight);
    if (temp.sized < 0)
        return temp.sized;
    const int32_t filled = (temp.coef.get()->*set)(0, 0, bufferWidth, bufferHeight,
                                                      static_cast<const TRecord*>(buffer));
    if (filled < 0)
        return filled;
    // Right and bottom are exclusive: x = 16 with width = 32 gives 16..48. The sums can't
    // overflow, since SaveArgumentsOk has already held them to the buffer's size in 64 bits.
    const SRect rect{x, y, x + width, y + height};
    return temp.coef->SaveCoefFile(path, &rect, nullptr, 0);
}

// The reverse path: the file is read into a temporary object of the caller's size, and `get` then
// copies the records out. The buffer is handed over only in that last step, so a failed load
// leaves it as it was.
template <typename TCoef, typename TRecord, typename TGet>
int32_t LoadVirtual(void* buffer, int32_t width, int32_t height, const char* path, TGet get)
{
    if (!buffer || !path || width <= 0 || height <= 0)
        return hvn::E_BAD_ARG;
    STempCoef<TCoef> temp(width, height);
    if (temp.sized < 0)
        return temp.sized;
    SRect rect{0, 0, width, height};
    // Whatever negative code the load gives, the caller sees E_FAIL; failures of SetSize and of
    // `get` keep their own codes.
    if (temp.coef->LoadCoefFile(path, &rect, 0) < 0)
        return E_FAIL;
    return (temp.coef.get()->*get)(0, 0, width, height, static_cast<TRecord*>(buffer));
}

} // namespace

// Binds the chroma class to its 12-word record; the brightness calls do the same with the 4-word
// record. Class, record and member function have to be changed together.
int32_t CaliDataIO::CaliSaveVirtualChromaCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight,
                                                    int32_t x, int32_t y, int32_t width, int32_t height,
                                                    const char* path)
{
    return SaveVirtual<CVirtualGreenChromaCorrectCoef, S12WordCoef>(
        buffer, bufferWidth, bufferHeight, x, y, width, height, path,
        &CVirtualGreenChromaCorrectCoef::SetVirtualChromaCoefData);
}

int32_t CaliDataIO::CaliSaveVirtualBrightCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight,
                                                    int32_t x, int32_t y, int32_t width, int32_t height,
                                                    const char* path)
{
    return SaveVirtual<CVirtualGreenBrightCorrectCoef, S4WordCoef>(
        buffer, bufferWidth, bufferHeight, x, y, width, height, path,
        &CVirtualGreenBrightCorrectCoef::SetVirtualBrightCoefData);
}

// Lets a caller learn the size before it allocates the buffer for one of the load calls. `chroma`
// picks the class whose reader parses the file, and that reader's result is returned unchanged.
int32_t CaliDataIO::CaliGetSizeFromVirtualCoefFile(const char* path, int32_t* width, int32_t* height, bool chroma)
{
    if (!path || !width || !height)
        return hvn::E_BAD_ARG;
    if (chroma) {
        STempCoef<CVirtualGreenChromaCorrectCoef> temp(0, 0);
        return temp.coef->GetSizeFromVirtualChromaCoefFile(path, width, height);
    }
    STempCoef<CVirtualGreenBrightCorrectCoef> temp(0, 0);
    return temp.coef->GetSizeFromVirtualBrightCoefFile(path, width, height);
}

int32_t CaliDataIO::CaliLoadVirtualChromaCoefFromFile(void* buffer, int32_t width, int32_t height, const char* path)
{
    return LoadVirtual<CVirtualGreenChromaCorrectCoef, S12WordCoef>(
        buffer, width, height, path, &CVirtualGreenChromaCorrectCoef::GetVirtualChromaCoefData);
}

int32_t CaliDataIO::CaliLoadVirtualBrightCoefFromFile(void* buffer, int32_t width, int32_t height, const char* path)
{
    return LoadVirtual<CVirtualGreenBrightCorrectCoef, S4WordCoef>(
        buffer, width, height, path, &CVirtualGreenBrightCorrectCoef::GetVirtualBrightCoefData);
}
