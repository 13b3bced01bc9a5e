#pragma once
// Asks the operator to pick one of several actions: a column of large option
// buttons, each with an icon and a wrapped description, and Cancel. exec()
// returns the position of the chosen option counted from 1, or 0.
#include "TQCustomControl/CustomDialog.h"

#include <QIcon>

class TQCUSTOMCONTROL_EXPORT CCommonOptionDlg : public CCustomDialog {
    Q_OBJECT
public:
    CCommonOptionDlg(QWidget* parent, QString title);

    void Init() override;
    void SetLayout() override;
    void SetConnection();
    bool AddOption(QIcon icon, QString text);

    const QList<QPushButton*>& Options() const { return m_listOptions; }
    QPushButton* CancelButton() const { return m_pBtnCancel; }

protected:
    void changeEvent(QEvent* event) override;

    QList<QPushButton*> m_listOptions;
    QPushButton* m_pBtnCancel = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QVBoxLayout* m_pOptionLayout = nullptr;
};
