#pragma once
// The eyedropper: a transparent modal window over the screen under the
// pointer that samples the pixel beside the pointer every 2 ms, shows a
// magnifier with the sampled values and ends at the first mouse press.
#include <QColor>
#include <QDialog>
#include <QPixmap>

class QScreen;
class QTimer;

class CColorPickerWidget : public QDialog {
    Q_OBJECT
public:
    explicit CColorPickerWidget(QWidget* parent = nullptr);

    // The last sample; invalid until a tick has grabbed the screen.
    QColor GetColor() const { return m_color; }

    // The label under the magnifier: the sample's red, green and blue.
    QString LabelText() const;

    // One sample step (run by the timer).
    void Sample();

    // Scales a grabbed component as the picker reads it (254 reads 255).
    static int ScaleComponent(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QScreen* m_pScreen = nullptr;
    QTimer* m_pTimer = nullptr;
    QColor m_color;
    QPixmap m_pixGrab;
};
