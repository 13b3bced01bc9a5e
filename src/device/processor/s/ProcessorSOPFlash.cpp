// The S family's flash, parameter and firmware transfers: the 0xAA flash
// frames, the 0xAF area frames and the 0x9F upgrade stream, the workers
// that run them as long operations, and the EDID, sending-card parameter
// and factory-default sequences built on them.
#include "processor/s/ProcessorSOP.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "TQHVNDevice/RcvLayoutSenderRecord.h"
#include "edid/EdidBlock.h"
#include "manager/DeviceInfo.h"
#include "processor/base/ManagerLock.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "processor/s/ProcessorSInfo.h"
#include "rcvparam/HWParamSendingCard.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

namespace {

constexpr uint32_t kCmdFlash = 0x8093;
constexpr uint32_t kCmdAreaErase = 0x8094;
constexpr uint32_t kCmdAreaWrite = 0x8095;
constexpr uint32_t kCmdAreaClose = 0x8097;
constexpr uint32_t kCmdUpgradeRead = 0x808C;
constexpr uint32_t kCmdUpgradeStart = 0x808D;
constexpr uint32_t kCmdUpgradeData = 0x808E;
constexpr uint32_t kCmdUpgradeEnd = 0x808F;
constexpr uint32_t kCmdUpgradeVerify = 0x8090;
constexpr int32_t kFlashFrameSize = 262;
constexpr int32_t kAreaFrameSize = 263;
constexpr int32_t kPage = 256;
constexpr uint32_t kSector = 65536;
constexpr int32_t kUpgradeBlock = 1024;
constexpr int32_t kFlashTimeoutMs = 1000;
constexpr int32_t kReplyCapacity = 4096;
constexpr uint32_t kEdidBase = 0x70000;
constexpr uint32_t kColourBase = 0x30000;
constexpr uint32_t kSenderBase = 0x50000;
constexpr uint32_t kSenderReadBase = 0x60000;
constexpr uint32_t kUpgradeReadAddress = 750000;
constexpr int32_t kStageBWindowMs = 12000;
// Status values of an image upgrade's per-processor entries.
constexpr uint16_t kStatusSizeMismatch = 10;
constexpr uint16_t kStatusEraseFailed = 3;
constexpr uint16_t kStatusWriteFailed = 4;

uint32_t Count(uint32_t length, uint32_t unit) { return length / unit + (length % unit ? 1 : 0); }

bool Confirmed(const uint8_t* reply, int32_t length) { return length >= 2 && (reply[1] & 0x0F) == 3; }

} // namespace

void CProcessorSOP::Progress(float fraction)
{
    m_launcher.ReportProgress(kOpFirmware, fraction);
}

// --- flash frames ---------------------------------------------------------------------

std::vector<uint8_t> CProcessorSOP::FlashFrame(int32_t id, uint8_t opcode, EAddress form, bool extended,
                                               uint32_t base, uint32_t number, const uint8_t* data,
                                               int32_t length) const
{
    std::vector<uint8_t> f(kFlashFrameSize, 0);
    const uint8_t t = TargetByte(id, 0xF0);
    f[0] = 0xAA;
    f[1] = opcode;
    switch (form) {
    case EAddress::Sector:
        if (extended) {
            f[2] = t;
            f[3] = static_cast<uint8_t>((base >> 16) + number);
        } else {
            f[2] = static_cast<uint8_t>(t + (base >> 16) + number);
        }
        break;
    case EAddress::Page: {
        const uint32_t address = base + number * kPage;
        if (extended) {
            f[2] = t;
            f[3] = static_cast<uint8_t>(address >> 16);
            f[4] = static_cast<uint8_t>((base >> 8) + number);
        } else {
            f[2] = static_cast<uint8_t>(t + (address >> 16));
            f[3] = static_cast<uint8_t>((base >> 8) + number);
        }
        break;
    }
    case EAddress::Block:
        f[2] = t;
        tq::StoreU16BE(f.data() + 3, static_cast<uint16_t>(number));
        break;
    }
    if (data && length > 0)
        std::memcpy(f.data() + 5, data, size_t(std::min(length, kPage)));
    f[kFlashFrameSize - 1] = CalcCheckSum(f.data(), kFlashFrameSize);
    return f;
}

