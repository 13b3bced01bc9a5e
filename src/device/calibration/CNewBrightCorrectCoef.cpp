// Brightness coefficients: construction, destruction and sizing.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"

#include "TQHVNDevice/CaliBuf.h"
#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "calibration/CaliOperation.h"
#include "calibration/CoefTileOps.h"

using Tiles = tqcoef::CCoefTiles<tqcoef::SBrightKind>;

CCNewBrightCorrectCoef::CCNewBrightCorrectCoef(CCaliOperationData* pCaliOperationData)
{
    TQ_ASSERT_MSG(pCaliOperationData, "pCaliOperationData");
    m_pCaliOperation.reset(new CCaliOperation<S3WordCoef>());
    m_pCaliOperation->m_pCaliBuf = new CCaliBuf(sizeof(S9WordCoef));
    m_pCaliOperation->m_pCaliBuf->SetRecordSize(sizeof(S3WordCoef));
    m_pCoefStore.reset(new CChromaCorrectCoef());
    m_pCaliOperationData = pCaliOperationData;
}

CCNewBrightCorrectCoef::~CCNewBrightCorrectCoef()
{
    // The holder (and with it the tiles) goes first, then the matrix store.
    m_pCaliOperation.reset();
    m_pCoefStore.reset();
}

using Coef = CCNewBrightCorrectCoef;
#include "calibration/TiledCoefSizing.inc"
