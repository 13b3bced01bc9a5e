/*
 * Builds a column remapping sheet of up to 2048 two-byte entries, either copied from a stored
 * custom sheet or computed from the scan parameters. The computed path sets the header fields
 * first, then lists which column each sheet position shows, turns those into real columns, and
 * finally inverts the list so that consecutive real columns look up their position. Where the scan
 * layout cannot be remapped, an identity list goes through the same inversion. The anti-pixel
 * packs, void columns and one-line values are fetched on first use and then reused, so the header
 * has to be complete before the entries are filled.
 */
#include "rcvparam/DataRemappingSheetBuilder.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSequenceEntries = CHWParamRcvGeneral::kPixelSeqEntries;
constexpr int kAntiPositions = CDataRemappingSheetBuilder::kPacks * CDataRemappingSheetBuilder::kEntriesPerPack;
constexpr int kVoidColumnBytes = 4096;
constexpr int kVoidColumnEntries = 2048;
// An entry keeps its position in the low 14 bits and uses the top two as marks: the last used
// entry of a segment gets 8000, and C000 when that segment also ends the sheet.
constexpr int kMarkSegmentEnd = 0x8000;
constexpr int kMarkSheetEnd = 0x4000;
constexpr int kPositionMask = 0x3FFF;

uint16_t ReadLe16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

} // namespace

CDataRemappingSheetBuilder::CDataRemappingSheetBuilder()
    : m_packs(kPacks)
{
    // Zeroed entries decode as column 0, row 0 and not void, so positions the parameter set leaves
    // unfilled still read as pixels.
    for (auto& pack : m_packs) {
        std::memset(&pack, 0, sizeof(pack));
        pack.head[0] = 0x83;
    }
}

CDataRemappingSheetBuilder::~CDataRemappingSheetBuilder() = default;

// Line directions 0 and 1 count as horizontal, 2 and 3 as vertical. With no parameters or another
// direction both tests fail, and InitTotalLength then yields an empty sheet.
bool CDataRemappingSheetBuilder::IsHorizontal() const
{
    return m_params && (m_params->GetLineDir() == 0 || m_params->GetLineDir() == 1);
}

bool CDataRemappingSheetBuilder::IsVertical() const
{
    return m_params && (m_params->GetLineDir() == 2 || m_params->GetLineDir() == 3);
}

// Returns null without parameters or outside the sequence, which lets callers treat null as the
// end of the data instead of checking the index themselves.
const SPixelSequence* CDataRemappingSheetBuilder::Sequence(int index) const
{
    return m_params && index >= 0 && index < kSequenceEntries ? m_params->GetPixelSequence(index) : nullptr;
}

void CDataRemappingSheetBuilder::CopyCustomSheet()
{
    if (!m_params)
        return;
    const uint8_t* src = m_params->customRemappingSheet.bytes;
    m_mode = src[SDataRemappingSheet::kModeOffset];
    // The stored header words are little-endian, whereas the entries are copied as raw bytes and
    // keep the high-byte-first order that WriteEntry uses.
    m_segmentLength = ReadLe16(src + SDataRemappingSheet::kSegmentLengthOffset);
    m_lastSegmentLength = ReadLe16(src + SDataRemappingSheet::kLastSegmentLengthOffset);
    m_maxWidth = ReadLe16(src + SDataRemappingSheet::kMaxWidthOffset);
    m_totalLength = ReadLe16(src + SDataRemappingSheet::kTotalLengthOffset);
    std::memcpy(m_data, src + SDataRemappingSheet::kDataOffset, kDataBytes);
    // The data area holds 2048 entries; a longer stated total would make
    // readers run past it.
    if (m_totalLength > kMaxEntries)
        m_totalLength = 0;
}

void CDataRemappingSheetBuilder::BuildFromScan()
{
    if (!m_params)
        return;
    InitHeader();
    // A sheet longer than the card's 2048 entries cannot be sent: it stays
    // empty, and the senders refuse an empty sheet.
    if (m_totalLength > kMaxEntries) {
        // Rerunning the three steps with a total of 0 gives segment length 1, last length 1 and
        // count 0, so no field still describes the rejected length.
        m_totalLength = 0;
        InitSegmentLength();
        InitLastSegmentLength();
        InitSegmentCount();
        return;
    }
    if (CanRemapFromScan())
        BuildValues();
    else
        FillIdentity();
}

