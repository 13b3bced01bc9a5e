#pragma once
// The paths between the tiles of the brightness and chroma classes and their
// float matrix store: store matrices become tile records (the brightness
// class keeps the diagonal), and the class-file loads that go through the
// store (raw and float files). A failed file reader leaves the tiles as they
// were and its code is returned. The store is scratch space: sized no larger
// than what can land in the object, released after a successful copy.
#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "calibration/CoefTileOps.h"

#include <climits>

namespace tqcoef {

// A store value as a word: v x 65535 + 0.5 truncated in single precision, saturating at 0 and 0xFFFF.
inline uint16_t StoreValueToWord(float v) { return SaturateWord(HeldValue(std::trunc(v * 65535.0f + 0.5f))); }

template <class Kind>
struct CStorePaths {
    using Tiles = CCoefTiles<Kind>;
    using Rec = typename Tiles::Rec;
    static_assert(Kind::kWords == 3 || Kind::kWords == 9, "brightness and chroma records only");

    static void ToRecord(const SCoefMatrix& m, uint8_t* rec)
    {
        if (Kind::kWords == 3) {
            SetWord(rec, 0, StoreValueToWord(m.e[0]));
            SetWord(rec, 1, StoreValueToWord(m.e[4]));
            SetWord(rec, 2, StoreValueToWord(m.e[8]));
        } else {
            for (int32_t k = 0; k < 9; ++k)
                SetWord(rec, k, StoreValueToWord(m.e[k]));
        }
    }

