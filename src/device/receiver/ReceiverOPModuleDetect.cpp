// Module data of a selection of cards: the long operations that walk the
// sending cards and ports of the device (module monitor values, module
// states and labels, cabinet records, maximum brightness, serial numbers,
// colour gamuts), the per-port readers that prepare the store's records of
// one port and read each card, the port-by-port card search and the read of
// a card's colour-gamut coefficients.
//
// The workers write the card store while the caller may read it: callers
// read module data only after the kind's operation has ended.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "processor/base/SendingUnit.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reads module data and searches for cards over a selection of sending cards, ports and receiver
// cards. The Detect methods hand a worker to the launcher; most workers pass a per-port reader to
// RunModuleSelection, which walks the selection and reports progress. A per-port reader removes
// old records, adds empty ones and then reads card by card, because the card readers fill records
// they find in the store. Monitor values and labels also need the module state records, which have
// to be in the store before they are looked up. In many of these methods a result of 1 means there
// was nothing to read.
constexpr uint8_t kLabelCommand = 0x44;
constexpr uint8_t kLabelKind = 15;
constexpr int32_t kLabelTimeoutMs = 500;
// The label copy takes kLabelSize bytes from kReadDataOffset on, so the reply buffer must stay
// larger than the two together.
constexpr int32_t kLabelReplySize = 4096;
constexpr uint32_t kGamutCoefRegister = 44;
constexpr int32_t kGamutCoefBytes = 18;
// Nine coefficients of two bytes each make up the 18 bytes of kGamutCoefBytes; the two constants
// must change together.
constexpr int32_t kGamutCoefs = 9;

bool AllSenders(int32_t scIndex) { return scIndex == -1 || scIndex == 0xFFFF; }
// The port accepts one more "all" value than the sending card, 255, so a port number of 255 can't
// be searched on its own.
bool AllPortsOf(int32_t portIndex) { return portIndex == -1 || portIndex == 255 || portIndex == 0xFFFF; }

// The share of a port done after n cards of a card-by-card search.
double CardsShare(int32_t n)
{
    // The length of a chain is not known in advance, so each range of counts gets a slice of the
    // bar and the value keeps rising more and more slowly. 5 cards give 0.3, 55 give 0.6 + 45/90 *
    // 0.3 = 0.75, 562 give 0.9 + 462/924 * 0.1 = 0.95, and 1024 reach 1.0.
    if (n < 10)
        return n / 10.0 * 0.6;
    if (n <= 99)
        return 0.6 + (n - 10) / 90.0 * 0.3;
    return 0.9 + (n - 100) / 924.0 * 0.1;
}

} // namespace

// --- per-port readers -----------------------------------------------------------------

int32_t CReceiverOP::ReadPortModuleData(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                        const SPortDataOps& ops)
{
    // Walking several units or ports is the work of RunModuleSelection; here both must be named.
    // Only rcvIndex may be -1, for all cards of the port.
    if (scIndex == -1 || portIndex == -1) {
        TQ_ASSERT_MSG(false, "scIndex != -1 && portIndex != -1");
        return hvn::E_BAD_ARG;
    }
    if (!m_pReceiverInfo)
        return hvn::E_NULL_ARG;
    IReceiverInfo& store = *m_pReceiverInfo;
    // The Ex readers ask for the count through GetCountEx2, the others through GetCountEx.
    const int32_t n = ops.exact ? store.GetCountEx2(scIndex, portIndex) : store.GetCountEx(scIndex, portIndex);
    // With no cards known on the port, its old records are dropped whatever rcvIndex says, so that
    // none outlive their cards. The module states are removed only on this path.
    if (n <= 0) {
        if (ops.remove)
            (store.*ops.remove)(scIndex, portIndex, -1);
        if (ops.removeStates)
            (store.*ops.removeStates)(scIndex, portIndex, -1);
        return 1;
    }
    // The operations are optional: a gamut reader called with an unknown kind sets neither remove
    // nor add, and the store's records then stay untouched.
    if (ops.remove)
        (store.*ops.remove)(scIndex, portIndex, rcvIndex);
    auto append = [&](int32_t card) {
        if (!ops.add)
            return;
        // The record belongs to the unique_ptr until release hands it to the store, which owns it
        // from then on.
        auto record = std::make_unique<SRcvModuleDataRecord>();
        record->scIndex = scIndex;
        record->portIndex = portIndex;
        record->rcvIndex = card;
        (store.*ops.add)(record.release());
    };
    if (rcvIndex != -1) {
        // The record is added before the read because the card reader looks it up in the store and
        // fails when it finds none. The card is not compared with n here.
        append(rcvIndex);
        return ops.readCard(rcvIndex);
    }
    // All records of the port are added first and the cards read afterwards. With cardMinus1 the
    // new records carry -1 instead of their card number; the branch for a single card always uses
    // the real number.
    for (int32_t k = 0; k < n; ++k)
        append(ops.cardMinus1 ? -1 : k);
    int32_t result = 0;
    // A card that fails does not stop the others. The result handed back is that of the last card,
    // so a negative value says nothing about the earlier ones.
    for (int32_t k = 0; k < n; ++k)
        result = ops.readCard(k);
    return result;
}

