/*
 * Lets the user choose a folder of calibration files for a tab, matches the files to the list's
 * rows and writes the checked rows of the tabs on a pool thread. Folders are kept per tab, and
 * UpdateShow derives the path, the buttons and m_mapRows from the current state after a change.
 * OnWriteStart freezes that state for the run; results return to the GUI thread as queued signals,
 * and OnWriteEnd ends the writing state there. With readCards set, the first show starts a card
 * read in the same way, and its end rebuilds the option menu and the rows.
 */
#include "TQModuleDialog/WriteCaliDataDialog.h"

#include "calibration/CaliDataListView.h"
#include "calibration/CaliFailureText.h"
#include "calibration/CaliOpeningRead.h"
#include "calibration/CaliRowInfo.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "TQCustomControl/FileDialogs.h"
#include "TQCustomControl/MainOperationProgressBar.h"
#include "TQCustomControl/MessageBox.h"
#include "TQCustomControl/MultiSelectOneBtn.h"
#include "TQCustomControl/PoolTask.h"
#include "TQCustomControl/SearchBox.h"
#include "TQCustomControl/Separator.h"
#include "TQCustomControl/ToolButton.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

namespace {

// Text ids beside the control ids of the header.
enum EnTextId {
    // Starts well above the tab and target ids, because GetTextByID takes both kinds in one switch
    // and two equal values there would not compile.
    enTextChromaTitle = 20,
    enTextBrightTitle,
    enTextFCCL,
    enTextXM,
    enTextBrowse,
    enTextClear,
    enTextWriteModule,
    enTextWriteCabinet,
    enTextFileLocation,
    enTextSwitchTitle,
    enTextSwitchQuestion,
    enTextWriteQuestion,
    enTextWriteOneTabQuestion,
};

// The most file names a message lists.
constexpr int kListedFiles = 10;

const char* const kFailIcon = ":/image/control/writeCaliData/information.png";
const char* const kBrowseIcon = ":/image/control/writeCaliData/browse.svg";
const char* const kDeleteIcon = ":/image/control/writeCaliData/delete.svg";
const char* const kDeleteDisabledIcon = ":/image/control/writeCaliData/delete_disable.svg";
const char* const kArrowIcon = ":/image/control/dropDownArrow/normal.svg";
const char* const kArrowCurrentIcon = ":/image/control/dropDownArrow/select.svg";

constexpr int kTabSpacing = 48;
// Both distances are measured from the button's right edge and bound the arrow's press zone in
// PlaceArrowZone.
constexpr int kArrowFromRight = 50;
constexpr int kArrowToRight = 29;
constexpr int kRunPollMs = 10;

} // namespace

CWriteCaliDataDialog::CWriteCaliDataDialog(bool chroma, QWidget* parent, bool readCards)
    : CCustomDialog(parent, QString(), true), m_bChroma(chroma), m_bOpening(readCards)
{
    setMouseTracking(true);
    m_pBtnClose->show();
    m_pBtnMax->show();
    // Needed before InitControl and UpdateShow, which choose the first tab and the visible tabs by
    // it.
    m_bSingleLayer = !CheckRcvSupportMultiCali();
    SetTitle(GetTextByID(m_bChroma ? enTextChromaTitle : enTextBrightTitle));
    setFixedSize(1187, 830);
    // Read with the cards when they are read on opening.
    IRcvOperationControl* control = g_pRcvOpControl;
    // InitControl passes the chip type to the list and InitMenu picks the low-brightness options
    // by it, so it is read before both. When the cards are read on opening, OnOpeningReadEnded
    // supplies it instead.
    if (control && !readCards)
        m_nChipType = control->ReadRcvChipType();
    // The order matters: the texts and the menu need the widgets, the layout spaces the tabs by
    // the visibility that InitMenu and UpdateShow set, and the connections come last so that
    // building the dialog does not run its slots.
    InitControl();
    SetText();
    InitMenu();
    UpdateShow();
    InitLayout();
    InitConnections();
}

CWriteCaliDataDialog::~CWriteCaliDataDialog()
{
    // The dialog refuses to close while a run writes, but its parent may
    // still delete it: the run uses its members until it returns.
    while (m_bRunActive.load())
        tq::SleepMs(kRunPollMs);
}

// Translates at the time of the call, so calling it again after a language change gives the new
// text. The low-brightness tab has no entry: its name is the chosen option, kept in
// m_strOptionText.
QString CWriteCaliDataDialog::GetTextByID(int id) const
{
    switch (id) {
    case enTabNormal:
        return tr("Normal");
    case enTabHighLayer:
        return tr("High layer");
    case enTabLowLayer:
        return tr("Low layer");
    case enTargetModule:
        return tr("Module");
    case enTargetCabinet:
        return tr("Cabinet");
    case enTextChromaTitle:
        return tr("Write chroma calibration data");
    case enTextBrightTitle:
        return tr("Write brightness calibration data");
    case enTextFCCL:
        return tr("SCL IC FCCL");
    case enTextXM:
        return tr("XM low brightness");
    case enTextBrowse:
        return tr("Browse");
    case enTextClear:
        return tr("Clear");
    case enTextWriteModule:
        return tr("Write to module");
    case enTextWriteCabinet:
        return tr("Write to cabinet");
    case enTextFileLocation:
        return tr("File location");
    case enTextSwitchTitle:
        return tr("Options switching");
    case enTextSwitchQuestion:
        return tr("There are calibration data not written. Continue switching?");
    case enTextWriteQuestion:
        return tr("This will simultaneously write the calibration data in all tabs. Continue?");
    case enTextWriteOneTabQuestion:
        // WriteQuestion puts the tab's name in place of %1.
        return tr("This will write the calibration data in the %1 tab. Continue?");
    default:
        return QString();
    }
}

