/*
 * Keeps two maps keyed by strip, one with values and one with points, and applies ramps or flat
 * steps to them under one lock. Storing a real-data record runs Classify against the strips
 * already held, so the order of storing decides which crossings are seen. The join flags end up in
 * the map key, where JunctionIndexes reads them. ForEachRunIndex supplies indexes and weights to
 * both adjust methods. The seam calls return true in every case, while the three plain setters
 * return true only on a change.
 */
#include "features/VRAX.h"

#include <algorithm>
#include <cstdlib>

namespace {

// How a strip's values are laid out, which decides its corrected run.
enum class StripKind { FourHorizontal, FourVertical, TwoVerticalSecond, TwoVerticalFirst, TwoHorizontalSecond,
                       TwoHorizontalFirst };

// The four-line flag is tested first, so bFirstLine plays no part in the kind of a four-line
// strip.
StripKind KindOf(const SSeamArea& a)
{
    if (a.bFourLines)
        return a.bVertical ? StripKind::FourVertical : StripKind::FourHorizontal;
    if (a.bVertical)
        return a.bFirstLine ? StripKind::TwoVerticalFirst : StripKind::TwoVerticalSecond;
    return a.bFirstLine ? StripKind::TwoHorizontalFirst : StripKind::TwoHorizontalSecond;
}

int64_t ValueCount(const SSeamArea& a)
{
    // Both factors are widened before multiplying, because 65536 x 65536 no longer fits in 32
    // bits. A product of zero or less counts as an empty strip.
    const int64_t n = static_cast<int64_t>(a.areaWidth) * static_cast<int64_t>(a.areaHeight);
    return n > 0 ? n : 0;
}

bool IsRamp(int32_t type) { return type == 1 || type == 2; }

// Calls visit(index, weight) for every index of the strip's corrected run
// that lies inside an array of `size` elements. Type 1 weights fall, type 2
// weights rise, any other type weighs 1. A ramp whose divisor is 0 (a strip
// too short for its layout) visits nothing. With singleFourVertical the
// four-line vertical weights are computed in single precision.
template <typename Visit>
void ForEachRunIndex(const SSeamArea& area, int32_t type, int64_t size, bool singleFourVertical, Visit visit)
{
    const int64_t N = ValueCount(area);
    const int64_t n = N / 2;
    const int64_t q = N / 4;
    // Visitors index their array without a check of their own, so each loop stops at the shorter
    // of strip and array.
    const int64_t limit = std::min(N, size);
    const bool ramp = IsRamp(type);
    const bool falling = type == 1;

    switch (KindOf(area)) {
    case StripKind::FourHorizontal:
        // With fewer than 4 values q is 0 and would be the divisor below. A flat step does not
        // divide and still runs.
        if (ramp && q == 0)
            return;
        // The lines lie one after another, q values each, and the run is the two inner ones. With
        // N = 16, q is 4 and indexes 4 to 11 are visited; a falling ramp starts the first inner
        // line with 1, 0.75, 0.5, 0.25.
        for (int64_t i = q; i < N - q && i < limit; ++i) {
            double f = 1.0;
            if (ramp) {
                if (falling)
                    f = i <= n ? double(n - i) / double(q) : double(N - q - i) / double(q);
                else
                    f = i <= n ? double(i - q) / double(q) : double(i - n) / double(q);
            }
            visit(i, f);
        }
        break;
    case StripKind::FourVertical:
        if (ramp && n == 0)
            return;
        for (int64_t i = 1; i <= N - 1 && i < limit; ++i) {
            // The four lines are interleaved, four values to a row, and only the two middle
            // columns are corrected: 1, 2, 5, 6, 9, 10 and so on.
            if (i % 4 != 1 && i % 4 != 2)
                continue;
            double f = 1.0;
            if (ramp) {
                // The ramp follows the index over the whole strip. With N = 16 a falling ramp
                // weighs 15/16 at index 1 and 2/16 at index 14.
                const int64_t num = falling ? N - i : i;
                // Single precision can differ from double in the last digits, so the two forms are
                // not interchangeable. The delta data asks for single, the real data for double.
                f = singleFourVertical ? double(float(num) / float(2 * n)) : double(num) / double(2 * n);
            }
            visit(i, f);
        }
        break;
    case StripKind::TwoVerticalSecond:
    case StripKind::TwoVerticalFirst: {
        // Two lines are interleaved here: the second line owns the odd indexes, the first the even
        // ones. With N = 8 a falling ramp on the second line visits 1, 3, 5, 7 with 1, 0.75, 0.5,
        // 0.25.
        const int64_t offset = KindOf(area) == StripKind::TwoVerticalSecond ? 1 : 0;
        // No check for a zero divisor is needed, since n = 0 means that the loop body never runs.
        for (int64_t k = 0; k < n && 2 * k + offset < limit; ++k) {
            double f = 1.0;
            if (ramp)
                f = falling ? double(n - k) / double(n) : double(k) / double(n);
            visit(2 * k + offset, f);
        }
        break;
    }
    case StripKind::TwoHorizontalSecond:
        // With a single value n is 0, yet the loop would still visit index 0 and divide by zero.
        if (ramp && n == 0)
            return;
        // The second line is the back half. With N = 8 a rising ramp gives indexes 4 to 7 the
        // weights 0, 0.25, 0.5, 0.75.
        for (int64_t i = n; i < N && i < limit; ++i) {
            double f = 1.0;
            if (ramp)
                f = falling ? double(N - i) / double(n) : double(i - n) / double(n);
            visit(i, f);
        }
        break;
    case StripKind::TwoHorizontalFirst:
        for (int64_t i = 0; i < n && i < limit; ++i) {
            double f = 1.0;
            if (ramp)
                f = falling ? double(n - i) / double(n) : double(i) / double(n);
            visit(i, f);
        }
        break;
    }
}

// Indexes that take the flat step where a strip's ends meet crossing seams.
std::vector<int64_t> JunctionIndexes(const SSeamArea& a)
{
    const int64_t N = ValueCount(a);
    const int64_t n = N / 2;
    const int64_t q = N / 4;
    const bool P = a.bFirstOuterJoined;
    const bool Q = a.bLastOuterJoined;
    std::vector<int64_t> out;
    auto add = [&out](bool when, int64_t index) {
        if (when)
            out.push_back(index);
    };
    switch (KindOf(a)) {
    case StripKind::FourHorizontal:
        // The first outer line covers 0 to q - 1 and the last one 3q to N - 1. With N = 16 the
        // four possible ends are 0, 12, 3 and 15.
        add(a.bStartJoined && P, 0);
        add(a.bStartJoined && Q, 3 * q);
        add(a.bEndJoined && P, q - 1);
        add(a.bEndJoined && Q, N - 1);
        break;
    case StripKind::FourVertical:
        // Columns 0 and 3 are the outer ones, so the first row gives 0 and 3, the last row N - 4
        // and N - 1.
        add(a.bStartJoined && P, 0);
        add(a.bStartJoined && Q, 3);
        add(a.bEndJoined && P, N - 4);
        add(a.bEndJoined && Q, N - 1);
        break;
    case StripKind::TwoVerticalSecond:
        // The run holds the odd indexes, so the joined ends are the first and last even ones: 0
        // and 6 for N = 8.
        add(a.bStartJoined && N > 2, 0);
        add(a.bEndJoined && N > 2, N - 2);
        break;
    case StripKind::TwoVerticalFirst:
        add(a.bStartJoined && N > 3, 1);
        add(a.bEndJoined && N > 3, N - 1);
        break;
    case StripKind::TwoHorizontalSecond:
        add(a.bStartJoined && N > 2, 0);
        add(a.bEndJoined && N >= 6, n - 1);
        break;
    case StripKind::TwoHorizontalFirst:
        // The run is the front half, so the joined ends belong to the back half: 4 and 7 for N =
        // 8.
        add(a.bStartJoined && n + 1 < N, n);
        add(a.bEndJoined && N > 2, N - 1);
        break;
    }
    return out;
}

double ClampLevel(double v) { return std::clamp(v, 0.0, 254.0); }

// The difference is taken in 64 bits, so coordinates at opposite ends of the 32-bit range cannot
// overflow. A gap of exactly 2 still counts as near.
bool Near(int32_t a, int32_t b) { return std::llabs(int64_t(a) - int64_t(b)) <= 2; }

// Joins the ends of seam k with the crossing seams of the same card.
void Classify(SSeamArea& k, const SeamRealDataMap& table)
{
    const int64_t right = int64_t(k.areaX) + k.areaWidth;
    const int64_t bottom = int64_t(k.areaY) + k.areaHeight;
    auto near64 = [](int64_t a, int64_t b) { return std::llabs(a - b) <= 2; };
    bool start = false;
    bool end = false;
    bool P = k.bFirstOuterJoined;
    bool Q = k.bLastOuterJoined;

    for (const auto& entry : table) {
        const SSeamArea& e = entry.first;
        // Only strips of the other orientation on the same input port and receiving index can
        // cross this one.
        if (e.rcvInPort != k.rcvInPort || e.rcvIndex != k.rcvIndex || e.bVertical == k.bVertical)
            continue;
        bool examineStart = false;
        bool atNear = false;
        bool atFar = false;
        if (!k.bVertical) {
            // Along its length, k meets the crossing strip at its start or its end. With k at x =
            // 0 and width 100, a strip at x = 1 is at the start and one at x = 99 at the end; one
            // at x = 50 is skipped.
            if (Near(k.areaX, e.areaX))
                examineStart = true;
            else if (!near64(right, e.areaX))
                continue;
            const int64_t farEdge = int64_t(e.areaY) + e.areaHeight;
            // Across its length, k lies at the crossing strip's near edge or its far edge. The
            // vertical branch makes the same tests with x and y exchanged.
            atNear = Near(k.areaY, e.areaY);
            atFar = near64(k.areaY, farEdge);
        } else {
            const int64_t farEdge = int64_t(e.areaX) + e.areaWidth;
            atNear = Near(k.areaX, e.areaX);
            atFar = near64(k.areaX, farEdge);
            if (!atNear && !atFar)
                continue;
            if (Near(k.areaY, e.areaY))
                examineStart = true;
            else if (!near64(bottom, e.areaY))
                continue;
        }
        if (!atNear && !atFar)
            continue;
        bool& joined = examineStart ? start : end;
        if (atNear) {
            // At the near edge the crossing strip extends away from k on the side of its last
            // line. That joins a first-line strip, or the last outer line of a four-line strip.
            if (k.bFirstLine || k.bFourLines) {
                joined = true;
                // The far-edge case below is the mirror image and sets P, the first outer line.
                if (k.bFourLines)
                    Q = true;
            } else if (atFar) {
                joined = true;
            }
        } else if (!k.bFirstLine || k.bFourLines) {
            joined = true;
            if (k.bFourLines)
                P = true;
        }
        // Stops once no further entry can change a result. Two-line strips never alter P and Q, so
        // their two ends are enough.
        if (start && end && (!k.bFourLines || (P && Q)))
            break;
    }
    // The new id follows that of the last entry in key order, for example 8 after 7. With an empty
    // table the caller's id stays.
    if (!table.empty())
        k.id = table.rbegin()->first.id + 1;
    k.bStartJoined = start;
    k.bEndJoined = end;
    k.bFirstOuterJoined = P;
    k.bLastOuterJoined = Q;
}

// The id, bFirstLine and the join flags are left out, so a caller can name a stored strip without
// knowing what Classify assigned.
bool SameStrip(const SSeamArea& a, const SSeamArea& b)
{
    return a.rcvInPort == b.rcvInPort && a.rcvIndex == b.rcvIndex && a.areaX == b.areaX && a.areaY == b.areaY &&
           a.areaWidth == b.areaWidth && a.areaHeight == b.areaHeight && a.bVertical == b.bVertical &&
           a.bFourLines == b.bFourLines;
}

SeamRealDataMap::iterator FindSameStrip(SeamRealDataMap& table, const SSeamArea& area)
{
    // A linear scan, because the match is by SameStrip and not by the map's own key order.
    return std::find_if(table.begin(), table.end(), [&](const auto& e) { return SameStrip(e.first, area); });
}

void MarkPoints(std::vector<SSeamPoint>& points, const SSeamArea& a, int64_t N)
{
    const int64_t m = N / 2;
    const int64_t q = N / 4;
    std::vector<int64_t> ends;
    std::vector<int64_t> nextToEnds;
    switch (KindOf(a)) {
    case StripKind::FourVertical:
        // These are the first and last row of the two middle columns, and the next list is one row
        // further in. With N = 16 the ends are 1, 2, 13, 14 and their neighbours 5, 6, 9, 10.
        ends = {1, 2, N - 3, N - 2};
        nextToEnds = {5, 6, N - 7, N - 6};
        break;
    case StripKind::TwoVerticalFirst:
        ends = {0, N - 2};
        nextToEnds = {2, N - 4};
        break;
    case StripKind::TwoVerticalSecond:
        ends = {1, N - 1};
        nextToEnds = {3, N - 3};
        break;
    case StripKind::FourHorizontal:
        // Both inner lines are marked at each end. With N = 16 the ends are 4, 8, 7, 11 and their
        // neighbours 5, 9, 6, 10.
        ends = {q, m, m - 1, N - q - 1};
        nextToEnds = {q + 1, m + 1, m - 2, N - q - 2};
        break;
    case StripKind::TwoHorizontalFirst:
        ends = {0, m - 1};
        nextToEnds = {1, m - 2};
        break;
    case StripKind::TwoHorizontalSecond:
        ends = {m, N - 1};
        nextToEnds = {m + 1, N - 2};
        break;
    }
    auto mark = [&points](const std::vector<int64_t>& at, int32_t type) {
        for (int64_t i : at)
            if (i >= 0 && i < int64_t(points.size()))
                points[size_t(i)].type = type;
    };
    // Order matters where the two lists overlap on a short strip: the second call overwrites the
    // first.
    mark(ends, enSeamPointEnd);
    mark(nextToEnds, enSeamPointNearEnd);
}

} // namespace

