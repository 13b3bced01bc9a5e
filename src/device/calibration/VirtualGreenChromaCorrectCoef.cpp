// Virtual-pixel chroma coefficients: construction, destruction and sizing.
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"

#include "TQHVNDevice/CaliBuf.h"
#include "calibration/CaliOperation.h"
#include "calibration/CoefTileOps.h"

using Tiles = tqcoef::CCoefTiles<tqcoef::SVirtualChromaKind>;

// The buffer starts with the nine-word record size (18 bytes) and is then set to the twelve-word
// records (24 bytes) of this class; that must happen before a pixel is stored.
CVirtualGreenChromaCorrectCoef::CVirtualGreenChromaCorrectCoef(CCaliOperationData* pCaliOperationData)
{
    TQ_ASSERT_MSG(pCaliOperationData, "pCaliOperationData");
    m_pCaliOperation.reset(new CCaliOperation<S12WordCoef>());
    m_pCaliOperation->m_pCaliBuf = new CCaliBuf(sizeof(S9WordCoef));
    m_pCaliOperation->m_pCaliBuf->SetRecordSize(sizeof(S12WordCoef));
    // Not owned: the destructor releases the operation alone, so the data must outlive this
    // object.
    m_pCaliOperationData = pCaliOperationData;
}

CVirtualGreenChromaCorrectCoef::~CVirtualGreenChromaCorrectCoef()
{
    m_pCaliOperation.reset();
}

using Coef = CVirtualGreenChromaCorrectCoef;
#include "calibration/TiledCoefSizing.inc"
