// The writer's entries, its targets, the pack queue, the pauses and the
// progress report, and the capabilities of the card it writes first.
#include "rcvpacket/BasicParamSendAndWriter.h"

#include "link/SendControl.h"
#include "rcvpacket/BasicParamBuilder.h"
#include "manager/DeviceSetIO.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"

#include "tqcommon/Assert.h"
#include "tqcommon/Clock.h"
#include "tqcommon/OwnedPtrs.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace {

// The same bit 17 that makes BuildSendPacks add the multi-module route; SendBasicParam also tests
// it to convert the data first.
constexpr int32_t kSelectMultiModule = 1 << 17;
constexpr int32_t kLargestCard = 0xFFFF;
// Single bits within bytes of a card record, tested by the Supports methods below.
constexpr uint8_t kCurrentExchangeBit = 0x04;
constexpr uint8_t kShapeLayoutExBit = 0x40;
constexpr uint8_t kRemappingBit = 0x80;

} // namespace

// The images live in memory from calloc and are released with free, so no constructor or
// destructor ever runs for them. A member that needs either would break that, and this assertion
// stops the build.
static_assert(std::is_trivially_copyable_v<SBasicParamImages> && std::is_trivially_default_constructible_v<SBasicParamImages>,
              "the images are plain bytes");

void CBasicParamSendAndWriter::SFreeImages::operator()(SBasicParamImages* images) const
{
    // Pairs with the calloc in the constructor; delete on that memory would be undefined.
    std::free(images);
}

// The images start with every byte zero. The owner may be null: the methods here that reach
// through it test it first.
CBasicParamSendAndWriter::CBasicParamSendAndWriter(IParamCardPort* owner)
    : m_pOwner(owner), m_images(static_cast<SBasicParamImages*>(std::calloc(1, sizeof(SBasicParamImages))))
{
    if (!m_images)
        throw std::bad_alloc();
}

CBasicParamSendAndWriter::~CBasicParamSendAndWriter()
{
    // Frees frames still queued, since the list holds plain pointers.
    ClearOwnedPtrs(m_packs);
}

CSendAndSaveRcvParam& CBasicParamSendAndWriter::Builder()
{
    // The builder is kept while the parameter set's address stays the same, and replaced
    // otherwise, which invalidates references handed out earlier. Set m_pParam before calling
    // this.
    if (!m_builder || m_builder->Param() != m_pParam)
        m_builder = std::make_unique<CBasicParamBuilder>(m_pParam);
    return *m_builder;
}

void CBasicParamSendAndWriter::ForgetBuilt()
{
    // Needed when the same parameter set comes back with other contents: Builder() compares
    // addresses only and would go on using what was built before.
    if (m_builder)
        m_builder->Forget();
}

// Takes the target as given, without the range checks of SetTargetFromArguments.
void CBasicParamSendAndWriter::SetTarget(int32_t sender, uint8_t port, std::vector<int32_t> cards)
{
    m_sender = sender;
    m_port = port;
    m_cards = std::move(cards);
}

void CBasicParamSendAndWriter::SetWatcher(SProgressRange* watcher)
{
    m_pWatcher = watcher;
    // The watcher's values are copied, so changes made to it later have no effect. A null watcher
    // resets the mode to 0 and the range to 0 to 100 percent.
    m_mode = watcher ? watcher->id1 : 0;
    m_tag = watcher ? watcher->id2 : 0;
    m_pSink = watcher ? watcher->pSink : nullptr;
    m_startPercent = watcher ? watcher->startPercent : 0;
    m_endPercent = watcher ? watcher->endPercent : 100;
}

// --- pauses and progress --------------------------------------------------------------

void CBasicParamSendAndWriter::Pause(int32_t ms)
{
    if (ms > 0)
        tq::SleepMs(ms);
}

void CBasicParamSendAndWriter::Wait(int32_t ms)
{
    Pause(ms);
    // Progress is counted in milliseconds here, so the total and the weight of each queued pack
    // must use the same unit.
    m_done += float(ms);
    ReportProgress(false);
}

void CBasicParamSendAndWriter::ReportProgress(bool force)
{
    const int64_t now = tq::NowMs();
    // Reports closer together than the interval are dropped unless forced; the final report is
    // forced so that it is not lost.
    if (!force && m_lastReportMs + kReportIntervalMs >= now)
        return;
    // Guards the division below while there is no estimate yet. A forced report is dropped here
    // too.
    if (std::fabs(m_total) < 0.001f)
        return;
    // Maps the finished share onto the watcher's part of the bar: with a range of 20 to 80 and
    // half the work done, (60 * 0.5 + 20) / 100 = 0.5. The clamp catches work that overruns the
    // estimate.
    float value = (float(m_endPercent - m_startPercent) * (m_done / m_total) + float(m_startPercent)) / 100.0f;
    value = std::clamp(value, 0.0f, 1.0f);
    if (m_pOwner)
        m_pOwner->ReportKindProgress(kOperationKind, value);
    m_lastReportMs = now;
}

