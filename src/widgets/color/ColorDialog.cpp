#include "TQCustomControl/ColorDialog.h"

#include "TQCustomControl/ColorVectorView.h"
#include "TQCustomControl/CustomSlider.h"
#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/PureImageBtn.h"
#include "TQCustomControl/ScreenColorPick.h"
#include "TQCustomControl/Separator.h"
#include "color/ColorShowWidget.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {
constexpr int kHeightWithOpacity = 549;
constexpr int kHeightWithoutOpacity = 449;
constexpr double kHueScale = 359.0;
} // namespace

CColorDialog::CColorDialog(QWidget* parent)
    : CCustomDialog(parent, QString(), false)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setFixedWidth(280);
    setFixedHeight(kHeightWithOpacity);
    setFocusPolicy(Qt::ClickFocus);

    Init();
    SetLayout();
    SetText();
    SetBtnVisible();
    InitStyle();
    SetConnection();
}

QWidget* CColorDialog::ShowWidget() const
{
    return m_pShowWidget;
}

QColor CColorDialog::GetCurColor() const
{
    return m_pShowWidget ? m_pShowWidget->GetColor() : QColor();
}

QString CColorDialog::GetTextByID(int id) const
{
    switch (id) {
    case enID_Standard: return tr("Standard");
    case enID_Custom: return tr("Custom");
    case enID_Dropper: return tr("Dropper");
    case enID_RGB: return QStringLiteral("RGB");
    case enID_HSB: return QStringLiteral("HSB");
    case enID_CMYK: return QStringLiteral("CMYK");
    case enID_Red: return tr("Red");
    case enID_Green: return tr("Green");
    case enID_Blue: return tr("Blue");
    case enID_Cyan: return tr("Cyan");
    case enID_Magenta: return tr("Magenta");
    case enID_Yellow: return tr("Yellow");
    case enID_Black: return tr("Black");
    case enID_Hue: return tr("Hue");
    case enID_Saturation: return tr("Saturation");
    case enID_Brightness: return tr("Brightness");
    case enID_Opacity: return tr("Opacity");
    default: return QString();
    }
}

QString CColorDialog::GetImgPathByID(int id)
{
    if (id == enID_Custom)
        return QStringLiteral(":/image/control/colorDialog/sliderBtn.svg");
    if (id == enID_Dropper)
        return QStringLiteral(":/image/control/dropper/normal.svg");
    return QString();
}

QHBoxLayout* CColorDialog::GetLeft2RightLayout(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (left)
        row->addWidget(left);
    row->addStretch();
    if (right)
        row->addWidget(right);
    return row;
}

void CColorDialog::InitControl()
{
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int id : {int(enID_Standard), int(enID_Custom), int(enID_Dropper)}) {
        auto* btn = new CPureImageBtn(this);
        m_mapToolBtns.insert(id, btn);
        btn->SetIconSize(28, 28);
        if (id != enID_Dropper) {
            btn->setCheckable(true);
            group->addButton(btn);
        }
        btn->AddIcon(GetImgPathByID(id), QIcon::Normal, QIcon::Off);
        btn->setToolTip(GetTextByID(id));
    }
    m_mapToolBtns.value(enID_Standard)->SetCustomPaintEvent(&CColorVectorView::DrawColorVector);
    m_mapToolBtns.value(enID_Dropper)->setIconSize(QSize(24, 24));

    m_pVectorView = new CColorVectorView(this);

    auto* drop = new CDropDownCombox(this);
    m_mapDropDowns.insert(enID_ModeSelect, drop);
    auto* menu = new QMenu(this);
    for (int id : {int(enID_RGB), int(enID_HSB), int(enID_CMYK)}) {
        auto* action = new QAction(GetTextByID(id), this);
        m_mapActions.insert(id, action);
        menu->addAction(action);
    }
    drop->SetMenu(menu, 0, true);

    for (int id = enID_Red; id <= enID_Opacity; ++id) {
        m_mapLabels.insert(id, new QLabel(GetTextByID(id), this));
        auto* slider = new CCustomSlider(this, CCustomSlider::enNone, Qt::Horizontal);
        m_mapSliders.insert(id, slider);
        auto* box = new QDoubleSpinBox(this);
        m_mapSpinBoxes.insert(id, box);
        slider->BindSpinBox(box, nullptr, nullptr);
    }
    CCustomSlider* hue = m_mapSliders.value(enID_Hue);
    hue->SetType(CCustomSlider::enHue);
    hue->setProperty("Type", "Hue");

    m_mapSeparators.insert(enID_Separator, new CSeparator(this, QFrame::HLine, CSeparator::enSeparatorDark));

    m_pShowWidget = new CColorShowWidget(this);
    m_pShowWidget->setFixedSize(52, 28);
    m_pHexEdit = new QLineEdit(this);
    m_pHexEdit->setFixedSize(69, 28);

    QFont font = m_pTitle->font();
    font.setWeight(QFont::Bold);
    m_pTitle->setFont(font);
}

