// Protects the menu bar's dialogs of the library: About makes one box,
// a child of the main window, shown without modality each time and kept
// when it hides; "Cabinet library..." runs the library dialog modally with
// the bar as parent, and however it is closed the side panel is told to
// refresh once; the two module dialogs open, modally over the bar, only
// for exactly one selected card, with the tool-dialog flag raised while
// they run.
#include "MenuBarFixture.h"

#include "TQModuleDialog/AboutDialog.h"
#include "TQModuleDialog/CabinetLibraryDialog.h"
#include "TQModuleDialog/RWModuleCurrentGainDialog.h"
#include "TQModuleDialog/RWModuleUIDDialog.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include "TQCustomControl/PureImageBtn.h"

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <functional>

namespace {

using tqtest::MenuBarTest;
using tqtest::ModalAnswer;

TEST_F(MenuBarTest, AboutTwiceGivesOneBoxOwnedByTheMainWindow)
{
    preference.useEnglish = false;
    QMainWindow main;
    auto* bar = new CTQMenuBar(&main);
    main.setMenuBar(bar);
    main.show();
    ASSERT_EQ(bar->AboutDialog(), nullptr);

    bar->Action(CTQMenuBar::enActAbout)->trigger();
    QPointer<CAboutDialog> box = bar->AboutDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), &main);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(box->IsEnglish());

    box->hide();
    bar->Action(CTQMenuBar::enActAbout)->trigger();
    EXPECT_EQ(bar->AboutDialog(), box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(main.findChildren<CAboutDialog*>().size(), 1);

    // It goes with the bar.
    delete bar;
    EXPECT_TRUE(box.isNull());
}

TEST_F(MenuBarTest, CabinetLibraryRunsModallyOverTheBarAndTellsTheSidePanelHoweverItCloses)
{
    CTQMenuBar& bar = Make();
    QSignalSpy refresh(&bar, &CTQMenuBar::RefreshSidePanel);
    const struct {
        const char* how;
        std::function<void(QDialog*)> close;
    } cases[] = {
        {"cancelled", [](QDialog* d) { d->reject(); }},
        {"close button",
         [](QDialog* d) {
             for (CPureImageBtn* button : d->findChildren<CPureImageBtn*>()) {
                 if (button->isVisible() && button->geometry().right() == d->width() - 1) {
                     button->click();
                     return;
                 }
             }
             ADD_FAILURE() << "no close button";
             d->reject();
         }},
        {"escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        refresh.clear();
        QString dialogClass;
        QWidget* parent = nullptr;
        bool modal = false;
        auto answered = ModalAnswer::Then([&](QDialog* d) {
            dialogClass = QString::fromLatin1(d->metaObject()->className());
            parent = d->parentWidget();
            modal = d->isModal();
            c.close(d);
        });
        bar.Action(CTQMenuBar::enActCabinetLibrary)->trigger();
        EXPECT_TRUE(answered->answered) << c.how;
        EXPECT_EQ(dialogClass, QStringLiteral("CCabinetLibraryDialog")) << c.how;
        EXPECT_EQ(parent, &bar) << c.how;
        EXPECT_TRUE(modal) << c.how;
        EXPECT_EQ(refresh.count(), 1) << c.how;
        tqtest::ProcessEvents();
        EXPECT_TRUE(bar.findChildren<CCabinetLibraryDialog*>().isEmpty()) << c.how;
    }
}

// Closes a module dialog once its first read is over (it ignores closing
// while it reads).
template <typename Dialog>
bool CloseModuleDialog(QDialog* d)
{
    auto* dialog = qobject_cast<Dialog*>(d);
    if (!dialog)
        return false;
    const bool idle = tqtest::WaitFor([&]() { return !dialog->IsBusy(); });
    dialog->reject();
    return idle;
}

TEST_F(MenuBarTest, ModuleDialogsOpenForExactlyOneSelectedCardWithTheToolDialogFlagRaised)
{
    CTQMenuBar& bar = Make();
    receivers.wall.SetCards(tqtest::CFakeCardWall::Make(3, 2, 2));
    const struct {
        int action;
        const char* dialogClass;
        std::function<bool(QDialog*)> close;
    } cases[] = {
        {CTQMenuBar::enActModuleSN, "CRWModuleUIDDialog", &CloseModuleDialog<CRWModuleUIDDialog>},
        {CTQMenuBar::enActModuleCurrentGain, "CRWModuleCurrentGainDialog", &CloseModuleDialog<CRWModuleCurrentGainDialog>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialogClass);
        // Two cards, or none, with every entry enabled as during an
        // operation: nothing opens.
        for (int selected : {0, 2}) {
            Select(selected);
            bar.EnableActions(true);
            tqtest::ControlCallLog::Clear();
            runtime.ClearCalls();
            bar.Action(c.action)->trigger();
            EXPECT_EQ(runtime.CountOf("SetModalDialogOpen"), 0) << selected;
            EXPECT_EQ(tqtest::ControlCallLog::CountOf("Receiver.GetRcvInfo"), 0) << selected;
        }

        // One card: the second card of port 2.
        std::vector<SRcvCardKey> one(1);
        one[0].sPortMask.globalPortIndex = 2;
        one[0].index = 1;
        runtime.SetSelectedRcvList(one);
        bar.RcvSelectChanged();
        tqtest::ControlCallLog::Clear();
        runtime.ClearCalls();
        QString dialogClass;
        QWidget* parent = nullptr;
        bool modal = false;
        bool flagRaised = false;
        bool closed = false;
        auto answered = ModalAnswer::Then([&](QDialog* d) {
            dialogClass = QString::fromLatin1(d->metaObject()->className());
            parent = d->parentWidget();
            modal = d->isModal();
            closed = c.close(d);
            // The card was read while the flag stood.
            flagRaised = runtime.IsModalDialogOpen() && tqtest::ControlCallLog::CountOf("Receiver.GetRcvInfo") > 0;
        });
        bar.Action(c.action)->trigger();
        EXPECT_TRUE(answered->answered);
        EXPECT_TRUE(closed);
        EXPECT_EQ(dialogClass, QString::fromLatin1(c.dialogClass));
        EXPECT_EQ(parent, &bar);
        EXPECT_TRUE(modal);
        EXPECT_TRUE(flagRaised);
        EXPECT_FALSE(runtime.IsModalDialogOpen());
        EXPECT_EQ(runtime.CountOf("SetModalDialogOpen"), 2);
        // The dialog read the selected card.
        EXPECT_GT(tqtest::ControlCallLog::CountOf("Receiver.GetRcvInfo"), 0);
        tqtest::ProcessEvents();
        EXPECT_TRUE(bar.findChildren<QDialog*>().isEmpty());
    }
}

} // namespace
