#include "processor/s/ProcessorSInfo.h"

#include "TQHVNDevice/RcvLayoutSenderRecord.h"
#include "processor/s/ScDetectBack.h"

#include <tqcommon/Assert.h>
#include <tqcommon/ByteReader.h>
#include <tqcommon/ResultCodes.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "processor/base/ModelNames.h"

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

CProcessorSInfo::CProcessorSInfo(const SDeviceLink& link, const uint8_t* detectData)
    : CProcessorInfo(link, detectData)
{
}

CProcessorSInfo::~CProcessorSInfo() = default;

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

// --- the record list ---------------------------------------------------------------

SRcvLayoutSenderRecord* CProcessorSInfo::GetInfo(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_records.size()))
        return nullptr;
    return m_records[static_cast<size_t>(index)].get();
}

SRcvLayoutSenderRecord* CProcessorSInfo::FindById(int32_t id)
{
    for (const auto& r : m_records) {
        if (r->id == id)
            return r.get();
    }
    return nullptr;
}

void CProcessorSInfo::AddRecord(SRcvLayoutSenderRecord* record)
{
    if (!record)
        return;
    std::unique_ptr<SRcvLayoutSenderRecord> owned(record);
    for (auto& r : m_records) {
        if (r->id == owned->id) {
            r = std::move(owned);
            return;
        }
    }
    m_records.push_back(std::move(owned));
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const auto& a, const auto& b) { return a->id < b->id; });
}

void CProcessorSInfo::ClearRecords()
{
    m_records.clear();
}

void CProcessorSInfo::RemoveRecord(int32_t id)
{
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [id](const auto& r) { return r->id == id; }),
                    m_records.end());
}

// --- base queries ----------------------------------------------------------------------

bool CProcessorSInfo::IsValidIndex(int32_t index)
{
    return GetInfo(index) != nullptr;
}

bool CProcessorSInfo::IsDeviceExist(int32_t id)
{
    return FindById(id) != nullptr;
}

uint8_t CProcessorSInfo::GetDeviceFlag(int32_t id)
{
    const SRcvLayoutSenderRecord* r = FindById(id);
    return r && r->bytesAB[4] == 1 ? 1 : 0;
}

int32_t CProcessorSInfo::GetDeviceCount()
{
    return static_cast<int32_t>(m_records.size());
}

int32_t CProcessorSInfo::GetPortCount(int32_t index, int32_t)
{
    const SRcvLayoutSenderRecord* r = GetInfo(index);
    return r ? r->portCount : 0;
}

int32_t CProcessorSInfo::GetPortCountById(int32_t id)
{
    const SRcvLayoutSenderRecord* r = FindById(id);
    return r ? r->portCount : 0;
}

int32_t CProcessorSInfo::GetIndexById(int32_t id)
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i]->id == id)
            return static_cast<int32_t>(i);
    }
    return 0;
}

int32_t CProcessorSInfo::GetIdByIndex(int32_t index)
{
    const SRcvLayoutSenderRecord* r = GetInfo(index);
    return r ? r->id : 0;
}

SPortArea CProcessorSInfo::GetPortArea(int32_t id, int32_t port)
{
    SPortArea area;
    const SRcvLayoutSenderRecord* r = FindById(id);
    if (!r || port < 0 || port > 5)
        return area;
    area.x = r->portAreas[port][0];
    area.y = r->portAreas[port][1];
    area.width = r->portAreas[port][2];
    area.height = r->portAreas[port][3];
    return area;
}

void CProcessorSInfo::GetPortRect(int32_t id, int32_t port, int32_t* left, int32_t* top, int32_t* right,
                                  int32_t* bottom)
{
    const SRcvLayoutSenderRecord* r = FindById(id);
    if (!r || port < 0 || port > 5)
        return;
    const int32_t x = r->portAreas[port][0];
    const int32_t y = r->portAreas[port][1];
    if (left)
        *left = x;
    if (top)
        *top = y;
    if (right)
        *right = x + r->portAreas[port][2];
    if (bottom)
        *bottom = y + r->portAreas[port][3];
}

double CProcessorSInfo::GetPortUsePercent(int32_t id, int32_t width, int32_t height)
{
    const SRcvLayoutSenderRecord* r = FindById(id);
    if (!r || width == 0 || height == 0)
        return 0.0;
    const int32_t depth = r->colourDepth;
    const double rowsByPixels = 655360.0 / width * 60 / 60;
    int64_t cycles = 0;
    if (r->portTimingFlag != 0) {
        cycles = int64_t(width) * 24 / (depth != 0 ? depth : 8) + 16;
    } else {
        int64_t l = 1542, h = 497, g = 3;
        if (depth == 10) {
            l = 1539; h = 372; g = 4;
        } else if (depth == 12) {
            l = 1541; h = 298; g = 5;
        }
        const int64_t q = width / h;
        const int64_t rest = width % h;
        cycles = l * q + (rest == 0 ? 16 : g * rest + 67);
    }
    if (cycles == 0)
        return 0.0;
    const double rowsByClock = 2083333.3333333333 / double(cycles);
    return height / std::min(rowsByPixels, rowsByClock);
}