// Generates a per-port reader by filling in the store operations and the card reader. statesOp is
// given as a complete member pointer or nullptr, while the remove and add operations are bare
// names. readCard refers to the arguments by reference and is used only until ReadPortModuleData
// returns.
#define TQ_PORT_READER(name, exactCount, removeOp, statesOp, addOp, minus1, cardReader)                                     \
    int32_t CReceiverOP::name(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)                                    \
    {                                                                                                                  \
        SPortDataOps ops;                                                                                              \
        ops.exact = exactCount;                                                                                        \
        ops.remove = &IReceiverInfo::removeOp;                                                                         \
        ops.removeStates = statesOp;                                                                                   \
        ops.add = &IReceiverInfo::addOp;                                                                               \
        ops.cardMinus1 = minus1;                                                                                       \
        ops.readCard = [&](int32_t k) { return cardReader(scIndex, portIndex, k); };                                   \
        return ReadPortModuleData(scIndex, portIndex, rcvIndex, ops);                                                  \
    }

// The cabinet readers differ from the rest: they add records with card -1 when a whole port is
// read, and leave the module states alone when the port is empty.
TQ_PORT_READER(ReadPortModuleCabinet, false, RemoveModuleCabinets, nullptr, AddModuleCabinet, true,
               ReadCardModuleCabinet)
TQ_PORT_READER(ReadPortModuleCabinetEx, true, RemoveModuleCabinetsEx, nullptr, AddModuleCabinet, true,
               ReadCardModuleCabinetEx)
TQ_PORT_READER(ReadPortModuleMaxBright, false, RemoveModuleMaxBrights, &IReceiverInfo::RemoveModuleStates,
               AddModuleMaxBright, false, ReadCardModuleMaxBright)
TQ_PORT_READER(ReadPortModuleMaxBrightEx, true, RemoveModuleMaxBrightsEx, &IReceiverInfo::RemoveModuleStatesEx,
               AddModuleMaxBright, false, ReadCardModuleMaxBrightEx)
TQ_PORT_READER(ReadPortModuleUID, false, RemoveModuleUIDs, &IReceiverInfo::RemoveModuleStates, AddModuleUID, false,
               ReadCardModuleUID)
// The UID list has one remove operation; its second slot removes nothing
// (the add still replaces a card's record).
TQ_PORT_READER(ReadPortModuleUIDEx, true, Reserved74, &IReceiverInfo::RemoveModuleStatesEx, AddModuleUID, false,
               ReadCardModuleUIDEx)

#undef TQ_PORT_READER

int32_t CReceiverOP::ReadPortModuleGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind)
{
    // Fields not set here keep the defaults of SPortDataOps. For a kind other than 0 or 1 the
    // remove and add operations stay unset, and the kind itself is refused further down, in
    // ReadModuleGamutImage.
    SPortDataOps ops;
    if (kind == 0) {
        ops.remove = &IReceiverInfo::RemoveModuleOriginGamuts;
        ops.add = &IReceiverInfo::AddModuleOriginGamut;
    } else if (kind == 1) {
        ops.remove = &IReceiverInfo::RemoveModuleAfterGamuts;
        ops.add = &IReceiverInfo::AddModuleAfterGamut;
    }
    ops.readCard = [&](int32_t k) { return ReadCardModuleGamut(scIndex, portIndex, k, kind); };
    return ReadPortModuleData(scIndex, portIndex, rcvIndex, ops);
}

