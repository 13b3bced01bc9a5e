// Brightness coefficients: the class coefficient file, and the brightness
// float file and raw file loaded through the matrix store.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefClassFile.h"
#include "calibration/CoefFileMagic.h"
#include "calibration/CoefStorePaths.h"

#include <algorithm>

using namespace tqcoef;
using Paths = CStorePaths<SBrightKind>;

int32_t CCNewBrightCorrectCoef::SaveWholeCoefFile(const char* path)
{
    return SaveWholeClassFile(path, m_pCaliOperation != nullptr, GetCaliBuf(), coefmagic::kBright, 0);
}

int32_t CCNewBrightCorrectCoef::SaveCoefFile(const char* path, const SRect* rect, const uint8_t* serial,
                                             int32_t moduleFlag)
{
    return SaveRectClassFile(path, m_pCaliOperation != nullptr, GetCaliBuf(), coefmagic::kBright, 0, rect, serial,
                             uint8_t(moduleFlag), E_HANDLE);
}

int32_t CCNewBrightCorrectCoef::LoadCoefFileAt(const char* path, int32_t x, int32_t y)
{
    if (!m_pCaliOperation)
        return E_POINTER;
    return LoadClassFileAt(path, GetCaliBuf(), x, y, E_HANDLE);
}

int32_t CCNewBrightCorrectCoef::LoadWholeCoefFile(const char* path)
{
    uint8_t magic[16];
    const int32_t rc = ReadFileStart(path, magic, sizeof(magic));
    if (rc != 0)
        return rc;
    if (coefmagic::Matches(coefmagic::kRaw, magic))
        return LoadRawCoefFileToTiles(path);
    if (coefmagic::Matches(coefmagic::k3f, magic))
        return Paths::LoadFloatWhole(GetCaliBuf(), m_pCoefStore.get(), path, ECoefGridKind::F3);
    if (coefmagic::Matches(coefmagic::kBright, magic))
        return LoadCoefFileAt(path, 0, 0);
    return hvn::E_BAD_MAGIC;
}

int32_t CCNewBrightCorrectCoef::LoadCoefFile(const char* path, SRect* rect, int32_t clipFlag)
{
    if (!rect)
        return hvn::E_BAD_ARG;
    uint8_t magic[16];
    const int32_t rc = ReadFileStart(path, magic, sizeof(magic));
    if (rc != 0)
        return rc;
    if (coefmagic::Matches(coefmagic::k3f, magic))
        return LoadFloatCoefFileRect(path, rect, clipFlag);
    if (!coefmagic::Matches(coefmagic::kBright, magic))
        return hvn::E_BAD_MAGIC;
    int32_t width = 0, height = 0;
    if (GetSizeFrom3fCoefFile(path, &width, &height) == 0) {
        rect->right = int32_t(std::min<int64_t>(GetWidth(), int64_t(rect->left) + width));
        rect->bottom = int32_t(std::min<int64_t>(GetHeight(), int64_t(rect->top) + height));
    }
    return LoadCoefFileAt(path, rect->left, rect->top);
}

int32_t CCNewBrightCorrectCoef::GetSizeFrom3fCoefFile(const char* path, int32_t* width, int32_t* height)
{
    return ReadClassOrFloatFileSize(path, coefmagic::kBright, width, height);
}

int32_t CCNewBrightCorrectCoef::GetSizeFrom9fCoefFile(const char* path, int32_t* width, int32_t* height)
{
    if (!m_pCoefStore)
        return E_FAIL;
    return ::GetSizeFrom9fCoefFile(path, width, height);
}

using Coef = CCNewBrightCorrectCoef;
#include "calibration/NewCoefFiles.inc"

int32_t CCNewBrightCorrectCoef::LoadFloatCoefFileRect(const char* path, SRect* rect, int32_t clipFlag)
{
    if (!rect)
        return hvn::E_BAD_ARG;
    return Paths::LoadFloatRect(GetCaliBuf(), m_pCoefStore.get(), path, ECoefGridKind::F3, *rect,
                                uint8_t(clipFlag) != 0);
}
