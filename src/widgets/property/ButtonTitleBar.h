#pragma once
// A panel's title in button mode: a checkable icon button that the panel
// checks and unchecks. It never reacts to the mouse itself; presses and
// releases go on to the panel underneath.
#include "TQCustomControl/IPropertyTitleBar.h"

#include <QToolButton>

class CButtonTitleBar : public QToolButton, public IButtonTitleBar, public IPropertyTitleBar {
public:
    explicit CButtonTitleBar(QWidget* parent);

    // The title is the button's tool tip; it has no text of its own.
    virtual void SetTitle(QString text) override;
    virtual QString GetTitle() override;
    virtual QWidget* GetWidget() override;
    // Every id is answered: 3 with the IButtonTitleBar face, any other with
    // the IPropertyTitleBar face.
    virtual bool QueryInterface(int id, void** out) override;
    virtual void SetIcon(QString path) override;
    virtual void InitControl() override;
    virtual void SetLayout() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
