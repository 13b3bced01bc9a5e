#pragma once
// A small button showing a colour: a click opens a colour dialog beside it,
// the eyedropper inside it takes a colour from the screen. Every change of
// its colour is announced, before the new colour is stored.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QColor>
#include <QPushButton>

class CColorDialog;
class CPureImageBtn;

class TQCUSTOMCONTROL_EXPORT CColorReplaceBtn : public QPushButton {
    Q_OBJECT
public:
    explicit CColorReplaceBtn(QWidget* parent = nullptr);

    void SetCurrentColor(QColor color);
    QColor GetCurrentColor() const { return m_color; }
    // 0 left and bottom-aligned (also any other value), 1 right and
    // bottom-aligned, 2 left and top-aligned, 3 right and top-aligned.
    void SetShowPos(int pos) { m_nShowPos = pos; }
    // Takes effect when the dialog is made (first click).
    void SetShowOpacity(bool show) { m_bShowOpacity = show; }
    void SetConnection();

    // The dialog once the button has been clicked, else null.
    CColorDialog* ColorDialog() const { return m_pColorDialog; }
    CPureImageBtn* DropperButton() const { return m_pBtnDropper; }

signals:
    void SignalColorChanged(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OpenDialog();
    void OnDialogColor(QColor color);
    void OnDropper();

    QColor m_color{0, 0, 0};
    CPureImageBtn* m_pBtnDropper = nullptr;
    CColorDialog* m_pColorDialog = nullptr;
    int m_nShowPos = 0;
    bool m_bShowOpacity = true;
};
