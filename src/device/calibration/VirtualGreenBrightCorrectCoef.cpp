// Virtual-pixel brightness coefficients: construction, destruction and sizing.
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"

#include "TQHVNDevice/CaliBuf.h"
#include "calibration/CaliOperation.h"
#include "calibration/CoefTileOps.h"

using Tiles = tqcoef::CCoefTiles<tqcoef::SVirtualBrightKind>;

CVirtualGreenBrightCorrectCoef::CVirtualGreenBrightCorrectCoef(CCaliOperationData* pCaliOperationData)
{
    TQ_ASSERT_MSG(pCaliOperationData, "pCaliOperationData");
    m_pCaliOperation.reset(new CCaliOperation<S4WordCoef>());
    m_pCaliOperation->m_pCaliBuf = new CCaliBuf(sizeof(S9WordCoef));
    m_pCaliOperation->m_pCaliBuf->SetRecordSize(sizeof(S4WordCoef));
    m_pCaliOperationData = pCaliOperationData;
}

CVirtualGreenBrightCorrectCoef::~CVirtualGreenBrightCorrectCoef()
{
    m_pCaliOperation.reset();
}

CCaliBuf* CVirtualGreenBrightCorrectCoef::GetCaliBuf() const
{
    return m_pCaliOperation ? m_pCaliOperation->m_pCaliBuf : nullptr;
}

int32_t CVirtualGreenBrightCorrectCoef::SetSize(int32_t width, int32_t height)
{
    if (!m_pCaliOperation)
        return E_FAIL;
    return Tiles::SetSize(GetCaliBuf(), width, height);
}

int32_t CVirtualGreenBrightCorrectCoef::GetWidth()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? int32_t(buf->GetWidth()) : 0;
}

int32_t CVirtualGreenBrightCorrectCoef::GetHeight()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? int32_t(buf->GetHeight()) : 0;
}

uint32_t CVirtualGreenBrightCorrectCoef::GetTileCount()
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? buf->GetTileCount() : 0;
}

uint32_t CVirtualGreenBrightCorrectCoef::GetRectTileCount(const SRect& rect)
{
    CCaliBuf* buf = GetCaliBuf();
    return buf ? buf->GetRectTileCount(rect) : 0;
}

void CVirtualGreenBrightCorrectCoef::SetLargeMemory(bool large)
{
    if (CCaliBuf* buf = GetCaliBuf())
        buf->SetLargeMemory(large);
}