bool CVRAX::GetVRAXStatus() const
{
    CReadLockGuard guard(&m_lock);
    return m_bStatus;
}

bool CVRAX::SetVRAXStatus(bool status)
{
    CWriteLockGuard guard(&m_lock);
    if (m_bStatus == status)
        return false;
    m_bStatus = status;
    return true;
}

int32_t CVRAX::GetCalibrationType() const
{
    CReadLockGuard guard(&m_lock);
    return m_calibrationType;
}

bool CVRAX::SetCalibrationType(int32_t type)
{
    CWriteLockGuard guard(&m_lock);
    if (m_calibrationType == type)
        return false;
    m_calibrationType = type;
    return true;
}

int32_t CVRAX::GetScreenShowInfo() const
{
    CReadLockGuard guard(&m_lock);
    return m_showInfo;
}

bool CVRAX::SetScreenShowInfo(int32_t info)
{
    CWriteLockGuard guard(&m_lock);
    if (m_showInfo == info)
        return false;
    m_showInfo = info;
    return true;
}

bool CVRAX::SetSeamRealData(const SSeamRealData& data)
{
    // Called before the guard below, because it takes the same lock itself.
    RemoveSeamRealData(data.area);
    CWriteLockGuard guard(&m_lock);
    SSeamRealData stored = data;
    Classify(stored.area, m_realData);
    // The key is copied after Classify, so key and record carry the same id and join flags.
    const SSeamArea key = stored.area;
    m_realData[key] = std::move(stored);
    return true;
}

