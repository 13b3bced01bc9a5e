// Processor-level reply blocks: basic, simple, network, frame-sync, extra,
// port-group, regular extra and other information, the board list and the
// board-type port lists.
#include "processor/v/AnalyzeDetectInfo.h"

#include <cstring>
#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/VBasicFields.h"
#include "processor/v/VPortList.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ZeroPaddedBytes.h"

namespace {

using tq::ZeroPaddedBytes;

constexpr uint32_t kModelBase = 0x20000;
// Sizes the fixed blocks are read to; bytes past them are not looked at.
constexpr size_t kBasicSize = 256;
constexpr size_t kSimpleSize = 256;
constexpr size_t kNetSize = 77;
constexpr size_t kVSyncSize = 71;
constexpr size_t kExtraSize = 232;
constexpr size_t kOtherSize = 21;
constexpr int32_t kRegularExtraLength = 30;
constexpr uint32_t kPortGroupElement = 72;
constexpr int32_t kMaxPortGroups = 16;
constexpr int32_t kMaxBoardRecords = 128;

uint8_t Bit(uint32_t value, int bit) { return uint8_t((value >> bit) & 1); }

uint32_t BigEndian(const ZeroPaddedBytes& b, size_t at)
{
    return (uint32_t(b.U8(at)) << 24) | (uint32_t(b.U8(at + 1)) << 16) | (uint32_t(b.U8(at + 2)) << 8) |
           b.U8(at + 3);
}

// Bits of the capability word in the order of the basic record's feature bytes.
constexpr int kFeatureBits[24] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 25, -1, 17, 20, 22, 21, 23, 27, 31};
constexpr int kFeatureBits2[4] = {1, 3, 8, 9};

// Where the nine values of the basic record come from: byte (1) or 16-bit (2) fields.
struct SValueField {
    size_t offset;
    int width;
};
constexpr SValueField kBasicValues[9] = {{28, 1}, {29, 1}, {30, 2}, {32, 1}, {33, 1},
                                         {36, 2}, {40, 1}, {41, 1}, {42, 2}};
constexpr int kPortCountValue = vbasic::kValuePortCount;
constexpr uint32_t kDefaultPortCount = vbasic::kDefaultPortCount;

} // namespace

int32_t CAnalyzeDetectInfo::ParseBasicInfo(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x60, processor, reply, length, &record))
        return r;
    const ZeroPaddedBytes b = ZeroPaddedBytes(reply, size_t(length)).Limit(kBasicSize);
    SVBasicInfo v{};
    v.modelCode = kModelBase + b.U8(16);
    v.version1 = b.U8(18);
    v.version2 = b.U8(17);
    const uint16_t marks = b.U16LE(19);
    v.outputVideoMark = Bit(marks, 0);
    v.lastProcessorMark = Bit(marks, 4);
    const uint32_t caps = b.U32LE(23);
    for (int i = 0; i < 24; ++i)
        v.features[i] = kFeatureBits[i] < 0 ? 0 : Bit(caps, kFeatureBits[i]);
    const uint32_t caps2 = b.U32LE(52);
    for (int i = 0; i < 4; ++i)
        v.features2[i] = Bit(caps2, kFeatureBits2[i]);
    for (int i = 0; i < 9; ++i)
        v.values[i] = kBasicValues[i].width == 1 ? b.U8(kBasicValues[i].offset) : b.U16LE(kBasicValues[i].offset);
    if ((v.modelCode == 0x20002 || v.modelCode == 0x20003) && v.values[kPortCountValue] == 0)
        v.values[kPortCountValue] = kDefaultPortCount;
    v.portSpeedCode = b.U8(56);
    v.loginEnabled = Bit(b.U8(57), 0);
    b.Copy(58, v.userName, sizeof v.userName);
    b.Copy(90, v.password, sizeof v.password);
    b.Copy(106, v.name, sizeof v.name);
    b.Copy(170, v.bytes, sizeof v.bytes);
    v.value = b.U32LE(178);
    v.byte1 = b.U8(185);
    v.byte2 = b.U8(186);
    v.word1 = b.U16LE(187);
    v.word2 = b.U16LE(189);
    b.Copy(191, v.bytes2, sizeof v.bytes2);
    *record->GetProcessorBasicInfo() = v;
    return 0;
}

