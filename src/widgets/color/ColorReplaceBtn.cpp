/*
 * Shows a colour as a filled rectangle on a button and changes it in two ways: a click on the
 * button opens a colour dialog, a click on the dropper inside it samples the screen. Both paths
 * end in SetCurrentColor, which signals a change, stores the colour and repaints. The dialog is
 * created at the first click and reused afterwards.
 */
#include "TQCustomControl/ColorReplaceBtn.h"

#include "TQCustomControl/ColorDialog.h"
#include "TQCustomControl/PureImageBtn.h"
#include "TQCustomControl/ScreenColorPick.h"

#include <QHBoxLayout>
#include <QPainter>

CColorReplaceBtn::CColorReplaceBtn(QWidget* parent)
    : QPushButton(parent)
{
    setFixedSize(64, 24);

    m_pBtnDropper = new CPureImageBtn(this);
    m_pBtnDropper->setObjectName("Temp");
    m_pBtnDropper->AddIcon(":/image/control/dropper/normal.svg", QIcon::Normal, QIcon::Off);
    m_pBtnDropper->setFixedSize(20, 20);
    m_pBtnDropper->setIconSize(QSize(20, 20));

    auto* row = new QHBoxLayout(this);
    row->addStretch();
    row->addWidget(m_pBtnDropper);
    row->setContentsMargins(0, 2, 4, 2);

    SetConnection();
}

void CColorReplaceBtn::SetConnection()
{
    connect(this, &QAbstractButton::clicked, this, &CColorReplaceBtn::OpenDialog);
    connect(m_pBtnDropper, &QAbstractButton::clicked, this, &CColorReplaceBtn::OnDropper);
}

void CColorReplaceBtn::SetCurrentColor(QColor color)
{
    // The signal goes out before m_color changes, so a directly connected slot has to use the
    // argument.
    if (color != m_color)
        emit SignalColorChanged(color);
    m_color = color;
    update();
}

void CColorReplaceBtn::OpenDialog()
{
    if (!m_pColorDialog) {
        m_pColorDialog = new CColorDialog(this);
        m_pColorDialog->SetShowOpacity(m_bShowOpacity);
        connect(m_pColorDialog, &CColorDialog::ColorChanged, this, &CColorReplaceBtn::OnDialogColor,
                Qt::QueuedConnection);
    }
    m_pColorDialog->SetCurColor(m_color, false);

    // Without a parent widget the button's own global rectangle serves.
    QWidget* parent = parentWidget();
    const QRect r = parent ? geometry() : QRect(mapToGlobal(QPoint(0, 0)), size());
    const int w = m_pColorDialog->width();
    const int h = m_pColorDialog->height();
    QPoint at;
    // Modes 1 and 3 open to the right, the others to the left. For a button at (400, 300) and a
    // 200 by 150 dialog, mode 1 gives (463, 173).
    switch (m_nShowPos) {
    case 1: at = QPoint(r.right(), r.bottom() - h); break;
    case 2: at = QPoint(r.left() - w, r.top()); break;
    case 3: at = QPoint(r.right(), r.top()); break;
    default: at = QPoint(r.left() - w, r.bottom() - h); break;
    }
    // geometry() is relative to the parent, so only this case still needs mapping to the screen.
    if (parent)
        at = parent->mapToGlobal(at);
    m_pColorDialog->move(at);
    m_pColorDialog->show();
}

void CColorReplaceBtn::OnDialogColor(QColor color)
{
    // Rebuilding from the three components drops the opacity and turns an HSV colour into RGB,
    // which matters because QColor's comparison also looks at the colour model.
    SetCurrentColor(QColor(color.red(), color.green(), color.blue()));
}

void CColorReplaceBtn::OnDropper()
{
    const QColor picked = CScreenColorPick::PickScreenColor();
    // A picker that ended without a sample leaves the colour as it was.
    if (picked.isValid())
        SetCurrentColor(picked);
}

void CColorReplaceBtn::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // At width 64 the fill covers x 4 to 35; the dropper starts at 40.
    painter.drawRoundedRect(QRect(4, 2, width() - 32, height() - 4), 2, 2);
}
