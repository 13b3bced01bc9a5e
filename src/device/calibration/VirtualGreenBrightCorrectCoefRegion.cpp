// Virtual-pixel brightness coefficients: region operations and previews, run by
// the shared tile walks over this class's records.
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefPreview.h"
#include "calibration/CoefRegionOps.h"

using namespace tqcoef;
using Ops = CRegionOps<SVirtualBrightKind>;
using Preview = CPreview<SVirtualBrightKind>;

using Coef = CVirtualGreenBrightCorrectCoef;
#include "calibration/TiledCoefRegion.inc"
