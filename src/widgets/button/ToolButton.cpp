#include "TQCustomControl/ToolButton.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStyle>
#include <QStylePainter>
#include <QStyleOptionToolButton>

CToolButton::CToolButton(QWidget* parent)
    : CPureImageBtn(parent)
{
    m_pLabelLine = new QLabel(this);
    m_pLabelLine->setFixedHeight(2);
    m_pLabelLine->setStyleSheet("QLabel{background:#ED811D; border:0px;}");
    m_pLabelLine->setGeometry(QRect());

    m_pAnimation = new QPropertyAnimation(m_pLabelLine, QByteArray());
    m_pAnimation->setDuration(100);
    m_pAnimation->setEasingCurve(QEasingCurve::BezierSpline);

    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        m_pAnimation->stop();
        const double full = width() - 2;
        m_pAnimation->setStartValue(checked ? 0.0 : full);
        m_pAnimation->setEndValue(checked ? full : 0.0);
        m_pAnimation->start();
    });
    connect(m_pAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { PlaceLine(value.toDouble()); });
}

CToolButton::~CToolButton()
{
    // The animation has no parent: it is the button's to free.
    delete m_pAnimation;
}

void CToolButton::PlaceLine(double x)
{
    const int w = width();
    const int h = height();
    const int left = int((w - 1) / 2 - x / 2 + 1);
    m_pLabelLine->setGeometry(left, h - 3, int(x), 2);
}

void CToolButton::PlaceLineForState()
{
    PlaceLine(isChecked() ? width() - 2 : 0);
}

void CToolButton::SetText(QString text)
{
    if (!m_pBtnIcon)
        m_pBtnIcon = new CPureImageBtn(this);
    if (!m_pLabelText) {
        m_pLabelText = new QLabel(this);
        connect(this, &QAbstractButton::toggled, this, &CToolButton::DealBtn, Qt::UniqueConnection);
    }
    m_pLabelText->setText(text);
    m_pLabelText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pBtnIcon->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QIcon ico = icon();
    m_pBtnIcon->setIcon(ico);
    m_pBtnIcon->setIconSize(iconSize());
    m_pBtnIcon->setFixedSize(iconSize());
    setIconSize(QSize(0, 0));
    m_pBtnIcon->setVisible(!ico.isNull());

    delete layout();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    if (ico.isNull()) {
        row->setSpacing(0);
        row->addWidget(m_pLabelText);
    } else {
        row->setSpacing(6);
        row->addWidget(m_pBtnIcon);
        row->addWidget(m_pLabelText);
    }
    setMinimumWidth(row->minimumSize().width());
}

void CToolButton::ChangeText(QString text)
{
    if (m_pLabelText)
        m_pLabelText->setText(text);
    if (layout())
        setMinimumWidth(layout()->minimumSize().width());
}

void CToolButton::DealBtn(bool checked)
{
    if (!m_pLabelText)
        return;
    m_pLabelText->setStyleSheet(checked ? "QLabel{color: #ED811D}" : "QLabel{color: #BABEC4;}");
    m_pLabelText->style()->unpolish(m_pLabelText);
    m_pLabelText->style()->polish(m_pLabelText);
    if (m_pBtnIcon)
        m_pBtnIcon->setIcon(icon());
}

void CToolButton::showEvent(QShowEvent* event)
{
    PlaceLineForState();
    CPureImageBtn::showEvent(event);
}

void CToolButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        PlaceLineForState();
    CPureImageBtn::changeEvent(event);
}

void CToolButton::paintEvent(QPaintEvent* event)
{
    // A plain tool button's painting: no custom-paint callback here.
    QToolButton::paintEvent(event);
}
