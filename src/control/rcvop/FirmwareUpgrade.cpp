// The receiving-card firmware upgrade as the side panel starts it: the
// check of the selected cards (one image for all, healthy cables), the
// firmware file of a cabinet type in the cabinet library, the start of the
// upgrade worker (UpgradeWorker.cpp) and the pack that selects every card
// before and after an upgrade.
#include "rcvop/RcvOperationControl.h"

#include <algorithm>

#include <QList>
#include <QString>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/IReceiverUpgrade.h"
#include "TQHVNDevice/LateAnswers.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ManagerEntry.h"
#include "base/ModelAccess.h"
#include "base/ProcessorSets.h"
#include "cabinetlib/LibraryFolder.h"
#include "rcvop/CardSelection.h"
#include "rcvop/FirmwareImage.h"
#include "tqcommon/Clock.h"

namespace {

// Results of the upgrade check.
constexpr int32_t kReady = 0;
constexpr int32_t kNoPortModel = 1;
constexpr int32_t kNotReachable = 2;
constexpr int32_t kMixedImages = 3;
constexpr int32_t kCableErrors = 4;

constexpr size_t kUpgradeTableSize = 2048;
constexpr int32_t kRecordsPerPort = 256;
// A port's update information is asked this often at most while a selected
// card's record is missing (each asking waits its own 200 ms).
constexpr int32_t kUpdateReadAttempts = 16;
constexpr uint32_t kNoSize = 0xFFFFFFFFu;
constexpr int32_t kProgressType = 6;
constexpr int32_t kRunning = 0;
constexpr int32_t kSucceeded = 1;

void ReportCheck(int32_t state, int32_t value)
{
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetProgressInfo(SProgressInfo{kProgressType, state, value});
}

QList<QUuid> SelectedProcessors()
{
    QList<QUuid> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(selected);
    return selected;
}

// A file name of a cabinet package that stays inside the package's folder:
// relative, and no step up.
bool InsidePackage(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find_first_of("/\\", start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// What one port gave of its cards' update information.
struct SPortUpdateRead {
    int32_t result = 0;
    std::vector<SRcvUpdateInfo> records;
    int64_t answerMs = 0;   // from the first asking to the answer kept
};

// The update information of a port's cards, numbered by the order of their
// records. A card answering late is still answering: while the answer lacks
// a record for a selected card of the port, or holds fewer records than the
// card list holds cards on it (a record overtaken by the answer's end, which
// would move the cards after it to the wrong places), the port is asked
// again (the link takes the late answer of an earlier asking for the same
// question), until the links' own bound on a late answer has passed; then
// the fullest answer stands.
SPortUpdateRead ReadPortUpdateInfo(IReceiverUpgrade* upgrade, int32_t link, const SOutputMask& mask,
                                   const std::vector<SRcvCardKey>& selected)
{
    std::vector<int32_t> needed;
    for (const SRcvCardKey& card : selected) {
        if (card.sPortMask.globalPortIndex == mask.globalPortIndex)
            needed.push_back(card.index);
    }
    RcvStatusQMap listed;
    if (g_pReceiverControl)
        g_pReceiverControl->GetPortRcvMap(mask.globalPortIndex, listed);
    // Whether an answer of `got` records settles the port.
    const auto settles = [&](const std::vector<SRcvUpdateInfo>& read, int32_t got) {
        if (got < int32_t(listed.size()))
            return false;
        return std::all_of(needed.begin(), needed.end(), [&](int32_t index) {
            return std::any_of(read.begin(), read.begin() + got,
                               [&](const SRcvUpdateInfo& r) { return tqctl::ReadUpdateFields(r).card == index; });
        });
    };

    SPortUpdateRead best;
    best.result = -1;
    std::vector<SRcvUpdateInfo> read(kRecordsPerPort);
    const int64_t first = tq::NowMs();
    for (int32_t asked = 0; asked < kUpdateReadAttempts; ++asked) {
        SRcvUpdateQuery query;
        query.entries = read.data();
        query.count = kRecordsPerPort;
        const int32_t result = upgrade->DetectUpdateInfo(link, mask.globalPortIndex, query);
        const int32_t got = result < 0 ? 0 : std::clamp(int32_t(query.count), 0, kRecordsPerPort);
        if (result >= 0 && (best.result < 0 || size_t(got) > best.records.size())) {
            best.result = result;
            best.records.assign(read.begin(), read.begin() + got);
            best.answerMs = tq::NowMs() - first;
        } else if (best.result < 0) {
            best.result = result;
        }
        // A port none of whose cards is selected is asked once.
        if (needed.empty() || (result >= 0 && settles(read, got)) || tq::NowMs() - first >= hvn::kLateAnswerBoundMs)
            break;
    }
    return best;
}

} // namespace

int32_t CRcvOperationControl::CheckRcvUpgrade(uint32_t& imageSize)
{
    imageSize = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_bUnconnectedCard = false;
    }
    IReceiverUpgrade* upgrade = LookUpCurrent().receiverUpgrade;
    const QList<QUuid> selected = SelectedProcessors();
    if (!upgrade || selected.size() != 1 || !g_pPrcBasicControl)
        return kNotReachable;
    const SUUID id = ToGuid(selected.front());
    const int32_t link = int32_t(g_pPrcBasicControl->GetDeviceLinkInfo(selected.front()).ipAddress);
    IOutputPort* output = tqctl::DeviceFeature<IOutputPort>(id, tqiid::IOutputPort);
    if (!output)
        return kNoPortModel;

    // A check starts afresh: no upgrade may start on an earlier check's
    // records while this one runs or after it refused.
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_upgradeCount = 0;
        m_upgradeReference = 0;
    }
    ReportCheck(kRunning, 0);
    std::vector<SOutputMask> ordered;
    for (int32_t i = 0; i < output->GetPortMaskCount(); ++i) {
        const SOutputMask mask = output->GetPortMaskAt(i);
        if (output->GetNetworkPortOrder(mask))
            ordered.push_back(mask);
    }
    std::vector<SRcvCardKey> cards;
    if (g_pRuntimeData)
        g_pRuntimeData->GetSelectedRcvList(cards);
    std::vector<SRcvUpdateInfo> records;
    int32_t portsRead = 0;
    // How late the slowest card answered: on the cable to a chain a read
    // ends only once the line has been quiet for its wait, which is no
    // lateness of the cards.
    const bool cable = g_pPreferenceControl ? g_pPreferenceControl->GetDefaultNetworkMode() : IsNetworkMode();
    int64_t answerMs = 0;
    for (const SOutputMask& mask : ordered) {
        const SPortUpdateRead read = ReadPortUpdateInfo(upgrade, link, mask, cards);
        ReportCheck(kRunning, portsRead * 100 / int32_t(ordered.size()));
        if (read.result < 0)
            continue;
        ++portsRead;
        answerMs = std::max(answerMs, cable ? std::max<int64_t>(0, read.answerMs - hvn::kUpdateReadWaitMs)
                                            : read.answerMs);
        for (size_t i = 0; i < read.records.size() && records.size() < kUpgradeTableSize; ++i)
            records.push_back(read.records[i]);
    }
    ReportCheck(kSucceeded, 100);

