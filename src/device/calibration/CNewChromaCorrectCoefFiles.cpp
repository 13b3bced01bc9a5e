// Chroma coefficients: the class coefficient file, and the chroma
// float file and raw file loaded through the matrix store.
#include "TQHVNDevice/CNewChromaCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefClassFile.h"
#include "calibration/CoefFileMagic.h"
#include "calibration/CoefStorePaths.h"

#include <algorithm>

using namespace tqcoef;
using Paths = CStorePaths<SChromaKind>;

int32_t CCNewChromaCorrectCoef::SaveWholeCoefFile(const char* path)
{
    return SaveWholeClassFile(path, m_pCaliOperation != nullptr, GetCaliBuf(), coefmagic::kChroma, 0);
}

int32_t CCNewChromaCorrectCoef::SaveCoefFile(const char* path, const SRect* rect, const uint8_t* serial,
                                             int32_t moduleFlag)
{
    return SaveRectClassFile(path, m_pCaliOperation != nullptr, GetCaliBuf(), coefmagic::kChroma, 0, rect, serial,
                             uint8_t(moduleFlag), hvn::E_FILE_OPEN);
}

int32_t CCNewChromaCorrectCoef::LoadCoefFileAt(const char* path, int32_t x, int32_t y)
{
    if (!m_pCaliOperation)
        return E_POINTER;
    return LoadClassFileAt(path, GetCaliBuf(), x, y, hvn::E_FILE_OPEN);
}

int32_t CCNewChromaCorrectCoef::LoadWholeCoefFile(const char* path)
{
    uint8_t magic[16];
    const int32_t rc = ReadFileStart(path, magic, sizeof(magic));
    if (rc != 0)
        return rc;
    if (coefmagic::Matches(coefmagic::kRaw, magic))
        return LoadRawCoefFileToTiles(path);
    if (coefmagic::Matches(coefmagic::k9f, magic))
        return Paths::LoadFloatWhole(GetCaliBuf(), m_pCoefStore.get(), path, ECoefGridKind::F9);
    if (coefmagic::Matches(coefmagic::kChroma, magic))
        return LoadCoefFileAt(path, 0, 0);
    return hvn::E_BAD_MAGIC;
}

int32_t CCNewChromaCorrectCoef::LoadCoefFile(const char* path, SRect* rect, int32_t clipFlag)
{
    if (!rect)
        return hvn::E_BAD_ARG;
    uint8_t magic[16];
    const int32_t rc = ReadFileStart(path, magic, sizeof(magic));
    if (rc != 0)
        return rc;
    if (coefmagic::Matches(coefmagic::k9f, magic))
        return LoadFloatCoefFileRect(path, rect, clipFlag);
    if (!coefmagic::Matches(coefmagic::kChroma, magic))
        return hvn::E_BAD_MAGIC;
    int32_t width = 0, height = 0;
    if (GetSizeFrom9fCoefFile(path, &width, &height) == 0) {
        rect->right = int32_t(std::min<int64_t>(GetWidth(), int64_t(rect->left) + width));
        rect->bottom = int32_t(std::min<int64_t>(GetHeight(), int64_t(rect->top) + height));
    }
    return LoadCoefFileAt(path, rect->left, rect->top);
}

int32_t CCNewChromaCorrectCoef::GetSizeFrom3fCoefFile(const char* path, int32_t* width, int32_t* height)
{
    if (!m_pCoefStore)
        return E_FAIL;
    return ::GetSizeFrom3fCoefFile(path, width, height);
}

int32_t CCNewChromaCorrectCoef::GetSizeFrom9fCoefFile(const char* path, int32_t* width, int32_t* height)
{
    return ReadClassOrFloatFileSize(path, coefmagic::kChroma, width, height);
}

using Coef = CCNewChromaCorrectCoef;
#include "calibration/NewCoefFiles.inc"

int32_t CCNewChromaCorrectCoef::LoadFloatCoefFileRect(const char* path, SRect* rect, int32_t clipFlag)
{
    if (!rect)
        return hvn::E_BAD_ARG;
    return Paths::LoadFloatRect(GetCaliBuf(), m_pCoefStore.get(), path, ECoefGridKind::F9, *rect,
                                uint8_t(clipFlag) != 0);
}