bool CWriteCaliDataDialog::CheckRcvSupportMultiCali() const
{
    IReceiverControl* receivers = g_pReceiverControl;
    if (!receivers)
        return false;
    QList<SReceiverStatus> cards;
    receivers->GetRcvList(cards);
    for (const SReceiverStatus& card : qAsConst(cards)) {
        // One card with the ability is enough to show the high and low layer tabs; no such card,
        // or no receiver control, gives the single Normal tab.
        if (card.bSupportMultiCali)
            return true;
    }
    return false;
}

void CWriteCaliDataDialog::InitControl()
{
    m_pTargetRow = new QWidget(this);
    m_pTargetRow->setStyleSheet(QStringLiteral("background-color:rgba(36, 37, 40, 1);"));
    m_pTargetSelector = new CMultiSelectOneBtnRoundCap(m_pTargetRow);
    m_pTargetSelector->AddSelections({GetTextByID(enTargetModule), GetTextByID(enTargetCabinet)},
                                     {enTargetModule, enTargetCabinet});
    m_pTargetSelector->setFixedWidth(220);
    m_pTargetSelector->SetBtnChecked(enTargetModule);

    m_pTabGroup = new QButtonGroup(this);
    m_pTabGroup->setExclusive(true);
    for (int t = 0; t < kTabCount; ++t) {
        auto* tab = new CToolButton(this);
        tab->setObjectName(QStringLiteral("BGTransparent"));
        tab->setFixedHeight(31);
        tab->setCheckable(true);
        // The button's id, its map key, the list's tab and the folder key are all the same tab
        // number.
        m_pTabGroup->addButton(tab, t);
        m_mapTabButton.insert(t, tab);
        auto* icon = new QLabel(this);
        icon->setFixedSize(16, 16);
        icon->setScaledContents(true);
        icon->setPixmap(QPixmap(QString::fromLatin1(kFailIcon)));
        icon->hide();
        m_mapFailIcon.insert(t, icon);
    }

    auto* browse = new QPushButton(this);
    browse->setObjectName(QStringLiteral("ToolbarPushButton"));
    browse->setFixedSize(24, 24);
    browse->setIconSize(QSize(20, 20));
    browse->setIcon(QIcon(QString::fromLatin1(kBrowseIcon)));
    auto* clear = new QPushButton(this);
    clear->setObjectName(QStringLiteral("ToolbarPushButton"));
    clear->setFixedSize(24, 24);
    clear->setIconSize(QSize(20, 20));
    clear->setIcon(QIcon(QString::fromLatin1(kDeleteIcon)));
    auto* write = new QPushButton(this);
    write->setFixedSize(156, 24);
    m_mapButton.insert(enBtnBrowse, browse);
    m_mapButton.insert(enBtnClear, clear);
    m_mapButton.insert(enBtnWrite, write);

    m_pPathLabel = new QLabel(this);
    m_pPathEdit = new QLineEdit(this);
    m_pPathEdit->setObjectName(QStringLiteral("EditorUneditable"));
    m_pPathEdit->setReadOnly(true);
    m_pPathEdit->setFixedHeight(33);
    m_pPathEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pPathEdit->setFocusPolicy(Qt::NoFocus);
    m_pSearchBox = new CSearchBox(this);
    m_pSearchBox->setFixedSize(360, 28);
    for (int i = 0; i < 2; ++i)
        m_listSeparator << new CSeparator(this, QFrame::HLine, CSeparator::enSeparatorDark);

    // The first tab has to be one that UpdateShow leaves visible for this layer mode.
    const int firstTab = m_bSingleLayer ? enTabNormal : enTabHighLayer;
    m_mapTabButton[firstTab]->setChecked(true);
    m_pListView = new CCaliDataListView(firstTab, true, this);
    m_nCurTab = firstTab;
    // Set before the rows are built, so that they are built with the chip type known so far.
    m_pListView->SetChipType(m_nChipType);
    // The rows of hidden and unopened tabs are built too, since UpdateShow asks for the checked
    // rows of all tabs.
    for (int t = 0; t < kTabCount; ++t)
        m_pListView->RefreshRows(t);
    m_pListView->ShowRows(m_nCurTab);

    // Put in no layout: it lies over the whole dialog, and resizeEvent keeps it at that size.
    m_pProgressBar = new CMainOperationProgressBar(this);
    m_pProgressBar->hide();
}