int32_t CProcessorSOP::SendFlashFrame(int32_t id, const std::vector<uint8_t>& frame)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    const bool read = frame[1] == 0x55 || frame[1] == 0x96;
    if (IsAllProcessors(id) && !read)
        return m_pIO->SendCmd(id, kCmdFlash, 0, 0, 0, frame.data(), int32_t(frame.size()));
    std::vector<uint8_t> reply(kReplyCapacity, 0);
    int32_t length = kReplyCapacity;
    const int32_t rc = m_pIO->QueryCmd(id, kCmdFlash, 0, 0, 0, frame.data(), int32_t(frame.size()),
                                       kFlashTimeoutMs, reply.data(), &length);
    if (rc < 0)
        return rc;
    return Confirmed(reply.data(), length) ? 0 : hvn::E_REPLY_MISMATCH;
}

int32_t CProcessorSOP::CheckFlashRange(uint32_t base, uint32_t length, bool extended) const
{
    if (length == 0)
        return 0;
    if (uint64_t(base) + length > 0x100000000ull)
        return hvn::E_BAD_ARG;
    // The compact form adds the sector to the target's low nibble; a sum
    // past it would address the next processor's flash.
    const uint32_t limit = extended ? 0xFF : 0x0F;
    const uint32_t lastSector = (base >> 16) + Count(length, kSector) - 1;
    const uint32_t lastPage = (base + (Count(length, kPage) - 1) * kPage) >> 16;
    return lastSector > limit || lastPage > limit ? hvn::E_BAD_ARG : 0;
}

int32_t CProcessorSOP::WriteBlock(int32_t id, uint32_t base, const uint8_t* data, int32_t length)
{
    if (length <= 0)
        return 0;
    if (!data)
        return hvn::E_UNKNOWN_SUBTYPE;
    if (int32_t rc = CheckFlashRange(base, uint32_t(length), false))
        return rc;
    const uint32_t sectors = Count(uint32_t(length), kSector);
    for (uint32_t s = 0; s < sectors; ++s) {
        if (int32_t rc = SendFlashFrame(id, FlashFrame(id, 0x23, EAddress::Sector, false, base, s, nullptr, 0)))
            return rc;
    }
    const uint32_t pages = Count(uint32_t(length), kPage);
    for (uint32_t p = 0; p < pages; ++p) {
        const int32_t rest = length - int32_t(p) * kPage;
        const std::vector<uint8_t> f =
            FlashFrame(id, 0x85, EAddress::Page, false, base, p, data + p * kPage, std::min(rest, kPage));
        if (int32_t rc = SendFlashFrame(id, f))
            return rc;
    }
    return 0;
}

// --- area frames ------------------------------------------------------------------------

std::vector<uint8_t> CProcessorSOP::AreaFrame(int32_t id, uint8_t function, uint32_t base, uint32_t number,
                                              const uint8_t* data) const
{
    std::vector<uint8_t> f(kAreaFrameSize, 0);
    f[0] = 0xAF;
    f[1] = function;
    f[2] = TargetId(id, 0xFF);
    if (function == 0x32) {
        f[3] = static_cast<uint8_t>((base >> 16) + number);
        f[4] = static_cast<uint8_t>(base >> 8);
    } else {
        f[3] = static_cast<uint8_t>((base + number * kPage) >> 16);
        f[4] = static_cast<uint8_t>((base >> 8) + number);
        if (data)
            std::memcpy(f.data() + 6, data, kPage);
    }
    f[kAreaFrameSize - 1] = CalcCheckSum(f.data(), kAreaFrameSize);
    return f;
}