int32_t CAnalyzeDetectInfo::ParseSimpleInfo(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x65, processor, reply, length, &record))
        return r;
    const ZeroPaddedBytes b = ZeroPaddedBytes(reply, size_t(length)).Limit(kSimpleSize);
    SVSimpleInfo v{};
    v.modelCode = kModelBase + b.U8(16);
    v.word = b.U16LE(17);
    b.Copy(19, v.bytes, sizeof v.bytes);
    for (int i = 0; i < 3; ++i)
        v.values[i] = b.U8(34 + size_t(i));
    v.flag = Bit(b.U8(42), 0);
    b.Copy(43, v.userName, sizeof v.userName);
    b.Copy(75, v.password, sizeof v.password);
    b.Copy(91, v.name, sizeof v.name);
    v.flag2 = Bit(b.U8(155), 0);
    v.address = BigEndian(b, 156);
    v.mask = BigEndian(b, 160);
    v.gateway = BigEndian(b, 164);
    *record->GetSimpleInfo() = v;
    return 0;
}

int32_t CAnalyzeDetectInfo::ParseNetInfo(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x61, processor, reply, length, &record))
        return r;
    const ZeroPaddedBytes b = ZeroPaddedBytes(reply, size_t(length)).Limit(kNetSize);
    SVNetInfo v{};
    v.flag = Bit(b.U8(32), 0);
    v.address = BigEndian(b, 33);
    v.mask = BigEndian(b, 37);
    v.gateway = BigEndian(b, 41);
    v.port = b.U16LE(45);
    v.flag2 = Bit(b.U8(64), 0);
    v.address2 = BigEndian(b, 65);
    v.mask2 = BigEndian(b, 69);
    v.gateway2 = BigEndian(b, 73);
    *record->GetNetInfo() = v;
    return 0;
}

int32_t CAnalyzeDetectInfo::ParseVSyncInfo(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x66, processor, reply, length, &record))
        return r;
    const ZeroPaddedBytes b = ZeroPaddedBytes(reply, size_t(length)).Limit(kVSyncSize);
    SVSyncInfo v{};
    v.source = b.U8(32);
    v.values1[0] = b.U32LE(33);
    v.values1[1] = b.U32LE(37);
    v.flag = b.U8(41) != 0 ? 1 : 0;
    v.value2 = b.U16LE(45);
    for (int i = 0; i < 4; ++i)
        v.values3[i] = b.U8(47 + size_t(i));
    v.value4 = b.U8(51);
    v.value5 = b.U16LE(52);
    for (int i = 0; i < 4; ++i)
        v.values6[i] = b.U8(54 + size_t(i));
    const uint8_t widths = b.U8(43);
    v.frequency1 = (widths & 1) ? float(double(b.U32LE(60)) / 10000.0) : float(double(b.U16LE(58)) / 100.0);
    v.flag2 = b.U8(64) == 1 ? 1 : 0;
    v.frequency2 = (widths & 2) ? float(double(b.U32LE(67)) / 10000.0) : float(double(b.U16LE(65)) / 100.0);
    *record->GetVSyncInfo() = v;
    return 0;
}

int32_t CAnalyzeDetectInfo::ParseExtraInfo(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x6C, processor, reply, length, &record))
        return r;
    const ZeroPaddedBytes b = ZeroPaddedBytes(reply, size_t(length)).Limit(kExtraSize);
    SVExtraInfo v{};
    b.Copy(13, v.bytes, sizeof v.bytes);
    for (size_t i = 0; i < 10; ++i) {
        const ZeroPaddedBytes e = b.From(32 + 20 * i);
        SVExtraEntry& x = v.entries[i];
        x.byte0 = e.U8(0);
        x.byte1 = e.U8(1);
        x.words[0] = e.U16LE(4);
        x.words[1] = e.U16LE(6);
        x.words[2] = e.U16LE(8);
        x.values[0] = e.U32LE(12);
        x.values[1] = e.U32LE(16);
    }
    *record->GetExtraInfo() = v;
    return 0;
}

