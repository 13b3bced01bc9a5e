/*
 * Shows the modules of one receiving card as a grid of S/N cells, lets the texts be typed, scanned
 * or filled in, and writes them back. UpdateModules and SaveModules each give m_pTask a job that
 * talks to the card and returns a closure, ShowRead or ShowWrite, that updates the widgets.
 * ShowRead rebuilds m_mapModules, SwitchViews lays the cells out, and DealScanMode puts the cursor
 * on the order's first module. A scanned code arrives as key releases ended by Return and goes
 * into the cursor's cell, after which MoveByMode advances the cursor.
 */
#include "TQModuleDialog/RWModuleUIDDialog.h"

#include "module/ModuleGrid.h"
#include "module/ModuleTask.h"
#include "module/ModuleUIDWidget.h"
#include "module/ScanIconStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/MessageBox.h"
#include "TQCustomControl/TextFit.h"
#include "TQCustomControl/PureImageBtn.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "tqcommon/Clock.h"
#include "tqcommon/DevicesDataDefine.h"

using tqmodule::EPlace;
using tqmodule::GridPos;

// One buffer for the class, not one per dialog: characters gather here across key releases until a
// Return takes them.
QString CRWModuleUIDDialog::s_strKeyBuffer;

namespace {

// The card gets this long before each read of its modules' S/Ns.
constexpr int kBeforeReadMs = 100;
constexpr int kCellSpacing = 12;
// A scan order's text id is its mode plus this value: mode 0 has id 3, mode 15 has id 18. The menu
// actions carry the mode, so each use of GetTextByID or GetScanIcon has to add it.
constexpr int kFirstScanTextId = 3;

// Indexed by scan mode, in the same order as ids 3 to 18 of GetTextByID. The groups of four
// matter: 0-3 run by columns, 4-7 by rows, 8-11 snake along columns and 12-15 snake along rows,
// and MoveByMode picks its mover by these bounds.
const char* const kScanIconFiles[CRWModuleUIDDialog::kScanModeCount] = {
    "TTB_LTR_Column", "TTB_RTL_Column", "BTT_LTR_Column", "BTT_RTL_Column",
    "LTR_TTB_Row",    "RTL_TTB_Row",    "LTR_BTT_Row",    "RTL_BTT_Row",
    "TTB_LTR_Snake",  "TTB_RTL_Snake",  "BTT_LTR_Snake",  "BTT_RTL_Snake",
    "LTR_TTB_Snake",  "RTL_TTB_Snake",  "LTR_BTT_Snake",  "RTL_BTT_Snake",
};

// Both the text first shown in a cell and the read-back compared after a save pass through this
// conversion, so the two are built alike.
QString ModuleText(const SPModuleInfo& module)
{
    return QString::fromStdString(module.id);
}

} // namespace

// The order of the calls matters: the layout and the connections use the widgets made by
// InitWidgets, and UpdateModules disables some of them at once. The grid is empty until that first
// read ends in ShowRead.
CRWModuleUIDDialog::CRWModuleUIDDialog(QWidget* parent, int portIndex, int rcvIndex)
    : CCustomDialog(parent, tr("Read/Write module S/N"), true),
      m_nPortIndex(portIndex),
      m_nRcvIndex(rcvIndex),
      m_pTask(std::make_unique<tqmodule::CModuleTask>())
{
    setFocusPolicy(Qt::NoFocus);
    m_pBtnClose->show();
    m_pBtnMax->show();
    InitWidgets();
    InitLayout();
    InitConnections();
    setMinimumSize(530, 240);
    resize(InitialSize());
    UpdateModules();
}

// The wait comes first because the running job holds this dialog's pointer; the cells go only
// after it has ended.
CRWModuleUIDDialog::~CRWModuleUIDDialog()
{
    m_pTask->Wait();
    DeleteCells();
}

// One id space serves the view menu (0 and 1), the scan orders (3 to 18) and the buttons (the
// enBtn values). An id outside these, such as 2, gives an empty string.
QString CRWModuleUIDDialog::GetTextByID(int id) const
{
    switch (id) {
    case 0:
        return tr("View from front");
    case 1:
        return tr("View from back");
    case 3:
        return tr("TTB LTR column topology");
    case 4:
        return tr("TTB RTL column topology");
    case 5:
        return tr("BTT LTR column topology");
    case 6:
        return tr("BTT RTL column topology");
    case 7:
        return tr("LTR TTB row topology");
    case 8:
        return tr("RTL TTB row topology");
    case 9:
        return tr("LTR BTT row topology");
    case 10:
        return tr("RTL BTT row topology");
    case 11:
        return tr("TTB LTR snake topology");
    case 12:
        return tr("TTB RTL snake topology");
    case 13:
        return tr("BTT LTR snake topology");
    case 14:
        return tr("BTT RTL snake topology");
    case 15:
        return tr("LTR TTB snake topology");
    case 16:
        return tr("RTL TTB snake topology");
    case 17:
        return tr("LTR BTT snake topology");
    case 18:
        return tr("RTL BTT snake topology");
    case enBtnPopulate:
        return tr("Auto-populate");
    case enBtnReread:
        return tr("Reread");
    case enBtnSave:
        return tr("Save");
    default:
        return QString();
    }
}

