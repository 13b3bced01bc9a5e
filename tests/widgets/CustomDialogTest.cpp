// The frameless dialog frame: hit regions, drag steps, buttons and exec().
#include "TQCustomControl/CustomDialog.h"
#include "TQCustomControl/PureImageBtn.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Reaches the frame's protected state for the tests.
class ProbeDialog : public CCustomDialog {
public:
    explicit ProbeDialog(bool noButtons = false)
        : CCustomDialog(nullptr, "Probe", noButtons)
    {
    }
    using CCustomDialog::enBtn_Cancel;
    using CCustomDialog::enBtn_Ok;
    using CCustomDialog::m_bCanMove;
    using CCustomDialog::m_bCanResize;
    using CCustomDialog::m_mapBtns;
    using CCustomDialog::m_nState;
    using CCustomDialog::m_pBtnClose;
    using CCustomDialog::m_pBtnMax;
    using CCustomDialog::m_pTitle;
    using CCustomDialog::m_rectStart;

    QString GetBtnText(int id) override
    {
        return language.isEmpty() ? CCustomDialog::GetBtnText(id) : language + QString::number(id);
    }
    QString language; // empty: the frame's own captions

    bool ClickedOk() override
    {
        ++okClicks;
        return okAllowed;
    }
    int okClicks = 0;
    bool okAllowed = true;

    // One drag step from the current geometry in the given region.
    void Drag(int state, QPoint delta)
    {
        m_nState = state;
        m_rectStart = geometry();
        UpdateWindowSize(delta);
    }
};

