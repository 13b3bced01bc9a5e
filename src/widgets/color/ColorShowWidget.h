#pragma once
// The swatch of the colour dialog: the colour opaque in the upper-left half
// and with its opacity over a checkerboard in the lower-right half.
#include <QColor>
#include <QWidget>

class CColorShowWidget : public QWidget {
    Q_OBJECT
public:
    explicit CColorShowWidget(QWidget* parent = nullptr);

    void SetColor(QColor color);
    QColor GetColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color{255, 255, 255, 127};
};
