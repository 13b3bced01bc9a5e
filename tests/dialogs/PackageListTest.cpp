// Protects the pack-management view: the package list shows the packs in
// their order with no current row and only "Add" enabled; the move buttons
// follow the current row; Move down and Move up move the pack and keep it
// current; Delete asks first and acts on Yes only; Export proposes the
// desktop and the pack's name and passes the chosen name without its last
// suffix; a cancelled Add imports nothing and does not reload; a refused
// import or export is told to the operator. The header's buttons sit from
// 140 to 11 pixels left of the last section's right edge, a press beside
// them does nothing, and the pressed picture stays while the action runs.
// The cabinet type tree shows the types of the current pack.
#include "CabinetLibraryFixture.h"

#include "cabinetlibrary/CabinetTreeView.h"
#include "cabinetlibrary/PackageHeaderView.h"
#include "cabinetlibrary/PackageTreeView.h"

#include "support/TempHome.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"
#include "support/gui/ScriptedFileDialogs.h"

#include "TQCustomControl/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest/QTest>

namespace {

using tqtest::CabinetLibraryTest;
using tqtest::ControlCallLog;
using tqtest::ModalAnswer;
using tqtest::PackId;
using tqtest::ScriptedFileDialogs;

class PackageListTest : public CabinetLibraryTest {
protected:
    // The dialog in its pack-management view.
    CPackageTreeView& Manage()
    {
        CCabinetLibraryDialog& d = Open();
        QTest::mouseClick(d.ManageButton(), Qt::LeftButton);
        tqtest::ProcessEvents();
        list = d.PackageView();
        header = list->Header();
        // The buttons are placed where they were painted last.
        header->grab();
        return *list;
    }

    // A press on the middle of a header button, as the operator's.
    void PressButton(int id)
    {
        const QRect rect = header->ButtonRect(id);
        ASSERT_FALSE(rect.isNull()) << id;
        QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        tqtest::ProcessEvents();
    }

    QList<bool> Disabled() const
    {
        QList<bool> states;
        for (int id = 0; id < CPackageHeaderView::kButtons; ++id)
            states << header->IsDisabled(id);
        return states;
    }

    // The texts of a message box that opens, and the button it is answered with.
    std::shared_ptr<tqtest::ModalAnswerState> AnswerBox(QStringList& texts, const QString& button)
    {
        return ModalAnswer::Then([&texts, button](QDialog* box) {
            texts << box->findChild<QLabel*>(QStringLiteral("Header"))->text();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->objectName() != QLatin1String("Header") && !label->text().isEmpty())
                    texts << label->text();
            }
            QAbstractButton* answer = tqtest::FindButton(box, button);
            if (answer)
                answer->click();
            else
                box->reject();
        });
    }

    std::vector<QString> Order() const
    {
        QMap<int32_t, SCabinetPackInfo> packs;
        const_cast<tqtest::CFakeCabinetLibControl&>(library).GetPackMap(packs);
        std::vector<QString> names;
        for (const SCabinetPackInfo& pack : packs)
            names.push_back(QString::fromStdString(pack.Name));
        return names;
    }

    CPackageTreeView* list = nullptr;
    CPackageHeaderView* header = nullptr;
};

