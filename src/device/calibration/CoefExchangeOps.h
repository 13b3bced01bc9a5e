/*
 * Turns each export or import request into one call of a CStorePaths template, handing it the
 * matching store call as a lambda. Imports supply two callables, one that reads the size from the
 * file and one that loads it, and both are chosen by the same format so that they agree. The
 * struct keeps no state beyond two pointers it does not own, and its methods return the template's
 * result code. ElementFlags and DiagonalFlags pack the caller's element switches into the bit mask
 * that the rectangle imports take apart again.
 */
#pragma once
// The exchange-file and text-file operations of the brightness and chroma
// classes, written once over the record kind: exports copy the tiles into the
// matrix store and let it write the file; imports let the store read the file
// and copy it into the tiles. The brightness class takes the diagonal where
// the chroma class takes all nine elements.
#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "TQHVNDevice/ProgressRange.h"
#include "calibration/CoefStorePaths.h"

namespace tqcoef {

// An aggregate without constructors, so it is filled in field order: the tile buffer first, then
// the matrix store. `Kind` has to provide kWords.
template <class Kind>
struct CCoefExchange {
    using Paths = CStorePaths<Kind>;
    // Three words per record means only the diagonal is kept. The flag is tested with ?:, not `if
    // constexpr`, so both loaders have to compile for either kind.
    static constexpr bool kBright = Kind::kWords == 3;

    CCaliBuf* buf;
    // The lambdas below dereference `store` without a test of their own, so a path template may
    // run them only when it is not null.
    CChromaCorrectCoef* store;

    // ---- exports ----
    int32_t ExportWhole(ECoefGridKind kind, const char* path, const CMassiveBuf* source) const
    {
        // The lambda captures by reference and is valid only during this call; a path template
        // must not keep it. A kind other than F9, F3 or B9 is written as 3B.
        return Paths::ExportWhole(buf, store, [&] {
            switch (kind) {
            case ECoefGridKind::F9: return store->SaveWholeTo9fCoefFile(path, source);
            case ECoefGridKind::F3: return store->SaveWholeTo3fCoefFile(path, source);
            case ECoefGridKind::B9: return store->SaveWholeTo9BCoefFile(path, source);
            default: return store->SaveWholeTo3BCoefFile(path, source);
            }
        });
    }
    int32_t ExportRect(ECoefGridKind kind, const char* path, const SRect* rect) const
    {
        // The save uses `r`, the rectangle the template passes in, not the caller's `rect`.
        return Paths::ExportRect(buf, store, rect, [&](const SRect* r) {
            switch (kind) {
            case ECoefGridKind::F9: return store->SaveTo9fCoefFile(path, r);
            case ECoefGridKind::F3: return store->SaveTo3fCoefFile(path, r);
            case ECoefGridKind::B9: return store->SaveTo9BCoefFile(path, r);
            default: return store->SaveTo3BCoefFile(path, r);
            }
        });
    }
    int32_t ExportRotated(ECoefGridKind kind, const char* path, const SRect* rect, int32_t type) const
    {
        // Takes the same path as ExportRect; `type` goes to the store unchanged.
        return Paths::ExportRect(buf, store, rect, [&](const SRect* r) {
            switch (kind) {
            case ECoefGridKind::F9: return store->SaveTo9fCoefFileRotated(path, r, type);
            case ECoefGridKind::F3: return store->SaveTo3fCoefFileRotated(path, r, type);
            case ECoefGridKind::B9: return store->SaveTo9BCoefFileRotated(path, r, type);
            default: return store->SaveTo3BCoefFileRotated(path, r, type);
            }
        });
    }
    int32_t ExportText(const SProgressRange* progress, bool withProgress, const char* path,
                       const CMassiveBuf* source) const
    {
        // `progress` is ignored when `withProgress` is false.
        return Paths::ExportWhole(buf, store, [&] {
            return withProgress ? store->SaveToTextCoefFile(progress, path, source)
                                : store->SaveToTextCoefFile(path, source);
        });
    }

    // ---- whole-file imports ----
    int32_t Import9B(const char* path) const
    {
        // A 9B file has nine elements per record, so the brightness kind needs the loader that
        // takes just the diagonal.
        return Paths::ImportWhole(buf, store, path, ::GetSizeFrom9BCoefFile, [&](const char* p) {
            return kBright ? store->LoadDiagonalFrom9BCoefFile(p) : store->LoadWholeFrom9BCoefFile(p);
        });
    }
    int32_t Import3B(const char* path) const
    {
        // No choice by kind here: one loader serves both, as a three-element file has nothing
        // beyond the diagonal.
        return Paths::ImportWhole(buf, store, path, ::GetSizeFrom3BCoefFile,
                                  [&](const char* p) { return store->LoadWholeFrom3BCoefFile(p); });
    }
    int32_t Import9f(const char* path, SProgressRange* progress) const
    {
        // `progress` reaches only the diagonal loader; for the chroma kind it is unused.
        return Paths::ImportWhole(buf, store, path, ::GetSizeFrom9fCoefFile, [&](const char* p) {
            return kBright ? store->LoadDiagonalFrom9fCoefFile(p, progress) : store->LoadFrom9fCoefFile(p);
        });
    }
    int32_t Import3f(const char* path, SProgressRange* progress) const
    {
        return Paths::ImportWhole(buf, store, path, ::GetSizeFrom3fCoefFile,
                                  [&](const char* p) { return store->LoadFrom3fCoefFile(p, progress); });
    }