// --- the first card's capabilities ----------------------------------------------------

const SRcvCardRecord* CBasicParamSendAndWriter::FirstCardRecord()
{
    // A null result means unknown, and each Supports method below turns that into false.
    if (m_cards.empty() || !m_pOwner)
        return nullptr;
    IReceiverInfo* info = m_pOwner->ReceiverInfo();
    if (!info)
        return nullptr;
    // When every card is addressed there is no real index to look up, so entry 0 speaks for all of
    // them.
    if (EveryCard())
        return info->GetInfo(0);
    return info->GetInfoEx(m_sender, m_port, m_cards.front());
}

bool CBasicParamSendAndWriter::SupportsParamBackupEx()
{
    const SRcvCardRecord* r = FirstCardRecord();
    return r && rcvcard::GetU8(*r, rcvcard::kParamBackupEx) != 0;
}

bool CBasicParamSendAndWriter::SupportsParamBackupExTwo()
{
    const SRcvCardRecord* r = FirstCardRecord();
    // The second flag counts only together with the first.
    return r && rcvcard::GetU8(*r, rcvcard::kParamBackupEx) != 0 && rcvcard::GetU8(*r, rcvcard::kParamBackupExTwo) != 0;
}

bool CBasicParamSendAndWriter::SupportsDataRemapping()
{
    const SRcvCardRecord* r = FirstCardRecord();
    // The top bit of this byte says whether remapping exists, and its low four bits hold the
    // capacity code that DataRemappingCapacity decodes.
    return r && (rcvcard::GetU8(*r, rcvcard::kRemapping) & kRemappingBit) != 0;
}

bool CBasicParamSendAndWriter::SupportsMultiModuleRoute()
{
    const SRcvCardRecord* r = FirstCardRecord();
    return r && rcvcard::GetU8(*r, rcvcard::kCapBit0) != 0;
}

bool CBasicParamSendAndWriter::SupportsShapeLayoutEx()
{
    const SRcvCardRecord* r = FirstCardRecord();
    return r && (rcvcard::GetU8(*r, rcvcard::kShapeFlags) & kShapeLayoutExBit) != 0;
}

bool CBasicParamSendAndWriter::SupportsCurrentExchange()
{
    const SRcvCardRecord* r = FirstCardRecord();
    return r && (rcvcard::GetU8(*r, rcvcard::kModelFlags) & kCurrentExchangeBit) != 0;
}

int32_t CBasicParamSendAndWriter::DataRemappingCapacity(uint8_t remappingByte)
{
    // Codes 1 to 6 double from 16 to 512, and from 7 on each step adds 128. For example 0x83 has
    // code 3 and gives 16 << 2 = 64, code 7 gives 5 * 128 = 640, and code 15 gives 1664.
    const int32_t code = remappingByte & 0x0F;
    if (code == 0)
        return 0;
    if (code <= 6)
        return 16 << (code - 1);
    return (code - 2) * 128;
}

int32_t CBasicParamSendAndWriter::GetDataRemappingCapacity()
{
    const SRcvCardRecord* r = FirstCardRecord();
    return r ? DataRemappingCapacity(rcvcard::GetU8(*r, rcvcard::kRemapping)) : 0;
}

int32_t CBasicParamSendAndWriter::GetMaxCardIndex() const
{
    // max_element returns the end of an empty list, which must not be dereferenced.
    if (m_cards.empty())
        return 0;
    return *std::max_element(m_cards.begin(), m_cards.end());
}

std::vector<int32_t> CBasicParamSendAndWriter::Targets() const
{
    if (EveryCard())
        return {kEveryCard};
    return m_cards;
}

// --- sending ---------------------------------------------------------------------------

int32_t CBasicParamSendAndWriter::SendPackBytes(int32_t sender, uint8_t port, const uint8_t* pack, int32_t length)
{
    CDeviceSetIO* io = m_pOwner ? m_pOwner->DeviceSetIO() : nullptr;
    if (!io)
        return hvn::E_NULL_ARG;
    return io->SendCmd(sender, kCardCommand, 0, port, 0, pack, length);
}

// The caller can tell the two failures apart: built stays false if there was no pack to send, and
// is true if a pack existed, whatever the send returned.
int32_t CBasicParamSendAndWriter::SendBuilt(const PackBuilder& build, bool& built)
{
    int length = 0;
    uint8_t* raw = nullptr;
    const int32_t result = build(&length, &raw);
    // Takes ownership before any test, so the array is freed on every path. The builder must
    // therefore allocate it with new[].
    std::unique_ptr<uint8_t[]> pack(raw);
    built = result == 0 && pack && length > 0;
    // A build that returns 0 but yields no bytes becomes E_BAD_ARG, so the caller never takes it
    // for a success.
    if (!built)
        return result != 0 ? result : hvn::E_BAD_ARG;
    return SendPackBytes(m_sender, m_port, pack.get(), length);
}

