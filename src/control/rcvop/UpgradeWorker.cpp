// The firmware upgrade worker: on a thread-pool thread, holding the device
// manager's lock for its whole run, it tests the image, announces it,
// transfers it with the card operations' fast upgrade, finishes it and
// waits until each chosen card answers again running the new image and
// holding it. A card is told updated only then: its answer after the
// finish shows it runs its program and is ready, and its program area read
// back holds the image block for block. A card that answers without it is
// sent the image again, addressed to it alone (two passes in all); one
// that never answers is told so.
//
// What reaches which card: a port whose listed cards are all chosen takes
// the image's data packs to every card inside a selection of its listed
// cards (a card that never answers is on the chain without being listed);
// the packs that make a card open a program, keep it and run it (the start
// and end packs, the descriptor and the finish) go to each chosen card by
// its index, so that a card the selection was to leave out, where it is
// lost on the way, takes data it keeps nothing of. On any other port every
// pack is addressed to each chosen card, one card after another, so that a
// selection lost on the way never hands an image to a card that was not
// chosen (an image cannot be put back); those ports are selected whole
// first, as no operation relies on the selection an earlier one left.
// Only ports that were narrowed are selected whole again at the end. Each card's result, its reason and
// its finishing progress go into the control's per-card results, which the
// progress operations copy into the model.
#include "rcvop/RcvOperationControl.h"

#include <algorithm>
#include <map>
#include <set>

#include <QList>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/IReceiverUpgrade.h"
#include "TQHVNDevice/LateAnswers.h"
#include "TQHVNDevice/ResultCodes.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IProgressData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ManagerEntry.h"
#include "base/ProcessorSets.h"
#include "rcvop/CardSelection.h"
#include "rcvop/FirmwareImage.h"
#include "rcvop/ImageReadBack.h"
#include "rcvop/NetworkPace.h"
#include "tqcommon/Clock.h"

using tqctl::kCardWriteFailed;

namespace {

constexpr int32_t kEveryCard = 0xFFFF;
constexpr int32_t kEveryPort = 255;
constexpr int32_t kDescriptorRepeats = 3;
// The device manager's long operation of the transfer (and of the program
// read-backs).
constexpr int32_t kKindTransfer = 18;
constexpr int32_t kFinishStepMs = 200;
constexpr int32_t kFinishCheckMs = 1000;
constexpr int32_t kRampSteps = 10;
constexpr int32_t kRampStepMs = 100;
// Passes of the image a card gets at most, the first included.
constexpr int32_t kUpgradePasses = 2;
// Looks at a card a pass whose program read-back may break off.
constexpr int32_t kReadBackLooks = 2;
// Bits 0 and 1 of a card's status word: the card runs its program, and is
// ready (it has stored what it took).
constexpr int32_t kStatusRunningReady = 0x03;
// The finishing progress of a card that answered after the finish pack
// without being confirmed yet; it is complete once it is.
constexpr float kAnsweredProgress = 0.5f;
// The transfer's code for "no listed card reported ready at its checks":
// under a slow network the cards' answers may only be late, so the finish
// and the card's own answers decide.
constexpr int32_t kNoCardReady = int32_t(hvn::E_REPLY_MISMATCH);

bool LastFailed(int32_t result) { return result < 0; }

// The pause between a pass's phases: what the slowest answer of the check
// took, longer for each pass a card needed again, within the links' bound
// on a late answer.
int32_t PhaseHoldMs(int64_t answerMs, int32_t pass)
{
    int64_t hold = std::max<int64_t>(answerMs, 1);
    for (int32_t p = 1; p < pass; ++p)
        hold *= 4;
    return int32_t(std::min<int64_t>(hold, hvn::kLateAnswerBoundMs));
}

} // namespace