void CColorDialog::InitStyle()
{
    m_nDropSelection = enID_RGB;
    m_mapToolBtns.value(enID_Standard)->setChecked(true);
    ShowStandardPage();

    for (int id = enID_Red; id <= enID_Opacity; ++id) {
        QDoubleSpinBox* box = m_mapSpinBoxes.value(id);
        CCustomSlider* slider = m_mapSliders.value(id);
        box->setDecimals(0);
        int max = 100;
        QString suffix = QStringLiteral("%");
        if (id >= enID_Red && id <= enID_Blue) {
            max = 255;
            suffix.clear();
        } else if (id == enID_Hue) {
            max = 359;
            suffix = QStringLiteral("°");
        }
        box->setRange(0, max);
        box->setSuffix(suffix);
        slider->setRange(0, max);
    }
    m_mapSliders.value(enID_Saturation)->SetLinearStyle(QList<QColor>{Qt::red, Qt::blue});
}

void CColorDialog::SetControlLayout(QVBoxLayout* body)
{
    body->setSpacing(10);
    body->setContentsMargins(0, 0, 0, 0);

    body->addSpacing(10);
    auto* tabs = new QHBoxLayout();
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(2);
    tabs->addWidget(m_mapToolBtns.value(enID_Standard));
    tabs->addWidget(m_mapToolBtns.value(enID_Custom));
    tabs->addStretch();
    body->addLayout(tabs);

    body->addWidget(m_mapDropDowns.value(enID_ModeSelect));
    body->addWidget(m_pVectorView);
    for (int id = enID_Red; id <= enID_Brightness; ++id) {
        body->addLayout(GetLeft2RightLayout(m_mapLabels.value(id), m_mapSpinBoxes.value(id)));
        body->addWidget(m_mapSliders.value(id));
    }
    body->addStretch();
    body->addWidget(m_mapSeparators.value(enID_Separator));
    body->addLayout(GetLeft2RightLayout(m_mapLabels.value(enID_Opacity), m_mapSpinBoxes.value(enID_Opacity)));
    body->addWidget(m_mapSliders.value(enID_Opacity));

    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(4);
    bottom->addWidget(m_pShowWidget);
    bottom->addWidget(m_mapToolBtns.value(enID_Dropper));
    bottom->addWidget(m_pHexEdit);
    bottom->addStretch();
    body->addLayout(bottom);
}

QList<int> CColorDialog::GetBtnVisibleIDS()
{
    return {};
}

void CColorDialog::SetText()
{
    SetTitle(tr("COLOR"));
    for (auto it = m_mapLabels.constBegin(); it != m_mapLabels.constEnd(); ++it)
        it.value()->setText(GetTextByID(it.key()));
    for (auto it = m_mapActions.constBegin(); it != m_mapActions.constEnd(); ++it)
        it.value()->setText(GetTextByID(it.key()));
    for (auto it = m_mapToolBtns.constBegin(); it != m_mapToolBtns.constEnd(); ++it)
        it.value()->setToolTip(GetTextByID(it.key()));
    CCustomDialog::SetText();
}

void CColorDialog::SetRowVisible(int id, bool visible)
{
    if (QLabel* label = m_mapLabels.value(id))
        label->setVisible(visible);
    if (QDoubleSpinBox* box = m_mapSpinBoxes.value(id))
        box->setVisible(visible);
    if (CCustomSlider* slider = m_mapSliders.value(id))
        slider->setVisible(visible);
}

void CColorDialog::ShowStandardPage()
{
    m_mapDropDowns.value(enID_ModeSelect)->hide();
    for (int id = enID_Red; id <= enID_Brightness; ++id)
        SetRowVisible(id, false);
    m_pVectorView->show();
    SetRowVisible(enID_Brightness, true);
}

void CColorDialog::SetColorMode(EnColorMode mode)
{
    if (mode == enColorMode_Standard) {
        ShowStandardPage();
        return;
    }
    m_pVectorView->hide();
    m_mapDropDowns.value(enID_ModeSelect)->show();
    SetDropSelection();
}

void CColorDialog::SetDropSelection()
{
    int first = enID_Red;
    int last = enID_Blue;
    if (m_nDropSelection == enID_HSB) {
        first = enID_Hue;
        last = enID_Brightness;
    } else if (m_nDropSelection == enID_CMYK) {
        first = enID_Cyan;
        last = enID_Black;
    }
    for (int id = enID_Red; id <= enID_Brightness; ++id)
        SetRowVisible(id, id >= first && id <= last);
}

