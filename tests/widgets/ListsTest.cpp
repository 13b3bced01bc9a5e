// The rounded row delegate and the choose list.
#include "TQCustomControl/ChooseList.h"
#include "TQCustomControl/CustomItemDelegate.h"

#include "support/gui/GuiTest.h"

#include <QPainter>
#include <QSignalSpy>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

// Paints one cell of a 100 x 30 rectangle onto white and returns it.
QImage PaintCell(const CCustomItemDelegate& delegate, const QModelIndex& index, QStyle::State state = {})
{
    QImage image(100, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 100, 30);
    option.state = state;
    delegate.paint(&painter, option, index);
    return image;
}

// Protects: rounded ends by column (defaults: both ends of every cell;
// first not rounded and last column 3: columns 0-2 square, 3 rounded on
// the right), the bar's gap rows and the fill colours.
TEST(CustomItemDelegate, RoundedEndsByColumn)
{
    QStandardItemModel model(1, 4);
    CCustomItemDelegate delegate;
    const QColor normal = CCustomItemDelegate::NormalColor();
    const QColor white(Qt::white);

    for (int c = 0; c < 4; ++c) {
        const QImage cell = PaintCell(delegate, model.index(0, c));
        EXPECT_EQ(cell.pixelColor(0, 1), white) << "left corner unpainted, column " << c;
        EXPECT_EQ(cell.pixelColor(99, 1), white) << "right corner unpainted, column " << c;
        EXPECT_EQ(cell.pixelColor(50, 13), normal);
        EXPECT_EQ(cell.pixelColor(50, 0), white) << "gap above";
        EXPECT_EQ(cell.pixelColor(50, 28), white) << "gap below";
    }

    delegate.SetFirstIndexRound(false);
    delegate.SetLastIndex(3);
    for (int c = 0; c < 3; ++c) {
        const QImage cell = PaintCell(delegate, model.index(0, c));
        EXPECT_EQ(cell.pixelColor(0, 1), normal) << "square, column " << c;
        EXPECT_EQ(cell.pixelColor(99, 1), normal) << "square, column " << c;
    }
    const QImage last = PaintCell(delegate, model.index(0, 3));
    EXPECT_EQ(last.pixelColor(0, 1), normal);
    EXPECT_EQ(last.pixelColor(99, 1), white);
}

// Protects: hover colour with UpdateBranch; a selected cell under the
// mouse takes the selected colour and emits nothing; no editing.
TEST(CustomItemDelegate, HoverSelectionAndNoEditing)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), "text");
    CCustomItemDelegate delegate;
    QSignalSpy branch(&delegate, &CCustomItemDelegate::UpdateBranch);
    QImage cell = PaintCell(delegate, model.index(0, 0), QStyle::State_MouseOver);
    EXPECT_EQ(cell.pixelColor(95, 14), CCustomItemDelegate::HoverColor());
    ASSERT_EQ(branch.count(), 1);
    EXPECT_TRUE(branch.at(0).at(1).toBool());

    cell = PaintCell(delegate, model.index(0, 0), QStyle::State_MouseOver | QStyle::State_Selected);
    EXPECT_EQ(cell.pixelColor(95, 14), CCustomItemDelegate::SelectedColor());
    EXPECT_EQ(branch.count(), 1);

    QWidget parent;
    QWidget* editor = delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), &parent);
    delegate.setModelData(editor, &model, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "text");
    EXPECT_FLOAT_EQ(delegate.GetSplitterHeight(), 2.0f);
}

// Protects: selection by row and item with one signal each carrying the
// item's value; out-of-range rows, null items and Clear.
TEST(ChooseList, SelectionSignalsAndBounds)
{
    CChooseList list;
    list.AddItem(nullptr);
    EXPECT_EQ(list.GetItemCount(), 0);
    auto* a = new QStandardItem("a");
    a->setData(41);
    auto* b = new QStandardItem("b");
    b->setData(QString("bee"));
    auto* c = new QStandardItem("c"); // no value
    list.AddItem(a);
    list.AddItem(b);
    list.AddItem(c);
    EXPECT_EQ(list.GetItemCount(), 3);

    QSignalSpy changed(&list, &CChooseList::SignalSelectionChanged);
    list.SelectIndex(-1);
    list.SelectIndex(3);
    EXPECT_EQ(changed.count(), 0);

    list.SelectIndex(1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QList<QVariant>>(), QList<QVariant>({QVariant("bee")}));
    list.SelectItem(a);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).value<QList<QVariant>>(), QList<QVariant>({QVariant(41)}));
    list.SelectIndex(2);
    ASSERT_EQ(changed.count(), 3);
    const QList<QVariant> none = changed.at(2).at(0).value<QList<QVariant>>();
    ASSERT_EQ(none.size(), 1);
    EXPECT_FALSE(none.first().isValid());

    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    list.Clear();
    EXPECT_EQ(list.GetItemCount(), 0);
}

} // namespace
