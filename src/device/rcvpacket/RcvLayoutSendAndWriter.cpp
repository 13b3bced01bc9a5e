/*
 * Drives one layout write from start to end. SendAndWriteLayout prepares the working layout,
 * builds the flash image, runs one of three sequences chosen by processor model and then undoes
 * its temporary changes. A sequence counts first, builds frames and records next, fixes the
 * progress total, and then sends areas, writes flash, sends card tables and saves the processor
 * settings. The steps hand data on through shared members such as m_pLayout, m_lists, m_portCounts
 * and m_frames, so their order matters. A building step that fails ends its sequence early, but
 * the cleanup in SendAndWriteLayout still runs.
 */
#include "rcvpacket/RcvLayoutSendAndWriter.h"

#include "link/SendControl.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "processor/s/ProcessorSOP.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/IProcessorSInfo.h"
#include "TQHVNDevice/IProcessorSOP.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IProcessorZInfo.h"
#include "TQHVNDevice/IProcessorZOP.h"
#include "TQHVNDevice/J9MappingDataManager.h"
#include "TQHVNDevice/ProcessorVRecords.h"
#include "TQHVNDevice/ProcessorVSettings.h"
#include "TQHVNDevice/ProcessorZParams.h"
#include "TQHVNDevice/ZProcessorRecord.h"

#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/OwnedPtrs.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kFamilyS = 1;
constexpr int32_t kFamilyZ = 2;
constexpr int32_t kFamilyV = 4;
constexpr int32_t kFamilyNic = 16;
// The processor model whose layout is written from a private copy.
constexpr int32_t kModelMV260 = 52;
// Basic-information fields the V mirrored-port test reads.
constexpr size_t kVMirrorValue = 60;
constexpr size_t kVMirrorByte = 214;
// Pauses of the processor saves.
constexpr int32_t kVSavePauses = 30;
constexpr int32_t kVSavePauseMs = 100;
constexpr int32_t kSSavePauseMs = 50;
constexpr int32_t kZMirrorSavePauseMs = 5;

SRcvLayoutSenderRecord EmptySenderRecord()
{
    return DefaultRcvLayoutSenderRecord();
}

} // namespace

// Fetches only the operation and information views of the device's own family. The other views
// stay null, and a bare adapter or a missing device information gets none at all, which is why the
// code below tests a view pointer before using it.
CRcvLayoutSendAndWriter::CRcvLayoutSendAndWriter(IProcessorOP* processorOP, IReceiverOP* receiverOP,
                                                 IDeviceInfo* info, CDeviceSetIO* io, COperationTable* table)
    : m_pProcessorOP(processorOP), m_pReceiverOP(receiverOP), m_pDeviceInfo(info), m_pIO(io),
      m_pTable(table ? table : &COperationTable::Global())
{
    if (m_pDeviceInfo) {
        m_pProcessorInfo = m_pDeviceInfo->GetProcessorInfo();
        m_pReceiverInfo = m_pDeviceInfo->GetReceiverInfo();
        m_family = m_pDeviceInfo->GetProcessorType();
        // Bit 0x02 of the device class makes SenderId translate layout indexes into the ids stored
        // in the layout: class 0x06 has the bit, class 0x05 does not.
        m_useSenderId = (m_pDeviceInfo->GetDeviceClass() & 0x02) != 0;
    }
    if (m_family == kFamilyS) {
        // The S operations are needed as the concrete CProcessorSOP. The cast gives null for an
        // object of another class, and the S settings save is then skipped.
        if (m_pProcessorOP)
            m_pSOP = dynamic_cast<CProcessorSOP*>(m_pProcessorOP->GetProcessorSOP());
        if (m_pProcessorInfo)
            m_pSInfo = m_pProcessorInfo->GetProcessorSInfo();
    } else if (m_family == kFamilyZ) {
        if (m_pProcessorOP)
            m_pZOP = m_pProcessorOP->GetProcessorZOP();
        if (m_pProcessorInfo)
            m_pZInfo = m_pProcessorInfo->GetProcessorZInfo();
    } else if (m_family == kFamilyV) {
        if (m_pProcessorOP)
            m_pVOP = m_pProcessorOP->GetProcessorVOP();
        if (m_pProcessorInfo)
            m_pVInfo = m_pProcessorInfo->GetProcessorVInfo();
    }
    m_senderRecords.assign(kSenderRecordSlots, EmptySenderRecord());
}