// --- header ---------------------------------------------------------------

void CDataRemappingSheetBuilder::InitHeader()
{
    // The order matters: the segment length is cut from the total, the last length is the
    // remainder of both, and the count compares the two lengths.
    InitInterleave();
    InitMode();
    CheckFirstColumnScan();
    InitMaxWidth();
    InitTotalLength();
    InitSegmentLength();
    InitLastSegmentLength();
    InitSegmentCount();
}

void CDataRemappingSheetBuilder::InitInterleave()
{
    m_interleave = m_params && m_params->GetChipType() == 114 ? 40 : 16;
}

void CDataRemappingSheetBuilder::InitMode()
{
    // Replaces just the low two bits and keeps the rest of the mode byte. The value 2 later sends
    // BuildValues to the split build.
    if (IsHorizontal())
        m_mode = uint8_t((m_mode & ~0x03) | (m_params->GetSplitSegment() > 7 ? 2 : 0));
    else if (IsVertical())
        m_mode = uint8_t(m_mode & ~0x03);
}

// Compares the scan line of entries a fixed stride apart with that of entry 0. The flag starts at
// 1 and drops to 0 at the first difference, so running out of sequence entries leaves it at 1.
// RankColumn and RankRow size their groups by it.
void CDataRemappingSheetBuilder::CheckFirstColumnScan()
{
    if (!m_params)
        return;
    const int W = m_params->GetMoudleWidth();
    const int d = IsHorizontal() ? W : IsVertical() ? m_params->GetMoudleHeight() : 0;
    const SPixelSequence* first = Sequence(0);
    m_sameScanFlag = 1;
    for (int k = 1; k < W; ++k) {
        // The sequence ends at entry 16383: nothing beyond it is compared.
        const SPixelSequence* e = Sequence(k * d);
        if (!e || !first)
            break;
        if (e->line != first->line) {
            m_sameScanFlag = 0;
            break;
        }
    }
}

void CDataRemappingSheetBuilder::InitMaxWidth()
{
    if (m_params)
        m_maxWidth = m_params->GetMaxWidth();
}

// When a horizontal layout has at most 7 split segments and its scan count equals the module
// height, the length is one scan length per whole module: width 128, module width 32 and scan
// length 40 give 4 * 40 = 160. Other horizontal layouts and vertical ones use the width including
// void columns.
void CDataRemappingSheetBuilder::InitTotalLength()
{
    if (!m_params)
        return;
    const int widthWithVoid = m_params->GetMaxWidthByVoidCol(m_params->GetMaxWidth());
    long long total = 0;
    if (IsVertical()) {
        total = widthWithVoid;
    } else if (IsHorizontal()) {
        if (m_params->GetSplitSegment() <= 7 && m_params->GetScanMode() == m_params->GetMoudleHeight())
            total = (long long)m_params->GetOneScanLenExtra() *
                    (widthWithVoid / std::max<int>(m_params->GetMoudleWidth(), 1));
        else
            total = widthWithVoid;
    }
    m_totalLength = tq::SaturateTo<uint16_t>(total);
}

void CDataRemappingSheetBuilder::InitSegmentLength()
{
    int unit = m_params ? m_params->GetMoudleWidth() : 0;
    if (IsHorizontal() && m_params->GetSplitSegment() <= 7)
        unit += m_params->GetVoidPointCount();
    // The capacity is rounded down to whole modules so that no module straddles two segments:
    // capacity 1000 with unit 48 leaves room for 20 * 48 = 960. A unit or capacity of 0 means no
    // limit.
    const int room = unit > 0 && m_capacity > 0 ? (m_capacity / unit) * unit : 0;
    const int length = room > 0 ? std::min<int>(m_totalLength, room) : m_totalLength;
    // An empty sheet still gets length 1, which keeps later divisions by the segment length valid.
    m_segmentLength = uint16_t(length == 0 ? 1 : length);
}

