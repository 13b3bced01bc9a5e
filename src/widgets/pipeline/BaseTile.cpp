/*
 * Draws a fixed-size tile with a switch light at the top, a free area in the middle and a title
 * below, and reports clicks, check changes and switch changes through signals. The checked and
 * hover flags feed two outputs: the "Status" property, which style sheets can match, and the
 * gradient painted behind the children. The middle area is drawn through PaintMainWidget, which
 * the event filter calls on each paint of that area and which is empty here. A press only reports
 * the click, while a left double click flips the switch light.
 */
#include "TQCustomControl/BaseTile.h"

#include "TQCustomControl/SwitchLight.h"

#include <QEvent>
#include <QGraphicsBlurEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariant>

CBaseTile::CBaseTile(QWidget* parent, QString name)
    : QLabel(parent)
{
    // Starts true so that SetChecked(false) below passes its equality test and sets the first
    // "Status" values; starting at false would return early and leave both labels without the
    // property.
    m_bChecked = true;
    m_bHover = false;
    m_bPinLock = false;
    m_bCanEnable = true;
    // The controls must exist first, because the next two calls dereference them.
    InitControl();
    InitStyle();
    SetControlLayout();
    SetSwitchOn(false);
    m_pSwitchLight->show();
    SetChecked(false);
    SetLabelName(name, true);
    setStatusTip(name);
    m_bDoubleClick = true;
}

void CBaseTile::RefreshWindow()
{
    m_pMainWidget->update();
}

void CBaseTile::SetText() {}

void CBaseTile::UpdateControlStyle()
{
    m_pLabelTitle->setProperty("Status", "UnChecked");
    if (m_bChecked) {
        m_pLabelBackground->setProperty("Status", "Checked");
        m_pLabelTitle->setProperty("Status", "Checked");
    } else {
        m_pLabelBackground->setProperty("Status", m_bHover ? "Hover" : "Normal");
    }
    // A changed dynamic property does not restyle a widget by itself; unpolish and polish make the
    // style sheet be evaluated again.
    m_pLabelBackground->style()->unpolish(m_pLabelBackground);
    m_pLabelBackground->style()->polish(m_pLabelBackground);
    m_pLabelTitle->style()->unpolish(m_pLabelTitle);
    m_pLabelTitle->style()->polish(m_pLabelTitle);
}

void CBaseTile::PaintMainWidget(QPainter&, QRectF) {}

void CBaseTile::SetLabelName(QString text, bool big)
{
    // The object name picks the style rule for the font size, so the label is polished again after
    // the change.
    m_pLabelTitle->setObjectName(big ? "LabelTitle" : "LabelTitle_11px");
    m_pLabelTitle->style()->unpolish(m_pLabelTitle);
    m_pLabelTitle->style()->polish(m_pLabelTitle);
    m_pLabelTitle->setText(text);
    setStatusTip(text);
}

void CBaseTile::SetChecked(bool checked)
{
    if (checked == m_bChecked)
        return;
    m_bChecked = checked;
    UpdateControlStyle();
    emit Toggled(checked);
}

void CBaseTile::SetSwitchOn(bool on)
{
    if (on == m_pSwitchLight->IsChecked())
        return;
    if (on) {
        if (m_bCanEnable) {
            m_pSwitchLight->SetChecked(true);
            emit SignalSwitchChanged(true);
        } else {
            // A refused request leaves the light off but still reports false, so a listener that
            // already shows "on" can fall back.
            emit SignalSwitchChanged(false);
        }
    } else {
        m_pSwitchLight->SetChecked(false);
        emit SignalSwitchChanged(false);
    }
}

bool CBaseTile::IsSwitchOn() const
{
    return m_pSwitchLight->IsChecked();
}

void CBaseTile::SetSwitchVisible(bool visible)
{
    m_pSwitchLight->setVisible(visible);
}

QRectF CBaseTile::GetMainWidgetRt() const
{
    return QRectF(0, 0, m_pMainWidget->width(), m_pMainWidget->height());
}

void CBaseTile::InitControl()
{
    m_pSwitchLight = new CSwitchLight(this);
    m_pLabelTitle = new QLabel(this);
    m_pLabelBackground = new QLabel(this);
    m_pMainWidget = new QWidget(this);
    m_pMainWidget->installEventFilter(this);
}

