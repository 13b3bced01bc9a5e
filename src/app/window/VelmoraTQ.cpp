#include "window/VelmoraTQ.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

#include "TQCustomControl/MainOperationProgressBar.h"
#include "TQCustomControl/MessageBox.h"
#include "TQMainView/TQMainView.h"
#include "TQMenuBar/TQMenuBar.h"
#include "TQSidePanelView/TQSidePanelView.h"
#include "TQToolBar/TQToolBar.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "window/UiVelmoraTQ.h"

namespace {
// How often a kept close looks whether the operation has ended.
constexpr int kCloseWhenDonePollMs = 200;
// One line of the receiver count under the card list.
constexpr int kCountLineHeight = 24;
// Positions that do not answer named one by one under the list; more are counted.
constexpr size_t kSilentLines = 3;
} // namespace

CVelmoraTQ::CVelmoraTQ(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui_CVelmoraTQ)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/image/VelmoraTQ.svg")));
    setWindowTitle(QStringLiteral("Velmora TQ"));
    QApplication::setApplicationName(QStringLiteral("Velmora TQ"));
    setFocusPolicy(Qt::ClickFocus);
    setUnifiedTitleAndToolBarOnMac(true);

    QFile sheet(QStringLiteral(":/qss/stylesheet.qss"));
    if (sheet.open(QIODevice::ReadOnly)) {
        QByteArray bytes = sheet.readAll();
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        setStyleSheet(QString::fromUtf8(bytes).arg(QStringLiteral("Segoe UI")));
        sheet.close();
    }

    InitView();
    SetLayout();
    SetConnect();

    m_pCloseTimer = new QTimer(this);
    m_pCloseTimer->setInterval(kCloseWhenDonePollMs);
    connect(m_pCloseTimer, &QTimer::timeout, this, &CVelmoraTQ::CloseWhenDone);
}

CVelmoraTQ::~CVelmoraTQ()
{
    delete ui;
}

void CVelmoraTQ::InitView()
{
    // The menu bar first: building it installs the interface language, so
    // every view made after it starts with translated texts.
    m_pMenuBar = new CTQMenuBar(this);

    m_pSidePanelView = new CTQSidePanelView(this);
    m_pSidePanelView->setFixedWidth(400);

    m_pToolBar = new CTQToolBar(this);
    m_pToolBar->setFixedHeight(32);
    m_pToolBar->SetInterface(m_pSidePanelView);
    m_pMenuBar->SetAdapterNameSource([toolBar = QPointer<CTQToolBar>(m_pToolBar)]() {
        return toolBar ? toolBar->ShownAdapterName() : QString();
    });

    m_pMainView = new CTQMainView(this);

    m_pRcvCountView = new QLabel(this);
    m_pRcvCountView->setFixedHeight(kCountLineHeight);
    m_pRcvCountView->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pRcvCountView->setObjectName(QStringLiteral("TQSidePanel"));
    m_pRcvCountView->hide();

    // Not laid out: it covers the whole window and shows itself.
    m_pProgressBar = new CMainOperationProgressBar(this);
    m_pProgressBar->hide();
}

void CVelmoraTQ::SetLayout()
{
    setMenuBar(m_pMenuBar);  // replaces (and deletes) the form's placeholder

    auto* outer = new QVBoxLayout(ui->centralwidget);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 1, 0, 0);
    outer->addWidget(m_pToolBar);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(1);

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(m_pMainView);
    column->addWidget(m_pRcvCountView);

    row->addLayout(column);
    row->addWidget(m_pSidePanelView);
    outer->addLayout(row);
}

void CVelmoraTQ::SetConnect()
{
    connect(m_pToolBar, &CTQToolBar::DataChanged, m_pMainView, &CTQMainView::RefreshShow);
    // The count is of the cards listed: whatever fills the list anew (a
    // detection, a mode switch, a pack import, the side panel) counts again.
    connect(m_pMainView, &CTQMainView::RowsChanged, this, &CVelmoraTQ::RefreshRcvCount);
    // The side panel shows what the cards report after a detection.
    connect(m_pToolBar, &CTQToolBar::DataChanged, m_pSidePanelView, &CTQSidePanelView::RefreshKeepingChoice);
    // So does it after the reset's detection, which selections made while it
    // ran found refilling the cards' records.
    connect(m_pMainView, &CTQMainView::CardsReadAgain, m_pSidePanelView, &CTQSidePanelView::RefreshKeepingChoice);
    connect(m_pToolBar, &CTQToolBar::EnableActions, m_pMenuBar, &CTQMenuBar::EnableActions);
    connect(m_pMainView, &CTQMainView::RcvSelectChanged, this, [this]() {
        m_pSidePanelView->RefreshWindow();
        update();
    });
    connect(m_pMainView, &CTQMainView::RcvSelectChanged, m_pMenuBar, &CTQMenuBar::RcvSelectChanged);
    connect(m_pMenuBar, &CTQMenuBar::RefreshSidePanel, m_pSidePanelView, &CTQSidePanelView::RefreshWindow);
    connect(m_pMenuBar, &CTQMenuBar::RefreshSidePanel, m_pMainView, &CTQMainView::RefreshShow);
    connect(m_pMenuBar, &CTQMenuBar::CardStatesChanged, m_pSidePanelView, &CTQSidePanelView::RefreshKeepingChoice);
    connect(m_pMenuBar, &CTQMenuBar::ModeChanged, m_pToolBar, &CTQToolBar::RefreshMode);
    connect(m_pMenuBar, &CTQMenuBar::ModeChanged, m_pMainView, &CTQMainView::RefreshShow);
    connect(m_pMenuBar, &CTQMenuBar::ShowFahrenheit, m_pMainView, &CTQMainView::RefreshShow);
    connect(m_pSidePanelView, &CTQSidePanelView::DataChanged, m_pMainView, &CTQMainView::UpdateShow);
    connect(m_pSidePanelView, &CTQSidePanelView::ProgressBegin, m_pMainView, &CTQMainView::ProgressBegin);
    connect(m_pSidePanelView, &CTQSidePanelView::ProgressChanged, m_pMainView, &CTQMainView::ProgressChanged);
    connect(m_pSidePanelView, &CTQSidePanelView::ProgressFinished, m_pMainView, &CTQMainView::ProgressFinished);
    connect(m_pSidePanelView, &CTQSidePanelView::ProgressBegin, m_pToolBar, &CTQToolBar::ProgressBegin);
    connect(m_pSidePanelView, &CTQSidePanelView::ProgressFinished, m_pToolBar, &CTQToolBar::ProgressFinished);
    connect(m_pSidePanelView, &CTQSidePanelView::ProgressBegin, m_pMenuBar, &CTQMenuBar::ProgressBegin);
    connect(m_pSidePanelView, &CTQSidePanelView::ProgressFinished, m_pMenuBar, &CTQMenuBar::ProgressFinished);
}

