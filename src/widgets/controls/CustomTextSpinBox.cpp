/*
 * A number field that is dragged sideways to change its value, or clicked to edit it as text. It
 * starts read-only; a press and release without a drag sets m_bEditing, and losing the focus
 * clears it. m_dNumber holds the value, and checkNumber is the common step that caps it, rewrites
 * the text and reports it. While editing, OnTextChanged reads the number back from the text and
 * reports it as well. A number below the minimum is shown as dashes.
 */
#include "TQCustomControl/CustomTextSpinBox.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegExp>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

CCustomTextSpinBox::CCustomTextSpinBox(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    clearFocus();
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::SizeHorCursor);
    setContextMenuPolicy(Qt::NoContextMenu);
    setMouseTracking(true);
    setAlignment(Qt::AlignCenter);
    // After a drag the pointer returns to the place where the button was pressed.
    connect(this, &CCustomTextSpinBox::moveReleaseEdit, this, [this]() { QCursor::setPos(m_ptPress); });
    connect(this, &QLineEdit::textChanged, this, &CCustomTextSpinBox::OnTextChanged);
}

// Two decimals, minimum 0 and maximum 100 give ^([0-9]{0,3})(\.\d{0,2})?$. The pattern limits the
// count of digits, not the value, so 999 passes and is capped later. With negative decimals the
// maximum is first scaled down: -2 and 100 leave one digit.
QString CCustomTextSpinBox::PatternFor(int decimals, int minimum, double maximum)
{
    const int d = std::abs(decimals);
    double m = maximum;
    if (decimals < 0)
        m /= std::pow(10.0, d);
    // Digits of the integer part, at least one.
    const double integral = std::floor(std::fabs(m));
    // The bound of 400 ends the loop for an infinite maximum, which dividing never makes smaller.
    int digits = 1;
    for (double v = integral; v >= 10.0 && digits < 400; v /= 10.0)
        ++digits;
    QString pattern = "^(";
    if (minimum < 0)
        pattern += "-?";
    pattern += QString("[0-9]{0,%1})").arg(digits);
    pattern += QString("(\\.\\d{0,%1})?$").arg(d);
    return pattern;
}

// Only sets the rules; the current number and its text stay until the next check.
void CCustomTextSpinBox::setStepValue(int decimals, int minimum, double maximum, double step)
{
    m_nDecimals = decimals;
    m_dMinimum = minimum;
    m_dMaximum = maximum;
    m_dStep = step;
    setValidator(new QRegExpValidator(QRegExp(PatternFor(decimals, minimum, maximum), Qt::CaseSensitive), this));
}

void CCustomTextSpinBox::setNumber(int value, bool emitChange)
{
    setNumber(double(value), emitChange);
}

void CCustomTextSpinBox::setNumber(double value, bool emitChange)
{
    m_dNumber = value;
    // -1 stands for "no value": the first drag step to the right then starts at 0 instead of
    // adding a step.
    m_bNoValue = value == -1;
    checkNumber(true, emitChange);
}

// Matches the dashes that checkNumber writes, such as "--" and "-.--", but not a number like "-5".
bool CCustomTextSpinBox::IsNoValueText(const QString& text)
{
    static const QRegularExpression dashes("^-(-|\\.-*)$");
    return dashes.match(text).hasMatch();
}

QString CCustomTextSpinBox::Format(double value) const
{
    return QString::number(value, 'f', std::abs(m_nDecimals));
}

// Takes the stored number, or with useStored false the one in the text, caps it and writes it
// back. During editing a changed text also passes through OnTextChanged, which reports it even
// when emitChange is false.
void CCustomTextSpinBox::checkNumber(bool useStored, bool emitChange)
{
    const QString current = text();
    double value = m_dNumber;
    // A text with a minus is not parsed here; the stored number stands, which OnTextChanged has
    // kept up to date during typing.
    if (current.contains('-')) {
        // Only the no-value dashes keep quiet; a negative number is a value.
        if (IsNoValueText(current))
            emitChange = false;
    } else if (!useStored) {
        value = current.toDouble(); // an unparsable text counts 0
    }
    // Only the upper limit is enforced; a number below the minimum stays stored and selects the
    // dashes instead.
    m_dNumber = std::min(value, m_dMaximum);
    if (!(m_dNumber < m_dMinimum)) {
        setText(Format(m_dNumber));
    } else if (m_nDecimals == 0) {
        setText("--");
    } else {
        // Two decimals give "-.--", a form that IsNoValueText recognises.
        setText("-." + QString(std::abs(m_nDecimals), '-'));
    }
    if (emitChange)
        emit valueDoubleChange(m_dNumber);
}

// The result is in the parent's coordinates, as x() and y() are.
QPoint CCustomTextSpinBox::center() const
{
    return QPoint(x() + width() / 2, y() + height() / 2);
}

void CCustomTextSpinBox::OnTextChanged(const QString& text)
{
    // Text written outside editing comes from checkNumber, which does its own reporting.
    if (!m_bEditing)
        return;
    // Only the number is limited, not the text, so typing is not disturbed: 150 with a maximum of
    // 100 stays visible and reports 100.
    m_dNumber = qBound(m_dMinimum, text.toDouble(), m_dMaximum);
    emit valueDoubleChange(m_dNumber);
}

