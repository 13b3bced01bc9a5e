#include "TQCustomControl/PureImageBtn.h"

#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QStyle>
#include <QVariant>

CPureImageBtn::CPureImageBtn(QWidget* parent)
    : QToolButton(parent)
{
    setProperty("MenuIndicator", "None");
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        const QIcon::State state = checked ? QIcon::On : QIcon::Off;
        const bool inside = rect().contains(mapFromGlobal(QCursor::pos()));
        setIcon(GetIcon(inside ? QIcon::Active : QIcon::Normal, state));
    });
}

void CPureImageBtn::AddIcon(QString file, QIcon::Mode mode, QIcon::State state)
{
    if (!QFile::exists(file))
        return;
    bool found = false;
    for (SIconInfo& info : m_listIcons) {
        if (info.mode == mode && info.state == state) {
            info.file = file;
            found = true;
            break;
        }
    }
    if (!found)
        m_listIcons.append(SIconInfo{file, mode, state});
    if (mode == QIcon::Normal && state == QIcon::Off)
        setIcon(GetIcon(QIcon::Normal, QIcon::Off));
}

QIcon CPureImageBtn::GetIcon(QIcon::Mode mode, QIcon::State state) const
{
    for (const SIconInfo& info : m_listIcons) {
        if (info.mode == mode && info.state == state)
            return QIcon(info.file);
    }
    const QIcon::Mode fallback = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    for (const SIconInfo& info : m_listIcons) {
        if (info.mode == fallback && info.state == state)
            return QIcon(info.file);
    }
    return icon();
}

void CPureImageBtn::SetIconSize(int w, int h)
{
    setFixedSize(w, h);
    setIconSize(QSize(w, h));
}

void CPureImageBtn::SetCustomPaintEvent(CustomPaint fn)
{
    m_pfnCustomPaint = std::move(fn);
    update();
}

void CPureImageBtn::setEnabled(bool on)
{
    setIcon(GetIcon(on ? QIcon::Normal : QIcon::Disabled, CurrentState()));
    QWidget::setEnabled(on);
}

void CPureImageBtn::SetHoverEnable(bool on)
{
    setProperty("HoverEnable", on ? "true" : "false");
    style()->unpolish(this);
    style()->polish(this);
}

bool CPureImageBtn::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (menu())
            SetHoverEnable(false);
        setIcon(GetIcon(QIcon::Selected, CurrentState()));
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
        setCursor(Qt::ArrowCursor);
        SetHoverEnable(true);
        setIcon(GetIcon(QIcon::Active, CurrentState()));
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        setIcon(GetIcon(isEnabled() ? QIcon::Normal : QIcon::Disabled, CurrentState()));
        break;
    default:
        break;
    }
    return QToolButton::event(event);
}

void CPureImageBtn::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (m_pfnCustomPaint) {
        QPainter painter(this);
        m_pfnCustomPaint(painter, QRect(0, 0, width(), height()));
    }
}
