// Brightness coefficients: the exchange and text files, through the matrix
// store (the diagonal of each matrix is the three gains).
#include "TQHVNDevice/CNewBrightCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefExchangeOps.h"

using namespace tqcoef;
using Exchange = CCoefExchange<SBrightKind>;

namespace {

Exchange Ops(const CCNewBrightCorrectCoef* coef) { return Exchange{coef->GetCaliBuf(), coef->GetCoefStore()}; }

} // namespace

using Coef = CCNewBrightCorrectCoef;
#include "calibration/NewCoefExchange.inc"

int32_t CCNewBrightCorrectCoef::Import9BCoefFile(const char* path) { return Ops(this).Import9B(path); }
int32_t CCNewBrightCorrectCoef::Import3BCoefFile(const char* path) { return Ops(this).Import3B(path); }
int32_t CCNewBrightCorrectCoef::Import9fCoefFile(const char* path) { return Ops(this).Import9f(path, nullptr); }
int32_t CCNewBrightCorrectCoef::Import3fCoefFile(const char* path) { return Ops(this).Import3f(path, nullptr); }
int32_t CCNewBrightCorrectCoef::Import9fCoefFileEx(const char* path, SProgressRange* progress)
{
    return Ops(this).Import9f(path, progress);
}

int32_t CCNewBrightCorrectCoef::LoadFrom9fCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1,
                                                   bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8)
{
    return Ops(this).ImportRect(ECoefGridKind::F9, path, rect, useRect,
                                  ElementFlags(f0, f1, f2, f3, f4, f5, f6, f7, f8));
}
