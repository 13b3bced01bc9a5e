#pragma once
// One gamut table of the gamut dialog: the colour names red, green, blue
// and white in column 0 and their luminance Lv and chromaticity x and y in
// columns 1 to 3, under a two-row header of its own with the table's title,
// the meter-measurement button, a "Color" button that selects every value
// and the column labels. Blocks of cells are copied and pasted through the
// clipboard as tab-separated text. -1 shows as "--": no common value.
#include <QString>
#include <QTableWidget>

class QLabel;
class QPushButton;
class CPureImageBtn;

class CRWChromaDataTableWidget : public QTableWidget {
    Q_OBJECT
public:
    enum { kRows = 4, kColumns = 4, kRowHeight = 28, kColumnWidth = 65, kWidth = 265, kHeight = 168 };
    // The ids the dialog knows its tables by, sent with Measure.
    enum { kOriginId = 9, kTargetId = 10 };

    CRWChromaDataTableWidget(bool bOrigin, bool bEnglish, QWidget* parent);

    // One value cell: Lv with 3 decimals, x and y with 4, -1 as "--".
    void SetValue(int row, int column, double value);
    // "--" reads as -1, any other text as its number (0 when it is none).
    double GetValue(int row, int column) const;

    void SetUseEnglish(bool bEnglish);
    void SetMeasuring(bool on);
    bool IsMeasuring() const { return m_bMeasuring; }
    bool IsOrigin() const { return m_bOrigin; }

    // (Re)build the header row widgets and the body items (the value cells
    // are then empty until the dialog writes them).
    void InitHeader();
    void InitItems();
    void CreateHeaderTable();
    void InitTableLayout();

    // The parts, for those who look at the table from outside.
    QTableWidget* HeaderTable() const { return m_pHeader; }
    CPureImageBtn* MeasureButton() const { return m_pMeasureBtn; }
    QPushButton* ColorButton() const { return m_pColorBtn; }
    QLabel* TitleLabel() const { return m_pTitle; }

    // The cell texts of a value.
    static QString LvText(double value);
    static QString ChromaText(double value);

signals:
    void Measure(int id);
    void ValueChanged();

protected:
    bool event(QEvent* e) override;

private:
    void Paste();
    void Copy();
    void PlaceHeader();

    QTableWidget* m_pHeader = nullptr;
    bool m_bOrigin = true;
    bool m_bEnglish = true;
    bool m_bMeasuring = false;
    // Cell widgets of the header, replaced by each InitHeader.
    CPureImageBtn* m_pMeasureBtn = nullptr;
    QPushButton* m_pColorBtn = nullptr;
    QLabel* m_pTitle = nullptr;
};
