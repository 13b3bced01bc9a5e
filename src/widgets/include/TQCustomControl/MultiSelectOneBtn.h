#pragma once
// A row of checkable segments of which one is checked, reporting the checked
// segment by id. CMultiSelectOneBtn packs its segments to the left with a
// small gap; CMultiSelectOneBtnRoundCap names its first and last segment so
// the style sheet can round the row's ends.
//
// A segment has a key (layout order, what SetBtnChecked looks up) and an id
// (what SignalChecked reports); AddSelections gives both the same value.
// A segment replaced under its key, or dropped by ClearAllSelection, leaves
// the group and is deleted.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QPushButton;

// The part both forms share; not a class of its own for callers.
class TQCUSTOMCONTROL_EXPORT CMultiSelectOneBase : public QWidget {
    Q_OBJECT
public:
    void AddSelections(QStringList texts, QList<int> ids);
    void AddSelection(QString text, int key, int id);
    // Checks the segment of the key (or the smallest key when it is not
    // there) without a signal.
    void SetBtnChecked(int key);
    void ClearAllSelection();
    QMap<int, QPushButton*>& GetBtns() { return m_mapBtns; }
    QSize sizeHint() const override;

signals:
    void SignalChecked(int id);

protected:
    explicit CMultiSelectOneBase(QWidget* parent);
    virtual QString NameForIndex(int index, int count) const = 0;
    virtual QString NameForKey(int key) const = 0;
    virtual void SetControlLayout() = 0;
    virtual void RememberIds(const QList<int>& ids);
    QPushButton* MakeButton(const QString& text, const QString& name, int key, int id);
    void paintEvent(QPaintEvent* event) override;

    QMap<int, QPushButton*> m_mapBtns;
    QWidget* m_pContainer = nullptr;
    QButtonGroup* m_pGroup = nullptr;
};

class TQCUSTOMCONTROL_EXPORT CMultiSelectOneBtn : public CMultiSelectOneBase {
    Q_OBJECT
public:
    explicit CMultiSelectOneBtn(QWidget* parent = nullptr);

protected:
    QString NameForIndex(int index, int count) const override;
    QString NameForKey(int key) const override;
    void SetControlLayout() override;
};

class TQCUSTOMCONTROL_EXPORT CMultiSelectOneBtnRoundCap : public CMultiSelectOneBase {
    Q_OBJECT
public:
    explicit CMultiSelectOneBtnRoundCap(QWidget* parent = nullptr);

protected:
    QString NameForIndex(int index, int count) const override;
    QString NameForKey(int key) const override;
    void SetControlLayout() override;
    void RememberIds(const QList<int>& ids) override;

private:
    QList<int> m_listIds;
};
