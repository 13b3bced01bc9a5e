// Virtual-pixel brightness coefficients: the class coefficient file, whose
// kind byte carries m_kind.
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefClassFile.h"
#include "calibration/CoefFileMagic.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>

using namespace tqcoef;

int32_t CVirtualGreenBrightCorrectCoef::SaveWholeCoefFile(const char* path)
{
    // A missing operation is handed on as a flag, so the shared writer chooses the result code.
    return SaveWholeClassFile(path, m_pCaliOperation != nullptr, GetCaliBuf(), coefmagic::kVirtualBright,
                              uint8_t(m_kind));
}

int32_t CVirtualGreenBrightCorrectCoef::SaveCoefFile(const char* path, const SRect* rect, const uint8_t*, int32_t)
{
    // The two unnamed parameters are ignored, and null and 0 go on in their place. E_HANDLE is
    // this class's own choice of code; the chroma class hands over E_FILE_OPEN.
    return SaveRectClassFile(path, m_pCaliOperation != nullptr, GetCaliBuf(), coefmagic::kVirtualBright,
                             uint8_t(m_kind), rect, nullptr, 0, E_HANDLE);
}

int32_t CVirtualGreenBrightCorrectCoef::LoadCoefFileAt(const char* path, int32_t x, int32_t y)
{
    if (!m_pCaliOperation)
        return E_POINTER;
    // The loader gets neither the magic nor m_kind, so a caller that wants the file matched to
    // this object must run ReadClassFileSize first, as both loads below do.
    return LoadClassFileAt(path, GetCaliBuf(), x, y, E_HANDLE);
}

int32_t CVirtualGreenBrightCorrectCoef::GetSizeFromVirtualBrightCoefFile(const char* path, int32_t* width,
                                                                         int32_t* height)
{
    return ReadClassFileSize(path, coefmagic::kVirtualBright, true, uint8_t(m_kind), width, height);
}

int32_t CVirtualGreenBrightCorrectCoef::LoadWholeCoefFile(const char* path)
{
    // Called for its checks alone, hence the null sizes: a file it refuses is turned away before
    // the load touches the coefficients.
    const int32_t rc = ReadClassFileSize(path, coefmagic::kVirtualBright, true, uint8_t(m_kind), nullptr, nullptr);
    if (rc != 0)
        return rc;
    return LoadCoefFileAt(path, 0, 0);
}

int32_t CVirtualGreenBrightCorrectCoef::LoadCoefFile(const char* path, SRect* rect, int32_t)
{
    if (!rect)
        return hvn::E_BAD_ARG;
    int32_t width = 0, height = 0;
    const int32_t rc = GetSizeFromVirtualBrightCoefFile(path, &width, &height);
    if (rc != 0)
        return rc;
    // Right and bottom are outputs, cut to the object: with left 100, a file 64 wide and an object
    // 128 wide, right becomes 128, not 164. The sum is taken in 64 bits so that a large left can't
    // overflow. Both edges are already set if the load then fails.
    rect->right = int32_t(std::min<int64_t>(GetWidth(), int64_t(rect->left) + width));
    rect->bottom = int32_t(std::min<int64_t>(GetHeight(), int64_t(rect->top) + height));
    return LoadCoefFileAt(path, rect->left, rect->top);
}
