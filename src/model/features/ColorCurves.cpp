/*
 * Stores editable colour curves and turns one into a table of encoded differences from a reference
 * line. Curve points are fractions of the rectangle spanned by the two reference points;
 * GetCurvesTable scales them to pixels, BuildCurve samples a smooth line through them, and
 * EncodeTableValue packs each difference. SetReferencePosition samples the reference line into
 * m_referenceSamples, which GetCurvesTable searches, so it has to run before a table is requested.
 * Public methods hold m_lock, while the helpers take no lock and work on their arguments.
 */
#include "features/ColorCurves.h"

#include <algorithm>
#include <cmath>

namespace {

struct Pt {
    double x = 0.0;
    double y = 0.0;
};

// y grows downwards here, so top is the smaller y value.
struct Rect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// Since y points down, this runs from the lower left to the upper right corner.
CurvePointList InitialCurve() { return {{0.0f, 1.0f}, {1.0f, 0.0f}}; }
CurvePointList InitialReference() { return {{5.0f, 243.0f}, {243.0f, 5.0f}}; }

bool Close(const Pt& a, const Pt& b) { return std::fabs(a.x - b.x) <= 1e-5 && std::fabs(a.y - b.y) <= 1e-5; }

// Appends s, one point per whole pixel strictly between s and e along the
// longer axis, then e; only s when the two coincide.
void StraightFill(std::vector<Pt>& out, const Pt& s, const Pt& e)
{
    out.push_back(s);
    if (Close(s, e))
        return;
    const double dx = e.x - s.x;
    const double dy = e.y - s.y;
    // Stepping along the longer axis keeps neighbouring points at most one pixel apart on both
    // axes; a tie goes to x.
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const double from = alongX ? s.x : s.y;
    const double to = alongX ? e.x : e.y;
    const double dir = to > from ? 1.0 : -1.0;
    // First whole number strictly past the start: upwards 5.0 and 5.3 both give 6, downwards 5.0
    // gives 4 and 5.3 gives 5.
    double v = dir > 0 ? std::floor(from) + 1.0 : std::ceil(from) - 1.0;
    for (; dir > 0 ? v < to : v > to; v += dir) {
        if (v == from)
            continue;
        const double t = (v - from) / (to - from);
        out.push_back(alongX ? Pt{v, s.y + dy * t} : Pt{s.x + dx * t, v});
    }
    out.push_back(e);
}

// The four weights add up to 1; t = 0 gives p0 and t = 1 gives p1.
Pt Bezier(const Pt& p0, const Pt& c1, const Pt& c2, const Pt& p1, double t)
{
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3.0 * u * u * t, c = 3.0 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p1.x, a * p0.y + b * c1.y + c * c2.y + d * p1.y};
}