// What one upgrade works on, fixed when the worker starts.
struct CRcvOperationControl::SUpgradeJob {
    int32_t link = 0;
    std::vector<SRcvCardKey> keys;
    std::map<SRcvCardKey, SRcvUpgradeItem> items;  // each key's place in the receiver list
    tqctl::SUpdateFields reference;
    bool startFirst = false;
    std::shared_ptr<const std::vector<uint8_t>> image;
    bool allCards = false;
    std::set<int32_t> wholePorts;  // ports whose listed cards are all chosen (more than one card chosen)
    int64_t answerMs = 0;          // the check's slowest answer
    bool narrowed = false;         // a selection of some cards went out
};

// The cards one pass sends to, and how.
struct CRcvOperationControl::SUpgradePass {
    int32_t number = 1;
    std::vector<SRcvCardKey> cards;
    bool broadcastAll = false;              // every card of every port (the first pass, all chosen)
    std::vector<SRcvCardKey> onWholePorts;  // cards reached by their port's broadcast
    std::vector<SRcvCardKey> addressed;     // cards reached by packs addressed to them
};

void CRcvOperationControl::UpgradeWorker()
{
    QList<QUuid> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(selected);
    SUpgradeJob job;
    bool ready = !selected.isEmpty() && g_pPrcBasicControl;
    if (ready) {
        job.link = int32_t(g_pPrcBasicControl->GetDeviceLinkInfo(selected.front()).ipAddress);
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        ready = m_upgradeCount > 0 && m_upgradeReference < m_upgradeCount && m_pFirmwareImage;
        if (ready) {
            job.reference = tqctl::ReadUpdateFields(m_upgradeCards[m_upgradeReference]);
            job.startFirst = std::all_of(m_portUpgradeModes.begin(), m_portUpgradeModes.end(),
                                         [](const std::pair<const int32_t, bool>& mode) { return mode.second; });
            job.image = m_pFirmwareImage;
            job.answerMs = m_upgradeAnswerMs;
        }
    }
    IDeviceManager* manager = ready ? tqctl::DeviceManager() : nullptr;
    if (manager) {
        R7AutoLock managerLock(manager);
        const bool gone = tqctl::UseSetOf(manager, job.link) == tqctl::EProcessorSet::Gone;
        IReceiverOP* op = gone ? nullptr : manager->GetReceiverOP();
        IReceiverUpgrade* upgrade = gone ? nullptr : manager->GetReceiverUpgrade();
        if (op && upgrade) {
            RunUpgrade(op, upgrade, job);
            // Every end of an upgrade that narrowed a port selects every
            // card again (a card left out takes no pack), though no later
            // operation relies on it.
            if (job.narrowed)
                SendRcvPreUpgradePack(job.link, kEveryCard);
        }
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_bUpgrading = false;
}

void CRcvOperationControl::RunUpgrade(IReceiverOP* op, IReceiverUpgrade* upgrade, SUpgradeJob& job)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_bLastWasUpgrade = true;
        m_bCardsChanged = true;
    }
    if (g_pRcvProgressData)
        g_pRcvProgressData->GetProgressList(job.keys);
    RcvStatusQList receivers;
    if (g_pReceiverControl)
        g_pReceiverControl->GetRcvList(receivers);
    if (job.keys.empty() || !LinkUsable())
        return;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (const SRcvCardKey& key : job.keys)
            CardResult(key).upgradeFault = enUpgradeUnanswered;
    }

    std::map<int32_t, std::set<int32_t>> listed;
    for (const SReceiverStatus& r : receivers)
        listed[r.sPortMask.globalPortIndex].insert(r.index);
    std::map<int32_t, std::set<int32_t>> chosen;
    for (const SRcvCardKey& key : job.keys) {
        chosen[key.sPortMask.globalPortIndex].insert(key.index);
        const auto held = std::find_if(receivers.begin(), receivers.end(), [&](const SReceiverStatus& r) {
            return r.sPortMask.globalPortIndex == key.sPortMask.globalPortIndex && r.index == key.index;
        });
        SRcvUpgradeItem& item = job.items[key];
        item.position = held == receivers.end() ? int16_t(-1) : int16_t(held - receivers.begin());
        item.portIndex = uint8_t(key.sPortMask.globalPortIndex);
        item.rcvIndex = uint16_t(key.index);
    }
    job.allCards = int32_t(job.keys.size()) == receivers.size();
    if (job.keys.size() > 1) {
        for (const auto& [port, cards] : chosen) {
            const auto onPort = listed.find(port);
            if (onPort != listed.end() && std::includes(cards.begin(), cards.end(), onPort->second.begin(),
                                                        onPort->second.end()))
                job.wholePorts.insert(port);
        }
    }

    uint32_t crc = 0;
    const uint32_t h = job.reference.imageLength;
    if (!tqctl::CheckFirmwareImage(*job.image, h, job.reference.fileSize, crc)) {
        // Nothing is sent; every card ends failed.
        SetAllUpgradeChecks(job.keys, kCardWriteFailed, enUpgradeNotSent);
        return;
    }

    // The selections of the broadcasts: with every card chosen, each port
    // its listed cards (none on a port without); else each wholly chosen
    // port its listed cards. Other ports are not narrowed.
    if (!LinkUsable())
        return;
    int32_t result = 0;
    if (job.allCards && job.keys.size() > 1) {
        job.narrowed = true;
        result = tqctl::SelectOnly(op, job.link, job.keys);
    } else {
        for (int32_t port : job.wholePorts) {
            job.narrowed = true;
            const std::set<int32_t>& cards = listed[port];
            const int32_t selected = tqctl::SelectCards(op, job.link, port, {cards.begin(), cards.end()});
            if (selected < 0 && result >= 0)
                result = selected;
        }
    }
    if (LastFailed(result)) {
        SetAllUpgradeChecks(job.keys, result, enUpgradeRefused);
        return;
    }

    SUpgradePass pass;
    pass.cards = job.keys;
    pass.broadcastAll = job.allCards && job.keys.size() > 1;
    for (const SRcvCardKey& key : job.keys)
        (job.wholePorts.count(key.sPortMask.globalPortIndex) != 0 ? pass.onWholePorts : pass.addressed).push_back(key);
    for (; pass.number <= kUpgradePasses && !pass.cards.empty(); ++pass.number) {
        if (!LinkUsable())
            return;
        // Packs addressed to their cards rely on no selection an earlier
        // operation (or pass) left: every card of their ports is selected
        // first.
        result = pass.addressed.empty() ? 0 : tqctl::SelectEveryCardOn(op, job.link, pass.addressed);
        if (!LastFailed(result))
            result = SendUpgradeItemPack(op, job, pass, false, crc);
        if (!LastFailed(result) && LinkUsable()) {
            result = TransferImage(upgrade, job, pass);
            // The bars keep what the first transfer reached (held where the
            // cards last answered) and its result.
            IDeviceManager* manager = tqctl::DeviceManager();
            const float reached = manager ? manager->GetOperationProgress(kKindTransfer) : 1.0f;
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            if (pass.number == 1) {
                m_upgradeTransferEnded = true;
                m_upgradeTransferProgress = reached;
                m_upgradeTransferResult = result;
            }
        }
        if (LastFailed(result)) {
            SetAllUpgradeChecks(pass.cards, result, enUpgradeRefused);
            return;
        }
        if (!LinkUsable())
            return;
        result = FinishRcvUpgrade(op, upgrade, job, pass);
        if (LastFailed(result))
            return;
        // The cards that answered without the image take it again, each
        // addressed alone; a card that did not answer is not sent to again.
        std::vector<SRcvCardKey> again;
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            for (const SRcvCardKey& key : pass.cards) {
                const tqctl::SRcvCardResult& entry = CardResult(key);
                if (entry.upgradeCheckState != 0 &&
                    (entry.upgradeFault == enUpgradeNotRunning || entry.upgradeFault == enUpgradeNotHeld))
                    again.push_back(key);
            }
        }
        pass.cards = again;
        pass.broadcastAll = false;
        pass.onWholePorts.clear();
        pass.addressed = again;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const SRcvCardKey& key : job.keys) {
        tqctl::SRcvCardResult& entry = CardResult(key);
        if (entry.upgradeCheckState != 0)
            entry.upgradeCheckState = -1;
    }
    m_bCardsChanged = true;
}