int32_t CReceiverOP::ReadPortModuleGamutEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind)
{
    SPortDataOps ops;
    // Besides the count, the Ex variant changes the remove operations and the card reader; new
    // records go in through the same add operations as in ReadPortModuleGamut.
    ops.exact = true;
    if (kind == 0) {
        ops.remove = &IReceiverInfo::RemoveModuleOriginGamutsEx;
        ops.add = &IReceiverInfo::AddModuleOriginGamut;
    } else if (kind == 1) {
        ops.remove = &IReceiverInfo::Reserved80;
        ops.add = &IReceiverInfo::AddModuleAfterGamut;
    }
    ops.readCard = [&](int32_t k) { return ReadCardModuleGamutEx(scIndex, portIndex, k, kind); };
    return ReadPortModuleData(scIndex, portIndex, rcvIndex, ops);
}

int32_t CReceiverOP::ReadPortModuleMonitor(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    if (scIndex == -1 || portIndex == -1) {
        TQ_ASSERT_MSG(false, "scIndex != -1 && portIndex != -1");
        return hvn::E_BAD_ARG;
    }
    if (!m_pReceiverInfo)
        return hvn::E_NULL_ARG;
    IReceiverInfo& store = *m_pReceiverInfo;
    const int32_t n = store.GetCountEx(scIndex, portIndex);
    if (n <= 0) {
        // Monitor records are laid out after the module states, so both are dropped together when
        // the port has no cards.
        store.RemoveModuleMonitors(scIndex, portIndex, -1);
        store.RemoveModuleStates(scIndex, portIndex, -1);
        return 1;
    }
    auto block = std::make_unique<SDetectModuleStateParam>();
    block->mode = RCV_MODULE_STATE_BUILD;
    // The states come first because they tell which modules each card holds; the size of the
    // monitor records and the list of modules to ask for both derive from them.
    const int32_t states = ReadPortModuleState(scIndex, portIndex, block.get());
    const int32_t first = rcvIndex == -1 ? 0 : rcvIndex;
    // The end is exclusive: card 3 alone gives first 3 and last 4, all cards give 0 and n.
    const int32_t last = rcvIndex == -1 ? n : rcvIndex + 1;
    // The monitor records are renewed only when the state read succeeded. After a failure the
    // method goes on with the state and monitor records the store still holds.
    if (states >= 0) {
        store.RemoveModuleMonitors(scIndex, portIndex, rcvIndex);
        for (int32_t k = first; k < last; ++k) {
            auto record = std::make_unique<SRcvModuleDataRecord>();
            record->scIndex = scIndex;
            record->portIndex = portIndex;
            record->rcvIndex = k;
            store.AddModuleMonitor(record.release());
        }
    }
    // Each card's monitor record gets a cleared entry per module it holds.
    std::vector<const SRcvModuleStateRecord*> cards;
    for (int32_t k = first; k < last; ++k) {
        const SRcvModuleStateRecord* state = store.FindModuleStateInfo(scIndex, portIndex, k);
        // One card without a state record ends the whole read before any module is asked for, and
        // the result of the state read is returned. Cards handled earlier in this loop already
        // have cleared entries by then.
        if (!state)
            return states;
        // These are pointers into the store, so no state record may be removed until the module
        // loop below is done.
        cards.push_back(state);
        SRcvModuleDataRecord* monitor = store.GetModuleMonitorInfoEx(scIndex, portIndex, k);
        if (monitor) {
            // Entries match the state entries one for one, absent modules included, so an entry
            // has the same number in both records.
            monitor->count = int32_t(state->entries.size());
            monitor->data.assign(state->entries.size() * size_t(kMonitorRecordSize), 0);
        }
    }
    // Each module position present on any card is asked for once.
    for (int i = 0; i < 32; ++i) {
        // Walks the modules in interleaved order: i = 4 gives module 2 and i = 5 gives 2 + 16 =
        // 18, so the order is 0, 16, 1, 17 and so on.
        const int module = (i >> 1) + (i & 1) * 16;
        for (int g = 0; g < 8; ++g) {
            // The request for a module names no card, so one is enough however many cards hold
            // that module. The search therefore stops at the first card that has it.
            bool present = false;
            for (const SRcvModuleStateRecord* state : cards) {
                for (const SRcvModuleStateEntry& e : state->entries) {
                    if (e.bytes[rcvmodulestate::kModuleIndex] == module && e.bytes[rcvmodulestate::kModuleGroup] == g
                        && e.bytes[rcvmodulestate::kPresent]) {
                        present = true;
                        break;
                    }
                }
                if (present)
                    break;
            }
            if (present)
                ReadModuleMonitor(scIndex, portIndex, uint8_t(module), uint8_t(g));
        }
    }
    // The results of the single module requests are not collected; 0 means the requests were made,
    // not that each was answered.
    return 0;
}