double Dist(const Pt& a, const Pt& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Puts the moved control point m on a side at its old distance from p; the
// other control point o keeps its distance from p across the moved axis and
// lies on the line through m and p, on the other side of p.
void MoveOntoVerticalSide(Pt& m, Pt& o, const Pt& p, double sideX)
{
    const double r = Dist(m, p);
    const double dx = sideX - p.x;
    // max keeps a rounding error from putting a negative number under the root.
    const double dy = std::sqrt(std::max(0.0, r * r - dx * dx));
    m.x = sideX;
    m.y = p.y + (m.y >= p.y ? dy : -dy);
    // With p (3, 10), m (-2, 10), o (6, 8) and side 0, r is 5 and m moves to (0, 14). The old y
    // distance of o is 2, so t is 0.5 and o becomes (4.5, 8), again in line with m and p.
    const double ky = std::fabs(o.y - p.y);
    const Pt d{p.x - m.x, p.y - m.y};
    if (d.y != 0.0) {
        const double t = ky / std::fabs(d.y);
        o = {p.x + d.x * t, p.y + d.y * t};
    }
}

// The same move with the axes swapped: o keeps its x distance from p, and stays put when m ends up
// straight above or below p.
void MoveOntoHorizontalSide(Pt& m, Pt& o, const Pt& p, double sideY)
{
    const double r = Dist(m, p);
    const double dy = sideY - p.y;
    const double dx = std::sqrt(std::max(0.0, r * r - dy * dy));
    m.y = sideY;
    m.x = p.x + (m.x >= p.x ? dx : -dx);
    const double kx = std::fabs(o.x - p.x);
    const Pt d{p.x - m.x, p.y - m.y};
    if (d.x != 0.0) {
        const double t = kx / std::fabs(d.x);
        o = {p.x + d.x * t, p.y + d.y * t};
    }
}

// Builds the smooth curve through the points: the sampled line and the
// control list (first point, the two control points of each inner point,
// last point).
void BuildCurve(const std::vector<Pt>& points, const Rect& rect, std::vector<Pt>& samples, std::vector<Pt>& controls)
{
    samples.clear();
    controls.clear();
    const size_t k = points.size();
    // Fewer than two points leave both outputs empty, which callers must expect.
    if (k < 2)
        return;
    controls.push_back(points.front());
    for (size_t i = 1; i + 1 < k; ++i) {
        const Pt& a = points[i - 1];
        const Pt& p = points[i];
        const Pt& b = points[i + 1];
        const double d1 = Dist(p, a);
        const double d2 = Dist(b, p);
        const double s = d1 + d2;
        // The arms share half the chord from a to b in proportion to the neighbouring distances:
        // 30 and 10 give v = 0.375 and w = 0.125. Points that nearly coincide get zero arms
        // instead of a division by almost nothing.
        const double v = s <= 0.01 ? 0.0 : 0.5 * d1 / s;
        const double w = s <= 0.01 ? 0.0 : 0.5 * d2 / s;
        Pt cin{p.x - v * (b.x - a.x), p.y - v * (b.y - a.y)};
        Pt cout{p.x + w * (b.x - a.x), p.y + w * (b.y - a.y)};
        // A neighbour at almost the same height makes the tangent flat, so the curve does not
        // swing past a level stretch.
        if (std::fabs(p.y - b.y) < 2.0 || std::fabs(p.y - a.y) < 2.0)
            cin.y = cout.y = p.y;
        // Neither arm may reach further than two thirds of the way to its neighbour in x. A longer
        // one is shortened along the tangent, with the slope taken from the opposite arm.
        const double hx = 2.0 / 3.0 * std::fabs(p.x - a.x);
        const double mx = 2.0 / 3.0 * std::fabs(b.x - p.x);
        if (std::fabs(cin.x - p.x) > hx) {
            const double run = cout.x - p.x;
            const double slope = run != 0.0 ? (cout.y - p.y) / run : 0.0;
            cin.x = p.x - hx;
            cin.y = p.y - slope * hx;
        }
        if (std::fabs(cout.x - p.x) > mx) {
            const double run = cin.x - p.x;
            cout.x = p.x + mx;
            cout.y = run != 0.0 ? p.y + mx * (cin.y - p.y) / run : p.y;
        }
        // Each move also shifts the opposite control point, so the later checks work on positions
        // the earlier ones may have changed; the order affects the result.
        if (cin.x < rect.left)
            MoveOntoVerticalSide(cin, cout, p, rect.left);
        if (cout.x > rect.right)
            MoveOntoVerticalSide(cout, cin, p, rect.right);
        if (cin.y < rect.top)
            MoveOntoHorizontalSide(cin, cout, p, rect.top);
        if (cout.y < rect.top)
            MoveOntoHorizontalSide(cout, cin, p, rect.top);
        if (cin.y > rect.bottom)
            MoveOntoHorizontalSide(cin, cout, p, rect.bottom);
        if (cout.y > rect.bottom)
            MoveOntoHorizontalSide(cout, cin, p, rect.bottom);
        controls.push_back(cin);
        controls.push_back(cout);
    }
    controls.push_back(points.back());

    // Two points have no inner control points, and the line is filled directly.
    if (k == 2) {
        StraightFill(samples, points[0], points[1]);
        return;
    }
    for (size_t seg = 0; seg + 1 < k; ++seg) {
        const Pt& start = points[seg];
        const Pt& end = points[seg + 1];
        // k points give 2k - 2 controls, so segment seg owns entries 2 * seg and 2 * seg + 1. In
        // the first and last segment one of them is the end point itself.
        const Pt& c1 = controls[2 * seg];
        const Pt& c2 = controls[2 * seg + 1];
        Pt previous = start;
        double t = 0.0;
        for (int step = 0; step <= 100; ++step, t += 0.01) {
            const Pt sample = Bezier(start, c1, c2, end, t);
            // t is a running sum and may miss 1 by a rounding error; the tolerance absorbs that,
            // and the fill ends on the exact end point.
            if (Close(sample, end)) {
                StraightFill(samples, previous, end);
                break;
            }
            if (Close(sample, previous))
                continue;
            // Gaps over one pixel are filled so that a search by x finds a sample nearby.
            // StraightFill also writes its start, so previous can appear twice, which a forward
            // search tolerates.
            if (std::fabs(sample.x - previous.x) > 1.00001 || std::fabs(sample.y - previous.y) > 1.00001)
                StraightFill(samples, previous, sample);
            else
                samples.push_back(sample);
            previous = sample;
        }
    }
}

std::vector<Pt> ToPts(const CurvePointList& list)
{
    std::vector<Pt> out;
    out.reserve(list.size());
    for (const SCurvePoint& p : list)
        out.push_back({p.x, p.y});
    return out;
}

double LineAt(const Pt& a, const Pt& b, double x)
{
    // A vertical line has no single y at x; the second point's is used, which avoids dividing by
    // zero.
    if (b.x == a.x)
        return b.y;
    return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
}

} // namespace