// Protects: the hit test of the eight resize bands and the title strip,
// including the precedence of corners and the top band over the strip.
TEST(CustomDialog, HitRegionsOn200x100)
{
    ProbeDialog dlg;
    dlg.setMinimumSize(92, 32);
    dlg.resize(200, 100);
    dlg.UpdateRects();
    ASSERT_EQ(dlg.size(), QSize(200, 100));
    const struct {
        QPoint pos;
        int region;
    } cases[] = {
        {{2, 1}, 1},   {{20, 1}, 2},  {{20, 10}, 9}, {{197, 50}, 4}, {{0, 95}, 7},
        {{50, 50}, 0}, {{199, 7}, 3}, {{199, 92}, 5}, {{100, 99}, 6}, {{3, 40}, 8},
        {{4, 40}, 0},  {{199, 31}, 4}, {{100, 31}, 9}, {{100, 32}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dlg.GetState(c.pos), c.region) << c.pos.x() << "," << c.pos.y();
}

// Protects: each drag step moves or resizes by the rules of its region,
// keeps the other direction when one falls below the minimum, stops the
// top edge at the screen's available top and honours fixed sizes.
TEST(CustomDialog, DragStepsTable)
{
    const int screenTop = QGuiApplication::primaryScreen()->availableGeometry().top();
    struct Case {
        const char* what;
        int state;
        QPoint delta;
        int fixedW;        // 0: free, else the fixed width
        int fixedH;        // 0: free, else the fixed height
        QRect start;
        QRect expected;
    };
    const Case cases[] = {
        {"right edge widens", 4, {10, 5}, 0, 0, {100, 100, 200, 150}, {100, 100, 210, 150}},
        {"fixed width: right edge does nothing", 4, {10, 0}, 200, 0, {100, 100, 200, 150}, {100, 100, 200, 150}},
        {"fixed width: corner changes height only", 5, {10, 20}, 200, 0, {100, 100, 200, 150}, {100, 100, 200, 170}},
        {"fixed height: corner changes width only", 5, {10, 20}, 0, 150, {100, 100, 200, 150}, {100, 100, 210, 150}},
        {"fixed height: title strip still moves", 9, {7, 9}, 0, 150, {100, 100, 200, 150}, {107, 109, 200, 150}},
        {"height below minimum keeps width change", 5, {30, -140}, 0, 0, {100, 100, 200, 150}, {100, 100, 230, 150}},
        {"width below minimum keeps height change", 5, {-150, 30}, 0, 0, {100, 100, 200, 150}, {100, 100, 200, 180}},
        {"both below minimum: nothing", 5, {-150, -140}, 0, 0, {100, 100, 200, 150}, {100, 100, 200, 150}},
        {"left edge moves the left side", 8, {-20, 0}, 0, 0, {100, 100, 200, 150}, {80, 100, 220, 150}},
        {"top edge stops at the available top", 2, {0, -500}, 0, 0,
         {100, screenTop + 40, 200, 150}, {100, screenTop, 200, 190}},
        {"top-left corner is not stopped", 1, {0, -60}, 0, 0,
         {100, screenTop + 40, 200, 150}, {100, screenTop - 20, 200, 210}},
        {"title strip moves", 9, {-5, 15}, 0, 0, {100, 100, 200, 150}, {95, 115, 200, 150}},
    };
    for (const Case& c : cases) {
        ProbeDialog dlg;
        dlg.setMinimumSize(92, 32);
        if (c.fixedW)
            dlg.setFixedWidth(c.fixedW);
        if (c.fixedH)
            dlg.setFixedHeight(c.fixedH);
        dlg.setGeometry(c.start);
        dlg.Drag(c.state, c.delta);
        EXPECT_EQ(dlg.geometry(), c.expected) << c.what;
    }
}

// Protects: a dialog that may not move stays put on a title drag and keeps
// its bottom 30 pixels above the main window's; without a main window no
// clamp applies; a dialog that may not resize ignores edge drags.
TEST(CustomDialog, MoveAndResizeRestrictions)
{
    {
        ProbeDialog dlg;
        dlg.SetCanMove(false);
        dlg.setGeometry(100, 100, 200, 150);
        dlg.Drag(9, {10, 10});
        EXPECT_EQ(dlg.geometry(), QRect(100, 100, 200, 150)) << "no move";

        ASSERT_EQ(CCustomDialog::GetMainWindow(), nullptr);
        dlg.Drag(6, {0, 600});
        EXPECT_EQ(dlg.geometry(), QRect(100, 100, 200, 750)) << "no clamp without a main window";
    }
    {
        auto main = std::make_unique<QMainWindow>();
        main->setGeometry(0, 50, 700, 500); // bottom row 549
        ASSERT_EQ(CCustomDialog::GetMainWindow(), main.get());
        ProbeDialog dlg;
        dlg.SetCanMove(false);
        dlg.setGeometry(100, 100, 200, 150);
        dlg.Drag(6, {0, 400});
        EXPECT_EQ(dlg.geometry().bottom(), 549 - 30);
        EXPECT_EQ(dlg.geometry().top(), 100);
        dlg.setGeometry(100, 100, 200, 150);
        dlg.Drag(2, {0, -80});
        EXPECT_EQ(dlg.geometry().top(), 50) << "top kept inside the main window";
    }
    {
        ProbeDialog dlg;
        dlg.SetCanResize(false);
        dlg.setGeometry(100, 100, 200, 150);
        dlg.Drag(5, {30, 30});
        EXPECT_EQ(dlg.geometry(), QRect(100, 100, 200, 150));
        dlg.UpdateMouseStyle(5);
        EXPECT_EQ(dlg.cursor().shape(), Qt::ArrowCursor);
        dlg.Drag(9, {30, 30});
        EXPECT_EQ(dlg.geometry(), QRect(130, 130, 200, 150));
    }
}

// Protects: the button row (Cancel left of OK), the title strip and the
// title-bar buttons keeping their places, and the no-buttons form.
TEST(CustomDialog, ButtonsAndTitleStripPlacement)
{
    ProbeDialog dlg;
    dlg.SetText();
    dlg.resize(320, 180);
    dlg.show();
    QPushButton* cancel = dlg.m_mapBtns.value(ProbeDialog::enBtn_Cancel);
    QPushButton* ok = dlg.m_mapBtns.value(ProbeDialog::enBtn_Ok);
    ASSERT_TRUE(cancel && ok);
    EXPECT_LT(cancel->geometry().right(), ok->geometry().left());
    EXPECT_EQ(ok->size(), QSize(71, 24));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dlg.m_pTitle->text(), "Probe");
    EXPECT_EQ(dlg.m_pTitle->objectName(), "Header");
    for (QSize size : {QSize(320, 180), QSize(500, 260)}) {
        dlg.resize(size);
        EXPECT_EQ(dlg.m_pTitle->geometry(), QRect(0, 0, size.width(), 32));
        EXPECT_EQ(dlg.m_pBtnClose->geometry(), QRect(size.width() - 46, 0, 46, 32));
        EXPECT_EQ(dlg.m_pBtnMax->geometry(), QRect(size.width() - 92, 0, 46, 32));
    }
    EXPECT_TRUE(dlg.m_pBtnClose->isHidden());

    ProbeDialog bare(true);
    bare.show();
    EXPECT_EQ(bare.layout(), nullptr);
    for (QPushButton* b : bare.m_mapBtns)
        EXPECT_FALSE(b->isVisible());
}

// Protects: OK vetoed by ClickedOk leaves the dialog running; Cancel ends
// exec() with 0 through close().
TEST(CustomDialog, VetoedOkKeepsDialogOpenCancelEndsWithZero)
{
    ProbeDialog dlg;
    dlg.okAllowed = false;
    bool stillOpen = false;
    auto answered = tqtest::ModalAnswer::Then([&](QDialog* d) {
        tqtest::FindButton(d, "OK")->click();
        stillOpen = d->isVisible();
        tqtest::FindButton(d, "Cancel")->click();
    });
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_TRUE(answered->answered);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dlg.okClicks, 1);

    ProbeDialog accepted;
    tqtest::ModalAnswer::ClickButton("OK");
    EXPECT_EQ(accepted.exec(), 1);
}

// Protects: a language change retranslates the button row at once.
TEST(CustomDialog, LanguageChangeRetranslatesButtons)
{
    ProbeDialog dlg;
    EXPECT_EQ(dlg.m_mapBtns.value(ProbeDialog::enBtn_Ok)->text(), "OK");
    dlg.language = "L";
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dlg, &change);
    EXPECT_EQ(dlg.m_mapBtns.value(ProbeDialog::enBtn_Cancel)->text(), "L0");
    EXPECT_EQ(dlg.m_mapBtns.value(ProbeDialog::enBtn_Ok)->text(), "L1");
}

} // namespace
