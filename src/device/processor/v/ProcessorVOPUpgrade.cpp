// The V operations object: board program erase, write and upgrade, run as
// long operations of kind 18, and the board program flags they poll.
#include <algorithm>
#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "core/OperationTable.h"
#include "processor/base/ManagerLock.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

namespace {

constexpr uint32_t kPieceUnit = 256;     // bytes per 0x0006 write
constexpr uint32_t kDataUnit = 1024;     // image bytes per 0x9F data packet
constexpr int32_t kPacketWaitMs = 6;     // after every data packet or piece
constexpr int32_t kPollStepMs = 10;      // erase and write waits
constexpr int32_t kFinalPassMs = 300;    // result wait
constexpr int32_t kFinalPasses = 133;    // 39 900 ms
constexpr int32_t kEraseEstimateMs = 4000; // per started 64 KiB
constexpr int32_t kElapsedReportMs = 1000;
constexpr int32_t kUpgradeHeaderLength = 15;
constexpr uint64_t kAddressSpace = uint64_t(1) << 32;

constexpr uint8_t kStepStart = 1;
constexpr uint8_t kStepData = 2;
constexpr uint8_t kStepWrite = 3;
constexpr uint8_t kStepCheck = 7;

constexpr int32_t kFlagErased = 0;
constexpr int32_t kFlagChecked = 1;
constexpr int32_t kFlagPassed = 2;
constexpr int32_t kFlagWritten = 3;

uint64_t RoundUp(uint64_t value, uint64_t unit) { return (value + unit - 1) / unit * unit; }

struct SAddressing {
    uint16_t slot;
    uint8_t variant;
};

// One target: its own slot and variant; several: every board of the type.
SAddressing Addressing(const SVUpgradeParam& p)
{
    if (p.targetCount <= 1)
        return {static_cast<uint16_t>(p.targets[0].slot), static_cast<uint8_t>(p.targets[0].variant)};
    return {0xFFFF, 0xFF};
}

int32_t ListedTargets(const SVUpgradeParam& p) { return std::clamp(p.targetCount, 1, kVUpgradeMaxTargets); }
int32_t PolledTargets(const SVUpgradeParam& p) { return std::clamp(p.targetCount, 1, kVUpgradePolledTargets); }

IVUpgradeCallback* CallbackOf(const SVUpgradeParam& p) { return p.pNotify ? p.pNotify->pCallback : nullptr; }

// The notification decision, and the three values the caller's record learns at the start.
bool StartNotification(const SVUpgradeParam& p)
{
    if (p.pNotify) {
        p.pNotify->boardType = p.boardType;
        p.pNotify->programKind = p.programKind;
        p.pNotify->programIndex = p.programIndex;
    }
    return p.notify != 0 || CallbackOf(p) != nullptr;
}

// Progress of one worker: the fraction t / total goes to the table in
// steps of at least 0.01, never falls and stays below 1 until Finish; the
// callback hears the procedure time at most once per second of it.
class CUpgradeProgress {
public:
    CUpgradeProgress(CLongOperationLauncher& launcher, bool notify, IVUpgradeCallback* callback, int64_t totalMs,
                     bool elapsedCalls)
        : m_launcher(launcher), m_notify(notify), m_callback(callback), m_total(totalMs > 0 ? totalMs : 1),
          m_elapsedCalls(elapsedCalls)
    {
    }

    void At(int64_t t)
    {
        const double fraction = std::min(0.99, double(std::max<int64_t>(t, 0)) / double(m_total));
        if (m_notify && fraction >= m_reported + 0.01) {
            m_reported = fraction;
            m_launcher.ReportProgress(kOpFirmware, float(fraction));
        }
        if (m_elapsedCalls && m_callback && t - m_lastElapsed >= kElapsedReportMs) {
            m_lastElapsed = t;
            m_callback->OnElapsedTime(static_cast<int32_t>(t));
        }
    }