CColorCurves::CColorCurves()
{
    m_curves.fill(InitialCurve());
    m_referenceCurve = InitialReference();
}

bool CColorCurves::SetColorCurvesEnable(bool enable)
{
    CWriteLockGuard guard(&m_lock);
    if (m_bOnOff == enable)
        return false;
    m_bOnOff = enable;
    return true;
}

bool CColorCurves::GetColorCurvesEnable() const
{
    CReadLockGuard guard(&m_lock);
    return m_bOnOff;
}

bool CColorCurves::SetCurCurvesType(int32_t type)
{
    CWriteLockGuard guard(&m_lock);
    if (m_curCurvesType == type)
        return false;
    m_curCurvesType = type;
    return true;
}

int32_t CColorCurves::GetCurCurvesType() const
{
    CReadLockGuard guard(&m_lock);
    return m_curCurvesType;
}

bool CColorCurves::SetCurvePoints(int32_t type, const CurvePointList& points)
{
    CWriteLockGuard guard(&m_lock);
    // Points are stored without comparison, so true is returned even for an identical list. A type
    // out of range stores nothing and returns true as well.
    if (type >= 0 && type < kCurveTypeCount)
        m_curves[size_t(type)] = points;
    return true;
}

CurvePointList CColorCurves::GetCurvesPoints(int32_t type) const
{
    CReadLockGuard guard(&m_lock);
    if (type < 0 || type >= kCurveTypeCount)
        return {};
    return m_curves[size_t(type)];
}

bool CColorCurves::SetCurCurvesLock(bool lock)
{
    CWriteLockGuard guard(&m_lock);
    if (m_bCurvesIsLock == lock)
        return false;
    m_bCurvesIsLock = lock;
    return true;
}

bool CColorCurves::GetCurCurvesLock() const
{
    CReadLockGuard guard(&m_lock);
    return m_bCurvesIsLock;
}

bool CColorCurves::SetReferencePosition(const CurvePointList& points)
{
    CWriteLockGuard guard(&m_lock);
    // Any list that does not have exactly two points selects the default line, so the indexing
    // below is always valid.
    m_referenceCurve = points.size() == 2 ? points : InitialReference();
    const std::vector<Pt> ref = ToPts(m_referenceCurve);
    // The first point is the lower left corner and the second the upper right; the default gives
    // left 5, top 5, right 243, bottom 243.
    const Rect rect{ref[0].x, ref[1].y, ref[1].x, ref[0].y};
    std::vector<Pt> samples;
    std::vector<Pt> controls;
    BuildCurve(ref, rect, samples, controls);
    m_referenceSamples.clear();
    for (const Pt& p : samples)
        m_referenceSamples.emplace_back(p.x, p.y);
    return true;
}

CurvePointList CColorCurves::GetReferencePosition() const
{
    CReadLockGuard guard(&m_lock);
    return m_referenceCurve;
}

