/*
 * Shows a panel with a tip, a bar, a percentage and sometimes a Cancel button for the operation
 * the run-time control reports. A worker on its own thread polls the progress record and sends
 * bare signals; the progress and show handlers then read the record again on the bar's own thread.
 * Without a run-time control the record reads as a default one. A failure is marked by the bar
 * colour alone, which the mouse and language handlers test.
 */
#include "TQCustomControl/MainOperationProgressBar.h"

#include "TQCustomControl/MessageBox.h"
#include "progress/MainOperationProgressThread.h"
#include "TQCustomControl/TextFit.h"

#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QThread>
#include <QVBoxLayout>

namespace {

SProgressInfo ReadProgress()
{
    return g_pRuntimeControl ? g_pRuntimeControl->GetProgressInfo() : SProgressInfo{};
}

bool IsDialogType(int type)
{
    return type >= kFirstDialogProgressType && type <= kLastDialogProgressType;
}

} // namespace

CMainOperationProgressBar::CMainOperationProgressBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("ProgressBack");
    InitControl();
    SetLayout();
    SetConnect();
    // Comes last, because the worker polls as soon as its thread starts and its signals act on the
    // controls made above.
    SetThread();
}

CMainOperationProgressBar::~CMainOperationProgressBar()
{
    // The worker is freed here, after its thread has ended, on the thread
    // that asked it to exit; it detaches from the run-time control in its
    // destructor.
    m_pWorker->ThreadExit();
    // Ends only the thread's event loop. The worker's own loop has to be told by ThreadExit first,
    // which also wakes it from a pause; otherwise wait would never return.
    m_pThread->quit();
    m_pThread->wait();
    m_pWorker->LoopEnded();
    delete m_pWorker;
    delete m_pThread;
}

void CMainOperationProgressBar::InitControl()
{
    m_pWidgetMid = new QWidget(this);
    m_pWidgetMid->setObjectName("ProgressMidBack");
    m_pWidgetMid->setFixedSize(380, 173);
    m_pWidgetMid->setAttribute(Qt::WA_StyledBackground);

    m_pLabelTip = new QLabel(m_pWidgetMid);
    m_pLabelTip->setFixedSize(200, 32);
    m_pLabelTip->setWordWrap(true);
    m_pLabelTip->setAlignment(Qt::AlignCenter);
    tqlook::FitLabel(m_pLabelTip);

    m_pLabelBar = new QLabel(m_pWidgetMid);
    m_pLabelBar->setFixedSize(332, 8);

    m_pLabelPercent = new QLabel(m_pWidgetMid);
    m_pLabelPercent->setFixedSize(140, 18);
    m_pLabelPercent->setObjectName("BigSize");
    m_pLabelPercent->setAlignment(Qt::AlignCenter);

    m_pBtnCancel = new QPushButton(tr("Cancel"), m_pWidgetMid);
    m_pBtnCancel->setFixedSize(72, 24);
    m_pBtnCancel->setObjectName("Orange");
    // Stays hidden until SetCurrentType meets the cancellable type.
    m_pBtnCancel->hide();
}

void CMainOperationProgressBar::SetLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_pWidgetMid);

    auto* mid = new QVBoxLayout(m_pWidgetMid);
    mid->setSpacing(0);
    mid->setAlignment(Qt::AlignCenter);
    mid->addWidget(m_pLabelTip, 0, Qt::AlignHCenter);
    mid->addSpacing(16);
    mid->addWidget(m_pLabelBar, 0, Qt::AlignHCenter);
    mid->addSpacing(10);
    mid->addWidget(m_pLabelPercent, 0, Qt::AlignHCenter);
    mid->addSpacing(16);
    mid->addWidget(m_pBtnCancel, 0, Qt::AlignHCenter);

    // Lets this class paint the bar on a plain label, without a label subclass.
    m_pLabelBar->installEventFilter(this);
}

void CMainOperationProgressBar::SetConnect()
{
    // Cancel only ends the display: the operation itself is not stopped.
    connect(m_pBtnCancel, &QAbstractButton::clicked, this, [] {
        if (g_pRuntimeControl)
            g_pRuntimeControl->SetProgressInfo(SProgressInfo{});
    });
}