// Takes a text id, not a mode: id 12 is mode 9 and gives the TTB_RTL_Snake picture. Ids outside
// the sixteen orders give an empty icon, which keeps the table from being read out of bounds.
QIcon CRWModuleUIDDialog::GetScanIcon(int id)
{
    const int mode = id - kFirstScanTextId;
    if (mode < 0 || mode >= kScanModeCount)
        return QIcon();
    return QIcon(QStringLiteral(":/image/control/scanMode/%1.svg").arg(QLatin1String(kScanIconFiles[mode])));
}

void CRWModuleUIDDialog::InitWidgets()
{
    m_pViewCombox = new CDropDownCombox(this);
    m_pViewCombox->setFixedSize(120, 28);
    // The menus belong to the dialog: a drop-down must outlive its menu.
    auto* viewMenu = new QMenu(this);
    for (int id = 0; id < 2; ++id)
        viewMenu->addAction(GetTextByID(id))->setData(id);
    // The view last chosen is taken from the preferences; without a preference object the front
    // view is selected.
    const bool back = g_pPreferenceControl && g_pPreferenceControl->GetShowBackView();
    m_pViewCombox->SetMenu(viewMenu, back ? 1 : 0, false);

    m_pScanLabel = new QLabel(this);

    m_pScanCombox = new CDropDownCombox(this);
    m_pScanCombox->setFixedSize(236, 28);
    auto* scanMenu = new QMenu(this);
    // QWidget::setStyle does not take ownership of a style, so the menu is made its parent and
    // deletes it.
    auto* style = new CustomIconStyle();
    style->setParent(scanMenu);
    scanMenu->setStyle(style);
    for (int id = kFirstScanTextId; id < kFirstScanTextId + kScanModeCount; ++id) {
        // The action data is the mode, 0 to 15, which ScanMode reads back. Separators follow modes
        // 3, 7 and 11, one after each group of four except the last.
        scanMenu->addAction(GetScanIcon(id), GetTextByID(id))->setData(id - kFirstScanTextId);
        if (id == 6 || id == 10 || id == 14)
            scanMenu->addSeparator();
    }
    // A stored mode outside 0 to 15 falls back to 0. One separator precedes every further group of
    // four, so the menu position is mode + mode / 4: mode 5 stands at position 6 and mode 9 at
    // position 11.
    int mode = g_pPreferenceControl ? g_pPreferenceControl->GetMoveMode() : 0;
    if (mode < 0 || mode >= kScanModeCount)
        mode = 0;
    // The separators take positions too.
    m_pScanCombox->SetMenu(scanMenu, mode + mode / 4, false);
    m_pScanCombox->setIconSize(QSize(CustomIconStyle::kIconSize, CustomIconStyle::kIconSize));
    m_pScanCombox->setIcon(GetScanIcon(mode + kFirstScanTextId));

    m_pModuleArea = new QWidget(this);
    m_pModuleArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pScrollArea = new QScrollArea(this);
    // The area follows the width and height of the viewport and scrolls only when the cells need
    // more room than that.
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setAlignment(Qt::AlignTop);
    m_pScrollArea->setWidget(m_pModuleArea);

    for (int id : {int(enBtnPopulate), int(enBtnReread), int(enBtnSave)}) {
        auto* button = new QPushButton(this);
        button->setFixedSize(98, 24);
        // Return ends a scanned code; it never presses a button.
        button->setAutoDefault(false);
        m_mapButtons.insert(id, button);
    }
    m_mapButtons.value(enBtnPopulate)->setToolTip(tr("Auto-populate S/N"));
    m_mapButtons.value(enBtnReread)->setToolTip(tr("Reread module S/N"));
    m_mapButtons.value(enBtnSave)->setToolTip(tr("Save S/N"));
    m_mapButtons.value(enBtnSave)->setEnabled(false);
    // The buttons and the scan label are created without text and get it here, so this has to come
    // after all the widgets and both menus exist.
    SetText();
}

void CRWModuleUIDDialog::InitLayout()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(18, 48, 18, 24);
    main->setSpacing(0);
    auto* top = new QHBoxLayout();
    top->addWidget(m_pScanLabel);
    top->addWidget(m_pScanCombox);
    top->addStretch();
    top->addWidget(m_pViewCombox);
    main->addLayout(top);
    main->addSpacing(12);
    main->addWidget(m_pScrollArea);
    main->addSpacing(16);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    for (int id : {int(enBtnPopulate), int(enBtnReread), int(enBtnSave)}) {
        buttons->addSpacing(12);
        buttons->addWidget(m_mapButtons.value(id));
    }
    main->addLayout(buttons);
}

