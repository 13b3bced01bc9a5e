// Protects the cabinet library dialog and its library tree: the dialog
// opens in the library view with an empty, disabled source-pack drop-down;
// a type held by one pack shows that pack, disabled; a type held by three
// offers them, and the choice becomes the type's source pack, the tree
// reloading without a current row; long texts are shortened in the middle
// with the whole text as tool tip; a maker's row empties the drop-down and
// keeps whether it is enabled; "Manage packs" and "Back" swap the views and
// each view shows the library as it is then. The tree groups the types by
// maker, closed, in name order, with the source pack's firmware and name,
// the resolution and the frame rate; a double click anywhere on a maker's
// row opens or closes it; each group ends in one dark strip; the header
// follows a language change.
#include "CabinetLibraryFixture.h"

#include "cabinetlibrary/CabinetTreeView.h"
#include "cabinetlibrary/LibraryHeaderView.h"
#include "cabinetlibrary/LibraryTreeView.h"
#include "cabinetlibrary/PackageTreeView.h"

#include "support/gui/GuiTest.h"

#include "TQCustomControl/DropDownCombox.h"
#include "VelmoraTQControl/ControlMetaTypes.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTranslator>
#include <QtTest/QTest>

namespace {

using tqtest::CabinetLibraryTest;
using tqtest::ControlCallLog;
using tqtest::kPanelType;
using tqtest::kSharedType;
using tqtest::kSingleType;
using tqtest::PackId;

// The rows of the fixture's library tree: Alpha (0) with Single, beta (1)
// with panel and Shared.
constexpr int kAlpha = 0;
constexpr int kBeta = 1;

QStringList MenuTexts(const QPushButton* button)
{
    QStringList texts;
    if (button->menu()) {
        for (const QAction* action : button->menu()->actions())
            texts << action->text();
    }
    return texts;
}

TEST_F(CabinetLibraryTest, OpensInTheLibraryViewWithAnEmptyDisabledDropDown)
{
    FillLibrary();
    CCabinetLibraryDialog& d = Open();
    // Its fixed size, held to the test screen's available area (800 x 600),
    // which cannot hold its width.
    EXPECT_EQ(d.size(), QSize(1026, 589).boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(d.ManageButton()->text(), QStringLiteral("Manage packs"));
    EXPECT_EQ(d.ManageButton()->width(), 120);
    EXPECT_TRUE(d.LibraryView()->isVisible());
    EXPECT_FALSE(d.PackageView()->isVisible());
    EXPECT_FALSE(d.CabinetView()->isVisible());
    EXPECT_TRUE(d.SourcePackLabel()->isVisible());
    EXPECT_EQ(d.SourcePackLabel()->text(), QStringLiteral("Source pack"));
    EXPECT_EQ(d.SourcePackLabel()->objectName(), QStringLiteral("LabelSubTitle_12px"));
    EXPECT_TRUE(d.SourcePack()->isVisible());
    EXPECT_FALSE(d.SourcePack()->isEnabled());
    EXPECT_TRUE(d.SourcePack()->text().isEmpty());
    EXPECT_EQ(d.SourcePack()->menu(), nullptr);
    EXPECT_EQ(d.SourcePack()->width(), 248);

    // The tree: the makers in key order, closed, their types by short name
    // without regard to case, nothing current.
    CLibraryTreeView* tree = d.LibraryView();
    EXPECT_EQ(TopTexts(tree), (QStringList{"Alpha", "beta"}));
    EXPECT_EQ(AllTexts(tree), (QStringList{"Alpha", "Alpha/Single", "beta", "beta/panel", "beta/Shared"}));
    EXPECT_FALSE(tree->isExpanded(Row(tree, kAlpha)));
    EXPECT_FALSE(tree->isExpanded(Row(tree, kBeta)));
    EXPECT_FALSE(tree->currentIndex().isValid());
    // Firmware and name of the source pack; 128 x 128 at 120 Hz is what a
    // record holds by default.
    EXPECT_EQ(Cells(Row(tree, kAlpha, 0)),
              (QStringList{"Single", "V2.0", "S2", "R2", "Pack two", "128x128", "120.00Hz"}));
    EXPECT_EQ(Cells(Row(tree, kBeta, 0)),
              (QStringList{"panel", "V3.0", "S3", "R3", "Pack three", "256x144", "59.94Hz"}));
    EXPECT_EQ(Cells(Row(tree, kBeta, 1)),
              (QStringList{"Shared", "V1.0", "S1", "R1", "Pack one", "128x128", "120.00Hz"}));
    const QModelIndex shared = Row(tree, kBeta, 1);
    EXPECT_EQ(shared.data(Qt::ToolTipRole).toString(), QStringLiteral("Shared"));
    EXPECT_EQ(shared.sibling(1, 4).data(Qt::ToolTipRole).toString(), QStringLiteral("Pack one"));
    // Every item of a type row carries the type's record, the group's none.
    for (int column = 0; column < 7; ++column) {
        const QVariant carried = shared.sibling(1, column).data(CLibraryTreeView::kParamRole);
        ASSERT_TRUE(carried.canConvert<SCabinetParam>()) << column;
        EXPECT_EQ(carried.value<SCabinetParam>().paramID, kSharedType);
        EXPECT_EQ(carried.value<SCabinetParam>().packID, PackId(1));
    }
    EXPECT_FALSE(Row(tree, kBeta).data(CLibraryTreeView::kParamRole).isValid());
    EXPECT_EQ(QMetaType::type("SCabinetParam"), qMetaTypeId<SCabinetParam>());
}

TEST_F(CabinetLibraryTest, SourcePackOfOnePackIsShownOffAndOfThreePacksChosenFromTheDropDown)
{
    FillLibrary();
    CCabinetLibraryDialog& d = Open();
    CLibraryTreeView* tree = d.LibraryView();
    CDropDownCombox* source = d.SourcePack();

    tree->setCurrentIndex(Row(tree, kAlpha, 0));
    EXPECT_EQ(source->text(), QStringLiteral("Pack twoV2.0"));
    EXPECT_EQ(source->toolTip(), QStringLiteral("Pack twoV2.0"));
    EXPECT_FALSE(source->isEnabled());
    EXPECT_EQ(source->menu(), nullptr);

    tree->setCurrentIndex(Row(tree, kBeta, 1));
    EXPECT_EQ(source->text(), QStringLiteral("Pack oneV1.0"));
    EXPECT_TRUE(source->isEnabled());
    ASSERT_NE(source->menu(), nullptr);
    EXPECT_EQ(MenuTexts(source), (QStringList{"Pack oneV1.0", "Pack twoV2.0", "Pack threeV3.0"}));
    const QList<QAction*> entries = source->menu()->actions();
    for (int i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries.at(i)->data().value<SUUID>(), PackId(uint32_t(i + 1))) << i;

    // The second entry: the library's source pack of the type, and the tree
    // reloaded with it and without a current row.
    ControlCallLog::Clear();
    entries.at(1)->trigger();
    tqtest::ProcessEvents();
    EXPECT_EQ(ControlCallLog::CountOf("CabinetLib.SetFirstPack"), 1);
    EXPECT_EQ(library.GetCabinetType(kSharedType).packID, PackId(2));
    EXPECT_EQ(ControlCallLog::CountOf("CabinetLib.GetCabinetTypeList"), 1);
    EXPECT_FALSE(tree->currentIndex().isValid());
    EXPECT_FALSE(tree->isExpanded(Row(tree, kBeta)));
    EXPECT_EQ(Cells(Row(tree, kBeta, 1)),
              (QStringList{"Shared", "V2.0", "S2", "R2", "Pack two", "128x128", "120.00Hz"}));
    EXPECT_EQ(source->text(), QStringLiteral("Pack twoV2.0"));
    EXPECT_EQ(source->toolTip(), QStringLiteral("Pack twoV2.0"));

    // A type the library no longer knows turns the drop-down off and keeps
    // its text.
    d.UpdateSourcePack(0x00FFFFFF);
    EXPECT_FALSE(source->isEnabled());
    EXPECT_EQ(source->text(), QStringLiteral("Pack twoV2.0"));
}

TEST_F(CabinetLibraryTest, MakersRowEmptiesTheDropDownAndKeepsWhetherItIsEnabled)
{
    FillLibrary();
    CCabinetLibraryDialog& d = Open();
    CLibraryTreeView* tree = d.LibraryView();
    CDropDownCombox* source = d.SourcePack();
    tree->setExpanded(Row(tree, kAlpha), true);
    tree->setExpanded(Row(tree, kBeta), true);
    const struct {
        int group;
        int child;
        bool enabled;
    } cases[] = {{kBeta, 1, true}, {kAlpha, 0, false}};
    for (const auto& c : cases) {
        tree->setCurrentIndex(Row(tree, c.group, c.child));
        ASSERT_FALSE(source->text().isEmpty());
        tree->setCurrentIndex(Row(tree, kAlpha));
        tqtest::ProcessEvents();
        EXPECT_TRUE(source->text().isEmpty()) << c.enabled;
        EXPECT_EQ(source->menu(), nullptr) << c.enabled;
        EXPECT_EQ(source->isEnabled(), c.enabled);
    }
}

TEST_F(CabinetLibraryTest, LongPackTextsAreShortenedInTheMiddleWithTheWholeTextAsToolTip)
{
    const QString name = QStringLiteral("A pack whose name runs on far beyond the drop-down ") + QString(40, 'x');
    library.SetPackages({tqtest::Pack(1, 0, name, "V1.0.77"), tqtest::Pack(2, 1, name + "2", "V2")});
    library.SetTypes({tqtest::Type(kSharedType, 1, "beta", "Shared", true), tqtest::Type(kSharedType, 2, "beta", "Shared")});
    CCabinetLibraryDialog& d = Open();
    CLibraryTreeView* tree = d.LibraryView();
    tree->setCurrentIndex(Row(tree, 0, 0));
    const QString full = name + QStringLiteral("V1.0.77");
    const int room = 248 - CCabinetLibraryDialog::kSourceTextMargin;
    const QFontMetrics metrics(d.font());
    ASSERT_GT(metrics.horizontalAdvance(full), room);
    const QString shown = d.SourcePack()->text();
    EXPECT_EQ(shown, metrics.elidedText(full, Qt::ElideMiddle, room));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("A pack"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("V1.0.77"))) << shown.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shown), room);
    EXPECT_EQ(d.SourcePack()->toolTip(), full);
    for (const QString& entry : MenuTexts(d.SourcePack())) {
        EXPECT_LE(metrics.horizontalAdvance(entry), room);
        EXPECT_TRUE(entry.contains(QChar(0x2026))) << entry.toStdString();
    }
}