TEST_F(PackageListTest, ShownListHoldsThePacksInOrderWithoutACurrentRowAndOnlyAddEnabled)
{
    FillLibrary();
    CPackageTreeView& packs = Manage();
    EXPECT_EQ(TopTexts(&packs), (QStringList{"Pack one", "Pack two", "Pack three"}));
    EXPECT_EQ(Cells(Row(&packs, 1)),
              (QStringList{"Pack two", "V2.0", "I2", "Released", "Lab 2", "2023-01-02", "note 2"}));
    EXPECT_EQ(Row(&packs, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Pack two"));
    EXPECT_FALSE(packs.currentIndex().isValid());
    EXPECT_EQ(Disabled(), (QList<bool>{false, true, true, true, true}));
    for (int id = 0; id < CPackageHeaderView::kButtons; ++id)
        EXPECT_EQ(header->CurrentImage(id), CPackageHeaderView::ImagesOf(id).value(id == 0 ? 0 : 2)) << id;
    EXPECT_EQ(header->ShownLabels(), (QStringList{"Pack name", "Firmware", "Issue", "Status", "Source",
                                                  "Creation date", "Comment"}));
    EXPECT_EQ(header->Tips(), (QStringList{"Add", "Delete", " Export", "Move down", "Move up"}));
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(packs.maximumHeight(), 200);
}

TEST_F(PackageListTest, MoveButtonsFollowTheCurrentRow)
{
    FillLibrary();
    CPackageTreeView& packs = Manage();
    // Delete and Export are on with any row; Move up off on the first, Move
    // down off on the last.
    const QList<bool> expected[] = {{false, false, false, false, true},
                                    {false, false, false, false, false},
                                    {false, false, false, true, false}};
    for (int row = 0; row < 3; ++row) {
        packs.setCurrentIndex(Row(&packs, row));
        EXPECT_EQ(Disabled(), expected[row]) << row;
    }
    // The cabinet type tree follows: the types of the pack of that order.
    EXPECT_EQ(dialog->CabinetView()->PackId(), PackId(3));

    library.SetPackages({tqtest::Pack(1, 0, "Alone", "V1")});
    packs.hide();
    packs.show();
    packs.setCurrentIndex(Row(&packs, 0));
    EXPECT_EQ(Disabled(), (QList<bool>{false, false, false, true, true}));
}

TEST_F(PackageListTest, MovingAPackKeepsItCurrentInItsNewPlace)
{
    FillLibrary();
    CPackageTreeView& packs = Manage();
    packs.setCurrentIndex(Row(&packs, 0));
    ControlCallLog::Clear();
    PressButton(CPackageHeaderView::enMoveDown);
    EXPECT_EQ(ControlCallLog::CountOf("CabinetLib.MovePack"), 1);
    EXPECT_EQ(Order(), (std::vector<QString>{"Pack two", "Pack one", "Pack three"}));
    EXPECT_EQ(TopTexts(&packs), (QStringList{"Pack two", "Pack one", "Pack three"}));
    ASSERT_TRUE(packs.currentIndex().isValid());
    EXPECT_EQ(packs.currentIndex().row(), 1);
    EXPECT_EQ(packs.currentIndex().data().toString(), QStringLiteral("Pack one"));
    EXPECT_EQ(dialog->CabinetView()->PackId(), PackId(1));
    EXPECT_EQ(Disabled(), (QList<bool>{false, false, false, false, false}));

    PressButton(CPackageHeaderView::enMoveUp);
    EXPECT_EQ(Order(), (std::vector<QString>{"Pack one", "Pack two", "Pack three"}));
    EXPECT_EQ(packs.currentIndex().row(), 0);
    EXPECT_EQ(packs.currentIndex().data().toString(), QStringLiteral("Pack one"));
    // The same pack's types again.
    EXPECT_EQ(dialog->CabinetView()->PackId(), PackId(1));
    EXPECT_EQ(AllTexts(dialog->CabinetView()), (QStringList{"beta", "beta/Shared"}));
    EXPECT_EQ(Disabled(), (QList<bool>{false, false, false, false, true}));
}

TEST_F(PackageListTest, DeleteAsksFirstAndDeletesTheCurrentPackOnYesOnly)
{
    FillLibrary();
    CPackageTreeView& packs = Manage();
    packs.setCurrentIndex(Row(&packs, 1));
    ControlCallLog::Clear();

    QStringList texts;
    QString imageMeanwhile;
    auto noAnswer = ModalAnswer::Then([&](QDialog* box) {
        imageMeanwhile = header->CurrentImage(CPackageHeaderView::enDelete);
        texts << box->findChild<QLabel*>(QStringLiteral("Header"))->text();
        tqtest::FindButton(box, QStringLiteral("No"))->click();
    });
    PressButton(CPackageHeaderView::enDelete);
    EXPECT_TRUE(noAnswer->answered);
    EXPECT_EQ(texts, QStringList{"Remove cabinet packs"});
    // Pressed while the question runs, back afterwards.
    EXPECT_EQ(imageMeanwhile, CPackageHeaderView::ImagesOf(CPackageHeaderView::enDelete).value(1));
    EXPECT_NE(header->CurrentImage(CPackageHeaderView::enDelete), imageMeanwhile);
    EXPECT_EQ(ControlCallLog::CountOf("CabinetLib.DeletePack"), 0);
    EXPECT_EQ(TopTexts(&packs).size(), 3);
    EXPECT_EQ(packs.currentIndex().row(), 1);

    texts.clear();
    auto yes = AnswerBox(texts, QStringLiteral("Yes"));
    PressButton(CPackageHeaderView::enDelete);
    EXPECT_TRUE(yes->answered);
    EXPECT_TRUE(texts.contains(QStringLiteral("Are you sure you want to delete all the selected packs?")))
        << texts.join('|').toStdString();
    EXPECT_EQ(ControlCallLog::CountOf("CabinetLib.DeletePack"), 1);
    EXPECT_EQ(TopTexts(&packs), (QStringList{"Pack one", "Pack three"}));
    EXPECT_FALSE(packs.currentIndex().isValid());
    EXPECT_EQ(Disabled(), (QList<bool>{false, true, true, true, true}));
    EXPECT_EQ(dialog->CabinetView()->model()->rowCount(), 0);
}

TEST_F(PackageListTest, ExportProposesTheDesktopAndPassesTheNameWithoutItsLastSuffix)
{
    tqtest::TempHome home;
    FillLibrary();
    CPackageTreeView& packs = Manage();
    packs.setCurrentIndex(Row(&packs, 2));
    const QString folder = QString::fromStdString(home.Path()) + QStringLiteral("/out");
    {
        ScriptedFileDialogs files;
        files.Answer(ScriptedFileDialogs::SaveFile, folder + QStringLiteral("/a.b.cbp"));
        files.Answer(ScriptedFileDialogs::SaveFile, QString());
        PressButton(CPackageHeaderView::enExport);
        PressButton(CPackageHeaderView::enExport);
        ASSERT_EQ(files.Asked().size(), 2);
        const ScriptedFileDialogs::Question& asked = files.Asked().front();
        EXPECT_EQ(asked.caption, QStringLiteral("Export..."));
        EXPECT_EQ(asked.dir, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) +
                                 QStringLiteral("/Pack three"));
        EXPECT_EQ(asked.filter, QStringLiteral("File(*.cbp)"));
    }
    // The cancelled one exports nothing; the list is not reloaded.
    ASSERT_EQ(library.Exports().size(), 1u);
    EXPECT_EQ(library.Exports().front().first, PackId(3));
    EXPECT_EQ(library.Exports().front().second, folder + QStringLiteral("/a.b"));
    EXPECT_EQ(packs.currentIndex().row(), 2);
    EXPECT_EQ(ControlCallLog::CountOf("CabinetLib.ExportPack"), 1);

    // A refused export is told, not passed over as done.
    library.changeResult = false;
    QStringList texts;
    auto told = AnswerBox(texts, QStringLiteral("OK"));
    {
        ScriptedFileDialogs files;
        files.Answer(ScriptedFileDialogs::SaveFile, folder + QStringLiteral("/b.cbp"));
        PressButton(CPackageHeaderView::enExport);
    }
    EXPECT_TRUE(told->answered);
    EXPECT_EQ(texts, (QStringList{"Cabinet library", "Failed to export the cabinet pack."}));
}

TEST_F(PackageListTest, AddImportsTheChosenFileAndReloadsANewPackCancelledNothing)
{
    FillLibrary();
    CPackageTreeView& packs = Manage();
    packs.setCurrentIndex(Row(&packs, 0));
    ControlCallLog::Clear();
    {
        ScriptedFileDialogs files;
        files.Answer(ScriptedFileDialogs::OpenFile, QString());
        PressButton(CPackageHeaderView::enAdd);
        ASSERT_EQ(files.Asked().size(), 1);
        EXPECT_EQ(files.Asked().front().caption, QStringLiteral("Add..."));
        EXPECT_TRUE(files.Asked().front().dir.isEmpty());
        EXPECT_EQ(files.Asked().front().filter, QStringLiteral("*.cbp"));
    }
    EXPECT_TRUE(library.Imports().empty());
    EXPECT_EQ(ControlCallLog::CountOf("CabinetLib.GetPackMap"), 0);
    EXPECT_EQ(packs.currentIndex().row(), 0);

    {
        ScriptedFileDialogs files;
        files.Answer(ScriptedFileDialogs::OpenFile, QStringLiteral("/data/new pack.cbp"));
        PressButton(CPackageHeaderView::enAdd);
    }
    ASSERT_EQ(library.Imports().size(), 1u);
    EXPECT_EQ(library.Imports().front(), std::make_pair(QStringLiteral("/data/new pack.cbp"), true));
    EXPECT_EQ(ControlCallLog::CallsOf("CabinetLib."),
              (std::vector<std::string>{"CabinetLib.ImportPackFile", "CabinetLib.GetPackMap"}));
    EXPECT_FALSE(packs.currentIndex().isValid());

    // A refused import is told as an error, its lead line first and then
    // why the control refused the file. A pack kept here but refused by the
    // processor is imported and listed: a warning that says both.
    library.changeResult = false;
    using C = ICabinetLibraryControl;
    const QString lead = QStringLiteral("Failed to import the cabinet pack.\n");
    const struct {
        int32_t fault;
        int type;
        QString text;
    } faults[] = {
        {C::enImportNoPack, CMessageBox::enError, lead + "The file is not a cabinet pack."},
        {C::enImportNoManifest, CMessageBox::enError, lead + "The pack has no readable manifest."},
        {C::enImportChecksum, CMessageBox::enError,
         lead + "The pack is damaged: a checksum does not match its contents."},
        {C::enImportNotStored, CMessageBox::enError,
         lead + "The cabinet library cannot take the pack: its files could not be stored in the library folder."},
        // A fault this view does not know: the lead alone.
        {-1, CMessageBox::enError, lead.trimmed()},
        {C::enImportProcessorRefused, CMessageBox::enWarning,
         "The cabinet pack was imported here, but the processor did not take it.\n"
         "After a restart, processor mode lists only the packs the processor holds."},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.fault);
        library.importFault = f.fault;
        QStringList texts;
        int type = -1;
        auto told = ModalAnswer::Then([&](QDialog* box) {
            if (auto* message = qobject_cast<CMessageBox*>(box))
                type = message->MsgType();
            texts << box->findChild<QLabel*>(QStringLiteral("Header"))->text();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->objectName() != QLatin1String("Header") && !label->text().isEmpty())
                    texts << label->text();
            }
            box->reject();
        });
        {
            ScriptedFileDialogs files;
            files.Answer(ScriptedFileDialogs::OpenFile, QStringLiteral("/data/broken.cbp"));
            PressButton(CPackageHeaderView::enAdd);
        }
        EXPECT_TRUE(told->answered);
        EXPECT_EQ(type, f.type);
        EXPECT_EQ(texts, (QStringList{"Cabinet library", f.text}));
    }
}

