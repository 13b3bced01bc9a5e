#pragma once
// One LED module's four current gains (red, green, blue, global) in a cell
// of the module current-gain dialog: a caption and a spin box per gain, a
// background the style sheet paints by the "Enable" property, and the
// module's index pair, so the dialog can send the values to the module.
#include <QMap>
#include <QPair>
#include <QWidget>

class QLabel;
class QSpinBox;

class CModuleCurrentGainWidget : public QWidget {
    Q_OBJECT
public:
    enum EChannel { enRed = 0, enGreen = 1, enBlue = 2, enGlobal = 3, kChannelCount = 4 };
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 76;
    static constexpr int kMaxGain = 65535;

    CModuleCurrentGainWidget(QWidget* parent, bool enable);
    ~CModuleCurrentGainWidget() override;

    // Disabling also zeroes the four gains.
    void SetEnable(bool enable);
    bool IsEnable() const;

    int GetRGain() const { return Value(enRed); }
    int GetGGain() const { return Value(enGreen); }
    int GetBGain() const { return Value(enBlue); }
    int GetGlobalGain() const { return Value(enGlobal); }
    // True when the box then holds exactly the value (outside 0 to 65535
    // it is clamped).
    bool SetRGain(int value) { return SetValue(enRed, value); }
    bool SetGGain(int value) { return SetValue(enGreen, value); }
    bool SetBGain(int value) { return SetValue(enBlue, value); }
    bool SetGlobalGain(int value) { return SetValue(enGlobal, value); }

    // The module's jx and in index; (-1, -1) until set.
    void SetModuleIndex(QPair<int, int> index) { m_moduleIndex = index; }
    QPair<int, int> GetModuleIndex() const { return m_moduleIndex; }

    QString GetTextByID(int channel) const;
    QSpinBox* SpinBox(int channel) const { return m_mapSpinBoxes.value(channel); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int Value(int channel) const;
    bool SetValue(int channel, int value);

    QMap<int, QLabel*> m_mapLabels;
    QMap<int, QSpinBox*> m_mapSpinBoxes;
    QPair<int, int> m_moduleIndex{-1, -1};
};
