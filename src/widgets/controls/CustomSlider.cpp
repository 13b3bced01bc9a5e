/*
 * A slider that marks and snaps to default values, takes a colour gradient for its groove and can
 * be tied to a spin box. Moving or releasing the handle runs Attach, which compares pixel
 * distances from Value2Pos with the attach strength. BindSpinBox keeps its connections in a list
 * so that a later call can undo them. There m_bUpdating stops the two sides from answering each
 * other, and m_bPressed keeps the spin box from moving a handle the user holds.
 */
#include "TQCustomControl/CustomSlider.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVariant>
#include <QWheelEvent>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A double to int as the slider takes it: truncated, held inside the int
// range, NaN as 0.
int ToInt(double v)
{
    // NaN would fail both comparisons below, and casting it or a number outside the int range is
    // undefined behaviour. Ordinary values lose their fraction: -2.7 gives -2.
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

// A stop position as the shortest text that reads back to the same double.
QString StopText(float at)
{
    // The float is widened first, so 0.1f is written as 0.10000000149011612.
    return QString::number(double(at), 'g', QLocale::FloatingPointShortest);
}

QString HintText()
{
    return CCustomSlider::tr("Double-click handle for default value");
}

} // namespace

CCustomSlider::CCustomSlider(QWidget* parent, EnType type, Qt::Orientation orientation)
    : QSlider(orientation, parent)
{
    setProperty("Type", GetType(type));
    SetConnection();
}

// The texts serve as the value of the Type property, so a style sheet selecting on it must spell
// them exactly like this. An unlisted type gives an empty text.
QString CCustomSlider::GetType(EnType type)
{
    switch (type) {
    case enRed:
        return "Red";
    case enGreen:
        return "Green";
    case enBlue:
        return "Blue";
    case enTemperature:
        return "Temperature";
    case enHue:
        return "Hue";
    case enStaturation:
        return "Staturation";
    case enValue:
        return "Value";
    default:
        return QString();
    }
}

void CCustomSlider::SetType(EnType type)
{
    setProperty("Type", GetType(type));
    // Selectors on a property are not evaluated again when it changes; polishing the widget anew
    // makes the style look at the new Type.
    style()->unpolish(this);
    style()->polish(this);
}

void CCustomSlider::SetStyleSheet(QString sheet)
{
    setStyleSheet(sheet);
    style()->unpolish(this);
    style()->polish(this);
}

// Ends inside the open gradient call: the callers append the stops and close it together with the
// rule.
QString CCustomSlider::LinearStylePrefix()
{
    return "QSlider::groove:horizontal{background:qlineargradient(spread:pad,x1:0,y1:0,x2:1,y2:0, ";
}

// QMap iterates in key order, so the stops ascend whatever the order of insertion. name() writes
// #rrggbb, which leaves out the alpha. Fewer than two stops keep the present sheet.
void CCustomSlider::SetLinearStyle(QMap<float, QColor> stops)
{
    if (stops.size() <= 1)
        return;
    QString sheet = LinearStylePrefix();
    for (auto it = stops.constBegin(); it != stops.constEnd(); ++it)
        sheet += QString("stop: %1 %2,").arg(StopText(it.key()), it.value().name());
    sheet += ");}";
    SetStyleSheet(sheet);
}

void CCustomSlider::SetLinearStyle(QList<QColor> colours)
{
    const int n = colours.size();
    if (n <= 1)
        return;
    QString sheet = LinearStylePrefix();
    for (int i = 0; i < n; ++i) {
        // Spreads the colours evenly: three of them land on 0, 0.5 and 1. The check for at least
        // two also keeps the divisor from being 0.
        const float at = float(i) / float(n - 1);
        sheet += QString("stop: %1 %2,").arg(StopText(at), colours.at(i).name());
    }
    sheet += ");}";
    SetStyleSheet(sheet);
}

// Maps linearly between the two ranges: 0.25 in a box from 0 to 1 gives 25 on a slider from 0 to
// 100, and SliderValue2SpinValue turns 25 back into 0.25. An empty source range gives the target's
// minimum instead of a division by zero.
double CCustomSlider::SpinValue2SliderValue(QDoubleSpinBox* box, CCustomSlider* slider)
{
    const double span = box->maximum() - box->minimum();
    if (span == 0.0)
        return slider->minimum();
    return slider->minimum() + double(slider->maximum() - slider->minimum()) * (box->value() - box->minimum()) / span;
}

double CCustomSlider::SliderValue2SpinValue(QDoubleSpinBox* box, CCustomSlider* slider)
{
    const double span = double(slider->maximum()) - double(slider->minimum());
    if (span == 0.0)
        return box->minimum();
    return (box->maximum() - box->minimum()) * (double(slider->value()) - slider->minimum()) / span + box->minimum();
}

