/*
 * Reads the calibration coefficients of the checked modules or cabinets into files below a folder
 * the operator picks. OnReadClicked copies the checked rows, makes the folders and starts
 * ReadCaliData on a pool thread, whose results come back to the GUI thread as queued signals, with
 * OnReadEnded last. With readCards set, the first show starts another worker that reads the cards,
 * and OnOpeningReadEnded then fills the list. While m_bReading or m_bOpening is set, mode changes,
 * new reads and closing are refused, so the worker can use the mode and the copied rows without a
 * lock.
 */
#include "TQModuleDialog/ReadCaliDataDialog.h"

#include "calibration/CaliFailureText.h"
#include "calibration/CaliOpeningRead.h"
#include "calibration/CaliReadPlan.h"
#include "calibration/CaliRowInfo.h"
#include "calibration/ReadCaliListView.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "TQCustomControl/FileDialogs.h"
#include "TQCustomControl/MainOperationProgressBar.h"
#include "TQCustomControl/MultiSelectOneBtn.h"
#include "TQCustomControl/PoolTask.h"
#include "TQCustomControl/PureImageBtn.h"
#include "TQCustomControl/SearchBox.h"
#include "TQCustomControl/Separator.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace {

constexpr int kModeModule = 0;
constexpr int kModeCabinet = 1;

} // namespace

CReadCaliDataDialog::CReadCaliDataDialog(bool chroma, QWidget* parent, bool readCards)
    : CCustomDialog(parent, QString(), true), m_bChroma(chroma)
{
    m_bReading = false;
    // Set from construction on, not from the first show, so that UpdateShow below already leaves
    // the Read button disabled.
    m_bOpening = readCards;
    m_pBtnMax->show();
    m_pBtnClose->show();
    m_bModuleMode = true;
    m_bDoubleLayer = false;
    SetTitle(m_bChroma ? tr("Read chroma calibration data") : tr("Read brightness calibration data"));
    setFixedSize(951, 671);
    // Read with the cards when they are read on opening.
    if (!readCards)
        m_nChipType = g_pRcvOpControl ? g_pRcvOpControl->ReadRcvChipType() : -1;
    // The order matters: InitControl hands m_nChipType to the list, so the chip type is taken
    // before it, and the layout, the connections and UpdateShow use the widgets it makes.
    InitControl();
    SetText();
    InitLayout();
    InitConnections();
    UpdateShow();
}

CReadCaliDataDialog::~CReadCaliDataDialog()
{
    // The read works on the dialog and its list until it has ended.
    std::unique_lock<std::mutex> lock(m_workerMutex);
    // Returns at once when no worker runs; otherwise it blocks the destroying thread until
    // StartWorker's task lowers the flag.
    m_workerEnded.wait(lock, [this]() { return !m_bWorkerRunning; });
}

int CReadCaliDataDialog::ReadRowCount() const
{
    return int(m_listReadRows.size());
}

void CReadCaliDataDialog::InitControl()
{
    m_pModeSelect = new CMultiSelectOneBtnRoundCap(this);
    m_pModeSelect->AddSelections({tr("Module"), tr("Cabinet")}, {kModeModule, kModeCabinet});
    m_pModeSelect->setFixedWidth(220);
    m_pModeSelect->SetBtnChecked(kModeModule);

    m_pBtnRead = new QPushButton(this);
    m_pBtnRead->setFixedSize(93, 24);

    m_pSearchBox = new CSearchBox(this);
    m_pSearchBox->setFixedSize(360, 28);

    m_listSeparator.append(new CSeparator(this, QFrame::HLine, CSeparator::enSeparatorDark));

    m_pListView = new CReadCaliListView(true, this);
    m_pListView->SetChipType(m_nChipType);
    m_pListView->LoadRows();
    m_pListView->FillModel();

    m_pProgressBar = new CMainOperationProgressBar(this);
    // The same type that ReadCaliData puts on its progress reports.
    m_pProgressBar->SetDialogType(EProgressType(tqcali::ReadProgressType(m_bChroma)));
    m_pProgressBar->hide();
}

void CReadCaliDataDialog::SetText()
{
    if (m_pBtnRead)
        m_pBtnRead->setText(tr("Read"));
}