// Connected after InitWidgets has set the stored view and order, so those first selections cannot
// reach the handlers below. The read that the constructor starts applies them through SwitchViews.
void CRWModuleUIDDialog::InitConnections()
{
    connect(m_pViewCombox, &CDropDownCombox::SelectChanged, this, [this]() {
        if (g_pPreferenceControl)
            g_pPreferenceControl->SetShowBackView(IsBackView());
        SwitchViews();
    });
    // The drop-down's picture is set again by hand for the new order. DealScanMode then moves the
    // cursor to the order's first module, so changing the order restarts the scan.
    connect(m_pScanCombox, &CDropDownCombox::SelectChanged, this, [this]() {
        const int mode = ScanMode();
        m_pScanCombox->setIconSize(QSize(CustomIconStyle::kIconSize, CustomIconStyle::kIconSize));
        m_pScanCombox->setIcon(GetScanIcon(mode + kFirstScanTextId));
        DealScanMode(mode);
        if (g_pPreferenceControl)
            g_pPreferenceControl->SetMoveMode(mode);
    });
    // The read disables Save when it is over.
    connect(m_mapButtons.value(enBtnReread), &QPushButton::clicked, this, [this]() { UpdateModules(); });
    connect(m_mapButtons.value(enBtnSave), &QPushButton::clicked, this, [this]() { SaveModules(); });
    connect(m_mapButtons.value(enBtnPopulate), &QPushButton::clicked, this, [this]() { Populate(); });
}

// Sets each text anew from its id, so it can be called again after the widgets are built. The menu
// actions are relabelled in place and keep their data, which leaves the selection as it was.
void CRWModuleUIDDialog::SetText()
{
    SetTitle(tr("Read/Write module S/N"));
    if (m_pScanLabel)
        m_pScanLabel->setText(tr("Scan order: "));
    for (auto it = m_mapButtons.cbegin(); it != m_mapButtons.cend(); ++it)
        it.value()->setText(GetTextByID(it.key()));
    if (m_pViewCombox && m_pViewCombox->menu()) {
        for (QAction* action : m_pViewCombox->menu()->actions())
            action->setText(GetTextByID(action->data().toInt()));
        tqlook::FitDropDown(m_pViewCombox, {GetTextByID(0), GetTextByID(1)});
        m_pViewCombox->setText(GetTextByID(m_pViewCombox->GetCurSelData().toInt()));
    }
    if (m_pScanCombox && m_pScanCombox->menu()) {
        for (QAction* action : m_pScanCombox->menu()->actions()) {
            // A separator carries no data, which would read as 0 and give it the text of the first
            // order.
            if (!action->isSeparator())
                action->setText(GetTextByID(action->data().toInt() + kFirstScanTextId));
        }
        m_pScanCombox->setText(GetTextByID(ScanMode() + kFirstScanTextId));
    }
}

// QVariant::toInt gives 0 for missing data, and a value outside the table also becomes 0, so
// callers may index by the result without a check.
int CRWModuleUIDDialog::ScanMode() const
{
    const int mode = m_pScanCombox->GetCurSelData().toInt();
    return mode >= 0 && mode < kScanModeCount ? mode : 0;
}

bool CRWModuleUIDDialog::IsBackView() const
{
    return m_pViewCombox->GetCurSelData().toInt() == 1;
}

// Starts a fresh read of the card unless a job is already running. The controls stay disabled from
// here until ShowRead, which also throws away the texts typed so far because it rebuilds the
// cells.
void CRWModuleUIDDialog::UpdateModules()
{
    if (IsBusy())
        return;
    m_bUpdating = true;
    SetBusy(true);
    const int port = m_nPortIndex;
    const int card = m_nRcvIndex;
    // The job works on copies of the two indices and touches no widget; the widget work is left to
    // the closure it returns.
    m_pTask->Start([this, port, card]() -> tqmodule::CModuleTask::Done {
        tq::SleepMs(kBeforeReadMs);
        SReceiverStatus status;
        if (g_pReceiverControl) {
            // The S/Ns are read from the card first, and the status fetched next is expected to
            // hold them. When the fetch fails, an empty status is passed on, and ShowRead then
            // makes no cell for a valid module.
            g_pReceiverControl->ReadModuleUIDs(port, card);
            if (!g_pReceiverControl->GetRcvInfo(port, card, status))
                status = SReceiverStatus();
        }
        return [this, status]() { ShowRead(status); };
    });
}

void CRWModuleUIDDialog::ConnectCell(CModuleUIDWidget* cell)
{
    connect(cell, &CModuleUIDWidget::UIDChanged, this, &CRWModuleUIDDialog::UIDChanged);
    connect(cell, &CModuleUIDWidget::FocusChange, this, [this](QPair<int, int> pos) { CellPressed(pos); });
}

