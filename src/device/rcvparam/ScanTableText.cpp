// Reader of the scan-table text file and the bounded field writers of the
// scan-table record.
#include "rcvparam/ScanTableText.h"

#include <cstring>
#include <string>

namespace scantext {
namespace {

uint8_t* Bytes(SScanTable& table) { return reinterpret_cast<uint8_t*>(&table); }
const uint8_t* Bytes(const SScanTable& table) { return reinterpret_cast<const uint8_t*>(&table); }

// Position of a group's two bytes: groups 0-31 in the first half, the
// others from the start of the second half.
size_t GroupPos(int index)
{
    return index < kClearedGroups ? kGroupsPos + 2 * size_t(index)
                                  : kSecondHalfPos + 2 * size_t(index - kClearedGroups);
}

// A decimal integer as a C "%d" conversion reads it: leading white space,
// an optional sign and at least one digit. Large values saturate.
bool ParseInt(const std::string& text, size_t& pos, int& value)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    size_t p = pos;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    if (p >= text.size() || text[p] < '0' || text[p] > '9')
        return false;
    long long v = 0;
    constexpr long long kLimit = 0x7FFFFFFFLL;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
        v = v * 10 + (text[p] - '0');
        if (v > kLimit)
            v = kLimit;
        ++p;
    }
    value = int(negative ? -v : v);
    pos = p;
    return true;
}

// "%d,%d": the numbers read (0, 1 or 2).
int ParsePair(const std::string& text, int& a, int& b)
{
    size_t pos = 0;
    if (!ParseInt(text, pos, a))
        return 0;
    if (pos >= text.size() || text[pos] != ',')
        return 1;
    ++pos;
    return ParseInt(text, pos, b) ? 2 : 1;
}

enum class ESection { None, Field, Switch, Scan };

} // namespace

void ClearScanTable(SScanTable& table)
{
    uint8_t* b = Bytes(table);
    std::memset(b, 0, kSwitchBitPos);
    b[kSwitchBitPos] = 0;
    b[kReservedPos] = 0;
    b[kGroupCountPos] = 0;
    std::memset(b + kGroupsPos, 0, kSecondHalfPos - kGroupsPos);
}

void SetStep(SScanTable& table, int index, int bit, uint32_t duration)
{
    if (index < 0 || index >= kMaxSteps)
        return;
    if (duration > kMaxDuration)
        duration = kMaxDuration;
    uint8_t* p = Bytes(table) + kStepBytes * size_t(index);
    p[0] = uint8_t(bit);
    p[1] = uint8_t(duration >> 16);
    p[2] = uint8_t(duration >> 8);
    p[3] = uint8_t(duration);
}

void SetGroup(SScanTable& table, int index, int first, int last)
{
    if (index < 0 || index >= kMaxGroups)
        return;
    uint8_t* p = Bytes(table) + GroupPos(index);
    p[0] = uint8_t(first);
    p[1] = uint8_t(last);
}

void SetOrder(SScanTable& table, int index, int row)
{
    if (index < 0 || index >= kMaxOrderEntries || row < 0 || row > kMaxRow)
        return;
    Bytes(table)[kOrderPos + size_t(index)] = uint8_t(row);
}

int StepBit(const SScanTable& table, int index)
{
    if (index < 0 || index >= kMaxSteps)
        return 0;
    return Bytes(table)[kStepBytes * size_t(index)];
}

uint32_t StepDuration(const SScanTable& table, int index)
{
    if (index < 0 || index >= kMaxSteps)
        return 0;
    const uint8_t* p = Bytes(table) + kStepBytes * size_t(index);
    return uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

int GroupFirst(const SScanTable& table, int index)
{
    if (index < 0 || index >= kMaxGroups)
        return 0;
    return Bytes(table)[GroupPos(index)];
}

int GroupLast(const SScanTable& table, int index)
{
    if (index < 0 || index >= kMaxGroups)
        return 0;
    return Bytes(table)[GroupPos(index) + 1];
}

void ReadScanTableText(const uint8_t* data, size_t size, SScanTable& table)
{
    if (!data)
        size = 0;
    if (size > kMaxFileBytes)
        size = kMaxFileBytes;
    uint8_t* bytes = Bytes(table);
    ESection section = ESection::None;
    int steps = 0;
    uint32_t lastDuration = 0;
    bool groupCountRead = false;
    int groups = 0;
    int scans = 0;

    size_t pos = 0;
    bool more = pos < size;
    while (more) {
        size_t end = pos;
        while (end < size && data[end] != '\n')
            ++end;
        size_t lineEnd = end;
        if (lineEnd > pos && data[lineEnd - 1] == '\r')
            --lineEnd;
        std::string line(reinterpret_cast<const char*>(data + pos), lineEnd - pos);
        more = end < size && end + 1 < size;
        pos = end + 1;
        if (line.size() > kMaxLineChars) {
            line.resize(kMaxLineChars);
            more = false;
        }
        if (line == "Field" || line == "Switch" || line == "Scan") {
            section = line == "Field" ? ESection::Field : line == "Switch" ? ESection::Switch : ESection::Scan;
            continue;
        }
        if (section == ESection::None)
            continue;
        std::string text;
        for (char c : line) {
            if (c != ' ')
                text.push_back(c);
        }
        if (text.empty())
            continue;
        if (text == "Field" || text == "Switch" || text == "Scan") {
            section = text == "Field" ? ESection::Field : text == "Switch" ? ESection::Switch : ESection::Scan;
            continue;
        }
        int a = 0;
        int b = 0;
        const int read = ParsePair(text, a, b);
        if (read == 0)
            continue;
        switch (section) {
        case ESection::Field:
            if (read == 2)
                lastDuration = uint32_t(b) & 0xFFFFFF;
            SetStep(table, steps, a & 0xFF, lastDuration);
            ++steps;
            break;
        case ESection::Switch:
            if (!groupCountRead) {
                bytes[kGroupCountPos] = uint8_t(a);
                groupCountRead = true;
            } else if (read == 2 && !(a == 0 && b == 0)) {
                SetGroup(table, groups, a, b);
                ++groups;
            }
            break;
        case ESection::Scan:
            SetOrder(table, scans, a);
            ++scans;
            break;
        case ESection::None:
            break;
        }
    }

    for (int i = steps; i < kMaxSteps; ++i)
        SetStep(table, i, 0, 0);
    for (int i = groups; i < kClearedGroups; ++i)
        SetGroup(table, i, 0, 0);
    if (scans > 0) {
        bytes[kScanCountPos] = uint8_t(scans);
    } else {
        const int previous = bytes[kScanCountPos] < kMaxOrderEntries ? bytes[kScanCountPos] : kMaxOrderEntries;
        std::memset(bytes + kOrderPos, 0, size_t(previous));
        bytes[kScanCountPos] = 0;
    }
}

} // namespace scantext
