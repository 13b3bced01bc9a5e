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
        if (!store || !buf)
            return E_FAIL;
        const int32_t left = rect.left, top = rect.top;
        if (!path || left < 0 || top < 0)
            return hvn::E_BAD_ARG;
        SRect storeRect{0, 0, int32_t(int64_t(rect.right) - left), int32_t(int64_t(rect.bottom) - top)};
        if (clip && (storeRect.right <= 0 || storeRect.bottom <= 0))
            return hvn::E_BAD_ARG;
        int32_t fileW = 1, fileH = 1;
        int32_t rc = ReadFloatSize(kind, path, &fileW, &fileH);
        if (rc != 0)
            return rc;
        const int64_t objW = buf->GetWidth(), objH = buf->GetHeight();
        // The store holds only what can land in the object.
        int64_t sw = std::min<int64_t>(fileW, objW - left), sh = std::min<int64_t>(fileH, objH - top);
        if (clip) {
            sw = std::min<int64_t>(sw, storeRect.right);
            sh = std::min<int64_t>(sh, storeRect.bottom);
        }
        if (sw <= 0 || sh <= 0) {
            rect = SRect{left, top, left, top};
            return 0;
        }
        store->SetSize(int32_t(sw), int32_t(sh));
        rc = kind == ECoefGridKind::F3
                 ? store->LoadFrom3fCoefFileMasked(path, storeRect, clip, true, true, true)
                 : store->LoadFrom9fCoefFileMasked(path, storeRect, clip, true, true, true, true, true, true, true, true,
                                                   true);
        if (rc != 0)
            return rc;
        int64_t w = std::min<int64_t>(objW, int64_t(storeRect.right) - storeRect.left);
        int64_t h = std::min<int64_t>(objH, int64_t(storeRect.bottom) - storeRect.top);
        w = std::max<int64_t>(0, std::min<int64_t>(w, objW - left));
        h = std::max<int64_t>(0, std::min<int64_t>(h, objH - top));
        const SRect dest{left, top, int32_t(left + w), int32_t(top + h)};
        rc = CopyAndRelease(buf, store, dest, storeRect.left, storeRect.top);
        rect = dest;
        return rc;
    }
};

} // namespace tqcoef