void CProcessorSInfo::GetTypeName(int32_t, char* text, int32_t* length)
{
    GetProcessorModelName(static_cast<uint32_t>(m_typeCode), text, length);
}

namespace {

// A minor version part: two digits when nonzero, plain otherwise.
std::string MinorPart(int32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), v != 0 ? "%.2d" : "%d", v);
    return buf;
}

std::string VersionText(const SRcvLayoutSenderRecord& r)
{
    const int32_t build = r.buildNumber[0] * 256 + r.buildNumber[1];
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%d.%s ARM %d.%s(%d)", r.versionMajor, MinorPart(r.versionMinor).c_str(),
                  r.armVersionMajor, MinorPart(r.armVersionMinor).c_str(), build);
    return buf;
}

} // namespace

void CProcessorSInfo::GetTypeNameAndVersion(int32_t id, char* text, int32_t* length)
{
    if (!text || !length || *length <= 0)
        return;
    std::memset(text, 0, static_cast<size_t>(*length));
    const SRcvLayoutSenderRecord* r = FindById(id);
    if (!r)
        return;
    std::string out;
    char buf[96];
    switch (r->typeCode) {
    case 0: case 100: case 101: case 102:
        std::snprintf(buf, sizeof(buf), " %d.%d", r->versionMajor, r->versionMinor);
        out = std::string(GetSFamilyShortName(r->modelVariant)) + buf;
        break;
    default:
        if (const char* name = GetSFamilyDisplayName(r->typeCode)) {
            out = std::string(name) + VersionText(*r);
        } else {
            std::snprintf(buf, sizeof(buf), "Unknow Type %d.%d", r->versionMajor, r->versionMinor);
            out = buf;
        }
        break;
    }
    // A text longer than the buffer is cut so that its terminator fits.
    const size_t copied = std::min(out.size(), static_cast<size_t>(*length - 1));
    std::memcpy(text, out.data(), copied);
    text[copied] = '\0';
    *length = static_cast<int32_t>(out.size());
}

// --- S queries ------------------------------------------------------------------------

bool CProcessorSInfo::IsBrightnessLinear(int32_t id)
{
    const SRcvLayoutSenderRecord* r = FindById(id);
    return r && r->brightnessLinear != 0;
}

int32_t CProcessorSInfo::GetBrightness(int32_t id)
{
    const SRcvLayoutSenderRecord* r = FindById(id);
    return r ? r->brightness : 0;
}

float CProcessorSInfo::GetBrightnessPercent(int32_t id)
{
    const SRcvLayoutSenderRecord* r = FindById(id);
    if (!r)
        return 0.0f;
    float f = static_cast<float>(r->brightness) / 255.0f;
    if (r->brightnessLinear == 0)
        f = std::pow(f, 2.5f);
    return std::round(f * 100.0f);
}

bool CProcessorSInfo::HasColorTemperature(int32_t id)
{
    const SRcvLayoutSenderRecord* r = FindById(id);
    return r && (r->colourTemperature[0] != 0 || r->colourTemperature[1] != 0);
}

int32_t CProcessorSInfo::GetColorTemperature(int32_t id)
{
    const SRcvLayoutSenderRecord* r = FindById(id);
    if (!r)
        return 0;
    const uint8_t hi = r->colourTemperature[0];
    const uint8_t lo = r->colourTemperature[1];
    if ((hi == 0 && lo == 0) || (hi == 0xFF && lo == 0xFF))
        return 6500;
    return hi * 256 + lo;
}

void CProcessorSInfo::GetVersionInfo(SPrcSVersionInfo* out, int32_t id)
{
    if (!out)
        return;
    std::memset(out, 0, sizeof(*out));
    const SRcvLayoutSenderRecord* r = FindById(id);
    if (!r)
        return;
    out->typeCode = static_cast<uint8_t>(r->typeCode);
    out->armMajor = static_cast<uint8_t>(r->armVersionMajor);
    out->armMinor = static_cast<uint8_t>(r->armVersionMinor);
    // Build number: high byte first in the record, little-endian here.
    out->buildNumber[0] = r->buildNumber[1];
    out->buildNumber[1] = r->buildNumber[0];
    out->major = static_cast<uint8_t>(r->versionMajor);
    out->minor = static_cast<uint8_t>(r->versionMinor);
    out->extra[0] = r->bytesC6[1];
    out->extra[1] = r->bytesC6[2];
}

int32_t CProcessorSInfo::GetStatusBit4(int32_t id)
{
    const SRcvLayoutSenderRecord* r = FindById(id);
    return r ? static_cast<int32_t>((r->statusFlags >> 4) & 1) : 0;
}
