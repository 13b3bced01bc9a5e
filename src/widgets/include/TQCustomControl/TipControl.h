#pragma once
// An inline hint: a small information icon and a word-wrapped text, both at
// the top left, for notes under a setting.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QIcon>
#include <QWidget>

class QLabel;
class QToolButton;

class TQCUSTOMCONTROL_EXPORT CTipControl : public QWidget {
    Q_OBJECT
public:
    explicit CTipControl(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setIcon(const QIcon& icon);

    QToolButton* IconButton() const { return m_pBtnIcon; }
    QLabel* TextLabel() const { return m_pLabelText; }

protected:
    void InitControl();
    void SetControlLayout();
    void resizeEvent(QResizeEvent* event) override;

private:
    QIcon m_icon;
    QToolButton* m_pBtnIcon = nullptr;
    QLabel* m_pLabelText = nullptr;
};
