#pragma once
// An IPv4 address field: four octet boxes inside a read-only line edit that
// serves as the frame. The focus moves between octets as the operator
// types; the dots are painted; an address in the list of addresses not
// allowed (or with first octet 0, once such a list is set) shows red.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QLineEdit>
#include <QList>

class QSpinBox;

class TQCUSTOMCONTROL_EXPORT CCustomIPEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CCustomIPEdit(QWidget* parent = nullptr);

    void SetAddress(unsigned int address);
    void SetAddress(int a, int b, int c, int d);
    void GetAddress(unsigned int& address) const;
    QString text() const;
    void setText(const QString& text);
    static bool isTextValid(const QString& text);
    void SetLimitIP(const QList<unsigned int>& addresses);
    void ErrorCheck();
    void SetShow(bool show);
    int getIndex(QSpinBox* box) const;

    QSpinBox* Box(int index) const { return (index >= 0 && index < 4) ? m_pBoxes[index] : nullptr; }

    static const char* NeutralSheet();
    static const char* ErrorSheet();
    static const char* CorrectSheet();

signals:
    void ExistError(bool error);
    void AddressChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSpinBox* m_pBoxes[4] = {nullptr, nullptr, nullptr, nullptr};
    QList<unsigned int> m_listLimit;
    bool m_bShow = true;
};
