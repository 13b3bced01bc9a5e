/*
 * Feeds the shared request builder and parser with an 87-field table and adds a per-card
 * adjustment of the decoded record. BuildDetectPack has to succeed before ParseReply on the same
 * object, because the base decodes a reply by the selection that the build stored. AdjustRecord
 * then runs on every stored record: it first zeroes the part that the type or the named length
 * rules out, then rewrites the type code by version. It sees only decoded bytes, so a byte that
 * was not requested counts as 0 in its tests.
 */
#include "rcvpacket/QuickDetectMan.h"

#include "tqcommon/ResultCodes.h"

#include <cstring>

namespace {

// Fields of the information record: id, address and length as the card reads
// them, place and length as the record keeps them. Field 22 keeps only its
// first byte; field 68 is kept at bytes 74-77.
constexpr SQuickDetectField kFields[CQuickDetectMan::kFieldCount] = {
    {0, 0, 1, 0, 1},       {1, 1, 3, 1, 3},       {2, 4, 2, 4, 2},       {3, 6, 2, 6, 2},
    {4, 8, 2, 8, 2},       {5, 10, 5, 10, 5},     {6, 17, 8, 17, 8},     {7, 27, 2, 27, 2},
    {8, 29, 1, 29, 1},     {9, 30, 8, 30, 8},     {10, 38, 8, 38, 8},    {11, 46, 4, 46, 4},
    {12, 50, 12, 50, 12},  {13, 62, 2, 62, 2},    {14, 64, 1, 64, 1},    {15, 65, 1, 65, 1},
    {16, 66, 4, 66, 4},    {17, 70, 1, 70, 1},    {18, 71, 1, 71, 1},    {19, 72, 1, 72, 1},
    {20, 80, 1, 80, 1},    {21, 81, 1, 81, 1},    {22, 82, 2, 82, 1},    {23, 84, 2, 84, 2},
    {24, 86, 1, 86, 1},    {25, 87, 2, 87, 2},    {26, 89, 4, 89, 4},    {27, 93, 1, 93, 1},
    {28, 94, 1, 94, 1},    {29, 95, 1, 95, 1},    {30, 96, 2, 96, 2},    {31, 98, 4, 98, 4},
    {32, 102, 7, 102, 7},  {33, 109, 2, 109, 2},  {34, 111, 1, 111, 1},  {35, 112, 1, 112, 1},
    {36, 114, 1, 114, 1},  {37, 115, 1, 115, 1},  {38, 116, 1, 116, 1},  {39, 117, 1, 117, 1},
    {40, 118, 1, 118, 1},  {41, 119, 1, 119, 1},  {42, 120, 2, 120, 2},  {43, 122, 3, 122, 3},
    {44, 125, 1, 125, 1},  {45, 126, 1, 126, 1},  {46, 127, 1, 127, 1},  {47, 128, 1, 128, 1},
    {48, 129, 1, 129, 1},  {49, 130, 1, 130, 1},  {50, 131, 2, 131, 2},  {51, 133, 1, 133, 1},
    {52, 134, 1, 134, 1},  {53, 135, 20, 135, 20}, {54, 155, 1, 155, 1}, {55, 156, 1, 156, 1},
    {56, 157, 3, 157, 3},  {57, 160, 1, 160, 1},  {58, 161, 1, 161, 1},  {59, 162, 1, 162, 1},
    {60, 163, 8, 163, 8},  {61, 171, 3, 171, 3},  {62, 174, 2, 174, 2},  {63, 176, 2, 176, 2},
    {64, 178, 2, 178, 2},  {65, 180, 1, 180, 1},  {66, 181, 2, 181, 2},  {67, 183, 2, 183, 2},
    {68, 185, 4, 74, 4},   {69, 189, 16, 189, 16}, {70, 205, 2, 205, 2}, {71, 207, 2, 207, 2},
    {72, 209, 2, 209, 2},  {73, 211, 2, 211, 2},  {74, 213, 2, 213, 2},  {75, 215, 2, 215, 2},
    {76, 217, 2, 217, 2},  {77, 219, 18, 219, 18}, {78, 237, 2, 237, 2}, {79, 239, 2, 239, 2},
    {80, 241, 6, 241, 6},  {81, 247, 4, 247, 4},  {82, 251, 4, 251, 4},  {83, 255, 1, 255, 1},
    {84, 256, 20, 256, 20}, {85, 276, 48, 276, 48}, {86, 324, 48, 324, 48},
};

// Bytes of the record the adjustment reads.
constexpr size_t kRecord = RCV_DETECT_DATA_SIZE;
constexpr size_t kFlags = 0;            // bit 2: the valid length stands at kValidLength
constexpr uint8_t kFlagHasLength = 0x04;
constexpr size_t kType = 1;
constexpr size_t kTypeDetail = 2;       // two type detail bytes
constexpr size_t kValidLength = 62;     // big-endian
constexpr size_t kVersionMajor = 109;
constexpr size_t kVersionMinor = 110;
constexpr size_t kOptionFlags = 125;    // bit 0 tested for type 136
constexpr size_t kFeatureFlags = 133;   // bit 3 tested for type 4

// Types whose record is complete as read when it names no valid length.
bool KeepsWholeRecord(uint8_t type)
{
    // Types 4, 5, 6 and 16 are absent because AdjustRecord settles them before it asks here.
    static const uint8_t kTypes[] = {0, 1, 2, 3, 7, 8, 11, 12, 14, 15, 49, 50, 54, 55, 56, 60, 61, 67, 70, 75, 76};
    for (uint8_t t : kTypes) {
        if (t == type)
            return true;
    }
    return false;
}

void ZeroFrom(uint8_t* r, size_t from)
{
    // Without this test a start beyond 372 would make the unsigned subtraction wrap to a huge
    // length.
    if (from < kRecord)
        std::memset(r + from, 0, kRecord - from);
}

// Zeroes from the valid length the record names (nothing when it names 372
// or more).
void ClearFromValidLength(uint8_t* r)
{
    // Bytes 62 and 63 holding 1 and 44 name 300, so bytes 300 to 371 are zeroed. A small length
    // also clears the type and version bytes that AdjustRecord reads afterwards.
    ZeroFrom(r, size_t(r[kValidLength]) * 256 + r[kValidLength + 1]);
}

bool HasValidLength(const uint8_t* r)
{
    return (r[kFlags] & kFlagHasLength) != 0;
}

} // namespace

