#include "TQModuleDialog/RWModuleCurrentGainDialog.h"

#include "module/ModuleCurrentGainWidget.h"
#include "module/ModuleGrid.h"
#include "module/ModuleTask.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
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

namespace {

// The modules get this long after each write of their own.
constexpr int kAfterModuleWriteMs = 300;
constexpr int kCellSpacingX = 8;
constexpr int kCellSpacingY = 12;

// Where the last current-gain dialog of this run was left (its centre);
// null before the first has closed. GUI thread only.
QPoint g_lastCentre;

SPModuleGain GainsOf(const CModuleCurrentGainWidget* cell)
{
    return SPModuleGain{cell->GetRGain(), cell->GetGGain(), cell->GetBGain(), cell->GetGlobalGain()};
}

void SetGains(CModuleCurrentGainWidget* cell, const SPModuleGain& gain)
{
    cell->SetRGain(gain.rGain);
    cell->SetGGain(gain.gGain);
    cell->SetBGain(gain.bGain);
    cell->SetGlobalGain(gain.globalGain);
}

// A translated log text as one paragraph (the source texts end in a line
// break, the catalogues' do not).
QString LogLine(QString text)
{
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

CRWModuleCurrentGainDialog::CRWModuleCurrentGainDialog(QWidget* parent, int portIndex, int rcvIndex)
    : CCustomDialog(parent, tr("Read/Write module current gain"), true),
      m_nPortIndex(portIndex),
      m_nRcvIndex(rcvIndex),
      m_pTask(std::make_unique<tqmodule::CModuleTask>())
{
    m_pBtnClose->show();
    m_pBtnMax->show();
    InitWidgets();
    InitLayout();
    InitConnections();
    // Sized for an empty grid until the first read tells the card's; the
    // empty grid's size is the one size below the usual minimum.
    const QSize empty = InitialSize();
    setMinimumSize(qMin(500, empty.width()), qMin(400, empty.height()));
    resize(empty);
    UpdateModules();
}

CRWModuleCurrentGainDialog::~CRWModuleCurrentGainDialog()
{
    // The task hands its results to this dialog: it ends first.
    m_pTask->Wait();
    DeleteCells();
}

QString CRWModuleCurrentGainDialog::GetTextByID(int id) const
{
    switch (id) {
    case 0:
        return tr("View from front");
    case 1:
        return tr("View from back");
    case enBtnReread:
        return tr("Reread");
    case enBtnWrite:
        return tr("Write");
    default:
        return QString();
    }
}

void CRWModuleCurrentGainDialog::InitWidgets()
{
    m_pSameGainCheck = new QCheckBox(this);
    m_pLogs = new QTextEdit(this);
    m_pLogs->setObjectName(QStringLiteral("Logs"));
    m_pLogs->setFocusPolicy(Qt::NoFocus);
    m_pLogs->setReadOnly(true);
    m_pLogs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pLogs->setMinimumHeight(160);

    m_pViewCombox = new CDropDownCombox(this);
    m_pViewCombox->setFixedSize(120, 28);
    // The menus belong to the dialog: a drop-down must outlive its menu.
    auto* menu = new QMenu(this);
    for (int id = 0; id < 2; ++id)
        menu->addAction(GetTextByID(id))->setData(id);
    const bool back = g_pPreferenceControl && g_pPreferenceControl->GetShowBackView();
    m_pViewCombox->SetMenu(menu, back ? 1 : 0, false);

    m_pModuleArea = new QWidget(this);
    m_pModuleArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setAlignment(Qt::AlignTop);
    m_pScrollArea->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_pScrollArea->setWidget(m_pModuleArea);

    for (int id : {int(enBtnReread), int(enBtnWrite)}) {
        auto* button = new QPushButton(this);
        button->setFixedSize(98, 24);
        m_mapButtons.insert(id, button);
    }
    m_mapButtons.value(enBtnReread)->setToolTip(tr("Reread module current gains"));
    m_mapButtons.value(enBtnWrite)->setToolTip(tr("Write current gains to module"));
    SetText();
}

void CRWModuleCurrentGainDialog::InitLayout()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(18, 48, 18, 24);
    main->setSpacing(0);
    auto* top = new QHBoxLayout();
    top->addWidget(m_pSameGainCheck);
    top->addStretch();
    top->addWidget(m_pViewCombox);
    main->addLayout(top);
    main->addSpacing(14);
    main->addWidget(m_pScrollArea);
    main->addSpacing(10);
    main->addWidget(m_pLogs);
    main->addSpacing(16);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    for (int id : {int(enBtnReread), int(enBtnWrite)}) {
        buttons->addSpacing(12);
        buttons->addWidget(m_mapButtons.value(id));
    }
    main->addLayout(buttons);
}

void CRWModuleCurrentGainDialog::InitConnections()
{
    connect(m_pViewCombox, &CDropDownCombox::SelectChanged, this, [this]() {
        if (g_pPreferenceControl)
            g_pPreferenceControl->SetShowBackView(IsBackView());
        SwitchViews();
    });
    connect(m_mapButtons.value(enBtnReread), &QPushButton::clicked, this, [this]() { UpdateModules(); });
    connect(m_pSameGainCheck, &QCheckBox::clicked, this, [this]() {
        m_mapButtons.value(enBtnReread)->setEnabled(!m_pSameGainCheck->isChecked());
        SwitchViews();
    });
    connect(m_mapButtons.value(enBtnWrite), &QPushButton::clicked, this, [this]() { SaveModules(); });
}

void CRWModuleCurrentGainDialog::SetText()
{
    SetTitle(tr("Read/Write module current gain"));
    if (m_pSameGainCheck)
        m_pSameGainCheck->setText(tr("Write same current gains to all modules"));
    for (auto it = m_mapButtons.cbegin(); it != m_mapButtons.cend(); ++it)
        it.value()->setText(GetTextByID(it.key()));
    if (m_pViewCombox && m_pViewCombox->menu()) {
        const QList<QAction*> actions = m_pViewCombox->menu()->actions();
        for (QAction* action : actions)
            action->setText(GetTextByID(action->data().toInt()));
        tqlook::FitDropDown(m_pViewCombox, {GetTextByID(0), GetTextByID(1)});
        m_pViewCombox->setText(GetTextByID(m_pViewCombox->GetCurSelData().toInt()));
    }
}

bool CRWModuleCurrentGainDialog::IsBackView() const
{
    return m_pViewCombox->GetCurSelData().toInt() == 1;
}

void CRWModuleCurrentGainDialog::UpdateModules()
{
    if (IsBusy())
        return;
    m_bUpdating = true;
    SetBusy(true);
    const int port = m_nPortIndex;
    const int card = m_nRcvIndex;
    m_pTask->Start([this, port, card]() -> tqmodule::CModuleTask::Done {
        if (g_pRcvOpControl)
            g_pRcvOpControl->DetectOneReceiver(port, card);
        SReceiverStatus status;
        int32_t answered = -1;
        if (g_pReceiverControl) {
            answered = g_pReceiverControl->ReadModuleCurrentGains(port, card);
            // A card the control does not know leaves the record without modules.
            if (!g_pReceiverControl->GetRcvInfo(port, card, status))
                status = SReceiverStatus();
        }
        return [this, status, answered]() { ShowRead(status, answered); };
    });
}

void CRWModuleCurrentGainDialog::ShowRead(const SReceiverStatus& card, int answered)
{
    int valid = 0;
    for (const auto& entry : card.moduleInfos)
        valid += entry.second.bValid ? 1 : 0;
    // A card of no valid modules shows its empty grid as it is.
    if (valid > 0 && answered < valid) {
        ShowUnansweredRead(card, answered, valid);
        return;
    }
    DeleteCells();
    // The places of the modules beyond the grid. A module is named by its
    // place in the cabinet (row and column from the top left, as seen from
    // the front), as the module S/N window shows it: its index alone repeats
    // in every group of a card.
    QList<GridPos> outside;
    for (const auto& entry : card.moduleInfos) {
        const SPModuleInfo& module = entry.second;
        GridPos pos;
        const EPlace place = tqmodule::PlaceOf(module, pos);
        if (place == EPlace::Outside)
            outside.append(GridPos(module.offsetY / module.height, module.offsetX / module.width));
        if (place != EPlace::InGrid)
            continue;
        m_nMaxRow = qMax(m_nMaxRow, pos.first);
        m_nMaxCol = qMax(m_nMaxCol, pos.second);
        if (!module.bValid || m_mapModules.contains(pos))
            continue;
        auto* cell = new CModuleCurrentGainWidget(m_pModuleArea, true);
        m_mapModules.insert(pos, cell);
        cell->SetModuleIndex({module.jxIndex, module.inIndex});
        SetGains(cell, module.gain);
    }

    const QString panel = QString::fromStdString(card.sSerialNum);
    bool anySuccess = false;
    for (int r = 0; r <= m_nMaxRow; ++r) {
        for (int c = 0; c <= m_nMaxCol; ++c) {
            const GridPos pos(r, c);
            if (!m_mapModules.contains(pos))
                m_mapModules.insert(pos, new CModuleCurrentGainWidget(m_pModuleArea, false));
            // The module whose cell this is, found by its place: cards are
            // keyed in many ways.
            const SPModuleInfo* module = tqmodule::ModuleAtPos(card, pos);
            const bool valid = module && module->bValid;
            if (valid) {
                m_pLogs->append(LogLine(
                    tr("Read success: Panel %1 module at row %2, column %3.\n").arg(panel).arg(r + 1).arg(c + 1)));
                anySuccess = true;
            } else {
                m_pLogs->append(LogLine(tr("Read failed: Panel %1 hasn't got the 'Module current gains' parameter "
                                           "enabled for the module at row %2, column %3.\n")
                                            .arg(panel)
                                            .arg(r + 1)
                                            .arg(c + 1)));
            }
        }
    }
    for (const GridPos& pos : outside) {
        m_pLogs->append(LogLine(tr("Not shown: Panel %1 module at row %2, column %3 lies outside the module grid.\n")
                                    .arg(panel)
                                    .arg(pos.first + 1)
                                    .arg(pos.second + 1)));
    }
    m_bReadSucceeded = anySuccess;
    SwitchViews();
    if (!m_bSized) {
        m_bSized = true;
        // Grown for the card around the same centre, and on the screen: a
        // dialog that grew off the screen's edge would be put back by the
        // window manager wherever it likes.
        const QPoint centre = geometry().center();
        resize(InitialSize());
        if (isVisible())
            PlaceAt(centre);
    }
    m_bUpdating = false;
    SetBusy(false);
}

void CRWModuleCurrentGainDialog::ShowUnansweredRead(const SReceiverStatus& card, int answered, int valid)
{
    // What the modules hold is not known for every one of them: the cells
    // keep what they showed (a first read shows none), and the read is told
    // failed.
    const QString reason = answered < 0
                               ? tr("The cabinet does not answer.")
                               : tr("%n module(s) of %1 do not answer the read.", nullptr, valid - answered).arg(valid);
    m_pLogs->append(LogLine(tr("Read failed: Panel %1. %2\n").arg(QString::fromStdString(card.sSerialNum), reason)));
    m_bUpdating = false;
    SetBusy(false);
    CMessageBox::critical(this, tr("Read current gains"),
                          CMessageBox::WithReason(tr("Failed to read current gains from module."), reason), CMB_Ok,
                          CMB_Ok);
}

void CRWModuleCurrentGainDialog::DeleteCells()
{
    for (CModuleCurrentGainWidget* cell : qAsConst(m_mapModules))
        delete cell;
    m_mapModules.clear();
}

void CRWModuleCurrentGainDialog::SwitchViews()
{
    delete m_pModuleArea->layout();
    auto* grid = new QGridLayout(m_pModuleArea);
    grid->setHorizontalSpacing(kCellSpacingX);
    grid->setVerticalSpacing(kCellSpacingY);
    grid->setContentsMargins(0, 0, 0, 0);
    const bool back = IsBackView();
    if (m_pSameGainCheck->isChecked()) {
        bool placed = false;
        for (CModuleCurrentGainWidget* cell : qAsConst(m_mapModules)) {
            if (!placed && cell->IsEnable()) {
                grid->addWidget(cell, 0, 0, 1, 1, Qt::AlignLeft | Qt::AlignTop);
                cell->show();
                placed = true;
            } else {
                cell->hide();
            }
        }
        return;
    }
    for (int r = 0; r <= m_nMaxRow; ++r) {
        for (int c = 0; c <= m_nMaxCol; ++c) {
            CModuleCurrentGainWidget* cell = m_mapModules.value({r, c});
            if (!cell)
                continue;
            grid->addWidget(cell, r, back ? m_nMaxCol - c : c, 1, 1, Qt::AlignCenter);
            cell->show();
        }
    }
}

bool CRWModuleCurrentGainDialog::FirstValidGains(SPModuleGain& gains) const
{
    for (const CModuleCurrentGainWidget* cell : m_mapModules) {
        if (cell->IsEnable()) {
            gains = GainsOf(cell);
            return true;
        }
    }
    gains = SPModuleGain();
    return false;
}

void CRWModuleCurrentGainDialog::SaveModules()
{
    if (IsBusy())
        return;
    const bool sameGain = m_pSameGainCheck->isChecked();
    SPModuleGain common;
    FirstValidGains(common);
    // What the task needs of the cells, taken before it starts: the cells
    // stay on this thread.
    QMap<GridPos, SPModuleGain> gains;
    QMap<GridPos, QPair<int, int>> indices;
    for (auto it = m_mapModules.cbegin(); it != m_mapModules.cend(); ++it) {
        if (!it.value()->IsEnable())
            continue;
        gains.insert(it.key(), GainsOf(it.value()));
        indices.insert(it.key(), it.value()->GetModuleIndex());
    }
    m_bWriting = true;
    SetBusy(true);
    const int port = m_nPortIndex;
    const int card = m_nRcvIndex;
    const int maxRow = m_nMaxRow;
    const int maxCol = m_nMaxCol;
    m_pTask->Start([=]() -> tqmodule::CModuleTask::Done {
        IReceiverControl* receivers = g_pReceiverControl;
        IRcvOperationControl* operations = g_pRcvOpControl;
        bool written = true;
        SReceiverStatus status;
        if (receivers && !receivers->GetRcvInfo(port, card, status))
            status = SReceiverStatus();
        if (sameGain) {
            // Every place of the grid must hold a valid module.
            for (int r = 0; r <= maxRow && written; ++r) {
                for (int c = 0; c <= maxCol && written; ++c) {
                    const SPModuleInfo* module = tqmodule::ModuleAtPos(status, {r, c});
                    written = module && module->bValid;
                }
            }
            const bool sent = operations && operations->WriteAllModuleCurrentGain(port, card, common);
            written = written && sent;
        } else {
            tqmodule::ForEachShownModule(status, indices, [&](const SPModuleInfo&, const GridPos& pos) {
                const QPair<int, int> index = indices.value(pos);
                const bool ok = operations &&
                                operations->WriteModuleCurrentGain(port, card, index.first, index.second, gains.value(pos));
                tq::SleepMs(kAfterModuleWriteMs);
                if (!ok)
                    written = false;
                return ok;
            });
        }

        // Read back and compare, also after a failed write.
        if (operations)
            operations->DetectOneReceiver(port, card);
        SReceiverStatus after;
        int32_t answered = -1;
        if (receivers) {
            answered = receivers->ReadModuleCurrentGains(port, card);
            if (!receivers->GetRcvInfo(port, card, after))
                after = SReceiverStatus();
        }
        // A module that did not answer the read-back keeps the gains read
        // before: nothing is known of it, and the write is not confirmed.
        int valid = 0;
        for (const auto& entry : after.moduleInfos)
            valid += entry.second.bValid ? 1 : 0;
        const bool passed =
            written && answered >= valid && tqmodule::AllShownModulesMatch(after, indices, [&](const SPModuleInfo& module, const GridPos& pos) {
                return module.gain == (sameGain ? common : gains.value(pos));
            });
        return [this, passed, sameGain, common]() { ShowWrite(passed, sameGain, common); };
    });
}

void CRWModuleCurrentGainDialog::ShowWrite(bool passed, bool sameGain, const SPModuleGain& written)
{
    m_bWriting = false;
    SetBusy(false);
    if (passed && sameGain) {
        for (CModuleCurrentGainWidget* cell : qAsConst(m_mapModules)) {
            if (cell->IsEnable())
                SetGains(cell, written);
        }
    }
    if (passed)
        CMessageBox::information(this, tr("Write current gains"), tr("Successfully wrote current gains to module."),
                                 CMB_Ok, CMB_Ok);
    else
        CMessageBox::critical(this, tr("Write current gains"), tr("Failed to write current gains to module."), CMB_Ok,
                              CMB_Ok);
}

void CRWModuleCurrentGainDialog::SetBusy(bool busy)
{
    if (!busy) {
        ApplyEnabling();
        return;
    }
    m_pSameGainCheck->setEnabled(false);
    m_pViewCombox->setEnabled(false);
    for (QPushButton* button : qAsConst(m_mapButtons))
        button->setEnabled(false);
    m_pModuleArea->setEnabled(false);
}

void CRWModuleCurrentGainDialog::ApplyEnabling()
{
    m_pModuleArea->setEnabled(true);
    m_pSameGainCheck->setEnabled(m_bReadSucceeded);
    m_pViewCombox->setEnabled(m_bReadSucceeded);
    m_mapButtons.value(enBtnWrite)->setEnabled(m_bReadSucceeded);
    m_mapButtons.value(enBtnReread)->setEnabled(!m_pSameGainCheck->isChecked());
}

QSize CRWModuleCurrentGainDialog::InitialSize() const
{
    // At most three columns and four rows show without scrolling.
    const int c = qMin(m_nMaxCol, 2);
    const int r = qMin(m_nMaxRow, 3);
    const int width = (c + 1) * CModuleCurrentGainWidget::kWidth + c * kCellSpacingX + 36;
    const int height = (r + 1) * CModuleCurrentGainWidget::kHeight + r * kCellSpacingY + 370;
    return QSize(qMax(width, 460), qMax(height, 410));
}

void CRWModuleCurrentGainDialog::done(int result)
{
    if (IsBusy())
        return;
    if (isVisible())
        g_lastCentre = geometry().center();
    CCustomDialog::done(result);
}

void CRWModuleCurrentGainDialog::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    // Reopened where the operator left the last one, not where the frame
    // would centre it.
    if (!g_lastCentre.isNull())
        PlaceAt(g_lastCentre);
}

void CRWModuleCurrentGainDialog::PlaceAt(const QPoint& centre)
{
    QRect place(QPoint(0, 0), size());
    place.moveCenter(centre);
    move(place.topLeft());
    // Wholly on the screen, and no larger than it holds.
    KeepOnScreen();
}