TEST_F(CabinetLibraryTest, ManagePacksAndBackSwapTheViewsAndEachShowsTheLibraryAsItIsThen)
{
    FillLibrary();
    CCabinetLibraryDialog& d = Open();
    CLibraryTreeView* tree = d.LibraryView();
    tree->setCurrentIndex(Row(tree, kBeta, 1));

    QTest::mouseClick(d.ManageButton(), Qt::LeftButton);
    EXPECT_TRUE(d.IsManageMode());
    EXPECT_EQ(d.ManageButton()->text(), QStringLiteral("Back"));
    EXPECT_FALSE(d.ManageButton()->hasFocus());
    EXPECT_FALSE(tree->isVisible());
    EXPECT_FALSE(d.SourcePackLabel()->isVisible());
    EXPECT_FALSE(d.SourcePack()->isVisible());
    EXPECT_TRUE(d.PackageView()->isVisible());
    EXPECT_TRUE(d.CabinetView()->isVisible());
    EXPECT_EQ(TopTexts(d.PackageView()), (QStringList{"Pack one", "Pack two", "Pack three"}));
    EXPECT_FALSE(d.PackageView()->currentIndex().isValid());
    EXPECT_EQ(d.CabinetView()->model()->rowCount(), 0);

    // Changed meanwhile: "Back" shows the library as it is now.
    QList<SCabinetParam> types;
    library.GetCabinetParamList(types);
    types << tqtest::Type(0x000C0101, 1, "Gamma", "Wide");
    library.SetTypes(types);
    QTest::mouseClick(d.ManageButton(), Qt::LeftButton);
    EXPECT_FALSE(d.IsManageMode());
    EXPECT_EQ(d.ManageButton()->text(), QStringLiteral("Manage packs"));
    EXPECT_TRUE(tree->isVisible());
    EXPECT_TRUE(d.SourcePack()->isVisible());
    EXPECT_FALSE(d.PackageView()->isVisible());
    EXPECT_FALSE(d.CabinetView()->isVisible());
    EXPECT_EQ(TopTexts(tree), (QStringList{"Alpha", "Gamma", "beta"}));
    EXPECT_FALSE(tree->currentIndex().isValid());
    EXPECT_TRUE(d.SourcePack()->text().isEmpty());
    EXPECT_EQ(d.SourcePack()->menu(), nullptr);
}

