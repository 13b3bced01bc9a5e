#include "TQModuleDialog/CabinetLibraryDialog.h"

#include "cabinetlibrary/CabinetTreeView.h"
#include "cabinetlibrary/LibraryTreeView.h"
#include "cabinetlibrary/PackageTreeView.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/PureImageBtn.h"
#include "VelmoraTQControl/ControlMetaTypes.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace {

// What the drop-down and its entries show for a pack.
QString PackText(const SCabinetPackInfo& pack)
{
    return QString::fromStdString(pack.Name) + QString::fromStdString(pack.FirmwareVersion);
}

bool IsTypeRow(const QModelIndex& index)
{
    return index.parent().isValid();
}

SCabinetParam TypeOfRow(const QModelIndex& index)
{
    return index.data(CLibraryTreeView::kParamRole).value<SCabinetParam>();
}

} // namespace

CCabinetLibraryDialog::CCabinetLibraryDialog(QWidget* parent)
    : CCustomDialog(parent, tr("Cabinet library"), true)
{
    m_bManageMode = false;
    m_bMenuUpdating = false;
    m_pBtnClose->show();
    m_pBtnMax->show();
    InitWidgets();
    InitLayout();
    SetControlStatus();
    SetConnection();
    setFixedSize(1026, 589);
    setFocusPolicy(Qt::ClickFocus);
}

CCabinetLibraryDialog::~CCabinetLibraryDialog() = default;

void CCabinetLibraryDialog::InitWidgets()
{
    m_pBtnManage = new QPushButton(tr("Manage packs"), this);
    m_pBtnManage->setFixedWidth(120);
    m_pLabelSourcePack = new QLabel(tr("Source pack"), this);
    m_pLabelSourcePack->setObjectName(QStringLiteral("LabelSubTitle_12px"));
    m_pSourcePack = new CDropDownCombox(this);
    m_pSourcePack->setFixedWidth(248);
    m_pLibraryView = new CLibraryTreeView(this);
    m_pCabinetView = new CCabinetTreeView(this);
    m_pPackageView = new CPackageTreeView(this);
    m_pPackageView->setMaximumHeight(200);
}

void CCabinetLibraryDialog::InitLayout()
{
    // The top margin leaves the title strip free.
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(18, 48, 18, 24);
    main->addWidget(m_pBtnManage);
    main->addWidget(m_pLibraryView);
    main->addWidget(m_pPackageView);
    main->addSpacing(8);
    main->addWidget(m_pCabinetView);
    auto* source = new QHBoxLayout();
    source->addWidget(m_pLabelSourcePack);
    source->addWidget(m_pSourcePack);
    source->addStretch();
    main->addLayout(source);
}

void CCabinetLibraryDialog::SetControlStatus()
{
    m_pCabinetView->hide();
    m_pPackageView->hide();
    EnableSourcePack(false);
}

void CCabinetLibraryDialog::SetConnection()
{
    connect(m_pBtnManage, &QPushButton::clicked, this, &CCabinetLibraryDialog::SwitchView);
    connect(m_pPackageView, &CPackageTreeView::currentIndexChange, m_pCabinetView,
            &CCabinetTreeView::updateCabinetPackage);
    connect(m_pLibraryView, &CLibraryTreeView::currentIndexChange, m_pCabinetView,
            [this](const QModelIndex& index) { LibraryRowChanged(index); });
}

void CCabinetLibraryDialog::SwitchView()
{
    m_pBtnManage->clearFocus();
    m_bManageMode = !m_bManageMode;
    // Showing a list reloads it, so each view shows the library as it is now.
    const bool library = !m_bManageMode;
    m_pLibraryView->setVisible(library);
    m_pLabelSourcePack->setVisible(library);
    m_pSourcePack->setVisible(library);
    m_pCabinetView->setVisible(!library);
    m_pPackageView->setVisible(!library);
    m_pBtnManage->setText(m_bManageMode ? tr("Back") : tr("Manage packs"));
    const QModelIndex current = m_pLibraryView->currentIndex();
    if (IsTypeRow(current)) {
        UpdateSourcePack(TypeOfRow(current).paramID);
    } else {
        DropSourcePackMenu();
        ShowSourcePackText(QString());
    }
}

void CCabinetLibraryDialog::LibraryRowChanged(const QModelIndex& index)
{
    if (IsTypeRow(index)) {
        UpdateSourcePack(TypeOfRow(index).paramID);
        return;
    }
    // A maker's row, or none: nothing to show, and whether the drop-down
    // is enabled stays as it was.
    DropSourcePackMenu();
    ShowSourcePackText(QString());
}

void CCabinetLibraryDialog::UpdateSourcePack(unsigned typeId)
{
    ICabinetLibraryControl* library = g_pCabinetLibControl;
    const SCabinetParam type = library ? library->GetCabinetType(typeId) : SCabinetParam();
    if (type.paramID == 0) {
        // Not a type the library holds: the text and menu stay.
        EnableSourcePack(false);
        return;
    }
    ShowSourcePackText(PackText(library->GetPack(type.packID)));
    DropSourcePackMenu();
    QList<SCabinetPackInfo> packs;
    library->GetPackListOfType(typeId, packs);
    if (packs.size() < 2) {
        EnableSourcePack(false);
        return;
    }
    m_bMenuUpdating = true;
    EnableSourcePack(true);
    auto* menu = new QMenu(this);
    for (const SCabinetPackInfo& pack : packs) {
        auto* action = new QAction(FitSourcePackText(PackText(pack)), this);
        action->setData(QVariant::fromValue(pack.PackId));
        menu->addAction(action);
    }
    m_pSourcePack->QPushButton::setMenu(menu);
    connect(menu, &QMenu::triggered, this, &CCabinetLibraryDialog::SourcePackChosen);
    m_bMenuUpdating = false;
}

void CCabinetLibraryDialog::SourcePackChosen(QAction* action)
{
    if (m_bMenuUpdating || !action)
        return;
    const QModelIndex current = m_pLibraryView->currentIndex();
    if (!IsTypeRow(current)) {
        ShowSourcePackText(QString());
        return;
    }
    const SCabinetParam type = TypeOfRow(current);
    const SUUID packId = action->data().value<SUUID>();
    ICabinetLibraryControl* library = g_pCabinetLibControl;
    if (!library)
        return;
    // What the reload shows is what the library then holds, whatever the
    // result.
    library->SetFirstPack(type.paramID, packId);
    ShowSourcePackText(PackText(library->GetPack(packId)));
    // Shown again, the tree reloads with the new source pack; no row is
    // current afterwards.
    m_pLibraryView->hide();
    m_pLibraryView->show();
}

QString CCabinetLibraryDialog::FitSourcePackText(const QString& text) const
{
    return QFontMetrics(font()).elidedText(text, Qt::ElideMiddle, m_pSourcePack->width() - kSourceTextMargin);
}

void CCabinetLibraryDialog::ShowSourcePackText(const QString& text)
{
    m_pSourcePack->setText(FitSourcePackText(text));
    m_pSourcePack->setToolTip(text);
}

void CCabinetLibraryDialog::EnableSourcePack(bool on)
{
    const QString tip = m_pSourcePack->toolTip();
    m_pSourcePack->setEnabled(on);
    m_pSourcePack->setToolTip(tip);
}

void CCabinetLibraryDialog::DropSourcePackMenu()
{
    // Later, not at once: the menu may be the one whose choice is running.
    if (QMenu* menu = m_pSourcePack->menu()) {
        m_pSourcePack->QPushButton::setMenu(nullptr);
        menu->deleteLater();
    }
}