// Rebuilds the grid from the card's status: a cell for each valid module, then placeholders for
// the rest of the rectangle. After that, each position from (0, 0) to (m_nMaxRow, m_nMaxCol) has a
// cell, which the movers rely on.
void CRWModuleUIDDialog::ShowRead(const SReceiverStatus& card)
{
    DeleteCells();
    m_mapOriginUID.clear();
    for (const auto& entry : card.moduleInfos) {
        const SPModuleInfo& module = entry.second;
        GridPos pos;
        if (tqmodule::PlaceOf(module, pos) != EPlace::InGrid)
            continue;
        // The extents are raised before the validity check, so a module that is not valid still
        // widens the grid and gets a placeholder. They are only raised here, never lowered by a
        // later read.
        m_nMaxRow = qMax(m_nMaxRow, pos.first);
        m_nMaxCol = qMax(m_nMaxCol, pos.second);
        // When two valid modules give the same position, the first one met keeps it and the other
        // is left out.
        if (!module.bValid || m_mapModules.contains(pos))
            continue;
        auto* cell = new CModuleUIDWidget(m_pModuleArea, true);
        m_mapModules.insert(pos, cell);
        cell->SetModuleIndex({module.jxIndex, module.inIndex});
        cell->SetPos(pos);
        // The text is set before ConnectCell, so filling the cells cannot reach UIDChanged while
        // the grid is half built.
        cell->SetUID(ModuleText(module));
        m_mapOriginUID.insert(pos, ModuleText(module));
        ConnectCell(cell);
    }
    for (int r = 0; r <= m_nMaxRow; ++r) {
        for (int c = 0; c <= m_nMaxCol; ++c) {
            if (m_mapModules.contains({r, c}))
                continue;
            auto* cell = new CModuleUIDWidget(m_pModuleArea, false);
            cell->SetPos({r, c});
            m_mapModules.insert({r, c}, cell);
            ConnectCell(cell);
        }
    }
    // Only the first read fits the dialog to its grid; a reread keeps the size the user has given
    // it.
    if (!m_bSized) {
        m_bSized = true;
        resize(InitialSize());
        // Grown while shown: still wholly on the screen.
        if (isVisible())
            KeepOnScreen();
    }
    m_bUpdating = false;
    SetBusy(false);
    // SetBusy(false) leaves Save alone, so it is set here: the texts now equal those just read and
    // there is nothing to save.
    m_mapButtons.value(enBtnSave)->setEnabled(false);
    SwitchViews();
}

// The map must be emptied along with the deletion, since the movers and the loops over the grid
// use its pointers. QLayout drops a deleted widget by itself.
void CRWModuleUIDDialog::DeleteCells()
{
    for (CModuleUIDWidget* cell : qAsConst(m_mapModules))
        delete cell;
    m_mapModules.clear();
}

// True when at least one real module is shown. ApplyEnabling offers Populate, Reread and the view
// only then.
bool CRWModuleUIDDialog::HasValidCell() const
{
    for (const CModuleUIDWidget* cell : m_mapModules) {
        if (cell->IsEnable())
            return true;
    }
    return false;
}

// Lays the existing cells out again without making new ones, so typed texts survive a change of
// view. A widget can hold only one layout, so the old one is deleted first; that does not delete
// the cells. In the back view the columns are mirrored: with m_nMaxCol 3, column 0 is placed at 3
// and column 2 at 1. The map keys stay the same in both views.
void CRWModuleUIDDialog::SwitchViews()
{
    delete m_pModuleArea->layout();
    auto* grid = new QGridLayout(m_pModuleArea);
    grid->setSpacing(kCellSpacing);
    grid->setContentsMargins(0, 0, 0, 0);
    const bool back = IsBackView();
    for (int r = 0; r <= m_nMaxRow; ++r) {
        for (int c = 0; c <= m_nMaxCol; ++c) {
            if (CModuleUIDWidget* cell = m_mapModules.value({r, c}))
                grid->addWidget(cell, r, back ? m_nMaxCol - c : c, 1, 1, Qt::AlignCenter);
        }
    }
    // The start cell depends on the view, so the cursor is placed again; this also sets the focus.
    DealScanMode(ScanMode());
}

// Moves the cursor only to a position that has a cell. As ShowRead fills the whole rectangle, a
// refusal means the step would leave the grid, and the cursor then stays where it was.
bool CRWModuleUIDDialog::StepTo(int row, int column)
{
    if (!m_mapModules.contains({row, column}))
        return false;
    m_nCurRow = row;
    m_nCurCol = column;
    return true;
}

// Each mover steps until the cursor stands on a valid module's cell, or
// stops where the next step would leave the grid. The bound only guards
// against a grid whose steps never end.
void CRWModuleUIDDialog::MoveColumnOrder()
{
    // Facing turns the column step for the view, so that the walk follows the columns as they are
    // seen. At the last row of a column the walk jumps to the first row of the next: with
    // m_nMaxRow 2 and both steps 1, (2, 0) goes to (0, 1). From the last column the step fails and
    // the cursor stays.
    const int h = Facing();
    const int endRow = m_nRowStep > 0 ? m_nMaxRow : 0;
    const int startRow = m_nRowStep > 0 ? 0 : m_nMaxRow;
    for (int steps = 0; steps <= m_mapModules.size() + 2; ++steps) {
        const bool ok = m_nCurRow == endRow ? StepTo(startRow, m_nCurCol + h * m_nColStep)
                                            : StepTo(m_nCurRow + m_nRowStep, m_nCurCol);
        if (!ok || m_mapModules.value({m_nCurRow, m_nCurCol})->IsEnable())
            return;
    }
}

