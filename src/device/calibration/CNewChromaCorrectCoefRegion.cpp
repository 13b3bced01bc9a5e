// Chroma coefficients: region operations and previews, run by
// the shared tile walks over this class's records.
#include "TQHVNDevice/CNewChromaCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefPreview.h"
#include "calibration/CoefRegionOps.h"

using namespace tqcoef;
using Ops = CRegionOps<SChromaKind>;
using Preview = CPreview<SChromaKind>;

using Coef = CCNewChromaCorrectCoef;
#include "calibration/TiledCoefRegion.inc"
#include "calibration/NewCoefRegion.inc"

int32_t CCNewChromaCorrectCoef::ApplyColorMatrix(int32_t x, int32_t y, int32_t width, int32_t height,
                                                 const float* matrix, SProgressRange* progress)
{
    return Ops::ApplyColorMatrix(*this, m_pCaliOperation != nullptr, GetCaliBuf(), x, y, width, height, matrix,
                                 progress);
}