    // ---- text imports at an offset ----
    int32_t ImportText(SProgressRange* progress, bool withProgress, bool bare, const char* path, int32_t x, int32_t y,
                       int32_t* width, int32_t* height, bool diagonalOnly) const
    {
        // The null test has to precede the writes to the range. The size reader gets 0 to 50
        // percent, leaving the upper half to the loader.
        if (withProgress) {
            if (!progress)
                return hvn::E_BAD_ARG;
            progress->startPercent = 0;
            progress->endPercent = 50;
        }
        return Paths::ImportTextAt(
            buf, store, path, x, y, width, height,
            [&](const char* p, int32_t* w, int32_t* h) {
                // `bare` wins over `withProgress`: the bare readers take no progress, although the
                // null test and the percentages above still apply.
                if (bare)
                    return GetSizeFromBareTextCoefFile(p, w, h);
                return GetSizeFromTextCoefFile(withProgress ? progress : nullptr, p, w, h);
            },
            [&](const char* p, int32_t* w, int32_t* h) {
                // The store is filled from its own origin (0, 0). The target offset x, y goes only
                // to the path template.
                if (bare)
                    return store->LoadFromBareTextCoefFile(p, 0, 0, w, h, diagonalOnly);
                if (!withProgress)
                    return store->LoadFromTextCoefFile(p, 0, 0, w, h, diagonalOnly);
                // Set inside the lambda, right before the load, because the size reader uses the
                // same object with 0 to 50. Setting it earlier would overwrite that range.
                progress->startPercent = 50;
                progress->endPercent = 100;
                return store->LoadFromTextCoefFile(progress, p, 0, 0, w, h, diagonalOnly);
            });
    }

    // ---- imports into a rectangle ----
    int32_t ImportRect(ECoefGridKind kind, const char* path, SRect* rect, bool useRect, uint32_t flags) const
    {
        // The shift binds tighter than &, so this tests bit k. With flags 0x111, f(0), f(4) and
        // f(8) are true, while f(1) sees 0x88 and is false.
        auto f = [flags](int32_t k) { return (flags >> k & 1u) != 0; };
        // Its switch has to stay in step with the one in the loader below, otherwise a file would
        // be measured as one format and read as another.
        auto size = [kind](const char* p, int32_t* w, int32_t* h) {
            switch (kind) {
            case ECoefGridKind::F9: return ::GetSizeFrom9fCoefFile(p, w, h);
            case ECoefGridKind::F3: return ::GetSizeFrom3fCoefFile(p, w, h);
            case ECoefGridKind::B9: return ::GetSizeFrom9BCoefFile(p, w, h);
            default: return ::GetSizeFrom3BCoefFile(p, w, h);
            }
        };
        return Paths::ImportRect(buf, store, path, rect, useRect, size, [&](const char* p, SRect& r, bool use) {
            switch (kind) {
            case ECoefGridKind::F9:
                return store->LoadFrom9fCoefFileMasked(p, r, use, f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8));
            // The three values of a record are elements 0, 4 and 8 of the 3x3 matrix, so only
            // those bits count; the other six are ignored, as in the 3B case.
            case ECoefGridKind::F3: return store->LoadFrom3fCoefFileMasked(p, r, use, f(0), f(4), f(8));
            case ECoefGridKind::B9:
                return store->LoadFrom9BCoefFile(p, r, use, f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8));
            default: return store->LoadFrom3BCoefFile(p, r, use, f(0), f(4), f(8));
            }
        });
    }
    int32_t ImportTextRect(bool bare, const char* path, SRect* rect, bool useRect, uint32_t flags) const
    {
        // Both text variants pass on all nine switches, whichever kind the class has.
        auto f = [flags](int32_t k) { return (flags >> k & 1u) != 0; };
        return Paths::ImportRect(
            buf, store, path, rect, useRect,
            [bare](const char* p, int32_t* w, int32_t* h) {
                return bare ? GetSizeFromBareTextCoefFile(p, w, h) : GetSizeFromTextCoefFile(nullptr, p, w, h);
            },
            [&](const char* p, SRect& r, bool use) {
                return bare ? store->LoadFromBareTextCoefFileMasked(p, r, use, f(0), f(1), f(2), f(3), f(4), f(5),
                                                                    f(6), f(7), f(8))
                            : store->LoadFromTextCoefFileMasked(p, r, use, f(0), f(1), f(2), f(3), f(4), f(5), f(6),
                                                               f(7), f(8));
            });
    }

    // Forwarding size readers: E_FAIL without a store.
    int32_t SizeOf(ECoefGridKind kind, const char* path, int32_t* width, int32_t* height) const
    {
        // The store is only tested for presence; the size readers are free functions that work
        // from the path alone.
        if (!store)
            return E_FAIL;
        switch (kind) {
        case ECoefGridKind::F9: return ::GetSizeFrom9fCoefFile(path, width, height);
        case ECoefGridKind::F3: return ::GetSizeFrom3fCoefFile(path, width, height);
        case ECoefGridKind::B9: return ::GetSizeFrom9BCoefFile(path, width, height);
        default: return ::GetSizeFrom3BCoefFile(path, width, height);
        }
    }
};

// Element k goes to bit k, the order the f(k) lambdas rely on. Setting f0, f4 and f8 gives 1 + 16
// + 256 = 273, or 0x111.
inline uint32_t ElementFlags(bool f0, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8)
{
    return uint32_t(f0) | uint32_t(f1) << 1 | uint32_t(f2) << 2 | uint32_t(f3) << 3 | uint32_t(f4) << 4 |
           uint32_t(f5) << 5 | uint32_t(f6) << 6 | uint32_t(f7) << 7 | uint32_t(f8) << 8;
}
// Uses the same bit positions as ElementFlags with the other six switches off, so three-element
// and nine-element imports can share one mask layout.
inline uint32_t DiagonalFlags(bool f0, bool f4, bool f8) { return uint32_t(f0) | uint32_t(f4) << 4 | uint32_t(f8) << 8; }

} // namespace tqcoef