void CRWModuleUIDDialog::MoveRowOrder()
{
    const int h = Facing();
    // The sign of the turned step tells which end of the row is reached last. With m_nMaxCol 3, a
    // step of 1 ends at 3 and restarts at 0; a step of -1 ends at 0 and restarts at 3.
    const int endCol = h * m_nColStep > 0 ? m_nMaxCol : 0;
    const int startCol = h * m_nColStep > 0 ? 0 : m_nMaxCol;
    for (int steps = 0; steps <= m_mapModules.size() + 2; ++steps) {
        const bool ok = m_nCurCol == endCol ? StepTo(m_nCurRow + m_nRowStep, startCol)
                                            : StepTo(m_nCurRow, m_nCurCol + h * m_nColStep);
        if (!ok || m_mapModules.value({m_nCurRow, m_nCurCol})->IsEnable())
            return;
    }
}

void CRWModuleUIDDialog::MoveColumnSnakeOrder()
{
    // At the end of a column the walk steps sideways in the same row and turns round. With three
    // rows going down it visits (0, 0), (1, 0), (2, 0), then (2, 1), (1, 1), (0, 1), then (0, 2).
    const int h = Facing();
    for (int steps = 0; steps <= m_mapModules.size() + 2; ++steps) {
        bool ok = false;
        if (m_bColumnDown) {
            if (m_nCurRow == m_nMaxRow) {
                ok = StepTo(m_nCurRow, m_nCurCol + h * m_nColStep);
                // The direction is turned only after the sideways step has worked, so a refused
                // step at the edge of the grid leaves the cursor and the direction in agreement.
                if (ok)
                    m_bColumnDown = false;
            } else {
                ok = StepTo(m_nCurRow + m_nRowStep, m_nCurCol);
            }
        } else {
            if (m_nCurRow == 0) {
                ok = StepTo(m_nCurRow, m_nCurCol + h * m_nColStep);
                if (ok)
                    m_bColumnDown = true;
            } else {
                // Going up subtracts the row step, so the step must be 1 in both directions;
                // DealScanMode sets it so for the orders that begin upwards.
                ok = StepTo(m_nCurRow - m_nRowStep, m_nCurCol);
            }
        }
        if (!ok || m_mapModules.value({m_nCurRow, m_nCurCol})->IsEnable())
            return;
    }
}

void CRWModuleUIDDialog::MoveRowSnakeOrder()
{
    const int h = Facing();
    // The row's ends as seen: the back view mirrors the columns.
    const int rightEnd = h > 0 ? m_nMaxCol : 0;
    // The row snake turns at these ends and moves on by m_nRowStep, which may be -1 for the orders
    // that begin at the bottom. The column step, by contrast, must be 1, because going backward
    // subtracts it.
    const int leftEnd = h > 0 ? 0 : m_nMaxCol;
    for (int steps = 0; steps <= m_mapModules.size() + 2; ++steps) {
        bool ok = false;
        if (m_bRowForward) {
            if (m_nCurCol == rightEnd) {
                ok = StepTo(m_nCurRow + m_nRowStep, m_nCurCol);
                if (ok)
                    m_bRowForward = false;
            } else {
                ok = StepTo(m_nCurRow, m_nCurCol + h * m_nColStep);
            }
        } else {
            if (m_nCurCol == leftEnd) {
                ok = StepTo(m_nCurRow + m_nRowStep, m_nCurCol);
                if (ok)
                    m_bRowForward = true;
            } else {
                ok = StepTo(m_nCurRow, m_nCurCol - h * m_nColStep);
            }
        }
        if (!ok || m_mapModules.value({m_nCurRow, m_nCurCol})->IsEnable())
            return;
    }
}

// Puts the cursor on the first valid module of the order and prepares the steps for the movers. It
// starts one step before the first cell and lets a plain mover make that step, so placeholders at
// the start are skipped by the same code as later ones.
void CRWModuleUIDDialog::DealScanMode(int mode)
{
    if (mode < 0 || mode >= kScanModeCount)
        return;
    const bool back = IsBackView();
    // A snake begins in the same corner as the plain order eight below it: mode 13 uses the start
    // of mode 5.
    const int kind = mode % 8;
    // Steps and a start just outside the grid, by the table of orders.
    const int rowSteps[8] = {1, 1, -1, -1, 1, 1, -1, -1};
    const int colSteps[8] = {1, -1, 1, -1, 1, -1, 1, -1};
    m_nRowStep = rowSteps[kind];
    m_nColStep = colSteps[kind];
    const int left = -1;
    const int right = m_nMaxCol + 1;
    switch (kind) {
    case 0:
        // The column orders start at the last row of an imaginary column beside the grid. In the
        // front view mode 0 begins at (m_nMaxRow, -1), and its first step wraps to (0, 0).
        m_nCurRow = m_nMaxRow;
        m_nCurCol = back ? right : left;
        break;
    case 1:
        m_nCurRow = m_nMaxRow;
        m_nCurCol = back ? left : right;
        break;
    case 2:
        m_nCurRow = 0;
        m_nCurCol = back ? right : left;
        break;
    case 3:
        m_nCurRow = 0;
        m_nCurCol = back ? left : right;
        break;
    case 4:
        // The row orders start at the last column of an imaginary row above or below the grid. In
        // the front view mode 4 begins at (-1, m_nMaxCol), and its first step wraps to (0, 0).
        m_nCurRow = -1;
        m_nCurCol = back ? 0 : m_nMaxCol;
        break;
    case 5:
        m_nCurRow = -1;
        m_nCurCol = back ? m_nMaxCol : 0;
        break;
    case 6:
        m_nCurRow = m_nMaxRow + 1;
        m_nCurCol = back ? 0 : m_nMaxCol;
        break;
    default:
        m_nCurRow = m_nMaxRow + 1;
        m_nCurCol = back ? m_nMaxCol : 0;
        break;
    }
    // The snakes also use the plain movers for this first step. Their own movers are used only
    // from MoveByMode, once the direction flag is set below.
    const bool columnAxis = mode < 4 || (mode >= 8 && mode < 12);
    if (columnAxis)
        MoveColumnOrder();
    else
        MoveRowOrder();
    switch (mode) {
    case 8:
    case 9:
        m_bColumnDown = true;
        break;
    case 10:
    case 11:
        m_bColumnDown = false;
        // The start needed a row step of -1, but the column snake subtracts the step when going
        // up; left at -1, it would go down.
        m_nRowStep = 1;
        break;
    case 12:
    case 14:
        m_bRowForward = true;
        break;
    case 13:
    case 15:
        m_bRowForward = false;
        // Likewise for the columns: the row snake subtracts the column step when going backward,
        // so the -1 used for the start becomes 1.
        m_nColStep = 1;
        break;
    default:
        break;
    }
    FocusCursorCell();
}