CRcvLayoutSendAndWriter::~CRcvLayoutSendAndWriter()
{
    ClearBuilt();
}

// Drops what is only valid during one call. The frames are plain pointers and have to be released
// explicitly, while the lists free themselves. Records, image and progress weights stay, so they
// can still be read after SendAndWriteLayout returns.
void CRcvLayoutSendAndWriter::ClearBuilt()
{
    ClearOwnedPtrs(m_frames);
    m_lists.clear();
    m_portCounts.clear();
}

// Takes the layout as it is, without the private copy PrepareLayout may make. The lists and port
// counts are left empty, so ListOf and PortCardCount find nothing until PrepareLayout has run.
void CRcvLayoutSendAndWriter::ResetSenderRecords(CRcvLayout* layout)
{
    m_senderRecords.assign(kSenderRecordSlots, EmptySenderRecord());
    m_image.clear();
    m_pLayout = layout;
    m_pCallerLayout = layout;
    // The earlier call's frames, counts and lists are forgotten.
    ClearOwnedPtrs(m_frames);
    m_lists.clear();
    m_portCounts.clear();
    m_forward.clear();
    m_backup.clear();
    m_forwardCount = 0;
    m_backupCount = 0;
}

int32_t CRcvLayoutSendAndWriter::GetProcessorModel() const
{
    return m_pDeviceInfo ? m_pDeviceInfo->GetTypeCode() : 0;
}

// --- addressing and lookups ---------------------------------------------------------

int32_t CRcvLayoutSendAndWriter::SenderId(int32_t sender) const
{
    // With no layout there is nothing to translate with, so the index itself serves as the id.
    if (!m_pLayout)
        return sender;
    // A fixed id wins over the ids stored per index: with the flag set and a fixed id of 7,
    // senders 0, 1 and 2 all become 7.
    if (m_pLayout->GetFixedSenderFlag() != 0)
        return int32_t(m_pLayout->GetFixedSenderID());
    if (m_useSenderId)
        return int32_t(m_pLayout->GetSenderIDByIndex(sender));
    return sender;
}

int32_t CRcvLayoutSendAndWriter::SenderPortCount(int32_t sender)
{
    if (!m_pProcessorInfo)
        return 0;
    const int32_t n = (m_pDeviceInfo && m_pDeviceInfo->GetSubType() == 1) ? m_pProcessorInfo->GetDetectPortCount()
                                                                           : m_pProcessorInfo->GetPortCountById(
                                                                                 SenderId(sender));
    // A negative answer becomes no ports, and the upper limit keeps the count usable as a loop
    // bound for arrays of RCV_MAX_PORTS entries.
    return std::clamp(n, 0, int32_t(RCV_MAX_PORTS));
}

// The reference points into m_senderRecords, which PrepareLayout and ResetSenderRecords refill, so
// it must not be kept across either of them.
const SRcvLayoutSenderRecord& CRcvLayoutSendAndWriter::SenderRecord(int32_t sender) const
{
    // Static because a reference to it is returned: the empty record has to outlive the call.
    static const SRcvLayoutSenderRecord kEmpty = EmptySenderRecord();
    if (sender < 0 || size_t(sender) >= m_senderRecords.size())
        return kEmpty;
    return m_senderRecords[size_t(sender)];
}

SZProcessorRecord* CRcvLayoutSendAndWriter::ZRecord(int32_t sender)
{
    return m_pZInfo ? m_pZInfo->GetInfoById(SenderId(sender)) : nullptr;
}

// The result is borrowed from m_lists and ends with ClearBuilt or the next PrepareLayout.
const SenderPortRcvList* CRcvLayoutSendAndWriter::ListOf(int32_t sender) const
{
    for (const auto& list : m_lists)
        if (list && list->senderIndex == sender)
            return list.get();
    return nullptr;
}

int32_t CRcvLayoutSendAndWriter::PortCardCount(int32_t sender, int32_t port) const
{
    // Tested before the port is used as an index into portRcvCount. A sender without a row counts
    // as having no cards.
    if (port < 0 || port >= RCV_MAX_PORTS)
        return 0;
    for (const SenderPortRcvCount& row : m_portCounts)
        if (row.senderIndex == sender)
            return row.portRcvCount[port];
    return 0;
}

