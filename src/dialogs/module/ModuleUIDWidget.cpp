#include "module/ModuleUIDWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMetaType>
#include <QPainter>
#include <QRegExp>
#include <QRegExpValidator>
#include <QStyle>
#include <QStyleOption>

namespace {

const QRegExp& UIDPattern()
{
    static const QRegExp pattern(QStringLiteral("^[A-Za-z0-9]{0,16}$"), Qt::CaseSensitive, QRegExp::RegExp);
    return pattern;
}

} // namespace

bool CModuleUIDWidget::IsValidUID(const QString& text)
{
    return UIDPattern().exactMatch(text);
}

CModuleUIDWidget::CModuleUIDWidget(QWidget* parent, bool enable)
    : QWidget(parent)
{
    // The position travels in a signal argument.
    qRegisterMetaType<QPair<int, int>>("QPair<int,int>");
    setFixedSize(kWidth, kHeight);
    setObjectName(QStringLiteral("TQModule"));
    m_pLineEdit = new QLineEdit(this);
    m_pLineEdit->setValidator(new QRegExpValidator(UIDPattern(), this));
    m_pLineEdit->setFixedSize(220, 28);
    m_pLineEdit->installEventFilter(this);
    connect(m_pLineEdit, &QLineEdit::textChanged, this, [this]() { emit UIDChanged(); });
    auto* layout = new QHBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_pLineEdit);
    layout->addStretch(1);
    SetEnable(enable);
}

CModuleUIDWidget::~CModuleUIDWidget() = default;

QString CModuleUIDWidget::GetUID() const
{
    return m_pLineEdit->text();
}

bool CModuleUIDWidget::SetUID(const QString& uid)
{
    m_pLineEdit->setText(uid);
    return m_pLineEdit->text() == uid;
}

void CModuleUIDWidget::SetEnable(bool enable)
{
    setProperty("Enable", enable);
    style()->unpolish(this);
    style()->polish(this);
    if (!enable)
        m_pLineEdit->clear();
    m_pLineEdit->setEnabled(enable);
    update();
}

bool CModuleUIDWidget::IsEnable() const
{
    // Its own state, whatever its ancestors.
    return m_pLineEdit->isEnabledTo(this);
}

bool CModuleUIDWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The press still reaches the edit.
    if (watched == m_pLineEdit && event->type() == QEvent::MouseButtonPress)
        emit FocusChange(m_pos);
    return QWidget::eventFilter(watched, event);
}

void CModuleUIDWidget::focusInEvent(QFocusEvent* event)
{
    m_pLineEdit->setFocus(Qt::OtherFocusReason);
    m_pLineEdit->end(false);
    QWidget::focusInEvent(event);
}

void CModuleUIDWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
