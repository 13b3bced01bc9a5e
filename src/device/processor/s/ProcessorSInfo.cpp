#include "processor/s/ProcessorSInfo.h"

#include "processor/s/RcvLayoutSenderRecord.h"
#include "processor/s/ScDetectBack.h"

#include <tqcommon/Assert.h>
#include <tqcommon/ByteReader.h>
#include <tqcommon/ResultCodes.h>

#include <cstring>

namespace {

constexpr const char* kSourcePath = "Hw/Hw_m4T/HVNDevice/Processor/ProcessorS/ProcessorSInfo";

int32_t PortCountForType(int32_t typeCode)
{
    switch (typeCode) {
    case 7: case 10: case 11: case 12: case 23: case 47:
        return 4;
    case 18:
        return 6;
    case 103:
        return 1;
    default:
        return 2;
    }
}

uint16_t Bcd(uint8_t b) { return uint16_t((b >> 4) * 10 + (b & 0x0F)); }

int32_t Be24(const uint8_t* p) { return int32_t((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]); }

// Year, month, day-of-week, day, hour, minute, second from their reply bytes;
// a day of week of 7 is stored as 0.
void ReadTime(const uint8_t* r, int year, int month, int dow, int day, int hour, int minute, int second,
              uint16_t* out)
{
    out[0] = uint16_t(2000 + Bcd(r[year]));
    out[1] = Bcd(r[month]);
    out[2] = r[dow] == 7 ? 0 : r[dow];
    out[3] = Bcd(r[day]);
    out[4] = Bcd(r[hour]);
    out[5] = Bcd(r[minute]);
    out[6] = Bcd(r[second]);
    out[7] = 0;
}

// A port group holds y, height, x, width as little-endian 16-bit values.
void ReadPortArea(const uint8_t* group, int32_t* area)
{
    area[0] = tq::LoadU16LE(group + 4);
    area[1] = tq::LoadU16LE(group);
    area[2] = tq::LoadU16LE(group + 6);
    area[3] = tq::LoadU16LE(group + 2);
}

} // namespace