bool CVRAX::RemoveSeamRealData(const SSeamArea& area)
{
    CWriteLockGuard guard(&m_lock);
    auto found = FindSameStrip(m_realData, area);
    if (found != m_realData.end()) {
        found->second.values.clear();
        found->second.values.shrink_to_fit();
        m_realData.erase(area);
    }
    return true;
}

bool CVRAX::ClearSeamRealData()
{
    CWriteLockGuard guard(&m_lock);
    m_realData.clear();
    return true;
}

bool CVRAX::GetSeamRealDataMap(SeamRealDataMap& out) const
{
    CReadLockGuard guard(&m_lock);
    out = m_realData;
    return true;
}

bool CVRAX::GetSeamRealDataList(std::vector<SSeamRealData>& out) const
{
    CReadLockGuard guard(&m_lock);
    // Pointers into the map are sorted by id first and the records copied once at the end, all
    // under the read lock that keeps the pointers valid. If two entries share an id, the later one
    // in key order wins.
    std::map<int32_t, const SSeamRealData*> byId;
    for (const auto& entry : m_realData)
        byId[entry.first.id] = &entry.second;
    for (const auto& entry : byId)
        out.push_back(*entry.second);
    return true;
}

bool CVRAX::AdjustSeamRealData(int32_t type, double amount)
{
    CWriteLockGuard guard(&m_lock);
    // An amount of 0.1 makes a step of 25.5. At weight 0.5 a value of 100 becomes 112.75, and at
    // weight 1 a value of 250 stops at 254.
    const double step = 255.0 * amount;
    for (auto& entry : m_realData) {
        std::vector<double>& values = entry.second.values;
        if (values.empty())
            continue;
        const int64_t size = int64_t(values.size());
        ForEachRunIndex(entry.first, type, size, false,
                        [&](int64_t i, double f) { values[size_t(i)] = ClampLevel(values[size_t(i)] + step * f); });
        // Junction ends get the full step whatever the ramp type. The range check drops negative
        // indexes and those beyond a short value array.
        for (int64_t i : JunctionIndexes(entry.first))
            if (i >= 0 && i < size)
                values[size_t(i)] = ClampLevel(values[size_t(i)] + step);
    }
    return true;
}

