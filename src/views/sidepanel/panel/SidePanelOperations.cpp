// The side panel's two long operations: the firmware update of the
// selected cabinets (checked and started on a pool thread) and the cabinet
// configuration, both followed by a 100-ms poll of the control's progress,
// a detection of the cards on the pool once the control reports the end,
// and the end of the operation with its message.
#include "TQSidePanelView/TQSidePanelView.h"

#include "panel/SidePanelRules.h"

#include "TQCustomControl/MessageBox.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QCheckBox>
#include <QFile>
#include <QTimer>

#include <vector>

using namespace sidepanel;

namespace {

constexpr int kPollMs = 100;
constexpr uint16_t kEveryCard = 0xFFFF;

// One busy flag per detection kind: a detection that finds its kind's flag
// set returns at once.
std::atomic<bool> g_detecting[3];

QString Title() { return CTQSidePanelView::tr("Update firmware"); }

QString RefusalText(int32_t check)
{
    switch (check) {
    case 2: return CTQSidePanelView::tr("An unconnected cabinet exists.");
    case 3: return CTQSidePanelView::tr("Simultaneously upgrading different types of receiver cards is not supported.");
    case 4: return CTQSidePanelView::tr("High cable error rate. The firmware can't be updated, so please reset.");
    default: return QString();
    }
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
        refuse(RefusalText(check));
        return;
    }
    QFile file(QString::fromStdString(op->GetRcvFirmwarePath(typeKey, packId)));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        refuse(tr("Firmware file not exist."));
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
    op->InitRcvProgress();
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
        const bool changed = upgrade ? op->UpdateUpgradeProgress() : op->UpdateConfigProgress();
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
    for (const SRcvCardKey& card : cards) {
        if (op->GetRcvOperationResult(card) < 0)
            return;
    }
    CMessageBox::information(this, Title(),
                             tr("Cabinet firmware has been updated successfully. Please power off and restart."),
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
    if (fault == IRcvOperationControl::enPackageLoaded)
        return;
    // The cards did not take the type: the operator's choice stays for a
    // second try, and the message says why.
    KeepChosenType(chosen);
    const QString name = QString::fromStdString(chosen.paramName);
    QString why;
    switch (fault) {
    case IRcvOperationControl::enPackageMissing:
        why = tr("The receiving-card parameter file of %1 is missing from its cabinet pack.").arg(name);
        break;
    case IRcvOperationControl::enPackageUnreadable:
        why = tr("The receiving-card parameter file of %1 cannot be read.").arg(name);
        break;
    default:
        why = tr("The receiving-card parameter file of %1 is invalid: it does not load.").arg(name);
        break;
    }
    CMessageBox::critical(this, GetTextByID(12),
                          tr("The cabinet parameters were not sent to the receiving cards.") + QLatin1Char('\n') + why,
                          CMB_Ok, CMB_Ok);
}

void CTQSidePanelView::OnErrorMessage(const QString& text)
{
    // The message box refuses an empty text.
    if (!text.isEmpty())
        CMessageBox::critical(this, Title(), text, CMB_Ok, CMB_Ok);
}
