// Double-buffer scan tables and their timing.
#include "chipcalc/scan/ScanCaliculatorEx.h"

#include "chipcalc/scan/ScanTableImage.h"
#include "tqcommon/Assert.h"

#include <cmath>
#include <cstring>

using namespace tqscan;

namespace {

// Casting NaN or an out-of-range double to int is undefined, so those cases are settled before the
// cast: NaN gives 0, the rest the nearest limit.
int saturateInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

// Sum of the times of every record of a timed image.
double recordSum(const uint8_t* image)
{
    if (Mode(image) != 1)
        return 0;
    // The low five bits of byte 12 are the records per sub-frame, so 4 sub-frames of 3 give 12
    // records.
    const int records = SubFrameCount(image) * (image[12] & 0x1F);
    double sum = 0;
    for (int i = 0; i < records; ++i)
        sum += RecordTime(image, i);
    return sum;
}

// Prepares a scratch image for the timing methods. It has to run before InitTable, whose records
// it would wipe, and the 3 in byte 12 matches the three records InitTable writes per sub-frame.
void blankTimedImage(SScanTableEx& image)
{
    std::memset(&image, 0, sizeof image);
    image.bytes[0] = 0x80;
    image.bytes[9] = 1;
    image.bytes[12] = 3;
}

} // namespace

void CScanCaliculatorEx::InitTable(SScanTableEx* t, int subFrames, int grayBits, float unit)
{
    // A failed selection arrives as a null table, which the other overload ignores, leaving the
    // image unchanged.
    InitTable(t, SelectDoubleBufferTable(subFrames, grayBits), unit);
}

// Turns each table entry into three records, high, idle and low, with entry e at index 3 * e. The
// header's mode and records per sub-frame are not set here, so they must be in place already.
void CScanCaliculatorEx::InitTable(SScanTableEx* t, const SDoubleBufferTable* table, float unit)
{
    if (!t || !table || !table->entries || table->subFrames <= 0)
        return;
    // A table that would run past the image is not written at all.
    if (kRecordsStart + 12 * table->subFrames > kImageBytes)
        return;
    uint8_t* image = t->bytes;
    for (int e = 0; e < table->subFrames; ++e) {
        const SDoubleBufferEntry& entry = table->entries[e];
        // The product is formed in float and only then widened, so the stored time depends on
        // float rounding.
        PutRecord(image, 3 * e, entry.high, double(float(entry.highUnits) * unit));
        PutRecord(image, 3 * e + 1, 0, double(float(entry.idleUnits) * unit));
        PutRecord(image, 3 * e + 2, entry.low, double(float(entry.lowUnits) * unit));
    }
    // High byte first: 300 sub-frames are stored as 1 and 44.
    image[7] = uint8_t(table->subFrames >> 8);
    image[8] = uint8_t(table->subFrames);
    // Bytes 13 and 14 form a 16-bit value, set to 1 here, which GetMaxCardScanLen adds to the
    // first entry's time.
    if (Mode(image) == 1) {
        image[13] = 0;
        image[14] = 1;
    }
}

int CScanCaliculatorEx::GetFirstEntryTime(const SScanTableEx* t)
{
    if (!t) {
        tq::ReportAssert("pScanTable", "ScanCaliculatorEx", __LINE__);
        return 0;
    }
    if (Mode(t->bytes) != 1 || SubFrameCount(t->bytes) == 0)
        return 0;
    // Records 0 to 2 are the high, idle and low parts of the first sub-frame as InitTable lays
    // them out.
    return RecordTime(t->bytes, 0) + RecordTime(t->bytes, 1) + RecordTime(t->bytes, 2);
}

int CScanCaliculatorEx::CalOEFromTable(const SScanTableEx* t, int rate, int scan, float closeTime)
{
    if (!t) {
        tq::ReportAssert("pScanTable", "ScanCaliculatorEx", __LINE__);
        return 0;
    }
    const int count = SubFrameCount(t->bytes);
    if (Mode(t->bytes) != 1 || count == 0)
        return 0;
    // No rate, no frame to fill.
    if (rate <= 0)
        return 0;
    // The added 1 keeps the divisor positive when scan is 0; a negative scan ends in the test
    // below.
    const double divisor = double(scan) * count + 1;
    if (divisor <= 0)
        return 0;
    const double s = recordSum(t->bytes);
    // Takes the overhead, record times and close times off the frame period, shares the rest over
    // the divisor and converts to 8 ns units. If 650000 ns are left with scan 16 and 4 sub-frames,
    // that is 650000 / 65 * 0.125 = 1250. A frame too short for its records gives a negative
    // result.
    const double v = (1e9 / rate - m_overhead - scan * (8 * s + double(closeTime) * count)) / divisor * 0.125;
    return saturateInt(std::trunc(v));
}

