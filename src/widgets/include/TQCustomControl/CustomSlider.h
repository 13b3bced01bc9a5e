#pragma once
// The slider of the GUI libraries: a style kind for the style sheet, an
// optional gradient groove, a two-way binding to a spin box, and default
// values it snaps to while dragged, marks on its groove and jumps to when
// the handle is double-clicked.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QSlider>

#include <functional>

class QDoubleSpinBox;

class TQCUSTOMCONTROL_EXPORT CCustomSlider : public QSlider {
    Q_OBJECT
public:
    enum EnType { enNone = 0, enRed = 1, enGreen = 2, enBlue = 3, enTemperature = 4, enHue = 5,
                  enStaturation = 6, enValue = 7 };
    // Converts between the bound box and the slider.
    using Conversion = std::function<double(QDoubleSpinBox*, CCustomSlider*)>;

    CCustomSlider(QWidget* parent = nullptr, EnType type = enNone, Qt::Orientation orientation = Qt::Horizontal);

    static QString GetType(EnType type);
    void SetType(EnType type);
    void SetStyleSheet(QString sheet);
    void SetLinearStyle(QMap<float, QColor> stops);
    void SetLinearStyle(QList<QColor> colours);
    // Binds a spin box both ways (a second call replaces the first binding);
    // null conversions take the defaults below.
    void BindSpinBox(QDoubleSpinBox* box, Conversion spinToSlider = nullptr, Conversion sliderToSpin = nullptr);
    static double SpinValue2SliderValue(QDoubleSpinBox* box, CCustomSlider* slider);
    static double SliderValue2SpinValue(QDoubleSpinBox* box, CCustomSlider* slider);
    void SetAttachStrength(float pixels);
    void AddDefaultValue(double value);
    void ClearDefaultValue();
    bool IsPressed() const { return m_bPressed; }
    double Value2Pos(int value) const;
    // The same position in floating point, for a value between steps.
    double Value2PosF(double value) const;
    const QList<double>& DefaultValues() const { return m_listDefaults; }

    static QString LinearStylePrefix();

protected:
    void SetConnection();
    // Sets the slider position to the last default within reach of ref().
    void Attach(const std::function<int()>& ref);
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_listDefaults;
    double m_dAttachStrength = 4.0;
    bool m_bUpdating = false;
    QDoubleSpinBox* m_pSpinBox = nullptr;
    bool m_bRepaintPending = false;
    bool m_bPressed = false;
    QList<QMetaObject::Connection> m_listBinding;
};
