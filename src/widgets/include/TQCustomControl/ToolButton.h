#pragma once
// A tab-like image button with a text beside its picture and an orange
// underline that grows from the centre while the button is checked.
#include "TQCustomControl/PureImageBtn.h"

class QLabel;
class QPropertyAnimation;

class TQCUSTOMCONTROL_EXPORT CToolButton : public CPureImageBtn {
    Q_OBJECT
public:
    explicit CToolButton(QWidget* parent = nullptr);
    ~CToolButton() override;

    void SetText(QString text);
    void ChangeText(QString text);
    void DealBtn(bool checked);

    QLabel* TextLabel() const { return m_pLabelText; }
    QLabel* UnderLine() const { return m_pLabelLine; }
    QPropertyAnimation* Animation() const { return m_pAnimation; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PlaceLine(double width);
    void PlaceLineForState();

    QLabel* m_pLabelLine = nullptr;
    QLabel* m_pLabelText = nullptr;
    CPureImageBtn* m_pBtnIcon = nullptr;
    QPropertyAnimation* m_pAnimation = nullptr;
};
