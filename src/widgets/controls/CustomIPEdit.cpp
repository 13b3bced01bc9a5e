/*
 * Edits an IPv4 address in four spin boxes laid over a read-only line edit, which supplies the
 * frame and the painted dots. The boxes hold the address: text() and GetAddress build it from
 * their texts, setText and SetAddress write it into them. A changed value runs ErrorCheck, which
 * colours the boxes and emits ExistError. An event filter on the boxes watches digits, Backspace
 * and the arrow keys to carry the focus from one octet to the next.
 */
#include "TQCustomControl/CustomIPEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>

namespace {
// The three sheets differ only in the text colour. Their #IPEDIT selector depends on the object
// name that the constructor gives the boxes.
const char* const kNeutral =
    "QSpinBox#IPEDIT{border:0px solid red; background:transparent;}"
    "QSpinBox#IPEDIT::up-button, QSpinBox#IPEDIT::down-button{width:0px; background:tranparent;}"
    "QSpinBox#IPEDIT::up-arrow, QSpinBox#IPEDIT::down-arrow{background:transparent;image:none;}"
    "QSpinBox#IPEDIT:disabled{color:#6A707C}";
const char* const kError =
    "QSpinBox#IPEDIT{border:0px solid red; background:transparent; color: red;}"
    "QSpinBox#IPEDIT::up-button, QSpinBox#IPEDIT::down-button{width:0px; background:tranparent;}"
    "QSpinBox#IPEDIT::up-arrow, QSpinBox#IPEDIT::down-arrow{background:transparent;image:none;}"
    "QSpinBox#IPEDIT:disabled{color:#6A707C}";
const char* const kCorrect =
    "QSpinBox#IPEDIT{border:0px solid red; background:transparent; color: white;}"
    "QSpinBox#IPEDIT::up-button, QSpinBox#IPEDIT::down-button{width:0px; background:tranparent;}"
    "QSpinBox#IPEDIT::up-arrow, QSpinBox#IPEDIT::down-arrow{background:transparent;image:none;}"
    "QSpinBox#IPEDIT:disabled{color:#6A707C}";

// Finds the line edit inside a spin box, needed for the cursor and for clearing the text; callers
// check the result for null.
QLineEdit* EditorOf(QSpinBox* box)
{
    return box->findChild<QLineEdit*>();
}
} // namespace

const char* CCustomIPEdit::NeutralSheet() { return kNeutral; }
const char* CCustomIPEdit::ErrorSheet() { return kError; }
const char* CCustomIPEdit::CorrectSheet() { return kCorrect; }

CCustomIPEdit::CCustomIPEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(10);
    row->setContentsMargins(1, 1, 1, 1);
    // The loop variable is a reference to the pointer, so the new boxes are stored in m_pBoxes
    // itself.
    for (QSpinBox*& box : m_pBoxes) {
        box = new QSpinBox(this);
        box->setObjectName("IPEDIT");
        box->setRange(0, 255);
        box->setStyleSheet(kNeutral);
        box->setFrame(false);
        box->setAlignment(Qt::AlignCenter);
        box->installEventFilter(this);
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, &CCustomIPEdit::ErrorCheck);
        row->addWidget(box);
        connect(box, &QSpinBox::textChanged, this, [this](const QString&) { emit AddressChanged(); });
    }
}

// The first octet is the highest byte: 0xC0A80001 becomes 192, 168, 0, 1.
void CCustomIPEdit::SetAddress(unsigned int address)
{
    SetAddress(int((address >> 24) & 0xFF), int((address >> 16) & 0xFF), int((address >> 8) & 0xFF),
               int(address & 0xFF));
}