int32_t CRcvOperationControl::TransferImage(IReceiverUpgrade* upgrade, const SUpgradeJob& job,
                                            const SUpgradePass& pass)
{
    const uint32_t h = job.reference.imageLength;
    const auto transfer = [&](const std::vector<SRcvCardKey>& cards, uint32_t flags, uint8_t singleSend,
                              int32_t port, int32_t card, int32_t passes) {
        std::vector<SRcvUpgradeItem> items;
        for (const SRcvCardKey& key : cards)
            items.push_back(job.items.at(key));
        SQuickUpgradeRcvParam param;
        param.progress = nullptr;
        param.flags = flags;  // the first program area
        param.image = job.image->data();
        param.length = h;
        param.singleSend = singleSend;
        param.startFirst = job.startFirst ? 1 : 0;
        param.cardCount = int32_t(items.size());
        param.progressTotal = tqctl::TransferTimeMs(h, pass.broadcastAll, passes);
        param.cards = items.data();
        param.phaseHoldMs = PhaseHoldMs(job.answerMs, pass.number);
        const int32_t result = upgrade->QuickUpgradeRcv(job.link, port, card, param);
        // No card reported ready in time: the cards may answer late; the
        // finish and their own answers tell.
        return result == kNoCardReady ? 0 : result;
    };
    const auto portOf = [](const std::vector<SRcvCardKey>& cards) {
        std::set<int32_t> ports;
        for (const SRcvCardKey& key : cards)
            ports.insert(key.sPortMask.globalPortIndex);
        return ports.size() == 1 ? *ports.begin() : kEveryPort;
    };
    // A broadcast's data packs go inside the selection; its start and end
    // packs, which make a card open and keep a program, go to each chosen
    // card alone, so that a card the selection was to leave out (lost on
    // the way) takes the data and keeps nothing.
    if (pass.broadcastAll)
        return transfer(pass.cards, kQuickUpgradeCommandsEachCard, 1, kEveryPort, kEveryCard, 1);
    // One chosen card: every pack to it alone, as a transfer to its port.
    if (pass.cards.size() == 1) {
        const SRcvCardKey& key = pass.cards.front();
        return transfer(pass.cards, 0, 0, key.sPortMask.globalPortIndex, key.index, 1);
    }
    int32_t result = 0;
    if (!pass.onWholePorts.empty()) {
        std::set<int32_t> ports;
        for (const SRcvCardKey& key : pass.onWholePorts)
            ports.insert(key.sPortMask.globalPortIndex);
        result = transfer(pass.onWholePorts, kQuickUpgradeCommandsEachCard, 0, portOf(pass.onWholePorts),
                          kEveryCard, int32_t(ports.size()));
    }
    if (!LastFailed(result) && !pass.addressed.empty())
        result = transfer(pass.addressed, kQuickUpgradeEachCard, 0, portOf(pass.addressed), kEveryCard,
                          int32_t(pass.addressed.size()));
    return result;
}