    void Finish()
    {
        if (m_notify)
            m_launcher.ReportProgress(kOpFirmware, 1.0f);
    }

private:
    CLongOperationLauncher& m_launcher;
    bool m_notify;
    IVUpgradeCallback* m_callback;
    int64_t m_total;
    bool m_elapsedCalls;
    double m_reported = 0.0;
    int64_t m_lastElapsed = 0;
};

// The 15-byte header of an upgrade packet and its payload.
std::vector<uint8_t> UpgradePacket(const SVUpgradeParam& p, uint8_t step, const std::vector<uint8_t>& payload)
{
    const SAddressing a = Addressing(p);
    std::vector<uint8_t> packet(size_t(kUpgradeHeaderLength), 0);
    tq::StoreU16LE(packet.data(), a.slot);
    packet[2] = static_cast<uint8_t>(p.boardType);
    packet[3] = a.variant;
    packet[6] = 3;
    packet[7] = static_cast<uint8_t>(p.programIndex);
    tq::StoreU16LE(packet.data() + 12, static_cast<uint16_t>(payload.size()));
    packet[14] = step;
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

} // namespace

// ---- checks and launch --------------------------------------------------------------

int32_t CProcessorVOP::CheckUpgrade(uint32_t processor, const SVUpgradeParam& p, bool withImage,
                                    int32_t padding) const
{
    if (withImage) {
        if (!p.pImage || p.imageLength <= 0)
            return hvn::E_UNKNOWN_SUBTYPE;
        if (p.imageLength > kVUpgradeMaxImage)
            return hvn::E_BAD_ARG;
        if (uint64_t(uint32_t(p.flashAddress)) + RoundUp(uint64_t(p.imageLength), uint64_t(padding)) > kAddressSpace)
            return hvn::E_BAD_ARG;
    }
    if (p.targetCount > kVUpgradeMaxTargets)
        return hvn::E_BAD_ARG;
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NO_DEVICE_OBJECT;
    for (int32_t i = 0; i < ListedTargets(p); ++i) {
        const SBoardDescriptor* board = r->GetBoardMark(static_cast<int32_t>(p.targets[i].slot));
        if (!board || board->present == 0 || board->boardType != p.boardType)
            return hvn::E_BOARD_ABSENT;
    }
    return 0;
}

int32_t CProcessorVOP::LaunchUpgrade(uint32_t processor, const SVUpgradeParam* param,
                                     int32_t (CProcessorVOP::*worker)(uint32_t, const SVUpgradeParam&))
{
    if (!param)
        return hvn::E_NULL_ARG;
    const SVUpgradeParam copy = *param;
    const bool withImage = worker != &CProcessorVOP::EraseBoardProgramWorker;
    const int32_t padding = worker == &CProcessorVOP::UpgradeBoardProgramWorker ? int32_t(kDataUnit) : int32_t(kPieceUnit);
    if (const int32_t rc = CheckUpgrade(processor, copy, withImage, padding))
        return rc;
    const bool async = copy.notify != 0 || copy.pNotify != nullptr;
    return m_launcher.Launch(kOpFirmware, async, [this, processor, copy, worker] {
        return (this->*worker)(processor, copy);
    });
}

int32_t CProcessorVOP::EraseBoardProgram(uint32_t processor, const SVUpgradeParam* param)
{
    return LaunchUpgrade(processor, param, &CProcessorVOP::EraseBoardProgramWorker);
}

int32_t CProcessorVOP::UpgradeBoardProgram(uint32_t processor, const SVUpgradeParam* param)
{
    return LaunchUpgrade(processor, param, &CProcessorVOP::UpgradeBoardProgramWorker);
}

int32_t CProcessorVOP::WriteBoardProgram(uint32_t processor, const SVUpgradeParam* param)
{
    return LaunchUpgrade(processor, param, &CProcessorVOP::WriteBoardProgramWorker);
}

// ---- flags --------------------------------------------------------------------------

uint8_t CProcessorVOP::GetBoardProgramFlag(uint32_t processor, uint32_t slot, uint32_t programKind,
                                           uint32_t programIndex, int32_t flag)
{
    if (!m_pV)
        return 1;
    // The versions are refilled and read under the manager's lock, as every
    // refill of the processor records is.
    CManagerLock lock(ManagerServices());
    if (DetectVersionInfo(processor, static_cast<int32_t>(slot)) < 0)
        return 0;
    const SProgramVersionEntry* entry =
        programKind != 0 ? m_pV->GetFPGAVersionInfo(processor, static_cast<int32_t>(slot), int32_t(programIndex))
                         : m_pV->GetARMVersionInfo(processor, static_cast<int32_t>(slot), int32_t(programIndex));
    if (!entry)
        return 0;
    const SProgramVersionEntry e = *entry;
    switch (flag) {
    case kFlagErased:
        return e.eraseFinished;
    case kFlagChecked:
        return e.checkFinished;
    case kFlagPassed:
        return e.checkPassed;
    case kFlagWritten:
        return e.writeFinished;
    default:
        return 0;
    }
}

// ---- workers ------------------------------------------------------------------------

namespace {

SVFlashAccess BoardFlashAccess(const SVUpgradeParam& p, uint8_t subCommand, uint32_t address, uint32_t length)
{
    const SAddressing a = Addressing(p);
    SVFlashAccess access;
    access.slot = a.slot;
    access.boardType = static_cast<uint8_t>(p.boardType);
    access.variant = a.variant;
    access.programKind = p.programKind != 0 ? 3 : 2;
    access.programIndex = static_cast<uint8_t>(p.programIndex);
    access.subCommand = subCommand;
    access.address = address;
    access.length = length;
    return access;
}

} // namespace

int32_t CProcessorVOP::EraseBoardProgramWorker(uint32_t processor, const SVUpgradeParam& p)
{
    StartNotification(p);
    const std::vector<uint8_t> frame = FlashHeader(BoardFlashAccess(p, 0x24, uint32_t(p.flashAddress), 0));
    if (SendToProcessor(processor, kCmdBoardFlash, frame.data(), int32_t(frame.size())) < 0)
        return hvn::E_VUPG_ERASE;
    return 0;
}

int32_t CProcessorVOP::WriteBoardProgramWorker(uint32_t processor, const SVUpgradeParam& p)
{
    const bool notify = StartNotification(p);
    const uint32_t length = uint32_t(p.imageLength);
    const uint32_t pieces = uint32_t(RoundUp(length, kPieceUnit) / kPieceUnit);
    CUpgradeProgress progress(m_launcher, notify, CallbackOf(p), int64_t(pieces) * kPacketWaitMs, false);

    std::vector<uint8_t> frame = FlashHeader(BoardFlashAccess(p, 0x24, uint32_t(p.flashAddress), 0));
    if (SendToProcessor(processor, kCmdBoardFlash, frame.data(), int32_t(frame.size())) < 0)
        return hvn::E_VUPG_ERASE;
    int64_t t = 0;
    for (uint32_t k = 0; k < pieces; ++k) {
        const uint32_t offset = k * kPieceUnit;
        frame = FlashHeader(BoardFlashAccess(p, 0x85, uint32_t(p.flashAddress) + offset, kPieceUnit));
        const uint32_t n = std::min(kPieceUnit, length - offset);
        frame.insert(frame.end(), p.pImage + offset, p.pImage + offset + n);
        frame.resize(size_t(kFlashHeaderLength) + kPieceUnit, 0);
        if (SendToProcessor(processor, kCmdBoardFlash, frame.data(), int32_t(frame.size())) < 0)
            return hvn::E_VUPG_PIECE;
        tq::SleepMs(kPacketWaitMs);
        t += kPacketWaitMs;
        progress.At(t);
    }
    return 0;
}

int32_t CProcessorVOP::UpgradeBoardProgramWorker(uint32_t processor, const SVUpgradeParam& p)
{
    const bool notify = StartNotification(p);
    IVUpgradeCallback* callback = CallbackOf(p);
    const uint32_t length = uint32_t(p.imageLength);
    const uint32_t address = uint32_t(p.flashAddress);
    const uint32_t packets = uint32_t(RoundUp(length, kDataUnit) / kDataUnit);
    const int64_t erase = (int64_t(length) / 65536 + 1) * kEraseEstimateMs;
    const int64_t writeWait = int64_t(length) / 256 * 3 + 3;
    // The longest the procedure can take: every wait to its end.
    const int64_t total = std::max<int64_t>(erase + kPollStepMs, int64_t(packets) * kPacketWaitMs) + writeWait +
                          kPollStepMs + int64_t(kFinalPasses) * kFinalPassMs;
    CUpgradeProgress progress(m_launcher, notify, callback, total, true);
    const int32_t polled = PolledTargets(p);
    auto anyTarget = [&](int32_t flag) {
        for (int32_t i = 0; i < polled; ++i)
            if (GetBoardProgramFlag(processor, p.targets[i].slot, p.programKind, p.programIndex, flag) != 0)
                return true;
        return false;
    };
    auto send = [&](uint8_t step, const std::vector<uint8_t>& payload) {
        const std::vector<uint8_t> packet = UpgradePacket(p, step, payload);
        return SendToProcessor(processor, kCmdUpgrade, packet.data(), int32_t(packet.size()));
    };

    // 1. Start.
    std::vector<uint8_t> start(13, 0);
    tq::StoreU32LE(start.data() + 4, address);
    tq::StoreU32LE(start.data() + 9, length);
    if (send(kStepStart, start) < 0)
        return hvn::E_VUPG_ERASE;

    // 2. Data.
    int64_t t = 0;
    for (uint32_t k = 0; k < packets; ++k) {
        const uint32_t offset = k * kDataUnit;
        std::vector<uint8_t> data(10 + kDataUnit, 0);
        tq::StoreU32LE(data.data(), offset);
        tq::StoreU32LE(data.data() + 4, kDataUnit);
        const uint32_t n = std::min(kDataUnit, length - offset);
        std::copy(p.pImage + offset, p.pImage + offset + n, data.begin() + 10);
        if (send(kStepData, data) < 0)
            return hvn::E_VUPG_PACKET;
        tq::SleepMs(kPacketWaitMs);
        t += kPacketWaitMs;
        progress.At(t);
    }

    // 3. The erase, seen by any target within the estimate.
    const int64_t eraseWait = erase - t;
    bool erased = false;
    if (eraseWait >= -9) {
        for (int64_t pass = 0; pass < eraseWait / kPollStepMs + 1 && !erased; ++pass) {
            tq::SleepMs(kPollStepMs);
            t += kPollStepMs;
            progress.At(t);
            erased = anyTarget(kFlagErased);
        }
    }
    if (!erased)
        return hvn::E_VUPG_ERASE;

    // 4. Write.
    t = erase;
    progress.At(t);
    std::vector<uint8_t> write(16, 0);
    tq::StoreU32LE(write.data() + 6, address);
    tq::StoreU32LE(write.data() + 12, length);
    if (send(kStepWrite, write) < 0)
        return hvn::E_VUPG_0;
    if (writeWait >= -9) {
        for (int64_t pass = 0; pass < writeWait / kPollStepMs + 1; ++pass) {
            tq::SleepMs(kPollStepMs);
            t += kPollStepMs;
            progress.At(t);
        }
    }
    if (!anyTarget(kFlagWritten))
        return hvn::E_VUPG_0;

    // 5. Check, and wait for its result while the processor still answers.
    std::vector<uint8_t> check(16, 0);
    tq::StoreU32LE(check.data() + 4, address);
    tq::StoreU32LE(check.data() + 8, length);
    tq::StoreU32LE(check.data() + 12, p.checkWord);
    if (send(kStepCheck, check) < 0)
        return hvn::E_VUPG_CHECK;
    bool passed = false;
    for (int32_t pass = 0; pass < kFinalPasses && !passed; ++pass) {
        tq::SleepMs(kFinalPassMs);
        t += kFinalPassMs;
        progress.At(t);
        if (anyTarget(kFlagChecked)) {
            if (!anyTarget(kFlagPassed))
                return hvn::E_VUPG_CHECK;
            passed = true;
            break;
        }
        int32_t alive = 0;
        {
            CManagerLock lock(ManagerServices());
            alive = DetectBasicInfo(processor);
        }
        if (alive < 0)
            return hvn::E_VUPG_6;
    }
    if (!passed)
        return hvn::E_VUPG_CHECK;

    // 6. Success: each target's own verdict.
    progress.Finish();
    if (callback) {
        callback->OnElapsedTime(0);
        for (int32_t i = 0; i < polled; ++i) {
            const bool ok = GetBoardProgramFlag(processor, p.targets[i].slot, p.programKind, p.programIndex,
                                                kFlagPassed) != 0;
            callback->OnTargetResult(p.targets[i].slot, p.boardType, p.programKind, p.programIndex,
                                     ok ? 0 : hvn::E_VUPG_CHECK, 0);
        }
    }
    return 0;
}