void CWriteCaliDataDialog::SetText()
{
    // Ends before the low-brightness tab, whose text depends on the option and is set at the end
    // of this method.
    for (int t = enTabNormal; t <= enTabLowLayer; ++t) {
        CToolButton* tab = m_mapTabButton.value(t);
        if (!tab)
            continue;
        // A tab that already has its text label gets the text changed; SetText is for the first
        // time.
        if (tab->TextLabel())
            tab->ChangeText(GetTextByID(t));
        else
            tab->SetText(GetTextByID(t));
    }
    if (QPushButton* browse = m_mapButton.value(enBtnBrowse))
        browse->setToolTip(GetTextByID(enTextBrowse));
    if (QPushButton* clear = m_mapButton.value(enBtnClear))
        clear->setToolTip(GetTextByID(enTextClear));
    if (QPushButton* write = m_mapButton.value(enBtnWrite))
        write->setText(GetTextByID(m_bModule ? enTextWriteModule : enTextWriteCabinet));
    if (m_pPathLabel)
        m_pPathLabel->setText(GetTextByID(enTextFileLocation));
    // A language change renames the option tab as well.
    if (m_bFCCL && !m_strOptionText.isEmpty())
        SetOptionText(GetTextByID(enTextFCCL));
    else if (!m_strOptionText.isEmpty())
        SetOptionText(GetTextByID(enTextXM));
}

void CWriteCaliDataDialog::InitMenu()
{
    CToolButton* option = m_mapTabButton.value(enTabLowBright);
    // Made again for the chip type the cards read on opening give.
    if (m_pOptionMenu) {
        // Taken off the button before it is deleted, so that the button is not left with a dead
        // menu.
        option->setMenu(nullptr);
        delete m_pOptionMenu;
    }
    m_pOptionMenu = new QMenu(this);
    IReceiverControl* receivers = g_pReceiverControl;
    // The two tests are independent: a chip may bring both options, one or none.
    if (receivers && receivers->IsFCCLChip(m_nChipType)) {
        QAction* fccl = m_pOptionMenu->addAction(QStringLiteral("FCCL"));
        connect(fccl, &QAction::triggered, this, &CWriteCaliDataDialog::OnFCCLChosen);
    }
    if (receivers && receivers->IsXMChip(m_nChipType)) {
        QAction* xm = m_pOptionMenu->addAction(QStringLiteral("XM"));
        connect(xm, &QAction::triggered, this, &CWriteCaliDataDialog::OnXMChosen);
    }
    const QList<QAction*> actions = m_pOptionMenu->actions();
    // An arrow is worth showing when there is a choice; with one option the whole button acts as a
    // plain tab.
    m_bArrow = actions.size() == 2;
    if (m_bArrow)
        UpdateArrow(false);
    // When the menu is made again this does not filter twice: Qt moves a filter that is already
    // installed instead of adding it again.
    option->installEventFilter(this);
    option->setMenu(m_pOptionMenu);
    option->setHidden(m_bChroma || actions.isEmpty());
    // Chooses the first option as if the user had, which sets the list's mode, the tab's rows and
    // its text. With both options present that is FCCL, as it was added first. This needs
    // m_pListView to exist.
    if (!option->isHidden())
        emit actions.first()->triggered(true);
}

void CWriteCaliDataDialog::UpdateArrow(bool current)
{
    CToolButton* option = m_mapTabButton.value(enTabLowBright);
    // Right-to-left places the icon behind the text, at the right end where the arrow zone lies.
    option->setLayoutDirection(Qt::RightToLeft);
    option->setIconSize(QSize(10, 10));
    option->setIcon(QIcon(QString::fromLatin1(current ? kArrowCurrentIcon : kArrowIcon)));
    // The text is set again so that it is laid out for the arrow just set.
    if (!m_strOptionText.isEmpty())
        option->SetText(m_strOptionText);
    PlaceArrowZone();
}

void CWriteCaliDataDialog::PlaceArrowZone()
{
    const QRect whole = m_mapTabButton.value(enTabLowBright)->rect();
    // For a button 200 wide, right() is 199 and the zone runs from x 149 to 170, over the full
    // height.
    m_rectArrow = QRect(QPoint(whole.right() - kArrowFromRight, 0), QPoint(whole.right() - kArrowToRight, whole.bottom()));
}

void CWriteCaliDataDialog::SetOptionText(const QString& text)
{
    // Kept apart from the button, because UpdateArrow sets it again and WriteQuestion names the
    // tab with it.
    m_strOptionText = text;
    CToolButton* option = m_mapTabButton.value(enTabLowBright);
    if (m_bArrow) {
        // The text is laid out beside the arrow each time it is set.
        option->setIconSize(QSize(10, 10));
        option->SetText(text);
    } else if (option->TextLabel()) {
        option->ChangeText(text);
    } else {
        option->SetText(text);
    }
}

