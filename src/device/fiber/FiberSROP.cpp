#include "fiber/FiberSROP.h"

#include "TQHVNDevice/ResultCodes.h"
#include "fiber/FiberReply.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "rcvpacket/FiberPack.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <cstring>
#include <memory>

namespace {

constexpr uint8_t kKindFlash = 6;
constexpr uint8_t kKindInfo = 7;
constexpr uint8_t kKindCommand9 = 9;
constexpr int32_t kEraseStepMs = 300;
constexpr int32_t kPageGapMs = 15;
constexpr int32_t kCloseWaitMs = 16000;
constexpr int32_t kCloseStepMs = 200;

using OwnedPack = std::unique_ptr<uint8_t[]>;

} // namespace

CFiberSROP::CFiberSROP(IProcessorOP*, CDeviceInfo*, CDeviceSetIO* path) : CFiberSROP(path, nullptr) {}

CFiberSROP::CFiberSROP(CDeviceSetIO* path, COperationTable* table) : m_pIO(path), m_launcher(table) {}

CFiberSROP::~CFiberSROP() { m_launcher.Join(); }

int32_t CFiberSROP::GetConverterInfo(int32_t target, uint16_t port, SFiberQuery* query)
{
    if (!query || !query->pInfo)
        return hvn::E_BAD_ARG;
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    int32_t length = 0;
    uint8_t* raw = nullptr;
    int32_t result = BuildFiberPack(&length, &raw, kKindInfo, query->selectorA, 0, 0, 0, query->selectorB,
                                    query->selectorC, nullptr);
    if (result != 0)
        return result;
    OwnedPack pack(raw);
    std::vector<uint8_t> reply(kReplySize, 0);
    int32_t replyLength = kReplySize;
    result = m_pIO->QueryCmd(target, kCmdQuery, 0, port, 0, pack.get(), length, kQueryTimeoutMs, reply.data(),
                             &replyLength);
    if (result != 0)
        return result;
    if (reply[kFiberInfoKindOffset] != kFiberInfoKind)
        return E_FAIL;
    ParseFiberSRInfo(reply.data(), reply.size(), *query->pInfo);
    return result;
}

int32_t CFiberSROP::SendCommand9(int32_t target, uint8_t port, const SFiberQuery* query)
{
    if (!query)
        return hvn::E_BAD_ARG;
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    int32_t length = 0;
    uint8_t* raw = nullptr;
    const int32_t result = BuildFiberPack(&length, &raw, kKindCommand9, query->selectorA, 0, 0, 0,
                                          query->selectorB, query->selectorC, nullptr);
    if (result != 0)
        return result;
    OwnedPack pack(raw);
    return m_pIO->SendCmd(target, kCmdSend, 0, port, 2, pack.get(), length);
}

int32_t CFiberSROP::PrepareUpgrade(int32_t target, const SFiberPatternParam* param)
{
    if (!param || (param->portCount > 0 && !param->pPorts))
        return hvn::E_BAD_ARG;
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    int32_t length = 0;
    uint8_t* raw = nullptr;
    int32_t result = BuildFiberPack(&length, &raw, param->kind, 0, 0, 0, 0, param->selectorB, param->selectorC,
                                    FiberPreparationPattern(param->kind));
    if (result != 0)
        return result;
    OwnedPack pack(raw);
    bool anyFailed = false;
    for (int32_t i = 0; i < param->portCount; ++i) {
        result = m_pIO->SendCmd(target, kCmdSend, 0, uint8_t(param->pPorts[i]), 2, pack.get(), length);
        if (result != 0)
            anyFailed = true;
    }
    return anyFailed ? E_FAIL : result;
}

int32_t CFiberSROP::CheckUpgrade(const SUpgradeFiber& param, bool multi)
{
    if (param.length > kMaxImageLength || (param.length > 0 && !param.pData))
        return hvn::E_BAD_ARG;
    if (param.portCount < 0 || (param.portCount > 0 && !param.pPorts) || (!multi && param.portCount < 1))
        return hvn::E_BAD_ARG;
    const uint64_t sectors = (uint64_t(param.length) + 65535) / 65536;
    if (sectors > 0 && (param.flashBase >> 16) + sectors - 1 > 0xFFFF)
        return hvn::E_BAD_ARG; // the erase address is 16 bits
    if (param.length > 0 && uint64_t(param.flashBase) + (uint64_t(param.length) + 255) / 256 * 256 - 1 > 0xFFFFFFFFull)
        return hvn::E_BAD_ARG; // page addresses are 32 bits
    return 0;
}

int32_t CFiberSROP::UpgradeFirmware(uint32_t target, SUpgradeFiber& param)
{
    const int32_t check = CheckUpgrade(param, false);
    if (check != 0)
        return check;
    return m_launcher.Launch(kOpFirmware, param.pProgress != nullptr,
                             [this, target, &param] { return RunUpgrade(target, param); });
}

