// The matrix store's text coefficient files: the tagged file ("[R7COEF20]"
// with width and height lines; "[R7COEF10]" and "[VU30]" without, the size
// then coming from the largest coordinates) and the bare file of 1-based
// row and column lines. Files are written and read independently of the
// process locale. A loader checks the whole file before the store changes:
// a malformed line (fewer than eleven numbers, more than 2047 characters, a
// width or height outside 0..65535) or a cancel leaves the store as it was.
#include "TQHVNDevice/ChromaCorrectCoef.h"

#include "TQHVNDevice/ProgressRange.h"
#include "platform/WholeFileWriter.h"
#include "calibration/CoefTextLine.h"
#include "tqcommon/MassiveBuf.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr SCoefMatrix kIdentity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
constexpr int32_t kMaxSide = 0xFFFF;

bool IsTag(const std::string& line) { return line == "[R7COEF20]" || line == "[R7COEF10]" || line == "[VU30]"; }

// Progress of a text reader or writer: a report every hundredth of the
// expected count (every step when that is below 100), with the cancel
// question. Readers scale by the record's start and end percent and announce
// the begin only when the start is 0; the writer reports plain fractions.
class CTextProgress {
public:
    enum class EKind { Reader, Writer };
    CTextProgress(const SProgressRange* range, bool report, EKind kind = EKind::Reader)
        : m_range(range), m_report(range && range->pSink && report), m_kind(kind)
    {
    }

    void Begin()
    {
        if (m_report && (m_kind == EKind::Writer || m_range->startPercent == 0))
            m_range->pSink->OnStarted(m_range->id1, m_range->id2);
    }
    // False when the sink asked to cancel (its result is then E_FAIL).
    bool Step(int64_t done, int64_t total)
    {
        if (!m_report)
            return true;
        const int64_t step = std::max<int64_t>(total / 100, 1);
        if (done % step != 0)
            return true;
        if (m_range->pSink->IsCoefCancelled(m_range->id1, m_range->id2, 0)) {
            m_range->pSink->OnFinished(m_range->id1, m_range->id2, E_FAIL, 0, 0);
            m_cancelled = true;
            return false;
        }
        const double part = total > 0 ? std::min(1.0, double(done) / double(total)) : 1.0;
        double value = part;
        if (m_kind == EKind::Reader) {
            const double start = m_range->startPercent, end = m_range->endPercent;
            value = (start + part * (end - start)) / 100.0;
        }
        m_range->pSink->OnProgress(m_range->id1, m_range->id2, float(value), 0);
        return true;
    }
    void End()
    {
        if (m_report && !m_cancelled && (m_kind == EKind::Writer || m_range->endPercent == 100))
            m_range->pSink->OnFinished(m_range->id1, m_range->id2, 0, 0, 0);
    }

private:
    const SProgressRange* m_range;
    bool m_report;
    EKind m_kind;
    bool m_cancelled = false;
};

// The two integers of a pixel line: x and y (tagged files), or the 1-based
// row and column (bare files).
struct STextLine {
    int32_t first = 0;
    int32_t second = 0;
    SCoefLine coef;
};