void CWriteCaliDataDialog::OnFCCLChosen()
{
    m_bFCCL = true;
    // The list gets the mode before the tab is rebuilt, so the new rows belong to the chosen
    // option.
    m_pListView->SetLowBrightMode(CCaliDataListView::enLowBrightFCCL);
    RefreshTabRows(enTabLowBright);
    SetOptionText(GetTextByID(enTextFCCL));
}

void CWriteCaliDataDialog::OnXMChosen()
{
    m_bFCCL = false;
    m_pListView->SetLowBrightMode(CCaliDataListView::enLowBrightXM);
    RefreshTabRows(enTabLowBright);
    SetOptionText(GetTextByID(enTextXM));
}

void CWriteCaliDataDialog::RefreshTabRows(int tab)
{
    // The rebuilt rows hold no results: the tab's failure icon, which counts
    // them, goes with them.
    m_pListView->RefreshRows(tab);
    m_mapFailIcon[tab]->hide();
}

bool CWriteCaliDataDialog::eventFilter(QObject* watched, QEvent* event)
{
    CToolButton* option = m_mapTabButton.value(enTabLowBright);
    if (watched == option && event->type() == QEvent::Resize && m_bArrow) {
        // The zone follows the button's size (the layout sets it after the
        // menu was made).
        PlaceArrowZone();
        return CCustomDialog::eventFilter(watched, event);
    }
    if (watched != option || event->type() != QEvent::MouseButtonPress)
        return CCustomDialog::eventFilter(watched, event);
    // Returning true swallows the press, so during a run the tab neither changes nor opens its
    // menu.
    if (Busy())
        return true;
    const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
    // A press beside the arrow selects the tab and goes on to the button as a normal click, which
    // leads to OnTabClicked. Until an arrow has been placed the zone is an empty rectangle that
    // contains no point, so a press anywhere on the button takes this way.
    if (!m_rectArrow.contains(pos) && !option->isHidden()) {
        option->setChecked(true);
        if (option->menu())
            option->menu()->hide();
        return CCustomDialog::eventFilter(watched, event);
    }
    // A press on the arrow opens the menu and ends here, so that it does not count as a click on
    // the tab too.
    if (option->menu() && option->menu()->isHidden()) {
        option->showMenu();
        return true;
    }
    return CCustomDialog::eventFilter(watched, event);
}

void CWriteCaliDataDialog::UpdateShow()
{
    // The run reads the checked rows until its end is handled.
    if (m_bWriting.load())
        return;
    // A single layer shows Normal, several layers show High and Low. The low-brightness tab is
    // left out because InitMenu decides on it from the chip.
    for (int t = 0; t < kTabCount; ++t) {
        if (t == enTabNormal)
            m_mapTabButton[t]->setHidden(!m_bSingleLayer);
        else if (t != enTabLowBright)
            m_mapTabButton[t]->setHidden(m_bSingleLayer);
    }
    // A tab without a folder yet gives an empty string, which empties the path and disables Clear.
    const QString folder = m_mapFolder.value(m_nCurTab);
    m_pPathEdit->setText(folder);
    QPushButton* clear = m_mapButton[enBtnClear];
    clear->setEnabled(!folder.isEmpty());
    clear->setIcon(QIcon(QString::fromLatin1(folder.isEmpty() ? kDeleteDisabledIcon : kDeleteIcon)));
    m_mapRows.clear();
    m_pListView->GetCheckedRows(m_mapRows);
    bool anyChecked = false;
    // Checked rows in one tab are enough, even if it is not the current one, because a run covers
    // the tabs together.
    for (int t = 0; t < kTabCount && !anyChecked; ++t)
        anyChecked = !m_mapRows.value(t).isEmpty();
    // Nothing is written before the cards read on opening are shown.
    m_mapButton[enBtnWrite]->setEnabled(anyChecked && !m_bOpening);
}

void CWriteCaliDataDialog::InitLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 30, 1, 24);
    auto* targetRow = new QHBoxLayout(m_pTargetRow);
    targetRow->addStretch();
    targetRow->addWidget(m_pTargetSelector);
    targetRow->addStretch();
    outer->addWidget(m_pTargetRow);

    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(18, 0, 18, 0);
    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(0, 0, 0, 0);
    for (int t = 0; t < kTabCount; ++t) {
        tabs->addWidget(m_mapTabButton[t]);
        tabs->addWidget(m_mapFailIcon[t]);
        // Hidden tabs get no gap. The visibility is read once here, so it has to be settled before
        // the layout is made.
        if (!m_mapTabButton[t]->isHidden())
            tabs->addSpacing(kTabSpacing);
    }
    tabs->addStretch();
    inner->addLayout(tabs);
    // A negative gap pulls the separator up towards the tabs.
    inner->addSpacing(-7);
    inner->addWidget(m_listSeparator[0]);
    auto* path = new QHBoxLayout;
    path->addWidget(m_pPathLabel);
    path->addSpacing(9);
    path->addWidget(m_pPathEdit);
    path->addSpacing(8);
    path->addWidget(m_mapButton[enBtnBrowse]);
    path->addSpacing(8);
    path->addWidget(m_mapButton[enBtnClear]);
    inner->addLayout(path);
    inner->addWidget(m_pSearchBox);
    inner->addWidget(m_pListView);
    inner->addWidget(m_listSeparator[1]);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_mapButton[enBtnWrite]);
    inner->addLayout(bottom);
    outer->addLayout(inner);
}

