// Chroma coefficients: construction, destruction and sizing.
#include "TQHVNDevice/CNewChromaCorrectCoef.h"

#include "TQHVNDevice/CaliBuf.h"
#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "calibration/CaliOperation.h"
#include "calibration/CoefTileOps.h"

using Tiles = tqcoef::CCoefTiles<tqcoef::SChromaKind>;

CCNewChromaCorrectCoef::CCNewChromaCorrectCoef(CCaliOperationData* pCaliOperationData)
{
    TQ_ASSERT_MSG(pCaliOperationData, "pCaliOperationData");
    m_pCaliOperation.reset(new CCaliOperation<S9WordCoef>());
    m_pCaliOperation->m_pCaliBuf = new CCaliBuf(sizeof(S9WordCoef));
    m_pCaliOperation->m_pCaliBuf->SetRecordSize(sizeof(S9WordCoef));
    m_pCoefStore.reset(new CChromaCorrectCoef());
    m_pCaliOperationData = pCaliOperationData;
}

CCNewChromaCorrectCoef::~CCNewChromaCorrectCoef()
{
    // The holder (and with it the tiles) goes first, then the matrix store.
    m_pCaliOperation.reset();
    m_pCoefStore.reset();
}

using Coef = CCNewChromaCorrectCoef;
#include "calibration/TiledCoefSizing.inc"
