// The S family's settings: each operation lays out its whole payload; the
// list commands go through SendToProcessors, the others to one target.
#include "processor/s/ProcessorSOP.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "manager/DeviceSetIO.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

namespace {

constexpr uint32_t kCmdRealtimeColor = 0x800B;
constexpr uint32_t kCmdShow = 0x8007;
constexpr uint32_t kCmdLock = 0x8006;
constexpr uint32_t kCmdOutputEnable = 0x8042;
constexpr uint8_t kScreenShow = 0x81;
constexpr uint8_t kScreenLock = 0x84;
constexpr int32_t kTableBytes = 96;
constexpr int32_t kTableFrameSize = 102;
constexpr int32_t kTable8067FrameSize = 1288;
constexpr int32_t kTableReadTimeoutMs = 200;

int32_t Rounded(double v) { return static_cast<int32_t>(std::round(v)); }

bool IsFraction(float f) { return std::isfinite(f) && f >= 0.0f && f <= 1.0f; }

uint8_t GammaOfFraction(double f) { return static_cast<uint8_t>(Rounded(std::pow(f, 0.4) * 255.0)); }
uint8_t GammaOfByte(uint8_t c) { return GammaOfFraction(c / 255.0); }

// An 0x99 setting frame of `total` bytes with its function code; fields are
// written by the caller from byte 7, then Seal adds the checksum.
std::vector<uint8_t> SettingFrame(int32_t total, uint8_t target, uint8_t function)
{
    std::vector<uint8_t> f(static_cast<size_t>(total), 0);
    f[0] = 0x99;
    f[1] = target;
    tq::StoreU16BE(f.data() + 2, static_cast<uint16_t>(total - 1));
    f[4] = function;
    return f;
}

void Seal(std::vector<uint8_t>& f)
{
    f.back() = CProcessorOP::CalcCheckSum(f.data(), static_cast<int32_t>(f.size()));
}

} // namespace

int32_t CProcessorSOP::SendByte(const int32_t* ids, int32_t count, uint32_t cmd, uint8_t value)
{
    return SendToProcessors(cmd, &value, 1, ids, count);
}

int32_t CProcessorSOP::ScreenCommand(int32_t id, uint32_t cmd, uint8_t kind, uint8_t value)
{
    const uint8_t payload[8] = {kind, 0x11, 0x22, 0x33, 0x44, value, TargetByte(id, 0xFF), 0};
    return SendSingle(id, cmd, payload, sizeof(payload));
}

int32_t CProcessorSOP::SetRealtimeBrightColorTemp(int32_t id, const SSRealtimeColor& p)
{
    if (!IsFraction(p.brightness))
        return hvn::E_VALUE_TOO_WIDE;
    uint8_t payload[14] = {0x80, 0x11, 0x22, 0x33, 0x44};
    if (p.gamma) {
        payload[5] = GammaOfFraction(p.brightness);
        payload[6] = GammaOfByte(p.red);
        payload[7] = GammaOfByte(p.green);
        payload[8] = GammaOfByte(p.blue);
    } else {
        payload[5] = static_cast<uint8_t>(Rounded(p.brightness * 255.0));
        payload[6] = p.red;
        payload[7] = p.green;
        payload[8] = p.blue;
    }
    payload[9] = 0xFF;
    tq::StoreU16BE(payload + 10, p.colourTemperature);
    payload[12] = TargetByte(id, 0xFF);
    return SendSingle(id, kCmdRealtimeColor, payload, sizeof(payload));
}

int32_t CProcessorSOP::SetScreenShowOnOrOff(int32_t id, uint8_t value)
{
    return ScreenCommand(id, kCmdShow, kScreenShow, value);
}

int32_t CProcessorSOP::SetScreenLocked(int32_t id, uint8_t value)
{
    return ScreenCommand(id, kCmdLock, kScreenLock, value);
}

int32_t CProcessorSOP::SetBanAllPortOutput(int32_t id, uint8_t value)
{
    const uint8_t payload[4] = {0x82, TargetByte(id, 0xFF), 0, value};
    return SendSingle(id, kCmdOutputEnable, payload, sizeof(payload));
}