// A negative position is a place without a card: port lists {-1, -1} and {} hold none, while {-1,
// 4} holds one.
bool CRcvLayoutSendAndWriter::ListHasCards(const SenderPortRcvList& list) const
{
    for (const auto& cards : list.portRcvList)
        for (int pos : cards)
            if (pos >= 0)
                return true;
    return false;
}

int32_t CRcvLayoutSendAndWriter::MultiCount(int32_t sender, int32_t port) const
{
    const SSenderPortInfo* info = m_pLayout ? m_pLayout->GetSenderInfo(sender, port) : nullptr;
    if (!info || info->multiCntShow == 0)
        return 1;
    return info->multiCntShow;
}

void CRcvLayoutSendAndWriter::Pause(int32_t ms) const
{
    if (ms > 0)
        tq::SleepMs(ms);
}

// Waits first and books the weight afterwards, so progress never runs ahead of the pause it stands
// for. The report is not forced and may be dropped by the interval test in ReportLayoutProgress.
void CRcvLayoutSendAndWriter::Step(float weight, int32_t pauseMs)
{
    Pause(pauseMs);
    m_done += weight;
    ReportLayoutProgress(false);
}

// --- mirrored-port models -------------------------------------------------------------

bool CRcvLayoutSendAndWriter::IsMirrorPortModelZ()
{
    // These model numbers count only within family Z. A device of another family with type code 35
    // takes the standard sequence.
    if (m_family != kFamilyZ)
        return false;
    const int32_t model = GetProcessorModel();
    return model == 35 || model == 44 || model == 59 || model == 68;
}

bool CRcvLayoutSendAndWriter::IsMirrorPortModelV()
{
    if (m_family != kFamilyV || !m_pVInfo)
        return false;
    const SVBasicInfo* basic = m_pVInfo->GetProcessorBasicInfo(0);
    if (!basic)
        return false;
    // The record is read by byte offset, not by field: a little-endian 32-bit value at 60 and a
    // single byte at 214. A change to the layout of SVBasicInfo would change what is tested here
    // without a compile error.
    const auto* bytes = reinterpret_cast<const uint8_t*>(basic);
    const int32_t value = int32_t(tq::LoadU32LE(bytes + kVMirrorValue));
    const int32_t model = GetProcessorModel();
    // The two tests belong to different models: a value of 1 is enough for 0x20004, whereas
    // 0x2000B looks only at the byte.
    if (value > 0 && (model == 0x20003 || model == 0x20004))
        return true;
    return bytes[kVMirrorByte] == 1 && model == 0x2000B;
}

// --- the call ----------------------------------------------------------------------------

void CRcvLayoutSendAndWriter::PrepareLayout(CRcvLayout* layout, bool sendOnly, bool buildFrames)
{
    // The layout is used below without a null test. SendAndWriteLayout checks it beforehand; a
    // direct caller has to pass an existing layout.
    m_sendOnly = sendOnly;
    m_buildFrames = buildFrames;
    m_pCallerLayout = layout;
    m_pLayout = layout;
    m_manualPortArea = !layout->GetAutoCalPortArea();

    // The MV260 models are written from a private copy made real for them.
    m_privateLayout.reset();
    // The copy is made by saving the layout to a buffer and loading it back, and only when the
    // count for sender 0 is above 1. The old copy is released after m_pLayout has moved to the
    // caller's layout, so the pointer never refers to a freed one.
    if ((m_family == kFamilyS || m_family == kFamilyZ) && GetProcessorModel() == kModelMV260
        && layout->GetSenderRcvCount(0) > 1) {
        const int needLen = layout->GetFileLength(true);
        TQ_ASSERT_MSG(needLen > 0, "needLen > 0");
        if (needLen > 0) {
            std::vector<uint8_t> bytes(size_t(needLen), 0);
            int len = needLen;
            auto copy = std::make_unique<CRcvLayout>();
            // Both the save and the load must return 0 before the copy becomes the working layout.
            // If either fails, the write carries on with the caller's layout.
            if (layout->SaveToBufferEx(bytes.data(), len, true) == 0
                && copy->LoadFromBufferEx(bytes.data(), (unsigned long)len) == 0) {
                // Reshapes the copy alone; the caller's layout is not touched by this step.
                copy->ResetRealMV260Layout();
                m_privateLayout = std::move(copy);
                m_pLayout = m_privateLayout.get();
            }
        }
    }

    // S processors: the first bytes of each reported record.
    m_senderRecords.assign(kSenderRecordSlots, EmptySenderRecord());
    if (m_family == kFamilyS && m_pSInfo) {
        const int32_t n = m_pSInfo->GetDeviceCount();
        // Grows the table but never shrinks it: 4 reported devices leave 11 empty records behind
        // them, and 20 devices need 20 slots. Without the growth the copy below would write past
        // the end.
        if (n > 0 && size_t(n) > m_senderRecords.size())
            m_senderRecords.resize(size_t(n), EmptySenderRecord());
        // Only the first kSenderRecordCopy bytes are replaced. The rest of the record keeps its
        // default values, and so does the whole record when GetInfo returns null.
        for (int32_t i = 0; i < n; ++i)
            if (const SRcvLayoutSenderRecord* r = m_pSInfo->GetInfo(i))
                std::memcpy(&m_senderRecords[size_t(i)], r, kSenderRecordCopy);
    }

    // Comes before the counts and lists are taken, so that both are read from the recalculated
    // layout.
    m_pLayout->ReCalSimpleTopLeft();
    m_portCounts.clear();
    m_pLayout->GetInitedSenderPortRcvCountEx(m_portCounts);
    m_lists.clear();
    std::vector<SenderPortRcvList*> lists;
    m_pLayout->GetInitedSenderPortRcvList(lists);
    // The layout hands out plain pointers; each one becomes a unique_ptr here, which makes this
    // writer the owner.
    for (SenderPortRcvList* list : lists)
        m_lists.emplace_back(list);
    // Counts ports, not cards: rows {3, 0, 2} and {1, 0, 0} give 3 used ports.
    // ComputeProgressTotal weighs the per-port flash work with this number.
    m_usedPorts = 0;
    for (const SenderPortRcvCount& row : m_portCounts)
        for (int count : row.portRcvCount)
            if (count != 0)
                ++m_usedPorts;
}

