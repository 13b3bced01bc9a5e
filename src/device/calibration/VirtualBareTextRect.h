#pragma once
// The rectangle import of the virtual-pixel classes' bare text files. Without
// useRect the class's own line import runs at the rectangle's origin and the
// rectangle becomes the lines' extent. With it, a scratch object of the same
// class, options and kind, sized to the part of the rectangle inside the
// object, takes the file at (0, 0); then `copy` moves the words the class
// takes from each scratch pixel to the object. A failing import changes
// nothing.
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstdint>

class CCaliOperationData;

namespace tqcoef {

template <class Coef, class Copy>
int32_t LoadBareTextIntoRect(Coef& self, CCaliOperationData* data, const char* path, SRect* rect, bool useRect,
                             Copy&& copy)
{
    if (!path || !rect || rect->left < 0 || rect->top < 0)
        return hvn::E_BAD_ARG;
    const int32_t left = rect->left, top = rect->top;
    const int64_t objW = self.GetWidth(), objH = self.GetHeight();
    if (!useRect) {
        int32_t maxColumn = 0, maxRow = 0;
        const int32_t rc = self.ImportBareTextCoefFile(path, left, top, &maxColumn, &maxRow, false);
        rect->right = int32_t(left + std::max<int64_t>(0, std::min<int64_t>(maxColumn, objW - left)));
        rect->bottom = int32_t(top + std::max<int64_t>(0, std::min<int64_t>(maxRow, objH - top)));
        return rc;
    }
    if (int64_t(rect->right) - left < 1 || int64_t(rect->bottom) - top < 1)
        return hvn::E_BAD_ARG;
    const int64_t w = std::max<int64_t>(0, std::min<int64_t>(int64_t(rect->right) - left, objW - left));
    const int64_t h = std::max<int64_t>(0, std::min<int64_t>(int64_t(rect->bottom) - top, objH - top));
    Coef scratch(data);
    scratch.m_kind = self.m_kind;
    scratch.SetVirtualGreenOnly(self.IsVirtualGreenOnly());
    scratch.SetClearVirtualGreen(self.IsClearVirtualGreen());
    int32_t rc = scratch.SetSize(int32_t(w), int32_t(h));
    if (rc != 0)
        return rc;
    int32_t maxColumn = 0, maxRow = 0;
    rc = scratch.ImportBareTextCoefFile(path, 0, 0, &maxColumn, &maxRow, false);
    if (rc != 0)
        return rc;
    for (int32_t i = 0; i < w; ++i)
        for (int32_t j = 0; j < h; ++j)
            copy(scratch, i, j, left + i, top + j);
    *rect = SRect{left, top, int32_t(left + w), int32_t(top + h)};
    return 0;
}

} // namespace tqcoef