// A total of 2000 in segments of 960 leaves 80 for the last one. An exact fit has remainder 0 and
// makes the last segment a full one.
void CDataRemappingSheetBuilder::InitLastSegmentLength()
{
    const int rest = m_segmentLength ? m_totalLength % m_segmentLength : 0;
    m_lastSegmentLength = uint16_t(rest == 0 ? m_segmentLength : rest);
}

void CDataRemappingSheetBuilder::InitSegmentCount()
{
    // Whole segments are counted first and a shorter last one is added: 2000 / 960 is 2, and the
    // remainder of 80 makes it 3.
    m_segmentCount = m_segmentLength ? m_totalLength / m_segmentLength : 0;
    if (m_lastSegmentLength != m_segmentLength)
        ++m_segmentCount;
}

int CDataRemappingSheetBuilder::SegmentLength(int s) const
{
    return s == m_segmentCount - 1 ? m_lastSegmentLength : m_segmentLength;
}

// --- computed or identity -------------------------------------------------

bool CDataRemappingSheetBuilder::CanRemapFromScan()
{
    if (!m_params)
        return false;
    // Vertical layouts, split ones and those whose scan count equals the module height can be
    // computed directly. The remaining horizontal ones must have no void points and pass the
    // interleave test. FillSegment asks this again, so the answer must not change during a build.
    if (!IsHorizontal())
        return true;
    if (m_params->GetSplitSegment() > 7 || m_params->GetMoudleHeight() == m_params->GetScanMode())
        return true;
    if (m_params->GetVoidPointCount() > 0)
        return false;
    return IsLineInterleaveUniform();
}

// Tests two things: the first module row lies on one scan line, and within the anti-pixel sequence
// positions that are one interleave apart share a row. With an interleave of 16, positions 3, 19
// and 35 must agree. Positions after the last whole group of 16 are not compared.
bool CDataRemappingSheetBuilder::IsLineInterleaveUniform()
{
    if (!m_params)
        return false;
    LoadAntiPixelSequence();
    const int L = m_params->GetOneScanLenExtra();
    if (m_interleave == 0)
        m_interleave = 16;
    const int g = m_interleave;
    const SPixelSequence* first = Sequence(0);
    for (int k = 1; k < m_params->GetMoudleWidth(); ++k) {
        const SPixelSequence* e = Sequence(k);
        if (!e)
            break;
        if (!first || e->line != first->line)
            return false;
    }
    for (int c = 0; c < g; ++c) {
        const int row = AntiEntry(c).y;
        for (int i = 1; i < L / g; ++i)
            if (AntiEntry(c + i * g).y != row)
                return false;
    }
    return true;
}

// --- anti-pixel sequence --------------------------------------------------

void CDataRemappingSheetBuilder::LoadAntiPixelSequence()
{
    // The packs are fetched once and reused while m_packsLoaded is set, so repeated calls cost
    // nothing.
    if (!m_params || m_packsLoaded)
        return;
    m_params->GetAntiPixelSequence(m_packs.data(), &m_packCount);
    m_packsLoaded = true;
}

CDataRemappingSheetBuilder::SAntiEntry CDataRemappingSheetBuilder::AntiEntry(int position) const
{
    // Positions outside the packs read as void entries on row 0, so callers need no bounds check
    // of their own.
    if (position < 0 || position >= kAntiPositions)
        return {true, 0, 0};
    const uint8_t* e = m_packs[size_t(position / kEntriesPerPack)].entries + 3 * (position % kEntriesPerPack);
    // Three bytes hold a two-bit tag, where 3 means void, then an 11-bit column and an 11-bit row.
    // Bytes 01 0A 05 give column (1 << 5) | 1 = 33 and row (2 << 8) | 5 = 517. A void entry keeps
    // its row, so it can still be matched to a line.
    return {(e[0] >> 6) == 3, ((e[0] & 0x3F) << 5) | (e[1] >> 3), ((e[1] & 0x07) << 8) | e[2]};
}

