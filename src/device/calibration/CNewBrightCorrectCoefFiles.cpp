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
// This class's own class-file format, and the float file of its grid.
namespace {
constexpr const GUID& kOwnClassMagic = coefmagic::kBright;
constexpr const GUID& kOwnFloatMagic = coefmagic::k3f;
constexpr ECoefGridKind kOwnFloatGrid = ECoefGridKind::F3;
constexpr int32_t (Coef::*kOwnFloatFileSize)(const char*, int32_t*, int32_t*) = &Coef::GetSizeFrom3fCoefFile;
} // namespace
#include "calibration/NewCoefFiles.inc"