// Reads every pixel line of an open text file, calling `onLine` for each.
// Tagged files: the tag is checked and, for "[R7COEF20]", the width and
// height lines set *width and *height; the other tags grow them from the
// coordinates. Bare files (`bare`): every line is a pixel line; empty lines
// are skipped, or end the reading with `stopAtEmpty`. Sizes stop at 65535.
int32_t ReadTextFile(std::istream& in, bool bare, bool stopAtEmpty, int32_t* width, int32_t* height,
                     CTextProgress& progress, const std::function<void(const STextLine&)>& onLine)
{
    std::string line;
    int64_t counter = 0;
    bool growSize = bare;
    if (!bare) {
        if (tqcoef::ReadTextLine(in, line) != tqcoef::ETextLine::Line || line.empty() || !IsTag(line))
            return hvn::E_MALFORMED;
        progress.Begin();
        if (line == "[R7COEF20]") {
            for (int32_t* side : {width, height}) {
                const tqcoef::ETextLine got = tqcoef::ReadTextLine(in, line);
                if (got == tqcoef::ETextLine::TooLong || got == tqcoef::ETextLine::Error)
                    return hvn::E_MALFORMED;
                int32_t value = 0;
                if (got == tqcoef::ETextLine::Line &&
                    tqcoef::ParseKeyValue(line, side == width ? "width=" : "height=", value)) {
                    if (value < 0 || value > kMaxSide)
                        return hvn::E_MALFORMED;
                    *side = value;
                }
            }
            counter = 2;
        } else {
            growSize = true;
        }
    }
    for (;;) {
        const tqcoef::ETextLine got = tqcoef::ReadTextLine(in, line);
        if (got == tqcoef::ETextLine::End)
            break;
        if (got != tqcoef::ETextLine::Line)
            return hvn::E_MALFORMED;
        if (line.find_first_not_of(" \t\v\f") == std::string::npos) {
            if (stopAtEmpty)
                break;
            continue;
        }
        STextLine pixel;
        if (!tqcoef::ParseCoefLine(line, pixel.first, pixel.second, pixel.coef.m))
            return hvn::E_MALFORMED;
        if (growSize) {
            // Bare lines give 1-based (row, column): the size is the largest column and row.
            const int64_t w = bare ? int64_t(pixel.second) : int64_t(pixel.first) + 1;
            const int64_t h = bare ? int64_t(pixel.first) : int64_t(pixel.second) + 1;
            *width = int32_t(std::min<int64_t>(kMaxSide, std::max<int64_t>(*width, w)));
            *height = int32_t(std::min<int64_t>(kMaxSide, std::max<int64_t>(*height, h)));
        }
        if (onLine)
            onLine(pixel);
        ++counter;
        if (!progress.Step(counter, int64_t(*width) * *height))
            return E_FAIL;
    }
    return 0;
}

int32_t OpenText(const char* path, std::ifstream& in)
{
    if (!path)
        return hvn::E_BAD_ARG;
    in.open(path, std::ios::binary);
    return in.is_open() ? 0 : hvn::E_FILE_OPEN;
}

SCoefMatrix MatrixOf(SCoefLine line, bool diagonalOnly)
{
    CChromaCorrectCoef::NormalizeCoef(line);
    SCoefMatrix m;
    for (int32_t k = 0; k < 9; ++k)
        m.e[k] = (diagonalOnly && k % 4 != 0) ? 0.0f : line.m[k];
    return m;
}

} // namespace

// ---- writers ----

namespace {

// Header and the pixel lines of a width x height area, `at(i, j)` giving each matrix.
int32_t WriteText(const char* path, int32_t width, int32_t height, const std::function<bool(int32_t, int32_t, SCoefMatrix&)>& at,
                  CTextProgress* progress)
{
    if (!path)
        return hvn::E_BAD_ARG;
    CWholeFileWriter file;
    if (!file.Open(path))
        return hvn::E_FILE_OPEN;
    std::ofstream& out = file.Stream();
    out << "[R7COEF20]\n" << "width=" << std::to_string(width) << "\n" << "height=" << std::to_string(height) << "\n";
    if (progress)
        progress->Begin();
    const int64_t total = int64_t(width) * height;
    int64_t n = 0;
    for (int32_t j = 0; j < height; ++j) {
        for (int32_t i = 0; i < width; ++i, ++n) {
            SCoefMatrix m;
            if (!at(i, j, m))
                return E_FAIL;
            if (std::memcmp(&m, &kIdentity, sizeof(m)) != 0)
                out << tqcoef::FormatCoefLine(i, j, m.e);
            if (progress && !progress->Step(n, total))
                return E_FAIL;
        }
    }
    if (!file.Commit())
        return E_FAIL;
    if (progress)
        progress->End();
    return 0;
}

} // namespace

int32_t CChromaCorrectCoef::SaveToTextCoefFile(const char* path, const CMassiveBuf* source) const
{
    return SaveToTextCoefFile(nullptr, path, source, false);
}

int32_t CChromaCorrectCoef::SaveToTextCoefFile(const SProgressRange* progress, const char* path,
                                               const CMassiveBuf* source) const
{
    if (!progress)
        return path ? E_FAIL : hvn::E_BAD_ARG;
    return SaveToTextCoefFile(progress, path, source, true);
}

int32_t CChromaCorrectCoef::SaveToTextCoefFile(const SProgressRange* progress, const char* path,
                                               const CMassiveBuf* source, bool report) const
{
    if (!path)
        return hvn::E_BAD_ARG;
    if (source) {
        // A grid of matrices of its own row length, at least the store's size.
        if (source->GridWidth() < m_width || source->GridHeight() < m_height ||
            source->TotalSize() < int64_t(source->GridWidth()) * source->GridHeight() * 36)
            return hvn::E_BAD_ARG;
    } else if (m_width != 0 && m_height != 0 && !HasPixels()) {
        return E_FAIL;
    }
    CTextProgress reporter(progress, report, CTextProgress::EKind::Writer);
    return WriteText(
        path, m_width, m_height,
        [&](int32_t i, int32_t j, SCoefMatrix& m) {
            if (source)
                return source->Read((int64_t(j) * source->GridWidth() + i) * 36, &m, 36);
            m = *GetPixelOrIdentity(i, j);
            return true;
        },
        report ? &reporter : nullptr);
}

