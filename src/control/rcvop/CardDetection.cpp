// Detection of the receiving cards behind the current processor (processor
// mode) or on the current adapter (network-interface mode), one card again,
// the receiver-status model cleared and the cards' cable error counters.
//
// Progress goes out as records of type 6 (0 running, 1 with 100 at the end)
// unless an upgrade or a configuration runs. Every block handed to the card
// operations stays alive until the operation's kind is idle again.
#include "rcvop/RcvOperationControl.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "VelmoraTQControl/IOutputPortControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "base/ManagerEntry.h"
#include "base/ModelAccess.h"
#include "base/ProcessorSets.h"
#include "rcvop/PortCardSearch.h"
#include "rcvop/RcvStatusBuilder.h"
#include "tqcommon/Clock.h"

namespace {

using tqctl::CPortCardSearch;

constexpr int32_t kDetectFull = 13;     // detect mode of the full detection
constexpr int32_t kDetectQuick = 5;     // detect mode of the card search in network-interface mode
constexpr int32_t kKindPortSearch = 2;
constexpr int32_t kKindDetectAll = 3;
constexpr int32_t kKindModuleState = 5;
constexpr int32_t kMaxPort = 255;
constexpr int32_t kMaxCard = 1023;
constexpr int32_t kAllCards = 0xFFFF;
constexpr int32_t kSettleMs = 10;
constexpr int32_t kProgressType = 6;
// The set the device library makes for the cards on the raw-Ethernet
// adapter: the raw-Ethernet device class with the adapter's own processor
// type (a processor reached over raw Ethernet has the class but its own type).
constexpr int32_t kRawEthernetClass = 51;
// Detections of one request at most, when the adapter keeps changing
// under them.
constexpr int kAdapterRounds = 3;
constexpr int32_t kAdapterProcessorType = 16;
// A port's module states come in one answer whose records name no card: a
// record doubled or lost on the way leaves their count short of the cards,
// and the read gives none. It is asked this often in all.
constexpr int kModuleStateAttempts = 3;

// The card answers the links counted, from the start of a detection on.
struct SAnswerCounts {
    uint64_t late = 0;
    uint64_t garbled = 0;
};

SAnswerCounts CountsOf(IReceiverOP* op)
{
    SAnswerCounts counts;
    if (op)
        op->GetAnswerFaultCounts(counts.late, counts.garbled);
    return counts;
}

int32_t CountSince(uint64_t before, uint64_t now)
{
    return now > before ? int32_t(std::min<uint64_t>(now - before, uint64_t(INT32_MAX))) : 0;
}

// The blocks of one detection, zeroed before each call.
struct SDetectionBlocks {
    SQuickDetectRcvsParam cards;
    SDetectPortRcvParam port;
    SDetectModuleStateParam modules;
};

void PrepareCards(SQuickDetectRcvsParam& block, int32_t mode, bool async)
{
    block = SQuickDetectRcvsParam{};
    block.detectType = mode;
    block.count = RCV_DETECT_RESULT_ENTRIES;
    block.async = async ? 1 : 0;
}

void PrepareModules(SDetectModuleStateParam& block, bool async)
{
    block = SDetectModuleStateParam{};
    block.mode = RCV_MODULE_STATE_BUILD;
    block.threaded = async ? 1 : 0;
}

// Whether the block holds the module states of each card.
bool HoldsStatesOf(const SDetectModuleStateParam& block, const std::vector<int32_t>& cards)
{
    const int32_t held = block.count;  // a packed field: read by value
    const int32_t count = std::clamp(held, 0, RCV_MODULE_RESULT_ENTRIES);
    return std::all_of(cards.begin(), cards.end(), [&block, count](int32_t card) {
        for (int32_t i = 0; i < count; ++i) {
            if (block.results[i] && block.results[i]->rcvIndex == card)
                return true;
        }
        return false;
    });
}

// The port's module states asked again, at once, until they hold each card
// (the asking before counts as one attempt); whether they do.
bool ReadStatesAgain(IReceiverOP* op, int32_t link, int32_t port, SDetectModuleStateParam& block,
                     const std::vector<int32_t>& cards)
{
    for (int attempt = 1; attempt < kModuleStateAttempts && !HoldsStatesOf(block, cards); ++attempt) {
        // Copies of the answer before come meanwhile, and go before the
        // next request.
        tq::SleepMs(kSettleMs);
        PrepareModules(block, false);
        op->DetectModuleStateInfos(link, port, block);
    }
    return HoldsStatesOf(block, cards);
}

// Waits, without reporting, until the kind is idle (a phase left early
// still owns its block).
void WaitIdle(IDeviceManager* manager, int32_t kind)
{
    while (!manager->IsOperationIdle(kind))
        tq::SleepMs(kSettleMs);
}

template <class Records>
int32_t CountOf(const Records& block)
{
    const int32_t held = block.count;  // a packed field: read by value
    return std::clamp(held, 0, int32_t(std::size(block.results)));
}

int32_t LinkOf(const QUuid& processor)
{
    return g_pPrcBasicControl ? int32_t(g_pPrcBasicControl->GetDeviceLinkInfo(processor).ipAddress) : 0;
}

void SetDetecting(bool on)
{
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetDetecting(on);
}

void ReadModuleInfo(int32_t port, int32_t card)
{
    if (g_pReceiverControl)
        g_pReceiverControl->ReadModuleInfo(port, card);
}

QList<QUuid> SelectedProcessors()
{
    QList<QUuid> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(selected);
    return selected;
}

// The device set of the adapter's cards, when the manager has one.
bool FindAdapterSet(IDeviceManager* manager, GUID& id)
{
    const int32_t count = manager->GetAllDeviceIp(nullptr);
    if (count <= 0)
        return false;
    std::vector<SDeviceBrief> sets(static_cast<size_t>(count));
    const int32_t filled = std::min(count, manager->GetAllDeviceIp(sets.data()));
    for (int32_t i = 0; i < filled; ++i) {
        if (sets[size_t(i)].deviceClass == kRawEthernetClass && sets[size_t(i)].processorType == kAdapterProcessorType) {
            id = sets[size_t(i)].id;
            return true;
        }
    }
    return false;
}

// Network-interface mode works on the adapter's own device set. A
// processor's set found before the switch stays known to the manager and
// may still be current; then the adapter's set (searched for once when the
// manager has none yet, as after a sender started since the last search)
// becomes current.
void SelectAdapterSet(IDeviceManager* manager)
{
    if (!manager)
        return;
    R7AutoLock managerLock(manager);
    IDeviceSet* current = manager->GetCurDeviceSet();
    if (current && current->GetDeviceClass() == kRawEthernetClass && current->GetProcessorType() == kAdapterProcessorType)
        return;
    GUID id;
    if (!FindAdapterSet(manager, id)) {
        manager->SearchAllDevice(false, nullptr);
        if (!FindAdapterSet(manager, id))
            return;
    }
    manager->SetCurDevice(&id);
}

// The cards a port's quick detection counted: one past the last place its
// records name (a record lost on the way leaves its place empty).
int32_t PlacesCounted(const SQuickDetectRcvsParam& block, const SOutputMask& mask)
{
    int32_t counted = 0;
    for (int32_t i = 0; i < CountOf(block); ++i) {
        if (const SRcvCardRecord* record = block.results[i])
            counted = std::max(counted, tqctl::StatusFromRecord(*record, mask).index + 1);
    }
    return counted;
}

// The device library's card queries as the port search asks them: an
// answer that came but could not be read (garbled, or another card's) is
// told apart from one that did not come. Once the link counted a late
// answer since `start` (the detection's beginning), every ask waits a card
// query's own time-out, which the link lengthens by what its late answers
// took when the query is asked again.
CPortCardSearch::Ask AskerOf(IReceiverOP* op, int32_t link, int32_t port, const SAnswerCounts& start)
{
    return [op, link, port, start](int32_t index, tqctl::EAskWait wait, const SRcvCardRecord*& record) {
        const SAnswerCounts before = CountsOf(op);
        const bool again = wait == tqctl::EAskWait::Again && before.late == start.late;
        SRcvCardRecord* found = nullptr;
        const int32_t result =
            again ? op->DetectOneAgain(link, port, index, &found) : op->DetectOne(link, port, index, &found);
        if (result >= 0 && found) {
            record = found;
            return tqctl::ECardAnswer::Answered;
        }
        return CountsOf(op).garbled != before.garbled ? tqctl::ECardAnswer::Unreadable
                                                      : tqctl::ECardAnswer::Unanswered;
    };
}

// What the search of the port on `mask` could not settle, added to what
// the detection's other ports left.
void NoteUnsettled(const SOutputMask& mask, const CPortCardSearch& search, std::vector<SRcvCardKey>& silent,
                   int32_t& unanswered)
{
    for (int32_t index : search.Silent())
        silent.push_back(SRcvCardKey{mask, index});
    unanswered += search.Lost();
}

// The statuses of a card block's records on `mask`.
template <class Records>
std::vector<SReceiverStatus> StatusesOf(const Records& block, const SOutputMask& mask)
{
    std::vector<SReceiverStatus> statuses;
    for (int32_t i = 0; i < CountOf(block); ++i) {
        if (const SRcvCardRecord* record = block.results[i])
            statuses.push_back(tqctl::StatusFromRecord(*record, mask));
    }
    return statuses;
}

} // namespace