// The double click of an operator: press, release, double click.
void DoubleClick(QTreeView* tree, const QModelIndex& index, int column)
{
    const QPoint at = tree->visualRect(index.sibling(index.row(), column)).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    tqtest::ProcessEvents();
}

TEST_F(CabinetLibraryTest, DoubleClickAnywhereOnAMakersRowOpensAndClosesItButNotOnATypeRow)
{
    FillLibrary();
    CCabinetLibraryDialog& d = Open();
    CLibraryTreeView* tree = d.LibraryView();
    const QModelIndex beta = Row(tree, kBeta);
    DoubleClick(tree, beta, 3);
    EXPECT_TRUE(tree->isExpanded(beta));
    DoubleClick(tree, beta, 3);
    EXPECT_FALSE(tree->isExpanded(beta));
    DoubleClick(tree, beta, 0);
    EXPECT_TRUE(tree->isExpanded(beta));
    for (int column : {0, 3}) {
        DoubleClick(tree, Row(tree, kBeta, 1), column);
        EXPECT_TRUE(tree->isExpanded(beta)) << column;
        EXPECT_FALSE(tree->isExpanded(Row(tree, kAlpha))) << column;
    }
}

// Whether the two bottom lines of a row are the separator's colour.
bool HasStrip(const QImage& image, const QRect& row)
{
    const QRgb strip = CCabinetRowsView::SeparatorColor().rgb();
    for (int y : {row.bottom(), row.bottom() - 1}) {
        for (int x : {row.center().x(), row.right() - 5}) {
            if (image.pixel(x, y) != strip)
                return false;
        }
    }
    return true;
}