// Sets a snake's direction back to the one its order begins with and leaves the steps as
// DealScanMode set them. Plain orders have no direction flag and change nothing.
void CRWModuleUIDDialog::SetMoveDirection(int mode)
{
    switch (mode) {
    case 8:
    case 9:
        m_bColumnDown = true;
        break;
    case 10:
    case 11:
        m_bColumnDown = false;
        break;
    case 12:
    case 14:
        m_bRowForward = true;
        break;
    case 13:
    case 15:
        m_bRowForward = false;
        break;
    default:
        break;
    }
}

// Advances by one valid module in the chosen order. The plain movers use the steps alone; the
// snakes also read and turn their direction flag, so DealScanMode must have run for the same mode.
void CRWModuleUIDDialog::MoveByMode()
{
    const int mode = ScanMode();
    if (mode < 4)
        MoveColumnOrder();
    else if (mode < 8)
        MoveRowOrder();
    else if (mode < 12)
        MoveColumnSnakeOrder();
    else
        MoveRowSnakeOrder();
}

void CRWModuleUIDDialog::FocusCursorCell()
{
    if (CModuleUIDWidget* cell = m_mapModules.value({m_nCurRow, m_nCurCol}))
        cell->setFocus(Qt::OtherFocusReason);
}

// Scanning goes on from the cell the user chose. A snake takes its first direction again there: in
// mode 8 the walk goes down from that cell, whichever column it is in.
void CRWModuleUIDDialog::CellPressed(QPair<int, int> pos)
{
    m_nCurRow = pos.first;
    m_nCurCol = pos.second;
    SetMoveDirection(ScanMode());
}

void CRWModuleUIDDialog::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return) {
        // Every Return ends a code, committed or not: a code too long to
        // commit must not keep the scanner from the next one.
        const QString code = s_strKeyBuffer;
        // Cleared before any check, so that each way out below leaves the buffer empty for the
        // next code.
        s_strKeyBuffer.clear();
        if (code.isEmpty() || !CModuleUIDWidget::IsValidUID(code))
            return;
        CModuleUIDWidget* cell = m_mapModules.value({m_nCurRow, m_nCurCol});
        // A placeholder takes no code.
        if (!cell || !cell->IsEnable())
            return;
        cell->SetUID(code);
        // The cell gives up the focus before the cursor moves on. When the last module has been
        // filled the cursor cannot move, and FocusCursorCell returns the focus to the same cell.
        cell->clearFocus();
        MoveByMode();
        FocusCursorCell();
        CCustomDialog::keyReleaseEvent(event);
        return;
    }
    // These keys are left to normal handling and take nothing out of the collected code.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        CCustomDialog::keyReleaseEvent(event);
        return;
    }
    const QString text = event->text();
    // Only letters and digits are collected, never past what a commit
    // could take plus one (the code is then refused at its Return).
    if (CModuleUIDWidget::IsValidUID(text) && s_strKeyBuffer.size() <= CModuleUIDWidget::kMaxLength)
        s_strKeyBuffer += text;
    CCustomDialog::keyReleaseEvent(event);
}

// Save is offered only when some text differs from the one read and no valid cell is empty. With
// "A1" and "B2" read, changing "B2" to "B3" enables it, while clearing "B2" does not.
void CRWModuleUIDDialog::UIDChanged()
{
    bool changed = false;
    bool complete = true;
    for (int r = 0; r <= m_nMaxRow; ++r) {
        for (int c = 0; c <= m_nMaxCol; ++c) {
            const CModuleUIDWidget* cell = m_mapModules.value({r, c});
            if (!cell)
                continue;
            const QString text = cell->GetUID();
            // An empty text is not counted as a change. A position without an original text counts
            // as changed as soon as it has one.
            if (!text.isEmpty() && (!m_mapOriginUID.contains({r, c}) || m_mapOriginUID.value({r, c}) != text))
                changed = true;
            if (cell->IsEnable() && text.isEmpty())
                complete = false;
        }
    }
    m_mapButtons.value(enBtnSave)->setEnabled(changed && complete && !IsBusy());
}