void CCustomTextSpinBox::mousePressEvent(QMouseEvent* event)
{
    // During editing a press belongs to the text cursor and selection, so it must not prepare a
    // drag.
    if (!hasFocus() || !m_bEditing) {
        m_bPressed = true;
        m_ptPress = event->globalPos();
    }
    QLineEdit::mousePressEvent(event);
}

void CCustomTextSpinBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bPressed || m_bEditing) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    const QPoint global = event->globalPos();
    // Until the drag counts as started, the comparison point stays at the press, so the first step
    // takes its direction from there.
    if (!m_bDragging) {
        m_dLastX = m_ptPress.x();
        setFocus();
        setCursor(Qt::BlankCursor);
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (!m_bDragging) {
        // Small movements within the system's drag distance leave the value alone, and the release
        // still counts as a click that starts editing.
        const int distance = std::abs(global.x() - m_ptPress.x()) + std::abs(global.y() - m_ptPress.y());
        if (distance < QApplication::startDragDistance())
            return;
        m_bDragging = true;
    }
    // One step per move event, whatever the distance.
    if (global.x() > m_dLastX) {
        if (m_bNoValue) {
            m_dNumber = 0;
            m_bNoValue = false;
        } else {
            m_dNumber = std::min(m_dNumber + m_dStep, m_dMaximum);
        }
    } else if (global.x() < m_dLastX) {
        m_dNumber = std::max(m_dNumber - m_dStep, m_dMinimum);
    }
    m_dLastX = global.x();
    checkNumber(true, true);

    // At a screen edge the pointer goes back to the press point, so a drag
    // can go on without end.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        if (global.x() <= area.left() || global.x() >= area.right()) {
            QCursor::setPos(m_ptPress);
            // Without this the jump back would count as a move in the opposite direction and undo
            // a step.
            m_dLastX = m_ptPress.x();
        }
    }
}

void CCustomTextSpinBox::mouseReleaseEvent(QMouseEvent*)
{
    m_bPressed = false;
    if (m_bDragging) {
        setCursor(Qt::SizeHorCursor);
        // Emitted while m_bDragging is still set; the slot connected in the constructor moves the
        // pointer back.
        emit moveReleaseEdit();
        m_bDragging = false;
    } else if (!m_bEditing) {
        // A click without a drag switches to editing; the field must leave read-only mode for the
        // line edit to accept keys.
        m_bEditing = true;
        setReadOnly(false);
        checkNumber(true, false);
        setFocus(Qt::OtherFocusReason);
        setCursor(Qt::IBeamCursor);
    }
}

void CCustomTextSpinBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    selectAll();
    QLineEdit::mouseDoubleClickEvent(event);
}

void CCustomTextSpinBox::wheelEvent(QWheelEvent* event)
{
    // Accepted even when not editing, so a scroll area around the field does not scroll.
    event->accept();
    if (!m_bEditing)
        return;
    // Upwards counts from 0 at least and downwards stops at 0: with a step of 1, -3 becomes 1 or
    // 0.
    if (event->angleDelta().y() > 0) {
        m_dNumber = std::max(0.0, m_dNumber) + m_dStep;
    } else {
        m_dNumber -= m_dStep;
        if (m_dNumber < 0)
            m_dNumber = 0;
    }
    // No report is asked for here because the changed text already reports through OnTextChanged;
    // the arrow keys below work the same way.
    checkNumber(true, false);
}

void CCustomTextSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (!m_bEditing)
        return;
    if (event->matches(QKeySequence::Paste)) {
        QString pasted = QGuiApplication::clipboard()->text();
        if (m_nDecimals > 0) {
            // At most four digits after the point; the digits before it stay.
            const int point = pasted.indexOf('.');
            // The point and four digits are kept: "3.14159" becomes "3.1415".
            if (point >= 0)
                pasted = pasted.left(point + 5);
        }
        const double value = pasted.toDouble();
        if (value > m_dMaximum)
            setText(Format(m_dMaximum));
        else if (value < m_dMinimum)
            setText(Format(m_dMinimum));
        else
            setText(pasted);
        // setText has just updated the stored number through OnTextChanged; this brings the text
        // into the field's format, so with two decimals "3.1415" ends as "3.14".
        checkNumber(true, true);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        m_dNumber += m_dStep;
        checkNumber(true, false);
        return;
    case Qt::Key_Down:
        m_dNumber -= m_dStep;
        checkNumber(true, false);
        return;
    case Qt::Key_Return:
        // Giving up the focus runs focusOutEvent, which takes over the typed number and ends
        // editing.
        clearFocus();
        setCursor(Qt::SizeHorCursor);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CCustomTextSpinBox::focusOutEvent(QFocusEvent* event)
{
    setReadOnly(true);
    if (m_bEditing) {
        // Cleared before the check so that the rewritten text does not pass through OnTextChanged
        // and report a second time.
        m_bEditing = false;
        // Reads the typed text, so 150 with a maximum of 100 is now replaced by 100 on show too.
        checkNumber(false, true);
        // The line edit's own focus-out handler reports an acceptable text;
        // the dashes it would not, so they are reported here (once either way).
        if (!hasAcceptableInput())
            emit editingFinished();
    }
    QLineEdit::focusOutEvent(event);
}

void CCustomTextSpinBox::enterEvent(QEvent* event)
{
    setCursor(m_bEditing ? Qt::IBeamCursor : Qt::SizeHorCursor);
    QLineEdit::enterEvent(event);
}
