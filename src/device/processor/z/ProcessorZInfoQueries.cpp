// The record list of the Z information and the queries answered from it:
// ports, port rectangles, port load, picture values and flags.
#include "processor/z/ProcessorZInfo.h"

#include "TQHVNDevice/ZProcessorRecord.h"
#include "core/DeviceLink.h"

#include <tqcommon/Assert.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kSourcePath = "Hw/Hw_m4T/HVNDevice/Processor/ProcessorZ/ProcessorZInfo";

// Stands in for a missing record or a zero count in GetPortCount, so that method never answers 0.
// GetPortCountById does not use it and answers 0 for an unknown number.
constexpr int32_t kNoPortsReported = 2;
constexpr double kMaxInputRate = 240.0;
constexpr uint16_t kDefaultColourTemperature = 6500;

// Converts the signed number of the interface to the unsigned form the records are compared in, so
// a negative argument becomes a very large number instead of causing a mixed-sign comparison.
uint32_t Key(int32_t number) { return static_cast<uint32_t>(number); }

bool IsOneOf(uint32_t value, std::initializer_list<uint32_t> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

// Models that drive every port over two links and report each twice.
bool ReportsDualPorts(uint32_t typeCode) { return IsOneOf(typeCode, {35, 44, 59, 68}); }

// Models whose early firmware reports no port attributes: every port counts
// as usable below firmware 1.50.
bool HasEarlyAllPortsOnline(const SZProcessorRecord& r)
{
    if (!IsOneOf(r.typeCode, {8, 12, 21, 54}))
        return false;
    // The high byte is the major and the low byte the minor version, both plain binary. 0x0131
    // gives 1 * 100 + 49 = 149 and counts as early; 0x0132 gives 150 and does not.
    const uint16_t version = r.firmwareVersion;
    const int major = version >> 8;
    const int minor = version & 0xFF;
    return major * 100 + minor < 150;
}

// Bounds check for the fixed-size port tables. It has to pass before a port number is used as a
// subscript, and it also turns away negative ports.
bool IsPortIndex(int32_t port) { return port >= 0 && port < int32_t(kZPortCapacity); }

// A port the record describes: below its port count and inside its tables
// (a record handed in from elsewhere may claim more ports than they hold).
bool IsRecordPort(const SZProcessorRecord& r, int32_t port)
{
    return IsPortIndex(port) && port < int32_t(r.status.portCount);
}

bool PortAttributeBit(const SZProcessorRecord& r, int32_t port)
{
    return IsPortIndex(port) && (r.portMap.attributes[port] & 1u) != 0;
}

uint8_t FixedRateFlag(const SZProcessorRecord& r)
{
    // The 32-bit word is read whole and its top byte taken, so 0x01000000 gives 1 and the lower
    // three bytes have no influence.
    const uint32_t word = r.status.u32At33; // block bytes 33-36; the flag is byte 36
    return uint8_t(word >> 24);
}

// Never returns 0, which lets GetPortUsePercent divide by the result without a further check.
int32_t TableRate(const SZProcessorRecord& r)
{
    switch (r.status.frameRateIndex) {
    case 1: return 30;
    case 2: return 50;
    default: return 60;
    }
}

// A frame rate from a reply: anything that is not a finite, non-negative
// number counts as no rate.
double ReplyRate(float value)
{
    // An infinite rate would otherwise come out of GetMaxInputRate as its 240 Hz cap, and a
    // negative or NaN value has no meaning as a rate.
    const double v = value;
    return std::isfinite(v) && v >= 0.0 ? v : 0.0;
}

// Constants of the line cost in GetPortUsePercent: p is the number of pixels in a full group, r
// the cost of such a group, and q the cost per pixel of a last, partly filled group.
struct SPacking {
    int32_t p, q, r;
};

SPacking PackingFor(uint8_t bitDepthCode)
{
    switch (bitDepthCode) {
    case 1: return {372, 4, 1539};  // 10 bits
    case 2: return {298, 5, 1541};  // 12 bits
    default: return {497, 3, 1542}; // 8 bits
    }
}

} // namespace

