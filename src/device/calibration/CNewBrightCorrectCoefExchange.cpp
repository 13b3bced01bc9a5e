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

int32_t CCNewBrightCorrectCoef::Export9fCoefFile(const char* path, const CMassiveBuf* source)
{
    return Ops(this).ExportWhole(ECoefGridKind::F9, path, source);
}
int32_t CCNewBrightCorrectCoef::Export3fCoefFile(const char* path, const CMassiveBuf* source)
{
    return Ops(this).ExportWhole(ECoefGridKind::F3, path, source);
}
int32_t CCNewBrightCorrectCoef::Export9BCoefFile(const char* path, const CMassiveBuf* source)
{
    return Ops(this).ExportWhole(ECoefGridKind::B9, path, source);
}
int32_t CCNewBrightCorrectCoef::Export3BCoefFile(const char* path, const CMassiveBuf* source)
{
    return Ops(this).ExportWhole(ECoefGridKind::B3, path, source);
}
int32_t CCNewBrightCorrectCoef::Export9fCoefFileRect(const char* path, const SRect* rect)
{
    return Ops(this).ExportRect(ECoefGridKind::F9, path, rect);
}
int32_t CCNewBrightCorrectCoef::Export3fCoefFileRect(const char* path, const SRect* rect)
{
    return Ops(this).ExportRect(ECoefGridKind::F3, path, rect);
}
int32_t CCNewBrightCorrectCoef::Export9BCoefFileRect(const char* path, const SRect* rect)
{
    return Ops(this).ExportRect(ECoefGridKind::B9, path, rect);
}
int32_t CCNewBrightCorrectCoef::Export3BCoefFileRect(const char* path, const SRect* rect)
{
    return Ops(this).ExportRect(ECoefGridKind::B3, path, rect);
}
int32_t CCNewBrightCorrectCoef::Export9fCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType)
{
    return Ops(this).ExportRotated(ECoefGridKind::F9, path, rect, layoutType);
}
int32_t CCNewBrightCorrectCoef::Export9BCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType)
{
    return Ops(this).ExportRotated(ECoefGridKind::B9, path, rect, layoutType);
}
int32_t CCNewBrightCorrectCoef::Export3fCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType)
{
    return Ops(this).ExportRotated(ECoefGridKind::F3, path, rect, layoutType);
}
int32_t CCNewBrightCorrectCoef::Export3BCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType)
{
    return Ops(this).ExportRotated(ECoefGridKind::B3, path, rect, layoutType);
}
int32_t CCNewBrightCorrectCoef::ExportTextCoefFile(const char* path, const CMassiveBuf* source)
{
    return Ops(this).ExportText(nullptr, false, path, source);
}
int32_t CCNewBrightCorrectCoef::ExportTextCoefFileEx(const SProgressRange* progress, const char* path,
                                                     const CMassiveBuf* source)
{
    return Ops(this).ExportText(progress, true, path, source);
}

int32_t CCNewBrightCorrectCoef::Import9BCoefFile(const char* path) { return Ops(this).Import9B(path); }
int32_t CCNewBrightCorrectCoef::Import3BCoefFile(const char* path) { return Ops(this).Import3B(path); }
int32_t CCNewBrightCorrectCoef::Import9fCoefFile(const char* path) { return Ops(this).Import9f(path, nullptr); }
int32_t CCNewBrightCorrectCoef::Import3fCoefFile(const char* path) { return Ops(this).Import3f(path, nullptr); }
int32_t CCNewBrightCorrectCoef::Import9fCoefFileEx(const char* path, SProgressRange* progress)
{
    return Ops(this).Import9f(path, progress);
}

int32_t CCNewBrightCorrectCoef::ImportTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width,
                                                   int32_t* height, bool diagonalOnly)
{
    return Ops(this).ImportText(nullptr, false, false, path, x, y, width, height, diagonalOnly);
}
int32_t CCNewBrightCorrectCoef::ImportBareTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width,
                                                       int32_t* height, bool diagonalOnly)
{
    return Ops(this).ImportText(nullptr, false, true, path, x, y, width, height, diagonalOnly);
}
int32_t CCNewBrightCorrectCoef::ImportTextCoefFileEx(SProgressRange* progress, const char* path, int32_t x, int32_t y,
                                                     int32_t* width, int32_t* height, bool diagonalOnly)
{
    return Ops(this).ImportText(progress, true, false, path, x, y, width, height, diagonalOnly);
}

int32_t CCNewBrightCorrectCoef::LoadFrom9BCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1,
                                                   bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8)
{
    return Ops(this).ImportRect(ECoefGridKind::B9, path, rect, useRect,
                                  ElementFlags(f0, f1, f2, f3, f4, f5, f6, f7, f8));
}
int32_t CCNewBrightCorrectCoef::LoadFrom9fCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1,
                                                   bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8)
{
    return Ops(this).ImportRect(ECoefGridKind::F9, path, rect, useRect,
                                  ElementFlags(f0, f1, f2, f3, f4, f5, f6, f7, f8));
}
int32_t CCNewBrightCorrectCoef::LoadFrom3BCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f4,
                                                   bool f8)
{
    return Ops(this).ImportRect(ECoefGridKind::B3, path, rect, useRect, DiagonalFlags(f0, f4, f8));
}
int32_t CCNewBrightCorrectCoef::LoadFromTextCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1,
                                                     bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8)
{
    return Ops(this).ImportTextRect(false, path, rect, useRect, ElementFlags(f0, f1, f2, f3, f4, f5, f6, f7, f8));
}
int32_t CCNewBrightCorrectCoef::LoadFromBareTextCoefFile(const char* path, SRect* rect, bool useRect, bool f0,
                                                         bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7,
                                                         bool f8)
{
    return Ops(this).ImportTextRect(true, path, rect, useRect, ElementFlags(f0, f1, f2, f3, f4, f5, f6, f7, f8));
}

int32_t CCNewBrightCorrectCoef::GetSizeFrom9BCoefFile(const char* path, int32_t* width, int32_t* height)
{
    return Ops(this).SizeOf(ECoefGridKind::B9, path, width, height);
}
int32_t CCNewBrightCorrectCoef::GetSizeFrom3BCoefFile(const char* path, int32_t* width, int32_t* height)
{
    return Ops(this).SizeOf(ECoefGridKind::B3, path, width, height);
}

int32_t CCNewBrightCorrectCoef::CopyTilesToStore(const SRect& rect)
{
    if (!m_pCaliOperation || !m_pCoefStore)
        return E_POINTER;
    if (!Exchange::Paths::StoreRect(rect))
        return hvn::E_BAD_ARG;
    return Exchange::Paths::CopyTilesToStore(GetCaliBuf(), m_pCoefStore.get(), rect);
}
int32_t CCNewBrightCorrectCoef::CopyAllTilesToStore()
{
    return CopyTilesToStore(SRect{0, 0, GetWidth(), GetHeight()});
}