void CRcvOperationControl::DetectReceivers(QUuid processorId, RcvStatusMap* cards, bool collectOnly)
{
    IDeviceManager* manager = tqctl::DeviceManager();
    if (!manager)
        return;
    // The manager's lock is held for the whole detection, and the cards are
    // those behind the processor's own set.
    R7AutoLock managerLock(manager);
    const SUUID id = ToGuid(processorId);
    if (tqctl::UseSetOfProcessor(manager, processorId) == tqctl::EProcessorSet::Gone) {
        // Gone from the network: none of its cards is there to list.
        if (cards)
            cards->clear();
        if (IRcvStatusData* status = tqctl::DeviceFeature<IRcvStatusData>(id, tqiid::IRcvStatusData))
            status->ClearRcvStatus();
        return;
    }
    IReceiverOP* op = manager->GetReceiverOP();
    if (!op)
        return;
    IRcvStatusData* status = tqctl::DeviceFeature<IRcvStatusData>(id, tqiid::IRcvStatusData);
    IPrcStatusData* prcStatus = tqctl::DeviceFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!status || !prcStatus || !g_pOutputPortControl)
        return;

    if (cards)
        cards->clear();
    status->ClearRcvStatus();
    SetDetecting(true);
    Report(kProgressType, 0, 0);
    const int32_t link = LinkOf(processorId);
    const int32_t portCount = g_pOutputPortControl->GetPortCount();
    ClearCardsChanged();

    std::vector<SOutputMask> ports;
    for (int32_t number = 0; number < portCount; ++number) {
        const SOutputMask mask = g_pOutputPortControl->GetPortMaskAt(number);
        if (g_pOutputPortControl->GetNetworkPortOrder(mask.globalPortIndex))
            ports.push_back(mask);
    }
    const double m = ports.empty() ? 0.0 : 1.0 / double(ports.size());
    // Without a port nothing is asked, and nothing counted.
    const SAnswerCounts before = ports.empty() ? SAnswerCounts{} : CountsOf(op);
    auto blocks = std::make_unique<SDetectionBlocks>();
    int32_t done = 0;
    int32_t last = 0;
    // Whether the processor answered in time: a processor that describes no
    // port at all (its port queries have a short time-out), or none of
    // whose ports with cards answers the card query, is listed but late.
    bool answered = portCount > 0 && ports.empty();
    size_t cardsFound = 0;
    std::vector<SRcvCardKey> silent;
    int32_t unanswered = 0;
    for (const SOutputMask& mask : ports) {
        const int32_t port = mask.globalPortIndex;
        const double base = double(done) * 100.0 * m;
        // The quick count is asked twice (an exchange of a moment): the
        // last card's record lost on the way leaves the count one short,
        // and the card search, that card's own answer lost too, would end
        // before it with nothing to tell it was missed. Read now: the card
        // search removes the port's quick records.
        int32_t counts[2] = {-1, -1};
        for (int32_t& count : counts) {
            PrepareCards(blocks->cards, kDetectFull, false);
            if (op->DetectAll(link, port, blocks->cards) >= 0)
                count = PlacesCounted(blocks->cards, mask);
        }
        const int32_t counted = std::max(counts[0], counts[1]);
        if (counted >= 0)
            answered = true;
        tq::SleepMs(kSettleMs);

        blocks->port = SDetectPortRcvParam{};
        blocks->port.count = RCV_MODULE_RESULT_ENTRIES;
        blocks->port.threaded = 1;
        op->DetectPortReceivers(link, port, blocks->port);
        if (!FollowPhase(manager, kKindPortSearch, base, 40.0 * m, last))
            WaitIdle(manager, kKindPortSearch);
        // The walk ends at its first card query left unanswered. Its end is
        // the port's when both quick counts named exactly the cards it
        // found: then nothing was lost on the way.
        std::vector<SReceiverStatus> walked = StatusesOf(blocks->port, mask);
        const int32_t walkEnd = int32_t(walked.size());
        CPortCardSearch search(mask, AskerOf(op, link, port, before));
        for (SReceiverStatus& s : walked)
            search.AddFound(std::move(s));
        search.AddUnanswered(walkEnd);
        search.SetCounted(counted);
        const bool confirmed = counts[0] >= 0 && counts[0] == counts[1] && counts[0] == walkEnd;
        search.SetEndConfirmed(confirmed);
        search.SetWalkLossy(!confirmed);
        search.Run();
        std::vector<SReceiverStatus> found = search.TakeFound();
        NoteUnsettled(mask, search, silent, unanswered);
        cardsFound += found.size();
        if (collectOnly) {
            if (cards) {
                for (SReceiverStatus& s : found)
                    (*cards)[mask][s.index] = std::move(s);
            }
            continue;
        }

        PrepareModules(blocks->modules, true);
        op->DetectModuleStateInfos(link, port, blocks->modules);
        const bool finished = FollowPhase(manager, kKindModuleState, base + 40.0 * m, 30.0 * m, last);
        if (!finished)
            WaitIdle(manager, kKindModuleState);
        std::vector<int32_t> indexes;
        for (const SReceiverStatus& s : found)
            indexes.push_back(s.index);
        ReadStatesAgain(op, link, port, blocks->modules, indexes);
        RcvStatusPortMap onPort;
        for (SReceiverStatus& s : found) {
            tqctl::AddModuleEntries(s, blocks->modules);
            onPort[s.index] = s;
        }
        status->SetPortRcvStatusMap(mask, onPort);

        if (finished && !found.empty()) {
            const double n = double(found.size());
            for (size_t i = 0; i < found.size(); ++i) {
                const int32_t value = int32_t(base + 70.0 * m + 30.0 * double(i) * m / n);
                if (value > 99)
                    break;
                last = value;
                Report(kProgressType, 0, value);
                if (tqctl::HasValidModule(found[i]))
                    ReadModuleInfo(port, found[i].index);
            }
        }
        ++done;
    }
    {
        const SAnswerCounts after = ports.empty() ? before : CountsOf(op);
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_unansweredProcessor = answered || cardsFound > 0 ? QUuid() : processorId;
        m_detectionProcessor = processorId;
        m_detectionLate = CountSince(before.late, after.late);
        m_detectionGarbled = CountSince(before.garbled, after.garbled);
        m_detectionSilent = std::move(silent);
        m_detectionUnanswered = unanswered;
    }
    SetDetecting(false);
    Report(kProgressType, 1, 100);
}

