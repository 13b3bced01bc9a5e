#pragma once
// The filter field of the lists: a line edit with a clear button and, while
// empty and unfocused, a magnifier and a grey hint painted in it. Every
// change of the text is signalled.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QLineEdit>

class QToolButton;

class TQCUSTOMCONTROL_EXPORT CSearchBox : public QLineEdit {
    Q_OBJECT
public:
    explicit CSearchBox(QWidget* parent = nullptr);

    QToolButton* ClearButton() const { return m_pBtnClear; }
    // Whether the magnifier and the hint are painted now.
    bool HintShown() const;

signals:
    void SignalSearch(QString text);
    void SignalClear();

protected:
    void InitControl();
    void InitStyle();
    void SetControlLayout();
    void SetConnection();
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QToolButton* m_pBtnClear = nullptr;
};