int32_t CProcessorSInfo::ParseDetectReply(const SScDetectBack* reply, SRcvLayoutSenderRecord* record)
{
    if (!reply) {
        tq::ReportAssert("pScDetectBack", kSourcePath, __LINE__);
        return hvn::E_NULL_ARG;
    }
    if (!record) {
        tq::ReportAssert("pRecord", kSourcePath, __LINE__);
        return hvn::E_NULL_ARG;
    }
    const uint8_t* r = reply->bytes;
    const int32_t id = record->id;
    std::memset(record, 0, sizeof(*record));
    record->id = id;

    static const int kFlagBytes[7] = {0x24, 0x8A, 0x3A, 0x72, 0x87, 0x59, 0x4D};
    for (int bit = 0; bit < 7; ++bit) {
        if (r[kFlagBytes[bit]] != 0)
            record->statusFlags |= 1u << bit;
    }
    record->typeCode = reply->GetTypeCode();
    record->modelVariant = r[0x27];
    record->versionMajor = r[0x02];
    record->versionMinor = r[0x03];
    record->armVersionMajor = r[0x70];
    record->armVersionMinor = r[0x71];
    record->portCount = PortCountForType(record->typeCode);
    for (int port = 0; port < 4; ++port)
        ReadPortArea(r + 4 + 8 * port, record->portAreas[port]);
    ReadPortArea(r + 0x161, record->portAreas[4]);
    ReadPortArea(r + 0x169, record->portAreas[5]);

    record->depthByte = r[0x74];
    record->depthKind = reply->GetDepthKind();
    record->brightness = r[0x25];
    record->level2 = r[0x26];
    record->brightnessLinear = r[0x28];
    record->value29 = r[0x29];
    record->portTimingFlag = r[0x2A];
    std::memcpy(record->bytes2B, r + 0x2B, 4);
    record->colourTemperature[0] = r[0x2F];
    record->colourTemperature[1] = r[0x30];
    record->value3B = r[0x3B];
    record->value3C = reply->GetValue3C();
    record->value40 = reply->GetValue40();
    record->value42 = reply->GetValue42();
    record->value44 = uint16_t(reply->GetValue44());
    record->value46 = uint16_t(reply->GetValue46());
    std::memcpy(record->bytes76, r + 0x76, 8);
    std::memcpy(record->bytes7E, r + 0x7E, 4);
    record->value85 = tq::LoadU16BE(r + 0x85);
    record->value83 = tq::LoadU16BE(r + 0x83);
    record->byte48 = r[0x48];
    ReadTime(r, 0x52, 0x53, 0x58, 0x54, 0x55, 0x56, 0x57, record->timeA);
    ReadTime(r, 0x5A, 0x5B, 0x60, 0x5C, 0x5D, 0x5E, 0x5F, record->timeB);
    record->byte64 = r[0x64];
    record->value67 = r[0x67];
    record->constantOne = reply->GetConstantOne();
    record->state75Low = reply->IsState75LowClear();
    record->state75Bit4Clear = uint8_t(reply->IsState75Bit4Clear());
    record->state75TopNot01 = uint8_t(reply->IsState75TopNot01());
    record->colourDepth = reply->GetColorDepth();
    record->byte88 = r[0x88];
    record->flashBase = Be24(r + 0xA2);
    record->flashSizeA = Be24(r + 0xA5);
    record->flashSizeB = tq::LoadU16BE(r + 0xA8);
    record->upgradeStageADone = (r[0xAA] >> 4) & 1;
    record->upgradeStageBDone = r[0xAA] & 1;
    record->byte38 = r[0x38];
    record->byte89 = r[0x89];
    std::memcpy(record->bytes49, r + 0x49, 4);
    std::memcpy(record->bytesBA, r + 0xBA, 8);
    std::memcpy(record->bytesAB, r + 0xAB, 5);
    std::memcpy(record->bytesC2, r + 0xC2, 2);
    record->buildNumber[0] = r[0xC4];
    record->buildNumber[1] = r[0xC5];
    std::memcpy(record->bytesC6, r + 0xC6, 10);
    std::memcpy(record->bytesD0, r + 0xD0, 12);
    record->byte4E = r[0x4E];
    std::memcpy(record->bytesB0, r + 0xB0, 3);
    // Reply bytes 0xDC-0xE4 go to area bytes 0, 2-9; area byte 1 stays 0.
    record->bytesDC[0] = r[0xDC];
    std::memcpy(record->bytesDC + 2, r + 0xDD, 8);
    std::memcpy(record->bytesE5, r + 0xE5, 8);
    std::memcpy(record->bytesED, r + 0xED, 14);
    std::memcpy(record->block100, r + 0x100, 64);
    if (record->typeCode == 2)
        std::memcpy(record->block100, r + 0x8C, 21);
    record->byte140 = r[0x140];
    std::memcpy(record->block141, r + 0x141, 32);
    std::memcpy(record->bytes68, r + 0x68, 8);
    record->bitBE3 = uint8_t(reply->GetBitBE3());
    record->byte171 = r[0x171];
    // The colour block is copied as the processor sends it.
    std::memcpy(&record->colourLevelA, r + 0x172, 4);
    std::memcpy(&record->colourLevelB, r + 0x176, 4);
    std::memcpy(record->colourBytes, r + 0x17A, 4);
    std::memcpy(&record->colourLevelC, r + 0x17E, 4);
    record->byte182Set = r[0x182] != 0 ? 1 : 0;
    std::memcpy(record->bytes183, r + 0x183, 15);
    std::memcpy(record->bytes192, r + 0x192, 4);
    record->bitBF0 = uint8_t(reply->GetBitBF0());
    return 0;
}
