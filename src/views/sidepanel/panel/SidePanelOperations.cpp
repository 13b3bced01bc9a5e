// The side panel's two long operations: the firmware update of the
// selected cabinets (checked and started on a pool thread) and the cabinet
// configuration, both followed by a 100-ms poll of the control's progress,
// a detection of the cards on the pool once the control reports the end,
// and the end of the operation with its message.
#include "TQSidePanelView/TQSidePanelView.h"

#include "panel/SidePanelRules.h"

#include "TQCustomControl/MessageBox.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <map>
#include <vector>

using namespace sidepanel;

namespace {

constexpr int kPollMs = 100;
constexpr uint16_t kEveryCard = 0xFFFF;

// One busy flag per detection kind: a detection that finds its kind's flag
// set returns at once.
std::atomic<bool> g_detecting[3];

QString Title() { return CTQSidePanelView::tr("Update firmware"); }

// The card the check found unconnected, by port and string position as
// the card list counts them (from 1).
QString UnconnectedCard(IRcvOperationControl* op)
{
    SRcvCardKey card;
    if (!op->GetUnconnectedCard(card))
        return QString();
    return CTQSidePanelView::tr("The cabinet at port %1, string position %2 does not answer.")
        .arg(qint64(card.sPortMask.globalPortIndex) + 1)
        .arg(qint64(card.index) + 1);
}

QString RefusalText(int32_t check, IRcvOperationControl* op)
{
    switch (check) {
    case 2: return CMessageBox::WithReason(CTQSidePanelView::tr("An unconnected cabinet exists."), UnconnectedCard(op));
    case 3: return CTQSidePanelView::tr("Simultaneously upgrading different types of receiver cards is not supported.");
    case 4:
        return CMessageBox::WithReason(
            CTQSidePanelView::tr("High cable error rate. The firmware can't be updated, so please reset."),
            CTQSidePanelView::tr("Reset the receiving cards' error counters with the reset icon beside "
                                 "\"Error/Total packets\" in the card list, then update again."));
    default: return QString();
    }
}

// A card type as the operator knows it: its model name and its number.
QString CardTypeText(int32_t type)
{
    const QString name = g_pReceiverControl ? g_pReceiverControl->GetRcvTypeName(type) : QString();
    return name.isEmpty() ? QString::number(type) : QStringLiteral("%1 (%2)").arg(name).arg(type);
}

// The message of a firmware file that cannot be read, its cause first:
// cards of different types (their types on a second line), a pack without
// firmware for the cards' type, else the file named by the pack, or none.
QString MissingFirmwareText(uint32_t typeKey, const QUuid& packId, const QString& path)
{
    std::vector<SRcvCardKey> cards;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedRcvList(cards);
    std::vector<int32_t> types;
    bool known = !cards.empty() && g_pReceiverControl && g_pCabinetLibControl;
    for (size_t i = 0; known && i < cards.size(); ++i) {
        SReceiverStatus status;
        known = g_pReceiverControl->GetRcvInfo(cards[i].sPortMask.globalPortIndex, cards[i].index, status);
        if (known && std::find(types.begin(), types.end(), status.type) == types.end())
            types.push_back(status.type);
    }
    if (known && types.size() > 1) {
        QStringList named;
        for (int32_t type : types)
            named << CardTypeText(type);
        return CMessageBox::WithReason(
            CTQSidePanelView::tr("Simultaneously upgrading different types of receiver cards is not supported."),
            CTQSidePanelView::tr("The selected receiving cards are of the types %1.").arg(named.join(QStringLiteral(", "))));
    }
    if (known) {
        QList<SCabinetPackInfo> packs;
        g_pCabinetLibControl->GetPackList(packs);
        const SUUID id = ToGuid(packId);
        const bool held =
            std::any_of(packs.begin(), packs.end(), [&](const SCabinetPackInfo& p) { return p.PackId == id; });
        const SCabinetParam cabinet =
            held ? g_pCabinetLibControl->GetTypePack(typeKey, id) : g_pCabinetLibControl->GetCabinetType(typeKey);
        if (cabinet.fpgaFiles.find(types.front()) == cabinet.fpgaFiles.end())
            return CTQSidePanelView::tr("The cabinet pack holds no firmware for receiving cards of type %1.")
                .arg(CardTypeText(types.front()));
    }
    if (!path.isEmpty())
        return CTQSidePanelView::tr("The firmware file %1 is missing.").arg(QDir::toNativeSeparators(path));
    return CTQSidePanelView::tr("The firmware file is missing.");
}

// The cards of the operation that did not finish and that the card list no
// longer holds: their rows, which would show the failure, are gone.
int LostCards(IRcvOperationControl* op, const std::vector<SRcvCardKey>& cards)
{
    int lost = 0;
    for (const SRcvCardKey& card : cards) {
        if (op->GetRcvOperationResult(card) >= 0)
            continue;
        SReceiverStatus status;
        if (!g_pReceiverControl || !g_pReceiverControl->GetRcvInfo(card.sPortMask.globalPortIndex, card.index, status))
            ++lost;
    }
    return lost;
}

// The cards of the operation that failed, counted by their fault (as
// `faultOf` tells it) into `faults`; how many failed.
int FailedByFault(IRcvOperationControl* op, const std::vector<SRcvCardKey>& cards,
                  int32_t (IRcvOperationControl::*faultOf)(const SRcvCardKey&), std::map<int32_t, int>& faults)
{
    int failed = 0;
    for (const SRcvCardKey& card : cards) {
        if (op->GetRcvOperationResult(card) >= 0)
            continue;
        ++failed;
        ++faults[(op->*faultOf)(card)];
    }
    return failed;
}

} // namespace

