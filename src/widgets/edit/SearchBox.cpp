/*
 * A line edit for searching that reports each text change, offers a clear button while it holds
 * text, and paints a picture and hint while it is empty and without focus. The constructor creates
 * the button before the steps that style, place and connect it.
 */
#include "TQCustomControl/SearchBox.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>

namespace {
const char* const kSearchPicture = ":/image/control/searchBox/search.svg";
} // namespace

CSearchBox::CSearchBox(QWidget* parent)
    : QLineEdit(parent)
{
    setFixedHeight(32);
    InitControl();
    InitStyle();
    SetControlLayout();
    SetConnection();
}

void CSearchBox::InitControl()
{
    m_pBtnClear = new QToolButton(this);
}

void CSearchBox::InitStyle()
{
    setFocusPolicy(Qt::ClickFocus);
    setObjectName("SearchBox");
    setProperty("Type", "Processor");
    m_pBtnClear->setObjectName("ClearSearch");
    m_pBtnClear->setIcon(QIcon(":/image/control/close/close_search.svg"));
    m_pBtnClear->setFixedSize(18, 18);
    m_pBtnClear->setIconSize(QSize(18, 18));
    m_pBtnClear->setCursor(Qt::ArrowCursor);
    // The box starts empty, and textChanged only fires on a later change, so the button has to be
    // hidden here.
    m_pBtnClear->setVisible(false);
}

void CSearchBox::SetControlLayout()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 3, 0);
    row->addStretch();
    row->addWidget(m_pBtnClear);
    setTextMargins(11, 3, 18, 3);
    setContentsMargins(0, 0, 0, 0);
}

void CSearchBox::SetConnection()
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_pBtnClear->setVisible(!text.isEmpty());
        emit SignalSearch(text);
    });
    connect(m_pBtnClear, &QAbstractButton::clicked, this, [this]() {
        // When there is text, clear() fires textChanged first, so listeners get SignalSearch with
        // an empty string and then SignalClear.
        clear();
        emit SignalClear();
    });
}

bool CSearchBox::HintShown() const
{
    return !hasFocus() && text().isEmpty();
}

void CSearchBox::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!HintShown())
        return;
    // Drawn over the base painting. If the picture cannot be loaded, the hint text is left out as
    // well.
    QSvgRenderer picture{QString(kSearchPicture)};
    if (!picture.isValid())
        return;
    const int fh = fontMetrics().height();
    const QMargins margins = textMargins();
    const QRect square(margins.left(), (height() - fh) / 2, fh, fh);
    QPainter painter(this);
    picture.render(&painter, square);
    painter.setPen(QColor(146, 151, 160));
    // With a font height of 16 in the 32 pixel box, the picture spans x 11 to 26 and y 8 to 23,
    // and the hint starts at 33, six pixels after it.
    const QRect hint(QPoint(square.right() + 1 + 6, square.top()),
                     QPoint(width() - margins.right() - 1, square.top() + fh - 1));
    painter.drawText(hint, Qt::AlignLeft | Qt::AlignBottom, tr("Search..."));
}

bool CSearchBox::event(QEvent* event)
{
    return QLineEdit::event(event);
}
