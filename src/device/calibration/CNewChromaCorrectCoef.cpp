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

CCaliBuf* CCNewChromaCorrectCoef::GetCaliBuf() const
{
    return m_pCaliOperation ? m_pCaliOperation->m_pCaliBuf : nullptr;
}

int32_t CCNewChromaCorrectCoef::SetSize(int32_t width, int32_t height)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::SetSize(GetCaliBuf(), width, height);
}

int32_t CCNewChromaCorrectCoef::GetWidth()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? int32_t(buf->GetWidth()) : 0;
}

int32_t CCNewChromaCorrectCoef::GetHeight()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? int32_t(buf->GetHeight()) : 0;
}

uint32_t CCNewChromaCorrectCoef::GetTileCount()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? buf->GetTileCount() : 0;
}

uint32_t CCNewChromaCorrectCoef::GetRectTileCount(const SRect& rect)
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? buf->GetRectTileCount(rect) : 0;
}

void CCNewChromaCorrectCoef::SetLargeMemory(bool large)
{
    if (CCaliBuf* buf = GetCaliBuf())
        buf->SetLargeMemory(large);
}