// Takes the row of position 0 as the line and searches one scan length for the last position on
// that row. Positions in between may belong to other rows, so users of the range must still
// compare the row.
void CDataRemappingSheetBuilder::GetFirstLineRange(int& line, int& last)
{
    LoadAntiPixelSequence();
    line = AntiEntry(0).y;
    last = 0;
    const int L = m_params ? m_params->GetOneScanLenExtra() : 0;
    for (int k = 0; k < L && k < kAntiPositions; ++k)
        if (AntiEntry(k).y == line)
            last = k;
}

// --- value list -----------------------------------------------------------

void CDataRemappingSheetBuilder::BuildValues()
{
    if (!m_params)
        return;
    // Places that a build does not reach stay kUnset and are skipped by the real-column step.
    std::vector<uint16_t> values(m_totalLength, kUnset);
    const int type = m_params->GetChipType();
    if (IsVertical())
        BuildVerticalValues(values);
    else if (IsHorizontal() && (m_mode & 0x03) == 2)
        BuildSplitValues(values);
    else if (IsHorizontal() && m_params->IsPWMChip() && type != 269 && type != 114)
        BuildInterleavedValues(values);
    else if (IsHorizontal())
        BuildLineValues(values);
    // This must come before FillSheet, which searches the list for real column numbers.
    ToRealColumns(values.data());
    FillSheet(values.data());
}

// Repeats the first line's entries once per module and shifts the columns by the module width:
// with width 32, column 5 of the second module becomes 37. Void entries take a place in the list
// too, which is why the step includes the void points.
void CDataRemappingSheetBuilder::BuildLineValues(std::vector<uint16_t>& values)
{
    int line = 0;
    int last = 0;
    GetFirstLineRange(line, last);
    const int W = m_params->GetMoudleWidth();
    const int step = W + m_params->GetVoidPointCount();
    const int modules = step ? int(values.size()) / step : 0;
    size_t n = 0;
    for (int j = 0; j < modules && n < values.size(); ++j) {
        for (int k = 0; k <= last && n < values.size(); ++k) {
            const SAntiEntry e = AntiEntry(k);
            if (e.y == line)
                values[n++] = e.isVoid ? kVoid : uint16_t(e.x + j * W);
        }
    }
}

void CDataRemappingSheetBuilder::BuildInterleavedValues(std::vector<uint16_t>& values)
{
    int line = 0;
    int last = 0;
    GetFirstLineRange(line, last);
    const int W = m_params->GetMoudleWidth();
    const int P = W + m_params->GetVoidPointCount();
    const int L = uint16_t(m_params->GetOneScanLenExtra());
    const int total = int(values.size());
    const int segments = m_params->GetSplitSegment();
    int n = segments == 0 ? total : total / segments;
    if (n == 0)
        n = 1;
    const int g = m_interleave > 0 ? m_interleave : 16;
    if (P == 0 || L == 0)
        return;
    // The last position to visit: all modules of the chain but the last in full, then the last one
    // up to its final entry on the line. If n holds no whole module this is negative and nothing
    // is collected.
    const int m = L * (n / P - 1) + last;

    // One module chain's values, class by class of the interleave.
    std::vector<uint16_t> collected;
    collected.reserve(size_t(n));
    // Positions are read with stride g: for 16 that is 0, 16, 32 and so on, then 1, 17, 33.
    // Position o lies in module o / L, so with L = 64 and W = 32 position 80 reads entry 16 and
    // adds 32 to its column.
    for (int c = 0; c < g && int(collected.size()) < n; ++c) {
        for (int o = c; o <= m && int(collected.size()) < n; o += g) {
            const SAntiEntry e = AntiEntry(o % L);
            if (e.y == line)
                collected.push_back(e.isVoid ? kVoid : uint16_t(W * (o / L) + e.x));
        }
    }

    size_t out = 0;
    for (int s = 0; s < m_segmentCount; ++s) {
        const int length = SegmentLength(s);
        for (int t = 0; t < length / n; ++t) {
            for (uint16_t v : collected) {
                if (out >= values.size())
                    return;
                // The collected chain is repeated along the segment, each copy moved on by the
                // columns of its whole modules and by the segment start. Void markers must not be
                // shifted, or they would turn into column numbers.
                values[out++] = v == kVoid ? kVoid : uint16_t(v + W * (n / P) * t + s * m_segmentLength);
            }
        }
    }
}

