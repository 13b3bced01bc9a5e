// Progress of a coefficient transfer (in milliseconds of expected work) and
// its cancellation.
#include "calibration/transfer/CaliDataIO.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "core/OperationTable.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Rounds up to started pieces of the given size: 1025 bytes are 2 pieces of 1024. Zero or less
// gives 0.
int64_t Blocks(int64_t bytes, int64_t size)
{
    return bytes <= 0 ? 0 : (bytes + size - 1) / size;
}

} // namespace

// Turns the work done into a fraction of the caller's window and shows it. Calls within
// kReportIntervalMs of the last report are dropped unless forced; a negative tick means nothing
// was reported yet, so that call passes.
void CaliDataIO::ReportProgress(bool force)
{
    const int64_t now = tq::NowMs();
    if (!force && m_lastProgressTick >= 0 && now <= m_lastProgressTick + kReportIntervalMs)
        return;
    // A transfer that has not counted its work yet stands at 0. Work counted
    // past the total (the waits add by estimate) stands at the end of the
    // window, never beyond it.
    float p = m_progressTotal > 0.0f ? m_progressDone / m_progressTotal : 0.0f;
    if (!(p > 0.0f))
        p = 0.0f;
    else if (p > 1.0f)
        p = 1.0f;
    if (m_pProgressRange) {
        const float start = float(m_pProgressRange->startPercent);
        const float end = float(m_pProgressRange->endPercent);
        // The window is in percent: half the work in a window of 50 to 100 gives 0.75.
        p = (p * (end - start) + start) / 100.0f;
    }
    // Limited a second time, because the window's own percentages may lie outside 0 to 100.
    if (!(p > 0.0f))
        p = 0.0f;
    else if (p > 1.0f)
        p = 1.0f;
    // Whichever of the two runs shows it.
    m_pTable->SetProgress(kOpSendCoef, p);
    m_pTable->SetProgress(kOpReadCoef, p);
    m_lastProgressTick = now;
}

// A send that is not idle decides alone, even if a read-back was cancelled. Only with the send
// idle does the read-back's state count.
bool CaliDataIO::IsTransferCancelled(COperationTable& table)
{
    if (!table.IsIdle(kOpSendCoef))
        return table.IsCancelled(kOpSendCoef);
    return IsReadbackCancelled(table);
}

bool CaliDataIO::IsReadbackCancelled(COperationTable& table)
{
    // An idle read-back is never reported as cancelled, whatever its cancel state says.
    if (table.IsIdle(kOpReadCoef))
        return false;
    return table.IsCancelled(kOpReadCoef);
}

bool CaliDataIO::IsTransferCancelled() const
{
    return IsTransferCancelled(*m_pTable);
}

bool CaliDataIO::IsReadbackCancelled() const
{
    return IsReadbackCancelled(*m_pTable);
}

// Hides a pointer to the caller's stop flag in the range's reserved bytes. Only the address is
// stored, so the flag must live as long as the range is used. The bytes are copied because they
// need not be aligned for a pointer.
void CaliDataIO::SetRangeCancelFlag(SProgressRange& range, uint8_t* flag)
{
    static_assert(sizeof(range.reserved) >= sizeof(flag), "the flag pointer fits the reserved bytes");
    std::memcpy(range.reserved, &flag, sizeof flag);
}

uint8_t* CaliDataIO::RangeCancelFlag(const SProgressRange& range)
{
    uint8_t* flag = nullptr;
    std::memcpy(&flag, range.reserved, sizeof flag);
    return flag;
}

bool CaliDataIO::IsRangeCancelled() const
{
    if (!m_pProgressRange)
        return false;
    const uint8_t* flag = RangeCancelFlag(*m_pProgressRange);
    // The flag may be set by another thread while the read runs, hence the atomic load. A range
    // without a flag cannot be cancelled this way.
    return flag && __atomic_load_n(flag, __ATOMIC_ACQUIRE) != 0;
}

// Counts 20 units for each started KiB of four-byte pixels, and 40 for chroma, which has two
// images. 10000 pixels are 40000 bytes, or 40 blocks: 800 units, or 1600 for chroma.
int32_t CaliDataIO::EstimateReadUnits(bool isChroma, int64_t pixelCount)
{
    m_progressTotal = 0.0f;
    m_progressDone = 0.0f;
    const int64_t bytes = std::max<int64_t>(0, pixelCount) * 4;
    int64_t total = 0;
    if (!isChroma) {
        if (bytes <= 0xBFFFF)
            total = 20 * Blocks(bytes, 1024);
        else if (bytes <= 0x180000)
            total = 15360 + 20 * Blocks(bytes - 0xC0000, 1024);
        else
            total = 30720;
    } else {
        if (bytes <= 0x1FFFF)
            total = 40 * Blocks(bytes, 1024);
        else
            total = 5120 + 40 * Blocks(bytes - 0x20000, 1024);
    }
    m_progressTotal = float(total);
    return 0;
}

