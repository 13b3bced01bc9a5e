// Firmware upgrade of Z processors: program images written with the flash
// access commands, board programs loaded through the processor and watched
// through repeated detection, upgrade targets, a board program read back
// and the program mark. Every pause goes through the clock seam.
#include "processor/z/ProcessorZOP.h"

#include "TQHVNDevice/ZProcessorRecord.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "processor/base/ManagerLock.h"
#include "processor/z/ProcessorZInfo.h"

#include <tqcommon/ByteWriter.h>
#include <tqcommon/Clock.h>
#include <tqcommon/Crc32.h>
#include <tqcommon/ResultCodes.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace {

constexpr uint32_t kCmdErase = 0x8059;
constexpr uint32_t kCmdBoardStart = 0x808D;
constexpr uint32_t kCmdBoardData = 0x808E;
constexpr uint32_t kCmdBoardEnd = 0x808F;
constexpr uint32_t kCmdBoardCheck = 0x8090;
constexpr uint32_t kCmdBoardRead = 0x808C;
constexpr uint32_t kCmdSelectTargets = 0x8087;
constexpr uint32_t kCmdSelectMode = 0x8088;

constexpr uint8_t kSubPartnerErase = 0x22;
constexpr uint8_t kSubWholeErase = 0x26;
constexpr uint8_t kSubErase64K = 0x24;
constexpr uint8_t kSubWrite = 0x85;
constexpr uint8_t kSubFinish = 4;
constexpr uint8_t kSubExtraFinish = 5;
constexpr uint8_t kSubMark = 0x86;
constexpr uint32_t kPartnerAddress = 0x08004000;

constexpr uint8_t kFlagsConfirmed = 2;
constexpr uint8_t kFlagsUpgrade = 18;
constexpr uint8_t kFlagsExtraFinish = 10;

constexpr uint64_t kEraseBlock = 65536;
constexpr uint32_t kPage = 256;
constexpr uint32_t kPiece = 1024;
constexpr uint64_t kAddressSpace = uint64_t(1) << 32;
constexpr int32_t kAllProcessors = 0xFFFF;
constexpr size_t kMaxSelectedTargets = 255;
constexpr int32_t kReadTimeoutMs = 500;

// Status bits of the list entries.
constexpr uint8_t kBitChecked = 0x01;
constexpr uint8_t kBitBoardReady = 0x02;
constexpr uint8_t kBitErased = 0x20;

uint32_t CeilDiv(uint64_t n, uint64_t unit) { return uint32_t((n + unit - 1) / unit); }

bool IsOneOf(uint32_t v, std::initializer_list<uint32_t> set)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Units whose partner memory is erased first, and the partner's code.
bool HasPartner(uint8_t unit) { return IsOneOf(unit, {1, 3, 10, 14, 32, 34, 36, 48, 50, 52}); }

uint8_t PartnerOf(uint8_t unit)
{
    if (unit == 1)
        return 0;
    if (unit == 3)
        return 2;
    return uint8_t(unit + 1);
}

// The entries of a record that report a whole-range erase of `unit`.
struct SWatch {
    bool listA;
    uint16_t kind;
    int indexB; // list B index to match; -1 for list A
};

SWatch WatchFor(uint8_t unit)
{
    switch (unit) {
    case 1: return {true, 0, -1};
    case 3: return {true, 0xA0, -1};
    case 5: return {false, 0, 1};
    case 0: case 2: case 4: return {false, 0, 0};
    default: return {false, uint16_t(unit == 0xC0 || unit == 0xC1 ? unit : 0), 0};
    }
}

// Board program packet: kind, step, the two words, then the step's data.
std::vector<uint8_t> BoardPacket(uint8_t kind, uint8_t step, uint32_t first, uint32_t second)
{
    tq::ByteWriter w(1038);
    w.U8(kind);
    w.Fill(0, 2);
    w.U8(step);
    w.U8(0);
    w.U32LE(first);
    w.U32LE(second);
    return w.Take();
}

} // namespace

void CProcessorZOP::Progress(int64_t elapsed, int64_t total)
{
    if (total <= 0)
        return;
    m_launcher.ReportProgress(kOpFirmware, float(double(elapsed) / double(total)));
}

// --- program images -------------------------------------------------------------------

