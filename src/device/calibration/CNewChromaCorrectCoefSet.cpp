// Chroma coefficients: coefficient-set files (several objects of one size in one file).
#include "TQHVNDevice/CNewChromaCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefFileMagic.h"
#include "calibration/CoefSetFile.h"
#include "tqcommon/ResultCodes.h"

using namespace tqcoef;

// Reads and writes chroma set files, with one magic shared by the header reader and both saves.
// The methods written out here use no member of this object: the coefficients to save come from
// the caller's list.
int32_t CCNewChromaCorrectCoef::GetSizeFromChromaCoefSetFile(const char* path, int32_t* width, int32_t* height,
                                                             std::vector<uint32_t>* ids)
{
    return ReadCoefSetHeader(path, coefmagic::kChromaSet, width, height, ids);
}

int32_t CCNewChromaCorrectCoef::SaveCoefSetFile(const char* path, const std::vector<int32_t>& ids,
                                                const std::vector<CColorCorrectCoef*>& objects)
{
    return SaveCoefSet(path, coefmagic::kChromaSet, ids, objects, nullptr, hvn::E_FILE_OPEN);
}

int32_t CCNewChromaCorrectCoef::SaveCoefSetFileRect(const char* path, const std::vector<int32_t>& ids,
                                                    const std::vector<CColorCorrectCoef*>& objects, const SRect* rect)
{
    if (!path)
        return E_POINTER;
    // A null rect has to stop here, because SaveCoefSetFile passes null to the same function when
    // it has no rect to give.
    if (!rect)
        return hvn::E_BAD_ARG;
    // The last argument differs from SaveCoefSetFile's hvn::E_FILE_OPEN.
    return SaveCoefSet(path, coefmagic::kChromaSet, ids, objects, rect, E_HANDLE);
}

using Coef = CCNewChromaCorrectCoef;
#include "calibration/NewCoefSet.inc"
