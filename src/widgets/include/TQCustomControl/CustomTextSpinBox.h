#pragma once
// A numeric field without arrows: drag sideways across it to step the
// value, or click it to type one. Read-only until a plain click switches it
// to typing; a value below the minimum shows as dashes (no value set).
#include "TQCustomControl/TQCustomControlExport.h"

#include <QLineEdit>
#include <QPoint>

class TQCUSTOMCONTROL_EXPORT CCustomTextSpinBox : public QLineEdit {
    Q_OBJECT
public:
    explicit CCustomTextSpinBox(QWidget* parent = nullptr);

    void setStepValue(int decimals, int minimum, double maximum, double step);
    void setNumber(int value, bool emitChange = false);
    void setNumber(double value, bool emitChange = false);
    double getNumber() const { return m_dNumber; }
    void checkNumber(bool useStored, bool emitChange);
    QPoint center() const;

    bool IsEditing() const { return m_bEditing; }
    bool IsDragging() const { return m_bDragging; }
    QPoint PressPoint() const { return m_ptPress; }
    // The validator's pattern for these limits.
    static QString PatternFor(int decimals, int minimum, double maximum);

signals:
    void valueEditting(double value);
    void valueIntChange(int value);
    void valueDoubleChange(double value);
    void moveReleaseEdit();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;

private:
    void OnTextChanged(const QString& text);
    QString Format(double value) const;
    // Whether text is the no-value form ("--", "-.", "-.--" ...).
    static bool IsNoValueText(const QString& text);

    QPoint m_ptPress;
    bool m_bDragging = false;
    double m_dNumber = 0;
    double m_dLastX = 0;
    bool m_bNoValue = false;
    bool m_bPressed = false;
    bool m_bEditing = false;
    int m_nDecimals = 0;
    double m_dMinimum = 0;
    double m_dMaximum = 9999;
    double m_dStep = 1;
};
