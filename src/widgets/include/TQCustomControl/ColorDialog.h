/*
 * Keeps the controls of a colour picker in maps keyed by one set of ids, so a channel's slider,
 * spin box and label can be looked up by the same number. It fills the frame of CCustomDialog by
 * overriding its hooks for controls, texts, buttons and body. The owner sets a colour through
 * SetCurColor and hears back through ColorChanged and ColorHide, while the private handlers take
 * edits from channels, wheel, hexadecimal field and eyedropper.
 */
#pragma once
// A compact colour chooser: a hue wheel with a brightness row, or one row
// per channel of the RGB, HSB or CMYK model, an opacity row, a swatch, an
// eyedropper and a hexadecimal field. Every edit recomputes the colour,
// brings every other control into line and is announced.
#include "TQCustomControl/CustomDialog.h"
#include "TQCustomControl/TQCustomControlExport.h"

#include <QColor>
#include <QList>
#include <QMap>

class QAction;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class CColorShowWidget;
class CColorVectorView;
class CCustomSlider;
class CDropDownCombox;
class CPureImageBtn;
class CSeparator;

class TQCUSTOMCONTROL_EXPORT CColorDialog : public CCustomDialog {
    Q_OBJECT
public:
    // Numbers run on from 0, giving enID_RGB 4, enID_Red 7 and enID_Separator 18; an id inserted
    // midway shifts all later ones.
    enum EnControlID {
        enID_Standard = 0, enID_Custom, enID_Dropper, enID_ModeSelect, enID_RGB, enID_HSB, enID_CMYK,
        enID_Red, enID_Green, enID_Blue, enID_Cyan, enID_Magenta, enID_Yellow, enID_Black,
        enID_Hue, enID_Saturation, enID_Brightness, enID_Opacity, enID_Separator
    };
    enum EnColorMode { enColorMode_Standard = 0, enColorMode_Custom = 1 };

    explicit CColorDialog(QWidget* parent = nullptr);

    void SetCurColor(QColor color, bool emitSignal);
    QColor GetCurColor() const;
    void SetShowOpacity(bool show);
    void SetColorMode(EnColorMode mode);
    void SetDropSelection();
    void UpdateSlider();
    void SetLabelShow(QColor color);
    QList<QColor> GetColorListByID(int id) const;
    QString GetTextByID(int id) const;
    static QString GetImgPathByID(int id);
    static QHBoxLayout* GetLeft2RightLayout(QWidget* left, QWidget* right);
    void InitStyle();
    void SetConnection();
    void SetStatus() {}

    // Virtual calls made while the CCustomDialog constructor runs do not reach these overrides.
    void InitControl() override;
    void SetText() override;
    QList<int> GetBtnVisibleIDS() override;
    void SetControlLayout(QVBoxLayout* body) override;

    // The controls, for the owner's layout checks and for tests.
    CPureImageBtn* ToolButton(int id) const { return m_mapToolBtns.value(id); }
    // An id with no entry yields null, and value() adds no entry, unlike operator[].
    QDoubleSpinBox* SpinBox(int id) const { return m_mapSpinBoxes.value(id); }
    CCustomSlider* Slider(int id) const { return m_mapSliders.value(id); }
    QLabel* Label(int id) const { return m_mapLabels.value(id); }
    CDropDownCombox* DropDown() const { return m_mapDropDowns.value(enID_ModeSelect); }
    QAction* Action(int id) const { return m_mapActions.value(id); }
    CSeparator* Separator() const { return m_mapSeparators.value(enID_Separator); }
    CColorVectorView* VectorView() const { return m_pVectorView; }
    QLineEdit* HexEdit() const { return m_pHexEdit; }
    // Defined out of line because CColorShowWidget is incomplete here, so its pointer cannot
    // convert to QWidget*.
    QWidget* ShowWidget() const;
    bool IsPicking() const { return m_bPicking; }

signals:
    void ColorChanged(QColor color);
    void ColorHide();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Closing a visible dialog delivers a close event and then a hide event; hide() alone delivers
    // only the latter.
    void hideEvent(QHideEvent* event) override;

private:
    void ShowStandardPage();
    void SetRowVisible(int id, bool visible);
    void OnChannelChanged(int id);
    // The wheel reports full brightness and opacity, so only hue and saturation are meaningful: a
    // dark red arrives as bright red.
    void OnWheelChanged(QColor wheel);
    void OnHexEdited();
    void OnDropper();
    void BlockChildSignals(bool block);

    QMap<int, CPureImageBtn*> m_mapToolBtns;
    QMap<int, QDoubleSpinBox*> m_mapSpinBoxes;
    QMap<int, CCustomSlider*> m_mapSliders;
    QMap<int, QLabel*> m_mapLabels;
    QMap<int, CDropDownCombox*> m_mapDropDowns;
    QMap<int, QAction*> m_mapActions;
    QMap<int, CSeparator*> m_mapSeparators;
    CColorVectorView* m_pVectorView = nullptr;
    CColorShowWidget* m_pShowWidget = nullptr;
    QLineEdit* m_pHexEdit = nullptr;
    // Holds a control id, not a menu position: it starts at 4, not 0.
    int m_nDropSelection = enID_RGB;
    bool m_bPicking = false;
    bool m_bUpdating = false;
};