void CVelmoraTQ::RefreshRcvCount()
{
    const int count = m_pMainView->RowCount();
    // A processor that is listed but whose card queries went unanswered
    // leaves the list empty: the line under it says why.
    const bool unanswered = count == 0 && g_pRcvOpControl &&
                            g_pRcvOpControl->GetDetectionFault() == IRcvOperationControl::enDetectionUnanswered;
    // Cards whose answers came too late or could not be read are missing
    // from the list: the lines under it say so, whatever was listed.
    int32_t late = 0;
    int32_t garbled = 0;
    // What the card search could not settle: the positions it looked past
    // (their rows say so), and queries lost on a port whose end no count
    // confirmed.
    std::vector<SRcvCardKey> silent;
    int32_t lost = 0;
    if (g_pRcvOpControl) {
        g_pRcvOpControl->GetDetectionAnswerFaults(late, garbled);
        g_pRcvOpControl->GetDetectionGaps(silent, lost);
    }
    const bool network = g_pPreferenceControl && g_pPreferenceControl->GetDefaultNetworkMode();
    QStringList shown{tr("Receiver count: %1").arg(count)};
    if (unanswered)
        shown << tr("The processor does not answer its card queries in time.");
    for (size_t i = 0; i < silent.size() && i < kSilentLines; ++i) {
        const SRcvCardKey& key = silent[i];
        shown << (network ? tr("Card %1 does not answer; the cards after it were asked.").arg(key.index + 1)
                          : tr("Card %1 of port %2 does not answer; the cards after it were asked.")
                                .arg(key.index + 1)
                                .arg(key.sPortMask.globalPortIndex + 1));
    }
    if (silent.size() > kSilentLines)
        shown << tr("%n more card(s) do not answer; the cards after them were asked.", nullptr,
                    int(silent.size() - kSilentLines));
    if (lost > 0)
        shown << tr("Some cards may be missing: %n card queries were not answered.", nullptr, lost);
    if (late > 0)
        shown << tr("Some cards answer too late: %n answer(s) came after the wait.", nullptr, late);
    if (garbled > 0)
        shown << tr("Some card answers could not be read: %n answer(s) were garbled.", nullptr, garbled);
    const int lines = shown.size();
    const QString text = QStringLiteral(" ") + shown.join(QStringLiteral("\n "));
    m_pRcvCountView->setText(text);
    m_pRcvCountView->setFixedHeight(lines * kCountLineHeight);
    m_pRcvCountView->setVisible(count != 0 || lines > 1);
}

void CVelmoraTQ::closeEvent(QCloseEvent* event)
{
    if (m_pMainView->Quit()) {
        m_pCloseTimer->stop();
        event->accept();
        return;
    }
    event->ignore();
    // The close is kept and asked for once: a second close, or a
    // termination signal, while it waits says nothing more.
    if (m_bCloseWhenDone)
        return;
    m_bCloseWhenDone = true;
    m_pCloseTimer->start();
    // A refused close always says why; the generic notice covers work the
    // side panel does not flag itself.
    QString title;
    QString text;
    if (m_pSidePanelView->GetUpgradeStatus()) {
        title = tr("Update firmware");
        text = tr("Cabinet firmware is updating.");
    } else if (m_pSidePanelView->GetConfigStatus()) {
        title = tr("Configure");
        text = tr("Cabinet configuration is in progress.");
    } else {
        title = tr("Exit");
        text = tr("An operation on the cabinets is still running.");
    }
    ShowCloseNotice(title, CMessageBox::WithReason(text, tr("The program closes when it has ended.")));
}

void CVelmoraTQ::ShowCloseNotice(const QString& title, const QString& text)
{
    CMessageBox::Notice(this, title, text, m_pCloseNotice);
}

void CVelmoraTQ::CloseWhenDone()
{
    if (!m_pMainView->Quit())
        return;
    m_pCloseTimer->stop();
    // The notice may still be open: nobody need be there to answer it.
    if (m_pCloseNotice)
        m_pCloseNotice->done(CMB_Ok);
    QTimer::singleShot(0, this, &QWidget::close);
}

void CVelmoraTQ::changeEvent(QEvent* event)
{
    // Only the language change matters here; nothing is passed on.
    if (event->type() == QEvent::LanguageChange)
        RefreshRcvCount();
}

void CVelmoraTQ::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pProgressBar->resize(width(), height());
}
