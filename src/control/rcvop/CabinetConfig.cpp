// Cabinet configuration as the side panel starts it, and the two sends it
// makes first: the receiving-card parameter package of a cabinet type to a
// port's cards (or to every card), and a layout giving each listed card a
// region of the package's card size. The worker is in ConfigWorker.cpp.
#include "rcvop/RcvOperationControl.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <QList>
#include <QString>
#include <QWriteLocker>

#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvLayout.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IOutputPortControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "cabinetlib/LibraryFolder.h"
#include "cabinetlib/RcvParamPackage.h"
#include "rcvop/CardWriteTarget.h"
#include "tqcommon/ResultCodes.h"

using tqctl::EPackageLoad;

namespace {

constexpr int32_t kNotReachable = -1;
constexpr int32_t kNoProcessor = int32_t(0x80000008u);
constexpr int32_t kMaxRegions = 9999;
// Every port: as the configuration names it, and as the parameter writer.
constexpr int32_t kEveryPortOfControl = 0xFFFF;
constexpr int32_t kEveryPortOfCards = 255;
// The mode word of the parameter send's window: send and save.
constexpr uint32_t kSendAndSave = 3;

// What a send answers for a package that did not load: -1 missing, 0
// unreadable (nothing sent), the loader's code for a broken one.
int32_t LoadFailure(const tqctl::SPackageLoad& load)
{
    switch (load.state) {
    case EPackageLoad::Unreadable:
        return 0;
    case EPackageLoad::Refused:
        return load.code;
    default:
        return kNotReachable;
    }
}

bool CardsGiven(const int32_t* cards, int32_t count) { return count >= 0 && (count == 0 || cards); }

int32_t FiberCount() { return g_pOutputPortControl ? g_pOutputPortControl->GetFiberCount() : 0; }

// The area a card not chosen holds, as its information record reads it.
struct SHeldArea {
    bool known = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Card queries for the area of a card not chosen.
constexpr int32_t kAreaQueries = 2;

// The cards the receiver list holds on the port besides the chosen ones,
// each with the area it reports now (unknown where it answers none of
// the queries); none where the chosen cards are every card listed there.
std::map<int32_t, SHeldArea> OtherCardsOfPort(int32_t port, const int32_t* cards, int32_t count)
{
    std::map<int32_t, SHeldArea> others;
    if (!g_pReceiverControl)
        return others;
    RcvStatusQMap onPort;
    g_pReceiverControl->GetPortRcvMap(port, onPort);
    const std::set<int32_t> chosen(cards, cards + count);
    for (auto it = onPort.cbegin(); it != onPort.cend(); ++it) {
        if (chosen.count(it.key()) == 0)
            others[it.key()] = SHeldArea{};
    }
    tqctl::SCardWriteTarget t;
    if (others.empty() || !tqctl::FindWriteTarget(tqctl::ESelection::ExactlyOne, t))
        return others;
    for (auto& [card, area] : others) {
        for (int32_t asked = 0; asked < kAreaQueries && !area.known; ++asked) {
            SRcvCardRecord* record = nullptr;
            if (t.op->DetectOne(t.link, port, card, &record) < 0 || !record)
                continue;
            area.known = true;
            area.x = rcvcard::GetI32(*record, rcvcard::kX);
            area.y = rcvcard::GetI32(*record, rcvcard::kY);
            area.width = rcvcard::GetI32(*record, rcvcard::kWidth);
            area.height = rcvcard::GetI32(*record, rcvcard::kHeight);
        }
    }
    return others;
}

} // namespace

std::string CRcvOperationControl::GetRcvParamPackPath(uint32_t typeKey, const QUuid& packId)
{
    if (!g_pCabinetLibControl)
        return {};
    const SCabinetParam type = g_pCabinetLibControl->GetCabinetType(typeKey);
    if (type.paramID != typeKey)
        return {};
    const SUUID id = ToGuid(packId);
    QList<SCabinetPackInfo> packs;
    g_pCabinetLibControl->GetPackList(packs);
    if (!std::any_of(packs.begin(), packs.end(), [&](const SCabinetPackInfo& p) { return p.PackId == id; }))
        return {};
    return (tqctl::CabinetLibraryFolder() + tqctl::PackageBaseName(id) + QStringLiteral("/CabinetPackage/"))
               .toStdString() +
           tqctl::ParamPackageFileName(typeKey);
}

void CRcvOperationControl::StartCabinetConfig(const SCabinetParam& cabinet, bool sendParamAndLayout)
{
    StartWorker(
        [this, cabinet, sendParamAndLayout] {
            m_bConfiguring = true;
            m_cabinetConfig = cabinet;
            m_bSendParamAndLayout = sendParamAndLayout;
            m_configPackageFault = enPackageLoaded;
            m_configStep = enConfigSending;
            m_portCounter = 0;
            m_bCounterArmed = false;
            return true;
        },
        [this] { ConfigWorker(); });
}

int32_t CRcvOperationControl::GetConfigPackageFault()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_bConfiguring ? enPackageLoaded : m_configPackageFault;
}