// A null layout or watcher is refused before any member changes. The value returned is the one the
// chosen sequence ended with, also when that sequence stopped early.
int32_t CRcvLayoutSendAndWriter::SendAndWriteLayout(CRcvLayout* layout, SProgressRange* watcher, int32_t senderCount,
                                                    bool sendPortAreas, bool sendOnly, bool buildFrames)
{
    if (!layout || !watcher) {
        TQ_ASSERT_MSG(false, "pRcvLayout && pWatcher");
        return hvn::E_NULL_ARG;
    }
    m_startPercent = watcher->startPercent;
    m_endPercent = watcher->endPercent;
    m_forward.clear();
    m_backup.clear();
    m_forwardCount = 0;
    m_backupCount = 0;
    m_portOverflow = false;
    m_hasBackup = false;
    m_total = 0.0f;
    m_done = 0.0f;
    ClearOwnedPtrs(m_frames);

    PrepareLayout(layout, sendOnly, buildFrames);
    // Needs the working layout chosen by PrepareLayout, and runs before ResolveAutoMultiCount so
    // that the image is built ahead of the temporary multi-counts.
    BuildFlashImage();
    // Collects the ports whose multi-count is resolved for this call. RestoreAutoMultiCount needs
    // the same list afterwards, so a new exit between the two calls would leave the layout
    // altered.
    PortList changed;
    ResolveAutoMultiCount(changed);

    int32_t result;
    if (IsMirrorPortModelZ())
        result = RunMirrorSequenceZ(senderCount);
    else if (IsMirrorPortModelV())
        result = RunMirrorSequenceV(senderCount, sendPortAreas);
    else
        result = RunStandardSequence(senderCount, sendPortAreas);

    RestoreAutoMultiCount(changed);
    ClearBuilt();
    return result;
}

// Brings the bar exactly to the end percentage, whatever weights the steps have booked. A sequence
// that returns early on a failed step does not come here, so its bar stays where the failure
// happened.
void CRcvLayoutSendAndWriter::Finish()
{
    m_done = m_total;
    ReportLayoutProgress(true);
}

