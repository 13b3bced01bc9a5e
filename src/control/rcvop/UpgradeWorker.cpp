// The firmware upgrade worker: on a thread-pool thread, holding the device
// manager's lock for its whole run, it tests the image, selects the chosen
// cards (a bitmap a port, also when every card listed is chosen: a card that
// never answers is not listed, and takes nothing), announces the image,
// transfers it with the card operations' fast upgrade and waits until every
// card reports the new firmware. However it ends once a bitmap went out,
// every card of the chains is selected again, so that the wall stays
// detectable; a chosen card the finishing checks did not see is
// looked for once more in the closing detection. Each card's result and
// finishing progress go into the control's per-card results, which the
// progress operations copy into the model.
#include "rcvop/RcvOperationControl.h"

#include <algorithm>
#include <map>
#include <set>

#include <QList>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/IReceiverUpgrade.h"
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
#include "tqcommon/Clock.h"

using tqctl::kCardWriteFailed;

namespace {

constexpr int32_t kEveryCard = 0xFFFF;
constexpr int32_t kEveryPort = 255;
constexpr int32_t kDetectFull = 13;
constexpr int32_t kDescriptorRepeats = 3;
constexpr int32_t kFinishStepMs = 200;
constexpr int32_t kFinishCheckMs = 1000;
constexpr int32_t kRampSteps = 10;
constexpr int32_t kRampStepMs = 100;
// Bit 0 of a card's status word: the card runs the firmware it was sent.
constexpr int32_t kStatusNewFirmware = 0x01;
// The finishing progress of a card that answered after the finish pack
// without running the new firmware yet; it is complete once it runs it.
constexpr float kAnsweredProgress = 0.5f;

bool LastFailed(int32_t result) { return result < 0; }

} // namespace

// What one upgrade works on, fixed when the worker starts.
struct CRcvOperationControl::SUpgradeJob {
    int32_t link = 0;
    std::vector<SRcvCardKey> keys;
    tqctl::SUpdateFields reference;
    bool startFirst = false;
    std::shared_ptr<const std::vector<uint8_t>> image;
    bool allCards = false;
    int32_t single = kEveryCard;  // the card when exactly one is chosen
    int32_t port = kEveryPort;    // its port then
    std::vector<SRcvUpgradeItem> items;
    bool masked = false;          // a bitmap of the chosen cards went out
    bool reselected = false;      // every card selected again since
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
            // Every end leaves every card selected: a bitmap of some cards
            // left in force would keep the others out of whatever comes next.
            if (job.masked && !job.reselected)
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

    job.items.resize(job.keys.size());
    for (size_t i = 0; i < job.keys.size(); ++i) {
        const SRcvCardKey& key = job.keys[i];
        SRcvUpgradeItem& item = job.items[i];
        const auto held = std::find_if(receivers.begin(), receivers.end(), [&](const SReceiverStatus& r) {
            return r.sPortMask.globalPortIndex == key.sPortMask.globalPortIndex && r.index == key.index;
        });
        item.position = held == receivers.end() ? int16_t(-1) : int16_t(held - receivers.begin());
        item.portIndex = uint8_t(key.sPortMask.globalPortIndex);
        item.rcvIndex = uint16_t(key.index);
    }
    job.allCards = int32_t(job.keys.size()) == receivers.size();
    if (job.keys.size() == 1) {
        job.single = job.keys.front().index;
        job.port = job.keys.front().sPortMask.globalPortIndex;
    }

    uint32_t crc = 0;
    const uint32_t h = job.reference.imageLength;
    if (!tqctl::CheckFirmwareImage(*job.image, h, job.reference.fileSize, crc)) {
        // Nothing is sent; every card ends failed.
        SetAllUpgradeChecks(job.keys, kCardWriteFailed);
        return;
    }

    if (!LinkUsable())
        return;
    job.masked = true;
    int32_t result = tqctl::SelectOnly(op, job.link, job.keys);
    if (LastFailed(result)) {
        SetAllUpgradeChecks(job.keys, result);
        return;
    }

    if (!LinkUsable())
        return;
    result = SendUpgradeItemPack(op, job, false, crc);
    if (LastFailed(result)) {
        SetAllUpgradeChecks(job.keys, result);
        return;
    }

    if (!LinkUsable())
        return;
    std::set<int32_t> ports;
    for (const SRcvCardKey& key : job.keys)
        ports.insert(key.sPortMask.globalPortIndex);
    SQuickUpgradeRcvParam transfer;
    transfer.progress = nullptr;
    transfer.flags = 0;  // the first program area
    transfer.image = job.image->data();
    transfer.length = h;
    transfer.singleSend = job.allCards ? 1 : 0;
    transfer.startFirst = job.startFirst ? 1 : 0;
    transfer.cardCount = int32_t(job.items.size());
    transfer.progressTotal = tqctl::TransferTimeMs(h, job.allCards, int32_t(ports.size()));
    transfer.cards = job.items.data();
    result = upgrade->QuickUpgradeRcv(job.link, job.port, job.single, transfer);
    if (LastFailed(result)) {
        SetAllUpgradeChecks(job.keys, result);
        return;
    }