void CMainOperationProgressBar::SetThread()
{
    m_pThread = new QThread(this);
    // Has no parent, since moveToThread refuses an object with one; the destructor therefore
    // deletes it by hand.
    m_pWorker = new CMainOperationProgressThread();
    connect(m_pThread, &QThread::started, m_pWorker, &CMainOperationProgressThread::ThreadStart);
    // Must happen before the start, so that ThreadStart runs on the new thread and does not block
    // this one.
    m_pWorker->moveToThread(m_pThread);

    // Sender and receiver live on different threads, so these signals are queued: the slots run on
    // the bar's thread, some time after the poll that caused them.
    connect(m_pWorker, &CMainOperationProgressThread::ProgressChange, this,
            &CMainOperationProgressBar::OnProgressChange);
    connect(m_pWorker, &CMainOperationProgressThread::Succeeded, this, &CMainOperationProgressBar::OnSucceeded);
    connect(m_pWorker, &CMainOperationProgressThread::Failed, this, &CMainOperationProgressBar::OnFailed);
    connect(m_pWorker, &CMainOperationProgressThread::ShowProgressBar, this,
            &CMainOperationProgressBar::OnShowProgressBar);
    m_pThread->start(QThread::InheritPriority);
}

void CMainOperationProgressBar::SetDialogType(EProgressType type)
{
    m_nDialogType = type;
}

void CMainOperationProgressBar::SetCurrentType(EProgressType type)
{
    m_nCurType = type;
    // A tip set by SetTipText wins over the text for the type; an empty tip brings the type's text
    // back.
    m_pLabelTip->setText(m_strTip.isEmpty() ? GetTextByID(type) : m_strTip);
    tqlook::FitLabel(m_pLabelTip);
    m_pBtnCancel->setVisible(type == enProgressCancellable);
}

void CMainOperationProgressBar::SetTipText(const QString& text)
{
    m_strTip = text;
    m_pLabelTip->setText(m_strTip.isEmpty() ? GetTextByID(m_nCurType) : m_strTip);
    tqlook::FitLabel(m_pLabelTip);
}

QString CMainOperationProgressBar::TipText() const
{
    return m_pLabelTip->text();
}

void CMainOperationProgressBar::SetCurrentProgress(int value)
{
    m_nProgress = value;
    // Only %1 is replaced and the last percent sign stays, so 45 gives "45%". The value is shown
    // as received; just the fill is limited.
    m_pLabelPercent->setText(QString("%1%").arg(value));
}

void CMainOperationProgressBar::SetCurrentBarColor(bool ok)
{
    m_colorBar = ok ? RunningColor() : FailedColor();
}

QString CMainOperationProgressBar::GetTextByID(int type)
{
    switch (type) {
    case enProgressSaveParam:
        return tr("Saving parameters,\n please wait a moment...");
    case enProgressReloadFirmware:
        return tr("Reloading Firmware,\n please wait a moment...");
    case enProgressCloudDownload:
        return tr("Downloading from the cloud,\n please wait a moment...");
    case enProgressWriteChromaCali:
        return tr("Writing chroma calibration data,\n please wait a moment...");
    case enProgressWriteBrightCali:
        return tr("Writing brightness calibration data,\n please wait a moment...");
    case enProgressReadBrightCali:
        return tr("Reading brightness calibration data,\n please wait a moment...");
    case enProgressReadChromaCali:
        return tr("Reading chroma calibration data,\n please wait a moment...");
    default:
        // Types without a text of their own get this general one, as does the default record.
        return tr("Please wait a moment...");
    }
}

int CMainOperationProgressBar::FilledWidth() const
{
    // Values come from devices: keep the fill inside the track.
    const int value = qBound(0, m_nProgress, 100);
    // Multiplies before dividing, so integer division loses less than a pixel. On a track of 332,
    // a value of 45 fills 149, 130 is cut to 100 and fills 332, and -5 fills 0.
    return m_pLabelBar->width() * value / 100;
}

