#pragma once
// The base of the collapsible property panels: a title bar on top (the
// full bar, a tab or an icon button) and a vertical content layout below.
// Panels stacked in one vertical box find each other by their object name
// "BaseProperty"; the operator reorders them by dragging their titles, and
// panels in button mode act as a group of exclusive tabs. A derived panel
// creates its controls, fills the content layout in SetControlLayout and
// calls SetLayout().
#include "TQCustomControl/IPropertyTitleBar.h"
#include "TQCustomControl/TQCustomControlExport.h"

#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QVector>
#include <QWidget>

class QDialog;
class QHBoxLayout;
class QMainWindow;
class QTimer;
class QVBoxLayout;

class TQCUSTOMCONTROL_EXPORT CBaseProperty : public QWidget {
    Q_OBJECT
public:
    enum EnMode { enMode_Normal = 0, enMode_Tab = 1, enMode_Button = 2 };

    CBaseProperty(QWidget* parent, QString title);

    // Hooks for derived panels; RefreshWindow, UpdateConnect, SetText and
    // SetControlLayout do nothing here.
    virtual void RefreshWindow();
    virtual void UpdateSize();
    virtual void SetBanMouseEvent(bool ban);
    virtual void UpdateConnect();
    virtual void SetText();
    virtual QString GetTextByID(int id);
    virtual void ExpandAll();
    virtual void Collapse();
    virtual void SetControlLayout(QVBoxLayout* layout);

    void SetTitle(QString text);
    QString GetTitle();
    void SetIcon(QString path);

    // 1 the tab bar, 2 the button bar, anything else the normal bar.
    IPropertyTitleBar* GetTitleBar(EnMode mode);
    IPropertyTitleBar* GetTitleBarUnKown(int mode);
    void UpdateTitleBar();
    void SetMode(EnMode mode);
    EnMode GetMode() const { return m_enMode; }
    void SetButtonMode(bool on);
    void SetTitleBarVisible(bool visible);
    void SetCheck(bool checked);
    bool IsExpanded() const { return m_bExpanded; }

    // Forwarded to the normal title bar.
    void SetSwitchBtnVisible(bool visible);
    void SetSwitchLightVisible(bool visible);
    void SetSwitchToolTip(QString text);
    void SetResetBtnVisible(bool visible);
    void SetPinBtnVisible(bool visible);
    void SetCloseBtnVisible(bool visible);
    void SetResetBtnEnable(bool enable);
    bool IsSwitchOn();
    bool IsPinLock();
    void SetPinLock(bool pin);
    STitleStatus GetTitleStatus();
    // Reports SignalSwitch once; while the panel's signals are blocked,
    // SignalSwitchOn gets through instead.
    void SetSwitchOn(bool on);
    void SetSwitchEnable(bool enable);
    void AddToolBtn(QWidget* widget);
    QVector<QWidget*> GetAddToTitleBtn() const { return m_vecTitleBtns; }

    void SetLayout();

    void BindDailog(QDialog* dialog);
    QDialog* GetBindDailog() const { return m_pBindDialog; }
    void CloseBindDialog();

    void Close(bool emitClose);
    void BlockSignals(bool block);
    // Flashes the panel: a light overlay that fades out in 17 steps of 10 ms.
    void Splash();

    static QMainWindow* GetMainWindow();
    // A row for derived panels: flags 1, 16 and 256 put a stretch before
    // the left widget, between the two and after the right one.
    static QHBoxLayout* GetLeft2RightLayout(QWidget* left, QWidget* right, int flags);

    void InitTitleBar();
    void InitControl();
    void InitStyle();
    void SetConnection();

    // Dragging by the title and the bound dialog.
    void DealMouseMoveInTitleBar(QPoint pos);
    void DealMouseRelease();
    void UpdateWidgetMap();
    CBaseProperty* GetAdjacentWidget();
    void MoveDialog();

    QSize sizeHint() const override;

signals:
    void SignalClose();
    void SignalPin();
    void SignalReset();
    void SignalSwitch(bool bOn);
    void SignalSwitchOn(bool bOn);
    void SignalExchangedPos();
    void SignalEnable(bool bEnable);
    void SignalChangeHeight();

public slots:
    void DealTitleBar(int id);
    void DealSwitch(bool bChecked);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    INormalTitleBar* NormalFace() const;
    QWidget* CurrentBarWidget();
    QList<CBaseProperty*> Siblings() const;
    void FlashStep();
    void PlaceDialog();

    IPropertyTitleBar* m_pButtonBar = nullptr;
    IPropertyTitleBar* m_pTabBar = nullptr;
    IPropertyTitleBar* m_pNormalBar = nullptr;
    EnMode m_enLastMode = enMode_Normal;
    EnMode m_enMode = enMode_Normal;
    QVBoxLayout* m_pContentLayout = nullptr;
    bool m_bExpanded = true;
    QDialog* m_pBindDialog = nullptr;
    QVector<QWidget*> m_vecTitleBtns;
    QMap<int, CBaseProperty*> m_mapWidgets;
    QWidget* m_pParent = nullptr;
    QTimer* m_pFlashTimer = nullptr;
    int m_nDragState = 0;
    QPoint m_ptPress;
    QPointF m_ptStartPos;
    QPointF m_ptRefPos;
    int m_nFlashAlpha = 0;
    bool m_bExchanged = false;
    bool m_bBanMouseEvent = false;
    // Set while SetSwitchOn drives the bar, whose own report is then not
    // passed on a second time.
    bool m_bSettingSwitch = false;
};