int32_t CRcvOperationControl::GetDetectionFault()
{
    const QList<QUuid> selected = SelectedProcessors();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const bool late = !m_bNetworkMode && selected.size() == 1 && !m_unansweredProcessor.isNull() &&
                      selected.front() == m_unansweredProcessor;
    return late ? enDetectionUnanswered : enDetectionAnswered;
}

void CRcvOperationControl::GetDetectionAnswerFaults(int32_t& late, int32_t& garbled)
{
    const QList<QUuid> selected = SelectedProcessors();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Processor mode tells the processor selected alone what its last
    // detection met; network-interface mode the adapter's last detection.
    const bool same = m_bNetworkMode ? m_detectionProcessor.isNull()
                                     : selected.size() == 1 && selected.front() == m_detectionProcessor;
    late = same ? m_detectionLate : 0;
    garbled = same ? m_detectionGarbled : 0;
}

void CRcvOperationControl::GetDetectionGaps(std::vector<SRcvCardKey>& silent, int32_t& unanswered)
{
    silent.clear();
    unanswered = 0;
    const QList<QUuid> selected = SelectedProcessors();
    std::vector<SRcvCardKey> lookedPast;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        const bool same = m_bNetworkMode ? m_detectionProcessor.isNull()
                                         : selected.size() == 1 && selected.front() == m_detectionProcessor;
        if (!same)
            return;
        lookedPast = m_detectionSilent;
        unanswered = m_detectionUnanswered;
    }
    // A position is a gap of the list as the model holds it now: not one
    // detected again since, and one with a card after it.
    IRcvStatusData* status = tqctl::CurFeature<IRcvStatusData>(tqiid::IRcvStatusData);
    if (!status || lookedPast.empty())
        return;
    RcvStatusMap cards;
    status->GetRcvStatusList(cards);
    for (const SRcvCardKey& key : lookedPast) {
        const auto port = cards.find(key.sPortMask);
        if (port == cards.end() || port->second.empty() || port->second.count(key.index) != 0 ||
            port->second.rbegin()->first < key.index)
            continue;
        silent.push_back(key);
    }
}