// Adds up the blocks of all usable modules on the current card. It fails if the card has no module
// record or no usable module, leaving the total at 0.
int32_t CaliDataIO::EstimateModuleReadUnits(bool isChroma)
{
    m_progressTotal = 0.0f;
    m_progressDone = 0.0f;
    const SRcvModuleStateRecord* record =
        m_pReceiverInfo ? m_pReceiverInfo->FindModuleStateInfo(int32_t(m_senderIndex), m_curPort, m_curCard) : nullptr;
    if (!record)
        return hvn::E_NO_MODULE_INFO;
    int64_t blocks = 0;
    bool any = false;
    for (size_t k = 0; k < record->entries.size(); ++k) {
        if (!IsUsableModule(*record, k))
            continue;
        any = true;
        const uint8_t* e = record->entries[k].bytes;
        const int64_t w = int64_t(int32_t(tq::LoadU32LE(e + rcvmodulestate::kRight)))
                          - int32_t(tq::LoadU32LE(e + rcvmodulestate::kLeft));
        const int64_t h = int64_t(int32_t(tq::LoadU32LE(e + rcvmodulestate::kBottom)))
                          - int32_t(tq::LoadU32LE(e + rcvmodulestate::kTop));
        // A usable module has both sides at least 1, but a card's edges are
        // 32-bit values from its reply: a side of 0x8000 or more alone passes
        // the 128 KiB cap, and is counted as the cap before any product.
        if (w >= 0x8000 || h >= 0x8000) {
            blocks += 128;
            continue;
        }
        // The second term is the four-byte CRC of each row. A module of 128 by 64 takes 33024
        // bytes, so 33 blocks and 660 units, or twice that for chroma.
        const int64_t bytes = w * h * 4 + h * 4;
        blocks += bytes <= 0x20000 ? Blocks(bytes, 1024) : 128;
    }
    if (!any)
        return hvn::E_NO_USABLE_MODULE;
    m_progressTotal = float(blocks * 20 * (isChroma ? 2 : 1));
    return 0;
}

// Expected milliseconds of a module send, based on the longest module in each list: erase waits
// per started 64 KiB, and a pack delay per started 256 bytes for each module pair and card. 100000
// bytes give 2 erases and 391 packs. The result is added to the total, so the total must be reset
// beforehand.
int32_t CaliDataIO::EstimateModuleSendUnits(bool twoLists)
{
    const int64_t cards = m_ccpData.GetCount();
    const int64_t pairs = m_modulePairs.Size();
    const int64_t a0 = m_ccpData.GetMaxModuleLength(nullptr);
    int64_t a = 0;
    int64_t p = 0;
    if (a0 > 131072) {
        a = 2;
        p = 512;
    } else {
        a = Blocks(a0, 65536);
        p = Blocks(a0, 256);
    }
    int64_t total = a * m_moduleEraseWaitMs + p * pairs * cards * m_netPackDelayMs;
    if (twoLists) {
        const int64_t b0 = m_chcpData.GetMaxModuleLength(nullptr);
        int64_t b = 0;
        int64_t q = 0;
        // Longer data is counted as 160 KiB: 640 packs, and 3 erase units because 2.5 is rounded
        // up.
        if (b0 > 163840) {
            b = 3;
            q = 640;
        } else {
            b = Blocks(b0, 65536);
            q = Blocks(b0, 256);
        }
        if (q == 0)
            return hvn::E_BAD_ARG; // nothing in the second list
        total += b * m_moduleEraseWaitMs + q * pairs * cards * m_netPackDelayMs;
    }
    total += pairs * cards * m_moduleStepMs * 2;
    total += 10 * int64_t(m_pendingPorts.size());
    m_progressTotal += float(total);
    return 0;
}

int32_t CaliDataIO::BeginModuleSendProgress(bool twoLists, bool preset)
{
    m_progressTotal = 0.0f;
    m_progressDone = 0.0f;
    // With a preset the total is 100, so the work done is counted directly in percent.
    if (preset) {
        m_progressTotal = 100.0f;
        return 0;
    }
    return EstimateModuleSendUnits(twoLists);
}