void CReadCaliDataDialog::InitLayout()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(1, 30, 1, 24);

    auto* strip = new QWidget(this);
    strip->setStyleSheet(QStringLiteral("background-color:rgba(36, 37, 40, 1);"));
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->addStretch();
    stripLayout->addWidget(m_pModeSelect);
    stripLayout->addStretch();
    main->addWidget(strip);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(18, 0, 18, 0);
    body->addWidget(m_pSearchBox);
    body->addWidget(m_pListView);
    body->addWidget(m_listSeparator.first());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pBtnRead);
    body->addLayout(buttons);
    main->addLayout(body);
}

void CReadCaliDataDialog::InitConnections()
{
    connect(m_pModeSelect, &CMultiSelectOneBase::SignalChecked, this, &CReadCaliDataDialog::OnModeChecked);
    connect(m_pSearchBox, &CSearchBox::SignalSearch, m_pListView, &CReadCaliListView::FilterRows);
    connect(m_pListView, &CReadCaliListView::SignalSelectChanged, this, &CReadCaliDataDialog::UpdateShow);
    connect(m_pBtnRead, &QPushButton::clicked, this, &CReadCaliDataDialog::OnReadClicked);
    // Both queued, in the order emitted: every result reaches the list
    // before the end of the read.
    connect(this, &CReadCaliDataDialog::ReadResult, m_pListView, &CReadCaliListView::SetReadResult,
            Qt::QueuedConnection);
    connect(this, &CReadCaliDataDialog::UpdateListShow, this, &CReadCaliDataDialog::OnReadEnded,
            Qt::QueuedConnection);
    connect(this, &CReadCaliDataDialog::OpeningReadEnded, this, &CReadCaliDataDialog::OnOpeningReadEnded,
            Qt::QueuedConnection);
}

void CReadCaliDataDialog::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    // m_bOpening stays set until the read ends, so m_bOpeningStarted is what keeps a hide and show
    // in between from starting a second read.
    if (m_bOpening && !m_bOpeningStarted)
        StartOpeningRead();
}

void CReadCaliDataDialog::StartOpeningRead()
{
    m_bOpeningStarted = true;
    SetInputEnabled(false);
    UpdateShow();
    m_pProgressBar->SetTipText(tqcali::OpeningReadTip());
    const int type = tqcali::ReadProgressType(m_bChroma);
    // The chip type travels as the signal's argument, so m_nChipType is written on the GUI thread
    // and not by the worker.
    StartWorker([this, type]() { emit OpeningReadEnded(tqcali::ReadCardsOnOpening(type)); });
}

void CReadCaliDataDialog::OnOpeningReadEnded(int chipType)
{
    m_nChipType = chipType;
    m_pListView->SetChipType(m_nChipType);
    LoadList();
    m_pProgressBar->SetTipText(QString());
    // Cleared before UpdateShow, which would otherwise keep the Read button disabled although rows
    // are checked.
    m_bOpening = false;
    SetInputEnabled(true);
    UpdateShow();
}

// Takes the rows anew from the cards, so statuses of an earlier read are not carried over;
// OnReadEnded therefore refills the model without calling this.
void CReadCaliDataDialog::LoadList()
{
    m_pListView->LoadRows();
    m_pListView->InitColumns();
    m_pListView->FillModel();
}

void CReadCaliDataDialog::StartWorker(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(m_workerMutex);
        // Raised before the task is queued: a destructor that runs before the pool reaches the
        // task still waits for it.
        m_bWorkerRunning = true;
    }
    tqpool::Start([this, work = std::move(work)]() {
        work();
        std::lock_guard<std::mutex> lock(m_workerMutex);
        m_bWorkerRunning = false;
        // Notified with the mutex held: the destructor's wait must take the mutex again before it
        // returns, so the condition variable outlives this call.
        m_workerEnded.notify_all();
    });
}

// Outside a read this keeps m_listReadRows, and with it ReadRowCount, equal to the checks in the
// list; the Read button is enabled only when there is at least one.
void CReadCaliDataDialog::UpdateShow()
{
    // The rows of a running read stay as they were taken.
    if (m_bReading)
        return;
    QList<SCaliRowInfo> checked;
    m_pListView->GetCheckedRows(checked);
    m_listReadRows.assign(checked.cbegin(), checked.cend());
    // Nothing is read before the cards read on opening are shown.
    m_pBtnRead->setEnabled(!m_listReadRows.empty() && !m_bOpening);
}

