// The message box: buttons and return codes of the static functions, the
// one-box-at-a-time guard, text measuring and the auto-close countdown.
#include "TQCustomControl/MessageBox.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Reaches the box's protected members.
class ProbeBox : public CMessageBox {
public:
    using CMessageBox::CMessageBox;
    using CMessageBox::m_bEnglish;
    using CMessageBox::m_mapBtns;
    using CMessageBox::m_nTextHeight;
    using CMessageBox::m_nTextWidth;
    using CMessageBox::m_pLabelText;
    using CMessageBox::m_pTimer;
    QPushButton* Ok() const { return m_mapBtns.value(enBtn_Ok); }
};

// Protects: a Yes/No question shows Yes on the right and No on the left with
// No as default, and returns CMB_Yes / CMB_No for them.
TEST(MessageBox, QuestionYesNoLayoutDefaultAndResults)
{
    for (const char* press : {"Yes", "No"}) {
        bool noIsDefault = false;
        bool yesRightOfNo = false;
        tqtest::ModalAnswer::Then([&](QDialog* d) {
            QAbstractButton* yes = tqtest::FindButton(d, "Yes");
            auto* no = qobject_cast<QPushButton*>(tqtest::FindButton(d, "No"));
            ASSERT_TRUE(yes && no);
            noIsDefault = no->isDefault();
            yesRightOfNo = yes->geometry().left() > no->geometry().right();
            tqtest::FindButton(d, press)->click();
        });
        const StandardButton r = CMessageBox::question(nullptr, "Title", "Proceed?", CMB_YesNo, CMB_No);
        EXPECT_EQ(r, QString(press) == "Yes" ? CMB_Yes : CMB_No) << press;
        EXPECT_TRUE(noIsDefault);
        EXPECT_TRUE(yesRightOfNo);
        EXPECT_FALSE(CMessageBox::m_bShowing);
    }
}

// Protects: the other button sets and keys: OK alone, Escape (0), and the
// Yes/No/Cancel set whose second button says Cancel but answers CMB_No.
TEST(MessageBox, ResultTable)
{
    struct Case {
        const char* what;
        QFlags<StandardButton> buttons;
        QStringList shown;
        const char* press; // button text, or null for Escape
        int expected;
    };
    const Case cases[] = {
        {"OK alone", CMB_Ok, {"OK"}, "OK", CMB_Ok},
        {"Escape", CMB_Ok, {"OK"}, nullptr, 0},
        {"OK/Cancel: Cancel", CMB_OKCancel, {"OK", "Cancel"}, "Cancel", CMB_Cancel},
        {"Yes/No/Cancel: second button", CMB_YesNoCancel, {"Yes", "Cancel"}, "Cancel", CMB_No},
    };
    for (const Case& c : cases) {
        QStringList visible;
        tqtest::ModalAnswer::Then([&](QDialog* d) {
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->isVisible())
                    visible << b->text();
            if (c.press)
                tqtest::FindButton(d, c.press)->click();
            else
                d->reject();
        });
        EXPECT_EQ(CMessageBox::information(nullptr, "T", "Text", c.buttons, CMB_Ok), c.expected) << c.what;
        visible.sort();
        QStringList shown = c.shown;
        shown.sort();
        EXPECT_EQ(visible, shown) << c.what;
    }
    // The real Escape key, not only reject().
    tqtest::ModalAnswer::PressKey(Qt::Key_Escape);
    EXPECT_EQ(CMessageBox::warning(nullptr, "T", "Text", CMB_Ok, CMB_Ok), 0);
}

