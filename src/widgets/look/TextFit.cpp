#include "TQCustomControl/TextFit.h"

#include "TQCustomControl/DropDownCombox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNaturalStretch = 100;
const char* const kFitFilterName = "tqlook_TextFit";
// What an enabled drop-down keeps beside its text for the arrow.
constexpr int kDropDownArrowRoom = 30;

QFont Natural(QFont font)
{
    font.setStretch(kNaturalStretch);
    return font;
}

void Refit(QLabel* label)
{
    const QFont current = label->font();
    const int room = label->contentsRect().width() - 2 * label->margin();
    const QFont fitted = tqlook::FittingFont(current, {label->text()}, room);
    // The font is set only when its width changes, so the change event this
    // causes ends here.
    if (fitted.stretch() != current.stretch())
        label->setFont(fitted);
}

// Fits its label again when the label's font, style or size changes.
class CLabelFitFilter : public QObject {
public:
    explicit CLabelFitFilter(QLabel* label) : QObject(label), m_pLabel(label) { setObjectName(kFitFilterName); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pLabel) {
            switch (event->type()) {
            case QEvent::Polish:
            case QEvent::FontChange:
            case QEvent::StyleChange:
            case QEvent::Resize:
                Refit(m_pLabel);
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QPointer<QLabel> m_pLabel;
};

} // namespace

namespace tqlook {

int TextWidth(const QFont& font, const QString& text)
{
    // Lines are laid out in fractions of a pixel: a line whose advance
    // rounds down to the room may still not fit it.
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return int(std::ceil(widest));
}

QFont FittingFont(const QFont& font, const QStringList& texts, int width)
{
    auto fits = [&texts, width](const QFont& candidate) {
        return std::all_of(texts.begin(), texts.end(),
                           [&](const QString& text) { return TextWidth(candidate, text) <= width; });
    };
    QFont candidate = Natural(font);
    if (fits(candidate))
        return candidate;
    // Rendered widths follow the stretch only roughly (a face of its own may
    // stand in for a condensed one), so each step is measured.
    for (int stretch = kNaturalStretch - 1; stretch >= kNarrowestStretch; --stretch) {
        candidate.setStretch(stretch);
        if (fits(candidate))
            return candidate;
    }
    return candidate;
}

void FitLabel(QLabel* label)
{
    if (!label)
        return;
    if (!label->findChild<QObject*>(QLatin1String(kFitFilterName), Qt::FindDirectChildrenOnly))
        label->installEventFilter(new CLabelFitFilter(label));
    Refit(label);
}

void FitDropDown(CDropDownCombox* dropDown, const QStringList& texts)
{
    if (!dropDown)
        return;
    dropDown->ensurePolished();
    const QFont fitted = FittingFont(dropDown->font(), texts, dropDown->width() - kDropDownArrowRoom);
    if (fitted.stretch() != dropDown->font().stretch())
        dropDown->setFont(fitted);
}

} // namespace tqlook
