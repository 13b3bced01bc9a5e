// The side panel's cabinet type, parameter pack and serial number: the
// menus of the library's cabinet types and of the packs of the working
// type, the picks that replace the working cabinet-type record, and the
// serial-number write with its read-back.
#include "TQSidePanelView/TQSidePanelView.h"

#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/MessageBox.h"
#include "VelmoraTQControl/ControlMetaTypes.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

void CTQSidePanelView::UpdateCabinetType()
{
    CDropDownCombox* dropDown = DropDown(6);
    if (!dropDown->isEnabled())
        return;
    delete dropDown->menu();
    auto* menu = new QMenu(this);
    menu->setFixedWidth(230);
    CabinetTypesByMaker types;
    if (g_pCabinetLibControl)
        g_pCabinetLibControl->GetCabinetTypeList(types);
    int current = -1;
    for (auto group = types.cbegin(); group != types.cend(); ++group) {
        for (const SCabinetParam& cabinet : group.value()) {
            const QString name = QString::fromStdString(cabinet.paramName);
            QAction* action = menu->addAction(fontMetrics().elidedText(name, Qt::ElideMiddle, dropDown->width() - 30));
            connect(action, &QAction::triggered, this, [this, cabinet]() { OnTypePicked(cabinet); });
            // The entry of the working type is the current one.
            if (cabinet.paramID == m_pCabinetParam->paramID && current < 0)
                current = menu->actions().size() - 1;
        }
    }
    if (!menu->actions().isEmpty())
        dropDown->SetMenu(menu, current, true);
    else
        dropDown->SetMenu(nullptr);
    dropDown->setEnabled(!menu->actions().isEmpty());
}

void CTQSidePanelView::OnTypePicked(const SCabinetParam& cabinet)
{
    if (m_bRefreshing)
        return;
    *m_pCabinetParam = cabinet;
    UpdateCabinetPack();
    const bool typed = m_pCabinetParam->paramID != 0;
    Button(12)->setEnabled(typed);
    Button(11)->setEnabled(typed);
    DropDown(6)->setToolTip(QString::fromStdString(cabinet.paramName));
}

void CTQSidePanelView::KeepChosenType(const SCabinetParam& cabinet)
{
    if (m_lstSelectedRcv.empty())
        return;
    // As a refresh shows a type, without the menus' own picks.
    m_bRefreshing = true;
    *m_pCabinetParam = cabinet;
    UpdateCabinetType();
    UpdateCabinetPack();
    CDropDownCombox* type = DropDown(6);
    const QString shortName = QString::fromStdString(cabinet.paramName);
    type->setText(fontMetrics().elidedText(shortName, Qt::ElideMiddle, type->width() - 30));
    type->setToolTip(shortName);
    const bool typed = cabinet.paramID != 0;
    Button(12)->setEnabled(typed);
    Button(11)->setEnabled(typed);
    m_bRefreshing = false;
}

void CTQSidePanelView::UpdateCabinetPack()
{
    CDropDownCombox* dropDown = DropDown(7);
    dropDown->setText(QString());
    delete dropDown->menu();
    QList<SCabinetPackInfo> packs;
    if (g_pCabinetLibControl)
        g_pCabinetLibControl->GetPackListOfType(m_pCabinetParam->paramID, packs);
    auto* menu = new QMenu(this);
    for (const SCabinetPackInfo& pack : packs) {
        const QString name = QString::fromStdString(pack.Name);
        const QString shown = fontMetrics().elidedText(name, Qt::ElideMiddle, dropDown->width() - 20);
        QAction* action = menu->addAction(shown);
        action->setData(QVariant::fromValue(pack.PackId));
        if (pack.PackId == m_pCabinetParam->packID)
            dropDown->setText(shown);
        const SUUID id = pack.PackId;
        connect(action, &QAction::triggered, this, [this, id, name]() { OnPackPicked(id, name); });
    }
    dropDown->SetMenu(menu, 0, true);
    dropDown->setEnabled(menu->actions().size() > 1);
}

void CTQSidePanelView::OnPackPicked(const SUUID& packId, const QString& name)
{
    if (m_bRefreshing)
        return;
    if (g_pCabinetLibControl)
        *m_pCabinetParam = g_pCabinetLibControl->GetTypePack(m_pCabinetParam->paramID, packId);
    DropDown(7)->setToolTip(name);
}

void CTQSidePanelView::OnWriteSerialClicked()
{
    std::vector<SRcvCardKey> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedRcvList(selected);
    IRcvOperationControl* op = g_pRcvOpControl;
    if (selected.size() != 1 || !op)
        return;
    const SRcvCardKey& card = selected.front();
    const int32_t port = card.sPortMask.globalPortIndex;
    const QString text = m_mapLineEdit.value(15)->text();
    // A write the card does not confirm is told with its reason; Write
    // stays enabled for another try.
    const auto failed = [this](const QString& reason) {
        CMessageBox::critical(this, tr("Write cabinet S/N"),
                              CMessageBox::WithReason(tr("Failed to write cabinet S/N."), reason), CMB_Ok, CMB_Ok);
    };
    if (op->WriteCabinetSN(port, card.index, text) < 0) {
        failed(tr("The cabinet does not confirm the write."));
        return;
    }
    SReceiverStatus readBack;
    if (!op->DetectOneReceiver(port, card.index) || !g_pReceiverControl ||
        !g_pReceiverControl->GetRcvInfo(port, card.index, readBack)) {
        failed(tr("The cabinet does not answer the read-back."));
        return;
    }
    if (readBack.sSerialNum != text.toStdString()) {
        failed(tr("The cabinet reads back another S/N."));
        return;
    }
    Button(10)->setEnabled(false);
    emit DataChanged();
}