void CTQSidePanelView::OnUpdateFirmwareClicked()
{
    m_bUpgrading = true;
    // The task works on the type and pack chosen now.
    const uint32_t typeKey = m_pCabinetParam->paramID;
    const QUuid packId = ToQUuid(m_pCabinetParam->packID);
    StartTask([this, typeKey, packId]() { UpdateFirmware(typeKey, packId); });
}

void CTQSidePanelView::UpdateFirmware(uint32_t typeKey, const QUuid& packId)
{
    IRcvOperationControl* op = g_pRcvOpControl;
    if (!op) {
        m_bUpgrading = false;
        return;
    }
    op->InitRcvProgress();
    // Without a selected processor the update ends silently.
    QList<QUuid> processors;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(processors);
    if (processors.isEmpty() || !g_pPrcBasicControl) {
        m_bUpgrading = false;
        return;
    }
    const auto refuse = [this](const QString& text) {
        m_bUpgrading = false;
        emit ErrorMessage(text);
    };
    const int32_t link = int32_t(g_pPrcBasicControl->GetDeviceLinkInfo(processors.front()).ipAddress);
    op->SendRcvPreUpgradePack(link, kEveryCard);
    uint32_t expected = 0;
    const int32_t check = op->CheckRcvUpgrade(expected);
    if (check >= 2 && check <= 4) {
        refuse(RefusalText(check, op));
        return;
    }
    QFile file(QString::fromStdString(op->GetRcvFirmwarePath(typeKey, packId)));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        refuse(MissingFirmwareText(typeKey, packId, file.fileName()));
        return;
    }
    // The length is compared before anything is read; an expected length
    // beyond any card's flash is refused as well.
    if (expected > kMaxFirmwareBytes || file.size() != qint64(expected)) {
        refuse(tr("Invalid firmware file."));
        return;
    }
    const QByteArray image = file.read(qint64(expected));
    if (image.size() != int(expected)) {
        refuse(tr("Invalid firmware file."));
        return;
    }
    op->StartRcvUpgrade(reinterpret_cast<const uint8_t*>(image.constData()), uint32_t(image.size()));
    emit ProgressChanged();
    emit ProgressBegin();
}

void CTQSidePanelView::OnConfigureClicked()
{
    m_bConfiguring = true;
    Configuration();
}

void CTQSidePanelView::Configuration()
{
    IRcvOperationControl* op = g_pRcvOpControl;
    if (!op) {
        m_bConfiguring = false;
        return;
    }
    const bool sends = m_mapCheckBox.value(14)->isChecked();
    // Refused before anything is sent: the progress records, and with them
    // the rows of the card list, keep the earlier operation's results.
    if (sends) {
        const int32_t fault = op->CheckConfigPackage(*m_pCabinetParam);
        if (fault != IRcvOperationControl::enPackageLoaded) {
            m_bConfiguring = false;
            TellConfigPackageFault(fault, *m_pCabinetParam);
            return;
        }
    }
    op->InitRcvProgress();
    m_nShownConfigStep = IRcvOperationControl::enConfigSending;
    op->StartCabinetConfig(*m_pCabinetParam, sends);
    emit ProgressChanged();
    emit ProgressBegin();
}

void CTQSidePanelView::OnProgressBegin()
{
    SetUpgradeControlEnable(false);
    m_pProgressTimer->start(kPollMs);
}