int32_t CRcvLayoutSendAndWriter::SendCardTables(int32_t senderCount)
{
    int32_t backupResult = 0;
    int32_t result = 0;
    for (int32_t i = 0; i < senderCount; ++i) {
        int32_t sender = i;
        // With a single sender to serve, the first one that really has cards is taken instead of
        // index 0. If only sender 2 has cards, its table is sent; if none has, index 0 remains.
        if (senderCount == 1) {
            for (const auto& list : m_lists)
                if (list && ListHasCards(*list)) {
                    sender = list->senderIndex;
                    break;
                }
        }
        if (m_family == kFamilyV)
            result = SendCardTableV(sender);
        else if (m_family == kFamilyZ)
            result = SendCardTableZ(sender);
        else if (m_family == kFamilyS)
            result = SendCardTableS(sender);
        else
            result = 0;
        // A failed forward table ends the loop at once. A backup result is looked at only after
        // the loop, where a negative one replaces the forward result.
        if (result < 0)
            return result;
        if (m_hasBackup) {
            if (m_family == kFamilyV)
                backupResult = SendBackupCardTableV(sender);
            else if (m_family == kFamilyZ)
                backupResult = SendBackupCardTableZ(sender);
            else if (m_family == kFamilyS)
                backupResult = SendBackupCardTableS(sender);
        }
    }
    return backupResult < 0 ? backupResult : result;
}

// Serves all devices without mirrored ports. The bare adapter skips the backup steps, the card
// tables and the settings save, but still gets its frames, area packs and flash image.
int32_t CRcvLayoutSendAndWriter::RunStandardSequence(int32_t senderCount, bool sendPortAreas)
{
    const bool nic = m_family == kFamilyNic;
    int32_t result = 0;
    m_portOverflow = false;
    if (!nic) {
        result = SendBackupPortFlags();
        if (result < 0)
            return result;
    }
    result = CountCardRecords();
    if (result < 0)
        return result;
    if (m_buildFrames) {
        if ((result = BuildAreaFrames()) < 0 || (result = BuildRcvBackupAreaFrames()) < 0)
            return result;
        if (!nic && (result = BuildBackupAreaFrames()) < 0)
            return result;
    }
    // Records are left out only for a send-only call without senders, which sends neither per-card
    // packs nor card tables.
    if (!(m_sendOnly && senderCount <= 0)) {
        if ((result = BuildCardRecords()) < 0)
            return result;
        if (!nic && (result = BuildBackupCardRecords()) < 0)
            return result;
        if (g_GetCustomID() == kCustomerJ9 && (result = PrepareJ9Layouts()) < 0)
            return result;
    }
    // The total is computed from the number of frames and records, so it has to follow the
    // building steps and precede the first weighted send. The forced report then puts the bar at
    // the start percentage, provided the total is not zero.
    ComputeProgressTotal();
    m_done = 0.0f;
    ReportLayoutProgress(true);
    if (m_buildFrames && (result = SendAreaFrames()) < 0)
        return result;
    if (sendPortAreas) {
        if (m_family == kFamilyS || m_family == kFamilyZ) {
            if ((result = SendPortAreas()) < 0)
                return result;
        } else if (m_family == kFamilyV) {
            // Gives no result, so V port areas cannot stop the sequence the way S and Z ones can.
            SendPortAreasV();
        }
    }
    if (!m_sendOnly) {
        if ((result = SendCardAreaPacks()) < 0)
            return result;
        if (!nic) {
            if ((result = SendBackupCardAreaPacks()) < 0)
                return result;
            Pause(1);
            if ((result = WriteLayoutToFlash()) < 0 || (result = WriteLayoutToBackupFlash()) < 0)
                return result;
            if (m_family == kFamilyS && (result = FillSendingCardParam(sendPortAreas)) < 0)
                return result;
        } else {
            Pause(1);
            if ((result = WriteLayoutToFlash()) < 0)
                return result;
        }
        if (g_GetCustomID() == kCustomerJ9 && (result = WriteJ9Layouts()) < 0)
            return result;
    }
    // Direct mode and a port overflow both leave out the card tables. A send-only call is then
    // finished with 0, while a full write goes on to the settings save.
    if (m_directMode || m_portOverflow) {
        if (m_sendOnly) {
            Finish();
            return 0;
        }
    } else if (senderCount > 0) {
        if (!nic && (result = SendCardTables(senderCount)) < 0)
            return result;
        if (m_sendOnly) {
            Finish();
            return result;
        }
    }
    // The save comes last, after the tables it is meant to keep have been sent. Its result
    // replaces the earlier one and becomes the result of the call.
    if (!m_sendOnly) {
        const int32_t all = -1;
        if (m_family == kFamilyV && m_pVOP) {
            result = m_pVOP->SaveSettings(&all, 1);
            // Thirty steps of 100 ms hold the call for about three seconds after the save request,
            // booking 100 of weight each so the bar keeps moving. The loop runs whatever
            // SaveSettings returned.
            for (int32_t k = 0; k < kVSavePauses; ++k)
                Step(float(kVSavePauseMs), kVSavePauseMs);
        } else if (m_family == kFamilyZ && m_pZOP) {
            SZSaveSettings save;
            save.mode = 1;
            save.keep = 1;
            result = m_pZOP->SaveSettings(&all, 1, &save);
        } else if (m_family == kFamilyS && m_pSOP) {
            Pause(kSSavePauseMs);
            result = m_pSOP->SaveSettings(&all, 1);
        }
    }
    Finish();
    return result;
}