int32_t CProcessorSOP::AreaErase(int32_t id, uint32_t base, uint32_t sector)
{
    const std::vector<uint8_t> f = AreaFrame(id, 0x32, base, sector, nullptr);
    const bool player = m_pDeviceInfo && m_pDeviceInfo->GetSubType() == 1;
    if ((id == -1 || id == 0xFFFF) && !player)
        return m_pIO->SendCmd(id, kCmdAreaErase, 0, 0, 0, f.data(), kAreaFrameSize);
    std::vector<uint8_t> reply(kReplyCapacity, 0);
    int32_t length = kReplyCapacity;
    const int32_t rc = m_pIO->QueryCmd(id, kCmdAreaErase, 0, 0, 0, f.data(), kAreaFrameSize, kFlashTimeoutMs,
                                       reply.data(), &length);
    return rc >= 0 && Confirmed(reply.data(), length) ? 0 : hvn::E_REPLY_MISMATCH;
}

int32_t CProcessorSOP::AreaWrite(int32_t id, uint32_t base, uint32_t page, const uint8_t* data)
{
    const std::vector<uint8_t> f = AreaFrame(id, 0x86, base, page, data);
    const bool player = m_pDeviceInfo && m_pDeviceInfo->GetSubType() == 1;
    if ((id == -1 || id == 0xFFFF) && !player)
        return m_pIO->SendCmd(id, kCmdAreaWrite, 0, 0, 0, f.data(), kAreaFrameSize);
    std::vector<uint8_t> reply(kReplyCapacity, 0);
    int32_t length = kReplyCapacity;
    const int32_t rc = m_pIO->QueryCmd(id, kCmdAreaWrite, 0, 0, 0, f.data(), kAreaFrameSize, kFlashTimeoutMs,
                                       reply.data(), &length);
    if (rc < 0)
        return rc;
    return Confirmed(reply.data(), length) ? 0 : hvn::E_REPLY_MISMATCH;
}

int32_t CProcessorSOP::FinishFlashUpgrade(int32_t id, const SSCloseParam& param)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    std::vector<uint8_t> f(kAreaFrameSize, 0);
    f[0] = 0xAF;
    f[1] = 0x87;
    f[2] = TargetId(id, 0xFF);
    f[3] = static_cast<uint8_t>(param.address >> 16);
    f[4] = static_cast<uint8_t>(param.address >> 8);
    f[5] = static_cast<uint8_t>(param.address);
    f[6] = static_cast<uint8_t>(param.length >> 16);
    f[7] = static_cast<uint8_t>(param.length >> 8);
    f[8] = static_cast<uint8_t>(param.length);
    tq::StoreU32LE(f.data() + 9, param.crc);
    int32_t rc = m_pIO->SendCmd(id, kCmdAreaClose, 0, 0, 0, f.data(), kAreaFrameSize);
    if (rc < 0)
        return rc;
    // The upgraded processor confirms; for all processors the first one answers.
    const int32_t target = IsAllProcessors(id) ? 0 : id;
    std::vector<uint8_t> reply(2048, 0);
    int32_t length = 2048;
    rc = m_pIO->QueryCmd(target, 0x8000, 0, 0, 0, nullptr, 0, 200, reply.data(), &length);
    if (rc < 0)
        return rc;
    return Confirmed(reply.data(), length) ? 0 : hvn::E_FLASH_NOT_CONFIRMED;
}

// --- upgrade frames -----------------------------------------------------------------------

std::vector<uint8_t> CProcessorSOP::UpgradeFrame(int32_t id, uint8_t function, int32_t length) const
{
    std::vector<uint8_t> f(size_t(length), 0);
    f[0] = 0x9F;
    f[1] = TargetId(id, 0xFF);
    tq::StoreU16BE(f.data() + 3, static_cast<uint16_t>(length));
    f[5] = function;
    return f;
}

int32_t CProcessorSOP::SetUpgradeParam8091(int32_t id, const SSUpgradeParam8091& p)
{
    uint8_t f[16] = {0x9A, TargetId(id, 0xFF), 0, 16, p.byte0};
    tq::StoreU32BE(f + 5, p.value4);
    f[9] = static_cast<uint8_t>(p.value10);
    tq::StoreU16BE(f + 10, p.value8);
    f[12] = static_cast<uint8_t>(p.value14);
    tq::StoreU16BE(f + 13, p.value12);
    return SendSingle(id, 0x8091, f, sizeof(f));
}