int32_t CProcessorZOP::UpgradeProgram(int32_t number, const SZUpgradeParam* param)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    if (!param)
        return hvn::E_BAD_ARG;
    // The image is checked before anything is erased.
    if (!param->image || param->imageLength == 0)
        return hvn::E_UNKNOWN_SUBTYPE;
    const uint64_t span = std::max<uint64_t>(uint64_t(CeilDiv(param->imageLength, kEraseBlock)) * kEraseBlock,
                                             param->imageLength);
    if (uint64_t(param->flashAddress) + span > kAddressSpace)
        return hvn::E_BAD_ARG;
    const bool async = param->notify != 0 || param->notification != nullptr;
    const SZUpgradeParam p = *param;
    return m_launcher.Launch(kOpFirmware, async, [this, number, p] { return UpgradeProgramWorker(number, p); });
}

int32_t CProcessorZOP::UpgradeProgramWorker(int32_t number, const SZUpgradeParam& p)
{
    if (!p.image || p.imageLength == 0)
        return hvn::E_UNKNOWN_SUBTYPE;
    const uint32_t blocks = CeilDiv(p.imageLength, kEraseBlock);
    const uint32_t pages = CeilDiv(p.imageLength, kPage);
    const bool unit3 = p.unit == 3;
    const bool fast = p.fastWrite != 0;
    const bool whole = p.wholeErase != 0 && fast;
    const bool extra = p.extraFinish != 0;
    const int64_t total = p.progressTotal;
    int32_t elapsed = 0;

    // Time estimates (milliseconds) of the erase and the write.
    const int32_t eraseEstimate = int32_t((unit3 ? 1550 : whole ? 2000 : 1000) * blocks);
    int32_t writeEstimate;
    if (fast)
        writeEstimate = int32_t(3 * pages + 17);
    else if (unit3)
        writeEstimate = int32_t((extra ? 9 : 50) * pages);
    else
        writeEstimate = int32_t(20 * pages);
    const int32_t settleStep = unit3 ? 30 : 20;
    auto settle = [&] {
        for (int i = 0; i < 50; ++i) {
            tq::SleepMs(settleStep);
            elapsed += settleStep;
            Progress(elapsed, total);
        }
    };

    if (HasPartner(p.unit)) {
        const std::vector<uint8_t> head = FlashHead(PartnerOf(p.unit), kSubPartnerErase, kPartnerAddress, 0);
        const int32_t rc = m_pIO->SendCmd(number, kCmdErase, 0, 0, kFlagsConfirmed, head.data(), int32_t(head.size()));
        if (rc < 0)
            return rc;
        settle();
    }

    if (whole) {
        const std::vector<uint8_t> head = FlashHead(p.unit, kSubWholeErase, p.flashAddress, p.imageLength);
        const int32_t rc = m_pIO->SendCmd(number, kCmdErase, 0, 0, kFlagsUpgrade, head.data(), int32_t(head.size()));
        if (rc < 0)
            return rc;
        if (!WaitProgramStatus(number, p.progressTotal, elapsed, blocks, p.unit, p.pollCount, true)) {
            elapsed = 0;
            m_pIO->SendCmd(number, kCmdErase, 0, 0, kFlagsUpgrade, head.data(), int32_t(head.size()));
            if (!WaitProgramStatus(number, p.progressTotal, elapsed, blocks, p.unit, p.pollCount, false))
                return E_FAIL;
        }
    } else {
        for (uint32_t i = 0; i < blocks; ++i) {
            if (unit3) {
                tq::SleepMs(50);
                elapsed += 50;
            }
            const std::vector<uint8_t> head =
                FlashHead(p.unit, kSubErase64K, uint32_t(p.flashAddress + uint64_t(i) * kEraseBlock), 0);
            const int32_t rc =
                m_pIO->SendCmd(number, kCmdErase, 0, 0, kFlagsUpgrade, head.data(), int32_t(head.size()));
            if (rc < 0)
                return rc;
            settle();
        }
    }

    elapsed = eraseEstimate;
    uint8_t page[kPage];
    for (uint32_t k = 0; k < pages; ++k) {
        const uint32_t offset = k * kPage;
        const uint32_t n = std::min<uint32_t>(kPage, p.imageLength - offset);
        std::memset(page, 0, sizeof(page));
        std::memcpy(page, p.image + offset, n);
        const int32_t rc = SendFlashWrite(number, p.unit, kSubWrite, p.flashAddress + offset, page, kPage, kFlagsUpgrade);
        if (rc < 0)
            return rc;
        if (unit3 && !fast) {
            const int32_t pause = extra ? 9 : 50;
            tq::SleepMs(pause);
            elapsed += pause;
        } else if (!fast || k == 0) {
            tq::SleepMs(20);
            elapsed += 20;
        } else {
            elapsed += 3;
        }
        Progress(elapsed, total);
    }

    elapsed = eraseEstimate + writeEstimate;
    int32_t result = SendFlashFinish(number, p.unit, kSubFinish, p.flashAddress, p.imageLength, p.checkWord,
                                     kFlagsUpgrade);
    if (result < 0)
        return result;
    if (!(fast && p.unit == 16)) {
        for (int i = 0; i < 20; ++i) {
            tq::SleepMs(300);
            elapsed += 300;
            Progress(elapsed, total);
        }
    }
    if (extra)
        result = SendFlashFinish(number, p.unit, kSubExtraFinish, p.flashAddress, p.imageLength, p.checkWord,
                                 kFlagsExtraFinish);
    return result;
}