void CWriteCaliDataDialog::resizeEvent(QResizeEvent* event)
{
    CCustomDialog::resizeEvent(event);
    // A resize can arrive before InitControl has made the bar, hence the check.
    if (m_pProgressBar)
        m_pProgressBar->setGeometry(0, 0, width(), height());
}

void CWriteCaliDataDialog::InitConnections()
{
    connect(m_pTargetSelector, &CMultiSelectOneBase::SignalChecked, this, &CWriteCaliDataDialog::OnTargetChecked);
    // clicked comes from the user and not from setChecked, so the code can move the check to
    // another tab without running OnTabClicked.
    for (int t = 0; t < kTabCount; ++t)
        connect(m_mapTabButton[t], &QAbstractButton::clicked, this, [this, t]() { OnTabClicked(t); });
    // RowWritten is emitted on the pool thread. The default connection type sees that the receiver
    // lives in another thread and queues the call, so the list is changed on the GUI thread only;
    // the same holds for the next connection.
    connect(this, &CWriteCaliDataDialog::RowWritten, m_pListView, &CCaliDataListView::SetRowResult);
    connect(this, &CWriteCaliDataDialog::UpdateListShow, this, &CWriteCaliDataDialog::OnWriteEnd);
    connect(m_mapButton[enBtnBrowse], &QPushButton::clicked, this, &CWriteCaliDataDialog::OnBrowse);
    connect(m_mapButton[enBtnClear], &QPushButton::clicked, this, &CWriteCaliDataDialog::OnClear);
    connect(m_pSearchBox, &CSearchBox::SignalSearch, m_pListView, &CCaliDataListView::FilterRows);
    connect(m_mapButton[enBtnWrite], &QPushButton::clicked, this, &CWriteCaliDataDialog::OnWriteStart);
    connect(m_pListView, &CCaliDataListView::SignalSelectChanged, this, &CWriteCaliDataDialog::UpdateShow);
    connect(this, &CWriteCaliDataDialog::OpeningReadEnded, this, &CWriteCaliDataDialog::OnOpeningReadEnded,
            Qt::QueuedConnection);
}

void CWriteCaliDataDialog::ShowTab(int tab)
{
    // The list learns the current tab before it shows the rows.
    m_pListView->SetCurrentTab(tab);
    m_pListView->ShowRows(tab);
}

void CWriteCaliDataDialog::OnTargetChecked(int id)
{
    if (id != enTargetModule && id != enTargetCabinet) {
        UpdateShow();
        return;
    }
    const bool module = id == enTargetModule;
    // Also ends the call at once when the selector is set back to the current target below, since
    // m_bModule is unchanged then.
    if (module == m_bModule)
        return;
    if (Busy()) {
        // The run reads the target until it ends.
        m_pTargetSelector->SetBtnChecked(m_bModule ? enTargetModule : enTargetCabinet);
        return;
    }
    // False from the choice of a folder until a write ends or the target changes, so the question
    // is asked while imported files could be lost.
    if (!m_bAllWritten) {
        const StandardButton answer =
            CMessageBox::question(this, GetTextByID(enTextSwitchTitle), GetTextByID(enTextSwitchQuestion), CMB_YesNo,
                                  CMB_No);
        if (answer != CMB_Yes) {
            m_pTargetSelector->SetBtnChecked(m_bModule ? enTargetModule : enTargetCabinet);
            return;
        }
    }
    // Nothing is left to write, because the folders of the tabs are dropped below: files are
    // picked for one target and do not serve the other.
    m_bAllWritten = true;
    m_bModule = module;
    m_mapButton[enBtnWrite]->setText(GetTextByID(m_bModule ? enTextWriteModule : enTextWriteCabinet));
    for (int t = 0; t < kTabCount; ++t) {
        m_mapFolder[t].clear();
        m_mapFailIcon[t]->hide();
    }
    m_pPathEdit->clear();
    m_pSearchBox->clear();
    m_nCurTab = m_bSingleLayer ? enTabNormal : enTabHighLayer;
    m_mapTabButton[m_nCurTab]->setChecked(true);
    // The mode comes before the rows, which are then built for modules or for cabinets.
    m_pListView->SetModuleMode(m_bModule);
    for (int t = 0; t < kTabCount; ++t)
        m_pListView->RefreshRows(t);
    ShowTab(m_nCurTab);
    UpdateShow();
}