void CDataRemappingSheetBuilder::BuildSplitValues(std::vector<uint16_t>& values)
{
    AppendByModuleOrder(values, false);
}

void CDataRemappingSheetBuilder::BuildVerticalValues(std::vector<uint16_t>& values)
{
    AppendByModuleOrder(values, true);
}

void CDataRemappingSheetBuilder::AppendByModuleOrder(std::vector<uint16_t>& values, bool vertical)
{
    std::vector<int> order;
    GetModuleOrder(order, vertical);
    const int W = m_params->GetMoudleWidth();
    if (W == 0)
        return;
    size_t out = 0;
    for (int s = 0; s < m_segmentCount; ++s) {
        // c modules of segment s; a split line counts its segments in whole
        // modules, a vertical one in segment lengths.
        const int c = SegmentLength(s) / W;
        const int base = vertical ? s * m_segmentLength : W * s * c;
        // Takes one column from all modules of the segment before going to the next column. Width
        // 4, order 2, 0, 3, 1 and two modules give 2, 6, 0, 4, 3, 7, 1, 5, plus the base.
        for (int q = 0; q < W; ++q) {
            for (int t = 0; t < c; ++t) {
                if (out >= values.size())
                    return;
                values[out++] = uint16_t(base + order[size_t(q)] + t * W);
            }
        }
    }
}

// Entry q of the order is the module column or row that comes q-th in scan order, as found by the
// two rank searches.
void CDataRemappingSheetBuilder::GetModuleOrder(std::vector<int>& order, bool byRow)
{
    const int W = m_params ? m_params->GetMoudleWidth() : 0;
    order.assign(size_t(W), 0);
    for (int q = 0; q < W; ++q)
        order[size_t(q)] = byRow ? RankRow(q) : RankColumn(q);
}

namespace {

// The target scan line and rank of k among groups of b entries.
void RankTarget(int k, int b, int& line, int& rank)
{
    if (b == 0) {
        line = k;
        rank = 1;
        return;
    }
    line = k / b;
    rank = (k + 1) % b;
    if (rank == 0)
        rank = b;
}

} // namespace

int CDataRemappingSheetBuilder::RankColumn(int k)
{
    if (!m_params)
        return 0;
    const int W = m_params->GetMoudleWidth();
    int b = W;
    if (m_sameScanFlag)
        b = W / std::max<int>(m_params->GetScanMode(), 1);
    int line = 0;
    int rank = 0;
    RankTarget(k, b, line, rank);
    // The first row of the sequence, as far as the sequence reaches.
    const int count = std::min(W, kSequenceEntries);
    for (int i = 0; i < count; ++i) {
        const SPixelSequence* e = Sequence(i);
        if (!e || e->line != line)
            continue;
        int atMost = 0;
        for (int j = 0; j < count; ++j) {
            const SPixelSequence* other = Sequence(j);
            if (other && other->line == line && other->position <= e->position)
                ++atMost;
        }
        if (atMost == rank)
            return i;
    }
    return 0;
}