TEST_F(CabinetLibraryTest, EachGroupEndsInOneDarkStrip)
{
    FillLibrary();
    CCabinetLibraryDialog& d = Open();
    CLibraryTreeView* tree = d.LibraryView();
    tree->setExpanded(Row(tree, kBeta), true);
    const QImage image = Painted(tree);
    const struct {
        QModelIndex row;
        bool strip;
        const char* what;
    } rows[] = {
        {Row(tree, kAlpha), true, "closed group"},
        {Row(tree, kBeta), false, "open group"},
        {Row(tree, kBeta, 0), false, "type followed by another"},
        {Row(tree, kBeta, 1), true, "last type of an open group"},
    };
    for (const auto& r : rows) {
        const QRect rect = tree->visualRect(r.row);
        ASSERT_TRUE(rect.isValid()) << r.what;
        const QRect whole(0, rect.top(), tree->viewport()->width(), rect.height());
        EXPECT_EQ(HasStrip(image, whole), r.strip) << r.what;
        // The row's plate is not the strip's colour.
        EXPECT_NE(image.pixel(whole.center().x(), whole.top() + 2), CCabinetRowsView::SeparatorColor().rgb()) << r.what;
    }
}

TEST_F(CabinetLibraryTest, LibraryHeaderIsResizableAndFollowsALanguageChange)
{
    FillLibrary();
    CCabinetLibraryDialog& d = Open();
    CLibraryHeaderView* header = d.LibraryView()->Header();
    const QStringList english = {"Type", "Firmware", "Status", "Revision", "Source pack", "Resolution",
                                 "Maximum frame rate"};
    EXPECT_EQ(header->ShownLabels(), english);
    EXPECT_EQ(header->minimumSectionSize(), 80);
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_TRUE(header->stretchLastSection());
    const int widths[] = {200, 100, 100, 100, 250, 100};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(header->sectionSize(column), widths[column]) << column;
    // Dragged far to the left, a section stops at 80 pixels.
    const QPoint handle(header->sectionViewportPosition(1) + header->sectionSize(1) - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    QMouseEvent drag(QEvent::MouseMove, handle - QPoint(60, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &drag);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, handle - QPoint(60, 0));
    EXPECT_EQ(header->sectionSize(1), 80);

    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/language/VelmoraTQ_zh_CN.qm")));
    QApplication::installTranslator(&chinese);
    tqtest::ProcessEvents();
    EXPECT_EQ(header->ShownLabels().value(0), QString::fromUtf8("型号"));
    EXPECT_EQ(header->ShownLabels().value(6), QString::fromUtf8("最大帧率"));
    EXPECT_EQ(d.CabinetView()->model()->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("版本"));
    QApplication::removeTranslator(&chinese);
    tqtest::ProcessEvents();
    EXPECT_EQ(header->ShownLabels(), english);
}

} // namespace