bool CProcessorZOP::WaitProgramStatus(int32_t number, int32_t progressTotal, int32_t& elapsed, uint32_t blocks,
                                      uint8_t unit, int32_t pollCount, bool strict)
{
    const SWatch watch = WatchFor(unit);
    for (uint32_t i = 0; i < blocks; ++i) {
        tq::SleepMs(600);
        elapsed += 600;
        Progress(elapsed, progressTotal);
    }
    int64_t spent = int64_t(600) * blocks;
    const int64_t budget = int64_t(2000) * blocks;
    if (spent >= budget)
        return false;

    CProcessorZInfo* zInfo = ZInfo();
    for (;;) {
        SPrcDetectFlag clearFirst;
        clearFirst.clearFirst = 1;
        if (DetectAll(clearFirst) < 0)
            return false;
        tq::SleepMs(1000);
        if (pollCount == 0)
            break;
        int32_t done = 0;
        const int64_t spentBefore = spent;
        if (pollCount > 0 && zInfo) {
            CManagerLock lock(ManagerServices());
            for (int32_t j = 0; j < pollCount; ++j) {
                const SZProcessorRecord* r = number == kAllProcessors ? zInfo->GetInfo(j) : zInfo->GetInfoById(number);
                if (!r)
                    continue;
                const size_t count = watch.listA ? std::min<size_t>(r->listACount, kZListACapacity)
                                                 : std::min<size_t>(r->listBCount, kZListBCapacity);
                for (size_t e = 0; e < count; ++e) {
                    uint8_t status;
                    if (watch.listA) {
                        const SZListAEntry a = r->listA[e];
                        if (a.u16At1 != watch.kind)
                            continue;
                        status = a.byteAt0;
                    } else {
                        const SZListBEntry b = r->listB[e];
                        if (b.u16At1 != watch.kind || b.byteAt3 != watch.indexB)
                            continue;
                        status = b.byteAt0;
                    }
                    if (status & kBitErased) {
                        ++done;
                    } else {
                        elapsed += 1000;
                        spent += 1000;
                        Progress(elapsed, progressTotal);
                    }
                }
            }
        }
        if (done == pollCount)
            break;
        if (done > 0 && elapsed >= budget && !strict)
            break;
        // A pass that found nothing to wait for still costs its second, so
        // the wait ends within the budget.
        if (spent == spentBefore) {
            spent += 1000;
            elapsed += 1000;
        }
        if (spent >= budget)
            return false;
    }
    elapsed = int32_t(std::min<int64_t>(budget, std::numeric_limits<int32_t>::max()));
    Progress(elapsed, progressTotal);
    return true;
}

// --- board programs -----------------------------------------------------------------------