int32_t CFiberSROP::UpgradeFirmwareMulti(uint32_t target, SUpgradeFiber& param)
{
    const int32_t check = CheckUpgrade(param, true);
    if (check != 0)
        return check;
    return m_launcher.Launch(kOpFirmware, param.pProgress != nullptr,
                             [this, target, &param] { return RunUpgradeMulti(target, param); });
}

int32_t CFiberSROP::RunUpgrade(uint32_t target, SUpgradeFiber& param) { return Run(target, param, false); }

int32_t CFiberSROP::RunUpgradeMulti(uint32_t target, SUpgradeFiber& param) { return Run(target, param, true); }

int32_t CFiberSROP::SendToPorts(uint32_t target, const std::vector<uint8_t>& ports, bool multi, const uint8_t* pack,
                                int32_t length)
{
    bool anyFailed = false;
    int32_t result = 0;
    for (uint8_t port : ports) {
        result = m_pIO->SendCmd(int32_t(target), kCmdSend, 0, port, 2, pack, length);
        if (result != 0)
            anyFailed = true;
    }
    if (multi)
        return anyFailed ? E_FAIL : 0;
    return result;
}

int32_t CFiberSROP::Run(uint32_t target, SUpgradeFiber& param, bool multi)
{
    const int32_t check = CheckUpgrade(param, multi);
    if (check != 0)
        return check;
    if (!m_pIO)
        return hvn::E_NULL_ARG;

    std::vector<uint8_t> ports;
    const int32_t portCount = multi ? param.portCount : (param.portCount > 0 ? 1 : 0);
    for (int32_t i = 0; i < portCount; ++i)
        ports.push_back(uint8_t(param.pPorts[i]));

    const uint32_t length = param.length;
    const uint32_t base = param.flashBase;
    const uint32_t sector0 = base >> 16;
    const uint32_t sectors = (length + 65535) / 65536;
    const uint32_t pages = (length + 255) / 256;
    auto build = [&](uint8_t command, uint32_t address, uint32_t byte20, const void* data, OwnedPack& out,
                     int32_t& packLength) {
        uint8_t* raw = nullptr;
        const int32_t r = BuildFiberPack(&packLength, &raw, kKindFlash, param.selectorA, command, int(address),
                                         int(byte20), param.selectorB, param.selectorC, data);
        out.reset(raw);
        return r;
    };

    // 1. Erase the sectors the image covers.
    const int32_t firstWait = multi ? 3000 : 5000;
    const int32_t laterWait = multi ? 1000 : 3000;
    for (uint32_t i = 0; i < sectors; ++i) {
        OwnedPack pack;
        int32_t packLength = 0;
        int32_t result = build(kFiberCmdErase, sector0 + i, 0, nullptr, pack, packLength);
        if (result == 0)
            result = SendToPorts(target, ports, multi, pack.get(), packLength);
        if (result != 0)
            return result;
        const int32_t wait = i == 0 ? firstWait : laterWait;
        const int32_t steps = (wait + kEraseStepMs - 1) / kEraseStepMs;
        for (int32_t s = 0; s < steps; ++s) {
            tq::SleepMs(kEraseStepMs);
            m_launcher.ReportProgress(kOpFirmware, float(double(i) * 0.3 / double(sectors)));
        }
    }

    // 2. Write the pages.
    uint8_t page[256];
    for (uint32_t k = 0; k < pages; ++k) {
        const uint32_t address = base + 256 * k;
        const uint32_t offset = 256 * k;
        const uint32_t n = length - offset < 256 ? length - offset : 256;
        std::memset(page, 0, sizeof(page));
        std::memcpy(page, param.pData + offset, n);
        OwnedPack pack;
        int32_t packLength = 0;
        int32_t result = build(kFiberCmdWritePage, address >> 16, (address >> 8) & 0xFF, page, pack, packLength);
        if (result == 0)
            result = SendToPorts(target, ports, multi, pack.get(), packLength);
        if (result != 0)
            return result;
        tq::SleepMs(kPageGapMs);
        if (k % 20 == 0)
            m_launcher.ReportProgress(kOpFirmware, float(double(k) * 0.5 / double(pages) + 0.3));
    }

    // 3. Close with the length (24-bit big-endian) and the CRC-32 (little-endian).
    const uint32_t crc = length > 0 ? Crc32(param.pData, length) : Crc32(nullptr, 0);
    uint8_t closing[8] = {uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length), 0, 0, 0, 0, 0};
    tq::StoreU32LE(closing + 3, crc);
    OwnedPack pack;
    int32_t packLength = 0;
    int32_t result = build(kFiberCmdClose, sector0, 0, closing, pack, packLength);
    if (result == 0)
        result = SendToPorts(target, ports, multi, pack.get(), packLength);
    if (result != 0)
        return result;
    for (int32_t t = 0; t < kCloseWaitMs; t += kCloseStepMs) {
        m_launcher.ReportProgress(kOpFirmware, float(double(t) * 0.2 / kCloseWaitMs + 0.8));
        tq::SleepMs(kCloseStepMs);
    }
    return result;
}