void CMainOperationProgressBar::ShowForType(int type)
{
    // Types in the dialog range show only on the bar that was given that same type by
    // SetDialogType; types outside the range show on any bar.
    if (IsDialogType(type) && type != m_nDialogType) {
        hide();
        return;
    }
    // Brings the bar above its sibling widgets, which would otherwise cover it.
    raise();
    show();
}

void CMainOperationProgressBar::OnProgressChange()
{
    const SProgressInfo info = ReadProgress();
    // isHidden looks at this widget's own flag, so a bar inside a hidden parent does not count as
    // hidden once it has been shown.
    if ((info.type || info.state || info.value) && isHidden())
        ShowForType(info.type);
    SetCurrentType(EProgressType(info.type));
    SetCurrentProgress(info.value);
    // Also clears the colour of an earlier failure, so a press no longer dismisses the bar.
    SetCurrentBarColor(true);
    update();
    m_pLabelBar->update();
}

void CMainOperationProgressBar::OnShowProgressBar()
{
    // The record is read again here and may be newer than the poll that
    // sent this signal, so the show rule takes the type of the record just
    // read, not the type on display: a bar must not show another dialog's
    // operation.
    const SProgressInfo info = ReadProgress();
    if (info.type || info.state || info.value) {
        // The record may have changed since the worker polled it: decide by
        // the type just read, as the progress handler does, so a late signal
        // never shows another window's operation on this bar.
        if (isHidden())
            ShowForType(info.type);
    } else if (!isHidden()) {
        // Reached when the record just read is empty; this is how the bar disappears once nothing
        // runs.
        hide();
    }
}

void CMainOperationProgressBar::OnSucceeded()
{
    if (g_pRuntimeControl)
        g_pRuntimeControl->ClearProgress(true);
    update();
    // This is the type the last progress signal put on display. It is not read again, since the
    // record has just been asked to clear.
    if (m_nCurType == enProgressReloadFirmware) {
        CMessageBox::information(this, tr("Firmware reload done"),
                                 tr("Power off and restart cabinets, new firmware programs will take effect."),
                                 CMB_Ok, CMB_Ok);
    }
}

void CMainOperationProgressBar::OnFailed()
{
    // Replaces the percentage but leaves m_nProgress alone, so the bar keeps its length and only
    // changes colour. The bar stays up until it is pressed.
    m_pLabelPercent->setText(tr("Operation Failed"));
    SetCurrentBarColor(false);
    update();
    m_pLabelBar->update();
}

void CMainOperationProgressBar::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Presses during a running operation do nothing here; only a failed one is dismissed and its
    // record cleared.
    if (m_colorBar == FailedColor()) {
        hide();
        if (g_pRuntimeControl)
            g_pRuntimeControl->ClearProgress(false);
    }
}

void CMainOperationProgressBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A tip given from outside is left as it is, because this class has no translation for it.
        if (m_strTip.isEmpty())
            m_pLabelTip->setText(GetTextByID(m_nCurType));
        tqlook::FitLabel(m_pLabelTip);
        m_pBtnCancel->setText(tr("Cancel"));
        if (m_colorBar == FailedColor())
            m_pLabelPercent->setText(tr("Operation Failed"));
    }
    QWidget::changeEvent(event);
}

void CMainOperationProgressBar::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass with its own paintEvent shows its style sheet background only if it draws
    // this primitive.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

bool CMainOperationProgressBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pLabelBar && event->type() == QEvent::Paint)
        PaintProgress();
    // The event goes on to the label, which has no text to draw over the bar.
    return QObject::eventFilter(watched, event);
}

void CMainOperationProgressBar::PaintProgress()
{
    QPainter painter(m_pLabelBar);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TrackColor());
    painter.drawRoundedRect(QRect(0, 0, m_pLabelBar->width(), m_pLabelBar->height()), 4.0, 4.0, Qt::AbsoluteSize);
    const int filled = FilledWidth();
    // At zero only the track is drawn.
    if (filled > 0) {
        painter.setBrush(m_colorBar);
        painter.drawRoundedRect(QRect(0, 0, filled, m_pLabelBar->height()), 4.0, 4.0, Qt::AbsoluteSize);
    }
}