TEST_F(PackageListTest, ButtonsSpanTheRightOfTheLastSectionAndAPressBesideThemDoesNothing)
{
    FillLibrary();
    CPackageTreeView& packs = Manage();
    packs.setCurrentIndex(Row(&packs, 1));
    header->grab();
    const int right = header->sectionViewportPosition(6) + header->sectionSize(6) - 1;
    for (int id = 0; id < CPackageHeaderView::kButtons; ++id) {
        const QRect rect = header->ButtonRect(id);
        EXPECT_EQ(rect.left(), right - 140 + 26 * id) << id;
        EXPECT_EQ(rect.width(), 26) << id;
        EXPECT_EQ(rect.top(), 0) << id;
    }
    EXPECT_EQ(header->ButtonRect(4).right(), right - 11);

    QSignalSpy actions(header, &CPackageHeaderView::ActionSignal);
    ScriptedFileDialogs files;
    files.Answer(ScriptedFileDialogs::OpenFile, QString());
    files.Answer(ScriptedFileDialogs::SaveFile, QString());
    const int y = header->height() / 2;
    const struct {
        int x;
        int emitted;  // -1 none
    } presses[] = {{right - 10, -1}, {right - 141, -1}, {right - 11, 4}, {right - 140, 0}, {right - 88, 2}};
    for (const auto& p : presses) {
        actions.clear();
        QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(p.x, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(p.x, y));
        tqtest::ProcessEvents();
        if (p.emitted < 0) {
            EXPECT_EQ(actions.count(), 0) << p.x - right;
        } else {
            ASSERT_EQ(actions.count(), 1) << p.x - right;
            EXPECT_EQ(actions.front().front().toInt(), p.emitted);
        }
        // Move up turned Pack two into row 0: move it back for the next press.
        if (p.emitted == 4)
            packs.setCurrentIndex(Row(&packs, 1));
    }
    // A disabled button is passed over.
    packs.setCurrentIndex(QModelIndex());
    actions.clear();
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, header->ButtonRect(1).center());
    EXPECT_EQ(actions.count(), 0);
}