void CBaseTile::InitStyle()
{
    setObjectName("CardLabel");
    m_pLabelTitle->setObjectName("LabelTitle");
    m_pLabelBackground->setObjectName("BackGroundLabel");
    setFixedSize(88, 80);
    auto* blur = new QGraphicsBlurEffect(m_pLabelBackground);
    blur->setBlurRadius(2);
    blur->setBlurHints(QGraphicsBlurEffect::AnimationHint);
    m_pLabelBackground->setGraphicsEffect(blur);
    // The background belongs to no layout: resizeEvent sizes it, and lowering it keeps it beneath
    // the other children.
    m_pLabelBackground->lower();
    // Mouse events fall through the labels to the tile, whose own handlers then see the press and
    // double click. Only labels that exist by now are covered.
    const QList<QLabel*> labels = findChildren<QLabel*>();
    for (QLabel* label : labels)
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CBaseTile::SetControlLayout()
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(m_pSwitchLight, 0, Qt::AlignHCenter);
    column->addWidget(m_pMainWidget, 1);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(m_pLabelTitle);
    row->addStretch();
    column->addLayout(row);
}

void CBaseTile::PaintBackground(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient gradient(QPointF(15, 0), QPointF(width() - 1, height() - 1));
    QGraphicsEffect* blur = m_pLabelBackground->graphicsEffect();
    if (m_bChecked) {
        // Equal colours at both ends give a flat fill, and the blur is switched off to go with it.
        gradient.setColorAt(0, QColor(38, 40, 44));
        gradient.setColorAt(1, QColor(38, 40, 44));
        if (blur != nullptr)
            blur->setEnabled(false);
    } else {
        gradient.setColorAt(0, QColor(181, 199, 216, 180));
        gradient.setColorAt(0.43, QColor(181, 199, 216, 180));
        // Both looks share the stops at 0.43 and 0.55 and differ only in the dark edge between
        // them: one stop at 0.48 on hover, two at 0.47 and 0.49 otherwise.
        if (m_bHover) {
            gradient.setColorAt(0.48, QColor(2, 2, 2, 100));
        } else {
            gradient.setColorAt(0.47, QColor(50, 50, 50, 100));
            gradient.setColorAt(0.49, QColor(2, 2, 2, 50));
        }
        gradient.setColorAt(0.55, QColor(2, 2, 2, 120));
        gradient.setColorAt(1, QColor(2, 2, 2, 255));
        if (blur != nullptr)
            blur->setEnabled(true);
    }
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 4, 4, Qt::AbsoluteSize);
}

bool CBaseTile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pMainWidget && event->type() == QEvent::Paint) {
        // Painting on another widget works here because the filter runs while that widget's paint
        // event is being delivered. The event is not consumed, so the widget's own handler
        // follows, after this painter has closed.
        QPainter painter(m_pMainWidget);
        PaintMainWidget(painter, QRectF(0, 0, m_pMainWidget->width(), m_pMainWidget->height()));
    }
    return QObject::eventFilter(watched, event);
}

void CBaseTile::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QLabel::paintEvent opens its own on the same
        // widget.
        QPainter painter(this);
        painter.save();
        PaintBackground(painter);
        painter.restore();
    }
    QLabel::paintEvent(event);
}

void CBaseTile::resizeEvent(QResizeEvent* event)
{
    // Leaves one pixel free on each side: a tile of 88 by 80 gets a background of 86 by 78.
    m_pLabelBackground->setGeometry(1, 1, width() - 2, height() - 2);
    QWidget::resizeEvent(event);
}

void CBaseTile::enterEvent(QEvent* event)
{
    m_bHover = true;
    UpdateControlStyle();
    QWidget::enterEvent(event);
}

void CBaseTile::leaveEvent(QEvent* event)
{
    m_bHover = false;
    UpdateControlStyle();
    QWidget::leaveEvent(event);
}

void CBaseTile::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        SetText();
}

void CBaseTile::mousePressEvent(QMouseEvent*)
{
    // Carries the state before any change; whoever receives it decides whether to call SetChecked.
    emit Clicked(m_bChecked);
}

void CBaseTile::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of a double click has already emitted Clicked; the second arrives here
    // instead and emits none.
    if (event->button() == Qt::LeftButton && m_bDoubleClick)
        SetSwitchOn(!m_pSwitchLight->IsChecked());
}