int32_t CProcessorSOP::SetUpgradeParam8092(int32_t id, uint32_t valueA, uint32_t valueB)
{
    const uint8_t f[7] = {0x9B, TargetId(id, 0xFF), 0, 7, static_cast<uint8_t>(valueA),
                          static_cast<uint8_t>(valueB), 0};
    return SendSingle(id, 0x8092, f, sizeof(f));
}

// --- flash workers ------------------------------------------------------------------------

int32_t CProcessorSOP::ProgramFlash(int32_t id, const SSFlashParam& param)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    // Data and address range are checked before anything is erased.
    if (param.length > 0 && !param.pData)
        return hvn::E_UNKNOWN_SUBTYPE;
    if (int32_t rc = CheckFlashRange(param.base, param.length, param.extended != 0))
        return rc;
    const bool async = param.progress != 0 || param.pProgress != nullptr;
    return m_launcher.Launch(kOpFirmware, async, [this, id, param] { return ProgramFlashWorker(id, param); });
}

int32_t CProcessorSOP::ProgramFlashWorker(int32_t id, SSFlashParam p)
{
    if (id == 255)
        id = -1;
    if (p.length == 0) {
        tq::SleepMs(1000);
        return E_FAIL;
    }
    const bool extended = p.extended != 0;
    const uint32_t sectors = Count(p.length, kSector);
    const uint32_t pages = Count(p.length, kPage);
    const float total = float(sectors + pages);
    for (uint32_t s = 0; s < sectors; ++s) {
        const uint8_t opcode = p.variant ? 0x68 : (extended ? 0x67 : 0x23);
        if (int32_t rc = SendFlashFrame(id, FlashFrame(id, opcode, EAddress::Sector, extended, p.base, s, nullptr, 0)))
            return rc;
        tq::SleepMs(p.variant ? 50 : 1000);
        Progress(float(s) / total);
    }
    for (uint32_t pg = 0; pg < pages; ++pg) {
        uint8_t page[kPage] = {};
        std::memcpy(page, p.pData + pg * kPage, std::min<uint32_t>(kPage, p.length - pg * kPage));
        if (p.variant)
            tq::SleepMs(100);
        const uint8_t opcode = p.variant ? 0x78 : (extended ? 0x77 : 0x85);
        if (int32_t rc = SendFlashFrame(id, FlashFrame(id, opcode, EAddress::Page, extended, p.base, pg, page, kPage)))
            return rc;
        Progress(float(sectors + pg) / total);
    }
    tq::SleepMs(1000);
    return 0;
}

int32_t CProcessorSOP::ProgramFlashArea(int32_t id, const SSFlashParam& param)
{
    if (!m_pIO || !m_pSInfo)
        return hvn::E_NULL_ARG;
    uint32_t base = 0;
    uint32_t capacity = 0;
    {
        CManagerLock lock(ManagerServices());
        const SRcvLayoutSenderRecord* r = m_pSInfo->GetInfo(IsAllProcessors(id) ? 0 : id);
        if (!r)
            return E_FAIL;
        base = static_cast<uint32_t>(r->flashBase);
        capacity = static_cast<uint32_t>(r->flashSizeA) + r->flashSizeB;
    }
    if (param.length > 0 && !param.pData)
        return hvn::E_UNKNOWN_SUBTYPE;
    if (param.length > capacity || CheckFlashRange(base, param.length, true) != 0)
        return hvn::E_BAD_ARG;
    const bool async = param.progress != 0 || param.pProgress != nullptr;
    return m_launcher.Launch(kOpFirmware, async,
                             [this, id, param, base] { return ProgramFlashAreaWorker(id, param, base); });
}

