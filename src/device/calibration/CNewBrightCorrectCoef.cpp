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

CCaliBuf* CCNewBrightCorrectCoef::GetCaliBuf() const
{
    return m_pCaliOperation ? m_pCaliOperation->m_pCaliBuf : nullptr;
}

int32_t CCNewBrightCorrectCoef::SetSize(int32_t width, int32_t height)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::SetSize(GetCaliBuf(), width, height);
}

int32_t CCNewBrightCorrectCoef::GetWidth()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? int32_t(buf->GetWidth()) : 0;
}

int32_t CCNewBrightCorrectCoef::GetHeight()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? int32_t(buf->GetHeight()) : 0;
}

uint32_t CCNewBrightCorrectCoef::GetTileCount()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? buf->GetTileCount() : 0;
}

uint32_t CCNewBrightCorrectCoef::GetRectTileCount(const SRect& rect)
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? buf->GetRectTileCount(rect) : 0;
}

void CCNewBrightCorrectCoef::SetLargeMemory(bool large)
{
    if (CCaliBuf* buf = GetCaliBuf())
        buf->SetLargeMemory(large);
}