// The first argument is ignored. Both maps are filled under one lock, so readers never see one
// filled without the other.
bool CVRAX::FillSeamValues(int32_t, int32_t value)
{
    CWriteLockGuard guard(&m_lock);
    for (auto& entry : m_realData)
        std::fill(entry.second.values.begin(), entry.second.values.end(), double(value));
    for (auto& entry : m_deltaData)
        for (SSeamPoint& point : entry.second.points)
            point.delta = value;
    return true;
}

bool CVRAX::FillSeamDelta(const SSeamArea& area, int32_t value)
{
    CWriteLockGuard guard(&m_lock);
    // Uses the map's own key lookup, not SameStrip. An unknown area changes nothing and still
    // returns true.
    auto found = m_deltaData.find(area);
    if (found != m_deltaData.end())
        for (SSeamPoint& point : found->second.points)
            point.delta = value;
    return true;
}

bool CVRAX::SetSeamDeltaData(const SSeamDeltaData& data)
{
    RemoveSeamRealData(data.area);
    CWriteLockGuard guard(&m_lock);
    SSeamDeltaData stored = data;
    const int64_t N = ValueCount(data.area);
    stored.points.resize(stored.points.size() + size_t(N));
    // Strips of 10 values or fewer keep unmarked points.
    if (N > 10)
        MarkPoints(stored.points, data.area, N);
    m_deltaData[data.area] = std::move(stored);
    return true;
}