std::vector<int32_t> CColorCurves::GetCurvesTable(int32_t type, int32_t kind) const
{
    CReadLockGuard guard(&m_lock);
    if (m_referenceCurve.size() != 2 || type < 0 || type >= kCurveTypeCount)
        return {};
    const SCurvePoint a = m_referenceCurve[0];
    const SCurvePoint b = m_referenceCurve[1];
    const int32_t left = int32_t(a.x);
    const int32_t top = int32_t(b.y);
    // Fractions of a pixel are cut off, so the table is computed on a whole-pixel rectangle.
    const int32_t width = int32_t(b.x - a.x);
    const int32_t height = int32_t(a.y - b.y);

    std::vector<Pt> points;
    // With the default reference, (0, 1) becomes (5, 243) and (1, 0) becomes (243, 5).
    for (const SCurvePoint& p : m_curves[size_t(type)])
        points.push_back({double(p.x) * width + left, double(p.y) * height + top});
    const Rect rect{double(left), double(top), double(left) + width, double(top) + height};
    std::vector<Pt> samples;
    std::vector<Pt> controls;
    BuildCurve(points, rect, samples, controls);
    if (samples.size() < 3 || controls.size() < 2)
        return {};

    size_t entries = 0;
    switch (kind) {
    case 0: entries = 256; break;
    case 1: entries = 1024; break;
    case 2: entries = 4096; break;
    // An unknown kind yields 256 zeros rather than an empty list, but only after the curve itself
    // has passed the checks above.
    default: return std::vector<int32_t>(256, 0);
    }
    // height divides the value below.
    if (height == 0)
        return {};

    std::vector<int32_t> table;
    table.reserve(entries);
    // Both indexes only move forward, as x never falls from one entry to the next; this keeps the
    // search linear and relies on samples ordered by x.
    size_t curveAt = 0;
    size_t refAt = 0;
    const double rightEdge = double(left) + width;
    for (size_t j = 0; j < entries; ++j) {
        // Spreads the entries evenly from edge to edge: with left 5, width 238 and 256 entries, j
        // = 51 gives 52.6 and j = 255 gives 243. min stops rounding from passing the right edge.
        const double x = std::min(rightEdge, left + double(j) * width / double(entries - 1));

        double yc = 0.0;
        // The first stored sample can lie slightly right of the curve's start, so x before it is
        // read off the line from the first point.
        if (x < samples.front().x) {
            yc = LineAt(controls.front(), samples.front(), x);
        } else if (x > samples.back().x) {
            // The second to last control is the one that shapes the end of the curve, so this line
            // follows its final direction.
            yc = LineAt(controls[controls.size() - 2], samples.back(), x);
        } else {
            while (curveAt < samples.size() && std::fabs(samples[curveAt].x - x) > 0.5)
                ++curveAt;
            yc = curveAt < samples.size() ? samples[curveAt].y : 0.0;
        }

        while (refAt < m_referenceSamples.size() && std::fabs(m_referenceSamples[refAt].first - x) > 0.5)
            ++refAt;
        // Without a reference sample within half a pixel there is nothing to measure against, and
        // the entire table is dropped.
        if (refAt >= m_referenceSamples.size())
            return {};
        const double yr = m_referenceSamples[refAt].second;

        // Positive where the curve lies above the reference. For 256 entries and height 238, a
        // curve 23.8 pixels above gives 0.1 * 247 = 24.7, which encodes as 24 wholes and 3
        // quarters, code 99.
        const float value = float(yr - yc) * float(entries - 9) / float(height);
        table.push_back(EncodeTableValue(value, kind));
    }
    return table;
}

void CColorCurves::Reset()
{
    CWriteLockGuard guard(&m_lock);
    m_bOnOff = false;
    m_bCurvesIsLock = false;
    m_curCurvesType = 0;
    m_curves.fill(InitialCurve());
    m_referenceCurve = InitialReference();
}

// Signed fixed point with two fraction bits; negatives are two's complement in intBits + 3 bits,
// so 16, 18 or 20 bits for kinds 0, 1 and 2.
int32_t CColorCurves::EncodeTableValue(float value, int32_t kind)
{
    int32_t intBits = 0;
    switch (kind) {
    case 0: intBits = 13; break;
    case 1: intBits = 15; break;
    case 2: intBits = 17; break;
    default: return 0;
    }
    // Converting a NaN to an integer is undefined, so it is dealt with before the clamp.
    if (std::isnan(value))
        return 0;
    // 8191 for kind 0. Being a whole number, it also bounds the carry below: a value at the limit
    // has no fraction left to round up.
    const double limit = double((1 << intBits) - 1);
    const double v = std::clamp(double(value), -limit, limit);
    const double magnitude = std::fabs(v);
    int64_t whole = int64_t(magnitude);
    int64_t quarters = int64_t(std::round((magnitude - double(whole)) * 4.0));
    // A fraction that rounds up to a whole carries into the integer part.
    if (quarters >= 4) {
        // 5.9 has a fraction of 3.6 quarters, which rounds to 4, so it becomes 6 with no quarters.
        whole += 1;
        quarters = 0;
    }
    const int64_t intMask = (int64_t(1) << intBits) - 1;
    const int64_t code = ((whole & intMask) << 2) | (quarters & 3);
    if (v >= 0.0)
        return int32_t(code);
    // For kind 0, -1.5 has code 6, and -6 cut to 16 bits is 65530.
    const int64_t widthMask = (int64_t(1) << (intBits + 3)) - 1;
    return int32_t((-code) & widthMask);
}