// --- selection workers ----------------------------------------------------------------

// The readers of a unit are given its number (the key the card detections
// hold its cards under, a lone V processor's address among them) by the
// gamut, serial-number, cabinet and maximum-brightness workers, whose
// records are then looked up under the unit named; by the position only
// where a reader turns the unit into its number itself (the monitor's).

int32_t CReceiverOP::RunModuleSelection(int32_t kind, int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                        const SProgressRange* range, bool senderNumbers,
                                        const std::function<int32_t(int32_t, int32_t, int32_t)>& reader)
{
    // Runs reader over the selection. A scIndex of -1 walks all sending cards by position; any
    // other value is an id. The result is 1 if there is nothing to read, otherwise what the reader
    // returned.
    if (!m_pProcessorInfo || !m_pReceiverInfo)
        return hvn::E_NULL_ARG;
    IProcessorInfo& info = *m_pProcessorInfo;
    auto progress = [&](int64_t step, int64_t total) {
        if (range)
            ReportProgress(kind, range->FractionAt(step, total));
    };

    if (scIndex == -1) {
        const int32_t senders = info.GetDeviceCount();
        int64_t total = 0;
        // The ports of all sending cards are added up first so that progress runs evenly over the
        // whole walk; a negative count is taken as 0 and can't lower the total.
        for (int32_t i = 0; i < senders; ++i)
            total += std::max(0, info.GetPortCount(i, 0));
        if (senders <= 0 || total == 0)
            return 1;
        int32_t result = 1;
        int64_t step = 0;
        for (int32_t i = 0; i < senders; ++i) {
            const int32_t sender = senderNumbers ? info.GetIdByIndex(i) : i;
            if (portIndex == -1) {
                const int32_t ports = info.GetPortCount(i, 0);
                for (int32_t j = 0; j < ports; ++j) {
                    // Progress is reported before the read, so it counts ports finished. With two
                    // sending cards of four ports each, the steps go from 0 to 7 out of 8 when no
                    // port fails; ports skipped after a failure are not counted.
                    progress(step++, total);
                    // The result is overwritten by each port. A failure on one sending card is
                    // therefore replaced as soon as a later one has a port read.
                    result = reader(sender, j, rcvIndex);
                    if (result < 0)
                        break;   // the next sending card goes on
                }
            } else {
                progress(i, total);
                result = reader(sender, portIndex, rcvIndex);
                // With one port named, a failure ends the whole walk, unlike the branch for all
                // ports, which moves on to the next sending card.
                if (result < 0)
                    return result;
            }
        }
        return result;
    }

    const int32_t position = info.GetIndexById(scIndex);
    const int32_t ports = info.GetPortCountById(scIndex);
    if (ports <= 0)
        return 1;
    // Here scIndex is already the unit's number, while the walk above starts from a position. Both
    // end up giving the reader the form it was registered for.
    const int32_t sender = senderNumbers ? scIndex : position;
    if (portIndex == -1) {
        int32_t result = 1;
        for (int32_t j = 0; j < ports; ++j) {
            progress(j, ports);
            result = reader(sender, j, rcvIndex);
            // The remaining ports of this unit are skipped after a failure, and the failing result
            // is returned.
            if (result < 0)
                break;
        }
        return result;
    }
    // A port without known cards ends here, before the reader is called, so the reader's removal
    // of old records for an empty port is not reached on this route.
    if (m_pReceiverInfo->GetCountEx(scIndex, portIndex) < 1)
        return 1;
    // A single port has no steps to count, so only the start of the caller's range is reported: a
    // startPercent of 40 gives 0.4.
    if (range)
        ReportProgress(kind, float(range->startPercent) / 100.0f);
    return reader(sender, portIndex, rcvIndex);
}