int32_t CProcessorSOP::ProgramFlashAreaWorker(int32_t id, SSFlashParam p, uint32_t base)
{
    if (id == 255)
        id = -1;
    if (p.length == 0)
        return E_FAIL;
    const uint32_t sectors = Count(p.length, kSector);
    const uint32_t pages = Count(p.length, kPage);
    const float total = float(sectors + pages);
    for (uint32_t s = 0; s < sectors; ++s) {
        if (int32_t rc = AreaErase(id, base, s))
            return rc;
        tq::SleepMs(1000);
        Progress(float(s) / total);
    }
    for (uint32_t pg = 0; pg < pages; ++pg) {
        uint8_t page[kPage] = {};
        std::memcpy(page, p.pData + pg * kPage, std::min<uint32_t>(kPage, p.length - pg * kPage));
        if (int32_t rc = AreaWrite(id, base, pg, page))
            return rc;
        tq::SleepMs(20);
        Progress(float(sectors + pg) / total);
    }
    return 0;
}

int32_t CProcessorSOP::WriteMarkerBlock(int32_t id, const SSFlashParam& param)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    if (param.base > 0xFFFF)
        return hvn::E_BAD_ARG;
    uint8_t block[kPage] = {0x77};
    const bool variant = param.variant != 0;
    int32_t rc = SendFlashFrame(id, FlashFrame(id, variant ? 0x60 : 0x70, EAddress::Block, false, 0, param.base,
                                               nullptr, 0));
    if (rc)
        return rc;
    tq::SleepMs(variant ? 1500 : 100);
    return SendFlashFrame(id, FlashFrame(id, variant ? 0x61 : 0x72, EAddress::Block, false, 0, param.base, block,
                                         kPage));
}

// --- firmware -------------------------------------------------------------------------------

bool CProcessorSOP::StageDone(uint32_t processors, bool stageB)
{
    if (processors == 0 || !m_pSInfo)
        return false;
    CManagerLock lock(ManagerServices());
    uint32_t done = 0;
    for (uint32_t i = 0; i < processors; ++i) {
        const SRcvLayoutSenderRecord* r = m_pSInfo->GetInfo(int32_t(i));
        if (!r)
            break;
        if ((stageB ? r->upgradeStageBDone : r->upgradeStageADone) != 0)
            ++done;
    }
    return done == processors;
}

int32_t CProcessorSOP::UpgradeFirmware(int32_t id, const SSImageParam& param)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    // A count of 0 could never complete the waits; a negative length names no image.
    if (param.processorCount == 0 || param.length < 0)
        return hvn::E_BAD_ARG;
    const bool async = param.progress != 0 || param.pProgress != nullptr;
    return m_launcher.Launch(kOpFirmware, async, [this, id, param] { return UpgradeFirmwareWorker(id, param); });
}