void CColorDialog::SetShowOpacity(bool show)
{
    SetRowVisible(enID_Opacity, show);
    setFixedHeight(show ? kHeightWithOpacity : kHeightWithoutOpacity);
}

void CColorDialog::SetLabelShow(QColor color)
{
    m_pHexEdit->setText(color.name(QColor::HexRgb).toUpper());
}

void CColorDialog::BlockChildSignals(bool block)
{
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children)
        child->blockSignals(block);
}

void CColorDialog::SetCurColor(QColor color, bool emitSignal)
{
    if (!color.isValid())
        return;
    m_bUpdating = true;
    BlockChildSignals(true);

    m_pVectorView->SetCurColor(color);
    m_pShowWidget->SetColor(color);

    const auto box = [this](int id) { return m_mapSpinBoxes.value(id); };
    box(enID_Brightness)->setValue(color.valueF() * 100);
    box(enID_Red)->setValue(color.red());
    box(enID_Green)->setValue(color.green());
    box(enID_Blue)->setValue(color.blue());
    box(enID_Opacity)->setValue(color.alphaF() * 100);
    box(enID_Hue)->setValue(color.hsvHueF() * kHueScale);
    box(enID_Saturation)->setValue(color.hsvSaturationF() * 100);
    box(enID_Cyan)->setValue(color.cyanF() * 100);
    box(enID_Magenta)->setValue(color.magentaF() * 100);
    box(enID_Yellow)->setValue(color.yellowF() * 100);
    box(enID_Black)->setValue(color.blackF() * 100);

    const auto slide = [this](int id, double value) {
        CCustomSlider* slider = m_mapSliders.value(id);
        if (!slider->IsPressed())
            slider->setValue(int(value));
    };
    slide(enID_Brightness, box(enID_Brightness)->value());
    slide(enID_Red, color.red());
    slide(enID_Green, color.green());
    slide(enID_Blue, color.blue());
    slide(enID_Opacity, 100 * color.alphaF());
    slide(enID_Hue, kHueScale * color.hsvHueF());
    slide(enID_Saturation, 100 * color.hsvSaturationF());
    slide(enID_Cyan, 100 * color.cyanF());
    slide(enID_Magenta, 100 * color.magentaF());
    slide(enID_Yellow, 100 * color.yellowF());
    slide(enID_Black, 100 * color.blackF());

    SetLabelShow(color);
    UpdateSlider();

    BlockChildSignals(false);
    if (emitSignal)
        emit ColorChanged(m_pShowWidget->GetColor());
    m_bUpdating = false;
}

QList<QColor> CColorDialog::GetColorListByID(int id) const
{
    const QColor x = m_pShowWidget->GetColor();
    const int r = x.red();
    const int g = x.green();
    const int b = x.blue();
    const qreal c = x.cyanF();
    const qreal m = x.magentaF();
    const qreal y = x.yellowF();
    const qreal k = x.blackF();
    const qreal h = x.hsvHueF();
    const qreal s = x.hsvSaturationF();
    const qreal v = x.valueF();
    const auto cmyk = [](qreal cc, qreal mm, qreal yy, qreal kk) {
        QColor out;
        out.setCmykF(cc, mm, yy, kk, 1.0);
        return out;
    };
    const auto hsv = [](qreal hh, qreal ss, qreal vv) {
        QColor out;
        out.setHsvF(hh, ss, vv, 1.0);
        return out;
    };
    switch (id) {
    case enID_Red: return {QColor(0, g, b), QColor(255, g, b)};
    case enID_Green: return {QColor(r, 0, b), QColor(r, 255, b)};
    case enID_Blue: return {QColor(r, g, 0), QColor(r, g, 255)};
    case enID_Cyan: return {cmyk(0, m, y, k), cmyk(1, m, y, k)};
    case enID_Magenta: return {cmyk(c, 0, y, k), cmyk(c, 1, y, k)};
    case enID_Yellow: return {cmyk(c, m, 0, k), cmyk(c, m, 1, k)};
    case enID_Black: return {cmyk(c, m, y, 0), cmyk(c, m, y, 1)};
    case enID_Hue: {
        QList<QColor> list;
        for (int imageId : {2, 4, 6, 8, 10, 12, 2}) {
            const QColor primary = CColorVectorView::GetImageColorByID(imageId);
            list << hsv(primary.hsvHueF(), primary.hsvSaturationF(), v);
        }
        return list;
    }
    case enID_Saturation: {
        QColor grey(Qt::white);
        grey.setHsvF(grey.hsvHueF(), grey.hsvSaturationF(), v, 1.0);
        return {grey, hsv(h, 1, v)};
    }
    case enID_Brightness: return {QColor(Qt::black), hsv(h, s, 1)};
    default: return {};
    }
}