    if (!LinkUsable())
        return;
    result = FinishRcvUpgrade(op, job);
    if (LastFailed(result))
        return;
    if (LinkUsable()) {
        // A chosen card that the finishing checks did not find (it was
        // silent then) and that this detection finds running the new
        // firmware has taken it; cards that never confirmed keep their -1.
        auto block = std::make_unique<SQuickDetectRcvsParam>();
        block->detectType = kDetectFull;
        block->count = RCV_DETECT_RESULT_ENTRIES;
        op->DetectAll(job.link, kEveryPort, *block);
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        ConfirmRunningCards(job.keys, *block, 0.0f);
        for (const SRcvCardKey& key : job.keys) {
            tqctl::SRcvCardResult& entry = CardResult(key);
            if (entry.upgradeCheckState == 0)
                entry.upgradeCheckProgress = 1.0f;
        }
    }
    if (LinkUsable()) {
        SendRcvPreUpgradePack(job.link, kEveryCard);
        job.reselected = true;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_bCardsChanged = true;
}

bool CRcvOperationControl::ConfirmRunningCards(const std::vector<SRcvCardKey>& keys,
                                               const SQuickDetectRcvsParam& block, float heard)
{
    const int32_t found = std::clamp(int32_t(block.count), 0, int32_t(RCV_DETECT_RESULT_ENTRIES));
    bool waiting = false;
    for (const SRcvCardKey& key : keys) {
        for (int32_t i = 0; i < found; ++i) {
            const SRcvCardRecord* record = block.results[i];
            if (!record || rcvcard::PortIndex(*record) != key.sPortMask.globalPortIndex ||
                rcvcard::RcvIndex(*record) != key.index)
                continue;
            tqctl::SRcvCardResult& entry = CardResult(key);
            entry.upgradeCheckProgress = std::max(entry.upgradeCheckProgress, heard);
            if (rcvcard::GetI32(*record, rcvcard::kStatusFlags) & kStatusNewFirmware)
                entry.upgradeCheckState = 0;
            else
                waiting = true;
            break;
        }
    }
    return waiting;
}

void CRcvOperationControl::SetAllUpgradeChecks(const std::vector<SRcvCardKey>& keys, int32_t state)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const SRcvCardKey& key : keys)
        CardResult(key).upgradeCheckState = state;
}

// The descriptor (three times a target) or the finish pack (once, again
// when refused) of the image: its kind, its CRC-32 and one item of start
// address (low word) and length (high word). One chosen card gets them
// alone; every card by one broadcast; else each chosen card in turn. The
// first target that refused is what is reported.
int32_t CRcvOperationControl::SendUpgradeItemPack(IReceiverOP* op, const SUpgradeJob& job, bool finish,
                                                   uint32_t crc)
{
    const uint64_t item = (uint64_t(job.reference.imageLength) << 32) | job.reference.startAddress;
    std::vector<std::pair<int32_t, int32_t>> targets;
    if (job.keys.size() == 1)
        targets.emplace_back(job.keys.front().sPortMask.globalPortIndex, job.keys.front().index);
    else if (job.single != kEveryCard || job.allCards)
        targets.emplace_back(kEveryPort, kEveryCard);
    else
        for (const SRcvCardKey& key : job.keys)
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
// steps of 200 ms with a detection every second, until no chosen card that
// answers still lacks the new firmware; the time limit is a second a 64 KiB
// block. A card's progress shows what it confirmed: half once a detection
// found it, whole once it runs the new firmware (in ten steps of 100 ms
// while time is left); cards that never confirmed end at -1 where they
// stood.
int32_t CRcvOperationControl::FinishRcvUpgrade(IReceiverOP* op, const SUpgradeJob& job)
{
    const std::vector<uint8_t>& image = *job.image;
    const uint32_t h = job.reference.imageLength;
    const uint32_t crc = tqctl::ImageCrc32(image.data(), h);
    int32_t result = SendUpgradeItemPack(op, job, false, crc);
    if (result >= 0)
        result = SendUpgradeItemPack(op, job, true, crc);
    if (LastFailed(result)) {
        SetAllUpgradeChecks(job.keys, result);
        return result;
    }

    const int64_t limit = 1000 * int64_t(tqctl::ImageBlocks(h));  // W
    int64_t elapsed = 0;
    result = kCardWriteFailed;
    if (limit >= kFinishCheckMs) {
        auto block = std::make_unique<SQuickDetectRcvsParam>();
        for (;;) {
            tq::SleepMs(kFinishStepMs);
            elapsed += kFinishStepMs;
            if (elapsed % kFinishCheckMs == 0) {
                *block = SQuickDetectRcvsParam{};
                block->detectType = kDetectFull;
                block->count = RCV_DETECT_RESULT_ENTRIES;
                op->DetectAll(job.link, job.port, *block);
                std::lock_guard<std::recursive_mutex> guard(m_lock);
                if (!ConfirmRunningCards(job.keys, *block, kAnsweredProgress)) {
                    result = 0;
                    break;
                }
            }
            if (elapsed >= limit)
                break;
        }
    }
    // Cards that never confirmed end failed where they stood; those that
    // did run up to the end, in ten steps while time is left.
    std::map<SRcvCardKey, float> confirmed;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (const SRcvCardKey& key : job.keys) {
            tqctl::SRcvCardResult& entry = CardResult(key);
            if (entry.upgradeCheckState != 0)
                entry.upgradeCheckState = -1;
            else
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
    return result;
}