void CWriteCaliDataDialog::OnTabClicked(int tab)
{
    if (Busy()) {
        // The click has already moved the check mark, so it is put back on the tab whose rows are
        // still shown.
        m_mapTabButton[m_nCurTab]->setChecked(true);
        return;
    }
    // Blocks signals of the dialog object alone; its child widgets go on emitting theirs. The
    // former state is restored at the end, so nested blocking stays intact.
    const bool blocked = blockSignals(true);
    ShowTab(tab);
    m_nCurTab = tab;
    m_pSearchBox->clear();
    UpdateShow();
    // The arrow is drawn in its highlighted form while the low-brightness tab is the current one.
    if (m_bArrow)
        UpdateArrow(tab == enTabLowBright);
    blockSignals(blocked);
}

QString CWriteCaliDataDialog::NormalisedFolder(QString folder)
{
    // A folder keeps its leading "/": paths here are absolute.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void CWriteCaliDataDialog::OnBrowse()
{
    if (Busy())
        return;
    const bool blocked = blockSignals(true);
    const QString chosen =
        CFileDialogs::GetExistingDirectory(nullptr, QObject::tr("Import..."), QString());
    // An empty answer means the choice was cancelled: the tab keeps its folder and rows.
    if (chosen.isEmpty()) {
        blockSignals(blocked);
        return;
    }
    const QString folder = NormalisedFolder(chosen);
    m_mapFolder[m_nCurTab] = folder;
    m_pPathEdit->setText(folder);
    // The steps build on each other: the files are collected, the rows rebuilt so that no match
    // from the former folder stays, the readable files matched, the unreadable ones marked, and
    // the result shown.
    DealImportFile(folder);
    RefreshTabRows(m_nCurTab);
    m_pListView->MatchFiles(m_nCurTab, m_listImportFiles);
    const QStringList loose = m_pListView->MarkUnreadableFiles(m_nCurTab, m_listUnreadableFiles);
    m_pListView->ShowRows(m_nCurTab);
    m_pSearchBox->clear();
    // From here on a change of target asks before it drops the import.
    m_bAllWritten = false;
    UpdateShow();
    blockSignals(blocked);
    // Told last, after the list is up to date and the signals are restored, because the message
    // box waits for the user.
    TellUnreadableFiles(loose);
}

void CWriteCaliDataDialog::TellUnreadableFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    QStringList names;
    // With 12 files the message lists 10 names and then "...", which keeps the box at a readable
    // height.
    for (int i = 0; i < files.size() && i < kListedFiles; ++i)
        names << QFileInfo(files[i]).fileName();
    if (files.size() > kListedFiles)
        names << QStringLiteral("...");
    CMessageBox::critical(this, GetTextByID(m_bChroma ? enTextChromaTitle : enTextBrightTitle),
                          tr("These files cannot be read: they cannot be opened, or they are no calibration files or "
                             "are damaged.",
                             nullptr, files.size()) +
                              QStringLiteral("\n") + names.join(QLatin1Char('\n')),
                          CMB_Ok, CMB_Ok);
}

void CWriteCaliDataDialog::OnClear()
{
    if (Busy())
        return;
    m_mapFolder[m_nCurTab].clear();
    // The folder is emptied for this tab alone; UpdateShow then clears the path and disables the
    // button from the same map.
    RefreshTabRows(m_nCurTab);
    ShowTab(m_nCurTab);
    UpdateShow();
}

QStringList CWriteCaliDataDialog::CandidateSuffixes(bool chroma, int tab)
{
    const QString kind = chroma ? QStringLiteral("9") : QStringLiteral("3");
    const QString layer = tab == enTabLowBright ? QStringLiteral("wLowCoef") : QStringLiteral("wCoef");
    // A chroma dialog looks for 9wLowCoef, 9BCoef and 9fCoef in the low-brightness tab; a
    // brightness dialog looks for 3wCoef, 3BCoef and 3fCoef in the other tabs.
    return {kind + layer, kind + QStringLiteral("BCoef"), kind + QStringLiteral("fCoef")};
}

QStringList CWriteCaliDataDialog::ImportFolders(const QString& folder, int tab)
{
    // Indexed by tab number, so the names must stay in the order of the tab ids.
    static const char* const kKinds[kTabCount] = {"Normal", "HighLayer", "LowLayer", "LowBrightness"};
    QStringList folders{folder};
    if (tab < 0 || tab >= kTabCount)
        return folders;
    const QString kind = QString::fromLatin1(kKinds[tab]) + QLatin1Char('/');
    // For "/d/" and tab 1 these are "/d/CalibrationParam/HighLayer/" and "/d/HighLayer/". They are
    // added to the chosen folder when they exist, so the user may pick the files' own folder or
    // one above it.
    for (const QString& inner : {folder + QStringLiteral("CalibrationParam/") + kind, folder + kind}) {
        if (QFileInfo(inner).isDir())
            folders << inner;
    }
    return folders;
}

