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

// Saves, loads and measures chroma coefficient files by handing the tile buffer and the chroma
// magic to shared class-file functions. The saves pass on whether a calibration operation exists
// as a bool, while the load tests it before calling.
int32_t CCNewChromaCorrectCoef::SaveWholeCoefFile(const char* path)
{
    return SaveWholeClassFile(path, m_pCaliOperation != nullptr, GetCaliBuf(), coefmagic::kChroma, 0);
}

int32_t CCNewChromaCorrectCoef::SaveCoefFile(const char* path, const SRect* rect, const uint8_t* serial,
                                             int32_t moduleFlag)
{
    // The cast keeps only the low eight bits of moduleFlag: 256 arrives as 0.
    return SaveRectClassFile(path, m_pCaliOperation != nullptr, GetCaliBuf(), coefmagic::kChroma, 0, rect, serial,
                             uint8_t(moduleFlag), hvn::E_FILE_OPEN);
}

int32_t CCNewChromaCorrectCoef::LoadCoefFileAt(const char* path, int32_t x, int32_t y)
{
    if (!m_pCaliOperation)
        return E_POINTER;
    return LoadClassFileAt(path, GetCaliBuf(), x, y, hvn::E_FILE_OPEN);
}

int32_t CCNewChromaCorrectCoef::GetSizeFrom3fCoefFile(const char* path, int32_t* width, int32_t* height)
{
    // The store is only a condition here; without it the outputs stay unwritten.
    if (!m_pCoefStore)
        return E_FAIL;
    // The leading :: is needed: without it the name finds this method itself, which would recurse
    // without end.
    return ::GetSizeFrom3fCoefFile(path, width, height);
}

int32_t CCNewChromaCorrectCoef::GetSizeFrom9fCoefFile(const char* path, int32_t* width, int32_t* height)
{
    return ReadClassOrFloatFileSize(path, coefmagic::kChroma, width, height);
}

using Coef = CCNewChromaCorrectCoef;
// This class's own class-file format, and the float file of its grid.
namespace {
constexpr const GUID& kOwnClassMagic = coefmagic::kChroma;
// The magic, the grid kind and the size method all describe the 9f file, so change them together.
constexpr const GUID& kOwnFloatMagic = coefmagic::k9f;
constexpr ECoefGridKind kOwnFloatGrid = ECoefGridKind::F9;
constexpr int32_t (Coef::*kOwnFloatFileSize)(const char*, int32_t*, int32_t*) = &Coef::GetSizeFrom9fCoefFile;
} // namespace
#include "calibration/NewCoefFiles.inc"