void CTQSidePanelView::OnProgressTick()
{
    if (m_bUpgrading)
        DealWithUpgradeProgress();
    if (m_bConfiguring)
        DealWithConfigProgress();
}

void CTQSidePanelView::DealWithUpgradeProgress() { DealWithProgress(true); }

void CTQSidePanelView::DealWithConfigProgress() { DealWithProgress(false); }

void CTQSidePanelView::DealWithProgress(bool upgrade)
{
    IRcvOperationControl* op = g_pRcvOpControl;
    if (!op)
        return;
    if (!op->IsOperationFinished()) {
        bool changed = upgrade ? op->UpdateUpgradeProgress() : op->UpdateConfigProgress();
        if (!upgrade) {
            const int32_t step = op->GetConfigStep();
            changed = changed || step != m_nShownConfigStep;
            m_nShownConfigStep = step;
        }
        if (changed)
            emit ProgressChanged();
        return;
    }
    StartDetection(upgrade ? enDetectUpgrade : enDetectConfig);
    m_pProgressTimer->stop();
}

void CTQSidePanelView::StartDetection(EDetectKind kind)
{
    StartTask([this, kind]() { RunDetection(kind); });
}

void CTQSidePanelView::RunDetection(EDetectKind kind)
{
    if (g_detecting[kind].exchange(true))
        return;
    if (IRcvOperationControl* op = g_pRcvOpControl) {
        if (g_pPreferenceControl && g_pPreferenceControl->GetDefaultNetworkMode()) {
            op->DetectReceiversDirect();
        } else {
            QList<QUuid> processors;
            if (g_pRuntimeControl)
                g_pRuntimeControl->GetSelectedPrcList(processors);
            RcvStatusMap cards;
            if (processors.size() == 1)
                op->DetectReceivers(processors.front(), &cards, false);
        }
    }
    switch (kind) {
    case enDetectPlain: emit DataChanged(); break;
    case enDetectUpgrade: emit UpgradeDetectFinished(); break;
    case enDetectConfig: emit ConfigDetectFinished(); break;
    }
    g_detecting[kind] = false;
}

void CTQSidePanelView::UpgradeDetectFinishedSlot()
{
    IRcvOperationControl* op = g_pRcvOpControl;
    if (op)
        op->UpdateUpgradeProgress();
    emit ProgressFinished();
    m_bUpgrading = false;
    RefreshWindow();
    std::vector<SRcvCardKey> cards;
    if (op)
        op->GetRcvProgressList(cards);
    if (op)
        TellUpgradeCardFaults(cards);
}

void CTQSidePanelView::TellUpgradeCardFaults(const std::vector<SRcvCardKey>& cards)
{
    using I = IRcvOperationControl;
    IRcvOperationControl* op = g_pRcvOpControl;
    std::map<int32_t, int> faults;
    const int failed = FailedByFault(op, cards, &IRcvOperationControl::GetUpgradeCardFault, faults);
    if (failed == 0) {
        CMessageBox::information(this, Title(),
                                 tr("Cabinet firmware has been updated successfully. Please power off and restart."),
                                 CMB_Ok, CMB_Ok);
        return;
    }
    const int total = int(cards.size());
    const int unanswered = faults[I::enUpgradeUnanswered] + faults[I::enUpgradeDone];
    // Cards gone from the list that did not answer: their rows, which
    // would show the failure, are gone.
    const int lost = LostCards(op, cards);
    if (lost == failed && unanswered == failed) {
        CMessageBox::critical(this, Title(),
                              tr("%n receiving card(s) of %1 were not updated because they stopped answering.",
                                 nullptr, lost)
                                  .arg(total),
                              CMB_Ok, CMB_Ok);
        return;
    }
    QStringList why;
    if (unanswered)
        why << tr("Not answering since the image went out: %1.").arg(unanswered);
    if (const int n = faults[I::enUpgradeRefused])
        why << tr("Sends refused: %1.").arg(n);
    if (const int n = faults[I::enUpgradeNotRunning])
        why << tr("Answering without running the new firmware: %1.").arg(n);
    if (const int n = faults[I::enUpgradeNotHeld])
        why << tr("Reading back other than the image: %1.").arg(n);
    if (faults[I::enUpgradeNotSent])
        why << tr("The firmware file failed its check: nothing was sent.");
    CMessageBox::critical(this, Title(),
                          CMessageBox::WithReason(
                              tr("%n receiving card(s) of %1 were not updated.", nullptr, failed).arg(total),
                              why.join(QLatin1Char(' '))),
                          CMB_Ok, CMB_Ok);
}

