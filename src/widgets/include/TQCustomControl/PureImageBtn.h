#pragma once
// A tool button that is only a picture: one image file per icon mode and
// state, swapped as the mouse enters, presses and leaves, as the button is
// checked and as it is enabled or disabled. An owner may paint on top.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QToolButton>

#include <functional>

class TQCUSTOMCONTROL_EXPORT CPureImageBtn : public QToolButton {
    Q_OBJECT
public:
    struct SIconInfo {
        QString file;
        QIcon::Mode mode = QIcon::Normal;
        QIcon::State state = QIcon::Off;
    };
    using CustomPaint = std::function<void(QPainter&, QRect)>;

    explicit CPureImageBtn(QWidget* parent = nullptr);

    void AddIcon(QString file, QIcon::Mode mode, QIcon::State state);
    QIcon GetIcon(QIcon::Mode mode, QIcon::State state) const;
    void SetIconSize(int w, int h);
    void SetCustomPaintEvent(CustomPaint fn);
    void setEnabled(bool on);

    const QList<SIconInfo>& Icons() const { return m_listIcons; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QIcon::State CurrentState() const { return isChecked() ? QIcon::On : QIcon::Off; }
    void SetHoverEnable(bool on);

private:
    QList<SIconInfo> m_listIcons;
    CustomPaint m_pfnCustomPaint;
};
