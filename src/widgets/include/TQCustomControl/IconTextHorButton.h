#pragma once
// A 28-pixel-high tool-bar push button: an 18 x 18 picture and a one-line
// caption. It is as wide as its content, or, with a width set by the owner,
// shortens a long caption in the middle and shows it whole in a tool tip.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QPushButton>

class QLabel;
class CPureImageBtn;

class TQCUSTOMCONTROL_EXPORT CIconTextHorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CIconTextHorButton(QWidget* parent = nullptr);

    void SetIcon(const QString& path);
    void SetText(const QString& text);
    void SetBoard(bool board);
    void SetFixWidth(bool fix);
    void SetLayout();

    QLabel* Caption() const { return m_pText; }

signals:
    void SignalHide();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    CPureImageBtn* m_pIcon = nullptr;
    QLabel* m_pText = nullptr;
    bool m_bFixWidth = false;
};