// The operator may choose another adapter while the cards are detected: the
// cards found then belong to the adapter left, and the detection runs again
// on the one now in use.
void CRcvOperationControl::DetectReceiversDirect()
{
    for (int round = 0; round < kAdapterRounds; ++round) {
        if (DetectOnAdapter())
            return;
    }
}

bool CRcvOperationControl::DetectOnAdapter()
{
    if (!g_pRuntimeControl || g_pRuntimeControl->GetCurPrcId().isNull())
        CreatePlaceholderProcessor();
    IRcvStatusData* status = tqctl::CurFeature<IRcvStatusData>(tqiid::IRcvStatusData);
    if (!status)
        return true;
    uint64_t turn = 0;
    {
        std::lock_guard<std::mutex> guard(m_adapterTurnLock);
        turn = m_uAdapterTurn;
    }
    // Under the lock: whether the adapter is still the one this round
    // started on, and then `keep` (which a move cannot come between).
    const auto sameAdapter = [this, turn](const std::function<void()>& keep) {
        std::lock_guard<std::mutex> guard(m_adapterTurnLock);
        if (m_uAdapterTurn != turn)
            return false;
        keep();
        return true;
    };
    SetDetecting(true);
    SelectAdapterSet(tqctl::DeviceManager());
    const SCurrentObjects current = LookUpCurrent();
    IReceiverOP* op = current.receiverOP;
    if (!op) {
        status->ClearRcvStatus();
        SetDetecting(false);
        return true;
    }
    ClearCardsChanged();
    const SAnswerCounts before = CountsOf(op);
    // The cards hang on the adapter: link 0, port 0.
    const SOutputMask mask{0, 0, 0, 0};
    auto blocks = std::make_unique<SDetectionBlocks>();
    PrepareCards(blocks->cards, kDetectFull, false);
    op->DetectAll(0, 0, blocks->cards);
    // The adapter's set walks the cards one by one for either detection:
    // the first walk's cards are the count the second look goes by.
    const int32_t firstEnd = int32_t(StatusesOf(blocks->cards, mask).size());
    tq::SleepMs(kSettleMs);
    Report(kProgressType, 0, 0);

    int32_t last = 0;
    PrepareCards(blocks->cards, kDetectQuick, true);
    op->DetectAll(0, 0, blocks->cards);
    if (!FollowPhase(current.manager, kKindDetectAll, 0.0, 40.0, last))
        WaitIdle(current.manager, kKindDetectAll);
    std::vector<SReceiverStatus> walked = StatusesOf(blocks->cards, mask);
    const int32_t secondEnd = int32_t(walked.size());
    CPortCardSearch search(mask, AskerOf(op, 0, 0, before));
    for (SReceiverStatus& s : walked)
        search.AddFound(std::move(s));
    // Each walk ended at a card query left unanswered; a walk that ended
    // elsewhere than the other, or an answer counted late or garbled, shows
    // answers lost on the way.
    search.AddUnanswered(firstEnd);
    search.AddUnanswered(secondEnd);
    search.SetCounted(firstEnd);
    const SAnswerCounts walkedCounts = CountsOf(op);
    search.SetWalkLossy(firstEnd != secondEnd || walkedCounts.late != before.late ||
                        walkedCounts.garbled != before.garbled);
    search.Run();
    RcvStatusArray found = search.TakeFound();
    std::vector<SRcvCardKey> silent;
    int32_t unanswered = 0;
    NoteUnsettled(mask, search, silent, unanswered);

    PrepareModules(blocks->modules, true);
    op->DetectModuleStateInfos(0, 0, blocks->modules);
    if (!FollowPhase(current.manager, kKindModuleState, 40.0, 30.0, last))
        WaitIdle(current.manager, kKindModuleState);
    for (SReceiverStatus& s : found)
        tqctl::AddModuleEntries(s, blocks->modules);
    bool kept = sameAdapter([&]() { status->SetRcvStatusList(found); });

    const int32_t n = int32_t(found.size());
    for (int32_t i = 0; kept && i < n; ++i) {
        if (found[size_t(i)].moduleInfos.empty())
            continue;
        if (last > 99)
            break;
        last = 70 + i * 30 / n;
        Report(kProgressType, 0, last);
        ReadModuleInfo(0, found[size_t(i)].index);
    }
    // A module read that ran into a move may have put back a card of the
    // adapter left.
    if (kept)
        kept = sameAdapter([]() {});
    if (!kept) {
        std::lock_guard<std::mutex> guard(m_adapterTurnLock);
        status->ClearRcvStatus();
    }
    {
        const SAnswerCounts after = CountsOf(op);
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_detectionProcessor = QUuid();
        m_detectionLate = CountSince(before.late, after.late);
        m_detectionGarbled = CountSince(before.garbled, after.garbled);
        m_detectionSilent = kept ? std::move(silent) : std::vector<SRcvCardKey>();
        m_detectionUnanswered = kept ? unanswered : 0;
    }
    Report(kProgressType, 1, 100);
    SetDetecting(false);
    return kept;
}