void CRcvOperationControl::SetAllUpgradeChecks(const std::vector<SRcvCardKey>& keys, int32_t state, int32_t fault)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const SRcvCardKey& key : keys) {
        tqctl::SRcvCardResult& entry = CardResult(key);
        entry.upgradeCheckState = state;
        entry.upgradeFault = fault;
    }
}

int32_t CRcvOperationControl::GetUpgradeCardFault(const SRcvCardKey& card)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_bUpgrading || !m_bLastWasUpgrade)
        return enUpgradeDone;
    const auto found = m_cardResults.find(card);
    if (found == m_cardResults.end() || found->second.upgradeCheckState >= 0)
        return enUpgradeDone;
    return found->second.upgradeFault;
}

// The descriptor (three times a card) or the finish pack (once, again
// when refused) of the image: its kind, its CRC-32 and one item of start
// address (low word) and length (high word), addressed to each card of the
// pass (the finish makes a card that holds the image run it, so no card
// takes it by a selection lost on the way). The first card that refused
// is what is reported.
int32_t CRcvOperationControl::SendUpgradeItemPack(IReceiverOP* op, const SUpgradeJob& job,
                                                   const SUpgradePass& pass, bool finish, uint32_t crc)
{
    const uint64_t item = (uint64_t(job.reference.imageLength) << 32) | job.reference.startAddress;
    std::vector<std::pair<int32_t, int32_t>> targets;
    for (const SRcvCardKey& key : pass.cards)
        targets.emplace_back(key.sPortMask.globalPortIndex, key.index);

    int32_t result = 0;
    int32_t refused = 0;
    for (const auto& [port, card] : targets) {
        if (finish) {
            SItemListParam129 pack;
            pack.kind = job.reference.imageKind;
            pack.value = crc;
            pack.count = 1;
            pack.items = &item;
            result = op->SendItemListPack129(job.link, port, card, &pack);
            if (result < 0)
                result = op->SendItemListPack129(job.link, port, card, &pack);
        } else {
            SItemListParam pack;
            pack.kind = job.reference.imageKind;
            pack.value = crc;
            pack.count = 1;
            pack.items = &item;
            for (int32_t i = 0; i < kDescriptorRepeats; ++i)
                result = op->SendItemListPack(job.link, port, card, &pack);
        }
        if (result < 0 && refused >= 0)
            refused = result;
    }
    return refused < 0 ? refused : result;
}