int CDataRemappingSheetBuilder::RankRow(int k)
{
    if (!m_params)
        return 0;
    const int W = m_params->GetMoudleWidth();
    const int H = m_params->GetMoudleHeight();
    const int scan = m_params->GetScanMode();
    // When the width does not divide evenly by the scan count there are no equal groups to rank
    // in. The anti-pixel packs are then walked in order, and the row of the k-th non-void entry in
    // column 0 is the answer, with k counted from 0.
    if (scan != 0 && W % scan != 0) {
        LoadAntiPixelSequence();
        const int lastPackLimit =
            (scan * m_params->GetVoidPointCount() + ((m_packs[size_t(std::max(m_packCount - 1, 0))].head[6] << 8) |
                                                     m_packs[size_t(std::max(m_packCount - 1, 0))].head[7])) %
            kEntriesPerPack;
        int found = 0;
        for (int pack = 0; pack < m_packCount && pack < kPacks; ++pack) {
            int entries = kEntriesPerPack;
            if (pack == m_packCount - 1) {
                if (lastPackLimit == 0)
                    break;
                entries = lastPackLimit;
            }
            for (int i = 0; i < entries; ++i) {
                const SAntiEntry e = AntiEntry(pack * kEntriesPerPack + i);
                if (e.isVoid || e.x != 0)
                    continue;
                if (found++ == k)
                    return e.y;
            }
        }
        return 0;
    }

    // A shared scan line makes one group of the whole width, the opposite of RankColumn, where the
    // same flag splits the width by the scan count.
    const int b = (m_sameScanFlag || scan == 0) ? W : W / scan;
    int line = 0;
    int rank = 0;
    RankTarget(k, b, line, rank);
    const auto matches = [&](const SPixelSequence* e) { return e && (e->line == line || b == W); };
    for (int r = 0; r < W; ++r) {
        const SPixelSequence* e = Sequence(r * H);
        if (!matches(e))
            continue;
        int atMost = 0;
        for (int j = 0; j < W; ++j) {
            const SPixelSequence* other = Sequence(j * H);
            if (matches(other) && other->position <= e->position)
                ++atMost;
        }
        if (atMost == rank)
            return r;
    }
    return 0;
}

// --- void columns and void points -----------------------------------------

const std::vector<uint8_t>& CDataRemappingSheetBuilder::VoidColumns()
{
    // An empty vector means not loaded yet. Without parameters the zeros are kept, and no column
    // counts as void.
    if (m_voidColumns.empty()) {
        m_voidColumns.assign(kVoidColumnBytes, 0);
        if (m_params)
            m_params->GetAntiVoidLineInfo(m_voidColumns.data(), kVoidColumnBytes);
    }
    return m_voidColumns;
}

bool CDataRemappingSheetBuilder::IsVoidColumn(int position)
{
    if (position < 0 || position >= kVoidColumnEntries)
        return false;
    // Each column has two bytes, and the top bit of the first one marks it void.
    return (VoidColumns()[size_t(2 * position)] & 0x80) != 0;
}

uint16_t CDataRemappingSheetBuilder::ToRealColumn(uint16_t value)
{
    // A value on a void column shows no real column; any other value moves
    // down by the void columns before it.
    if (value == kVoid)
        return kVoid;
    int result = value;
    // With void columns 3 and 5, value 4 becomes 3, value 5 becomes kVoid and value 7 becomes 5.
    for (int p = 0; p < m_totalLength && p <= value; ++p) {
        if (!IsVoidColumn(p))
            continue;
        if (p == value)
            return kVoid;
        --result;
    }
    return uint16_t(result);
}

void CDataRemappingSheetBuilder::ToRealColumns(uint16_t* values)
{
    if (!values || !m_params)
        return;
    // Only void columns move the values; positions the builds left unset
    // stay unset.
    bool anyVoid = false;
    // Looking for a void column first avoids the nested scan of ToRealColumn for each value when
    // there is nothing to move.
    for (int p = 0; p < m_totalLength && !anyVoid; ++p)
        anyVoid = IsVoidColumn(p);
    if (!anyVoid)
        return;
    for (int i = 0; i < m_totalLength; ++i)
        if (values[i] != kUnset)
            values[i] = ToRealColumn(values[i]);
}

// Both ends are included. A range that ends before it starts counts 0, and parts outside the void
// column table are ignored.
int CDataRemappingSheetBuilder::CountVoidColumns(int first, int last)
{
    if (last < first)
        return 0;
    int n = 0;
    for (int p = std::max(first, 0); p <= last && p < kVoidColumnEntries; ++p)
        if (IsVoidColumn(p))
            ++n;
    return n;
}

const std::vector<uint16_t>& CDataRemappingSheetBuilder::OneLineValues()
{
    // The list is sized by m_totalLength at the first call, so the header must be set up before
    // then.
    if (!m_oneLineLoaded) {
        m_oneLine.assign(m_totalLength, kUnset);
        if (m_params && m_totalLength > 0)
            m_params->GetOneLineAntiPixelSequence(m_oneLine.data(), m_totalLength);
        m_oneLineLoaded = true;
    }
    return m_oneLine;
}