bool CRcvOperationControl::DetectOneReceiver(int32_t port, int32_t card)
{
    const QList<QUuid> selected = SelectedProcessors();
    if (selected.size() != 1 || port < 0 || port > kMaxPort || card < 0 || card > kMaxCard)
        return false;
    IDeviceManager* manager = tqctl::DeviceManager();
    if (!manager)
        return false;
    R7AutoLock managerLock(manager);
    if (tqctl::UseSetOfProcessor(manager, selected.front()) == tqctl::EProcessorSet::Gone)
        return false;
    IReceiverOP* op = manager->GetReceiverOP();
    if (!op)
        return false;
    const SUUID id = ToGuid(selected.front());
    IRcvStatusData* status = tqctl::DeviceFeature<IRcvStatusData>(id, tqiid::IRcvStatusData);
    IPrcStatusData* prcStatus = tqctl::DeviceFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    if (!status || !prcStatus || !g_pOutputPortControl)
        return false;
    const int32_t link = LinkOf(selected.front());
    const SOutputMask mask = g_pOutputPortControl->GetPortMask(port);

    // A card whose answer was lost keeps the record it had: it was there at
    // the last detection, and an operation on it (a module window's read)
    // still finds it.
    SRcvCardRecord* record = nullptr;
    if (op->DetectOne(link, port, card, &record) < 0 || !record)
        return false;
    SReceiverStatus had;
    const bool known = status->GetRcvStatus(mask, card, had);
    status->RemoveRcvStatus(mask, card);
    SReceiverStatus found = tqctl::StatusFromRecord(*record, mask);
    auto modules = std::make_unique<SDetectModuleStateParam>();
    PrepareModules(*modules, false);
    op->DetectModuleStateInfos(link, port, *modules);
    // A card whose module states never came keeps the modules it had: no
    // answer lost or doubled on the way changes what is known of them.
    if (ReadStatesAgain(op, link, port, *modules, {card}))
        tqctl::AddModuleEntries(found, *modules);
    else if (known)
        found.moduleInfos = had.moduleInfos;
    status->SetRcvStatus(mask, found);
    if (!found.moduleInfos.empty())
        ReadModuleInfo(port, card);
    return true;
}

void CRcvOperationControl::ClearRcvStatus()
{
    if (IRcvStatusData* status = tqctl::CurFeature<IRcvStatusData>(tqiid::IRcvStatusData))
        status->ClearRcvStatus();
}

// Nothing is recorded in the model: the next detection shows the counters.
void CRcvOperationControl::ClearCableError()
{
    IReceiverOP* op = LookUpCurrent().receiverOP;
    const QList<QUuid> selected = SelectedProcessors();
    if (!op || selected.size() != 1)
        return;
    op->ClearCableError(LinkOf(selected.front()), kAllCards);
}
