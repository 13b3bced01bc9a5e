#pragma once
// A 76-pixel-wide tile: a large tool button with a 32 x 32 picture above a
// centred, word-wrapped caption that turns grey while the tile is disabled.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QIcon>
#include <QWidget>

class QLabel;
class QToolButton;

class TQCUSTOMCONTROL_EXPORT CIconTextVerButton : public QWidget {
    Q_OBJECT
public:
    CIconTextVerButton(const QString& iconPath, const QString& caption, QWidget* parent = nullptr);

    void SetIcon(const QIcon& icon);
    void SetIcon(const QString& path);
    void SetTitle(const QString& title);
    void setEnabled(bool enabled);
    void SetLayout();

    QToolButton* Button() const { return m_pButton; }
    QLabel* Caption() const { return m_pText; }

signals:
    void clicked();

private:
    QToolButton* m_pButton = nullptr;
    QLabel* m_pText = nullptr;
};