// Differs from the standard path in its mirror flags, frames and Z record builders. It takes no
// sendPortAreas choice because the port areas are always sent, and it does not consult direct
// mode.
int32_t CRcvLayoutSendAndWriter::RunMirrorSequenceZ(int32_t senderCount)
{
    int32_t result = 0;
    m_portOverflow = false;
    if ((result = SendMirrorPortFlagsZ()) < 0 || (result = CountCardRecords()) < 0)
        return result;
    if (m_buildFrames) {
        if ((result = BuildAreaFrames()) < 0 || (result = BuildRcvBackupAreaFrames()) < 0
            || (result = BuildMirrorAreaFramesZ()) < 0)
            return result;
    }
    if (!(m_sendOnly && senderCount <= 0)) {
        if ((result = BuildCardRecordsZ()) < 0 || (result = BuildBackupCardRecordsZ()) < 0)
            return result;
        if (g_GetCustomID() == kCustomerJ9 && (result = PrepareJ9Layouts()) < 0)
            return result;
    }
    ComputeProgressTotal();
    m_done = 0.0f;
    ReportLayoutProgress(true);
    if (m_buildFrames && (result = SendAreaFrames()) < 0)
        return result;
    if ((result = SendAllPortAreasZ()) < 0)
        return result;
    if (!m_sendOnly) {
        if ((result = SendCardAreaPacks()) < 0 || (result = SendBackupCardAreaPacks()) < 0)
            return result;
        Pause(1);
        if ((result = WriteLayoutToFlash()) < 0 || (result = WriteLayoutToBackupFlash()) < 0)
            return result;
        if (g_GetCustomID() == kCustomerJ9 && (result = WriteJ9Layouts()) < 0)
            return result;
    }
    // An overflow or a sender count of 0 leaves out the tables. A send-only call ends in the other
    // branch; after sent tables it passes the save block below and reaches the same Finish.
    if (!m_portOverflow && senderCount > 0) {
        if ((result = SendCardTables(senderCount)) < 0)
            return result;
    } else if (m_sendOnly) {
        Finish();
        return result;
    }
    if (!m_sendOnly) {
        const int32_t all = -1;
        SZSaveSettings save;
        save.mode = 1;
        save.keep = 1;
        if (m_pZOP)
            result = m_pZOP->SaveSettings(&all, 1, &save);
        Pause(kZMirrorSavePauseMs);
    }
    Finish();
    return result;
}

// The V counterpart: mirror frames and V record builders replace the standard ones, port areas
// remain the caller's choice, and direct mode is not consulted.
int32_t CRcvLayoutSendAndWriter::RunMirrorSequenceV(int32_t senderCount, bool sendPortAreas)
{
    int32_t result = 0;
    m_portOverflow = false;
    if ((result = SendBackupPortFlags()) < 0 || (result = CountCardRecords()) < 0)
        return result;
    if (m_buildFrames) {
        if ((result = BuildAreaFrames()) < 0 || (result = BuildRcvBackupAreaFrames()) < 0
            || (result = BuildMirrorAreaFramesV()) < 0)
            return result;
    }
    if (!(m_sendOnly && senderCount <= 0)) {
        if ((result = BuildCardRecordsV()) < 0 || (result = BuildBackupCardRecordsV()) < 0)
            return result;
        if (g_GetCustomID() == kCustomerJ9 && (result = PrepareJ9Layouts()) < 0)
            return result;
    }
    ComputeProgressTotal();
    m_done = 0.0f;
    ReportLayoutProgress(true);
    if (m_buildFrames && (result = SendAreaFrames()) < 0)
        return result;
    if (sendPortAreas)
        SendPortAreasV();
    if (!m_sendOnly) {
        if ((result = SendCardAreaPacks()) < 0 || (result = SendBackupCardAreaPacks()) < 0)
            return result;
        Pause(1);
        if ((result = WriteLayoutToFlash()) < 0 || (result = WriteLayoutToBackupFlash()) < 0)
            return result;
        if (g_GetCustomID() == kCustomerJ9 && (result = WriteJ9Layouts()) < 0)
            return result;
    }
    // On overflow the card tables are skipped, yet a full write still saves the settings.
    if (m_portOverflow) {
        if (m_sendOnly) {
            Finish();
            return 0;
        }
    } else if (senderCount > 0) {
        if ((result = SendCardTables(senderCount)) < 0)
            return result;
        if (m_sendOnly) {
            Finish();
            return result;
        }
    }
    if (!m_sendOnly && m_pVOP) {
        const int32_t all = -1;
        result = m_pVOP->SaveSettings(&all, 1);
        for (int32_t k = 0; k < kVSavePauses; ++k)
            Step(float(kVSavePauseMs), kVSavePauseMs);
    }
    Finish();
    return result;
}