int32_t CChromaCorrectCoef::SaveRectToTextCoefFile(const char* path, const SRect* rect) const
{
    if (!path || !rect)
        return hvn::E_BAD_ARG;
    const SRect r = *rect;
    if (r.left < 0 || r.top < 0 || r.right < r.left || r.bottom < r.top || r.right > m_width || r.bottom > m_height)
        return hvn::E_BAD_ARG;
    if (r.right > r.left && r.bottom > r.top && !HasPixels())
        return E_FAIL;
    return WriteText(
        path, r.right - r.left, r.bottom - r.top,
        [&](int32_t i, int32_t j, SCoefMatrix& m) {
            m = *GetPixelOrIdentity(r.left + i, r.top + j);
            return true;
        },
        nullptr);
}

// ---- size readers ----

int32_t GetSizeFromTextCoefFile(const SProgressRange* progress, const char* path, int32_t* width, int32_t* height)
{
    if (!width || !height)
        return hvn::E_BAD_ARG;
    std::ifstream in;
    const int32_t rc = OpenText(path, in);
    if (rc != 0)
        return rc;
    CTextProgress reporter(progress, progress && progress->startPercent == 0);
    int32_t w = *width, h = *height;
    const int32_t result = ReadTextFile(in, false, false, &w, &h, reporter, nullptr);
    if (result != 0)
        return result;
    reporter.End();
    *width = w;
    *height = h;
    return 0;
}

int32_t GetSizeFromBareTextCoefFile(const char* path, int32_t* width, int32_t* height)
{
    if (!width || !height)
        return hvn::E_BAD_ARG;
    std::ifstream in;
    const int32_t rc = OpenText(path, in);
    if (rc != 0)
        return rc;
    CTextProgress none(nullptr, false);
    int32_t w = 0, h = 0;
    const int32_t result = ReadTextFile(in, true, true, &w, &h, none, nullptr);
    if (result != 0)
        return result;
    *width = w;
    *height = h;
    return 0;
}

// ---- loaders ----

int32_t CChromaCorrectCoef::LoadText(SProgressRange* progress, bool report, bool bare, const char* path, int32_t x0,
                                     int32_t y0, int32_t* width, int32_t* height, bool diagonalOnly)
{
    if (!path || x0 < 0 || y0 < 0 || !width || !height)
        return hvn::E_BAD_ARG;
    std::ifstream in;
    int32_t rc = OpenText(path, in);
    if (rc != 0)
        return rc;
    // First pass: the whole file is checked (with progress and cancel) before the store changes.
    CTextProgress reporter(progress, report);
    int32_t w = bare ? 0 : *width, h = bare ? 0 : *height;
    rc = ReadTextFile(in, bare, false, &w, &h, reporter, nullptr);
    if (rc != 0)
        return rc;
    // Second pass: the store is reset to the identity and takes the file.
    ResetIdentity();
    in.clear();
    in.seekg(0);
    CTextProgress quiet(nullptr, false);
    int32_t w2 = bare ? 0 : *width, h2 = bare ? 0 : *height;
    rc = ReadTextFile(in, bare, false, &w2, &h2, quiet, [&](const STextLine& line) {
        const SCoefMatrix m = MatrixOf(line.coef, diagonalOnly);
        const int64_t x = bare ? int64_t(x0) + line.second - 1 : int64_t(x0) + line.first;
        const int64_t y = bare ? int64_t(y0) + line.first - 1 : int64_t(y0) + line.second;
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            SetPixel(int32_t(x), int32_t(y), &m);
    });
    if (rc != 0)
        return rc; // the file changed between the passes
    reporter.End();
    *width = w;
    *height = h;
    return 0;
}

int32_t CChromaCorrectCoef::LoadFromTextCoefFile(const char* path, int32_t x0, int32_t y0, int32_t* width,
                                                 int32_t* height, bool diagonalOnly)
{
    return LoadText(nullptr, false, false, path, x0, y0, width, height, diagonalOnly);
}