void CColorDialog::UpdateSlider()
{
    for (int id = enID_Red; id <= enID_Brightness; ++id) {
        const QList<QColor> colours = GetColorListByID(id);
        if (!colours.isEmpty())
            m_mapSliders.value(id)->SetLinearStyle(colours);
    }
}

void CColorDialog::SetConnection()
{
    connect(m_mapToolBtns.value(enID_Standard), &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked)
            ShowStandardPage();
    });
    connect(m_mapToolBtns.value(enID_Custom), &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked)
            SetColorMode(enColorMode_Custom);
    });
    connect(m_mapToolBtns.value(enID_Dropper), &QAbstractButton::clicked, this, &CColorDialog::OnDropper);
    for (auto it = m_mapActions.constBegin(); it != m_mapActions.constEnd(); ++it) {
        const int id = it.key();
        connect(it.value(), &QAction::triggered, this, [this, id]() {
            m_nDropSelection = id;
            SetDropSelection();
        });
    }
    connect(m_pVectorView, &CColorVectorView::ColorChanged, this, &CColorDialog::OnWheelChanged);
    for (auto it = m_mapSpinBoxes.constBegin(); it != m_mapSpinBoxes.constEnd(); ++it) {
        const int id = it.key();
        connect(it.value(), &QDoubleSpinBox::textChanged, this, [this, id](const QString&) { OnChannelChanged(id); });
    }
    connect(m_pHexEdit, &QLineEdit::editingFinished, this, &CColorDialog::OnHexEdited);
}

void CColorDialog::OnChannelChanged(int id)
{
    if (id == enID_Brightness && m_bUpdating)
        return;
    QColor x = m_pShowWidget->GetColor();
    const double v = m_mapSpinBoxes.value(id)->value();
    switch (id) {
    case enID_Brightness: x.setHsvF(x.hueF(), x.saturationF(), v / 100, x.alphaF()); break;
    case enID_Hue: x.setHsvF(v / kHueScale, x.saturationF(), x.valueF(), x.alphaF()); break;
    case enID_Saturation: x.setHsvF(x.hsvHueF(), v / 100, x.valueF(), x.alphaF()); break;
    case enID_Red: x.setRed(int(v)); break;
    case enID_Green: x.setGreen(int(v)); break;
    case enID_Blue: x.setBlue(int(v)); break;
    case enID_Cyan: x.setCmykF(v / 100, x.magentaF(), x.yellowF(), x.blackF(), x.alphaF()); break;
    case enID_Magenta: x.setCmykF(x.cyanF(), v / 100, x.yellowF(), x.blackF(), x.alphaF()); break;
    case enID_Yellow: x.setCmykF(x.cyanF(), x.magentaF(), v / 100, x.blackF(), x.alphaF()); break;
    case enID_Black: x.setCmykF(x.cyanF(), x.magentaF(), x.yellowF(), v / 100, x.alphaF()); break;
    default: break; // the opacity changes only the alpha below
    }
    x.setAlphaF(m_mapSpinBoxes.value(enID_Opacity)->value() / 100);
    SetCurColor(x, true);
}

void CColorDialog::OnWheelChanged(QColor wheel)
{
    QColor x = m_pShowWidget->GetColor();
    double b = x.valueF();
    if (b < 0.01)
        b = 1.0;
    x.setHsvF(wheel.hueF(), wheel.saturationF(), b, x.alphaF());
    SetCurColor(x, true);
}

void CColorDialog::OnHexEdited()
{
    QString text = m_pHexEdit->text();
    if (text.isEmpty())
        return;
    if (!text.startsWith('#'))
        text.prepend('#');
    QColor x = QColor::isValidColor(text) ? QColor(text) : QColor(Qt::white);
    x.setAlphaF(m_pShowWidget->GetColor().alphaF());
    SetCurColor(x, true);
}

void CColorDialog::OnDropper()
{
    m_bPicking = true;
    QColor x = CScreenColorPick::PickScreenColor();
    m_bPicking = false;
    // A picker that ended without a sample leaves the colour as it was.
    if (!x.isValid())
        return;
    x.setAlphaF(m_mapSpinBoxes.value(enID_Opacity)->value() / 100);
    SetCurColor(x, true);
}

void CColorDialog::hideEvent(QHideEvent* event)
{
    if (m_bPicking) {
        event->ignore();
        return;
    }
    CCustomDialog::hideEvent(event);
    emit ColorHide();
}

void CColorDialog::closeEvent(QCloseEvent* event)
{
    if (m_bPicking) {
        event->ignore();
        return;
    }
    CCustomDialog::closeEvent(event);
}