void CWriteCaliDataDialog::DealImportFile(QString folder)
{
    m_listImportFiles.clear();
    m_listUnreadableFiles.clear();
    const QStringList suffixes = CandidateSuffixes(m_bChroma, m_nCurTab);
    IRcvOperationControl* control = g_pRcvOpControl;
    for (const QString& place : ImportFolders(folder, m_nCurTab)) {
        // Sorted by name, so the files reach the matching in the same order for the same folder.
        // Symbolic links are left out.
        const QFileInfoList entries = QDir(place).entryInfoList(
            QDir::Dirs | QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            // The suffix is the part after the last dot and must match in letter case:
            // "a.b.3wCoef" passes, "a.3WCOEF" does not.
            if (entry.isDir() || !suffixes.contains(entry.suffix(), Qt::CaseSensitive))
                continue;
            const QString path = QDir(place).filePath(entry.fileName());
            // Without a control the kind is 255, so the area below becomes -1 and the file counts
            // as unreadable. A kind of 0 or 1 can only come from the control, which is why it is
            // used there without another check.
            const int kind = control ? control->GetCoefFileType(path) : 255;
            // 1 a module file, 0 a cabinet file; anything else cannot be
            // read, nor can a file whose header is not of a calibration file
            // of the dialog's kind (its module flag then means nothing). One
            // that gives an area no card has is kept: its write says so.
            int32_t width = 0, height = 0;
            const int32_t area =
                kind == 0 || kind == 1 ? control->GetCoefFileArea(path, m_bChroma, width, height) : -1;
            // A file of the other target that reads well goes into neither list: a cabinet file is
            // passed over in silence while modules are the target.
            if (area < 0 && area != hvn::E_AREA_WIDTH)
                m_listUnreadableFiles << path;
            else if ((kind == 1 && m_bModule) || (kind == 0 && !m_bModule))
                m_listImportFiles << path;
        }
    }
}

QString CWriteCaliDataDialog::WriteQuestion() const
{
    // Asks by what the user sees: with Normal as the only visible tab the question names it; with
    // High and Low it speaks of all tabs.
    QList<int> shown;
    for (int t = 0; t < kTabCount; ++t) {
        if (!m_mapTabButton.value(t)->isHidden())
            shown << t;
    }
    if (shown.size() != 1)
        return GetTextByID(enTextWriteQuestion);
    const int tab = shown.front();
    // GetTextByID returns an empty string for the low-brightness tab, so its option text stands
    // in.
    const QString name = tab == enTabLowBright ? m_strOptionText : GetTextByID(tab);
    return GetTextByID(enTextWriteOneTabQuestion).arg(name);
}

void CWriteCaliDataDialog::OnWriteStart()
{
    QPushButton* write = m_mapButton[enBtnWrite];
    if (Busy())
        return;
    // Keeps a second click from starting another run. It is lifted when the answer is not Yes, or
    // else by OnWriteEnd.
    write->blockSignals(true);
    m_mapRows.clear();
    const StandardButton answer =
        CMessageBox::question(this, GetTextByID(m_bModule ? enTextWriteModule : enTextWriteCabinet),
                              WriteQuestion(), CMB_YesNo, CMB_No);
    if (answer != CMB_Yes) {
        write->blockSignals(false);
        return;
    }
    // Cleared before the rows are copied, so the run's copies do not carry the results of an
    // earlier write.
    m_pListView->ClearStatusTexts();
    m_pListView->GetCheckedRows(m_mapRows);
    for (int t = 0; t < kTabCount; ++t) {
        // One flag per checked row, at the same index as in m_mapRows. The lists are empty at this
        // point because OnWriteEnd clears them.
        for (int i = 0; i < m_mapRows.value(t).size(); ++i)
            m_mapHandled[t].append(false);
        // Copied here because the run works on a pool thread, where widgets must not be asked.
        m_mapTabShown[t] = !m_mapTabButton[t]->isHidden();
    }
    m_pProgressBar->SetDialogType(m_bChroma ? enProgressWriteChromaCali : enProgressWriteBrightCali);
    // Both flags are set before the task starts, so there is no moment in which it runs unnoticed.
    // m_bWriting lasts until OnWriteEnd has handled the results, m_bRunActive until the task has
    // stopped using the dialog.
    m_bWriting.store(true);
    m_bRunActive.store(true);
    tqpool::Start([this]() {
        WriteCaliData();
        // The last touch of the dialog in this task: once it is cleared, the destructor may go on.
        m_bRunActive.store(false);
    });
}

void CWriteCaliDataDialog::MarkRow(int tab, int index, int32_t result, const SCaliRowInfo& row)
{
    // The list belongs to the GUI thread: the mark is queued there (the
    // dialog lives there), ahead of the run's end.
    const bool ok = result >= 0;
    // Zero and positive results count as success. The reason is worked out on the calling thread
    // and travels as text with the signal.
    emit RowWritten(tab, index, ok, ok ? QString() : WriteFailure(result, row));
}