int32_t CAnalyzeDetectInfo::ParseRegularExtraInfo(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x6B, processor, reply, length, &record))
        return r;
    if (length != kRegularExtraLength)
        return E_FAIL;
    SVRegularExtraInfo& v = *record->GetRegularExtraInfo();
    v.vsyncBoardId = tq::LoadU16LE(reply + 24);
    v.values[0] = reply[26];
    v.values[1] = reply[27];
    v.values[2] = reply[28];
    v.vsyncInputIndex = reply[29];
    return 0;
}

int32_t CAnalyzeDetectInfo::ParsePortGroups(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x69, processor, reply, length, &record))
        return r;
    if (length <= kVBlockElements)
        return E_FAIL;
    const uint32_t elementSize = tq::LoadU32LE(reply + kVBlockElementSize);
    const uint16_t count = tq::LoadU16LE(reply + kVBlockCount);
    if (elementSize != kPortGroupElement || count < 1 || count > kMaxPortGroups)
        return E_FAIL;
    if (uint64_t(kVBlockElements) + uint64_t(count) * elementSize > uint64_t(length))
        return hvn::E_V_ELEMENT_SIZE;
    SVPortGroupRecord& v = *record->GetPortGroupInfo();
    v.enabled = reply[14] != 0 ? 1 : 0;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* e = reply + kVBlockElements + size_t(i) * elementSize;
        v.groups[i].number = tq::LoadU16LE(e);
        std::memcpy(v.groups[i].data, e + 8, sizeof v.groups[i].data);
    }
    return 0;
}

int32_t CAnalyzeDetectInfo::ParseOtherInfo(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x67, processor, reply, length, &record))
        return r;
    const ZeroPaddedBytes b = ZeroPaddedBytes(reply, size_t(length)).Limit(kOtherSize);
    SVOtherInfo& v = *record->GetProcessorOtherInfo();
    v.layoutFromProcessor = Bit(b.U8(12), 0);
    const uint8_t depth = b.U8(20);
    v.bitDepth = depth == 2 ? 12 : depth == 1 ? 10 : 8;
    return 0;
}

int32_t CAnalyzeDetectInfo::ParseBoardList(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0x62, processor, reply, length, &record))
        return r;
    const ZeroPaddedBytes block(reply, size_t(length));
    const uint32_t elementSize = block.U32LE(kVBlockElementSize);
    const uint8_t count = block.U8(kVBlockCount);
    if (count > 0 && count <= kMaxBoardRecords) {
        // The 6-byte records lie end to end whatever the element size; only
        // count x min(size, 6) bytes are taken, the rest reads as zero.
        const uint64_t taken = uint64_t(count) * (elementSize < 6 ? elementSize : 6);
        if (uint64_t(kVBlockElements) + taken > uint64_t(length))
            return hvn::E_V_ELEMENT_SIZE;
        std::vector<uint8_t> records(size_t(count) * CHwProcessorInfo::kBoardRecordSize, 0);
        std::memcpy(records.data(), reply + kVBlockElements, size_t(taken));
        record->SetBoardList(records.data(), count);
    }
    if (record->BoardListChanged())
        record->RebuildBoards();
    return 0;
}

int32_t CAnalyzeDetectInfo::ParseTypeLists(uint8_t code, uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(code, processor, reply, length, &record))
        return r;
    const uint8_t count = length > kVBlockCount ? reply[kVBlockCount] : 0;
    size_t at = kVBlockElements;
    int32_t result = 0;
    for (uint8_t i = 0; i < count; ++i) {
        if (at + 8 > size_t(length))
            return hvn::E_V_ELEMENT_SIZE;
        const uint8_t n = reply[at + 1];
        if (n == 0)
            return E_FAIL;
        if (at + 8 + 2 * size_t(n) > size_t(length))
            return hvn::E_V_ELEMENT_SIZE;
        SVPortListEntry entry;
        entry.boardType = reply[at];
        entry.count = n;
        entry.pairs = reply + at + 8;
        result = record->DeliverTypeList(entry);
        if (result < 0)
            return result;
        at += 8 + 2 * size_t(n);
    }
    return result;
}