int32_t CProcessorSOP::SetParam8065(const int32_t* ids, int32_t count, uint8_t v) { return SendByte(ids, count, 0x8065, v); }
int32_t CProcessorSOP::SetParam8048(const int32_t* ids, int32_t count, uint8_t v) { return SendByte(ids, count, 0x8048, v); }
int32_t CProcessorSOP::SetParam806C(const int32_t* ids, int32_t count, uint8_t v) { return SendByte(ids, count, 0x806C, v); }
int32_t CProcessorSOP::SetParam8037(const int32_t* ids, int32_t count, uint8_t v) { return SendByte(ids, count, 0x8037, v); }
int32_t CProcessorSOP::SetParam803E(const int32_t* ids, int32_t count, uint8_t v) { return SendByte(ids, count, 0x803E, v); }
int32_t CProcessorSOP::SetParam804E(const int32_t* ids, int32_t count, uint8_t v) { return SendByte(ids, count, 0x804E, v); }
int32_t CProcessorSOP::SetParam8023(const int32_t* ids, int32_t count, uint8_t v) { return SendByte(ids, count, 0x8023, v); }
int32_t CProcessorSOP::SetEnablePeriodBrightAdj(const int32_t* ids, int32_t count, uint8_t v) { return SendByte(ids, count, 0x8010, v); }

int32_t CProcessorSOP::SetSwitch8047(const int32_t* ids, int32_t count, uint8_t on)
{
    return SendByte(ids, count, 0x8047, on ? 3 : 0);
}

int32_t CProcessorSOP::SetSwitch8069(const int32_t* ids, int32_t count, uint8_t on)
{
    return SendByte(ids, count, 0x8069, on ? 2 : 1);
}

int32_t CProcessorSOP::SetName(int32_t id, const uint8_t* name)
{
    if (!name)
        return hvn::E_BAD_ARG;
    return SendToProcessors(0x8054, name, 21, &id, 1);
}

int32_t CProcessorSOP::SetParam8068(int32_t id, const uint8_t* record)
{
    if (!record)
        return hvn::E_BAD_ARG;
    return SendToProcessors(0x8068, record, 32, &id, 1);
}

int32_t CProcessorSOP::SetLayoutFromProcessor(int32_t id, uint8_t value)
{
    return SendToProcessors(0x8049, &value, 1, &id, 1);
}

int32_t CProcessorSOP::ResetFactory(int32_t id)
{
    return SendToProcessors(0x8060, nullptr, 0, &id, 1);
}

int32_t CProcessorSOP::SaveSettings(const int32_t* ids, int32_t count)
{
    return SendToProcessors(0x8033, nullptr, 0, ids, count);
}

int32_t CProcessorSOP::SetDMXParam(const int32_t* ids, int32_t count, const SSDmxParam& p)
{
    uint8_t payload[31] = {};
    for (int i = 0; i < 8; ++i) {
        if (p.switches[i])
            payload[0] = static_cast<uint8_t>(payload[0] | (1u << i));
    }
    std::memcpy(payload + 1, p.data, 30);
    return SendToProcessors(0x8066, payload, sizeof(payload), ids, count);
}

int32_t CProcessorSOP::SetIPAddr(const int32_t* ids, int32_t count, const SSIpAddr& p)
{
    uint8_t payload[15] = {p.mode, 0x8B, 0x23};
    tq::StoreU32BE(payload + 3, p.address);
    tq::StoreU32BE(payload + 7, p.value8);
    tq::StoreU32BE(payload + 11, p.value12);
    return SendToProcessors(0x804F, payload, sizeof(payload), ids, count);
}

int32_t CProcessorSOP::SetBrightness(const int32_t* ids, int32_t count, const SSBrightness& p)
{
    if (p.percent < 0 || p.percent > 100)
        return hvn::E_VALUE_TOO_WIDE;
    const uint8_t value = p.linear ? static_cast<uint8_t>(Rounded(p.percent * 255.0 / 100.0))
                                   : GammaOfFraction(p.percent / 100.0);
    return SendToProcessors(0x800A, &value, 1, ids, count);
}

int32_t CProcessorSOP::SetColorTemperature(const int32_t* ids, int32_t count, const SSColorTemperature& p)
{
    uint8_t payload[6];
    payload[0] = p.gamma ? GammaOfByte(p.red) : p.red;
    payload[1] = p.gamma ? GammaOfByte(p.green) : p.green;
    payload[2] = p.gamma ? GammaOfByte(p.blue) : p.blue;
    payload[3] = p.fourth;
    tq::StoreU16BE(payload + 4, p.colourTemperature);
    return SendToProcessors(0x8011, payload, sizeof(payload), ids, count);
}

