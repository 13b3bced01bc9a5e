// Virtual-pixel chroma coefficients: region operations and previews, run by
// the shared tile walks over this class's records.
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefPreview.h"
#include "calibration/CoefRegionOps.h"

using namespace tqcoef;
using Ops = CRegionOps<SVirtualChromaKind>;
using Preview = CPreview<SVirtualChromaKind>;

using Coef = CVirtualGreenChromaCorrectCoef;
#include "calibration/TiledCoefRegion.inc"

int32_t CVirtualGreenChromaCorrectCoef::ApplyColorMatrix(int32_t x, int32_t y, int32_t width, int32_t height,
                                                         const float* matrix, SProgressRange* progress)
{
    return Ops::ApplyColorMatrix(*this, m_pCaliOperation != nullptr, GetCaliBuf(), x, y, width, height, matrix,
                                 progress);
}
