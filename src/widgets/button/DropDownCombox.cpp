/*
 * A push button whose menu supplies its text: it keeps the current entry as an action, its data
 * and its whole text, while the face shows a version shortened to fit. SetMenu must come before
 * the calls that pick, check or bind entries, since those do nothing without a menu. A choice in
 * the menu, or an entry triggered from code, arrives in OnMenuTriggered, which updates this state
 * and emits SelectChanged when the choice counts as a change.
 */
#include "TQCustomControl/DropDownCombox.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QHostAddress>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

CDropDownCombox::CDropDownCombox(QWidget* parent)
    : QPushButton(parent)
{
    // SetArrowPos selects the button by this name in its style sheet, so both must change
    // together.
    setObjectName("DropDownBtn");
    setProperty("TextAlign", "left");
}

CDropDownCombox::~CDropDownCombox()
{
    // A menu that is a child of the button is deleted by the QWidget base, after the sets here are
    // gone; its destroyed signal must not reach the lambda from SetMenu that edits them.
    for (QMenu* menu : qAsConst(m_setConnectedMenus))
        disconnect(menu, nullptr, this, nullptr);
}

namespace {
// What the arrow and the paddings leave of the button's width for its text.
// A disabled button hides the arrow but its text has no more room: it is
// shortened as when enabled, never cut off at the edge.
constexpr int kArrowRoom = 30;
} // namespace

int CDropDownCombox::TextRoom() const
{
    return width() - kArrowRoom;
}

void CDropDownCombox::setText(const QString& text)
{
    m_strText = text;
    QString shown = m_bShowText ? text : QString();
    const int room = TextRoom();
    const QFontMetrics fm(font());
    // A button 150 wide has room for 120: a text 200 wide is shortened in its middle to fit 120.
    // With a room of 20 or less no shortening is tried.
    if (room > 20 && fm.horizontalAdvance(text) > room)
        shown = fm.elidedText(text, Qt::ElideMiddle, room);
    QAbstractButton::setText(shown);
    setToolTip(m_bShowTips && shown != text ? text : QString());
}

void CDropDownCombox::setEnabled(bool on)
{
    QWidget::setEnabled(on);
    setText(m_strText);
}

void CDropDownCombox::SetMenu(QMenu* menu, int index, bool trigger)
{
    if (!menu) {
        setMenu(nullptr);
        return;
    }
    menu->setMinimumWidth(width());
    // A menu set again must not be connected twice, or one choice would run OnMenuTriggered twice.
    if (!m_setConnectedMenus.contains(menu)) {
        m_setConnectedMenus.insert(menu);
        connect(menu, &QMenu::triggered, this, &CDropDownCombox::OnMenuTriggered);
        // A new menu can get the address of a deleted one; left in the sets, that address would
        // pass for connected and the new menu's choices would go unheard.
        connect(menu, &QObject::destroyed, this, [this, menu]() {
            m_setConnectedMenus.remove(menu);
            m_setSpinBoxMenus.remove(menu);
        });
    }
    if (!m_bPressConnected) {
        m_bPressConnected = true;
        connect(this, &QAbstractButton::pressed, this, [this]() {
            if (QMenu* current = QPushButton::menu())
                current->setMinimumWidth(width());
        });
    }
    setMenu(menu);
    SetCurrentIndex(index, trigger);
}

void CDropDownCombox::SetCurrentIndex(int index, bool trigger)
{
    QMenu* m = menu();
    if (!m)
        return;
    const QList<QAction*> actions = m->actions();
    // An index out of range, such as -1, keeps the former entry, text and data, even after a
    // change of menu.
    if (index < 0 || index >= actions.size())
        return;
    QAction* action = actions.at(index);
    m_pCurAction = action;
    m_varCurData = action->data();
    setText(action->text());
    if (action->isCheckable())
        action->setChecked(true);
    if (trigger)
        emit action->triggered(true);
}

void CDropDownCombox::SetCurrentByID(int id, bool trigger)
{
    QMenu* m = menu();
    if (!m)
        return;
    const QList<QAction*> actions = m->actions();
    for (QAction* action : actions) {
        if (action->data() == QVariant(id)) {
            m_varCurData = id;
            if (action->isCheckable())
                action->setChecked(true);
            // The choice handler compares with the entry current so far.
            if (trigger)
                emit action->triggered(true);
            m_pCurAction = action;
            setText(action->text());
            return;
        }
    }
}

void CDropDownCombox::SetItemChecked(int index)
{
    QMenu* m = menu();
    if (!m)
        return;
    const QList<QAction*> actions = m->actions();
    // Only the check mark moves; the current entry, its text and its data stay.
    if (index >= 0 && index < actions.size())
        actions.at(index)->setChecked(true);
}

QVariant CDropDownCombox::GetCurSelData() const
{
    return m_varCurData;
}

void CDropDownCombox::BindSpinBox(QDoubleSpinBox* box)
{
    QMenu* m = menu();
    if (!m || !box || m_setSpinBoxMenus.contains(m))
        return;
    m_setSpinBoxMenus.insert(m);
    QPointer<QDoubleSpinBox> guarded(box);
    connect(m, &QMenu::triggered, box, [guarded](QAction* action) {
        if (guarded)
            guarded->setValue(action->data().toFloat());
    });
}

void CDropDownCombox::SetShowFormat(EShowFormat format)
{
    m_enShowFormat = format;
}

void CDropDownCombox::SetShowTips(bool on)
{
    m_bShowTips = on;
}

void CDropDownCombox::SetArrowPos(Qt::Alignment align)
{
    m_bShowText = false;
    QString pos;
    if (align == Qt::AlignLeft)
        pos = "left center; margin-left: 8px;";
    else if (align == Qt::AlignRight)
        pos = "right center; margin-right: 8px;";
    else if (align == Qt::AlignCenter)
        pos = "center; margin-right: 0px;";
    setStyleSheet("QPushButton#DropDownBtn:menu-indicator{   subcontrol-position:" + pos + "}");
}

void CDropDownCombox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setText(m_strText);
}

void CDropDownCombox::OnMenuTriggered(QAction* action)
{
    const QString before = text();
    // An entry is told by itself, not by its text: another one is a change
    // even when it reads the same (two alike adapters, say), the current one
    // chosen again is none, also when its text is shown shortened. Before
    // any entry was current the text decides.
    const bool known = !m_pCurAction.isNull();
    const bool otherEntry = known && m_pCurAction != action;
    m_pCurAction = action;
    const QString chosen = action->text();
    switch (m_enShowFormat) {
    case enShowAll:
        setText(chosen);
        break;
    // An entry like 12 is shown, one like 12 px leaves the former text on the button; either way
    // it becomes the current entry with its data.
    case enShowDigits: {
        static const QRegularExpression digits("^\\d+$");
        if (digits.match(chosen).hasMatch())
            setText(chosen);
        break;
    }
    case enShowHostAddress:
        if (!QHostAddress(chosen.trimmed()).isNull())
            setText(chosen);
        break;
    default:
        break;
    }
    // Set before the signal, so that a slot calling GetCurSelData gets the new choice.
    m_varCurData = action->data();
    if (known ? otherEntry : before != chosen)
        emit SelectChanged();
}