void CReadCaliDataDialog::OnModeChecked(int id)
{
    if (m_bReading || m_bOpening) {
        // The rows being read stay; the selector shows the mode they are in.
        m_pModeSelect->SetBtnChecked(m_bModuleMode ? kModeModule : kModeCabinet);
        return;
    }
    // Choosing the mode already shown changes nothing, so the checks and the search text survive.
    if ((id == kModeModule && m_bModuleMode) || (id == kModeCabinet && !m_bModuleMode))
        return;
    blockSignals(true);
    if (id == kModeModule || id == kModeCabinet) {
        m_bModuleMode = id == kModeModule;
        // The list learns the mode before LoadList, which builds both rows and columns for it.
        m_pListView->SetModuleMode(m_bModuleMode);
        LoadList();
        m_pSearchBox->setText(QString());
    }
    blockSignals(false);
    UpdateShow();
}

bool CReadCaliDataDialog::MakeFolder(const QString& path)
{
    // mkdir makes a single level and fails when the parent is missing, so callers pass parents
    // first. A path that exists already counts as success, which lets a second read use the same
    // folder.
    return QFile::exists(path) || QDir().mkdir(path);
}

void CReadCaliDataDialog::OnReadClicked()
{
    if (m_bReading || m_bOpening)
        return;
    // Raised before the folder dialog opens, so that events handled meanwhile can neither start a
    // second read nor replace m_listReadRows through UpdateShow. Each early return below has to
    // lower it again, or the dialog could no longer be closed.
    m_bReading = true;
    // Done before the copies are taken: row equality compares the status and its text, so earlier
    // copies would differ from rows reset afterwards.
    m_pListView->ResetStatus();
    QList<SCaliRowInfo> checked;
    m_pListView->GetCheckedRows(checked);
    m_listReadRows.assign(checked.cbegin(), checked.cend());

    bool lowBright = false;
    m_bDoubleLayer = false;
    // One row with bSupportMultiCali switches the whole read to double layer, so the loop can stop
    // there. lowBright may come from any row, as the rows of a list share the chip flag.
    for (const SCaliRowInfo& row : m_listReadRows) {
        lowBright = row.bFCCLChip;
        if (row.bSupportMultiCali) {
            m_bDoubleLayer = true;
            break;
        }
    }

    QString base = CFileDialogs::GetExistingDirectory(nullptr, QObject::tr("Export..."), QString());
    if (base.isEmpty()) {
        m_bReading = false;
        return;
    }
    // A folder keeps its leading "/": without it every folder would lie
    // below the working folder.
    base = QDir::fromNativeSeparators(base);
    // "/data" becomes "/data/CalibrationParam/"; a root "/" already ends in the separator and
    // becomes "/CalibrationParam/".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    base += QStringLiteral("CalibrationParam/");

    // One level at a time: the chosen folder exists, the tree is made in it.
    QStringList folders{base};
    // Low-brightness files belong to brightness reads only. A brightness read on such a chip with
    // double layer makes four folders: the base, low brightness, high layer and low layer.
    if (lowBright && !m_bChroma)
        folders << base + tqcali::KindFolder(tqcali::EReadKind::LowBright);
    if (!m_bDoubleLayer) {
        folders << base + tqcali::KindFolder(tqcali::EReadKind::Normal);
    } else {
        folders << base + tqcali::KindFolder(tqcali::EReadKind::HighLayer)
                << base + tqcali::KindFolder(tqcali::EReadKind::LowLayer);
    }
    for (const QString& folder : folders) {
        // A folder that cannot be made ends the attempt before any card is read; those already
        // made stay.
        if (!MakeFolder(folder)) {
            m_bReading = false;
            return;
        }
    }

    SetInputEnabled(false);
    StartWorker([this, base]() { ReadCaliData(base); });
}

