// Virtual-pixel brightness coefficients: construction, destruction and sizing.
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"

#include "TQHVNDevice/CaliBuf.h"
#include "calibration/CaliOperation.h"
#include "calibration/CoefTileOps.h"

using Tiles = tqcoef::CCoefTiles<tqcoef::SVirtualBrightKind>;

// The buffer is built with the nine-word record size (18 bytes) and then switched to this class's
// four-word records (8 bytes), so SetRecordSize has to come before a pixel is stored.
CVirtualGreenBrightCorrectCoef::CVirtualGreenBrightCorrectCoef(CCaliOperationData* pCaliOperationData)
{
    TQ_ASSERT_MSG(pCaliOperationData, "pCaliOperationData");
    m_pCaliOperation.reset(new CCaliOperation<S4WordCoef>());
    m_pCaliOperation->m_pCaliBuf = new CCaliBuf(sizeof(S9WordCoef));
    m_pCaliOperation->m_pCaliBuf->SetRecordSize(sizeof(S4WordCoef));
    // Kept as a plain pointer: the destructor does not delete it, so the caller's data must
    // outlive this object.
    m_pCaliOperationData = pCaliOperationData;
}

CVirtualGreenBrightCorrectCoef::~CVirtualGreenBrightCorrectCoef()
{
    m_pCaliOperation.reset();
}

using Coef = CVirtualGreenBrightCorrectCoef;
#include "calibration/TiledCoefSizing.inc"
