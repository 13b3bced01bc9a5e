// The balanced gray-segment layout: piece counts per bit from the bit times,
// rebalanced between neighbours, placed in groups and spread so that no
// sub-frame shows a bit twice.
#include "chipcalc/scan/ScanCalculator.h"

#include "chipcalc/scan/GraySegLayout.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Balanced segment 8: lower-bit counts by remainder r (rows) and gray count 12-16.
const char* const kBalanced8[8][5] = {
    {"6:2", "-", "take 1; else 6:2 7:4 8:4", "8:4 9:4", "8:4 9:4 10:8"},
    {"-", "take 1; else 7:8", "take 2; else 7:4 8:4", "7:2 8:2 9:4", "7:2 8:2 9:4 10:8"},
    {"-", "take 2; else 6:4 7:4", "take 3; else 6:2 7:2 8:4", "8:2 9:4", "8:2 9:4 10:8"},
    {"-", "take 3; else 5:2 6:2 7:4", "take 4; else 7:2 8:4", "9:4", "9:4 10:8"},
    {"-", "take 4; else 6:2 7:4", "8:4", "7:2 8:2 9:4", "7:2 8:2 9:4 10:8"},
    {"5:2 6:4", "7:4", "7:2 8:2", "8:2 9:4", "8:2 9:4 10:8"},
    {"6:4", "6:2 7:2", "8:2", "9:4", "9:4 10:8"},
    {"5:2 6:2", "7:2", "-", "8:2 9:2", "8:2 9:2 10:8"},
};
// Balanced segment 16: lower-bit counts by remainder r (rows) and gray count 10-16.
const char* const kBalanced16[16][7] = {
    {"-", "-", "4:2 5:2 6:8", "6:2 7:8", "8:8", "8:4 9:4", "8:2 9:2 10:4"},
    {"-", "-", "5:2 6:8", "7:8", "7:4 8:4", "7:2 8:2 9:4", "9:2 10:4"},
    {"-", "-", "6:8", "6:4 7:4", "6:2 7:2 8:4", "8:2 9:4", "10:4"},
    {"-", "-", "5:4 6:4", "5:2 6:2 7:4", "7:2 8:4", "9:4", "9:2 10:2"},
    {"-", "-", "4:2 5:2 6:4", "6:2 7:4", "8:4", "8:2 9:2", "10:2"},
    {"-", "5:2", "5:2 6:4", "7:4", "7:2 8:2", "9:2", "-"},
    {"-", "-", "6:4", "6:2 7:2", "8:2", "-", "take 1; else 6:2 7:2 8:4 9:4 10:8"},
    {"-", "5:4", "5:2 6:2", "7:2", "-", "take 1; else 7:2 8:8 9:8", "take 2; else 7:2 8:4 9:4 10:8"},
    {"-", "4:2 5:2", "6:2", "-", "take 1; else 6:2 7:8 8:8", "take 2; else 8:8 9:8", "take 3; else 8:4 9:4 10:8"},
    {"-", "5:2", "-", "take 1; else 5:2 6:8 7:8", "take 2; else 7:8 8:8", "take 3; else 7:4 8:4 9:8", "take 4; else 7:2 8:2 9:4 10:8"},
    {"4:2", "-", "-", "take 2; else 6:8 7:8", "take 3; else 6:4 7:4 8:8", "take 4; else 6:2 7:2 8:4 9:8", "take 5; else 8:2 9:4 10:8"},
    {"-", "-", "-", "take 3; else 5:4 6:4 7:8", "take 4; else 5:2 6:2 7:4 8:8", "take 5; else 7:2 8:4 9:8", "take 6; else 9:4 10:8"},
    {"-", "-", "-", "take 4; else 4:2 5:2 6:4 7:8", "take 5; else 6:2 7:4 8:8", "take 6; else 8:4 9:8", "take 7; else 8:4 9:4 10:4"},
    {"-", "-", "-", "take 5; else 5:2 6:4 7:8", "take 6; else 7:4 8:8", "take 7; else 7:2 8:2 9:8", "take 8; else 7:2 8:2 9:4 10:4"},
    {"-", "-", "-", "take 6; else 6:4 7:8", "take 7; else 6:2 7:2 8:8", "take 8; else 8:2 9:8", "take 9; else 8:2 9:4 10:4"},
    {"-", "-", "-", "take 7; else 5:2 6:2 7:8", "take 8; else 7:2 8:8", "take 9; else 9:8", "9:4 10:4"},
};

// Piece counts are kept well inside int; a count this large is already
// hundreds of full rounds.
constexpr int kMaxCount = 1 << 24;

