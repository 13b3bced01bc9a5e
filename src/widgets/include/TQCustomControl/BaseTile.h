#pragma once
// The base of the 88 x 80 tiles of a processing pipeline strip: a switch
// light on top, a main area that a derived tile paints, and the tile's name,
// over a painted background that is blurred while the tile is not checked.
// A press reports the checked state (checking is up to the receiver); a
// double click toggles the switch.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QLabel>
#include <QRectF>

class QPainter;
class CSwitchLight;

class TQCUSTOMCONTROL_EXPORT CBaseTile : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool CHECKED READ IsChecked WRITE SetChecked)
    Q_PROPERTY(bool bHover READ IsHover)
public:
    CBaseTile(QWidget* parent, QString name);

    // Repaints the main area.
    virtual void RefreshWindow();
    // Hook for derived tiles, called on a language change.
    virtual void SetText();
    // Applies the checked and hover state to the labels' "Status".
    virtual void UpdateControlStyle();
    // Hook for derived tiles: paints the main area.
    virtual void PaintMainWidget(QPainter& painter, QRectF rect);

    // big: the larger title style.
    void SetLabelName(QString text, bool big);
    void SetChecked(bool checked);
    bool IsChecked() const { return m_bChecked; }
    bool IsHover() const { return m_bHover; }
    // Turning on needs SetCanEnable(true); every call that changes or
    // refuses a change reports the resulting state.
    void SetSwitchOn(bool on);
    bool IsSwitchOn() const;
    void SetSwitchVisible(bool visible);
    void SetPinLock(bool pin) { m_bPinLock = pin; }
    void SetDoubleClick(bool enable) { m_bDoubleClick = enable; }
    void SetCanEnable(bool enable) { m_bCanEnable = enable; }
    QRectF GetMainWidgetRt() const;

    void InitControl();
    void InitStyle();
    void SetControlLayout();
    void PaintBackground(QPainter& painter);

signals:
    void Toggled(bool bChecked);
    void Clicked(bool bChecked);
    void SignalSwitchChanged(bool bOn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QWidget* m_pMainWidget = nullptr;
    CSwitchLight* m_pSwitchLight = nullptr;
    QLabel* m_pLabelTitle = nullptr;
    QLabel* m_pLabelBackground = nullptr;
    bool m_bDoubleClick = true;
    bool m_bChecked = true;
    bool m_bHover = false;
    bool m_bPinLock = false;
    bool m_bCanEnable = true;
};
