#pragma once
// A narrow tool window that takes one property panel out of its column: the
// panel's title, switch, reset button and tool widgets in a title bar on
// top, the panel (without its own title bar, deaf to the mouse) in a scroll
// area, and a grip bar at the bottom. A button at the bar's right end hides
// the window again.
#include "TQCustomControl/CustomDialog.h"
#include "TQCustomControl/TQCustomControlExport.h"

class QLabel;
class QScrollArea;
class CBaseProperty;
class CNormalTitleBar;

class TQCUSTOMCONTROL_EXPORT CAttachPropertyDialog : public CCustomDialog {
    Q_OBJECT
public:
    CAttachPropertyDialog(QWidget* parent, CBaseProperty* property);

    void SetTitle(QString text) override;
    void InitControl() override;
    void SetText() override;
    void SetControlLayout(QVBoxLayout* body) override;

    // Hosts a panel; a null panel changes nothing.
    void BindProperty(CBaseProperty* property);
    CBaseProperty* GetProperty() const { return m_pProperty; }
    static QMainWindow* GetMainWindow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CNormalTitleBar* m_pTitleBar = nullptr;
    CBaseProperty* m_pProperty = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pContainer = nullptr;
    QLabel* m_pGripLabel = nullptr;
    // The connections to the hosted panel, replaced when another is bound.
    QMetaObject::Connection m_connSwitchOn;
    QMetaObject::Connection m_connEnable;
};