int CDataRemappingSheetBuilder::CountVoidPoints(int first, int last)
{
    // Vertical layouts and those with 8 or more split segments count no void points, matching
    // InitSegmentLength, which leaves them out of the unit there.
    if (!m_params || IsVertical() || m_params->GetSplitSegment() >= 8)
        return 0;
    const std::vector<uint16_t>& values = OneLineValues();
    int n = 0;
    for (int i = std::max(first, 0); i <= last && i < int(values.size()); ++i)
        if (values[size_t(i)] == kVoid)
            ++n;
    return n;
}

// --- entries --------------------------------------------------------------

void CDataRemappingSheetBuilder::FillSheet(const uint16_t* values)
{
    if (!values)
        return;
    std::memset(m_data, 0, sizeof(m_data));
    // The cursor is the next real column to place. It runs on across segments, since a segment
    // with void places uses up fewer columns than its length.
    int cursor = 0;
    for (int s = 0; s < m_segmentCount; ++s) {
        const int start = s * m_segmentLength;
        FillSegment(values, start, start + SegmentLength(s) - 1, cursor);
    }
}

// Value i stands at place i and FillSegment reserves no void places here, so entry i simply holds
// i. Four entries in one segment come out as 0000, 0001, 0002, C003.
void CDataRemappingSheetBuilder::FillIdentity()
{
    std::vector<uint16_t> values(m_totalLength);
    for (int i = 0; i < m_totalLength; ++i)
        values[size_t(i)] = uint16_t(i);
    int cursor = 0;
    for (int s = 0; s < m_segmentCount; ++s) {
        const int start = s * m_segmentLength;
        FillSegment(values.data(), start, start + SegmentLength(s) - 1, cursor);
    }
}

// Writes one segment: the real columns first, then v void entries at its end. With start 0, end 7,
// cursor 0 and v = 2, entries 0 to 5 look up columns 0 to 5, entry 5 carries the segment mark,
// entries 6 and 7 are void, and the cursor leaves at 6.
void CDataRemappingSheetBuilder::FillSegment(const uint16_t* values, int start, int end, int& cursor)
{
    int v = CountVoidPoints(start, end);
    if (m_params)
        v += CountVoidColumns(cursor, cursor + (end - start) - v);
    // An identity sheet numbers all places in order, so none are held back as void.
    if (!CanRemapFromScan())
        v = 0;
    const int limit = cursor + (end - start) - v;
    for (int i = start; i <= end; ++i) {
        int entry = kVoid;
        if (cursor <= limit) {
            // The search covers the whole list, so the stored position counts from the start of
            // the sheet, not of the segment. A column that is not listed becomes a void entry.
            const int index = m_totalLength == 0 ? -1 : FindValue(values, cursor);
            entry = index < 0 ? kVoid : index;
            ++cursor;
        }
        // Clears the top two bits before the marks are set, so that the void value cannot be read
        // as a segment or sheet end.
        entry &= kPositionMask;
        if (i == end - v) {
            entry |= kMarkSegmentEnd;
            if (end == m_totalLength - 1)
                entry |= kMarkSheetEnd;
        }
        WriteEntry(uint16_t(entry), 2 * i);
    }
}

// Returns the first match, so a column listed twice uses its earlier place, and -1 when the column
// is absent.
int CDataRemappingSheetBuilder::FindValue(const uint16_t* values, int value) const
{
    if (!values)
        return 0;
    for (int i = 0; i < m_totalLength; ++i)
        if (values[i] == value)
            return i;
    return -1;
}

// The position is a byte offset, twice the entry index, and the high byte goes first: 8005 is
// stored as 80 05. Offsets outside the data area are ignored.
void CDataRemappingSheetBuilder::WriteEntry(uint16_t value, int position)
{
    if (position < 0 || position + 1 >= kDataBytes)
        return;
    m_data[position] = uint8_t(value >> 8);
    m_data[position + 1] = uint8_t(value);
}