// Fills only the empty valid cells, row by row, with the lowest free "test" numbers. With "test2"
// already present and two cells empty, they get "test1" and "test3".
void CRWModuleUIDDialog::Populate()
{
    QSet<QString> taken;
    for (const CModuleUIDWidget* cell : qAsConst(m_mapModules)) {
        if (cell->IsEnable() && !cell->GetUID().isEmpty())
            taken.insert(cell->GetUID());
    }
    int next = 1;
    for (int r = 0; r <= m_nMaxRow; ++r) {
        for (int c = 0; c <= m_nMaxCol; ++c) {
            CModuleUIDWidget* cell = m_mapModules.value({r, c});
            if (!cell || !cell->IsEnable() || !cell->GetUID().isEmpty())
                continue;
            int k = next;
            while (taken.contains(QStringLiteral("test%1").arg(k)))
                ++k;
            const QString name = QStringLiteral("test%1").arg(k);
            cell->SetUID(name);
            taken.insert(name);
            // Numbers up to k are known to be taken, so the search for the next cell need not
            // begin at 1 again.
            next = k + 1;
        }
    }
}

// Checks the texts for repeats, then writes, detects the card and reads it back in one job.
// Success is judged by what the card reports afterwards, not by the write calls alone.
void CRWModuleUIDDialog::SaveModules()
{
    if (IsBusy())
        return;
    // Repeated S/Ns (compared exactly) are refused before anything is written.
    QSet<QString> seen;
    for (int r = 0; r <= m_nMaxRow; ++r) {
        for (int c = 0; c <= m_nMaxCol; ++c) {
            const CModuleUIDWidget* cell = m_mapModules.value({r, c});
            if (!cell || !cell->IsEnable())
                continue;
            if (!seen.contains(cell->GetUID())) {
                seen.insert(cell->GetUID());
                continue;
            }
            // The status is fetched only for the serial number in the message; if that fails, the
            // message is shown with what the status holds.
            SReceiverStatus status;
            if (g_pReceiverControl)
                g_pReceiverControl->GetRcvInfo(m_nPortIndex, m_nRcvIndex, status);
            CMessageBox::critical(
                this, tr("Write module S/N"),
                tr("Fail to write module S/N to cabinet %1 due to repeated S/N.")
                    .arg(QString::fromStdString(status.sSerialNum)),
                CMB_Ok, CMB_Ok);
            // The repeated texts are dropped: the reread builds the cells again from what the card
            // holds.
            UpdateModules();
            m_mapButtons.value(enBtnSave)->setEnabled(false);
            return;
        }
    }

    // What the task needs of the cells, taken before it starts; the texts
    // as bytes of their own, shared with no cell.
    QMap<GridPos, std::string> texts;
    // Keyed by grid position like texts. The job passes it to each walk over the modules, so
    // writing and checking consider the same cells.
    QMap<GridPos, QPair<int, int>> indices;
    for (auto it = m_mapModules.cbegin(); it != m_mapModules.cend(); ++it) {
        if (!it.value()->IsEnable())
            continue;
        texts.insert(it.key(), it.value()->GetUID().toStdString());
        indices.insert(it.key(), it.value()->GetModuleIndex());
    }
    // Read before SetBusy disables the button, because ShowWrite gives this state back when the
    // save fails.
    m_bSaveBeforeWrite = m_mapButtons.value(enBtnSave)->isEnabled();
    m_bWriting = true;
    SetBusy(true);
    const int port = m_nPortIndex;
    const int card = m_nRcvIndex;
    m_pTask->Start([=]() -> tqmodule::CModuleTask::Done {
        IReceiverControl* receivers = g_pReceiverControl;
        IRcvOperationControl* operations = g_pRcvOpControl;
        SReceiverStatus status;
        if (receivers && !receivers->GetRcvInfo(port, card, status))
            status = SReceiverStatus();
        // Stays true when no module is walked, which is why the check for success also asks for at
        // least one shown module.
        bool written = true;
        tqmodule::ForEachShownModule(status, indices, [&](const SPModuleInfo&, const GridPos& pos) {
            const QPair<int, int> index = indices.value(pos);
            const QString text = QString::fromStdString(texts.value(pos));
            written = operations && operations->WriteModuleUID(port, card, index.first, index.second, text);
            return written;
        });
        // A card that does not answer its detection keeps the record it had:
        // what its modules then show is not what they hold. Its modules are
        // not read back either: the save fails as unanswered whatever they
        // would give, and each read would wait out its own time-out.
        const bool detected = operations && operations->DetectOneReceiver(port, card);
        SReceiverStatus after;
        bool answered = false;
        int read = 0;
        if (receivers && detected) {
            read = receivers->ReadModuleUIDs(port, card);
            // A failed read gives a negative count and is treated as no answer. The status is then
            // emptied so that no earlier record can pass for a read-back.
            answered = detected && receivers->GetRcvInfo(port, card, after) && read >= 0;
            if (!answered)
                after = SReceiverStatus();
        }
        // The cells written to, and those whose module the card, read back,
        // holds with the S/N typed.
        QSet<GridPos> sent;
        tqmodule::ForEachShownModule(status, indices, [&](const SPModuleInfo&, const GridPos& pos) {
            sent.insert(pos);
            return true;
        });
        // Only positions in sent are entered here, so holding is never larger than sent. That
        // keeps the upper bound of std::clamp below from being negative.
        QSet<GridPos> holding;
        int present = 0;
        tqmodule::ForEachShownModule(after, indices, [&](const SPModuleInfo& module, const GridPos& pos) {
            if (!sent.contains(pos))
                return true;
            ++present;
            if (ModuleText(module) == QString::fromStdString(texts.value(pos)))
                holding.insert(pos);
            return true;
        });
        const int shown = sent.size();
        const int held = holding.size();
        // Every shown module must hold its text; an empty walk, with shown 0, is not a success.
        const bool passed = written && shown > 0 && held == shown;
        // A module the card still reports but whose read-back did not answer
        // holds what nobody knows: it is told apart from one read back with
        // another S/N (or no longer reported).
        const int unread = std::clamp(present - std::max(read, 0), 0, shown - held);
        // With 6 modules shown, 5 present, 4 read and 3 holding their text, unread is 1 and differ
        // is 2.
        const int differ = shown - held - unread;
        // The reason is built whatever the outcome, and ShowWrite uses it only on failure. The
        // last branch is reached when all the read-back texts match but a write reported failure,
        // or when no module was shown.
        QString reason;
        if (!answered)
            reason = tr("The cabinet does not answer.");
        else if (differ > 0 && unread > 0)
            reason = tr("%n module(s) of %1 do not hold the S/N typed.", nullptr, differ).arg(shown) +
                     QLatin1Char(' ') +
                     tr("%n module(s) of %1 do not answer the read-back.", nullptr, unread).arg(shown);
        else if (differ > 0)
            reason = tr("%n module(s) of %1 do not hold the S/N typed.", nullptr, differ).arg(shown);
        else if (unread > 0)
            reason = tr("%n module(s) of %1 do not answer the read-back.", nullptr, unread).arg(shown);
        else
            reason = tr("The S/N could not be sent to every module.");
        return [this, passed, reason]() { ShowWrite(passed, reason); };
    });
}