int32_t CReceiverOP::DetectModuleMonitorInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                             SQuickDetectModuleMonitorParam& param)
{
    const SProgressRange* range = param.progress;
    // The operation is threaded exactly when a progress range is given. The lambda copies the
    // pointer and not the range, so the caller must keep the range alive until the operation has
    // ended.
    return m_launcher.Launch(kOpModuleMonitor, range != nullptr, [this, scIndex, portIndex, rcvIndex, range] {
        return RunModuleSelection(kOpModuleMonitor, scIndex, portIndex, rcvIndex, range, false,
                                  [this](int32_t s, int32_t p, int32_t c) { return ReadPortModuleMonitor(s, p, c); });
    });
}

int32_t CReceiverOP::DetectModuleMaxBright(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                           SQuickDetectModuleMaxBrightParam& param)
{
    const SProgressRange* range = param.progress;
    return m_launcher.Launch(kOpModuleMaxBright, range != nullptr, [this, scIndex, portIndex, rcvIndex, range] {
        return RunModuleSelection(kOpModuleMaxBright, scIndex, portIndex, rcvIndex, range, true,
                                  [this](int32_t s, int32_t p, int32_t c) { return ReadPortModuleMaxBright(s, p, c); });
    });
}

int32_t CReceiverOP::DetectModuleCabinet(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         SQuickDetectModuleCabinetParam& param)
{
    const SProgressRange* range = param.progress;
    // param is captured by reference and written at the end of the worker, so it has to outlive
    // the operation, just like the range.
    return m_launcher.Launch(kOpModuleCabinet, range != nullptr, [this, scIndex, portIndex, rcvIndex, range, &param] {
        const int32_t result =
            RunModuleSelection(kOpModuleCabinet, scIndex, portIndex, rcvIndex, range, true,
                               [this](int32_t s, int32_t p, int32_t c) { return ReadPortModuleCabinet(s, p, c); });
        // The lookup is made even after a failed read, and count is set to 1 regardless. A caller
        // has to test results[0] for null as well as the result.
        param.results[0] = m_pReceiverInfo ? m_pReceiverInfo->FindModuleCabinetInfo(scIndex, portIndex, rcvIndex)
                                           : nullptr;
        param.count = 1;
        return result;
    });
}

int32_t CReceiverOP::DetectModuleUID(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     SQuickDetectModuleUIDParam& param)
{
    const SProgressRange* range = param.progress;
    return m_launcher.Launch(kOpModuleUid, range != nullptr, [this, scIndex, portIndex, rcvIndex, range, &param] {
        const int32_t result =
            RunModuleSelection(kOpModuleUid, scIndex, portIndex, rcvIndex, range, true,
                               [this](int32_t s, int32_t p, int32_t c) { return ReadPortModuleUID(s, p, c); });
        // Filled in the same way as for the cabinets: the pointer may be null although count is 1,
        // and the record stays the store's property.
        param.results[0] =
            m_pReceiverInfo ? m_pReceiverInfo->FindModuleUIDInfo(scIndex, portIndex, rcvIndex) : nullptr;
        param.count = 1;
        return result;
    });
}