    // A selected card that gave no update information is not reached.
    if (records.empty())
        return cards.empty() ? kNotReachable : Unconnected(cards.front());
    std::vector<size_t> matched;
    for (const SRcvCardKey& card : cards) {
        const auto found = std::find_if(records.begin(), records.end(), [&](const SRcvUpdateInfo& r) {
            const tqctl::SUpdateFields f = tqctl::ReadUpdateFields(r);
            return f.port == card.sPortMask.globalPortIndex && f.card == card.index;
        });
        if (found == records.end())
            return Unconnected(card);
        matched.push_back(size_t(found - records.begin()));
    }

    // One image for every selected card; per port, whether all its
    // selected cards take the flash start first.
    std::map<int32_t, bool> modes;
    uint32_t size = kNoSize;
    for (size_t i = 0; i < matched.size(); ++i) {
        const tqctl::SUpdateFields f = tqctl::ReadUpdateFields(records[matched[i]]);
        if (i == 0)
            size = f.fileSize;
        else if (f.fileSize != size)
            return kMixedImages;
        const auto mode = modes.find(f.port);
        if (mode == modes.end())
            modes[f.port] = f.startFirst;
        else
            mode->second = mode->second && f.startFirst;
    }
    imageSize = size;

    IRcvStatusData* status = tqctl::DeviceFeature<IRcvStatusData>(id, tqiid::IRcvStatusData);
    for (const SRcvCardKey& card : cards) {
        SReceiverStatus record;
        if (!status || !status->GetRcvStatus(card.sPortMask, card.index, record))
            return Unconnected(card);
        if (tqctl::CableErrorRateTooHigh(record.uiErrorFrameCount, record.uiFrameSum))
            return kCableErrors;
    }

    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::copy(records.begin(), records.end(), m_upgradeCards.get());
    m_upgradeCount = uint32_t(records.size());
    m_upgradeReference = matched.empty() ? 0 : uint32_t(matched.front());
    m_portUpgradeModes = std::move(modes);
    m_upgradeAnswerMs = answerMs;
    return kReady;
}