int32_t CProcessorZOP::CountBoardStatus(const std::vector<SZBoardTarget>& targets, uint8_t boardKind, uint8_t bit,
                                        bool indexZero)
{
    CProcessorZInfo* zInfo = ZInfo();
    if (!zInfo)
        return 0;
    CManagerLock lock(ManagerServices());
    int32_t count = 0;
    for (const SZBoardTarget& t : targets) {
        const SZProcessorRecord* r = zInfo->GetInfoById(t.number);
        if (!r)
            break;
        const size_t entries = std::min<size_t>(r->listBCount, kZListBCapacity);
        for (size_t e = 0; e < entries; ++e) {
            const SZListBEntry b = r->listB[e];
            if (b.u16At1 == boardKind && (!indexZero || b.byteAt3 == 0) && (b.byteAt0 & bit) != 0) {
                ++count;
                break;
            }
        }
    }
    return count;
}

int32_t CProcessorZOP::UpgradeBoardProgram(int32_t number, const SZBoardUpgradeParam* param)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    if (!param)
        return hvn::E_BAD_ARG;
    if (!param->image || param->imageLength == 0)
        return hvn::E_UNKNOWN_SUBTYPE;
    // The processors that must confirm: at least one, and a list to read them from.
    if (param->targetCount <= 0 || !param->targets)
        return hvn::E_BAD_ARG;
    const bool async = param->notify != 0 || param->notification != nullptr;
    const SZBoardUpgradeParam p = *param;
    std::vector<SZBoardTarget> targets(param->targets, param->targets + param->targetCount);
    return m_launcher.Launch(kOpFirmware, async, [this, number, p, targets] {
        return UpgradeBoardProgramWorker(number, p, targets);
    });
}

int32_t CProcessorZOP::UpgradeBoardProgramWorker(int32_t number, const SZBoardUpgradeParam& p,
                                                 const std::vector<SZBoardTarget>& targets)
{
    const uint32_t length = p.imageLength;
    const uint32_t pieces = CeilDiv(length, kPiece);
    const bool all = number == kAllProcessors;
    const int64_t d = 6000 + int64_t(all ? 9 : 3) * pieces;
    const int64_t r = int64_t(500) * CeilDiv(length, kEraseBlock) + int64_t(3) * pieces;
    const int64_t t = d + r + 12000;
    int64_t position = 0;
    auto pauses = [&](int count, int32_t ms, int64_t to) {
        const int64_t from = position;
        for (int i = 1; i <= count; ++i) {
            tq::SleepMs(ms);
            position = from + (to - from) * i / count;
            Progress(position, t);
        }
    };
    auto send = [&](uint32_t cmd, const std::vector<uint8_t>& payload, uint8_t flags) {
        return m_pIO->SendCmd(number, cmd, 0, 0, flags, payload.data(), int32_t(payload.size()));
    };

    int32_t rc = send(kCmdBoardStart, BoardPacket(p.boardKind, 1, 4, length), 0);
    if (rc < 0)
        return rc;
    pauses(10, 200, position + 2000);

    for (uint32_t i = 0; i < pieces; ++i) {
        std::vector<uint8_t> packet = BoardPacket(p.boardKind, 2, i * kPiece, kPiece);
        const uint32_t n = std::min<uint32_t>(kPiece, length - i * kPiece);
        packet.insert(packet.end(), p.image + i * kPiece, p.image + i * kPiece + n);
        packet.insert(packet.end(), kPiece - n, 0xFF);
        packet.push_back(0);
        rc = send(kCmdBoardData, packet, 2);
        if (rc < 0)
            return rc;
        tq::SleepMs(all ? 6 : 3);
        position += all ? 9 : 3;
        Progress(position, t);
    }
    pauses(10, 200, position + 2000);
    rc = send(kCmdBoardEnd, BoardPacket(p.boardKind, 3, 4, length), 2);
    if (rc < 0)
        return rc;
    pauses(10, 200, position + 2000);

    const int32_t expected = int32_t(targets.size());
    SPrcDetectFlag clearFirst;
    clearFirst.clearFirst = 1;
    for (int64_t step = 0; step < r && ZInfo(); step += 100) {
        if (step % 1000 == 0) {
            DetectAll(clearFirst);
            const int32_t ready = CountBoardStatus(targets, p.boardKind, kBitBoardReady, true);
            if (ready == expected && ready != 0)
                break;
        }
        tq::SleepMs(100);
        position = d + step + 100;
        Progress(position, t);
    }

    std::vector<uint8_t> check = BoardPacket(p.boardKind, 7, 4, length);
    const uint32_t crc = Crc32(p.image, length);
    for (int i = 0; i < 4; ++i)
        check.push_back(uint8_t(crc >> (8 * i)));
    rc = send(kCmdBoardCheck, check, 2);
    if (rc < 0)
        return rc;
    pauses(20, 100, d + r);

    int32_t confirmed = 0;
    for (int64_t step = 0; step < 12000; step += 100) {
        if (step % 1000 == 0) {
            DetectAll(clearFirst);
            confirmed = CountBoardStatus(targets, p.boardKind, kBitChecked, false);
            if (confirmed == expected)
                break;
        }
        tq::SleepMs(100);
    }
    pauses(20, 50, t);
    if (confirmed == expected)
        return 0;
    return confirmed > 0 ? hvn::E_MIXED_RESULTS : E_FAIL;
}