int32_t CReceiverOP::DetectColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                      SQuickDetectModuleColorGamutParam& param)
{
    const SProgressRange* range = param.progress;
    return m_launcher.Launch(kOpModuleGamut, range != nullptr, [this, scIndex, portIndex, rcvIndex, range, &param] {
        const int32_t kind = param.gamutKind;
        const int32_t result = RunModuleSelection(
            kOpModuleGamut, scIndex, portIndex, rcvIndex, range, true,
            [this, kind](int32_t s, int32_t p, int32_t c) { return ReadPortModuleGamut(s, p, c, kind); });
        // With any other kind there is no list to take records from, and results and count stay as
        // the caller set them.
        if (!m_pReceiverInfo || (kind != 0 && kind != 1))
            return result;
        IReceiverInfo& store = *m_pReceiverInfo;
        // Only two selections fill the list: one named port and card, or all ports with all cards.
        // A mixed one, such as all cards of one port, leaves param unchanged, and its records have
        // to be fetched from the store.
        if (portIndex >= 0 && rcvIndex >= 0 && result >= 0) {
            param.results[0] = kind == 0 ? store.FindModuleOriginGamutInfo(scIndex, portIndex, rcvIndex)
                                         : store.FindModuleAfterGamutInfo(scIndex, portIndex, rcvIndex);
            param.count = 1;
        }
        if (portIndex < 0 && rcvIndex < 0) {
            // One record a stored card, within the list's entries.
            const int32_t cards = std::min(store.GetCount(), RCV_MODULE_RESULT_ENTRIES);
            for (int32_t i = 0; i < cards; ++i)
                param.results[i] = kind == 0 ? store.GetModuleOriginGamutInfo(i) : store.GetModuleAfterGamutInfo(i);
            // The clamp keeps count within the result array, and turns a negative card count into
            // 0.
            param.count = std::clamp(store.GetCountEx(scIndex, portIndex), 0, RCV_MODULE_RESULT_ENTRIES);
        }
        return result;
    });
}

// --- module states and labels ------------------------------------------------------------

int32_t CReceiverOP::DetectModuleStateInfos(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam& param)
{
    // The lambda refers to param, which must therefore stay alive until a threaded run has ended.
    return m_launcher.Launch(kOpModuleState, param.threaded != 0, [this, scIndex, portIndex, &param] {
        return ModuleStateWorker(scIndex, portIndex, param, false);
    });
}

int32_t CReceiverOP::ModuleStateWorker(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam& param,
                                       bool korvish)
{
    const uint8_t mode = param.mode;
    if (mode == RCV_MODULE_STATE_BUILD || mode == RCV_MODULE_STATE_REFRESH) {
        if (!m_pProcessorInfo)
            return hvn::E_NULL_ARG;
        IProcessorInfo& info = *m_pProcessorInfo;
        // Picks the port reader: the korvish one when asked for, otherwise the Ex one for a unit
        // named by the caller and the plain one when the sending cards are walked by position.
        auto readPort = [&](int32_t s, int32_t p, bool ex) {
            if (korvish)
                return KorvishReadPortModuleState(s, p, &param);
            return ex ? ReadPortModuleStateEx(s, p, &param) : ReadPortModuleState(s, p, &param);
        };
        if (scIndex == -1) {
            const int32_t senders = info.GetDeviceCount();
            for (int32_t i = 0; i < senders; ++i) {
                if (portIndex == -1) {
                    const int32_t ports = info.GetPortCount(i, 0);
                    for (int32_t j = 0; j < ports; ++j)
                        readPort(i, j, false);
                } else {
                    readPort(i, portIndex, false);
                }
            }
            return 0;
        }
        if (portIndex == -1) {
            const int32_t ports = info.GetPortCountById(scIndex);
            for (int32_t j = 0; j < ports; ++j)
                readPort(scIndex, j, true);
            return 0;
        }
        const int32_t result = readPort(scIndex, portIndex, true);
        // Only for a single port does the result count: a negative value is passed on, while a
        // positive one, such as 1 for nothing to read, becomes 0.
        return result < 1 ? result : 0;
    }
    // The korvish worker has no label read, so these modes fall through to the result 1 there, as
    // an unknown mode does.
    if (!korvish && (mode == RCV_MODULE_STATE_LABEL1 || mode == RCV_MODULE_STATE_LABEL2))
        return ReadModuleLabel(scIndex, portIndex, param);
    return 1;
}