bool CVRAX::RemoveSeamDeltaData(const SSeamArea& area)
{
    CWriteLockGuard guard(&m_lock);
    if (FindSameStrip(m_realData, area) != m_realData.end())
        m_deltaData.erase(area);
    return true;
}

bool CVRAX::ClearSeamDeltaData()
{
    CWriteLockGuard guard(&m_lock);
    m_deltaData.clear();
    return true;
}

bool CVRAX::GetSeamDeltaDataMap(SeamDeltaDataMap& out) const
{
    CReadLockGuard guard(&m_lock);
    out = m_deltaData;
    return true;
}

bool CVRAX::AdjustSeamDeltaData(int32_t type, double amount)
{
    CWriteLockGuard guard(&m_lock);
    for (auto& entry : m_deltaData) {
        const int64_t N = ValueCount(entry.first);
        // Entries whose point count differs from width x height are left as they are, which also
        // keeps every visited index inside the array.
        if (int64_t(entry.second.points.size()) != N)
            continue;
        std::vector<SSeamPoint> points = entry.second.points;
        ForEachRunIndex(entry.first, type, N, true, [&](int64_t i, double f) {
            // The limit applies to one increment, not to the accumulated delta. An amount of 100
            // at weight 0.75 would add 150 and is held to 127. Junction ends get no extra step
            // here.
            points[size_t(i)].delta += std::clamp(2.0 * amount * f, -127.0, 127.0);
        });
        entry.second.points = std::move(points);
    }
    return true;
}
