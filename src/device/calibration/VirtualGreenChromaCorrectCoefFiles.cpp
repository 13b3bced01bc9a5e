// Virtual-pixel chroma coefficients: the class coefficient file, whose kind
// byte carries m_kind (checked by the whole-file load and the size reader).
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefClassFile.h"
#include "calibration/CoefFileMagic.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>

using namespace tqcoef;

int32_t CVirtualGreenChromaCorrectCoef::SaveWholeCoefFile(const char* path)
{
    // The operation test travels as a flag and the shared writer turns it into a result. m_kind is
    // cut to one byte for the file.
    return SaveWholeClassFile(path, m_pCaliOperation != nullptr, GetCaliBuf(), coefmagic::kVirtualChroma,
                              uint8_t(m_kind));
}

int32_t CVirtualGreenChromaCorrectCoef::SaveCoefFile(const char* path, const SRect* rect, const uint8_t*, int32_t)
{
    // The byte buffer and its length are ignored, null and 0 being passed instead. E_FILE_OPEN is
    // the code this class chooses where the brightness class gives E_HANDLE.
    return SaveRectClassFile(path, m_pCaliOperation != nullptr, GetCaliBuf(), coefmagic::kVirtualChroma,
                             uint8_t(m_kind), rect, nullptr, 0, hvn::E_FILE_OPEN);
}

int32_t CVirtualGreenChromaCorrectCoef::LoadCoefFileAt(const char* path, int32_t x, int32_t y)
{
    if (!m_pCaliOperation)
        return E_POINTER;
    // Neither magic nor kind byte is passed on, so matching the file to this class is up to the
    // callers.
    return LoadClassFileAt(path, GetCaliBuf(), x, y, hvn::E_FILE_OPEN);
}

int32_t CVirtualGreenChromaCorrectCoef::GetSizeFromVirtualChromaCoefFile(const char* path, int32_t* width,
                                                                         int32_t* height)
{
    return ReadClassFileSize(path, coefmagic::kVirtualChroma, true, uint8_t(m_kind), width, height);
}

int32_t CVirtualGreenChromaCorrectCoef::LoadWholeCoefFile(const char* path)
{
    // Only the verdict matters here, so no sizes are asked for. Unlike LoadCoefFile below, a
    // differing kind byte ends the load at this point.
    const int32_t rc = ReadClassFileSize(path, coefmagic::kVirtualChroma, true, uint8_t(m_kind), nullptr, nullptr);
    if (rc != 0)
        return rc;
    return LoadCoefFileAt(path, 0, 0);
}

// The magic alone decides here: a file of another kind byte loads, and the
// rectangle then stays as the caller passed it.
int32_t CVirtualGreenChromaCorrectCoef::LoadCoefFile(const char* path, SRect* rect, int32_t)
{
    if (!rect)
        return hvn::E_BAD_ARG;
    uint8_t magic[16];
    const int32_t rc = ReadFileStart(path, magic, sizeof(magic));
    if (rc != 0)
        return rc;
    // This test has to stand apart from the size reader, whose failure is tolerated below; without
    // it a file of another class would go on to the load.
    if (!coefmagic::Matches(coefmagic::kVirtualChroma, magic))
        return hvn::E_BAD_MAGIC;
    int32_t width = 0, height = 0;
    // A failure here is not an error and only leaves right and bottom alone. On success they are
    // cut to the object: left 32 plus a file width of 128 gives 160, or 150 if the object is 150
    // wide.
    if (GetSizeFromVirtualChromaCoefFile(path, &width, &height) == 0) {
        rect->right = int32_t(std::min<int64_t>(GetWidth(), int64_t(rect->left) + width));
        rect->bottom = int32_t(std::min<int64_t>(GetHeight(), int64_t(rect->top) + height));
    }
    // The place comes from left and top only, so those two must be set by the caller in either
    // case.
    return LoadCoefFileAt(path, rect->left, rect->top);
}