TEST_F(PackageListTest, HoverShowsTheHoverPictureUntilTheMouseLeaves)
{
    FillLibrary();
    Manage();
    const QPoint add = header->ButtonRect(CPackageHeaderView::enAdd).center();
    QMouseEvent move(QEvent::MouseMove, add, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    EXPECT_EQ(header->CurrentImage(CPackageHeaderView::enAdd), CPackageHeaderView::ImagesOf(0).value(3));
    // A disabled button keeps its disabled picture under the mouse.
    QMouseEvent over(QEvent::MouseMove, header->ButtonRect(1).center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &over);
    EXPECT_EQ(header->CurrentImage(1), CPackageHeaderView::ImagesOf(1).value(2));
    EXPECT_EQ(header->CurrentImage(0), CPackageHeaderView::ImagesOf(0).value(0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(header, &leave);
    EXPECT_EQ(header->CurrentImage(0), CPackageHeaderView::ImagesOf(0).value(0));
}

TEST_F(PackageListTest, CabinetTreeShowsTheCurrentPacksTypesUnderTheirMakersClosed)
{
    FillLibrary();
    CPackageTreeView& packs = Manage();
    CCabinetTreeView* types = dialog->CabinetView();
    packs.setCurrentIndex(Row(&packs, 1));
    EXPECT_EQ(AllTexts(types), (QStringList{"Alpha", "Alpha/Single", "beta", "beta/Shared"}));
    EXPECT_FALSE(types->isExpanded(Row(types, 0)));
    EXPECT_FALSE(types->isExpanded(Row(types, 1)));
    EXPECT_EQ(Cells(Row(types, 1, 0)), (QStringList{"Shared", "S2", "R2"}));
    EXPECT_EQ(Row(types, 1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Shared"));
    EXPECT_EQ(types->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));

    // A double click anywhere on the maker's row opens it, as in the library tree.
    const QPoint cell = types->visualRect(Row(types, 1).sibling(1, 2)).center();
    QTest::mousePress(types->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(types->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(types->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_TRUE(types->isExpanded(Row(types, 1)));

    // Any change event puts the header labels back.
    types->model()->setHeaderData(0, Qt::Horizontal, QStringLiteral("changed"));
    QEvent change(QEvent::EnabledChange);
    QApplication::sendEvent(types, &change);
    EXPECT_EQ(types->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));

    // A row past the last order, then no row: nothing.
    QStandardItemModel rows(5, 1);
    types->updateCabinetPackage(rows.index(4, 0));
    EXPECT_EQ(types->PackId(), SUUID());
    EXPECT_EQ(types->model()->rowCount(), 0);
    types->updateCabinetPackage(rows.index(2, 0));
    EXPECT_EQ(types->PackId(), PackId(3));
    packs.setCurrentIndex(QModelIndex());
    EXPECT_EQ(types->model()->rowCount(), 0);
    EXPECT_EQ(types->PackId(), SUUID());
}

} // namespace
