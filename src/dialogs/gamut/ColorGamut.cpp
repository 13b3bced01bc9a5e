/*
 * Keeps a colour gamut as four rows of brightness, x and y, in the order red, green, blue, white.
 * Setters change one row and do not touch the others, so after a change to a primary the white
 * point is stale until CalcWhite is called. CalcWhite adds up the primaries to get white, while
 * CalcPrimaryBrightness goes the other way and finds the brightnesses that produce the stored
 * white. Saving and loading pass the same twelve values, row by row, through the lxy functions.
 */
#include "TQModuleDialog/ColorGamut.h"

#include "gamut/LxyDocument.h"

#include "tqcommon/DevicesDataDefine.h"
#include "tqcommon/Matrix.h"
#include "tqcommon/ResultCodes.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstddef>

// The values keep the field order of the shared gamut record.
static_assert(sizeof(SPColorGamutInfo) == 12 * sizeof(float), "twelve floats");
static_assert(offsetof(SPColorGamutInfo, gb) == 3 * sizeof(float), "green follows red");
static_assert(offsetof(SPColorGamutInfo, bb) == 6 * sizeof(float), "blue follows green");
static_assert(offsetof(SPColorGamutInfo, wb) == 9 * sizeof(float), "white follows blue");

namespace {

// Each row is brightness, x, y, for red, green and blue. White is not listed because CalcWhite
// derives it: these values give a brightness of 883 at about x 0.3127, y 0.3295.
constexpr float kDefaultPrimaries[3][3] = {
    {244.0f, 0.687f, 0.3128f},
    {584.0f, 0.188f, 0.711f},
    {55.0f, 0.137f, 0.051f},
};

const QString kLxySuffix = QStringLiteral(".lxy");

// The cast turns a negative index into a huge one, so a single comparison rejects both ends of the
// range.
bool IndexOk(int color) { return static_cast<unsigned>(color) <= 3u; }

// Above 1e-5, compared in double. Written so that a NaN fails.
bool AboveFloor(float v) { return static_cast<double>(v) > 1e-5; }

// The finite test is needed as well, because infinity would pass the floor.
bool BrightnessOk(float b) { return std::isfinite(b) && AboveFloor(b); }

// The floor on y protects the later divisions by y, and x + y up to 1 keeps the remainder 1 - x -
// y from going negative. A NaN in either value fails the comparisons.
bool ChromaOk(float x, float y) { return x >= 0.0f && AboveFloor(y) && x + y <= 1.0f; }

bool InRange(const float* c) { return AboveFloor(c[0]) && ChromaOk(c[1], c[2]); }

} // namespace

CColorGamut::CColorGamut()
{
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            m_color[i][k] = kDefaultPrimaries[i][k];
    // White needs a defined value before CalcWhite runs, since that call can leave the old one
    // standing.
    for (int k = 0; k < 3; ++k)
        m_color[White][k] = 0.0f;
    CalcWhite();
}

CColorGamut::~CColorGamut() = default;

int CColorGamut::Reset()
{
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            m_color[i][k] = kDefaultPrimaries[i][k];
    return CalcWhite();
}

int CColorGamut::SetBrightness(const int& color, const float& brightness)
{
    if (!IndexOk(color) || !BrightnessOk(brightness))
        return hvn::E_BAD_ARG;
    m_color[color][0] = brightness;
    return 0;
}

// With check off, only the index is tested and the pair is stored as given.
int CColorGamut::SetChroma(const int& color, const float& x, const float& y, const bool& check)
{
    if (!IndexOk(color))
        return hvn::E_BAD_ARG;
    if (check && !ChromaOk(x, y))
        return hvn::E_BAD_ARG;
    m_color[color][1] = x;
    m_color[color][2] = y;
    return 0;
}

int CColorGamut::SetChroma(const int& color, const float* xy)
{
    if (!xy)
        return hvn::E_BAD_ARG;
    return SetChroma(color, xy[0], xy[1], true);
}

int CColorGamut::SetColor(const int& color, const float& brightness, const float& x, const float& y)
{
    if (!IndexOk(color) || !BrightnessOk(brightness))
        return hvn::E_BAD_ARG;
    m_color[color][0] = brightness;
    return SetChroma(color, x, y, true);
}

int CColorGamut::SetColor(const int& color, const float* values)
{
    if (!values)
        return hvn::E_BAD_ARG;
    return SetColor(color, values[0], values[1], values[2]);
}

// Stores Y as the brightness and the shares of X and Y in the sum as x and y; three equal values
// of 100 give brightness 100 and x = y = 1/3. Values that yield no usable chromaticity leave the
// colour unchanged and still return 0, so a result of 0 does not prove that something was stored.
int CColorGamut::SetColorXYZ(const int& color, const float& X, const float& Y, const float& Z)
{
    if (!IndexOk(color))
        return hvn::E_BAD_ARG;
    // Y above zero also keeps the sum above zero for the divisions below.
    if (!(X >= 0.0f && Y > 0.0f && Z >= 0.0f))
        return 0;
    const float sum = (X + Y) + Z;
    const float x = X / sum;
    if (!(x >= 0.0f && x < 1.0f))
        return 0;
    const float y = Y / sum;
    if (!(AboveFloor(y) && y <= 1.0f))
        return 0;
    m_color[color][0] = Y;
    m_color[color][1] = x;
    m_color[color][2] = y;
    return 0;
}