// --- progress ------------------------------------------------------------------------------

void CRcvLayoutSendAndWriter::ComputeProgressTotal()
{
    const float B = float(ImageBlocks());
    const float P = float(m_usedPorts);
    const float N = float(m_lists.size());
    const float F = float(m_frames.size());
    const float R = float(m_forwardCount);
    const float K = float(m_backupCount);
    // A send-only call is weighed by frames and lists alone: 2 frames and 1 list make 60.
    float total = 20.0f * (F + N);
    if (!m_sendOnly) {
        // Example for family S without backups or J9: 4 blocks, 2 used ports, 3 forward records, 2
        // frames and 1 list give 10 + 3000 + 120 + 60 + 40 + 160 + 40 = 3430. The erase wait
        // dominates small layouts. A step whose weight changes has to be changed here too, or the
        // bar jumps at Finish.
        total = 5.0f * P + float(kEraseWaitMs) + 40.0f * K + 40.0f * R + 20.0f * (F + N) + 5.0f * B * P
              + 20.0f * B * P + 10.0f * B;
        if (m_family == kFamilyZ)
            total += 1000.0f * N;
        total += 40.0f * K;
        // Ports whose image also goes to a backup destination.
        const int32_t firstPorts = GetFirstSenderPortCount();
        int32_t M = 0;
        for (const SenderPortRcvCount& row : m_portCounts) {
            const int32_t s = row.senderIndex;
            // Limited both by the first sender's port count and by the array size. A port is
            // counted once even when its sender and the port itself both name a backup
            // destination.
            for (int32_t j = 0; j < firstPorts && j < RCV_MAX_PORTS; ++j)
                if (row.portRcvCount[j] > 0
                    && (m_pLayout->GetBackupDestSender(s) != -1 || m_pLayout->GetBackupDestPort(s, j) != -1))
                    ++M;
        }
        if (M > 0) {
            const float m = float(M);
            // The backup image is a second flash pass with its own erase wait, so the per-port and
            // per-block terms return with M in place of the used ports.
            total += 5.0f * m + float(kEraseWaitMs) + 5.0f * B * m + 20.0f * B * m + 10.0f * B;
        }
        if (m_family == kFamilyV)
            total += 6000.0f;
        if (g_GetCustomID() == kCustomerJ9)
            total += float(GetJ9WriteWeight());
    }
    m_total = total;
}

void CRcvLayoutSendAndWriter::ReportLayoutProgress(bool force)
{
    const int64_t now = tq::NowMs();
    // Drops reports that come within 120 ms of the last one: with steps 100 ms apart, about every
    // second step gets through. Forced reports mark the start and the end, which must not be lost.
    if (!force && now - m_lastReportMs <= kReportIntervalMs)
        return;
    float fraction = 0.0f;
    // Maps the work done into the caller's percentage range: start 20, end 80 and a quarter of the
    // weight done give (60 * 0.25 + 20) / 100 = 0.35. A zero total would divide by zero, so it
    // reports the end of the range instead.
    if (m_total > 0.0f)
        fraction = (float(m_endPercent - m_startPercent) * m_done / m_total + float(m_startPercent)) / 100.0f;
    else
        fraction = float(m_endPercent) / 100.0f;
    // The booked weights may add up to more than the estimated total; the clamp keeps the
    // published fraction from passing 1.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    m_pTable->SetProgress(kOperationKind, fraction);
    m_lastReportMs = now;
}