// Announces the whole image once more, sends the finish pack and waits, in
// steps of 200 ms with a look at each unsettled card every second, until
// every card of the pass is settled: confirmed (it answers running its
// program and its program area reads back the image), answering without
// the image once the limit of a second a 64 KiB block has passed,
// or silent through that limit and the links' bound on a late answer. A
// card's progress shows what it confirmed: half once it answered, whole
// once confirmed (in ten steps of 100 ms while time is left).
int32_t CRcvOperationControl::FinishRcvUpgrade(IReceiverOP* op, IReceiverUpgrade* upgrade, const SUpgradeJob& job,
                                               const SUpgradePass& pass)
{
    const std::vector<uint8_t>& image = *job.image;
    const uint32_t h = job.reference.imageLength;
    const uint32_t crc = tqctl::ImageCrc32(image.data(), h);
    int32_t result = SendUpgradeItemPack(op, job, pass, false, crc);
    if (result >= 0)
        result = SendUpgradeItemPack(op, job, pass, true, crc);
    if (LastFailed(result)) {
        SetAllUpgradeChecks(pass.cards, result, enUpgradeRefused);
        return result;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (const SRcvCardKey& key : pass.cards) {
            tqctl::SRcvCardResult& entry = CardResult(key);
            entry.upgradeCheckState = -1;
            entry.upgradeFault = enUpgradeUnanswered;
            m_upgradeHeldBlocks.erase(key);
        }
    }

    // No look at a card overtakes its finish pack on the way.
    tqctl::PaceMs(PhaseHoldMs(job.answerMs, pass.number));
    const int64_t limit = std::max<int64_t>(kFinishCheckMs, 1000 * int64_t(tqctl::ImageBlocks(h)));  // W
    const int64_t lateLimit = limit + hvn::kLateAnswerBoundMs;
    std::set<SRcvCardKey> open(pass.cards.begin(), pass.cards.end());
    // A look a second at each card not settled; the time the looks take
    // (a bounded read-back each) comes on top.
    std::map<SRcvCardKey, int32_t> readBacks;
    int64_t elapsed = 0;
    while (!open.empty() && elapsed < lateLimit && LinkUsable()) {
        tq::SleepMs(kFinishStepMs);
        elapsed += kFinishStepMs;
        if (elapsed % kFinishCheckMs != 0)
            continue;
        for (auto it = open.begin(); it != open.end();) {
            const ECardUpgrade seen = LookAtUpgradedCard(op, upgrade, job, *it);
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            tqctl::SRcvCardResult& entry = CardResult(*it);
            if (seen != ECardUpgrade::Silent)
                entry.upgradeCheckProgress = std::max(entry.upgradeCheckProgress, kAnsweredProgress);
            bool settled = false;
            switch (seen) {
            case ECardUpgrade::Confirmed:
                entry.upgradeCheckState = 0;
                entry.upgradeFault = enUpgradeDone;
                settled = true;
                break;
            case ECardUpgrade::ImageDifferent:
                entry.upgradeFault = enUpgradeNotHeld;
                settled = true;
                break;
            case ECardUpgrade::NotRunning:
                // A card may take a while to start its new program.
                entry.upgradeFault = enUpgradeNotRunning;
                settled = elapsed >= limit;
                break;
            case ECardUpgrade::ReadUnanswered:
                // A read-back the network keeps breaking off costs its
                // time-outs: a card gets kReadBackLooks of them a pass.
                settled = ++readBacks[*it] >= kReadBackLooks;
                break;
            case ECardUpgrade::Silent:
                break;
            }
            it = settled ? open.erase(it) : std::next(it);
        }
    }
    // The cards confirmed run up to the end, in ten steps while time is
    // left; the others end where they stood.
    std::map<SRcvCardKey, float> confirmed;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (const SRcvCardKey& key : pass.cards) {
            tqctl::SRcvCardResult& entry = CardResult(key);
            if (entry.upgradeCheckState == 0)
                confirmed[key] = entry.upgradeCheckProgress;
        }
    }
    const int32_t steps = elapsed < limit ? kRampSteps : 1;
    for (int32_t step = 1; step <= steps && !confirmed.empty(); ++step) {
        if (steps > 1)
            tq::SleepMs(kRampStepMs);
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (const auto& [key, from] : confirmed)
            CardResult(key).upgradeCheckProgress = from + float(step) * (1.0f - from) / float(steps);
    }
    return 0;
}