// The least number of pieces for one of the five top bits, where fromTop 0 is the highest bit and
// 4 the last valid column. Variant 0 with segment 8 gives 8, 4, 2, 1 and 1, the last raised from 8
// / 16 = 0. A variant outside 0 to 2 is pulled to the nearest row, unlike in the split builders,
// which refuse it.
int floorOf(int variant, int fromTop, int segment)
{
    static const int kDivisors[3][5] = {{1, 2, 4, 8, 16}, {1, 1, 2, 4, 8}, {1, 1, 1, 1, 2}};
    const int v = std::min(std::max(variant, 0), 2);
    return std::max(1, segment / kDivisors[v][fromTop]);
}

// Rounds halves away from zero into a count, saturating (NaN gives 0).
int roundCount(float q)
{
    if (std::isnan(q) || q <= 0.0f)
        return q <= -0.5f ? -1 : 0;
    if (q >= float(kMaxCount))
        return kMaxCount;
    return int(std::lround(q));
}

// Applies "b:c b:c" to the lower bits, after setting every lower bit to 1.
void applyCounts(int* counts, int lowerBits, const char* cell)
{
    // Ones go in first because a cell names just the bits that need more; an empty cell therefore
    // means one piece for each lower bit.
    for (int i = 0; i < lowerBits; ++i)
        counts[i] = 1;
    const char* p = cell;
    while (*p) {
        while (*p == ' ')
            ++p;
        // Parsing stops at the first thing that is not a number followed by a colon, so the loop
        // cannot stall on stray text.
        char* end = nullptr;
        const long bit = std::strtol(p, &end, 10);
        if (end == p || *end != ':')
            break;
        const long count = std::strtol(end + 1, &end, 10);
        if (bit >= 0 && bit < 16)
            counts[bit] = int(count);
        p = end;
    }
}

} // namespace

// Takes amount pieces from the five counts below index, highest first, without pushing one under
// floor. The spare pieces are added up beforehand, so a false return leaves counts unchanged. With
// floor 8 and counts 20, 8, 8, 8, 8 from the top, an amount of 4 leaves 16 in the first. The index
// limits keep all five reads inside the 16 counts.
bool CScanCalculator::TakeFromNeighbours(int* counts, int floor, int index, int amount)
{
    if (!counts || index < 5 || index > 16)
        return false;
    long long spare = 0;
    for (int i = index - 1; i >= index - 5; --i)
        spare += std::max(0, counts[i] - floor);
    if (spare < amount)
        return false;
    int left = amount;
    for (int i = index - 1; i >= index - 5 && left > 0; --i) {
        const int give = std::min(left, std::max(0, counts[i] - floor));
        counts[i] -= give;
        left -= give;
    }
    return true;
}

// Expects the five top counts to be set already, because for segments 8 and 16 their sum picks the
// table cell. With five gray bits or fewer there are no lower bits and nothing is written.
void CScanCalculator::BalancedLowerCounts(int segment, int grayCount, float shiftTime, float minOE, int* counts)
{
    const int lowerBits = grayCount - 5;
    if (lowerBits < 1)
        return;
    // For 11 to 16 gray bits each choice here keeps the lower total a multiple of 4: 13 bits give
    // 8 pieces when the bits are short and 12 when they are not. The factors 128, 512 and 1024 are
    // the doublings of minOE for bits 7, 9 and 10.
    if (segment == 4) {
        for (int i = 0; i < lowerBits; ++i)
            counts[i] = 1;
        switch (grayCount) {
        case 11: counts[4] = counts[5] = 2; break;
        case 12: counts[6] = 2; break;
        default: break;
        }
        if (grayCount >= 13) {
            const bool shortBits = minOE * 128.0f <= shiftTime;
            counts[6] = shortBits ? 1 : 2;
            counts[7] = shortBits ? 1 : 4;
        }
        if (grayCount == 14)
            counts[8] = 4;
        if (grayCount == 15) {
            const bool shortBits = minOE * 512.0f <= shiftTime;
            counts[8] = counts[9] = shortBits ? 2 : 4;
        }
        if (grayCount == 16) {
            const bool shortBits = minOE * 1024.0f <= shiftTime;
            counts[8] = shortBits ? 1 : 4;
            counts[9] = shortBits ? 1 : 4;
            counts[10] = shortBits ? 2 : 4;
        }
        return;
    }
    long long top = 0;
    for (int i = grayCount - 5; i < grayCount; ++i)
        top += counts[i];
    // The cell makes up for the remainder of the top bits. For segment 8, 13 bits and r = 1,
    // either one piece is taken from the top and eight ones are added, or bit 7 gets 8 pieces and
    // 15 are added; both ways the total is a multiple of 8.
    const int r = int(top % segment);
    const char* cell = "-";
    if (segment == 8 && grayCount >= 12)
        cell = kBalanced8[r][grayCount - 12];
    else if (segment == 16 && grayCount >= 10)
        cell = kBalanced16[r][grayCount - 10];
    // The segment-16, 11-bit, r = 3 cell gives every lower bit one piece and
    // leaves the top counts as step one made them.
    const std::string text(cell);
    if (text.compare(0, 5, "take ") == 0) {
        const int amount = std::atoi(text.c_str() + 5);
        // The segment itself is the floor, so a top bit that gives pieces keeps at least one full
        // round. If they cannot spare enough, the counts after "else" are used.
        if (TakeFromNeighbours(counts, segment, grayCount, amount)) {
            applyCounts(counts, lowerBits, "");
            return;
        }
        const size_t otherwise = text.find("else ");
        applyCounts(counts, lowerBits, otherwise == std::string::npos ? "" : text.c_str() + otherwise + 5);
        return;
    }
    applyCounts(counts, lowerBits, text == "-" ? "" : text.c_str());
}