QString CWriteCaliDataDialog::WriteFailure(int32_t result, const SCaliRowInfo& row) const
{
    IRcvOperationControl* control = g_pRcvOpControl;
    if (control && (result == hvn::E_COEF_NOT_HELD || result == hvn::E_AREA_WIDTH)) {
        // A file refused for its area: the row's own file says which.
        int32_t width = 0, height = 0;
        // The result code alone does not tell the sizes, so the file is read again for its width
        // and height.
        const int32_t area = control->GetCoefFileArea(row.strFilePath, m_bChroma, width, height);
        const int32_t wanted = m_bModule ? row.iModuleWidth : row.iCabinetWidth;
        const int32_t wantedHeight = m_bModule ? row.iModuleHeight : row.iCabinetHeight;
        if (area == hvn::E_AREA_WIDTH)
            return CCaliFailureText::AreaNoCardHas(width, height);
        // The file is sound but made for another size: one of 64 x 64 for a target of 128 x 64 is
        // reported with both sizes.
        if (area == 0 && (width != wanted || height != wantedHeight))
            return CCaliFailureText::AreaNotTheTargets(m_bModule, width, height, wanted, wantedHeight);
        // Here the size fits the module and the file was refused all the same, which gets its own
        // text.
        if (area == 0 && m_bModule)
            return CCaliFailureText::OtherModuleAreaRefused();
    }
    // Reached for other result codes, without a control, and when the second look at the file
    // explains nothing.
    return CCaliFailureText::Reason(result, m_bModule, false);
}

void CWriteCaliDataDialog::OnWriteEnd()
{
    ShowTab(m_nCurTab);
    // The rows have just been shown afresh, so the search text still in the box is applied again
    // by sending the box's own signal.
    emit m_pSearchBox->SignalSearch(m_pSearchBox->text());
    // A window held to a small screen shows the list narrower than its
    // columns: the results are brought into sight.
    m_pListView->ScrollColumnIntoView(m_pListView->StatusColumn());
    for (int t = 0; t < kTabCount; ++t)
        m_mapHandled[t].clear();
    m_bAllWritten = true;
    // Fetched again, because the statuses were set in the list after the run's copies were taken,
    // and ShowFailIcons counts them from this map.
    m_mapRows.clear();
    m_pListView->GetCheckedRows(m_mapRows);
    ShowFailIcons();
    // Cleared before UpdateShow, which returns at once while it is set and would leave the buttons
    // as they were.
    m_bWriting.store(false);
    UpdateShow();
    m_mapButton[enBtnWrite]->blockSignals(false);
}

void CWriteCaliDataDialog::ShowFailIcons()
{
    for (int t = 0; t < kTabCount; ++t) {
        int failed = 0;
        for (const SCaliRowInfo& row : m_mapRows.value(t)) {
            if (row.iStatus == CCaliDataListView::enFailed)
                ++failed;
        }
        if (failed == 0)
            continue;
        QLabel* icon = m_mapFailIcon[t];
        // The count is passed to tr() for %n, so a translation can choose its plural form by it.
        icon->setToolTip(m_bModule ? tr("Failed to write calibration data to %n module(s)", nullptr, failed)
                                   : tr("Failed to write calibration data to %n cabinet(s)", nullptr, failed));
        icon->show();
    }
}

void CWriteCaliDataDialog::done(int result)
{
    // Refuses accept, reject and the Escape key while busy; closeEvent does the same for the
    // window's close request.
    if (Busy())
        return;
    CCustomDialog::done(result);
}

void CWriteCaliDataDialog::closeEvent(QCloseEvent* event)
{
    if (Busy()) {
        event->ignore();
        return;
    }
    CCustomDialog::closeEvent(event);
}

void CWriteCaliDataDialog::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    // A dialog can be shown more than once, for instance after being hidden, so the second flag
    // limits the read to the first time.
    if (m_bOpening && !m_bOpeningStarted)
        StartOpeningRead();
}

void CWriteCaliDataDialog::StartOpeningRead()
{
    m_bOpeningStarted = true;
    const EProgressType type = m_bChroma ? enProgressWriteChromaCali : enProgressWriteBrightCali;
    m_pProgressBar->SetDialogType(type);
    m_pProgressBar->SetTipText(tqcali::OpeningReadTip());
    // Rows checked meanwhile would be replaced by the rows read.
    m_pListView->setEnabled(false);
    // Set before the task starts, so that the destructor waits for this read as it does for a
    // write.
    m_bRunActive.store(true);
    tqpool::Start([this, type]() {
        // The result is queued to the GUI thread while the dialog is still held by the flag;
        // clearing the flag first would let the dialog go while it is emitting.
        emit OpeningReadEnded(tqcali::ReadCardsOnOpening(type));
        m_bRunActive.store(false);
    });
}

void CWriteCaliDataDialog::OnOpeningReadEnded(int chipType)
{
    m_nChipType = chipType;
    // The list needs the chip type before InitMenu, which rebuilds the low-brightness rows when it
    // chooses an option.
    m_pListView->SetChipType(m_nChipType);
    InitMenu();
    // The rows shown so far were built before the cards were read, so those of all tabs are built
    // again.
    for (int t = 0; t < kTabCount; ++t)
        RefreshTabRows(t);
    ShowTab(m_nCurTab);
    m_pProgressBar->SetTipText(QString());
    m_pListView->setEnabled(true);
    // Cleared before UpdateShow, which keeps the write button disabled as long as it is set.
    m_bOpening = false;
    UpdateShow();
}