// One look at a card after the finish pack: its own answer to a card query
// (which names the card, so no other card's answer passes for it), then,
// when it runs its program and is ready, its program area read back.
CRcvOperationControl::ECardUpgrade CRcvOperationControl::LookAtUpgradedCard(IReceiverOP* op,
                                                                            IReceiverUpgrade* upgrade,
                                                                            const SUpgradeJob& job,
                                                                            const SRcvCardKey& key)
{
    SRcvCardRecord* record = nullptr;
    if (op->DetectOne(job.link, key.sPortMask.globalPortIndex, key.index, &record) < 0 || !record)
        return ECardUpgrade::Silent;
    if ((rcvcard::GetI32(*record, rcvcard::kStatusFlags) & kStatusRunningReady) != kStatusRunningReady)
        return ECardUpgrade::NotRunning;
    std::vector<bool>& held = m_upgradeHeldBlocks[key];
    switch (tqctl::CImageReadBack(upgrade, job.link, key, job.reference.startAddress, *job.image,
                                  job.reference.imageLength, held)
                .Read()) {
    case tqctl::EReadBack::Held: return ECardUpgrade::Confirmed;
    case tqctl::EReadBack::Different: return ECardUpgrade::ImageDifferent;
    case tqctl::EReadBack::Unanswered: break;
    }
    return ECardUpgrade::ReadUnanswered;
}