// An index outside 0 to 2 gives the white row, so the result is never null. The pointer leads to
// the object's own three floats: writes through it skip the setters' checks, and it must not
// outlive the object.
float* CColorGamut::GetColor(const int& color)
{
    return m_color[(color >= 0 && color <= 2) ? color : White];
}

const float* CColorGamut::GetColor(const int& color) const
{
    return m_color[(color >= 0 && color <= 2) ? color : White];
}

// Covers white too, whereas CalcWhite tests only the primaries because white is its result.
int CColorGamut::CheckValid() const
{
    for (int i = 0; i < 4; ++i) {
        if (!InRange(m_color[i]))
            return hvn::E_BAD_ARG;
    }
    return 0;
}

int CColorGamut::CalcWhite()
{
    for (int i = 0; i < 3; ++i) {
        if (!InRange(m_color[i]))
            return hvn::E_BAD_ARG;
    }
    // The primaries' X, Y, Z added in single precision; a white point out
    // of range keeps the old one.
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    // Brightness is Y itself, and x / y and (1 - x - y) / y scale it to X and Z. The default red
    // adds 244 * 0.687 / 0.3128, about 535.9, to X.
    for (int i = 0; i < 3; ++i) {
        const float b = m_color[i][0];
        const float x = m_color[i][1];
        const float y = m_color[i][2];
        X += b * x / y;
        Y += b;
        Z += b * (1.0f - x - y) / y;
    }
    return SetColorXYZ(White, X, Y, Z);
}

// Solves three linear equations for the primaries' brightnesses; the chromaticities and the white
// point stay as they are.
int CColorGamut::CalcPrimaryBrightness()
{
    if (CheckValid() != 0)
        return hvn::E_BAD_ARG;
    // Columns red, green, blue: X / Y, 1 and Z / Y of each primary, so that
    // the brightness vector v gives the white point's X, Y, Z. Every entry
    // is computed in single precision, then widened.
    CMatrix<double> m(3, 3);
    for (int i = 0; i < 3; ++i) {
        const float x = m_color[i][1];
        const float y = m_color[i][2];
        m.At(0, i) = static_cast<double>(x / y);
        m.At(1, i) = 1.0;
        m.At(2, i) = static_cast<double>((1.0f - x - y) / y);
    }
    const float wb = m_color[White][0];
    const float wx = m_color[White][1];
    const float wy = m_color[White][2];
    const double w[3] = {
        static_cast<double>(wb * wx / wy),
        static_cast<double>(wb),
        static_cast<double>((1.0f - wx - wy) * wb / wy),
    };
    double v[3] = {};
    if (!m.Solve(w, v))
        return hvn::E_BAD_ARG;  // primaries without independent chromaticities
    // Results are gathered here first, so that a failure on a later primary leaves all three
    // stored brightnesses unchanged.
    float brightness[3];
    for (int i = 0; i < 3; ++i) {
        brightness[i] = static_cast<float>(v[i]);
        // Tested after narrowing, as a finite double can be too large for a float.
        if (!std::isfinite(brightness[i]))
            return hvn::E_BAD_ARG;
    }
    // Negative values are kept as they come: they tell the caller the white
    // point lies outside the primaries' triangle.
    for (int i = 0; i < 3; ++i)
        m_color[i][0] = brightness[i];
    return 0;
}

int CColorGamut::SaveLxyFile(const QString& path) const
{
    float values[lxy::kValueCount];
    for (int i = 0; i < lxy::kValueCount; ++i) {
        // Three values per colour: i = 7 is row 2, column 1, which is blue's x.
        values[i] = m_color[i / 3][i % 3];
        if (!std::isfinite(values[i]))
            return hvn::E_BAD_ARG;
    }
    // The comparison is case-sensitive, so "a.LXY" is saved as "a.LXY.lxy", a name the loader
    // accepts.
    const QString target = path.endsWith(kLxySuffix, Qt::CaseSensitive) ? path : path + kLxySuffix;
    const std::string text = lxy::WriteDocument(values);
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return lxy::kGeneralFailure;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return lxy::kGeneralFailure;
    }
    return file.commit() ? 0 : lxy::kGeneralFailure;
}

int CColorGamut::LoadLxyFile(const QString& path)
{
    if (!path.endsWith(kLxySuffix, Qt::CaseSensitive))
        return hvn::E_BAD_MAGIC;
    const QFileInfo info(path);
    if (!info.exists())
        return hvn::E_BAD_MAGIC;
    // A folder, pipe or device at the path is no gamut file, and a pipe
    // would wait for a writer.
    if (!info.isFile() || info.size() > static_cast<qint64>(lxy::kMaxFileBytes))
        return lxy::kGeneralFailure;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lxy::kGeneralFailure;
    // One byte beyond the limit is requested so that a file that grew after the size check is
    // still seen as too large by ReadDocument.
    const QByteArray bytes = file.read(static_cast<qint64>(lxy::kMaxFileBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        return lxy::kGeneralFailure;
    float values[lxy::kValueCount];
    const int32_t rc = lxy::ReadDocument(bytes.constData(), static_cast<size_t>(bytes.size()), values);
    if (rc != 0)
        return rc;
    // Reached only after a full read, so a bad file leaves the gamut unchanged. Ranges are not
    // tested here; CheckValid does that.
    for (int i = 0; i < lxy::kValueCount; ++i)
        m_color[i / 3][i % 3] = values[i];
    return 0;
}