// --- targets -----------------------------------------------------------------------------

int32_t CBasicParamSendAndWriter::SetTargetFromArguments(int32_t sender, int32_t port, const int32_t* cards,
                                                         int32_t cardCount, bool everyCardForAllPorts)
{
    // Port -1 stands for every port and is translated below; the other values have to fit one
    // byte.
    if (port < -1 || port > 0xFF)
        return hvn::E_VALUE_TOO_WIDE;
    const uint8_t wirePort = port == -1 ? kEveryPort : uint8_t(port);
    m_sender = sender;
    // Sender -1 widens the target to every port and card whatever else was passed. For port -1 the
    // flag decides: SendBasicParam passes true and addresses every card, WriteBasicParam passes
    // false and keeps the listed cards.
    if (sender == -1 || (everyCardForAllPorts && wirePort == kEveryPort)) {
        m_cards = {kEveryCard};
        m_port = kEveryPort;
        return 0;
    }
    if (cardCount <= 0)
        return hvn::E_BAD_ARG;
    // A null list with a positive count keeps the cards from an earlier call; only if there are
    // none does the test below refuse. The whole list is checked before it replaces the old one.
    if (cards) {
        for (int32_t i = 0; i < cardCount; ++i)
            if (cards[i] < -1 || cards[i] > kLargestCard)
                return hvn::E_VALUE_TOO_WIDE;
        m_cards.assign(cards, cards + cardCount);
    }
    // Without indices there is no card to write.
    if (m_cards.empty())
        return hvn::E_BAD_ARG;
    m_port = wirePort;
    return 0;
}

// --- entries ---------------------------------------------------------------------------------

int32_t CBasicParamSendAndWriter::SendBasicParam(CHWParamRcvGeneral* param, int32_t selection, int32_t sender,
                                                 int32_t port, const int32_t* cards, int32_t cardCount)
{
    if (!param) {
        TQ_ASSERT_MSG(false, "pRcvGeneral");
        return hvn::E_NULL_ARG;
    }
    int32_t result = SetTargetFromArguments(sender, port, cards, cardCount, true);
    if (result != 0)
        return result;
    // Only a send to every sender or every port builds packs: a single
    // port's cards would get nothing.
    if (m_sender != -1 && m_port != kEveryPort)
        return hvn::E_BAD_ARG;
    m_pParam = param;
    // The parameter set may have been edited since the last send, so nothing built earlier can be
    // reused.
    ForgetBuilt();
    m_mode = 0;
    // The conversion has to come before the packs, which are built from the parameter set.
    if (selection & kSelectMultiModule)
        param->Multi_ModuleDataConversion();
    result = BuildSendPacks(selection);
    if (result >= 0)
        result = SendPackQueue();
    // Runs after success and failure alike, so no frame is left over for the next send. The pause
    // below follows only a successful one.
    ClearOwnedPtrs(m_packs);
    if (result < 0)
        return result;
    Pause(kImmediateSendWaitMs);
    return result;
}

int32_t CBasicParamSendAndWriter::WriteBasicParam(CHWParamRcvGeneral* param, SProgressRange* watcher, int32_t sender,
                                                  int32_t port, const int32_t* cards, int32_t cardCount,
                                                  uint8_t extra)
{
    (void)extra;
    if (!watcher || !param) {
        TQ_ASSERT_MSG(false, "pWatcher && pRcvGeneral && pWatcher");
        return hvn::E_NULL_ARG;
    }
    int32_t result = SetTargetFromArguments(sender, port, cards, cardCount, false);
    if (result != 0)
        return result;
    SetWatcher(watcher);
    // Queued packs go only to whole ports. A single port's cards get the flash write alone, which
    // is why the save mode is required for them.
    const bool wholePorts = m_sender == -1 || m_port == kEveryPort;
    // Without the save there is nothing for a single port's cards.
    if (m_mode != kModeSendAndSave && !wholePorts)
        return hvn::E_BAD_ARG;
    m_pParam = param;
    ForgetBuilt();

    // The conversions change the parameter set that both the packs and the flash images are built
    // from, so all of them must finish before either is built.
    result = param->Multi_ModuleDataConversion();
    if (result < 0)
        return result;
    if ((result = PrepareShapeModuleData()) < 0)
        return result;
    if (CHWParamRcvGeneral::m_customID == kCustomerSmallCards && param->cabinetKind == 0
        && (result = param->DoSmallCardDataConversion()) < 0)
        return result;
    if (wholePorts && (result = SendAllParam(param, m_packs, m_sender, m_port, false)) < 0) {
        ClearOwnedPtrs(m_packs);
        return result;
    }
    // The images are prepared before the queue is sent, so a failure here ends the write with the
    // queued packs unsent.
    if ((result = PrepareFlashImages()) < 0) {
        ClearOwnedPtrs(m_packs);
        return result;
    }
    // Comes ahead of the queue because sending it already reports progress against the total.
    EstimateWriteTime();
    if ((result = SendPackQueue()) < 0) {
        ClearOwnedPtrs(m_packs);
        return result;
    }
    const int32_t written = WriteImagesToFlash();
    if (written < 0) {
        ClearOwnedPtrs(m_packs);
        return written;
    }
    // Sets the progress to the end of the watcher's range, even if the estimate was off.
    m_done = m_total;
    ReportProgress(true);
    ClearOwnedPtrs(m_packs);
    // In send-only mode two further waits follow, each ending with the same full progress, so the
    // caller returns later than the first full report.
    if (m_mode == kModeSendOnly) {
        for (int k = 0; k < 2; ++k) {
            Pause(kExtraCommandWaitMs);
            m_done = m_total;
            ReportProgress(true);
        }
    }
    return written;
}

