/*
 * Shows four labelled spin boxes in a fixed-size row, one gain per channel, and lets its owner
 * read, set and disable them together. Labels and boxes sit in two maps keyed by the same channel
 * number, which the constructor fills before anything else touches them. SetEnable then decides
 * whether the cell holds gains at all, and IsEnable reads that state back from the boxes instead
 * of from a flag. Key events of the boxes pass through eventFilter first.
 */
#include "module/ModuleCurrentGainWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>

namespace {

// The spin boxes' object names: "Gain" and these.
const char* const kChannelNames[CModuleCurrentGainWidget::kChannelCount] = {"R", "G", "B", "Global"};

} // namespace

CModuleCurrentGainWidget::CModuleCurrentGainWidget(QWidget* parent, bool enable)
    : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    setObjectName(QStringLiteral("TQModule"));
    for (int channel = 0; channel < kChannelCount; ++channel) {
        auto* label = new QLabel(GetTextByID(channel), this);
        label->setStyleSheet(QStringLiteral("color: black; font-size:12 px;"));
        m_mapLabels.insert(channel, label);
        auto* box = new QSpinBox(this);
        box->setRange(0, kMaxGain);
        box->setSuffix(QString());
        box->setFixedSize(66, 28);
        box->setValue(0);
        // Built from the fixed names, not from the translated label, so a lookup such as "GainR"
        // works in any language.
        box->setObjectName(QStringLiteral("Gain") + QLatin1String(kChannelNames[channel]));
        box->installEventFilter(this);
        m_mapSpinBoxes.insert(channel, box);
    }
    auto* layout = new QHBoxLayout(this);
    layout->addSpacing(16);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        layout->addWidget(m_mapLabels.value(channel));
        layout->addSpacing(0);
        layout->addWidget(m_mapSpinBoxes.value(channel));
        layout->addSpacing(18);
    }
    layout->addSpacing(4);
    // Comes last because it walks the spin box map, which must be filled by then.
    SetEnable(enable);
}

CModuleCurrentGainWidget::~CModuleCurrentGainWidget() = default;

void CModuleCurrentGainWidget::SetEnable(bool enable)
{
    setProperty("Enable", enable);
    // The style sheet selects on the property: apply it again.
    style()->unpolish(this);
    style()->polish(this);
    for (QSpinBox* box : m_mapSpinBoxes) {
        // Disabling discards the gains: enabling the cell again shows 0, not the earlier values.
        if (!enable)
            box->setValue(0);
        box->setEnabled(enable);
    }
    update();
}

bool CModuleCurrentGainWidget::IsEnable() const
{
    // Its own state: a disabled ancestor (the dialog while it works) does
    // not change what the cell stands for.
    return m_mapSpinBoxes.value(enRed)->isEnabledTo(this);
}

QString CModuleCurrentGainWidget::GetTextByID(int channel) const
{
    switch (channel) {
    case enRed:
        return tr("R");
    case enGreen:
        return tr("G");
    case enBlue:
        return tr("B");
    case enGlobal:
        return tr("Global");
    default:
        return QString();
    }
}

// The channel must be one the constructor inserted, as the looked-up pointer is used directly.
int CModuleCurrentGainWidget::Value(int channel) const
{
    return m_mapSpinBoxes.value(channel)->value();
}

// The box clamps to 0..kMaxGain, so comparing afterwards reveals a value that did not fit: -5
// leaves 0 in the box and returns false.
bool CModuleCurrentGainWidget::SetValue(int channel, int value)
{
    QSpinBox* box = m_mapSpinBoxes.value(channel);
    box->setValue(value);
    return box->value() == value;
}

bool CModuleCurrentGainWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A thousands separator typed with the number never reaches the box,
    // so "1,234" gives 1234.
    if (qobject_cast<QSpinBox*>(watched) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String(","))
        return true;
    return QWidget::eventFilter(watched, event);
}

void CModuleCurrentGainWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // A QWidget subclass does not draw its style sheet background and border by itself; PE_Widget
    // does it here.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