    // Copies the destination rectangle of the tiles from the store, reading
    // the store from (srcX, srcY) on; a store pixel it lacks is the identity.
    // E_POINTER without a tile store or matrix store, or when a tile of the
    // rectangle is missing (the others are still copied).
    static int32_t CopyStoreToTiles(CCaliBuf* buf, const CChromaCorrectCoef* store, const SRect& dest, int32_t srcX,
                                    int32_t srcY)
    {
        if (!buf || !store)
            return E_POINTER;
        const int64_t w = int64_t(dest.right) - dest.left, h = int64_t(dest.bottom) - dest.top;
        if (w <= 0 || h <= 0)
            return 0;
        int32_t rc = 0;
        WalkRect(*buf, dest.left, dest.top, w, h, [&](const STilePart& p) {
            if (!p.tile) {
                rc = E_POINTER;
                return true;
            }
            ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t i, int64_t j) {
                const int64_t sx = int64_t(srcX) + i, sy = int64_t(srcY) + j;
                ToRecord(*store->GetPixelOrIdentity(int32_t(std::min<int64_t>(sx, INT32_MAX)),
                                                    int32_t(std::min<int64_t>(sy, INT32_MAX))),
                         rec);
            });
            return true;
        });
        return rc;
    }

    // After the store holds the file: copy, and release the store when that succeeded.
    static int32_t CopyAndRelease(CCaliBuf* buf, CChromaCorrectCoef* store, const SRect& dest, int32_t srcX,
                                  int32_t srcY)
    {
        const int32_t rc = CopyStoreToTiles(buf, store, dest, srcX, srcY);
        if (rc == 0)
            store->Release();
        return rc;
    }

    static int32_t ReadFloatSize(ECoefGridKind kind, const char* path, int32_t* width, int32_t* height)
    {
        return kind == ECoefGridKind::F3 ? GetSizeFrom3fCoefFile(path, width, height)
                                         : GetSizeFrom9fCoefFile(path, width, height);
    }

    // A raw coefficient file into the tiles at (0, 0).
    static int32_t LoadRaw(CCaliBuf* buf, CChromaCorrectCoef* store, const char* path)
    {
        if (!store || !buf)
            return E_FAIL;
        const int32_t rc = store->LoadFromRawCoefFile(path);
        if (rc != 0)
            return rc;
        const int32_t w = std::min<int32_t>(store->GetWidth(), int32_t(buf->GetWidth()));
        const int32_t h = std::min<int32_t>(store->GetHeight(), int32_t(buf->GetHeight()));
        return CopyAndRelease(buf, store, SRect{0, 0, w, h}, 0, 0);
    }

    // A whole float file (3f or 9f) into the tiles at (0, 0).
    static int32_t LoadFloatWhole(CCaliBuf* buf, CChromaCorrectCoef* store, const char* path, ECoefGridKind kind)
    {
        if (!store || !buf)
            return E_FAIL;
        int32_t fileW = 1, fileH = 1;
        int32_t rc = ReadFloatSize(kind, path, &fileW, &fileH);
        if (rc != 0)
            return rc;
        const int32_t w = std::min<int32_t>(fileW, int32_t(buf->GetWidth()));
        const int32_t h = std::min<int32_t>(fileH, int32_t(buf->GetHeight()));
        if (w <= 0 || h <= 0)
            return 0; // nothing of the file lands in the object
        store->SetSize(w, h);
        rc = kind == ECoefGridKind::F3 ? store->LoadFrom3fCoefFile(path) : store->LoadFrom9fCoefFile(path);
        if (rc != 0)
            return rc;
        return CopyAndRelease(buf, store, SRect{0, 0, w, h}, 0, 0);
    }

    // A float file (3f or 9f) into the tiles at the rectangle's top-left
    // corner; with `clip` no more than the rectangle's size is taken. The
    // rectangle becomes the area written.
    static int32_t LoadFloatRect(CCaliBuf* buf, CChromaCorrectCoef* store, const char* path, ECoefGridKind kind,
                                 SRect& rect, bool clip)
    {
        return ImportRect(
            buf, store, path, &rect, clip,
            [kind](const char* p, int32_t* w, int32_t* h) { return ReadFloatSize(kind, p, w, h); },
            [&](const char* p, SRect& r, bool use) {
                return kind == ECoefGridKind::F3
                           ? store->LoadFrom3fCoefFileMasked(p, r, use, true, true, true)
                           : store->LoadFrom9fCoefFileMasked(p, r, use, true, true, true, true, true, true, true, true,
                                                             true);
            });
    }

    // ---- tiles into the store, and the imports and exports through it ----

    // A tile record as a matrix: the diagonal for brightness, all nine for chroma.
    static SCoefMatrix ToMatrix(const uint8_t* rec)
    {
        SCoefMatrix m = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
        if (Kind::kWords == 3) {
            m.e[0] = float(GetWord(rec, 0)) / 65535.0f;
            m.e[4] = float(GetWord(rec, 1)) / 65535.0f;
            m.e[8] = float(GetWord(rec, 2)) / 65535.0f;
            m.e[1] = m.e[2] = m.e[3] = m.e[5] = m.e[6] = m.e[7] = 0.0f;
        } else {
            for (int32_t k = 0; k < 9; ++k)
                m.e[k] = float(GetWord(rec, k)) / 65535.0f;
        }
        return m;
    }

    // A rectangle a store can describe: inside 0..65535, not empty.
    static bool StoreRect(const SRect& r)
    {
        return r.left >= 0 && r.top >= 0 && r.right > r.left && r.bottom > r.top && r.right <= 0xFFFF &&
               r.bottom <= 0xFFFF;
    }

    // Sizes the store to (right, bottom) and copies the rectangle's pixels into
    // it at the same coordinates. E_POINTER when a tile of it is missing.
    static int32_t CopyTilesToStore(CCaliBuf* buf, CChromaCorrectCoef* store, const SRect& r)
    {
        if (!buf || !store)
            return E_POINTER;
        store->SetSize(r.right, r.bottom);
        int32_t rc = 0;
        WalkRect(*buf, r.left, r.top, int64_t(r.right) - r.left, int64_t(r.bottom) - r.top, [&](const STilePart& p) {
            if (!p.tile) {
                rc = E_POINTER;
                return true;
            }
            ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t i, int64_t j) {
                const SCoefMatrix m = ToMatrix(rec);
                store->SetPixel(int32_t(r.left + i), int32_t(r.top + j), &m);
            });
            return true;
        });
        return rc;
    }

    // Export of the whole object: the tiles into the store, then the writer;
    // the store is released after a writer that did not fail.
    template <class Writer>
    static int32_t ExportWhole(CCaliBuf* buf, CChromaCorrectCoef* store, Writer&& writer)
    {
        if (!store || !buf)
            return E_FAIL;
        const SRect all{0, 0, int32_t(buf->GetWidth()), int32_t(buf->GetHeight())};
        if (all.right > 0 && all.bottom > 0)
            CopyTilesToStore(buf, store, all);
        else
            store->SetSize(all.right, all.bottom);
        const int32_t rc = writer();
        if (rc >= 0)
            store->Release();
        return rc;
    }

    // Export of a rectangle: the store covers (0, 0) to (right, bottom).
    template <class Writer>
    static int32_t ExportRect(CCaliBuf* buf, CChromaCorrectCoef* store, const SRect* rect, Writer&& writer)
    {
        if (!store || !buf)
            return E_FAIL;
        if (!rect || !StoreRect(*rect))
            return hvn::E_BAD_ARG;
        const SRect r = *rect;
        CopyTilesToStore(buf, store, r);
        const int32_t rc = writer(&r);
        if (rc >= 0)
            store->Release();
        return rc;
    }

    // Whole-file import: the file's size, the store sized to what of it can
    // land in the object, the store loader, then the copy into the tiles at
    // (0, 0). A failing reader or loader returns its code with the tiles as
    // they were.
    template <class SizeReader, class Loader>
    static int32_t ImportWhole(CCaliBuf* buf, CChromaCorrectCoef* store, const char* path, SizeReader&& size,
                               Loader&& loader)
    {
        if (!store || !buf)
            return E_FAIL;
        int32_t fileW = 1, fileH = 1;
        int32_t rc = size(path, &fileW, &fileH);
        if (rc != 0)
            return rc;
        const int32_t w = std::min<int32_t>(fileW, int32_t(buf->GetWidth()));
        const int32_t h = std::min<int32_t>(fileH, int32_t(buf->GetHeight()));
        if (w <= 0 || h <= 0)
            return 0;
        store->SetSize(w, h);
        rc = loader(path);
        if (rc != 0)
            return rc < 0 ? rc : E_FAIL;
        return CopyAndRelease(buf, store, SRect{0, 0, w, h}, 0, 0);
    }

    // Import into a rectangle: the file at the rectangle's top-left corner,
    // no more than its size with useRect; the rectangle becomes the area
    // written. The store loader takes the store rectangle (0, 0, width,
    // height) and sets it to the area it loaded.
    template <class SizeReader, class Loader>
    static int32_t ImportRect(CCaliBuf* buf, CChromaCorrectCoef* store, const char* path, SRect* rect, bool useRect,
                              SizeReader&& size, Loader&& loader)
    {
        if (!store || !buf)
            return E_FAIL;
        if (!path || !rect || rect->left < 0 || rect->top < 0)
            return hvn::E_BAD_ARG;
        const int32_t left = rect->left, top = rect->top;
        SRect storeRect{0, 0, int32_t(int64_t(rect->right) - left), int32_t(int64_t(rect->bottom) - top)};
        if (useRect && (storeRect.right <= 0 || storeRect.bottom <= 0))
            return hvn::E_BAD_ARG;
        int32_t fileW = 1, fileH = 1;
        int32_t rc = size(path, &fileW, &fileH);
        if (rc != 0)
            return rc;
        const int64_t objW = buf->GetWidth(), objH = buf->GetHeight();
        int64_t sw = std::min<int64_t>(fileW, objW - left), sh = std::min<int64_t>(fileH, objH - top);
        if (useRect) {
            sw = std::min<int64_t>(sw, storeRect.right);
            sh = std::min<int64_t>(sh, storeRect.bottom);
        }
        if (sw <= 0 || sh <= 0) {
            *rect = SRect{left, top, left, top};
            return 0;
        }
        store->SetSize(int32_t(sw), int32_t(sh));
        rc = loader(path, storeRect, useRect);
        if (rc != 0)
            return rc < 0 ? rc : E_FAIL;
        int64_t w = std::min<int64_t>(objW, int64_t(storeRect.right) - storeRect.left);
        int64_t h = std::min<int64_t>(objH, int64_t(storeRect.bottom) - storeRect.top);
        w = std::max<int64_t>(0, std::min<int64_t>(w, objW - left));
        h = std::max<int64_t>(0, std::min<int64_t>(h, objH - top));
        const SRect dest{left, top, int32_t(left + w), int32_t(top + h)};
        rc = CopyAndRelease(buf, store, dest, storeRect.left, storeRect.top);
        *rect = dest;
        return rc;
    }

    // Text import at an offset: the size reader, the store loader at (0, 0)
    // (both may change *width and *height), then the copy to (x, y). On
    // return *width and *height give the area written.
    template <class SizeReader, class Loader>
    static int32_t ImportTextAt(CCaliBuf* buf, CChromaCorrectCoef* store, const char* path, int32_t x, int32_t y,
                                int32_t* width, int32_t* height, SizeReader&& size, Loader&& loader)
    {
        if (!store || !buf)
            return E_FAIL;
        if (!path || !width || !height || x < 0 || y < 0)
            return hvn::E_BAD_ARG;
        int32_t rc = size(path, width, height);
        if (rc != 0)
            return rc;
        const int64_t objW = buf->GetWidth(), objH = buf->GetHeight();
        const int64_t sw = std::max<int64_t>(0, std::min<int64_t>(*width, objW - x));
        const int64_t sh = std::max<int64_t>(0, std::min<int64_t>(*height, objH - y));
        if (sw == 0 || sh == 0) {
            *width = int32_t(sw);
            *height = int32_t(sh);
            return 0;
        }
        store->SetSize(int32_t(sw), int32_t(sh));
        rc = loader(path, width, height);
        if (rc != 0)
            return rc;
        int64_t w = std::min<int64_t>(*width, objW), h = std::min<int64_t>(*height, objH);
        w = std::max<int64_t>(0, std::min<int64_t>(w, objW - x));
        h = std::max<int64_t>(0, std::min<int64_t>(h, objH - y));
        rc = CopyAndRelease(buf, store, SRect{x, y, int32_t(x + w), int32_t(y + h)}, 0, 0);
        *width = int32_t(w);
        *height = int32_t(h);
        return rc;
    }
};

} // namespace tqcoef
