#pragma once
// The style of the scan-order menu: the common style with 25-pixel small
// icons, so the order pictures show at a readable size.
#include <QProxyStyle>

class CustomIconStyle : public QProxyStyle {
public:
    static constexpr int kIconSize = 25;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override
    {
        if (metric == QStyle::PM_SmallIconSize)
            return kIconSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
