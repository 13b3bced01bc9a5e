#include "color/ColorPickerWidget.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kGrabSize = 6;
constexpr int kIntervalMs = 2;
constexpr int kLensSize = 100;
} // namespace

CColorPickerWidget::CColorPickerWidget(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_ShowModal);

    grabMouse();
    grabKeyboard();
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::NoFocus);

    m_pScreen = screen();
    if (!m_pScreen)
        m_pScreen = QGuiApplication::primaryScreen();
    if (m_pScreen)
        setGeometry(m_pScreen->geometry());

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CColorPickerWidget::Sample);
    m_pTimer->start(kIntervalMs);
}

int CColorPickerWidget::ScaleComponent(int value)
{
    // 254 and 255 both read as full intensity.
    return std::min(value * 255 / 254, 255);
}

void CColorPickerWidget::Sample()
{
    const QPoint p = QCursor::pos();
    QScreen* s = QGuiApplication::screenAt(p);
    if (s && s != m_pScreen) {
        m_pScreen = s;
        setGeometry(s->geometry());
    }
    if (!m_pScreen)
        return;
    const QPixmap grab = m_pScreen->grabWindow(0, p.x() - kGrabSize / 2, p.y() - kGrabSize / 2,
                                               kGrabSize, kGrabSize);
    if (grab.isNull())
        return; // no picture: keep the last sample
    const QImage image = grab.toImage();
    const QRect r = image.rect();
    const QPoint centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    if (!image.valid(centre))
        return;
    m_pixGrab = grab;
    const QColor c = image.pixelColor(centre);
    m_color = QColor(ScaleComponent(c.red()), ScaleComponent(c.green()), ScaleComponent(c.blue()));
    if (isVisible())
        update();
}

QString CColorPickerWidget::LabelText() const
{
    return QString("RGB: %1 %2 %3").arg(m_color.red(), 0, 10).arg(m_color.green(), 0, 10).arg(m_color.blue(), 0, 10);
}

void CColorPickerWidget::mousePressEvent(QMouseEvent*)
{
    releaseMouse();
    releaseKeyboard();
    m_pTimer->stop();
    close();
}

void CColorPickerWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_pixGrab.isNull())
        return;
    QPainter painter(this);
    // Nearly transparent, but the window still receives the mouse everywhere.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 1));
    painter.drawRect(rect());

    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPoint pos = mapFromGlobal(QCursor::pos());
    const int x = pos.x();
    const int y = pos.y();

    painter.save();
    const QRect lens(x, y - kLensSize, kLensSize, kLensSize);
    QPainterPath clip;
    clip.addEllipse(lens);
    painter.setClipPath(clip, Qt::ReplaceClip);
    painter.drawPixmap(lens, m_pixGrab, m_pixGrab.rect());
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(lens);
    painter.restore();

    painter.setRenderHint(QPainter::Antialiasing, false);
    const int cx = (2 * x + 99) / 2;
    const int cy = (2 * y - 101) / 2;
    painter.setPen(QPen(QColor(45, 45, 45), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(cx - 2, cy - 2), QPoint(cx + 1, cy + 1)));

    painter.setRenderHint(QPainter::Antialiasing, true);
    const QString text = LabelText();
    const QRect label(x + 10, y + 2, 80, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawRoundedRect(label, 4, 4, Qt::AbsoluteSize);
    painter.setPen(Qt::white);
    // The named family is not installed here; the application font's family
    // stands in for it.
    QFont font(QApplication::font().family(), 6, QFont::Normal, false);
    painter.setFont(font);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter, text);
}