int32_t CReceiverOP::ReadModuleLabel(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam& param)
{
    if (!m_pIO || !m_pReceiverInfo)
        return hvn::E_NULL_ARG;
    if (portIndex < -1 || portIndex > 0xFF)
        return hvn::E_VALUE_TOO_WIDE;
    const bool first = param.mode == RCV_MODULE_STATE_LABEL1;
    const bool flag = param.flag != 0;
    // The two modes and the flag select one of four byte pairs for the pack: LABEL1 sends F0 and 0
    // with the flag, 0 and 0 without; LABEL2 sends F4 and 1 with the flag, 0 and 16 without.
    const uint8_t p9 = first ? (flag ? 0xF0 : 0) : (flag ? 0xF4 : 0);
    const uint8_t p10 = first ? 0 : (flag ? 1 : 16);
    const uint8_t card = param.card;
    const uint8_t module = param.moduleIndex;
    const uint8_t group = param.moduleGroup;
    std::vector<uint8_t> reply(kLabelReplySize, 0);
    int32_t replyLength = 0;
    const int32_t result = QueryPack(
        scIndex, portIndex, kCmdMemoryRead, 0, kLabelTimeoutMs,
        [&](int* length, uint8_t** pack) {
            return BuildCommandPackEx(length, pack, card, kLabelKind, module, group, kLabelCommand, p9, p10, 1,
                                      nullptr, 0);
        },
        reply.data(), kLabelReplySize, &replyLength);
    if (result < 0)
        return result;
    // The label is kept inside an existing state entry, so the states of this card must have been
    // read before. The lookup comes after the query, so the device is asked even when there is no
    // record to fill.
    SRcvModuleStateRecord* state = m_pReceiverInfo->FindModuleStateInfo(scIndex, portIndex, card);
    if (!state)
        return hvn::E_NO_MODULE_INFO;
    SRcvModuleStateEntry* entry = nullptr;
    for (SRcvModuleStateEntry& e : state->entries) {
        if (e.bytes[rcvmodulestate::kModuleIndex] == module && e.bytes[rcvmodulestate::kModuleGroup] == group) {
            entry = &e;
            break;
        }
    }
    // The first label needs a module marked present; the second is accepted for any entry that
    // matches module and group.
    if (!entry || (first && !entry->bytes[rcvmodulestate::kPresent]))
        return hvn::E_NO_MODULE_INFO;
    // The label is the 512 bytes from reply byte 15 (zeros where the reply
    // brought none).
    const uint8_t* label = reply.data() + kReadDataOffset;
    if (first) {
        std::memcpy(entry->bytes + rcvmodulestate::kLabel1, label, rcvmodulestate::kLabelSize);
        // The length stored is the fixed label size and not the length of the reply, and only the
        // first label sets it.
        tq::StoreU32LE(entry->bytes + rcvmodulestate::kLabelLength, uint32_t(rcvmodulestate::kLabelSize));
    } else {
        std::memcpy(entry->bytes + rcvmodulestate::kLabel2, label, rcvmodulestate::kLabelSize);
    }
    // The caller gets the store's own record and not a copy, so it is valid only as long as the
    // store keeps it.
    param.results[0] = state;
    return result;
}

// --- the port-by-port card search ---------------------------------------------------------

int32_t CReceiverOP::DetectPortReceivers(int32_t scIndex, int32_t portIndex, SDetectPortRcvParam& param)
{
    // Waits for a running transfer, and holds a transfer back, as DetectAll does.
    return m_launcher.Launch(kOpDetectPort, param.threaded != 0,
                             [this, scIndex, portIndex, &param, running = BeginDetection()] {
                                 // BeginDetection runs while the lambda is being built, so on the
                                 // caller's thread and before the launch. The body does not use
                                 // its result; keeping it in the capture ties it to the lifetime
                                 // of the worker.
                                 return DetectPortReceiversWorker(scIndex, portIndex, param);
                             });
}