// Runs on a pool thread, so it touches no widget and reports through signals and the runtime
// control. The rows, the mode and the layer flag it reads stay fixed while m_bReading is set.
void CReadCaliDataDialog::ReadCaliData(QString folder)
{
    const int type = tqcali::ReadProgressType(m_bChroma);
    IRuntimeControl* runtime = g_pRuntimeControl;
    auto report = [runtime, type](int state, int value) {
        if (!runtime)
            return;
        SProgressInfo info;
        info.type = type;
        info.state = state;
        info.value = value;
        runtime->SetProgressInfo(info);
    };
    report(0, 0);

    const QList<SCaliRowInfo> rows(m_listReadRows.cbegin(), m_listReadRows.cend());
    tqcali::SReadPlanInput input;
    input.base = folder;
    input.moduleMode = m_bModuleMode;
    input.chroma = m_bChroma;
    input.doubleLayer = m_bDoubleLayer;
    const QVector<tqcali::SCaliRead> reads = tqcali::PlanReads(rows, input);
    IRcvOperationControl* control = g_pRcvOpControl;
    // Each read gets an equal share of 100, and an empty plan must not divide by zero. With 8
    // reads the step is 12.5, so after three the sum is 37.5 and 37 is reported; the closing
    // report sends 100 whatever the rounding.
    const double step = reads.isEmpty() ? 0.0 : 100.0 / reads.size();
    double sum = 0.0;
    for (const tqcali::SCaliRead& read : reads) {
        const SCaliRowInfo& row = rows[read.row];
        bool ok = false;
        // Stays -1 when there is no control, so the row is marked failed and Reason still gets a
        // negative code.
        int32_t result = -1;
        if (!read.refused && control) {
            SRcvCardKey card;
            // The card is addressed by its port and its position on the string, not by its serial
            // number.
            card.sPortMask = SOutputMask{0, 0, 0, row.iPort};
            card.index = row.iStringPos;
            // Height goes in the upper 32 bits, width in the lower: 192 wide and 108 high gives
            // 0x6C000000C0. The casts to uint32_t keep a negative width from spreading its sign
            // into the height.
            const uint64_t size = (uint64_t(uint32_t(row.iCabinetHeight)) << 32) | uint32_t(row.iCabinetWidth);
            if (m_bModuleMode) {
                SModuleCoefRegion region;
                region.offsetX = row.iOffsetX;
                region.offsetY = row.iOffsetY;
                region.width = row.iModuleWidth;
                region.height = row.iModuleHeight;
                region.jxIndex = row.iJxIndex;
                region.inIndex = row.iInIndex;
                result = control->ReadModuleCaliCoef(card, size, read.path, region, read.option, step);
            } else {
                result = control->ReadCabinetCaliCoef(card, size, read.path, read.option, step);
            }
            ok = result >= 0;
        }
        // The list belongs to the GUI thread: the result goes there, ahead
        // of the end of the read.
        QString reason;
        // A refused read never reached the card and has no result code, so it gets its own text; a
        // successful one leaves the reason empty. Either way it counts towards the progress.
        if (read.refused)
            reason = CCaliFailureText::SerialNotAFileName();
        else if (!ok)
            reason = CCaliFailureText::Reason(result, m_bModuleMode, true);
        emit ReadResult(read.row, ok, reason);
        sum += step;
        report(0, int(sum));
    }
    report(1, 100);
    emit UpdateListShow();
}

void CReadCaliDataDialog::OnReadEnded()
{
    // Refills the model without LoadRows, which would replace the rows that now carry the results.
    m_pListView->InitColumns();
    m_pListView->FillModel();
    // The model was filled anew, so the current search text is applied again by sending the search
    // box's own signal.
    emit m_pSearchBox->SignalSearch(m_pSearchBox->text());
    // Lowered after the refill, so that selection signals it may raise do not make UpdateShow
    // replace the rows just read.
    m_bReading = false;
    SetInputEnabled(true);
}

void CReadCaliDataDialog::SetInputEnabled(bool on)
{
    // Rows checked or unchecked meanwhile would change the rows the results
    // are marked on.
    m_pListView->setEnabled(on);
    m_pSearchBox->setEnabled(on);
}

void CReadCaliDataDialog::resizeEvent(QResizeEvent* event)
{
    CCustomDialog::resizeEvent(event);
    // The progress bar is in no layout and covers the whole dialog, so its geometry is set here.
    if (m_pProgressBar)
        m_pProgressBar->setGeometry(0, 0, width(), height());
}

void CReadCaliDataDialog::closeEvent(QCloseEvent* event)
{
    if (m_bReading || m_bOpening) {
        event->ignore();
        return;
    }
    CCustomDialog::closeEvent(event);
}

// Escape reaches a dialog through reject and done without a close event, so closeEvent alone would
// not keep the dialog open.
void CReadCaliDataDialog::done(int result)
{
    if (m_bReading || m_bOpening)
        return;
    CCustomDialog::done(result);
}