// The range of the boxes limits the octets, so 300 is stored as 255.
void CCustomIPEdit::SetAddress(int a, int b, int c, int d)
{
    const int octets[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        m_pBoxes[i]->setValue(octets[i]);
    // An octet that changed has already run the check on a partly written address. This call
    // judges the whole one, and it also runs when the new address equals the old and no box
    // signals.
    ErrorCheck();
}

// Reads the texts rather than the values, so a cleared box counts as 0.
void CCustomIPEdit::GetAddress(unsigned int& address) const
{
    address = 0;
    for (QSpinBox* box : m_pBoxes)
        address = (address << 8) | (box->text().toUInt() & 0xFF);
}

QString CCustomIPEdit::text() const
{
    QStringList parts;
    for (QSpinBox* box : m_pBoxes)
        parts << box->text();
    return parts.join('.');
}

// An invalid text is ignored as a whole and the boxes keep their address.
void CCustomIPEdit::setText(const QString& text)
{
    if (!isTextValid(text))
        return;
    const QStringList parts = text.split('.');
    for (int i = 0; i < 4; ++i)
        m_pBoxes[i]->setValue(parts.at(i).toInt());
}

// The whole text must be four numbers from 0 to 255. Leading zeros pass within three digits, so
// "010" is accepted and setText reads it as 10, while "256" or a trailing space is refused.
bool CCustomIPEdit::isTextValid(const QString& text)
{
    static const QRegularExpression address(QRegularExpression::anchoredPattern(
        "\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b"));
    return address.match(text).hasMatch();
}

// The list holds the addresses to be marked as errors. It takes effect at the next ErrorCheck; the
// address on show is not judged again here.
void CCustomIPEdit::SetLimitIP(const QList<unsigned int>& addresses)
{
    m_listLimit = addresses;
}

void CCustomIPEdit::ErrorCheck()
{
    unsigned int address = 0;
    GetAddress(address);
    bool error = false;
    if (!m_listLimit.isEmpty())
        error = (address >> 24) == 0 || m_listLimit.contains(address);
    for (QSpinBox* box : m_pBoxes) {
        box->setStyleSheet(error ? kError : kCorrect);
        // Polishing again makes the style apply the sheet just set.
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
    emit ExistError(error);
}

// Hiding empties the editors, so text() gives "..." and GetAddress 0. Showing again brings back
// the dots but not the numbers.
void CCustomIPEdit::SetShow(bool show)
{
    m_bShow = show;
    if (!show) {
        for (QSpinBox* box : m_pBoxes) {
            if (QLineEdit* editor = EditorOf(box))
                editor->clear();
        }
    }
    update();
}

int CCustomIPEdit::getIndex(QSpinBox* box) const
{
    for (int i = 0; i < 4; ++i)
        if (m_pBoxes[i] == box)
            return i;
    return -1;
}

bool CCustomIPEdit::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QSpinBox*>(watched);
    const int index = box ? getIndex(box) : -1;
    // Other objects and events take the base class's path; getIndex returns -1 for a box that is
    // not one of the four.
    if (index < 0 || event->type() != QEvent::KeyPress)
        return QLineEdit::eventFilter(watched, event);
    QLineEdit* editor = EditorOf(box);
    if (!editor)
        return QLineEdit::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        // A digit typed over a selection replaces it, so the length of the old text says nothing
        // then.
        if (!editor->hasSelectedText()) {
            const QString text = box->text();
            // The text is the one before the new digit. "26" moves on, since 260 exceeds 255,
            // while "25" stays because 250 still fits.
            if ((text.size() == 3 || text.toInt() * 10 > 255) && index < 3) {
                QSpinBox* next = m_pBoxes[index + 1];
                next->setFocus(Qt::OtherFocusReason);
                // With its text selected, the next box is overwritten by the next digit typed.
                next->selectAll();
            }
            const int n = text.toInt();
            // With the cursor at the end, "25" followed by 0 becomes "250".
            if (text.size() == 2 && n >= 1 && n <= 25 && k == Qt::Key_0) {
                QString edited = editor->text();
                edited.insert(editor->cursorPosition(), '0');
                editor->setText(edited);
            }
        }
    } else if (k == Qt::Key_Backspace) {
        // At the start of an octet there is nothing left to delete, so the cursor goes to the end
        // of the previous one; the first octet has none.
        if ((box->text().isEmpty() || editor->cursorPosition() == 0) && index > 0) {
            QSpinBox* previous = m_pBoxes[index - 1];
            previous->setFocus(Qt::OtherFocusReason);
            if (QLineEdit* e = EditorOf(previous))
                e->setCursorPosition(e->text().size());
        }
    } else if (k == Qt::Key_Left) {
        if (editor->cursorPosition() == 0 && index > 0) {
            QSpinBox* previous = m_pBoxes[index - 1];
            previous->setFocus(Qt::OtherFocusReason);
            if (QLineEdit* e = EditorOf(previous))
                e->setCursorPosition(e->text().size());
        }
    } else if (k == Qt::Key_Right) {
        if (editor->cursorPosition() == editor->text().size() && index < 3) {
            QSpinBox* next = m_pBoxes[index + 1];
            next->setFocus(Qt::OtherFocusReason);
            if (QLineEdit* e = EditorOf(next))
                e->setCursorPosition(0);
        }
    }
    // The key always goes on to the box.
    return false;
}

void CCustomIPEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!m_bShow)
        return;
    QPainter painter(this);
    const QColor colour = isEnabled() ? QColor(Qt::white) : QColor(0x76, 0x7A, 0x83);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // A dot sits 5 pixels right of its box, in the middle of the layout's spacing of 10; three
    // dots separate four octets.
    for (int i = 0; i < 3; ++i)
        painter.drawPoint(m_pBoxes[i]->geometry().right() + 5, 3 * height() / 4);
}
