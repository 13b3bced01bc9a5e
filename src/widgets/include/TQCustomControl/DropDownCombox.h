#pragma once
// The program's combo box: a push button with a menu of actions, each
// carrying its value in its data. A chosen action's text is shown on the
// button (shortened in the middle when long, whole in the tool tip), its
// value is remembered and a change is signalled when another entry than the
// current one is chosen, even one that reads the same (before the first
// entry is current, when the shown text changes).
#include "TQCustomControl/TQCustomControlExport.h"

#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVariant>

class QAction;
class QDoubleSpinBox;
class QMenu;

class TQCUSTOMCONTROL_EXPORT CDropDownCombox : public QPushButton {
    Q_OBJECT
public:
    enum EShowFormat { enShowAll = 0, enShowDigits = 1, enShowHostAddress = 3 };

    explicit CDropDownCombox(QWidget* parent = nullptr);
    // Cuts the wiring to its menus first: a menu that is the button's own
    // child goes only after the button's members.
    ~CDropDownCombox() override;

    void setText(const QString& text);
    void setEnabled(bool on);
    void SetMenu(QMenu* menu, int index = 0, bool trigger = false);
    void SetCurrentIndex(int index, bool trigger = false);
    void SetCurrentByID(int id, bool trigger = false);
    void SetItemChecked(int index);
    QVariant GetCurSelData() const;
    void BindSpinBox(QDoubleSpinBox* box);
    void SetShowFormat(EShowFormat format);
    void SetShowTips(bool on);
    void SetArrowPos(Qt::Alignment align);

    // The full text last set (the button may show it shortened).
    QString FullText() const { return m_strText; }
    // The width a text may take before it is shown shortened, enabled or not.
    int TextRoom() const;

signals:
    void SelectChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnMenuTriggered(QAction* action);

    QVariant m_varCurData;
    EShowFormat m_enShowFormat = enShowAll;
    bool m_bShowTips = true;
    bool m_bShowText = true;
    QString m_strText;
    // The entry last made current (by index, id or a choice); null before
    // the first and after its menu is gone.
    QPointer<QAction> m_pCurAction;
    // Menus already wired to this button, so a menu set again (or bound to a
    // spin box again) is not connected twice.
    QSet<QMenu*> m_setConnectedMenus;
    QSet<QMenu*> m_setSpinBoxMenus;
    bool m_bPressConnected = false;
};