// Protects: each kind of box shows its own icon, an error its error icon
// (not the information one), and every icon is among the resources.
TEST(MessageBox, EachKindShowsItsIcon)
{
    using Show = StandardButton (*)(QWidget*, const QString&, const QString&, QFlags<StandardButton>, StandardButton);
    const struct {
        Show show;
        CMessageBox::EnMsgType type;
        const char* icon;
    } cases[] = {
        {&CMessageBox::information, CMessageBox::enInformation, ":/image/msgbox/information.svg"},
        {&CMessageBox::question, CMessageBox::enQuestion, ":/image/msgbox/question.svg"},
        {&CMessageBox::warning, CMessageBox::enWarning, ":/image/msgbox/warning.svg"},
        {&CMessageBox::critical, CMessageBox::enError, ":/image/msgbox/error.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        EXPECT_FALSE(QPixmap(QString::fromLatin1(c.icon)).isNull());
        int type = -1;
        QStringList icons;
        tqtest::ModalAnswer::Then([&](QDialog* d) {
            if (auto* box = qobject_cast<CMessageBox*>(d))
                type = box->MsgType();
            for (QLabel* label : d->findChildren<QLabel*>()) {
                if (label->styleSheet().contains(QLatin1String("image:url(")))
                    icons << label->styleSheet().section(QStringLiteral("image:url("), 1).section(QLatin1Char(')'), 0, 0);
            }
            d->reject();
        });
        c.show(nullptr, "T", "Text", CMB_Ok, CMB_Ok);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(icons, QStringList{QString::fromLatin1(c.icon)});
    }
}

// Protects: an empty text, or a box already showing, answers CMB_Cancel at
// once and shows nothing.
TEST(MessageBox, EmptyTextOrBoxShowingReturnsCancelWithoutBox)
{
    EXPECT_EQ(CMessageBox::information(nullptr, "T", QString(), CMB_Ok, CMB_Ok), CMB_Cancel);
    CMessageBox::m_bShowing = true;
    EXPECT_EQ(CMessageBox::question(nullptr, "T", "Text", CMB_YesNo, CMB_Yes), CMB_Cancel);
    CMessageBox::m_bShowing = false;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A box inside a box: the inner static call is refused.
    int inner = -1;
    tqtest::ModalAnswer::Then([&](QDialog* d) {
        inner = CMessageBox::information(nullptr, "T", "Inner", CMB_Ok, CMB_Ok);
        d->reject();
    });
    CMessageBox::information(nullptr, "T", "Outer", CMB_Ok, CMB_Ok);
    EXPECT_EQ(inner, CMB_Cancel);
}

// Protects: a short text gets the least width 280, a long line wraps at 400,
// and every line reserves a line height on top of the label.
TEST(MessageBox, TextMeasuring)
{
    ProbeBox box;
    const QFontMetrics fm(box.font());
    box.SetMsgShowString("Short");
    box.SetControlType();
    EXPECT_EQ(box.m_nTextWidth, 280);
    EXPECT_GE(box.m_nTextHeight, 50);

    QString longLine;
    while (fm.horizontalAdvance(longLine) <= 500)
        longLine += "word ";
    box.SetMsgShowString(longLine);
    box.SetControlType();
    EXPECT_EQ(box.m_nTextWidth, 400);
    EXPECT_LE(box.m_pLabelText->width(), 400);

    QString mid = "x";
    while (fm.horizontalAdvance(mid) < 330)
        mid += "x";
    box.SetMsgShowString("a\n" + mid + "\nb");
    box.SetControlType();
    EXPECT_EQ(box.m_nTextWidth, fm.horizontalAdvance(mid));
    EXPECT_GE(box.m_nTextHeight, box.m_pLabelText->height() + 3 * fm.height());
}

// Protects: a box shows its whole text: the label gets the height its
// wrapped lines need at the width it really has (beside the icon), for
// one-liners, long lines that wrap, two long lines and a long Chinese text.
TEST(MessageBox, WholeTextShows)
{
    const QString wrapsTwice = QStringLiteral(
        "The cabinet pack was imported here, but the processor did not take it. After a restart, processor mode "
        "lists only the packs the processor holds, so import it again once the processor is current.");
    const QString cases[] = {
        QStringLiteral("Short"),
        wrapsTwice,
        QStringLiteral("Failed to import the cabinet pack.\n") + wrapsTwice,
        wrapsTwice + QStringLiteral("\n") + wrapsTwice + QStringLiteral("\n") + wrapsTwice,
        QString::fromUtf8("机柜包已导入本机，但处理器未接收。重启后，处理器模式只列出处理器保存的机柜包，"
                          "因此请在该处理器为当前处理器时再次导入。\n接收卡停止应答，未能更新固件：6/6。"),
    };
    for (const QString& text : cases) {
        QString shown;
        int labelHeight = 0;
        int needed = 0;
        bool insideBox = false;
        tqtest::ModalAnswer::Then([&](QDialog* d) {
            for (QLabel* label : d->findChildren<QLabel*>()) {
                if (label->text() != text)
                    continue;
                shown = label->text();
                labelHeight = label->height();
                needed = label->heightForWidth(label->width());
                const QRect inBox(label->mapTo(d, QPoint(0, 0)), label->size());
                insideBox = d->rect().contains(inBox);
            }
            d->reject();
        });
        CMessageBox::warning(nullptr, "Title", text);
        ASSERT_EQ(shown, text);
        EXPECT_GE(labelHeight, needed) << text.toStdString();
        EXPECT_TRUE(insideBox) << text.toStdString();
    }
}

// Protects: the countdown caption after each tick (English and the other
// language) and the close with result 1 at the last tick.
TEST(MessageBox, AutoCloseCountdown)
{
    ProbeBox box;
    box.SetMsgShowString("Closing soon");
    box.SetMsgButtons(CMB_Ok);
    box.SetMsgAutoCloseTime(5);
    ASSERT_NE(box.m_pTimer, nullptr);
    EXPECT_TRUE(box.m_pTimer->isActive());
    EXPECT_EQ(box.m_pTimer->interval(), 1000);
    box.m_pTimer->stop(); // the test fires the ticks itself

    QStringList captions;
    tqtest::ModalAnswer::Then([&](QDialog*) {
        box.TimerRefresh();
        captions << box.Ok()->text();
        box.m_bEnglish = false;
        box.TimerRefresh();
        captions << box.Ok()->text();
        box.m_bEnglish = true;
        box.TimerRefresh();
        box.TimerRefresh();
        captions << box.Ok()->text();
        box.TimerRefresh();
    });
    EXPECT_EQ(box.Show(), 1);
    EXPECT_EQ(captions, QStringList({"OK(4s)", QString::fromUtf8("确认(3s)"), "OK(1s)"}));
    EXPECT_FALSE(box.m_pTimer->isActive());
}

// Protects: without a parent the box takes the focus widget as parent.
TEST(MessageBox, FocusWidgetBecomesParent)
{
    QWidget host;
    host.show();
    host.activateWindow();
    host.setFocus();
    ASSERT_TRUE(tqtest::WaitFor([&] { return QApplication::focusWidget() == &host; }));
    QWidget* parent = nullptr;
    tqtest::ModalAnswer::Then([&](QDialog* d) {
        parent = d->parentWidget();
        d->reject();
    });
    CMessageBox::information(nullptr, "T", "Text", CMB_Ok, CMB_Ok);
    EXPECT_EQ(parent, &host);
}

} // namespace