int32_t CReceiverOP::DetectPortReceiversWorker(int32_t scIndex, int32_t portIndex, SDetectPortRcvParam& param)
{
    // Cleared before the first check, so an early return leaves an empty list instead of the count
    // of a former search.
    param.count = 0;
    if (!m_pProcessorInfo || !m_pReceiverInfo)
        return hvn::E_NULL_ARG;
    IProcessorInfo& info = *m_pProcessorInfo;
    const int32_t senders = info.GetDeviceCount();
    int32_t firstSender = 0;
    int32_t lastSender = 0;   // exclusive
    int32_t firstPort = 0;
    int32_t portsEach = 0;
    // The share of the whole search that one port stands for. Two sending cards of four ports give
    // 1/8 = 0.125.
    double weight = 0.0;

    // The sending card is a position; callers that hold a processor's key
    // (the control layer passes its link id) name it by the key, which the
    // processor information turns into the position first.
    if (!AllSenders(scIndex))
        scIndex = sendingunit::Position(info, scIndex);

    if (AllSenders(scIndex)) {
        m_pReceiverInfo->ClearRcvDetectData();
        // The port count of the first sending card is used for all of them. portIndex is not
        // looked at in this branch: searching all sending cards means all their ports.
        portsEach = senders > 0 ? info.GetPortCount(0, 0) : 0;
        lastSender = senders;
        if (senders > 0 && portsEach > 0)
            weight = 1.0 / (double(senders) * portsEach);
    } else {
        if (scIndex < 0 || scIndex >= senders)
            return hvn::E_BAD_ARG;
        const int32_t ports = info.GetPortCount(scIndex, 0);
        firstSender = scIndex;
        lastSender = scIndex + 1;
        if (AllPortsOf(portIndex)) {
            m_pReceiverInfo->RemoveReceivers(scIndex, -1, -1);
            // Records may be filed under the position or under the unit's number, so both are
            // cleared; the test avoids removing the same ones twice.
            if (info.GetIdByIndex(scIndex) != scIndex)
                m_pReceiverInfo->RemoveReceivers(info.GetIdByIndex(scIndex), -1, -1);
            portsEach = ports;
            weight = ports > 0 ? 1.0 / ports : 0.0;
        } else {
            if (portIndex < 0 || portIndex >= ports)
                return hvn::E_BAD_ARG;
            firstPort = portIndex;
            portsEach = 1;
            weight = 1.0;
        }
    }

    int32_t found = 0;
    int32_t portsDone = 0;
    for (int32_t i = firstSender; i < lastSender; ++i) {
        const int32_t sender = info.GetIdByIndex(i);
        for (int32_t j = firstPort; j < firstPort + portsEach; ++j) {
            // The cards found are kept under the sending card's number.
            const int32_t held = PlacesHeld(i, sender, j);
            const uint64_t lateAtStart = LateCount();
            m_pReceiverInfo->RemoveReceivers(i, j, -1);
            if (sender != i)
                m_pReceiverInfo->RemoveReceivers(sender, j, -1);
            int32_t onPort = 0;
            for (int32_t k = 0; k < kMaxCardsPerPort; ++k) {
                SRcvCardRecord* record = nullptr;
                // The query uses the number and not the position, since that is the key under
                // which the cards are looked up later.
                const int32_t result = WalkQuery(sender, j, k, held, lateAtStart, &record);
                if (result >= 0 && record) {
                    ++onPort;
                    // found keeps counting when the list is full; the further cards are left out
                    // of results but still decide the return value.
                    if (found < RCV_MODULE_RESULT_ENTRIES)
                        param.results[found] = record;
                    ++found;
                }
                // Finished ports plus the share of the current one: with a weight of 0.125, two
                // ports done and 5 cards found on the third, this is 0.125 * (0.3 + 2) = 0.2875.
                ReportProgress(kOpDetectPort, float(weight * (CardsShare(onPort) + portsDone)));
                if (result < 0)
                    break;   // the chain of cards ends here
            }
            ++portsDone;
            ReportProgress(kOpDetectPort, float(weight * portsDone));
        }
        ReportProgress(kOpDetectPort, float(weight * portsDone));
    }
    // Capped because found may be larger than the list. The pointers in it refer to records owned
    // by the store.
    param.count = std::min(found, RCV_MODULE_RESULT_ENTRIES);
    return found == 0 ? 1 : 0;
}

// --- colour-gamut coefficients ----------------------------------------------------------

int32_t CReceiverOP::GetColorGamutCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, float* coef)
{
    // The array must have room for kGamutCoefs values; its size can't be checked here.
    if (!coef)
        return hvn::E_BAD_ARG;
    // Starts as zeros, so a read that fails before filling it yields coefficients of 0. Only the
    // returned code tells such a result from real zeros.
    std::vector<uint8_t> buffer(kReadReplySize, 0);
    const int32_t result =
        ReadRegisters(scIndex, portIndex, rcvIndex, kGamutCoefRegister, kGamutCoefBytes, buffer.data());
    // The coefficients are written whatever the read gave.
    for (int32_t i = 0; i < kGamutCoefs; ++i)
        coef[i] = float(tq::LoadU16BE(buffer.data() + 2 * i)) / 65535.0f;
    return result;
}
