// Protects the already-running notice: its text and title in the language
// of the preference, the countdown on its button from the given seconds,
// and its closing by itself when the count reaches zero.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "notice/AlreadyRunDlg.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

namespace {

// Filled by the callback while the notice is up, and checked only after the modal call has
// returned.
struct Seen {
    QString title;
    QString text;
    QStringList captions;
};

// The search covers the whole child tree. A button counts as visible only if its ancestors are
// shown too, so buttons on a hidden page are passed over. Gives nullptr when none is left.
QPushButton* OkButton(QDialog* box)
{
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

TEST(AlreadyRunNotice, CountsDownInThePreferencesLanguageAndClosesItself)
{
    struct Case {
        bool english;
        QString text;
        QString caption;  // %1: seconds left
    };
    const Case cases[] = {
        {true, QStringLiteral("Velmora TQ is already running."), QStringLiteral("OK(%1s)")},
        {false, QString::fromUtf8("Velmora TQ已经打开。"), QString::fromUtf8("确认(%1s)")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAlreadyRunDlg::NoticeText(c.english), c.text);
        Seen seen;
        // Armed before information() is called, because that call raises the dialog this callback
        // reads.
        auto answered = tqtest::ModalAnswer::Then([&](QDialog* dialog) {
            auto* box = qobject_cast<CAlreadyRunDlg*>(dialog);
            // A fatal assertion in here leaves only the lambda. The test body goes on, and the
            // empty fields of seen then fail the comparisons below.
            ASSERT_NE(box, nullptr);
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->objectName() == QLatin1String("Header"))
                    seen.title = label->text();
                else if (!label->text().isEmpty())
                    seen.text = label->text();
            }
            QPushButton* ok = OkButton(box);
            ASSERT_NE(ok, nullptr);
            // The caption before any tick belongs to the sequence too: it shows the full five
            // seconds.
            seen.captions << ok->text();
            // The one-second ticks, fired directly.
            for (int i = 0; i < 5 && box->isVisible(); ++i) {
                // The caption is read after the tick even if that tick closed the box, which is
                // how the zero caption gets recorded.
                box->TimerRefresh();
                seen.captions << ok->text();
            }
        });
        const int result = CAlreadyRunDlg::information(nullptr, CAlreadyRunDlg::NoticeTitle(),
                                                       CAlreadyRunDlg::NoticeText(c.english), 5, c.english);
        ASSERT_TRUE(answered->answered);
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(CMessageBox::m_bShowing);
        EXPECT_EQ(seen.title, QStringLiteral("Velmora TQ"));
        EXPECT_EQ(seen.text, c.text);
        QStringList expected;
        // Six captions for five ticks: in English OK(5s) before the first, then OK(4s) down to
        // OK(0s).
        for (int left = 5; left >= 0; --left)
            expected << c.caption.arg(left);
        EXPECT_EQ(seen.captions, expected);
    }
}

} // namespace
