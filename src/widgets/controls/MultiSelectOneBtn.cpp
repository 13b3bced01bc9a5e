/*
 * Builds a row of checkable buttons where one at a time can be checked, and reports the user's
 * choice by id. AddSelections and AddSelection create buttons through MakeButton, which puts them
 * in an exclusive group and files them in m_mapBtns under their key. SetControlLayout then
 * rebuilds the row from that map, so it must run after the map changes. The two subclasses supply
 * the object names and their own layouts.
 */
#include "TQCustomControl/MultiSelectOneBtn.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

CMultiSelectOneBase::CMultiSelectOneBase(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pContainer = new QWidget(this);
    m_pContainer->setObjectName("MultiSelectOne");
    m_pContainer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pGroup = new QButtonGroup(m_pContainer);
    m_pGroup->setExclusive(true);
}

// The key is the button's place in m_mapBtns and so in the row; the id is what the group holds.
// The two may differ when the call comes from AddSelection.
QPushButton* CMultiSelectOneBase::MakeButton(const QString& text, const QString& name, int key, int id)
{
    auto* btn = new QPushButton(text, m_pContainer);
    btn->setFixedHeight(24);
    btn->setCheckable(true);
    btn->setObjectName(name);
    m_pGroup->addButton(btn, id);
    // A segment replaced under its key goes for good, so no stale segment
    // stays on screen reporting its old id.
    if (QPushButton* old = m_mapBtns.value(key)) {
        m_pGroup->removeButton(old);
        delete old;
    }
    m_mapBtns.insert(key, btn);
    return btn;
}

// Hook for subclasses whose button names depend on the id list; the base keeps nothing.
void CMultiSelectOneBase::RememberIds(const QList<int>&) {}

void CMultiSelectOneBase::AddSelections(QStringList texts, QList<int> ids)
{
    RememberIds(ids);
    for (int i = 0; i < texts.size(); ++i) {
        // Texts beyond the end of ids use their own index: three texts with ids {7} get 7, 1 and
        // 2.
        const int id = i < ids.size() ? ids.at(i) : i;
        QPushButton* btn = MakeButton(texts.at(i), NameForIndex(i, texts.size()), id, id);
        // Listens to clicked, not toggled, so checking a button from code stays silent. Clicking
        // the checked button again leaves it checked and reports its id once more.
        connect(btn, &QAbstractButton::clicked, this, [this, btn, id]() {
            if (btn->isChecked())
                emit SignalChecked(id);
        });
    }
    SetControlLayout();
}

void CMultiSelectOneBase::AddSelection(QString text, int key, int id)
{
    QPushButton* btn = MakeButton(text, NameForKey(key), key, id);
    SetControlLayout();
    connect(btn, &QAbstractButton::clicked, this, [this, btn, id]() {
        if (btn->isChecked())
            emit SignalChecked(id);
    });
}

void CMultiSelectOneBase::SetBtnChecked(int key)
{
    if (m_mapBtns.isEmpty())
        return;
    // An unknown key falls back to the first button in key order; the empty check above keeps
    // first() valid.
    QPushButton* btn = m_mapBtns.contains(key) ? m_mapBtns.value(key) : m_mapBtns.first();
    // Restores the earlier blocked state instead of plain false, so a block set by the caller
    // survives.
    const bool blocked = btn->blockSignals(true);
    btn->setChecked(true);
    btn->blockSignals(blocked);
}

void CMultiSelectOneBase::ClearAllSelection()
{
    for (QPushButton* btn : qAsConst(m_mapBtns)) {
        m_pGroup->removeButton(btn);
        delete btn;
    }
    // The pointers are dangling after the loop, so the map must be emptied before anything reads
    // it again.
    m_mapBtns.clear();
}

QSize CMultiSelectOneBase::sizeHint() const
{
    return minimumSizeHint();
}

void CMultiSelectOneBase::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QStyleOption option;
    option.initFrom(this);
    option.rect = rect();
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

CMultiSelectOneBtn::CMultiSelectOneBtn(QWidget* parent)
    : CMultiSelectOneBase(parent)
{
}

QString CMultiSelectOneBtn::NameForIndex(int, int) const
{
    return QStringLiteral("MultiSelectOneBtn");
}

QString CMultiSelectOneBtn::NameForKey(int) const
{
    return QStringLiteral("MultiSelectOneBtn");
}

void CMultiSelectOneBtn::SetControlLayout()
{
    // A widget accepts one layout, so the old ones go first. Deleting a layout leaves its widgets
    // alive, and the buttons are added again below in key order, not in the order they were
    // created.
    delete layout();
    delete m_pContainer->layout();
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pContainer);
    outer->addStretch();
    auto* row = new QHBoxLayout(m_pContainer);
    row->setSpacing(2);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* btn : qAsConst(m_mapBtns))
        row->addWidget(btn, 0);
}

CMultiSelectOneBtnRoundCap::CMultiSelectOneBtnRoundCap(QWidget* parent)
    : CMultiSelectOneBase(parent)
{
}

void CMultiSelectOneBtnRoundCap::RememberIds(const QList<int>& ids)
{
    // Kept for NameForKey, which later AddSelection calls use to tell the ends from the middle.
    m_listIds = ids;
}

QString CMultiSelectOneBtnRoundCap::NameForIndex(int index, int count) const
{
    // Tested before the right end, so a single segment is named as the left one.
    if (index == 0)
        return QStringLiteral("MultiSelectOneBtnLeft");
    if (index == count - 1)
        return QStringLiteral("MultiSelectOneBtnRight");
    return QStringLiteral("MultiSelectOneBtnMiddle");
}

// With remembered ids {3, 5, 9}, key 3 is left, 9 is right, and 5 or an unlisted 7 is middle. With
// no ids remembered the answer is right.
QString CMultiSelectOneBtnRoundCap::NameForKey(int key) const
{
    if (m_listIds.isEmpty())
        return QStringLiteral("MultiSelectOneBtnRight");
    if (m_listIds.first() == key)
        return QStringLiteral("MultiSelectOneBtnLeft");
    if (m_listIds.last() == key)
        return QStringLiteral("MultiSelectOneBtnRight");
    return QStringLiteral("MultiSelectOneBtnMiddle");
}

void CMultiSelectOneBtnRoundCap::SetControlLayout()
{
    delete layout();
    delete m_pContainer->layout();
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pContainer);
    auto* row = new QHBoxLayout(m_pContainer);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* btn : qAsConst(m_mapBtns))
        row->addWidget(btn, 0);
}