CProcessorZInfo::CProcessorZInfo(const SDeviceLink& link, const uint8_t* detectData)
    : CProcessorInfo(link, detectData)
{
}

// Defined here and not in the header, because destroying the record list needs the complete record
// type, which the header only declares forward.
CProcessorZInfo::~CProcessorZInfo() = default;

// --- the record list ---------------------------------------------------------------

void CProcessorZInfo::SortRecords()
{
    // Order is by unsigned number, with an empty entry sorting as 0. GetInfo and GetIdByIndex work
    // on list positions, so each insertion that appends must sort again.
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const std::unique_ptr<SZProcessorRecord>& a, const std::unique_ptr<SZProcessorRecord>& b) {
                         const uint32_t na = a ? uint32_t(a->processorNumber) : 0;
                         const uint32_t nb = b ? uint32_t(b->processorNumber) : 0;
                         return na < nb;
                     });
}

void CProcessorZInfo::SetInfo(SZProcessorRecord* record)
{
    if (!record)
        return;
    const uint32_t number = record->processorNumber;
    for (auto& held : m_records) {
        if (held && held->processorNumber == number) {
            // Frees the old record, so a pointer obtained earlier from GetInfo or GetInfoById is
            // dead after this. The number is unchanged, so the order still holds and no sort is
            // needed.
            held.reset(record);
            return;
        }
    }
    m_records.emplace_back(record);
    SortRecords();
}

void CProcessorZInfo::AddRecord(SZProcessorRecord* record)
{
    if (!record)
        return;
    // Dropping the old holder of the number first keeps numbers unique, which the first-match
    // lookups rely on.
    RemoveRecordById(int32_t(uint32_t(record->processorNumber)));
    m_records.emplace_back(record);
    SortRecords();
}

void CProcessorZInfo::RemoveRecordById(int32_t number)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if (!*it) {
            tq::ReportAssert("pSender", kSourcePath, __LINE__);
            continue;
        }
        if ((*it)->processorNumber == Key(number)) {
            // Erasing invalidates the iterator, so the loop must end here. One removal is enough
            // because SetInfo and AddRecord keep one record per number.
            m_records.erase(it);
            return;
        }
    }
}

void CProcessorZInfo::ClearRecords() { m_records.clear(); }

// The pointer is borrowed: the list keeps ownership, and it stays valid only until that record is
// replaced, removed or cleared.
SZProcessorRecord* CProcessorZInfo::GetInfo(int32_t index)
{
    if (index < 0 || index >= int32_t(m_records.size()))
        return nullptr;
    return m_records[size_t(index)].get();
}

SZProcessorRecord* CProcessorZInfo::GetInfoById(int32_t number)
{
    for (auto& r : m_records) {
        if (r && r->processorNumber == Key(number))
            return r.get();
    }
    return nullptr;
}

// An unknown number gives 0, the same answer as for the first record, so a caller that must tell
// the two apart checks GetInfoById first, as GetPortArea does.
int32_t CProcessorZInfo::GetIndexById(int32_t number)
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i] && m_records[i]->processorNumber == Key(number))
            return int32_t(i);
    }
    return 0;
}

int32_t CProcessorZInfo::GetIdByIndex(int32_t index)
{
    const SZProcessorRecord* r = GetInfo(index);
    return r ? int32_t(uint32_t(r->processorNumber)) : 0;
}

// --- ports --------------------------------------------------------------------------

int32_t CProcessorZInfo::GetPortCount(int32_t index, int32_t flag)
{
    const SZProcessorRecord* r = GetInfo(index);
    if (!r)
        return kNoPortsReported;
    int32_t n = r->status.portCount;
    // With flag 0 the dual-reporting models count each port once, so 8 reported ports become 4.
    // Any other flag leaves the reported count.
    if (flag == 0 && ReportsDualPorts(r->typeCode))
        n >>= 1;
    return n != 0 ? n : kNoPortsReported;
}

int32_t CProcessorZInfo::GetPortCountById(int32_t number)
{
    const SZProcessorRecord* r = GetInfoById(number);
    return r ? int32_t(r->status.portCount) : 0;
}