// Binding replaces an earlier one, and a null box merely unbinds. An empty conversion falls back
// to the linear mapping. Neither value is changed until one side signals.
void CCustomSlider::BindSpinBox(QDoubleSpinBox* box, Conversion spinToSlider, Conversion sliderToSpin)
{
    for (const QMetaObject::Connection& c : qAsConst(m_listBinding))
        disconnect(c);
    m_listBinding.clear();
    m_pSpinBox = box;
    // Reset here because the release signal that would clear the flag has just been disconnected.
    m_bPressed = false;
    if (!box)
        return;
    if (!spinToSlider)
        spinToSlider = &CCustomSlider::SpinValue2SliderValue;
    if (!sliderToSpin)
        sliderToSpin = &CCustomSlider::SliderValue2SpinValue;
    m_listBinding << connect(box, &QDoubleSpinBox::textChanged, this, [this, box, spinToSlider](const QString&) {
        if (m_bUpdating || m_bPressed)
            return;
        // setValue signals straight back into the lambda below; the flag makes that one return, so
        // rounding cannot travel back into the text being typed.
        m_bUpdating = true;
        setValue(ToInt(spinToSlider(box, this)));
        m_bUpdating = false;
    });
    // With the box as context the connection ends when the box is destroyed, so the captured
    // pointer is not used after that.
    m_listBinding << connect(this, &QAbstractSlider::valueChanged, box, [this, box, sliderToSpin](int) {
        if (m_bUpdating)
            return;
        m_bUpdating = true;
        box->setValue(sliderToSpin(box, this));
        m_bUpdating = false;
    });
    m_listBinding << connect(this, &QAbstractSlider::sliderPressed, this, [this]() { m_bPressed = true; });
    m_listBinding << connect(this, &QAbstractSlider::sliderReleased, this, [this]() { m_bPressed = false; });
}

// The strength is a distance in pixels along the slider, not in values; at 0 nothing snaps, as the
// comparison in Attach is strict.
void CCustomSlider::SetAttachStrength(float pixels)
{
    m_dAttachStrength = pixels;
}

void CCustomSlider::AddDefaultValue(double value)
{
    m_listDefaults.append(value);
    if (isEnabled())
        setStatusTip(HintText());
}

void CCustomSlider::ClearDefaultValue()
{
    m_listDefaults.clear();
    setStatusTip(QString());
}

// The value range is spread over the length less 6 pixels at either end: with 0 to 100 on 212
// pixels, 50 lies at 106. The 64-bit integers hold even the full int range, and the division drops
// fractions of a pixel. An empty range gives 6.
double CCustomSlider::Value2Pos(int value) const
{
    const int64_t length = orientation() == Qt::Horizontal ? width() : height();
    const int64_t span = int64_t(maximum()) - int64_t(minimum());
    if (span == 0)
        return 6.0;
    return double((int64_t(value) - minimum()) * (length - 12) / span + 6);
}

// The same mapping without truncation, used for the marks: on that slider 33.3 lies at 72.6.
double CCustomSlider::Value2PosF(double value) const
{
    const double length = orientation() == Qt::Horizontal ? width() : height();
    const double span = double(maximum()) - double(minimum());
    if (span == 0.0)
        return 6.0;
    return 6.0 + (value - minimum()) * (length - 12.0) / span;
}

// The position comes through a function so that it is read afresh for each default; after a
// release it thus reflects an earlier snap in the same loop. With a strength of 5 and a default of
// 50 on 212 pixels, 52 lies at 110, only 4 away, and snaps.
void CCustomSlider::Attach(const std::function<int()>& ref)
{
    for (double d : qAsConst(m_listDefaults)) {
        const int target = ToInt(d);
        if (m_dAttachStrength > std::fabs(Value2Pos(target) - Value2Pos(ref())))
            setSliderPosition(target);
    }
}

void CCustomSlider::SetConnection()
{
    connect(this, &QAbstractSlider::sliderMoved, this, [this](int p) { Attach([p] { return p; }); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this]() { Attach([this] { return sliderPosition(); }); });
}

bool CCustomSlider::event(QEvent* event)
{
    // After a double click has set the flag, the first hover move asks for one more repaint.
    if (m_bRepaintPending && event->type() == QEvent::HoverMove) {
        update();
        m_bRepaintPending = false;
    }
    return QSlider::event(event);
}

void CCustomSlider::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Only a hint on show is translated again; an empty status tip stays empty.
        if (!statusTip().isEmpty())
            setStatusTip(HintText());
    } else if (event->type() == QEvent::EnabledChange) {
        setStatusTip(isEnabled() ? HintText() : QString());
    }
    // Always on to the slider: a slider disabled while held is released.
    QSlider::changeEvent(event);
}

void CCustomSlider::wheelEvent(QWheelEvent* event)
{
    // Left to the parent: a scroll area scrolls instead of the value
    // changing under the pointer.
    event->ignore();
}

void CCustomSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's rectangle comes from the style at the current position, so a double click
    // elsewhere on the groove changes nothing. The default added first is the one used.
    if (handle.contains(event->localPos().toPoint()) && !m_listDefaults.isEmpty()) {
        setValue(ToInt(m_listDefaults.first()));
        m_bRepaintPending = true;
    }
}

void CCustomSlider::paintEvent(QPaintEvent* event)
{
    const bool horizontal = orientation() == Qt::Horizontal;
    for (double d : qAsConst(m_listDefaults)) {
        // The painter lives for one pass only and is gone before the base class opens its own on
        // the same widget.
        QPainter painter(this);
        painter.save();
        painter.setPen(QPen(QColor(255, 255, 255, 114), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const double at = Value2PosF(d);
        if (horizontal) {
            // The two strokes run from 4 to 9 pixels on either side of the centre line, leaving
            // the middle free.
            const float c = float(height()) * 0.5f;
            painter.drawLine(QPointF(at, c - 9), QPointF(at, c - 4));
            painter.drawLine(QPointF(at, c + 4), QPointF(at, c + 9));
        } else {
            const float c = float(width()) * 0.5f;
            painter.drawLine(QPointF(c - 9, at), QPointF(c - 4, at));
            painter.drawLine(QPointF(c + 9, at), QPointF(c + 4, at));
        }
        painter.restore();
    }
    // Called last, so the groove and the handle are painted over the marks.
    QSlider::paintEvent(event);
}
