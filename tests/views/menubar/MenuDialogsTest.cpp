// Protects the menu bar's two dialogs of the library: About makes one box,
// a child of the main window, shown without modality each time and kept
// when it hides; "Cabinet library..." runs the library dialog modally with
// the bar as parent, and however it is closed the side panel is told to
// refresh once.
#include "MenuBarFixture.h"

#include "TQModuleDialog/AboutDialog.h"
#include "TQModuleDialog/CabinetLibraryDialog.h"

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

} // namespace
