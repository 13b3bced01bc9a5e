#pragma once
// A coefficient store of a test's own, chroma or brightness, as a reader or
// writer of the coefficient files would keep one apart from the program's:
// a test writes the files it sends with it and reads back the files it is
// given.
#include <memory>
#include <vector>

#include <QFile>
#include <QString>

#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/RcvLayoutTypes.h"

namespace tqtest {

struct SCoefFileStore {
    explicit SCoefFileStore(bool chroma)
    {
        if (chroma)
            coef = std::make_unique<CCNewChromaCorrectCoef>(&data);
        else
            coef = std::make_unique<CCNewBrightCorrectCoef>(&data);
    }

    // A file of `cells` (9 a pixel, row by row) over `rect`, in a store
    // reaching to the rectangle's right and bottom edges.
    bool Save(const QString& path, const SRect& rect, const std::vector<float>& cells)
    {
        coef->SetSize(rect.right, rect.bottom);
        return coef->SetCoef(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, cells.data()) == 0 &&
               coef->SaveCoefFile(QFile::encodeName(path).constData(), &rect, nullptr, 0) == 0;
    }
    // The file's values over `rect` loaded into a store of width x height
    // (then read with coef->GetCoefValue); false when the file is not read.
    bool Load(const QString& path, SRect rect, int32_t width, int32_t height)
    {
        coef->SetSize(width, height);
        return coef->LoadCoefFile(QFile::encodeName(path).constData(), &rect, 1) == 0;
    }

    CCaliOperationData data{65536};
    std::unique_ptr<CColorCorrectCoef> coef;
};

} // namespace tqtest