int32_t CRcvOperationControl::CheckConfigPackage(const SCabinetParam& cabinet)
{
    return ConfigPackageFault(cabinet);
}

bool CRcvOperationControl::GetParamPackageCardSize(const SCabinetParam& cabinet, int32_t& width, int32_t& height)
{
    auto receiver = std::make_unique<CHWParamReceiver>();
    if (tqctl::LoadParamPackage(GetRcvParamPackPath(cabinet.paramID, ToQUuid(cabinet.packID)), *receiver).state !=
        EPackageLoad::Loaded)
        return false;
    width = receiver->rcvGeneral.GetMaxWidth();
    height = receiver->rcvGeneral.GetMaxHeight();
    return true;
}

// A package for cards of another size would give the cards regions and
// parameters the type does not describe, and their calibration read-backs
// the package's size: it is refused like one that does not load.
int32_t CRcvOperationControl::ConfigPackageFault(const SCabinetParam& cabinet)
{
    auto receiver = std::make_unique<CHWParamReceiver>();
    const tqctl::SPackageLoad load =
        tqctl::LoadParamPackage(GetRcvParamPackPath(cabinet.paramID, ToQUuid(cabinet.packID)), *receiver);
    tqctl::SCardSizes sizes;
    switch (load.state) {
    case EPackageLoad::Loaded: return tqctl::CardSizesDiffer(cabinet, *receiver, sizes) ? enPackageCardSize : enPackageLoaded;
    case EPackageLoad::Unreadable: return enPackageUnreadable;
    case EPackageLoad::Refused: return enPackageInvalid;
    default: return enPackageMissing;
    }
}

int32_t CRcvOperationControl::SendCabinetRcvParam(int32_t port, const int32_t* cards, int32_t count,
                                                  const SCabinetPackKey& key)
{
    IReceiverOP* op = LookUpCurrent().receiverOP;
    if (!op || !g_pRuntimeControl || !g_pPrcBasicControl)
        return kNotReachable;
    QList<QUuid> selected;
    g_pRuntimeControl->GetSelectedPrcList(selected);
    if (selected.isEmpty())
        return kNoProcessor;
    if (!CardsGiven(cards, count))
        return hvn::E_BAD_ARG;
    const int32_t link = int32_t(g_pPrcBasicControl->GetDeviceLinkInfo(selected.front()).ipAddress);

    auto receiver = std::make_unique<CHWParamReceiver>();
    receiver->GetRcvLayOut(0, 0)->ChangeSenderPort(uint16_t(std::clamp(FiberCount(), 0, 0xFFFF)));
    const tqctl::SPackageLoad load = tqctl::LoadParamPackage(GetRcvParamPackPath(key.typeKey, ToQUuid(key.packId)),
                                                             *receiver);
    if (load.state != EPackageLoad::Loaded)
        return LoadFailure(load);
    // Sent and saved, so the cards keep the parameters when they restart;
    // a window without a sink runs the send here.
    SProgressRange window;
    window.id1 = kSendAndSave;
    window.startPercent = 0;
    window.endPercent = 100;
    window.pSink = nullptr;
    SSendSaveBasicParam send;
    send.param = &receiver->rcvGeneral;
    send.async = 0;
    send.watcher = &window;
    return op->SendSaveBasicParam(link, port == kEveryPortOfControl ? kEveryPortOfCards : port, cards, count, send);
}

