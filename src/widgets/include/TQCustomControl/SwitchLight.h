#pragma once
// A thin indicator bar that glows while on; optionally a left click toggles
// it and reports the new state.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QLabel>

class QGraphicsDropShadowEffect;

class TQCUSTOMCONTROL_EXPORT CSwitchLight : public QLabel {
    Q_OBJECT
public:
    explicit CSwitchLight(QWidget* parent = nullptr);

    // Changes the state without a signal.
    void SetChecked(bool on);
    bool IsChecked() const { return m_bChecked; }
    // Mouse tracking and click toggling together.
    void SetMouseTrackEnable(bool enable);
    void SetRadius(int radius);

    QGraphicsDropShadowEffect* Glow() const { return m_pGlow; }

signals:
    void ToggleChanged(bool checked);

protected:
    void InitControl();
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_bChecked = false;
    bool m_bClickable = false;
    QGraphicsDropShadowEffect* m_pGlow = nullptr;
};