// The controls are released before the message box opens. After a failure Save returns to its
// former state, so the same texts can be sent again without retyping.
void CRWModuleUIDDialog::ShowWrite(bool passed, const QString& reason)
{
    m_bWriting = false;
    SetBusy(false);
    m_mapButtons.value(enBtnSave)->setEnabled(passed ? false : m_bSaveBeforeWrite);
    if (passed)
        CMessageBox::information(this, tr("Write module S/N"), tr("Successfully wrote module S/N."), CMB_Ok, CMB_Ok);
    else
        CMessageBox::critical(this, tr("Write module S/N"),
                              CMessageBox::WithReason(tr("Failed to write module S/N."), reason), CMB_Ok, CMB_Ok);
}

// Disabling covers every control and the cell area. Enabling goes through ApplyEnabling, which
// leaves Save to the caller because its state depends on how the job ended.
void CRWModuleUIDDialog::SetBusy(bool busy)
{
    if (!busy) {
        ApplyEnabling();
        return;
    }
    m_pViewCombox->setEnabled(false);
    m_pScanCombox->setEnabled(false);
    for (QPushButton* button : qAsConst(m_mapButtons))
        button->setEnabled(false);
    m_pModuleArea->setEnabled(false);
}

// The scan order can be chosen even when no valid module is shown; the other controls set here
// need at least one.
void CRWModuleUIDDialog::ApplyEnabling()
{
    m_pModuleArea->setEnabled(true);
    m_pScanCombox->setEnabled(true);
    const bool any = HasValidCell();
    m_mapButtons.value(enBtnPopulate)->setEnabled(any);
    m_mapButtons.value(enBtnReread)->setEnabled(any);
    m_pViewCombox->setEnabled(any);
}

// Computed from the largest row and column index, so one is added for the number of cells. Four or
// more rows give 4 * 92 + 156 = 524 pixels; one row gives 248. The minimum size set in the
// constructor still applies to the result.
QSize CRWModuleUIDDialog::InitialSize() const
{
    // At most four columns and four rows show without scrolling.
    const int c = qMin(m_nMaxCol, 3);
    const int r = qMin(m_nMaxRow, 3);
    const int width = (c + 1) * CModuleUIDWidget::kWidth + c * 14 + 36;
    const int height = (r + 1) * 92 + 156;
    return QSize(qMax(width, 500), qMax(height, 240));
}

// QDialog's accept and reject both end here, so refusing while a job runs keeps the dialog open
// until the job's closure has run.
void CRWModuleUIDDialog::done(int result)
{
    if (IsBusy())
        return;
    CCustomDialog::done(result);
}
