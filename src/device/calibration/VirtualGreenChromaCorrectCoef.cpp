// Virtual-pixel chroma coefficients: construction, destruction and sizing.
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"

#include "TQHVNDevice/CaliBuf.h"
#include "calibration/CaliOperation.h"
#include "calibration/CoefTileOps.h"

using Tiles = tqcoef::CCoefTiles<tqcoef::SVirtualChromaKind>;

CVirtualGreenChromaCorrectCoef::CVirtualGreenChromaCorrectCoef(CCaliOperationData* pCaliOperationData)
{
    TQ_ASSERT_MSG(pCaliOperationData, "pCaliOperationData");
    m_pCaliOperation.reset(new CCaliOperation<S12WordCoef>());
    m_pCaliOperation->m_pCaliBuf = new CCaliBuf(sizeof(S9WordCoef));
    m_pCaliOperation->m_pCaliBuf->SetRecordSize(sizeof(S12WordCoef));
    m_pCaliOperationData = pCaliOperationData;
}

CVirtualGreenChromaCorrectCoef::~CVirtualGreenChromaCorrectCoef()
{
    m_pCaliOperation.reset();
}

CCaliBuf* CVirtualGreenChromaCorrectCoef::GetCaliBuf() const
{
    return m_pCaliOperation ? m_pCaliOperation->m_pCaliBuf : nullptr;
}

int32_t CVirtualGreenChromaCorrectCoef::SetSize(int32_t width, int32_t height)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::SetSize(GetCaliBuf(), width, height);
}

int32_t CVirtualGreenChromaCorrectCoef::GetWidth()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? int32_t(buf->GetWidth()) : 0;
}

int32_t CVirtualGreenChromaCorrectCoef::GetHeight()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? int32_t(buf->GetHeight()) : 0;
}

uint32_t CVirtualGreenChromaCorrectCoef::GetTileCount()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? buf->GetTileCount() : 0;
}

uint32_t CVirtualGreenChromaCorrectCoef::GetRectTileCount(const SRect& rect)
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? buf->GetRectTileCount(rect) : 0;
}

void CVirtualGreenChromaCorrectCoef::SetLargeMemory(bool large)
{
    if (CCaliBuf* buf = GetCaliBuf())
        buf->SetLargeMemory(large);
}