// Counts are settled first and placed afterwards: top bits, then lower bits chosen from them, then
// evening out, then slots. The order matters because each stage reads the counts the one before it
// left.
bool CScanCalculator::BuildBalanced(int variant, int segment, int grayCount, float shiftTime, float minOE,
                                    SGraySegTable* table)
{
    if (segment == 1)
        return BuildSegment1(grayCount, table);
    if (segment == 2)
        return BuildSegment2(variant, grayCount, shiftTime, minOE, table);
    tqscan::StartLayout(table, grayCount);

    int counts[16] = {};
    // 1. The five top bits, from their share of the shift time.
    for (int j = 0; j < 5; ++j) {
        const int bit = grayCount - 1 - j;
        if (bit < 0)
            continue;
        const double product = std::ldexp(1.0, bit) * double(minOE);
        // The limit keeps the product finite before the division. A zero shift time then gives
        // infinity or NaN, which roundCount turns into the cap or 0.
        const double whole = std::trunc(std::min(std::max(product, -1e15), 1e15));
        const float q = float(whole) / shiftTime;
        const int v = roundCount(q);
        const int f = floorOf(variant, j, segment);
        int count = f;
        // Above the floor the share is rounded up, but an excess under 0.01 is ignored: 5.3 gives
        // 6 and 5.005 gives 5. A count at the cap is not raised further.
        if (v > f)
            count = (q - float(v) >= 0.01f && v < kMaxCount) ? v + 1 : v;
        counts[bit] = count;
    }
    // 2. The lower bits.
    BalancedLowerCounts(segment, grayCount, shiftTime, minOE, counts);
    // 3. Neighbours even out: a bit never shows fewer pieces than half of
    //    the bit below it while it has room.
    for (int pass = 0; pass < 15; ++pass) {
        // Pieces move up one at a time, so the total stays as the earlier steps made it. With
        // segment 16, counts of 4 and 4 become 6 and 2. Several passes are needed because a later
        // pair in the same pass can refill the lower bit of a pair already done. A count of 0 is
        // skipped, which keeps unused bits empty.
        for (int i = 14; i >= 0; --i) {
            int& upper = counts[i + 1];
            int& lower = counts[i];
            if (upper > 0 && upper < segment && 2 * lower > upper && lower > 1) {
                do {
                    ++upper;
                    --lower;
                } while (upper < segment && upper < 2 * lower && lower > 1);
            }
        }
    }
    PlaceBalanced(segment, grayCount, counts, table);
    return true;
}

