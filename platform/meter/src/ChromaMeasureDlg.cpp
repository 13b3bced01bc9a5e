/*
 * Runs a modal dialog whose status text follows the measurement state, and reports to its caller
 * through signals. State changes go through SetState, which stores the state, updates the text and
 * then emits. Exec makes its state changes before the dialog opens, so a caller has to connect its
 * slots before calling Exec to receive them. GetResult gives values out only for a completed run
 * that has a result.
 */
#include "ChromaMeasureDlg.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMinimumWidth = 360;
} // namespace

CChromaMeasureDlg::CChromaMeasureDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Measuring colors..."));
    setObjectName(QStringLiteral("ChromaMeasureDlg"));
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("MeasureStatus"));
    m_pStatus->setWordWrap(true);
    m_pSupported = new QLabel(
        tr("Supported colorimeter: Konica Minolta CS-2000, Photo Research PR-655."), this);
    m_pSupported->setWordWrap(true);
    m_pOk = new QPushButton(tr("OK"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pStatus);
    layout->addWidget(m_pSupported);
    layout->addWidget(m_pOk, 0, Qt::AlignRight);
    // The supported meters read on one line.
    const QMargins margins = layout->contentsMargins();
    // Polishing applies the style to the label, which can change its font; measured earlier, the
    // text could get the wrong width.
    m_pSupported->ensurePolished();
    const qreal line = QFontMetricsF(m_pSupported->font()).horizontalAdvance(m_pSupported->text());
    // Rounded up so that no fraction of a pixel is lost: a line of 412.3 with margins of 11 on
    // both sides gives 435, above the floor of 360.
    setMinimumWidth(std::max(kMinimumWidth, int(std::ceil(line)) + margins.left() + margins.right()));
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    // Every way the dialog ends (OK, Escape, the window's close) tells the
    // caller once.
    connect(this, &QDialog::finished, this, &CChromaMeasureDlg::Closed);
    // The state is still idle, so this sets the first text through the default case, without a
    // signal.
    ShowState();
}

CChromaMeasureDlg::~CChromaMeasureDlg() = default;

void CChromaMeasureDlg::SetLanguage(bool english)
{
    m_bEnglish = english;
}

int CChromaMeasureDlg::GetMeasureCount() const
{
    return kMeasureCount;
}

void CChromaMeasureDlg::SetState(int state)
{
    // Setting the same state again emits nothing, so callers hear changes only.
    if (m_nState == state)
        return;
    // Stored before the signal goes out, so a slot that calls GetState already gets the new state.
    m_nState = state;
    ShowState();
    emit StateChanged(state);
}

void CChromaMeasureDlg::ShowState()
{
    switch (m_nState) {
    case enStateMeasuring:
        m_pStatus->setText(tr("Measuring colors..."));
        break;
    case enStateNoMeter:
        m_pStatus->setText(tr("Failed to connect a colorimeter."));
        break;
    case enStateCompleted:
        m_pStatus->setText(tr("Measurements completed."));
        break;
    case enStateFailed:
        m_pStatus->setText(tr("Error occurred during the measurements."));
        break;
    default:
        m_pStatus->setText(tr("Measuring colors..."));
        break;
    }
}

int CChromaMeasureDlg::Exec()
{
    // Cleared first, so a repeated run cannot hand out values from an earlier one.
    m_bHasResult = false;
    SetState(enStateMeasuring);
    // The meters this dialog drives are reached through their vendors'
    // drivers; none is installed here, so no meter answers and no test
    // colour is asked for.
    SetState(enStateNoMeter);
    return exec();
}

int CChromaMeasureDlg::GetResult(SPColorGamutInfo* out)
{
    if (!out || m_nState != enStateCompleted || !m_bHasResult)
        return -1;
    *out = m_sResult;
    return 0;
}

bool CChromaMeasureDlg::ConnectColorSignal(QObject* receiver, const char* method)
{
    // The signal and slot are matched by their text at run time; a slot that does not exist or
    // does not fit gives false. Connecting the same slot twice makes it run twice for each signal.
    return receiver && method && connect(this, SIGNAL(TestColor(QColor)), receiver, method);
}

bool CChromaMeasureDlg::ConnectStateSignal(QObject* receiver, const char* method)
{
    return receiver && method && connect(this, SIGNAL(StateChanged(int)), receiver, method);
}

bool CChromaMeasureDlg::ConnectCloseSignal(QObject* receiver, const char* method)
{
    return receiver && method && connect(this, SIGNAL(Closed()), receiver, method);
}

int CreateMeasureDlg(IChromameterDlg** out, QWidget* parent)
{
    // A parent widget deletes its children, so the caller has to destroy the dialog before the
    // parent goes.
    if (out)
        *out = new CChromaMeasureDlg(parent);
    return 0;
}