int32_t CProcessorSOP::SetPictureAdjust(const int32_t* ids, int32_t count, const SSPictureAdjust& p)
{
    uint8_t payload[17];
    payload[0] = p.enable;
    uint32_t bits = 0;
    tq::StoreU32LE(payload + 1, static_cast<uint32_t>(p.valueA));
    std::memcpy(&bits, &p.levelA, 4);
    tq::StoreU32LE(payload + 5, bits);
    tq::StoreU32LE(payload + 9, static_cast<uint32_t>(p.valueB));
    std::memcpy(&bits, &p.levelB, 4);
    tq::StoreU32LE(payload + 13, bits);
    return SendToProcessors(0x8050, payload, sizeof(payload), ids, count);
}

// --- the 0x99 setting frames -------------------------------------------------------------

int32_t CProcessorSOP::SetRTCBeginTime(int32_t id, const SSRtcTime& p)
{
    auto bcd = [](int v) { return static_cast<uint8_t>((v / 10) * 16 + v % 10); };
    if (p.year % 2000 > 99 || p.month > 99 || p.day > 99 || p.hour > 99 || p.minute > 99 || p.second > 99)
        return hvn::E_VALUE_TOO_WIDE;
    std::vector<uint8_t> f = SettingFrame(15, TargetByte(id, 0xF0), 0x02);
    f[7] = bcd(p.year % 2000);
    f[8] = bcd(p.month);
    f[9] = bcd(p.day);
    f[10] = bcd(p.hour);
    f[11] = bcd(p.minute);
    f[12] = bcd(p.second);
    f[13] = p.dayOfWeek;
    Seal(f);
    return SendSingle(id, 0x8036, f.data(), int32_t(f.size()));
}

int32_t CProcessorSOP::SetTestMode(int32_t id, const SSTestMode& p)
{
    std::vector<uint8_t> f = SettingFrame(12, TargetByte(id, 0xF0), 0x03);
    f[7] = p.mode;
    f[8] = static_cast<uint8_t>(p.valueB);
    tq::StoreU16BE(f.data() + 9, p.valueA);
    Seal(f);
    return SendSingle(id, 0x8028, f.data(), int32_t(f.size()));
}

int32_t CProcessorSOP::SetParam8052(int32_t id, const SSParam8052& p)
{
    std::vector<uint8_t> f = SettingFrame(11, TargetByte(id, 0xF0), 0x06);
    tq::StoreU16LE(f.data() + 7, p.value);
    f[9] = p.byte;
    return SendSingle(id, 0x8052, f.data(), int32_t(f.size()));
}

int32_t CProcessorSOP::SetCameraCorrect(int32_t id, const uint8_t* record)
{
    if (!record)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> f = SettingFrame(36, TargetByte(id, 0xF0), 0x07);
    f[7] = record[0];
    std::memcpy(f.data() + 8, record + 2, 26);
    f[34] = record[28];
    return SendSingle(id, 0x8024, f.data(), int32_t(f.size()));
}

int32_t CProcessorSOP::SetParam806B(int32_t id, const uint8_t* record)
{
    if (!record)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> f = SettingFrame(28, TargetByte(id, 0xF0), 0x08);
    std::memcpy(f.data() + 7, record, 20);
    Seal(f);
    return SendSingle(id, 0x806B, f.data(), int32_t(f.size()));
}

int32_t CProcessorSOP::SetSeamColorEnable(int32_t id, const SSSeamColor& p)
{
    std::vector<uint8_t> f = SettingFrame(19, TargetByte(id, 0xF0), 0x61);
    f[7] = p.enable;
    tq::StoreU16BE(f.data() + 8, p.value2);
    tq::StoreU16BE(f.data() + 10, p.value4);
    tq::StoreU16LE(f.data() + 12, p.value8);
    f[14] = static_cast<uint8_t>(p.value10);
    tq::StoreU16LE(f.data() + 15, p.value12);
    f[17] = static_cast<uint8_t>(p.value14);
    Seal(f);
    return SendSingle(id, 0x8025, f.data(), int32_t(f.size()));
}

