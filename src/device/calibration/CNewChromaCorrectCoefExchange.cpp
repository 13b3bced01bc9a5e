// Chroma coefficients: the exchange and text files, through the matrix store.
#include "TQHVNDevice/CNewChromaCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefExchangeOps.h"

using namespace tqcoef;
using Exchange = CCoefExchange<SChromaKind>;

namespace {

Exchange Ops(const CCNewChromaCorrectCoef* coef) { return Exchange{coef->GetCaliBuf(), coef->GetCoefStore()}; }

} // namespace

int32_t CCNewChromaCorrectCoef::Export9fCoefFile(const char* path, const CMassiveBuf* source)
{
    return Ops(this).ExportWhole(ECoefGridKind::F9, path, source);
}
int32_t CCNewChromaCorrectCoef::Export3fCoefFile(const char* path, const CMassiveBuf* source)
{
    return Ops(this).ExportWhole(ECoefGridKind::F3, path, source);
}
int32_t CCNewChromaCorrectCoef::Export9BCoefFile(const char* path, const CMassiveBuf* source)
{
    return Ops(this).ExportWhole(ECoefGridKind::B9, path, source);
}
int32_t CCNewChromaCorrectCoef::Export3BCoefFile(const char* path, const CMassiveBuf* source)
{
    return Ops(this).ExportWhole(ECoefGridKind::B3, path, source);
}
int32_t CCNewChromaCorrectCoef::Export9fCoefFileRect(const char* path, const SRect* rect)
{
    return Ops(this).ExportRect(ECoefGridKind::F9, path, rect);
}
int32_t CCNewChromaCorrectCoef::Export3fCoefFileRect(const char* path, const SRect* rect)
{
    return Ops(this).ExportRect(ECoefGridKind::F3, path, rect);
}
int32_t CCNewChromaCorrectCoef::Export9BCoefFileRect(const char* path, const SRect* rect)
{
    return Ops(this).ExportRect(ECoefGridKind::B9, path, rect);
}
int32_t CCNewChromaCorrectCoef::Export3BCoefFileRect(const char* path, const SRect* rect)
{
    return Ops(this).ExportRect(ECoefGridKind::B3, path, rect);
}
int32_t CCNewChromaCorrectCoef::Export9fCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType)
{
    return Ops(this).ExportRotated(ECoefGridKind::F9, path, rect, layoutType);
}
int32_t CCNewChromaCorrectCoef::Export9BCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType)
{
    return Ops(this).ExportRotated(ECoefGridKind::B9, path, rect, layoutType);
}
int32_t CCNewChromaCorrectCoef::Export3fCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType)
{
    return Ops(this).ExportRotated(ECoefGridKind::F3, path, rect, layoutType);
}
int32_t CCNewChromaCorrectCoef::Export3BCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType)
{
    return Ops(this).ExportRotated(ECoefGridKind::B3, path, rect, layoutType);
}
int32_t CCNewChromaCorrectCoef::ExportTextCoefFile(const char* path, const CMassiveBuf* source)
{
    return Ops(this).ExportText(nullptr, false, path, source);
}
int32_t CCNewChromaCorrectCoef::ExportTextCoefFileEx(const SProgressRange* progress, const char* path,
                                                     const CMassiveBuf* source)
{
    return Ops(this).ExportText(progress, true, path, source);
}

int32_t CCNewChromaCorrectCoef::Import9BCoefFile(const char* path) { return Ops(this).Import9B(path); }
int32_t CCNewChromaCorrectCoef::Import3BCoefFile(const char* path) { return Ops(this).Import3B(path); }
int32_t CCNewChromaCorrectCoef::Import9fCoefFile(const char* path) { return Ops(this).Import9f(path, nullptr); }
int32_t CCNewChromaCorrectCoef::Import3fCoefFile(const char* path) { return Ops(this).Import3f(path, nullptr); }
int32_t CCNewChromaCorrectCoef::Import3fCoefFileEx(const char* path, SProgressRange* progress)
{
    return Ops(this).Import3f(path, progress);
}

int32_t CCNewChromaCorrectCoef::ImportTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width,
                                                   int32_t* height, bool diagonalOnly)
{
    return Ops(this).ImportText(nullptr, false, false, path, x, y, width, height, diagonalOnly);
}
int32_t CCNewChromaCorrectCoef::ImportBareTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width,
                                                       int32_t* height, bool diagonalOnly)
{
    return Ops(this).ImportText(nullptr, false, true, path, x, y, width, height, diagonalOnly);
}
int32_t CCNewChromaCorrectCoef::ImportTextCoefFileEx(SProgressRange* progress, const char* path, int32_t x, int32_t y,
                                                     int32_t* width, int32_t* height, bool diagonalOnly)
{
    return Ops(this).ImportText(progress, true, false, path, x, y, width, height, diagonalOnly);
}

int32_t CCNewChromaCorrectCoef::LoadFrom9BCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1,
                                                   bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8)
{
    return Ops(this).ImportRect(ECoefGridKind::B9, path, rect, useRect,
                                  ElementFlags(f0, f1, f2, f3, f4, f5, f6, f7, f8));
}
int32_t CCNewChromaCorrectCoef::LoadFrom3fCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f4,
                                                   bool f8)
{
    return Ops(this).ImportRect(ECoefGridKind::F3, path, rect, useRect, DiagonalFlags(f0, f4, f8));
}
int32_t CCNewChromaCorrectCoef::LoadFrom3BCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f4,
                                                   bool f8)
{
    return Ops(this).ImportRect(ECoefGridKind::B3, path, rect, useRect, DiagonalFlags(f0, f4, f8));
}
int32_t CCNewChromaCorrectCoef::LoadFromTextCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1,
                                                     bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8)
{
    return Ops(this).ImportTextRect(false, path, rect, useRect, ElementFlags(f0, f1, f2, f3, f4, f5, f6, f7, f8));
}
int32_t CCNewChromaCorrectCoef::LoadFromBareTextCoefFile(const char* path, SRect* rect, bool useRect, bool f0,
                                                         bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7,
                                                         bool f8)
{
    return Ops(this).ImportTextRect(true, path, rect, useRect, ElementFlags(f0, f1, f2, f3, f4, f5, f6, f7, f8));
}

int32_t CCNewChromaCorrectCoef::GetSizeFrom9BCoefFile(const char* path, int32_t* width, int32_t* height)
{
    return Ops(this).SizeOf(ECoefGridKind::B9, path, width, height);
}
int32_t CCNewChromaCorrectCoef::GetSizeFrom3BCoefFile(const char* path, int32_t* width, int32_t* height)
{
    return Ops(this).SizeOf(ECoefGridKind::B3, path, width, height);
}

int32_t CCNewChromaCorrectCoef::CopyTilesToStore(const SRect& rect)
{
    if (!m_pCaliOperation || !m_pCoefStore)
        return E_POINTER;
    if (!Exchange::Paths::StoreRect(rect))
        return hvn::E_BAD_ARG;
    return Exchange::Paths::CopyTilesToStore(GetCaliBuf(), m_pCoefStore.get(), rect);
}
int32_t CCNewChromaCorrectCoef::CopyAllTilesToStore()
{
    return CopyTilesToStore(SRect{0, 0, GetWidth(), GetHeight()});
}