void CScanCalculator::PlaceBalanced(int segment, int grayCount, const int* countsIn, SGraySegTable* table)
{
    TQ_ASSERT_MSG(segment >= 4, "segment >= 4");
    if (segment < 4 || segment > 16)
        return;
    // The copy is worn down to nothing during placement, while segCount keeps the full number of
    // pieces.
    int counts[16];
    std::memcpy(counts, countsIn, sizeof counts);
    // 4. Full rounds, then groups by levels; slot entries count pieces.
    for (int i = 0; i < 16; ++i) {
        SGraySegment& g = table->graySegment[i];
        g.segCount = counts[i];
        std::memset(g.bHasCurGray, 0, sizeof g.bHasCurGray);
    }
    for (int i = grayCount - 1; i >= 0; --i) {
        // Full rounds are flagged in the upper slots, from segment to 2 * segment - 1, with a 1
        // however many there are. For segment 8, a count of 21 sets slots 8 to 15 and leaves 5
        // pieces to place below them.
        if (counts[i] >= segment) {
            for (int j = segment; j < 2 * segment; ++j)
                table->graySegment[i].bHasCurGray[j] = 1;
        }
        counts[i] = counts[i] > 0 ? counts[i] % segment : 0;
    }
    int levels = 0;
    while ((1 << levels) < segment)
        ++levels;
    // The remainder of each bit is taken apart in powers of two, so 5 of 8 is a group of 4 and a
    // group of 1. Counter c numbers the groups, and its lowest level bits, reversed, give the
    // first slot. For remainders 4, 2, 1, 1 in segment 8 the slots are 0 2 4 6, then 1 5, then 3,
    // then 7.
    unsigned c = 0;
    for (int level = 1; level <= levels; ++level) {
        if (level > 1)
            c *= 2;
        const int size = segment >> level;
        const int stride = 1 << level;
        for (int i = grayCount - 1; i >= 0; --i) {
            if (counts[i] < size)
                continue;
            counts[i] -= size;
            unsigned s = 0;
            // Bits of c above the level are left out, so once a round is full the numbering starts
            // over on slots already used. That is how a slot entry can reach 2.
            for (int b = 0; b < level; ++b)
                if (c & (1u << b))
                    s |= 1u << (level - 1 - b);
            for (int n = 0; n < size; ++n) {
                const int index = int(s) + n * stride;
                TQ_ASSERT_MSG(index < segment, "index < segment");
                if (index < segment)
                    ++table->graySegment[i].bHasCurGray[index];
            }
            ++c;
        }
    }
    VerifyGraySegTable(table);

    auto slot = [table](int bit, int k) -> int& { return table->graySegment[bit].bHasCurGray[k]; };
    // 5. Exchange doubled pieces between two bits that each hold one slot
    //    twice, until nothing more moves.
    bool moved = true;
    for (int sweep = 0; moved && sweep < 4096; ++sweep) {
        moved = false;
        for (int i = 0; i < 16; ++i) {
            for (int k = 0; k < segment; ++k) {
                if (slot(i, k) < 2)
                    continue;
                for (int j = 0; j < 16; ++j) {
                    if (j == i)
                        continue;
                    for (int m = 0; m < segment; ++m) {
                        // The two bits trade places between slots k and m, so both the pieces of a
                        // bit and the load of a sub-frame stay the same. If one bit has 2 in slot
                        // 0 and the other 2 in slot 3, each ends with 1 in both.
                        if (slot(j, m) >= 2 && slot(i, m) == 0 && slot(j, k) == 0 && slot(i, k) > 0) {
                            --slot(i, k);
                            ++slot(i, m);
                            --slot(j, m);
                            ++slot(j, k);
                            moved = true;
                            if (slot(i, k) == 1)
                                break;
                            continue;
                        }
                        if (slot(j, m) < 2 && slot(i, k) == 1)
                            break;
                    }
                }
            }
        }
    }
    VerifyGraySegTable(table);
    // 6. Swap a doubled piece with a bit shown once.
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < segment; ++k) {
            if (slot(i, k) < 2)
                continue;
            bool swapped = false;
            for (int l = 0; l < 16 && !swapped; ++l) {
                // A bit with a single piece can sit in any slot without harm to its own spacing,
                // and the trade again keeps the load of both sub-frames.
                if (l == i || table->graySegment[l].segCount != 1)
                    continue;
                for (int m = 0; m < segment; ++m) {
                    if (slot(l, m) == 0)
                        continue;
                    if (slot(i, m) == 0) {
                        --slot(i, k);
                        ++slot(i, m);
                        --slot(l, m);
                        ++slot(l, k);
                        swapped = true;
                    }
                    // A bit shown once has one occupied slot, so the search ends there whether or
                    // not the swap was possible.
                    break;
                }
            }
        }
    }
    VerifyGraySegTable(table);
    // 7. Spread what is still doubled to free slots of the same bit.
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < segment; ++k) {
            // This comes last because it moves a piece without a partner and so changes the load
            // of sub-frames. A free slot is there to be found: the pieces below segment number
            // fewer than segment, so one doubled entry implies an empty one.
            while (slot(i, k) >= 2) {
                int free = -1;
                for (int x = 0; x < segment; ++x)
                    if (slot(i, x) == 0) {
                        free = x;
                        break;
                    }
                if (free < 0)
                    break;
                --slot(i, k);
                ++slot(i, free);
            }
        }
    }
    VerifyGraySegTable(table);
}