int32_t CChromaCorrectCoef::LoadFromTextCoefFile(SProgressRange* progress, const char* path, int32_t x0, int32_t y0,
                                                 int32_t* width, int32_t* height, bool diagonalOnly)
{
    if (!progress)
        return (!path || x0 < 0 || y0 < 0) ? hvn::E_BAD_ARG : E_FAIL;
    return LoadText(progress, true, false, path, x0, y0, width, height, diagonalOnly);
}

int32_t CChromaCorrectCoef::LoadFromBareTextCoefFile(const char* path, int32_t x0, int32_t y0, int32_t* width,
                                                     int32_t* height, bool diagonalOnly)
{
    return LoadText(nullptr, false, true, path, x0, y0, width, height, diagonalOnly);
}

int32_t CChromaCorrectCoef::LoadTextMasked(bool bare, const char* path, SRect& rect, bool useRect, uint32_t flags)
{
    if (!path || rect.left < 0 || rect.top < 0)
        return hvn::E_BAD_ARG;
    const int32_t left = rect.left, top = rect.top;
    if (!useRect) {
        int32_t w = 0, h = 0;
        const int32_t rc = LoadText(nullptr, false, bare, path, left, top, &w, &h, false);
        if (rc != 0)
            return rc;
        rect.right = int32_t(left + std::max<int64_t>(0, std::min<int64_t>(w, int64_t(m_width) - left)));
        rect.bottom = int32_t(top + std::max<int64_t>(0, std::min<int64_t>(h, int64_t(m_height) - top)));
        return 0;
    }
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return hvn::E_BAD_ARG;
    const int64_t n = std::max<int64_t>(0, std::min<int64_t>(m_width, rect.right) - left);
    const int64_t k = std::max<int64_t>(0, std::min<int64_t>(m_height, rect.bottom) - top);
    // The scratch store holds only what the file gives inside the region.
    int32_t fileW = 0, fileH = 0;
    int32_t rc = bare ? GetSizeFromBareTextCoefFile(path, &fileW, &fileH)
                      : GetSizeFromTextCoefFile(nullptr, path, &fileW, &fileH);
    if (rc != 0)
        return rc;
    CChromaCorrectCoef scratch;
    scratch.SetSize(int32_t(std::min<int64_t>(n, fileW)), int32_t(std::min<int64_t>(k, fileH)));
    if (scratch.m_width != 0 && scratch.m_height != 0) {
        if (!scratch.HasPixels())
            return E_FAIL;
        int32_t w = 0, h = 0;
        rc = scratch.LoadText(nullptr, false, bare, path, 0, 0, &w, &h, false);
        if (rc != 0)
            return rc;
    }
    if (n > 0 && k > 0 && !HasPixels())
        return E_FAIL;
    static const int32_t kOrder[9] = {0, 4, 8, 1, 2, 3, 5, 6, 7};
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = 0; j < k; ++j) {
            const SCoefMatrix* m = scratch.GetPixelOrIdentity(int32_t(i), int32_t(j));
            for (int32_t e : kOrder)
                if (flags >> e & 1u)
                    SetComponentLimited(e, int32_t(left + i), int32_t(top + j), m->e[e]);
        }
    }
    rect = SRect{left, top, int32_t(left + n), int32_t(top + k)};
    return 0;
}

int32_t CChromaCorrectCoef::LoadFromTextCoefFileMasked(const char* path, SRect& rect, bool useRect, bool f0, bool f1,
                                                       bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8)
{
    const uint32_t flags = uint32_t(f0) | uint32_t(f1) << 1 | uint32_t(f2) << 2 | uint32_t(f3) << 3 |
                           uint32_t(f4) << 4 | uint32_t(f5) << 5 | uint32_t(f6) << 6 | uint32_t(f7) << 7 |
                           uint32_t(f8) << 8;
    return LoadTextMasked(false, path, rect, useRect, flags);
}

int32_t CChromaCorrectCoef::LoadFromBareTextCoefFileMasked(const char* path, SRect& rect, bool useRect, bool f0,
                                                           bool f1, bool f2, bool f3, bool f4, bool f5, bool f6,
                                                           bool f7, bool f8)
{
    const uint32_t flags = uint32_t(f0) | uint32_t(f1) << 1 | uint32_t(f2) << 2 | uint32_t(f3) << 3 |
                           uint32_t(f4) << 4 | uint32_t(f5) << 5 | uint32_t(f6) << 6 | uint32_t(f7) << 7 |
                           uint32_t(f8) << 8;
    return LoadTextMasked(true, path, rect, useRect, flags);
}