int32_t CProcessorSOP::UpgradeFirmwareWorker(int32_t id, SSImageParam p)
{
    if (!p.pData || p.length <= 0)
        return hvn::E_UNKNOWN_SUBTYPE;
    const uint32_t length = uint32_t(p.length);
    const uint32_t n = Count(length, kUpgradeBlock);
    const uint32_t k = Count(length, kSector);
    const int64_t a = 500 * int64_t(k) + 3 * int64_t(n);
    const int64_t b = a + 3 * int64_t(n);
    const float t = float(b + kStageBWindowMs);
    std::vector<uint8_t> image(size_t(n) * kUpgradeBlock, 0);
    std::memcpy(image.data(), p.pData, length);

    std::vector<uint8_t> f = UpgradeFrame(id, 1, 16);
    f[7] = 4;
    tq::StoreU32LE(f.data() + 11, length);
    if (int32_t rc = SendSingle(id, kCmdUpgradeStart, f.data(), int32_t(f.size())))
        return rc;
    tq::SleepMs(1);
    for (uint32_t i = 0; i < n; ++i) {
        std::vector<uint8_t> d = UpgradeFrame(id, 2, 1040);
        tq::StoreU32LE(d.data() + 7, i * kUpgradeBlock);
        tq::StoreU32LE(d.data() + 11, kUpgradeBlock);
        std::memcpy(d.data() + 15, image.data() + size_t(i) * kUpgradeBlock, kUpgradeBlock);
        if (int32_t rc = SendSingle(id, kCmdUpgradeData, d.data(), int32_t(d.size())))
            return rc;
        Progress(float(3 * (i + 1)) / t);
    }
    tq::SleepMs(1);
    f = UpgradeFrame(id, 3, 16);
    f[7] = 4;
    tq::StoreU32LE(f.data() + 11, length);
    if (int32_t rc = SendSingle(id, kCmdUpgradeEnd, f.data(), int32_t(f.size())))
        return rc;
    tq::SleepMs(1);

    SPrcDetectFlag refresh;
    refresh.clearFirst = 1;
    bool stageA = false;
    float reached = 0.0f;
    for (int64_t w = 0; w < a; w += 100) {
        tq::SleepMs(100);
        reached = float(3 * n + 100 + w) / t;
        Progress(reached);
        if (w % 1000 == 0) {
            DetectAll(refresh);
            if (StageDone(p.processorCount, false)) {
                stageA = true;
                break;
            }
        }
    }
    if (!stageA)
        return E_FAIL;
    for (int step = 1; step <= 20; ++step) {
        tq::SleepMs(100);
        Progress(reached + (float(b) / t - reached) * float(step) / 20.0f);
    }
    std::vector<uint8_t> v = UpgradeFrame(id, 7, 20);
    v[7] = 4;
    tq::StoreU32LE(v.data() + 11, uint32_t(image.size()));
    tq::StoreU32LE(v.data() + 15, Crc32(image.data(), image.size()));
    SendSingle(id, kCmdUpgradeVerify, v.data(), int32_t(v.size()));

    int32_t result = E_FAIL;
    for (int32_t w = 0; w < kStageBWindowMs; w += 100) {
        tq::SleepMs(100);
        reached = float(a + 100 + w) / t;
        Progress(reached);
        if (w % 1000 == 0) {
            DetectAll(refresh);
            if (StageDone(p.processorCount, true)) {
                result = 0;
                break;
            }
        }
    }
    for (int step = 1; step <= 20; ++step) {
        tq::SleepMs(100);
        Progress(reached + (1.0f - reached) * float(step) / 20.0f);
    }
    return result;
}

int32_t CProcessorSOP::ReadUpgradeArea(int32_t id, const SSImageParam& param)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    if (!param.pData || param.length <= 0)
        return hvn::E_BAD_ARG;
    const bool async = param.progress != 0 || param.pProgress != nullptr;
    return m_launcher.Launch(kOpFirmware, async, [this, id, param] {
        std::vector<uint8_t> f = UpgradeFrame(id, 6, 17);
        f[7] = 4;
        f[9] = static_cast<uint8_t>(kUpgradeReadAddress);
        f[10] = static_cast<uint8_t>(kUpgradeReadAddress >> 8);
        f[11] = static_cast<uint8_t>(kUpgradeReadAddress >> 16);
        tq::StoreU32LE(f.data() + 12, uint32_t(param.length));
        int32_t length = param.length;
        return m_pIO->QueryCmd(id, kCmdUpgradeRead, 0, 0, 0, f.data(), int32_t(f.size()), 500, param.pData,
                               &length);
    });
}

void CProcessorSOP::SetStatus(const SSImageParam& p, uint16_t status)
{
    if (!p.pStatus)
        return;
    for (uint32_t i = 0; i < p.processorCount; ++i)
        tq::StoreU16LE(p.pStatus + size_t(i) * kSStatusEntrySize + kSStatusOffset, status);
}

int32_t CProcessorSOP::UpgradeFlashImage(int32_t id, const SSImageParam& param)
{
    if (!m_pIO || !m_pSInfo)
        return hvn::E_NULL_ARG;
    if (param.processorCount > 0 && !param.pStatus)
        return hvn::E_BAD_ARG;
    const bool async = param.progress != 0 || param.pProgress != nullptr;
    return m_launcher.Launch(kOpFirmware, async, [this, id, param] { return UpgradeFlashImageWorker(id, param); });
}