int32_t CRcvOperationControl::Unconnected(const SRcvCardKey& card)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_bUnconnectedCard = true;
    m_unconnectedCard = card;
    return kNotReachable;
}

bool CRcvOperationControl::GetUnconnectedCard(SRcvCardKey& card)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_bUnconnectedCard)
        card = m_unconnectedCard;
    return m_bUnconnectedCard;
}

std::string CRcvOperationControl::GetRcvFirmwarePath(uint32_t typeKey, const QUuid& packId)
{
    std::vector<SRcvCardKey> cards;
    if (g_pRuntimeData)
        g_pRuntimeData->GetSelectedRcvList(cards);
    if (cards.empty() || !g_pReceiverControl || !g_pCabinetLibControl)
        return {};
    int32_t cardType = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        SReceiverStatus record;
        if (!g_pReceiverControl->GetRcvInfo(cards[i].sPortMask.globalPortIndex, cards[i].index, record))
            return {};
        if (i == 0)
            cardType = record.type;
        else if (record.type != cardType)
            return {};
    }
    if (cardType < 0)
        return {};
    const SUUID id = ToGuid(packId);
    QList<SCabinetPackInfo> packs;
    g_pCabinetLibControl->GetPackList(packs);
    const bool held = std::any_of(packs.begin(), packs.end(), [&](const SCabinetPackInfo& p) { return p.PackId == id; });
    // The firmware options are those of the package whose file is sent:
    // another package of the same cabinet type may hold firmware for other
    // cards only.
    const SCabinetParam type =
        held ? g_pCabinetLibControl->GetTypePack(typeKey, id) : g_pCabinetLibControl->GetCabinetType(typeKey);
    const auto file = type.fpgaFiles.find(cardType);
    if (file == type.fpgaFiles.end() || !InsidePackage(file->second))
        return {};
    if (!held)
        return file->second;
    return (tqctl::CabinetLibraryFolder() + tqctl::PackageBaseName(id) + QStringLiteral("/CabinetPackage/"))
               .toStdString() +
           file->second;
}

void CRcvOperationControl::StartRcvUpgrade(const uint8_t* image, uint32_t size)
{
    auto copy = std::make_shared<std::vector<uint8_t>>();
    if (image)
        copy->assign(image, image + size);
    StartWorker(
        [this, copy] {
            if (m_upgradeCount == 0)
                return false;
            m_bUpgrading = true;
            m_upgradeTransferEnded = false;
            m_upgradeTransferResult = 0;
            m_pFirmwareImage = copy;
            return true;
        },
        [this] { UpgradeWorker(); });
}

int32_t CRcvOperationControl::SendRcvPreUpgradePack(int32_t linkId, uint16_t target)
{
    IDeviceManager* manager = tqctl::DeviceManager();
    if (!manager)
        return -1;
    R7AutoLock lock(manager);
    if (tqctl::UseSetOf(manager, linkId) == tqctl::EProcessorSet::Gone)
        return -1;
    IReceiverOP* op = manager->GetReceiverOP();
    if (!op)
        return -1;
    return tqctl::SelectEveryCard(op, linkId, target);
}