// --- targets, read-back and mark ------------------------------------------------------------

int32_t CProcessorZOP::SelectUpgradeTargets(int32_t number, const SZUpgradeTargets* param)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    if (!param)
        return hvn::E_BAD_ARG;
    const int32_t target = int32_t(uint32_t(number) & 0xFFFF);
    const uint8_t mode = param->mode;
    if (mode == 2 || mode == 3)
        return m_pIO->SendCmd(target, kCmdSelectMode, 0, 0, 2, nullptr, 0);
    if (mode == 1 || mode == 255)
        return m_pIO->SendCmd(target, kCmdSelectTargets, 0, 0, 2, &mode, 1);
    std::vector<uint8_t> payload = {mode, 0};
    size_t selected = 0;
    for (const SZUpgradeTarget& e : param->targets) {
        if (e.selected == 0)
            continue;
        if (++selected > kMaxSelectedTargets)
            return hvn::E_VALUE_TOO_WIDE;
        payload.insert(payload.end(), e.t, e.t + 4);
    }
    payload[1] = uint8_t(selected);
    return m_pIO->SendCmd(target, kCmdSelectTargets, 0, 0, 2, payload.data(), int32_t(payload.size()));
}

int32_t CProcessorZOP::ReadBoardProgram(int32_t number, SZReadProgramParam* param)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    if (!param || !param->buffer || param->length == 0 ||
        param->length > uint32_t(std::numeric_limits<int32_t>::max()))
        return hvn::E_BAD_ARG;
    const bool async = param->notify != 0 || param->notification != nullptr;
    return m_launcher.Launch(kOpFirmware, async, [this, number, param] { return ReadBoardProgramWorker(number, param); });
}

int32_t CProcessorZOP::ReadBoardProgramWorker(int32_t number, SZReadProgramParam* p)
{
    tq::ByteWriter w(15);
    w.U8(p->boardKind);
    w.Fill(0, 2);
    w.U8(6);
    w.U8(0);
    w.U8(4);
    w.U8(0);
    w.U8(0xB0);
    w.U8(0x71);
    w.U8(0x0B);
    w.U32LE(p->length);
    w.U8(0);
    int32_t received = int32_t(p->length);
    const int32_t rc = m_pIO->QueryCmd(number, kCmdBoardRead, 0, 0, 2, w.Data().data(), int32_t(w.Size()),
                                       kReadTimeoutMs, p->buffer, &received);
    if (rc >= 0)
        p->length = uint32_t(std::max(0, received));
    return rc;
}

int32_t CProcessorZOP::WriteProgramMark(int32_t number, SZProgramMarkParam* param)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    if (!param)
        return hvn::E_BAD_ARG;
    const std::vector<uint8_t> head = FlashHead(param->unit, kSubPartnerErase, param->flashAddress, 0);
    const int32_t rc = m_pIO->SendCmd(number, kCmdErase, 0, 0, 2, head.data(), int32_t(head.size()));
    if (rc < 0)
        return rc;
    const SZUpgradeNotification* n = param->notification;
    for (int i = 0; i < 5; ++i) {
        if (n && n->callback && param->progressTotal > 0)
            n->callback->OnProgress(n->value1, n->value2, float(double(param->elapsed) / param->progressTotal), 0);
        tq::SleepMs(300);
        param->elapsed += 300;
    }
    const uint8_t mark[4] = {0x77, 0, 0, 0};
    return SendFlashWrite(number, param->unit, kSubMark, param->flashAddress, mark, 4, 2);
}