// --- the pack queue ----------------------------------------------------------------------------

void CBasicParamSendAndWriter::WriteCardMemoryBlock(int32_t sender, int32_t port, uint8_t copyFlag)
{
    // Listed cards take it each by its index: a block for every card would
    // reach the cards the list leaves out as soon as one frame selecting
    // the listed cards is lost.
    if (!EveryCard() && !m_cards.empty()) {
        // Listed cards use m_port and not the port argument. SendPackQueue passes 0xFFFF there,
        // which takes effect only in the every-card call below.
        for (const int32_t card : m_cards)
            WriteCardMemoryBlockTo(sender, m_port, card, copyFlag);
        return;
    }
    WriteCardMemoryBlockTo(sender, port, kEveryCard, copyFlag);
}

void CBasicParamSendAndWriter::WriteCardMemoryBlockTo(int32_t sender, int32_t port, int32_t card, uint8_t copyFlag)
{
    if (!m_pParam || !m_pOwner)
        return;
    // The block has a fixed size: shorter held data is filled up with zeros, and longer data is
    // cut off.
    std::vector<uint8_t> block(CHWParamRcvGeneral::kParamBuf2576Bytes, 0);
    const std::vector<uint8_t>& held = m_pParam->paramBuf2576;
    std::copy_n(held.begin(), std::min(held.size(), block.size()), block.begin());
    // The cards take it or not; nothing waits for them.
    m_pOwner->WriteParamAreaEx(sender, port, card, block.data(), int32_t(block.size()), copyFlag);
    // Its pages, as the card-memory write lays them out (the last one
    // filled with zeros), for the cards' read-back: the copy from page 32,
    // the block itself from page 48.
    const uint8_t first = copyFlag ? kCardMemoryCopyPage : kCardMemoryPage;
    for (size_t at = 0, p = 0; at < block.size(); at += size_t(kPageBytes), ++p) {
        uint8_t page[kPageBytes] = {};
        std::memcpy(page, block.data() + at, std::min(size_t(kPageBytes), block.size() - at));
        m_pOwner->NoteSentPage(cardflash::kParamAreaBlock, uint8_t(first + p), page);
    }
}

int32_t CBasicParamSendAndWriter::SendPackQueue()
{
    // Save mode writes the copy first and then the block itself, both to the current sender.
    // Send-only mode writes just the block, with 0xFFFF as the sender.
    if (m_mode == kModeSendAndSave) {
        WriteCardMemoryBlock(m_sender, 0xFFFF, 1);
        WriteCardMemoryBlock(m_sender, 0xFFFF, 0);
    } else if (m_mode == kModeSendOnly) {
        WriteCardMemoryBlock(0xFFFF, 0xFFFF, 0);
    }
    for (CSendControl* pack : m_packs) {
        // The frame's first 12 bytes are not handed to SendCmd: a frame length of 1296 sends 1284
        // bytes. Each frame must therefore be longer than 12 bytes.
        const int32_t result = SendPackBytes(pack->m_target, pack->m_param2, pack->GetBuffer() + 12,
                                             int32_t(pack->GetLength()) - 12);
        // Stops at the first failed pack and leaves the frames in the queue; the entries clear it
        // afterwards.
        if (result < 0)
            return result;
        m_done += float(m_packWeight);
        ReportProgress(false);
    }
    // Cabinets of kind 2 also need their shape tables in send-only mode, after the last queued
    // pack.
    if (m_pParam && m_pParam->cabinetKind == 2 && m_mode == kModeSendOnly) {
        const int32_t result = BroadcastShapeTables();
        if (result < 0)
            return result;
        ReportProgress(false);
    }
    return 0;
}
