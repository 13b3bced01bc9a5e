#pragma once
// A small derived property panel for the tests: one content widget of a
// given height, and counters for the hooks.
#include "TQCustomControl/BaseProperty.h"

#include <QVBoxLayout>

class CTestPanel : public CBaseProperty {
public:
    CTestPanel(QWidget* parent, QString title, int contentHeight)
        : CBaseProperty(parent, title)
        , content(new QWidget(this))
    {
        content->setFixedHeight(contentHeight);
        SetLayout();
    }

    void RefreshWindow() override { ++refreshes; }
    void UpdateConnect() override { ++connectUpdates; }
    void SetControlLayout(QVBoxLayout* layout) override { layout->addWidget(content); }

    QWidget* content;
    int refreshes = 0;
    int connectUpdates = 0;
};

// Height of a panel whose content widget is h high: title strip and
// margins (44 + 12) plus 10.
constexpr int PanelHeightFor(int h)
{
    return 44 + h + 12 + 10;
}