int32_t CProcessorSOP::UpgradeFlashImageWorker(int32_t id, SSImageParam p)
{
    uint32_t base = 0;
    int64_t capacity = 0;
    {
        CManagerLock lock(ManagerServices());
        const SRcvLayoutSenderRecord* r = m_pSInfo->GetInfo(0);
        if (!r)
            return E_FAIL;
        base = static_cast<uint32_t>(r->flashBase);
        capacity = int64_t(r->flashSizeA) + r->flashSizeB;
    }
    // An image that does not fill the processor's flash is not this
    // processor's: nothing is erased.
    if (int64_t(p.length) != capacity) {
        SetStatus(p, kStatusSizeMismatch);
        return E_FAIL;
    }
    if (!p.pData || p.length <= 0)
        return hvn::E_UNKNOWN_SUBTYPE;
    if (CheckFlashRange(base, uint32_t(p.length), true) != 0)
        return hvn::E_BAD_ARG;
    const uint32_t length = uint32_t(p.length);
    const uint32_t pages = Count(length, kPage);
    const uint32_t sectors = Count(length, kSector);
    std::vector<uint8_t> image(size_t(pages) * kPage, 0);
    std::memcpy(image.data(), p.pData, length);
    const float w = float(50 * pages + 1000 * sectors);
    const float t = w + 3000.0f;
    for (uint32_t s = 0; s < sectors; ++s) {
        if (int32_t rc = AreaErase(id, base, s)) {
            SetStatus(p, kStatusEraseFailed);
            return rc;
        }
        Progress(1000.0f * float(s + 1) / t);
    }
    for (uint32_t pg = 0; pg < pages; ++pg) {
        if (int32_t rc = AreaWrite(id, base, pg, image.data() + size_t(pg) * kPage)) {
            SetStatus(p, kStatusWriteFailed);
            return rc;
        }
        Progress((1000.0f * float(sectors) + 50.0f * float(pg + 1)) / t);
    }
    tq::SleepMs(100);
    SSCloseParam close;
    close.crc = Crc32(image.data(), image.size());
    close.address = base;
    close.length = uint32_t(image.size());
    const int32_t result = FinishFlashUpgrade(id, close);
    for (int i = 1; i <= 10; ++i) {
        tq::SleepMs(300);
        Progress((w + 300.0f * float(i)) / t);
    }
    return result;
}

// --- EDID, sending-card parameters, factory defaults -----------------------------------

int32_t CProcessorSOP::SendEDIDParam(int32_t id, const SSEdidParam& param)
{
    if (param.length < 256)
        return hvn::E_BAD_ARG;
    const int32_t rc = WriteBlock(id, kEdidBase, param.bytes, 256);
    tq::SleepMs(100);
    return rc;
}

int32_t CProcessorSOP::SendSendingCardParam(int32_t id, const SSSendingCardParam& param)
{
    if (param.length > sizeof(param.block))
        return hvn::E_BAD_ARG;
    CHWParamSendingCard card;
    if (int32_t rc = card.LoadFromBuffer(param.block, int32_t(param.length)))
        return rc;
    uint8_t b[CHWParamSendingCard::kBlockLength] = {};
    if (int32_t rc = card.SaveToBuffer(b, sizeof(b)))
        return rc;
    auto area = [&b](int port, uint8_t* to) { std::memcpy(to, b + 20 + 8 * port, 8); };

    if (int32_t rc = SendFlashFrame(id, FlashFrame(id, 0x23, EAddress::Sector, false, kSenderBase, 0, nullptr, 0)))
        return rc;
    uint8_t page[200] = {};
    page[0] = 0x06;
    page[1] = 0x33;
    page[5] = b[68];
    page[6] = b[70] ? 1 : 0;
    page[7] = b[71];
    page[8] = b[72];
    page[10] = b[93] ? 1 : 0;
    page[11] = b[94];
    page[12] = b[95];
    page[13] = b[96];
    page[14] = b[97];
    area(0, page + 16);
    page[33] = b[99];
    page[35] = b[69];
    page[36] = b[100];
    page[37] = b[101];
    page[38] = b[104];
    page[39] = b[103];
    page[51] = b[102];
    if (int32_t rc = SendFlashFrame(id, FlashFrame(id, 0x85, EAddress::Page, false, kSenderBase, 0, page, 200)))
        return rc;
    for (int port = 1; port <= 4; ++port) {
        uint8_t portPage[200] = {};
        area(port, portPage);
        if (port == 4)
            area(5, portPage + 80);
        const std::vector<uint8_t> f =
            FlashFrame(id, 0x85, EAddress::Page, false, kSenderBase, uint32_t(port + 3), portPage, 200);
        if (int32_t rc = SendFlashFrame(id, f))
            return rc;
    }
    return SendFlashFrame(id, FlashFrame(id, 0x55, EAddress::Page, false, kSenderReadBase, 0, nullptr, 0));
}

