// Protects the gamut table: the cell texts of a value (Lv with 3
// decimals, x and y with 4, -1 as "--"), pastes that stop at a value out of
// range or no number and never reach past the selected cells, the copy of a
// block as tab-separated rows, the editor's ranges, its decimal point and
// its refusal of a comma, one Measure per measurement and the selection
// cleared when the focus leaves.
#include "gamut/RWChromaDataTableWidget.h"
#include "gamut/RWChromaTableDelegate.h"

#include "support/ScopedCommaLocale.h"
#include "support/gui/GuiTest.h"

#include "TQCustomControl/PureImageBtn.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using tqtest::ProcessEvents;

class GamutTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        table = new CRWChromaDataTableWidget(true, true, window.get());
        other = new QPushButton(window.get());
        other->move(300, 0);
        window->resize(600, 200);
        window->show();
        ResetValues();
    }
    // Every value cell back at 1 (Lv) or 0.1 (x, y).
    void ResetValues()
    {
        for (int r = 0; r < 4; ++r) {
            table->SetValue(r, 1, 1.0);
            table->SetValue(r, 2, 0.1);
            table->SetValue(r, 3, 0.1);
        }
    }
    void TearDown() override
    {
        window.reset();
        ProcessEvents();
    }

    QString Text(int row, int column) const { return table->item(row, column)->text(); }

    // Selects the cells in this order, as clicks with Ctrl would.
    void Select(std::initializer_list<std::pair<int, int>> cells)
    {
        table->clearSelection();
        for (const auto& cell : cells)
            table->selectionModel()->select(table->model()->index(cell.first, cell.second),
                                            QItemSelectionModel::Select);
    }

    void Key(const QKeySequence& sequence)
    {
        const int combined = sequence[0];
        const auto key = Qt::Key(combined & ~Qt::KeyboardModifierMask);
        const auto modifiers = Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask);
        QTest::keyRelease(table, key, modifiers);
    }

    void Paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        Key(QKeySequence(QKeySequence::Paste));
    }

    std::unique_ptr<QWidget> window;
    CRWChromaDataTableWidget* table = nullptr;
    QPushButton* other = nullptr;
};