void CTQSidePanelView::ConfigDetectFinishedSlot()
{
    IRcvOperationControl* op = g_pRcvOpControl;
    if (op)
        op->UpdateConfigProgress();
    const int32_t fault = op ? op->GetConfigPackageFault() : IRcvOperationControl::enPackageLoaded;
    const SCabinetParam chosen = *m_pCabinetParam;
    emit ProgressFinished();
    m_bConfiguring = false;
    RefreshWindow();
    if (fault == IRcvOperationControl::enPackageLoaded) {
        std::vector<SRcvCardKey> cards;
        if (op)
            op->GetRcvProgressList(cards);
        if (op)
            TellConfigCardFaults(cards);
        return;
    }
    // The cards did not take the type: the operator's choice stays for a
    // second try, and the message says why.
    KeepChosenType(chosen);
    TellConfigPackageFault(fault, chosen);
}

void CTQSidePanelView::TellConfigCardFaults(const std::vector<SRcvCardKey>& cards)
{
    IRcvOperationControl* op = g_pRcvOpControl;
    std::map<int32_t, int> faults;
    const int failed = FailedByFault(op, cards, &IRcvOperationControl::GetConfigCardFault, faults);
    if (failed == 0)
        return;
    // Cards gone from the list that did not answer may hold the whole
    // configuration: what they hold is not known, as their rows say.
    const int lost = LostCards(op, cards);
    if (lost == failed && faults[IRcvOperationControl::enCardUnanswered] == failed) {
        CMessageBox::critical(
            this, GetTextByID(12),
            tr("%n receiving card(s) of %1 are not known to be configured: they stopped answering.", nullptr, lost)
                .arg(cards.size()),
            CMB_Ok, CMB_Ok);
        return;
    }
    QStringList why;
    if (const int n = faults[IRcvOperationControl::enCardUnanswered] + faults[IRcvOperationControl::enCardConfigured])
        why << tr("Not answering: %1.").arg(n);
    if (const int n = faults[IRcvOperationControl::enCardRefused])
        why << tr("Writes refused: %1.").arg(n);
    if (const int n = faults[IRcvOperationControl::enCardReadBackDifferent])
        why << tr("Read back different: %1.").arg(n);
    if (const int n = faults[IRcvOperationControl::enCardHalfWritten])
        why << tr("Half-written: %n; configure them again to repair them.", nullptr, n);
    CMessageBox::critical(this, GetTextByID(12),
                          CMessageBox::WithReason(tr("%n receiving card(s) of %1 were not configured.", nullptr, failed)
                                                      .arg(cards.size()),
                                                  why.join(QLatin1Char(' '))),
                          CMB_Ok, CMB_Ok);
}

void CTQSidePanelView::TellConfigPackageFault(int32_t fault, const SCabinetParam& cabinet)
{
    const QString name = QString::fromStdString(cabinet.paramName);
    QString why;
    switch (fault) {
    case IRcvOperationControl::enPackageMissing:
        why = tr("The receiving-card parameter file of %1 is missing from its cabinet pack.").arg(name);
        break;
    case IRcvOperationControl::enPackageUnreadable:
        why = tr("The receiving-card parameter file of %1 cannot be read.").arg(name);
        break;
    case IRcvOperationControl::enPackageCardSize: {
        int32_t width = 0;
        int32_t height = 0;
        IRcvOperationControl* op = g_pRcvOpControl;
        if (op && op->GetParamPackageCardSize(cabinet, width, height)) {
            why = tr("%1 is %2 x %3 pixels, but its receiving-card parameter file is for cards of %4 x %5 pixels.")
                      .arg(tr("The cabinet type %1").arg(name))
                      .arg(cabinet.width)
                      .arg(cabinet.height)
                      .arg(width)
                      .arg(height);
        } else {
            why = tr("The receiving-card parameter file of %1 is for cards of another size.").arg(name);
        }
        break;
    }
    default:
        why = tr("The receiving-card parameter file of %1 is invalid: it does not load.").arg(name);
        break;
    }
    CMessageBox::critical(this, GetTextByID(12),
                          CMessageBox::WithReason(
                              tr("The cabinet parameters were not sent to the receiving cards."), why),
                          CMB_Ok, CMB_Ok);
}

void CTQSidePanelView::OnErrorMessage(const QString& text)
{
    // The message box refuses an empty text.
    if (!text.isEmpty())
        CMessageBox::critical(this, Title(), text, CMB_Ok, CMB_Ok);
}