CQuickDetectMan::CQuickDetectMan(IDeviceInfo* deviceInfo) : CQuickDetectManBase(deviceInfo, kFields, kFieldCount)
{
}

bool CQuickDetectMan::BuildDetectPack(uint8_t* pack, int32_t* length, const int32_t* ids, int32_t count)
{
    int32_t n = 0;
    // No tail is asked for, since this request ends with its address list. Three requested bytes
    // give a length of 8 + 2 * 3 = 14.
    if (!BuildRequest(pack, length, false, ids, count, 0, n))
        return false;
    *length = 8 + 2 * n;
    return true;
}

int32_t CQuickDetectMan::ParseReply(const uint8_t* reply, int32_t replyLength, SRcvDetectData* records,
                                    int32_t* count)
{
    // One code serves all three checks, so a caller cannot tell a short reply from a bad head.
    const SReplyCodes codes{hvn::E_QUICK_DETECT_BAD, hvn::E_QUICK_DETECT_BAD, hvn::E_QUICK_DETECT_BAD};
    // The records are plain 372-byte blocks, stored one after the other.
    return ParseRecords(reply, replyLength, reinterpret_cast<uint8_t*>(records), kRecord, count, codes,
                        AdjustRecord);
}

void CQuickDetectMan::AdjustRecord(uint8_t* r)
{
    // A reference into the record: assigning to it changes the stored type, while `t` keeps the
    // type as read for the branches below.
    uint8_t& type = r[kType];
    const uint8_t t = type;
    // This case must come before the plain type 4 case. Without a named length the record stays
    // whole, in line with type 7 in KeepsWholeRecord.
    if ((r[kFeatureFlags] & 0x08) != 0 && t == 4) {
        type = 7;
        if (HasValidLength(r))
            ClearFromValidLength(r);
    } else if (t == 4) {
        // This detail pair is tested ahead of the length flag, so bytes 0-133 stay even when the
        // record names a length.
        if (r[kTypeDetail] == 13 && (r[kTypeDetail + 1] == 19 || r[kTypeDetail + 1] == 20))
            ZeroFrom(r, 134);
        else if (HasValidLength(r))
            ClearFromValidLength(r);
        else
            ZeroFrom(r, 102);
    } else if (HasValidLength(r)) {
        ClearFromValidLength(r);
    } else if (t == 5 || t == 6 || t == 16) {
        // The cut at 102 also clears the version bytes 109 and 110, so the version rules below do
        // not apply to such a record.
        ZeroFrom(r, 102);
    } else if (!KeepsWholeRecord(t)) {
        // The cut at 130 spares the version bytes and byte 125, which the rule for type 136 still
        // needs.
        ZeroFrom(r, 130);
    }

    // Read again, because the step above may have turned the type into 7 or cleared it.
    const uint8_t u = type;
    // Version 2.95 and 3.0 count as new, 2.94 does not.
    const bool newVersion = r[kVersionMajor] > 2 || (r[kVersionMajor] == 2 && r[kVersionMinor] >= 95);
    if (newVersion) {
        // Both rules test `u`, so a type 136 that becomes 8 is not carried on to 33.
        if (u == 8)
            type = 33;
        else if (u == 136 && (r[kOptionFlags] & 0x01) == 0)
            type = 8;
    }
    // Independent of the version limit: a major number other than 0 is enough, for example type 4
    // with details 9 and 50 becomes 8.
    if (u == 4 && r[kVersionMajor] != 0 && r[kTypeDetail] == 9
        && (r[kTypeDetail + 1] == 50 || r[kTypeDetail + 1] == 52))
        type = 8;
}