int32_t CProcessorSOP::SetSeamCrosshairsCoordinate(int32_t id, const SSSeamCrosshairs& p)
{
    std::vector<uint8_t> f = SettingFrame(22, TargetByte(id, 0xF0), 0x62);
    f[7] = p.enable;
    tq::StoreU16BE(f.data() + 8, p.value2);
    f[10] = p.byte4;
    for (int i = 0; i < 5; ++i)
        tq::StoreU16BE(f.data() + 11 + 2 * i, p.values[i]);
    Seal(f);
    return SendSingle(id, 0x8026, f.data(), int32_t(f.size()));
}

int32_t CProcessorSOP::SetPrcPortArea(int32_t id, const SSPortAreas& p)
{
    std::vector<uint8_t> f = SettingFrame(56, TargetByte(id, 0xF0), 0xA7);
    f[6] = 0xFF;
    for (int k = 0; k < 6; ++k) {
        uint8_t* at = f.data() + 7 + 8 * k;
        tq::StoreU16LE(at, p.ports[k].y);
        tq::StoreU16LE(at + 2, p.ports[k].height);
        tq::StoreU16LE(at + 4, p.ports[k].x);
        tq::StoreU16LE(at + 6, p.ports[k].width);
    }
    Seal(f);
    return SendSingle(id, 0x8005, f.data(), int32_t(f.size()));
}

int32_t CProcessorSOP::SetParam806A(int32_t id, uint8_t value)
{
    std::vector<uint8_t> f = SettingFrame(9, TargetByte(id, 0xF0), 0xA9);
    f[7] = value;
    Seal(f);
    return SendSingle(id, 0x806A, f.data(), int32_t(f.size()));
}

// --- table commands -----------------------------------------------------------------------

int32_t CProcessorSOP::SetPeriodBrightTable(int32_t id, const SSPeriodBrightTable& p)
{
    if (IsAllProcessors(id))
        return hvn::E_CHIP_UNSUPPORTED;
    const int32_t n = p.length < uint32_t(kTableBytes) ? int32_t(p.length) : kTableBytes;
    if (n > 0 && !p.pTable)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> f(kTableFrameSize, 0);
    f[0] = 0x9C;
    f[1] = TargetId(id, 0);
    tq::StoreU16BE(f.data() + 2, kTableFrameSize);
    f[4] = 1;
    f[5] = p.value;
    if (n > 0)
        std::memcpy(f.data() + 6, p.pTable, size_t(n));
    return SendSingle(id, 0x800E, f.data(), int32_t(f.size()));
}

int32_t CProcessorSOP::GetPeriodBrightTable(int32_t id, SSPeriodBrightTable* p)
{
    if (IsAllProcessors(id))
        return hvn::E_CHIP_UNSUPPORTED;
    if (!p || !m_pIO)
        return hvn::E_BAD_ARG;
    const int32_t n = p->length < uint32_t(kTableBytes) ? int32_t(p->length) : kTableBytes;
    if (n > 0 && !p->pTable)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> f(kTableFrameSize, 0);
    f[0] = 0x9C;
    f[1] = TargetId(id, 0);
    tq::StoreU16BE(f.data() + 2, kTableFrameSize);
    f[4] = 2;
    uint8_t reply[kTableFrameSize] = {};
    int32_t length = kTableFrameSize;
    const int32_t rc = m_pIO->QueryCmd(id, 0x800F, 0, 0, 0, f.data(), int32_t(f.size()), kTableReadTimeoutMs,
                                       reply, &length);
    if (rc < 0)
        return rc;
    if (length < 6 + n)
        return hvn::E_MALFORMED; // the record keeps what it held
    p->enabled = reply[4] == 1 ? 1 : 0;
    p->value = reply[5];
    if (n > 0)
        std::memcpy(p->pTable, reply + 6, size_t(n));
    return rc;
}

int32_t CProcessorSOP::SetTable8067(int32_t id, uint8_t value, const SSTable8067& table)
{
    if (IsAllProcessors(id))
        return hvn::E_CHIP_UNSUPPORTED;
    std::vector<uint8_t> f(kTable8067FrameSize, 0);
    f[0] = 0x9E;
    f[1] = TargetId(id, 0);
    f[2] = value;
    tq::StoreU16BE(f.data() + 3, kTable8067FrameSize);
    f[6] = table.byte0;
    for (int i = 0; i < 640; ++i)
        tq::StoreU16BE(f.data() + 7 + 2 * i, table.entries[i]);
    Seal(f);
    return SendSingle(id, 0x8067, f.data(), int32_t(f.size()));
}