int CScanCaliculatorEx::GetMaxCardScanLen(const SScanTableEx* t)
{
    if (!t)
        return GetFirstEntryTime(t);
    if (Mode(t->bytes) != 1)
        return GetFirstEntryTime(t);
    return GetFirstEntryTime(t) + ((t->bytes[13] << 8) | t->bytes[14]);
}

float CScanCaliculatorEx::HR_GetMaxBaseRefreshForMulti(int subFrames, int grayBits, float unit, float closeSteps,
                                                       int scan)
{
    const SDoubleBufferTable* table = SelectDoubleBufferTable(subFrames, grayBits);
    if (table)
        return HR_GetMaxBaseRefreshForMulti(table, unit, closeSteps, scan);
    // Same sum as the table overload with the record time left out. Both return a duration in ns,
    // not a rate.
    return (float(subFrames) + float(subFrames) * closeSteps) * 8.0f * float(scan) + m_overhead;
}

float CScanCaliculatorEx::HR_GetMaxBaseRefreshForMulti(const SDoubleBufferTable* table, float unit, float closeSteps,
                                                       int scan)
{
    SScanTableEx image;
    blankTimedImage(image);
    // Converts ns to whole 8 ns steps: 100 becomes 13, and a unit below 4 becomes 0, which leaves
    // the records without time.
    InitTable(&image, table, std::round(unit * 0.125f));
    const int subFrames = table ? table->subFrames : 0;
    const double e = 0.1 * recordSum(image.bytes);
    // With 4 sub-frames, a record sum of 1000, closeSteps 2 and scan 16 this is (4 + 100 + 8) * 8
    // * 16 = 14336 plus the overhead. A null table leaves the overhead alone.
    return float((subFrames + e + subFrames * double(closeSteps)) * 8 * scan + m_overhead);
}

float CScanCaliculatorEx::HR_GetMaxMinOE(int rate, int subFrames, int grayBits, float closeSteps, int scan, bool exact)
{
    const SDoubleBufferTable* table = SelectDoubleBufferTable(subFrames, grayBits);
    if (!table) {
        // Without a table no record time exists to divide by.
        return rate == 0 ? 8.0f : 0.0f;
    }
    return HR_GetMaxMinOE(table, rate, closeSteps, scan, exact);
}

float CScanCaliculatorEx::HR_GetMaxMinOE(const SDoubleBufferTable* table, int rate, float closeSteps, int scan,
                                         bool exact)
{
    if (rate == 0)
        return 8.0f;
    if (!table || table->subFrames <= 0)
        return 0.0f;
    SScanTableEx image;
    blankTimedImage(image);
    // With a unit of 1 the record sum is the table's total weight, which the result is divided by
    // to get the time of one unit.
    InitTable(&image, table, 1.0f);
    const long long s = (long long)recordSum(image.bytes);
    // Whole-number division: a sum of 1000 over 3 sub-frames counts as 333.
    const long long perSubFrame = s / table->subFrames;
    const double divisor = 2.0 * scan * table->subFrames + 1;
    // A table whose record time per sub-frame rounds to 0 leaves nothing to
    // divide by.
    if (perSubFrame == 0 || divisor <= 0)
        return 0.0f;
    const double g = std::trunc((1e9 / rate - m_overhead) / divisor);
    // With g 5000, closeSteps 2 and 100 units per sub-frame this is (10000 - 24) / 100 = 99.76.
    // The exact form returns that; the other cuts it to a multiple of 8, here 96.
    const double v = (2 * g - (8 + 8 * double(closeSteps))) / double(perSubFrame);
    if (exact)
        return float(v);
    return float(std::trunc(v * 0.125) * 8);
}

int CScanCaliculatorEx::CalOEByRefresh(float refresh, int scan, int subFrames)
{
    // Written as a negated comparison so that NaN is refused along with zero, negative and tiny
    // rates.
    if (!(refresh >= 0.0001f))
        return 0;
    const float divisor = 2.0f * float(scan) * float(subFrames) + 1.0f;
    if (!(divisor > 0.0f))
        return 0;
    const float t = (float(1e9 / double(refresh)) - m_overhead) / divisor;
    // A period shorter than the overhead gives 0, so the mask below only ever sees values from 0
    // up.
    if (!(t >= 0.0f))
        return 0;
    // Clearing the low three bits rounds down to a multiple of 8: 1003 becomes 1000.
    return saturateInt(std::trunc(double(t))) & ~7;
}
