#pragma once
// A panel's tab-shaped title: a centred label on a 32-pixel strip.
#include "TQCustomControl/IPropertyTitleBar.h"

#include <QLabel>

class CTabTitleBar : public QLabel, public IPropertyTitleBar {
public:
    explicit CTabTitleBar(QWidget* parent);

    virtual void SetTitle(QString text) override;
    virtual QString GetTitle() override;
    virtual QWidget* GetWidget() override;
    // Offers no other face.
    virtual bool QueryInterface(int id, void** out) override;
    virtual void InitControl() override;
    virtual void SetLayout() override;

private:
    QLabel* m_pLabelTitle = nullptr;
};
