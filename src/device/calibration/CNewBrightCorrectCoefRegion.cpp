// Brightness coefficients: region operations and previews, run by
// the shared tile walks over this class's records.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefPreview.h"
#include "calibration/CoefRegionOps.h"

using namespace tqcoef;
using Ops = CRegionOps<SBrightKind>;
using Preview = CPreview<SBrightKind>;

using Coef = CCNewBrightCorrectCoef;
#include "calibration/TiledCoefRegion.inc"
#include "calibration/NewCoefRegion.inc"