bool CProcessorZInfo::IsPortOnline(int32_t index, int32_t port)
{
    // A port outside the record's port table is never online.
    if (!IsPortIndex(port))
        return false;
    // Comes before the record lookup, so with this sub type every port inside the table range is
    // online even when the index has no record.
    if (m_subType == 1)
        return true;
    const SZProcessorRecord* r = GetInfo(index);
    if (!r)
        return false;
    if (IsOneOf(r->typeCode, {100, 102, 103, 104}))
        return true;
    if (HasEarlyAllPortsOnline(*r))
        return true;
    return PortAttributeBit(*r, port);
}

// Decides from the record alone: unlike IsPortOnline it applies neither the sub type nor the list
// of always-online type codes.
bool CProcessorZInfo::IsPortOnlineById(int32_t number, int32_t port)
{
    if (!IsPortIndex(port))
        return false;
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r)
        return false;
    if (HasEarlyAllPortsOnline(*r))
        return true;
    return PortAttributeBit(*r, port);
}

SPortArea CProcessorZInfo::GetPortArea(int32_t number, int32_t port)
{
    SPortArea area;
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r)
        return area;
    // The second link of a dual-link port shows the first one's area, by
    // the port count of this processor's record (asked by its position: a
    // cascade's numbers need not be list positions).
    const int32_t c = GetPortCount(GetIndexById(number), 0);
    // On a type 35 record with 8 reported ports c is 4, so port 5 shows the area of port 1. The
    // subtraction happens once, and the check below catches whatever is still out of range.
    const int32_t p = port < c ? port : port - c;
    if (!IsRecordPort(*r, p))
        return area;
    const SZPortArea a = r->portAreas[p];
    area.x = a.x;
    area.y = a.y;
    area.width = a.width;
    area.height = a.height;
    return area;
}

void CProcessorZInfo::GetPortRect(int32_t number, int32_t port, int32_t* left, int32_t* top, int32_t* right,
                                  int32_t* bottom)
{
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r || !left || !top || !right || !bottom)
        return;
    // Folds by the full reported count, not the halved one GetPortArea uses: with 8 ports, port 5
    // stays 5 and port 9 becomes 1.
    const int32_t c = GetPortCountById(number);
    const int32_t p = port < c ? port : port - c;
    if (!IsRecordPort(*r, p))
        return;
    const SZPortArea a = r->portAreas[p];
    *left = a.x;
    *top = a.y;
    *right = int32_t(a.x) + a.width;
    *bottom = int32_t(a.y) + a.height;
}

// --- rates and port load ------------------------------------------------------------

double CProcessorZInfo::GetMaxInputRate(int32_t number)
{
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r)
        return 0.0;
    double best = 0.0;
    for (size_t i = 0; i < kZInputCapacity; ++i) {
        const SZInputRecord& in = r->inputs[i];
        const uint8_t status = in.status;
        if (status == 0)
            continue;
        best = std::max(best, ReplyRate(in.frameRate));
    }
    return std::min(best, kMaxInputRate);
}

int32_t CProcessorZInfo::GetTableRate(int32_t number)
{
    const SZProcessorRecord* r = GetInfoById(number);
    return r ? TableRate(*r) : 0;
}