int32_t CProcessorSOP::RestoreDefaultConfig(int32_t id)
{
    if (!m_pSInfo || !m_pSInfo->IsDeviceExist(id))
        return hvn::E_NO_DEVICE_OBJECT;
    const bool fourPort = m_pSInfo->GetPortCountById(id) == 4;
    int32_t result = 0;
    auto keep = [&result](int32_t rc) {
        if (rc < 0 && result >= 0)
            result = rc;
    };

    uint8_t edid[256] = {};
    edid[0] = 1;
    tq::StoreU16LE(edid + 1, fourPort ? 0x8007 : 5);
    edid[3] = 4;
    edid[4] = fourPort ? 56 : 0;
    SEdidBlock block;
    block.Create(fourPort ? 1920 : 1280, fourPort ? 1080 : 1024, 60.0f);
    std::memcpy(edid + 128, block.bytes, sizeof(block.bytes));
    keep(WriteBlock(id, kEdidBase, edid, sizeof(edid)));

    SSTestMode off;
    off.valueA = 0xFFFF;
    off.valueB = 0xFFFF;
    keep(SetTestMode(id, off));
    const uint8_t colour[7] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x19, 0x64};
    keep(WriteBlock(id, kColourBase, colour, sizeof(colour)));
    keep(SetTestMode(id, off));

    // Port areas as y, height, x, width from the lowest 16 bits up.
    auto rect = [](uint64_t x, uint64_t y, uint64_t w, uint64_t h) { return y | (h << 16) | (x << 32) | (w << 48); };
    CHWParamSendingCard card;
    if (fourPort) {
        card.SetPortArea(0, rect(0, 0, 1920, 320));
        card.SetPortArea(1, rect(0, 320, 1920, 320));
        card.SetPortArea(2, rect(0, 640, 1920, 320));
        card.SetPortArea(3, rect(0, 960, 1920, 120));
    } else {
        card.SetPortArea(0, rect(0, 0, 1280, 512));
        card.SetPortArea(1, rect(0, 512, 1280, 512));
        card.SetPortArea(2, 0);
        card.SetPortArea(3, 0);
    }
    card.SetOptionC(false);   // block byte 70
    card.SetOptionD(0);       // 72
    card.SetFrameRate(60);
    card.SetOptionI(0);       // 98
    card.SetOptionG(0);       // 93
    card.SetOptionBit0(false);
    card.SetOptionBit2(false);
    card.SetColorDepth(0);
    card.SetOptionH(1);       // 96
    card.SetModeBits(0);
    card.SetOptionJ(true);    // 99 = 0
    card.SetOptionA(0);       // 68
    card.SetOptionL(0);       // 100
    card.SetOptionM(false);   // 101 = 1
    SSSendingCardParam saved;
    keep(card.SaveToBuffer(saved.block, int32_t(sizeof(saved.block))));
    saved.length = uint32_t(card.GetBufferLength());

    const int32_t self[1] = {id};
    SSBrightness full;
    full.percent = 100;
    keep(SetBrightness(self, 1, full));
    SSColorTemperature white;
    white.red = white.green = white.blue = white.fourth = 0xFF;
    white.colourTemperature = 6500;
    keep(SetColorTemperature(self, 1, white));
    const uint8_t name[21] = {};
    keep(SetName(id, name));
    tq::SleepMs(3);
    SSPictureAdjust picture;
    picture.levelA = 1.0f;
    picture.levelB = 1.0f;
    keep(SetPictureAdjust(self, 1, picture));
    tq::SleepMs(3);
    keep(SetScreenLocked(id, 0));
    tq::SleepMs(3);
    keep(SetScreenShowOnOrOff(id, 1));
    tq::SleepMs(3);
    keep(SendSendingCardParam(id, saved));
    return result;
}
