// The option list dialog: results of the options, Cancel and Escape, and
// the height of an option from its text.
#include "TQCustomControl/CommonOptionDlg.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Protects: the n-th option ends exec() with n; Cancel and Escape with 0.
TEST(CommonOptionDlg, ResultsOfOptionsCancelAndEscape)
{
    struct Case {
        const char* what;
        int expected;
    };
    const Case cases[] = {{"second option", 2}, {"Cancel", 0}, {"Escape", 0}, {"first option", 1}};
    for (const Case& c : cases) {
        CCommonOptionDlg dlg(nullptr, "Choose");
        for (const char* t : {"Load", "Save", "Export"})
            EXPECT_TRUE(dlg.AddOption(QIcon(":/image/msgbox/information.svg"), t));
        const QString what = c.what;
        tqtest::ModalAnswer::Then([&](QDialog*) {
            if (what == "second option")
                dlg.Options().at(1)->click();
            else if (what == "first option")
                dlg.Options().at(0)->click();
            else if (what == "Cancel")
                dlg.CancelButton()->click();
            else
                QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        EXPECT_EQ(dlg.exec(), c.expected) << c.what;
    }
}

// Protects: the options stand top to bottom in the order added, 12 pixels
// apart, and a text three lines long makes an 86-pixel option.
TEST(CommonOptionDlg, OptionPlacementAndHeight)
{
    CCommonOptionDlg dlg(nullptr, "Choose");
    const QFontMetrics fm(dlg.font());
    QString longText;
    while (fm.horizontalAdvance(longText) < 600)
        longText += "word ";
    const int lines = (fm.horizontalAdvance(longText) + 263) / 264;
    dlg.AddOption(QIcon(), "One line");
    dlg.AddOption(QIcon(), longText);
    dlg.show();
    QPushButton* first = dlg.Options().at(0);
    QPushButton* second = dlg.Options().at(1);
    EXPECT_EQ(first->height(), 46);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(second->height(), 86);
    EXPECT_EQ(first->width(), 264);
    EXPECT_EQ(second->geometry().top() - first->geometry().bottom() - 1, 12);
    EXPECT_EQ(dlg.CancelButton()->text(), "Cancel");
}

} // namespace