// What a value shows and reads back as, by column.
TEST_F(GamutTableTest, ValuesShowWithTheirColumnsDecimalsAndMinusOneAsNoValue)
{
    struct Case {
        int column;
        double value;
        const char* text;
        double read;
    } cases[] = {
        {1, 244.0, "244.000", 244.0},
        {1, 1234.5, "1234.500", 1234.5},
        {2, 0.687, "0.6870", 0.687},
        {3, 0.3128, "0.3128", 0.3128},
        {2, -1.0, "--", -1.0},
        {1, -1.0, "--", -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        table->SetValue(1, c.column, c.value);
        EXPECT_EQ(Text(1, c.column), QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(table->GetValue(1, c.column), c.read);
    }
    // A text that is no number reads as 0.
    table->item(1, 1)->setText(QStringLiteral("abc"));
    EXPECT_EQ(table->GetValue(1, 1), 0.0);
    // The colour names take no selection and no edit.
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Red"));
    EXPECT_EQ(table->item(3, 0)->text(), QStringLiteral("White"));
    EXPECT_EQ(table->item(0, 0)->flags(), Qt::NoItemFlags);
    EXPECT_TRUE(table->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(table->size(), QSize(265, 168));
    EXPECT_EQ(table->horizontalHeader()->height(), 56);
}

// Pastes: each piece into the next selected cell, stopped at the first
// piece out of its column's range or that is no number.
TEST_F(GamutTableTest, PasteFillsSelectedCellsUntilAValueOutOfRangeOrNoNumber)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;
        const char* clip;
        std::vector<const char*> expected;  // the cells' texts after
    } cases[] = {
        {"red x and y", {{0, 2}, {0, 3}}, "0.7\t0.3", {"0.7000", "0.3000"}},
        {"0.85 in x", {{0, 2}}, "0.85", {"0.1000"}},
        {"0.85 in y", {{0, 3}}, "0.85", {"0.8500"}},
        {"Lv", {{0, 1}}, "1234.5", {"1234.500"}},
        {"10000 in Lv", {{0, 1}}, "10000", {"1.000"}},
        {"negative", {{0, 1}}, "-2", {"1.000"}},
        {"three values on two cells", {{1, 2}, {1, 3}}, "0.2\t0.3\t0.4", {"0.2000", "0.3000"}},
        {"stops at the bad one", {{2, 1}, {2, 2}, {2, 3}}, "5\t0.9\t0.2", {"5.000", "0.1000", "0.1000"}},
        {"no number stops", {{2, 1}, {2, 2}, {2, 3}}, "7\tabc\t0.2", {"7.000", "0.1000", "0.1000"}},
        {"trailing line break", {{3, 1}, {3, 2}, {3, 3}}, "8\t0.2\n", {"8.000", "0.2000", "0.1000"}},
        {"nan", {{3, 1}}, "nan", {"1.000"}},
        {"two rows", {{0, 1}, {0, 2}, {1, 1}, {1, 2}}, "10\t0.2\n20\t0.3", {"10.000", "0.2000", "20.000", "0.3000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetValues();
        QSignalSpy changed(table, &CRWChromaDataTableWidget::ValueChanged);
        Select({});
        for (const auto& cell : c.cells)
            table->selectionModel()->select(table->model()->index(cell.first, cell.second),
                                            QItemSelectionModel::Select);
        Paste(QString::fromLatin1(c.clip));
        for (size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(Text(c.cells[i].first, c.cells[i].second), QString::fromLatin1(c.expected[i])) << "cell " << i;
        // Nothing beyond the selection: the row below the pasted block.
        const int below = (c.cells.back().first + 1) % 4;
        if (below != c.cells.front().first) {
            EXPECT_EQ(Text(below, 2), QStringLiteral("0.1000"));
        }
        // A paste is no edit.
        EXPECT_EQ(changed.count(), 0);
    }
}

// Copies the selection row by row: tabs within a row, a line break
// between rows.
TEST_F(GamutTableTest, CopyJoinsCellsByTabAndRowsByLineBreak)
{
    table->SetValue(0, 1, 244.0);
    table->SetValue(0, 2, 0.687);
    table->SetValue(1, 1, 584.0);
    table->SetValue(1, 2, -1.0);
    Select({{0, 1}, {0, 2}, {1, 1}, {1, 2}});
    QApplication::clipboard()->setText(QStringLiteral("old"));
    Key(QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("244.000\t0.6870\n584.000\t--"));

    // "Color" selects the twelve values, none of the names.
    table->ColorButton()->click();
    EXPECT_EQ(table->selectionModel()->selectedIndexes().size(), 12);
    for (const QModelIndex& index : table->selectionModel()->selectedIndexes())
        EXPECT_NE(index.column(), 0);
}

// The editor of each column: its range, step and decimals, a start at 0 on
// "--", a decimal point under a comma locale, no comma typed, and the
// committed text in the cell with one ValueChanged.
TEST_F(GamutTableTest, EditorsKeepTheirColumnsRangeAndADecimalPoint)
{
    // A user whose locale writes a decimal comma.
    tqtest::ScopedCommaLocale comma;
    table->setLocale(QLocale(QLocale::German));
    struct Case {
        int column;
        double max;
        double step;
        int decimals;
    } cases[] = {{1, 9999.0, 1.0, 3}, {2, 0.8, 0.0001, 4}, {3, 0.9, 0.0001, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        table->SetValue(2, c.column, -1.0);
        const QModelIndex index = table->model()->index(2, c.column);
        table->setCurrentIndex(index);
        table->edit(index);
        auto* editor = table->viewport()->findChild<QDoubleSpinBox*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_DOUBLE_EQ(editor->maximum(), c.max);
        EXPECT_DOUBLE_EQ(editor->minimum(), 0.0);
        EXPECT_DOUBLE_EQ(editor->singleStep(), c.step);
        EXPECT_EQ(editor->decimals(), c.decimals);
        EXPECT_EQ(editor->value(), 0.0);

        QSignalSpy changed(table, &CRWChromaDataTableWidget::ValueChanged);
        QLineEdit* line = editor->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        const QString before = line->text();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Comma);
        // The comma never reaches the editor.
        EXPECT_EQ(line->text(), before);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("0.5"));
        QTest::keyClick(line, Qt::Key_Return);
        ProcessEvents();
        EXPECT_EQ(Text(2, c.column), c.column == 1 ? QStringLiteral("0.500") : QStringLiteral("0.5000"));
        EXPECT_DOUBLE_EQ(table->GetValue(2, c.column), 0.5);
        EXPECT_GE(changed.count(), 1);
    }
}

// One Measure per measurement: a second click waits until the flag is
// cleared; the origin table says 9, the target table 10.
TEST_F(GamutTableTest, MeasureButtonTwiceGivesOneMeasureUntilTheFlagIsCleared)
{
    QSignalSpy measures(table, &CRWChromaDataTableWidget::Measure);
    table->MeasureButton()->click();
    table->MeasureButton()->click();
    ASSERT_EQ(measures.count(), 1);
    EXPECT_EQ(measures.at(0).at(0).toInt(), 9);
    EXPECT_TRUE(table->IsMeasuring());
    table->SetMeasuring(false);
    table->MeasureButton()->click();
    EXPECT_EQ(measures.count(), 2);

    CRWChromaDataTableWidget target(false, true, nullptr);
    QSignalSpy targetMeasures(&target, &CRWChromaDataTableWidget::Measure);
    target.MeasureButton()->click();
    ASSERT_EQ(targetMeasures.count(), 1);
    EXPECT_EQ(targetMeasures.at(0).at(0).toInt(), 10);
    EXPECT_EQ(target.MeasureButton()->objectName(), QStringLiteral("BGTransparent"));
    EXPECT_EQ(target.MeasureButton()->size(), QSize(32, 20));
}

// The focus leaving the table takes its selection with it.
TEST_F(GamutTableTest, FocusOutClearsTheSelection)
{
    QApplication::setActiveWindow(window.get());
    table->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(tqtest::WaitFor([this]() { return table->hasFocus(); }, 2000));
    Select({{0, 1}, {1, 1}});
    ASSERT_EQ(table->selectionModel()->selectedIndexes().size(), 2);
    other->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(tqtest::WaitFor([this]() { return other->hasFocus(); }, 2000));
    EXPECT_TRUE(table->selectionModel()->selectedIndexes().isEmpty());
}

} // namespace