int32_t CRcvOperationControl::SendCabinetRcvLayout(int32_t port, const int32_t* cards, int32_t count,
                                                   const SCabinetPackKey& key)
{
    IReceiverOP* op = LookUpCurrent().receiverOP;
    if (!op)
        return kNotReachable;
    if (!CardsGiven(cards, count))
        return hvn::E_BAD_ARG;
    auto receiver = std::make_unique<CHWParamReceiver>();
    const tqctl::SPackageLoad load = tqctl::LoadParamPackage(GetRcvParamPackPath(key.typeKey, ToQUuid(key.packId)),
                                                             *receiver);
    if (load.state != EPackageLoad::Loaded)
        return LoadFailure(load);
    int32_t last = 0;
    for (int32_t i = 0; i < count; ++i)
        last = std::max(last, cards[i]);
    if (last + 1 > kMaxRegions)
        return hvn::E_VALUE_TOO_WIDE;
    // Where the port holds cards that are not chosen, the write names the
    // chosen cards alone and the port's area table gives the others the
    // areas they hold: one lost selection frame then changes no other card.
    const std::map<int32_t, SHeldArea> others = OtherCardsOfPort(port, cards, count);
    if (!others.empty())
        last = std::max(last, others.rbegin()->first);
    if (last + 1 > kMaxRegions)
        return hvn::E_VALUE_TOO_WIDE;

    // The one selected node must be a processor of the processor tree.
    std::vector<SUUID> nodes;
    if (g_pRuntimeData)
        g_pRuntimeData->GetSelectedNodes(nodes);
    if (nodes.size() != 1 || !g_pPrcListData || !g_pPrcBasicControl)
        return kNotReachable;
    std::vector<SProcessorNode> processors;
    g_pPrcListData->GetProcessorsOfTree(false, processors);
    const QUuid node = ToQUuid(nodes.front());
    if (std::none_of(processors.begin(), processors.end(), [&](const SProcessorNode& p) { return p.id == node; }))
        return kNotReachable;

    CRcvLayout layout(nullptr);
    layout.SetSimpleStyle(false);
    layout.ChangeSenderInfoV2(1);
    // The layout's one sender is the selected processor: where the library
    // reaches processors by address, its frames go to that address (sender
    // 0 alone would name whichever processor's connection comes first).
    std::vector<unsigned long> senders{static_cast<uint32_t>(g_pPrcBasicControl->GetDeviceLinkInfo(node).ipAddress)};
    layout.SetSenderIndexIPList(senders);
    layout.ChangeSenderPort(uint16_t(std::clamp(FiberCount(), 0, 0xFFFF)));
    layout.SetCurSender(0);
    layout.SetCurPort(port);
    layout.ChangeTotalCount(uint16_t(last + 1));
    const CHWParamRcvGeneral& general = receiver->rcvGeneral;
    for (int32_t k = 0; k <= last; ++k) {
        SRcvRegionData region;
        region.index = int16_t(k);
        region.flags = 1;
        region.senderIndex = 0;
        region.portIndex = uint16_t(port);
        region.x = 0;
        region.y = 0;
        region.width = general.GetMaxWidth();
        region.height = general.GetMaxHeight();
        const auto held = others.find(k);
        if (held != others.end() && held->second.known) {
            region.x = uint16_t(held->second.x);
            region.y = uint16_t(held->second.y);
            region.width = uint16_t(held->second.width);
            region.height = uint16_t(held->second.height);
        }
        layout.SetRcvRegion(uint16_t(k), region);
    }
    SSetLayoutParam send;
    std::vector<int32_t> chosen(cards, cards + count);
    if (!others.empty()) {
        send.cards = chosen.data();
        send.cardCount = int32_t(chosen.size());
    }
    send.layout = &layout;
    send.watcher = nullptr;
    send.sendOnly = 0;
    send.senderCount = 0;
    send.sendPortAreas = 0;
    send.buildFrames = 1;
    send.async = 0;
    return op->SaveRcvLayoutToDevice(&send);
}