// Returns the height divided by the number of lines the port can carry at this width and rate, so
// 1.0 means fully loaded; the value is not multiplied by 100 and may exceed 1.
double CProcessorZInfo::GetPortUsePercent(int32_t number, int32_t width, int32_t height)
{
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r)
        return 0.0;

    // The frame rate divides both limits below. The listed models with the fixed-rate flag take
    // the table rate; the others take the fastest live input and fall back to the table when no
    // input gives a usable rate, which avoids dividing by zero.
    double g;
    if (IsOneOf(r->typeCode, {35, 44, 46, 68}) && FixedRateFlag(*r) != 0) {
        g = TableRate(*r);
    } else {
        g = GetMaxInputRate(number);
        if (std::fabs(g) < 0.1)
            g = TableRate(*r);
    }

    // An empty (or negative) area uses nothing.
    if (width <= 0 || height <= 0)
        return 0.0;
    const SPacking pk = PackingFor(r->status.bitDepthCode);
    const int32_t rest = width % pk.p;
    // Cost of one line. At 8 bits a width of 512 is one full group plus 15 pixels: 1542 + 3 * 15 +
    // 67 = 1654. A width of 994 is exactly two groups: 3084 + 16 = 3100.
    const double c = double(pk.r) * (width / pk.p) + (rest != 0 ? double(pk.q) * rest + 67 : 16.0);
    const bool halving = (r->block13.u16At8 & 0xFFu) != 0;
    const double w = width;
    const double h = height;

    double l1;
    double l2;
    if (r->flags.a53 != 0 && (r->typeCode == 53 || r->typeCode == 62)) {
        // k ports share the link; a port map that gives no share (fewer than
        // four entries, or so many that the share is 0) carries no load.
        const int32_t quarter = r->portMap.count1 >> 2;
        if (quarter == 0)
            return 0.0;
        // Integer division: a count1 of 8 gives quarter 2 and k 2, while 24 gives quarter 6 and k
        // 0. Both limits that follow are k times those of the other branch.
        const int32_t k = 5 / quarter;
        if (k == 0)
            return 0.0;
        l1 = 1280.0 * k * 512.0 / w * 60.0 / g;
        if (halving)
            l1 /= 2.0;
        l2 = double(k) * 1000.0 * 1000.0 * 1000.0 * 99.0 / 100.0 / g * 0.125 / c;
    } else {
        l1 = 655360.0 / w * 60.0 / g;
        if (halving)
            l1 /= 2.0;
        l2 = 990000000.0 / g * 0.125 / c;
    }
    // The tighter limit decides. For 512 by 512 at 60 Hz and 8 bits without halving, l1 is 1280
    // and l2 about 1247, so the result is about 0.41.
    return h / std::min(l1, l2);
}

// --- picture values and flags --------------------------------------------------------

float CProcessorZInfo::GetBrightnessPercent(int32_t number)
{
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r)
        return 0.0f;
    const double level = r->picture.level;
    // A level that is not a finite, non-negative number of a sane size
    // counts as 0.
    if (!std::isfinite(level) || level < 0.0 || level > 1.0e6)
        return 0.0f;
    // The range check above keeps the rounded value well inside long long. A level of 0.8 gives
    // 80; only the low byte is kept, so results stay within 0 to 255.
    const long long percent = std::llround(level * 100.0);
    return float(uint8_t(percent & 0xFF));
}

bool CProcessorZInfo::IsColorTemperatureSet(int32_t number)
{
    const SZProcessorRecord* r = GetInfoById(number);
    return r && r->picture.colourTemperature != 0;
}

uint16_t CProcessorZInfo::GetColorTemperature(int32_t number)
{
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r)
        return 0;
    const uint16_t t = r->picture.colourTemperature;
    // Both 0 and 0xFFFF stand for no usable value and give 6500, whereas an unknown processor
    // number gives 0.
    return (t == 0 || t == 0xFFFF) ? kDefaultColourTemperature : t;
}

uint8_t CProcessorZInfo::GetFixedRateFlag(int32_t number)
{
    const SZProcessorRecord* r = GetInfoById(number);
    return r ? FixedRateFlag(*r) : 0;
}

uint8_t CProcessorZInfo::GetDeviceFlag(int32_t number)
{
    const SZProcessorRecord* r = GetInfoById(number);
    return r ? r->flags.a12 : 0;
}

uint8_t CProcessorZInfo::GetFeatureFlagA1(int32_t number)
{
    const SZProcessorRecord* r = GetInfoById(number);
    return r ? r->flags.a1 : 0;
}

uint8_t CProcessorZInfo::GetFeatureFlagA7(int32_t number)
{
    const SZProcessorRecord* r = GetInfoById(number);
    return r ? r->flags.a7 : 0;
}

uint8_t CProcessorZInfo::GetFeatureFlagA40(int32_t number)
{
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r)
        return 0;
    const uint64_t wordA = r->status.wordA;
    // The word is copied to 64 bits before the shift, since bit 40 lies beyond a 32-bit value; the
    // result is 0 or 1.
    return uint8_t((wordA >> 40) & 1u);
}
