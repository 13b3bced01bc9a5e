#pragma once
// One LED module's serial number in a cell of the module serial-number
// dialog: a line edit taking up to sixteen letters and digits, a background
// the style sheet paints by the "Enable" property, the module's index pair
// and the cell's (row, column) in the dialog's grid, which a press into the
// edit reports.
#include <QPair>
#include <QWidget>

class QLineEdit;

class CModuleUIDWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 80;
    static constexpr int kMaxLength = 16;

    CModuleUIDWidget(QWidget* parent, bool enable);
    ~CModuleUIDWidget() override;

    QString GetUID() const;
    // Shown as given, also when it breaks the rule typing follows; true
    // when the edit then holds exactly that text.
    bool SetUID(const QString& uid);
    // Disabling empties the edit.
    void SetEnable(bool enable);
    bool IsEnable() const;

    void SetModuleIndex(QPair<int, int> index) { m_moduleIndex = index; }
    QPair<int, int> GetModuleIndex() const { return m_moduleIndex; }
    void SetPos(QPair<int, int> pos) { m_pos = pos; }
    QPair<int, int> GetPos() const { return m_pos; }

    QLineEdit* LineEdit() const { return m_pLineEdit; }

    // The rule of a serial number, also for scanned codes.
    static bool IsValidUID(const QString& text);

signals:
    void UIDChanged();
    void FocusChange(QPair<int, int> pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_pLineEdit = nullptr;
    QPair<int, int> m_moduleIndex{-1, -1};
    QPair<int, int> m_pos{0, 0};
};
