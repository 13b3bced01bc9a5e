// Chroma coefficients: the exchange and text files, through the matrix store.
#include "TQHVNDevice/CNewChromaCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefExchangeOps.h"

using namespace tqcoef;
using Exchange = CCoefExchange<SChromaKind>;

namespace {

// Forwards the chroma imports to a short-lived exchange object built from the coefficient object's
// tile buffer and matrix store. Each method makes its own through Ops, so nothing carries over
// from one import to the next, and the exchange's result code goes back to the caller unchanged.
Exchange Ops(const CCNewChromaCorrectCoef* coef) { return Exchange{coef->GetCaliBuf(), coef->GetCoefStore()}; }

} // namespace

using Coef = CCNewChromaCorrectCoef;
#include "calibration/NewCoefExchange.inc"

int32_t CCNewChromaCorrectCoef::Import9BCoefFile(const char* path) { return Ops(this).Import9B(path); }
int32_t CCNewChromaCorrectCoef::Import3BCoefFile(const char* path) { return Ops(this).Import3B(path); }
int32_t CCNewChromaCorrectCoef::Import9fCoefFile(const char* path) { return Ops(this).Import9f(path, nullptr); }
int32_t CCNewChromaCorrectCoef::Import3fCoefFile(const char* path) { return Ops(this).Import3f(path, nullptr); }
// Runs the same import as Import3fCoefFile, which passes a null progress.
int32_t CCNewChromaCorrectCoef::Import3fCoefFileEx(const char* path, SProgressRange* progress)
{
    return Ops(this).Import3f(path, progress);
}

int32_t CCNewChromaCorrectCoef::LoadFrom3fCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f4,
                                                   bool f8)
{
    // The grid kind is fixed to F3 here.
    return Ops(this).ImportRect(ECoefGridKind::F3, path, rect, useRect, DiagonalFlags(f0, f4, f8));
}
