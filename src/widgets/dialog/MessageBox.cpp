/*
 * Shows a message dialog with an icon, wrapped text and up to two buttons, and turns the way it
 * closed into a StandardButton. The usual path is a named entry point such as question(), then
 * Run(), which fills in a box, blocks in Show() and deletes the box afterwards. Text and flags
 * have to be set before showing, because Show() and ShowModeless() measure the stored text to size
 * the window. Run() and Notice() share one static flag, so while either has a box up, a further
 * call returns without showing another.
 */
#include "TQCustomControl/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

// Set just around the blocking Show() in Run() and Notice(). Those calls spin an event loop, so
// code running inside it can ask for a second box, and this flag turns that request away.
bool CMessageBox::m_bShowing = false;

namespace {
constexpr int kMinTextWidth = 280;
constexpr int kMaxTextWidth = 400;
constexpr int kMinTextHeight = 50;
} // namespace

// The click handlers come last because SetControlConnect() looks the buttons up in m_mapBtns,
// which has to be filled by then.
CMessageBox::CMessageBox(QWidget* parent)
    : CCustomDialog(parent, QString(), false)
{
    SetCanResize(false);
    Init();
    SetLayout();
    SetText();
    SetControlConnect();
}

// The null checks let a repeated call keep the existing labels. Both are children of the box and
// are deleted with it.
void CMessageBox::InitControl()
{
    if (!m_pLabelIcon) {
        m_pLabelIcon = new QLabel(this);
        m_pLabelIcon->setFixedSize(35, 35);
    }
    if (!m_pLabelText) {
        m_pLabelText = new QLabel(this);
        m_pLabelText->setWordWrap(true);
        m_pLabelText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void CMessageBox::SetControlLayout(QVBoxLayout* body)
{
    body->setContentsMargins(0, 18, 0, 24);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(m_pLabelIcon);
    row->addWidget(m_pLabelText);
    body->addLayout(row);
}

// Four flags share two buttons: CMB_Yes | CMB_No gives "Yes" and "No", CMB_Ok alone gives "OK" on
// the first. An id other than these two gets an empty string.
QString CMessageBox::GetBtnText(int id)
{
    if (id == enBtn_Ok)
        return m_flagsBtns.testFlag(CMB_Ok) ? tr("OK") : tr("Yes");
    if (id == enBtn_Cancel)
        return m_flagsBtns.testFlag(CMB_Cancel) ? tr("Cancel") : tr("No");
    return QString();
}

// Either flag of a pair brings up its button, so CMB_Ok alone yields just enBtn_Ok, and CMB_Yes |
// CMB_No yields both ids.
QList<int> CMessageBox::GetBtnVisibleIDS()
{
    QList<int> ids;
    if (m_flagsBtns.testFlag(CMB_Ok) || m_flagsBtns.testFlag(CMB_Yes))
        ids.append(enBtn_Ok);
    if (m_flagsBtns.testFlag(CMB_No) || m_flagsBtns.testFlag(CMB_Cancel))
        ids.append(enBtn_Cancel);
    return ids;
}

void CMessageBox::SetMsgType(EnMsgType type)
{
    m_enMsgType = type;
}

void CMessageBox::SetMsgShowString(const QString& text)
{
    m_strMsg = text;
}

void CMessageBox::SetMsgButtons(QFlags<StandardButton> buttons)
{
    // Stored first, because GetBtnText() and GetBtnVisibleIDS() answer from these flags.
    m_flagsBtns = buttons;
    SetText();
    SetBtnVisible();
}

void CMessageBox::SetMsgDefaultBtn(StandardButton button)
{
    QPushButton* ok = m_mapBtns.value(enBtn_Ok);
    QPushButton* cancel = m_mapBtns.value(enBtn_Cancel);
    QPushButton* chosen = nullptr;
    if (button == CMB_Ok || button == CMB_Yes)
        chosen = ok;
    else if (button == CMB_No || button == CMB_Cancel)
        chosen = cancel;
    // A value outside the four known buttons, or a button absent from the map, leaves the current
    // default alone.
    if (!chosen)
        return;
    QPushButton* other = chosen == ok ? cancel : ok;
    other->setDefault(false);
    // An auto-default button in a dialog can take over as the default when it gains focus, so both
    // marks are cleared here for Enter to stay with the chosen button.
    other->setAutoDefault(false);
    chosen->setDefault(true);
    chosen->setAutoDefault(true);
    chosen->setFocus(Qt::OtherFocusReason);
}

// The countdown starts here, not when the box is shown; ticks arrive once an event loop runs.
void CMessageBox::SetMsgAutoCloseTime(int seconds)
{
    m_nAutoCloseTime = seconds;
    if (seconds == kNoAutoClose)
        return;
    // Created and connected once. A second connection would make each tick count twice.
    if (!m_pTimer) {
        m_pTimer = new QTimer(this);
        m_pTimer->setInterval(1000);
        connect(m_pTimer, &QTimer::timeout, this, &CMessageBox::TimerRefresh);
    }
    // A further call restarts the countdown from the full time.
    m_nTickCount = 0;
    m_pTimer->start();
}

int CMessageBox::Show()
{
    // Sizing has to precede exec(), which does not return until the box is closed.
    FitToText();
    return exec();
}

// Returns at once and leaves m_bShowing alone, so Run() can still open a box while this one is up.
void CMessageBox::ShowModeless()
{
    FitToText();
    setModal(false);
    show();
    raise();
}

void CMessageBox::FitToText()
{
    // Must run first: it measures the text and fills m_nTextWidth and m_nTextHeight. One short
    // line in a 16 pixel font gives 280 and 50, so the size starts from 330 x 130 before the
    // layout's own needs are merged in.
    SetControlType();
    QSize least(m_nTextWidth + 50, m_nTextHeight + 80);
    if (QLayout* frame = layout()) {
        // What the icon, the margins and the label's measured width and
        // height need together (the nested layouts measured again).
        frame->invalidate();
        frame->activate();
        least = least.expandedTo(frame->totalMinimumSize());
    }
    setMinimumSize(least);
}

void CMessageBox::SetControlType()
{
    static const char* const kIconSheets[] = {
        "QLabel{background:transparent; image:url(:/image/msgbox/information.svg);color:white; border:0px;}",
        "QLabel{background:transparent; image:url(:/image/msgbox/question.svg);color:white; border:0px;}",
        "QLabel{background:transparent; image:url(:/image/msgbox/warning.svg);color:white; border:0px;}",
        "QLabel{background:transparent; image:url(:/image/msgbox/error.svg);color:white; border:0px;}",
    };
    // The type is the index into the table, so the rows must keep the order of the enum. A type
    // outside the range leaves the icon's sheet as it was.
    if (m_enMsgType >= enInformation && m_enMsgType <= enError)
        m_pLabelIcon->setStyleSheet(kIconSheets[m_enMsgType]);
    m_pLabelIcon->style()->unpolish(m_pLabelIcon);
    m_pLabelIcon->style()->polish(m_pLabelIcon);

    const QFontMetrics fm(font());
    const QStringList parts = m_strMsg.split('\n');
    // The widest line decides, held between the two limits: 120 pixels gives 280, 350 stays 350,
    // and 900 gives 400 and wraps.
    m_nTextWidth = kMinTextWidth;
    for (const QString& part : parts)
        m_nTextWidth = qMax(m_nTextWidth, qMin(fm.horizontalAdvance(part), kMaxTextWidth));

    // The label keeps the width its lines were measured for, and the height
    // its wrapped lines need at that width, so the layout cannot squeeze it
    // beside the icon and cut its last lines.
    m_pLabelText->setFixedWidth(m_nTextWidth);
    m_pLabelText->setText(m_strMsg);
    // Asked after setText(), since heightForWidth() answers for the text the label holds at that
    // moment.
    m_pLabelText->setMinimumHeight(m_pLabelText->heightForWidth(m_nTextWidth));
    m_pLabelText->adjustSize();

    // Adds one font line of room for each newline-separated part. A 16 pixel label with one part
    // gives 16 + 16 = 32, which is raised to 50.
    m_nTextHeight = qMax(kMinTextHeight, m_pLabelText->height() + fm.height() * parts.size());
}

// Runs once a second. With a time of 3 the button reads 2, 1 and 0 on successive ticks, and the
// third closes the box.
void CMessageBox::TimerRefresh()
{
    ++m_nTickCount;
    const QString left = QString::number(m_nAutoCloseTime - m_nTickCount);
    QPushButton* ok = m_mapBtns.value(enBtn_Ok);
    ok->setText(m_bEnglish ? QString("OK(%1s)").arg(left) : QString::fromUtf8("确认(%1s)").arg(left));
    if (m_nTickCount == m_nAutoCloseTime) {
        m_pTimer->stop();
        // The same code as an accepted OK click, but ClickedOk() is not asked.
        done(1);
    }
}

void CMessageBox::SetControlConnect()
{
    // Made after the base's wiring, so done() with the box's own codes comes
    // last and decides what exec() returns.
    connect(m_mapBtns.value(enBtn_Ok), &QAbstractButton::clicked, this, [this]() {
        // A false answer from ClickedOk() skips done(1), so a handler can refuse the click;
        // ClickedCancel() does the same for code 8.
        if (ClickedOk())
            done(1);
    });
    connect(m_mapBtns.value(enBtn_Cancel), &QAbstractButton::clicked, this, [this]() {
        if (ClickedCancel())
            done(8);
    });
}

// The reason goes on a line of its own, which SetControlType() measures separately. Without a
// reason no trailing newline is added, as that would count as another line.
QString CMessageBox::WithReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

void CMessageBox::Notice(QWidget* parent, const QString& title, const QString& text, QPointer<CMessageBox>& shown)
{
    if (m_bShowing)
        return;
    auto* box = new CMessageBox(parent);
    box->SetMsgType(enInformation);
    box->SetTitle(title);
    box->SetMsgShowString(text);
    box->SetMsgButtons(CMB_Ok);
    box->SetMsgDefaultBtn(CMB_Ok);
    // Handed out before the blocking Show(), so the caller can reach the box while it is up. Being
    // a QPointer, it turns null when the box is deleted below.
    shown = box;
    m_bShowing = true;
    box->Show();
    m_bShowing = false;
    delete box;
}

StandardButton CMessageBox::Run(EnMsgType type, QWidget* parent, const QString& title,
                                const QString& text, QFlags<StandardButton> buttons,
                                StandardButton defaultButton)
{
    // CMB_Cancel can therefore also mean that no box appeared: the text was empty or another box
    // was already up.
    if (text.isEmpty() || m_bShowing)
        return CMB_Cancel;
    // Without a parent the widget with the focus is used, which may itself be null.
    auto* box = new CMessageBox(parent ? parent : QApplication::focusWidget());
    box->SetMsgType(type);
    box->SetTitle(title);
    box->SetMsgShowString(text);
    box->m_flagsBtns = buttons;
    box->SetText();
    box->SetBtnVisible();
    box->SetMsgDefaultBtn(defaultButton);

    m_bShowing = true;
    const int r = box->Show();
    m_bShowing = false;
    delete box;

    // Codes 1 and 8 are shared by two buttons each, so the requested flags tell them apart: with
    // CMB_Yes | CMB_No, 1 becomes CMB_Yes and 8 becomes CMB_No. Other results are passed back as
    // the raw code.
    if (buttons.testFlag(CMB_Yes) && r == 1)
        return CMB_Yes;
    if (buttons.testFlag(CMB_No) && r == 8)
        return CMB_No;
    return StandardButton(r);
}

StandardButton CMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                                        QFlags<StandardButton> buttons, StandardButton defaultButton)
{
    return Run(enInformation, parent, title, text, buttons, defaultButton);
}

StandardButton CMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                                     QFlags<StandardButton> buttons, StandardButton defaultButton)
{
    return Run(enQuestion, parent, title, text, buttons, defaultButton);
}

StandardButton CMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                                    QFlags<StandardButton> buttons, StandardButton defaultButton)
{
    return Run(enWarning, parent, title, text, buttons, defaultButton);
}

StandardButton CMessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                                     QFlags<StandardButton> buttons, StandardButton defaultButton)
{
    return Run(enError, parent, title, text, buttons, defaultButton);
}

// The two trailing integers are ignored, so the result is the same as from information().
StandardButton CMessageBox::informationLanguage(QWidget* parent, const QString& title,
                                                const QString& text, QFlags<StandardButton> buttons,
                                                StandardButton defaultButton, int, int)
{
    return Run(enInformation, parent, title, text, buttons, defaultButton);
}
