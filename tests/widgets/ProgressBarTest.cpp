// The long-operation progress overlay driven by a recording run-time
// control: texts and fill by type and value, which bar shows which types,
// success with the firmware notice, failure until clicked, Cancel, and a
// bar that joins and detaches its worker when destroyed.
#include "TQCustomControl/MainOperationProgressBar.h"

#include "support/gui/FakeRuntimeControl.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ProbeBar : public CMainOperationProgressBar {
public:
    using CMainOperationProgressBar::CMainOperationProgressBar;
    QLabel* Tip() const { return m_pLabelTip; }
    QLabel* Bar() const { return m_pLabelBar; }
    QLabel* Percent() const { return m_pLabelPercent; }
    QPushButton* Cancel() const { return m_pBtnCancel; }
    using CMainOperationProgressBar::OnShowProgressBar;
};

class ProgressBarTest : public ::testing::Test {
protected:
    ProbeBar* NewBar(EProgressType dialogType = enProgressNone)
    {
        auto* bar = new ProbeBar(&host);
        bar->SetDialogType(dialogType);
        bar->setGeometry(0, 0, 500, 400);
        bar->hide(); // as its owner builds it
        return bar;
    }
    // Sets the record and waits until the bar's handler has shown it.
    bool Put(ProbeBar* bar, SProgressInfo info)
    {
        control.SetProgressInfo(info);
        return tqtest::WaitFor([&] {
            return bar->CurrentType() == info.type && bar->CurrentProgress() == info.value;
        });
    }
    void SetUp() override
    {
        host.resize(500, 400);
        host.show();
    }

    tqtest::CFakeRuntimeControl control;
    tqtest::ScopedRuntimeControl scoped{&control};
    QWidget host;
};

// Protects: a running save shows its text, "40%", 132 of 332 pixels in
// green and no Cancel.
TEST_F(ProgressBarTest, RunningRecordShowsTextPercentAndFill)
{
    ProbeBar* bar = NewBar();
    ASSERT_TRUE(Put(bar, {2, 0, 40}));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->Tip()->text(), "Saving parameters,\n please wait a moment...");
    EXPECT_EQ(bar->Percent()->text(), "40%");
    EXPECT_FALSE(bar->Cancel()->isVisible());
    EXPECT_EQ(bar->BarColor(), CMainOperationProgressBar::RunningColor());
    EXPECT_EQ(bar->FilledWidth(), 132);

    const QImage image = bar->Bar()->grab().toImage();
    ASSERT_EQ(image.width(), 332);
    EXPECT_EQ(image.pixelColor(66, 4), QColor(48, 183, 70));
    EXPECT_EQ(image.pixelColor(127, 4), QColor(48, 183, 70));
    EXPECT_EQ(image.pixelColor(133, 4), CMainOperationProgressBar::TrackColor());
    EXPECT_EQ(image.pixelColor(300, 4), CMainOperationProgressBar::TrackColor());
    // Columns of the middle row that are more green than track.
    int greenColumns = 0;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, 4).green() > (183 + 29) / 2)
            ++greenColumns;
    EXPECT_EQ(greenColumns, 132);
}

// Protects: values from devices outside 0..100 fill at most the track and
// never left of it; an unknown type gets the general text.
TEST_F(ProgressBarTest, OutOfRangeValuesAndUnknownType)
{
    ProbeBar* bar = NewBar();
    const struct {
        SProgressInfo record;
        int filled;
        QString text;
    } cases[] = {
        {{2, 0, 100}, 332, "Saving parameters,\n please wait a moment..."},
        {{2, 0, 250}, 332, "Saving parameters,\n please wait a moment..."},
        {{2, 0, -30}, 0, "Saving parameters,\n please wait a moment..."},
        {{2, 0, 0}, 0, "Saving parameters,\n please wait a moment..."},
        {{99, 0, 7}, 23, "Please wait a moment..."},
        {{-4, 0, 8}, 26, "Please wait a moment..."},
        {{12, 0, 9}, 29, "Reading chroma calibration data,\n please wait a moment..."},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Put(bar, c.record)) << c.record.type << "/" << c.record.value;
        EXPECT_EQ(bar->FilledWidth(), c.filled) << c.record.value;
        EXPECT_EQ(bar->Tip()->text(), c.text) << c.record.type;
        const QImage image = bar->Bar()->grab().toImage();
        EXPECT_EQ(image.width(), 332);
        if (c.filled == 0) {
            EXPECT_EQ(image.pixelColor(1, 4), CMainOperationProgressBar::TrackColor());
        }
        if (c.filled == 332) {
            EXPECT_EQ(image.pixelColor(330, 4), QColor(48, 183, 70));
        }
    }
}

// Protects: a main-window bar stays hidden for the dialog-owned types 8 to
// 12; a bar of dialog type 11 shows 11 and none of 8, 9, 10, 12; both show
// the other types.
TEST_F(ProgressBarTest, DialogOwnedTypesShowOnlyOnTheirBar)
{
    ProbeBar* mainBar = NewBar();
    ProbeBar* dialogBar = NewBar(enProgressReadBrightCali);
    for (int type : {8, 9, 10, 11, 12, 2, 5}) {
        control.SetProgressInfo({type, 0, 10 + type});
        ASSERT_TRUE(tqtest::WaitFor([&] {
            return mainBar->CurrentType() == type && dialogBar->CurrentType() == type;
        })) << type;
        const bool dialogOwned = type >= 8 && type <= 12;
        EXPECT_EQ(mainBar->isVisible(), !dialogOwned) << "main bar, type " << type;
        EXPECT_EQ(dialogBar->isVisible(), !dialogOwned || type == 11) << "dialog bar, type " << type;
        control.SetProgressInfo({0, 0, 0});
        ASSERT_TRUE(tqtest::WaitFor([&] { return !mainBar->isVisible() && !dialogBar->isVisible(); }))
            << "zero record hides, type " << type;
    }
}

// Protects: a hidden main-window bar whose last type was 3 stays hidden when
// the record it reads is already another dialog's operation (the record is
// newer than the poll that woke the handler).
TEST_F(ProgressBarTest, VisibilityFollowsTheRecordReadNotTheTypeOnDisplay)
{
    ProbeBar* bar = NewBar();
    bar->SetCurrentType(enProgressGlobal);
    control.PutRecord({11, 0, 5});
    bar->OnShowProgressBar();
    EXPECT_FALSE(bar->isVisible());
    control.PutRecord({2, 0, 5});
    bar->OnShowProgressBar();
    EXPECT_TRUE(bar->isVisible());
    control.PutRecord({0, 0, 0});
    bar->OnShowProgressBar();
    EXPECT_FALSE(bar->isVisible());
}

// Protects: success of a firmware reload clears the record and shows the
// firmware notice once; the cleared record then hides the bar.
TEST_F(ProgressBarTest, FirmwareSuccessClearsAndNotifiesOnce)
{
    ProbeBar* bar = NewBar();
    ASSERT_TRUE(Put(bar, {4, 0, 50}));
    int notices = 0;
    QString title;
    QString text;
    tqtest::ModalAnswer::Then([&](QDialog* d) {
        ++notices;
        for (QLabel* l : d->findChildren<QLabel*>()) {
            if (l->objectName() == "Header")
                title = l->text();
            else if (l->wordWrap())
                text = l->text();
        }
        tqtest::FindButton(d, "OK")->click();
    });
    control.SetProgressInfo({4, 1, 100});
    ASSERT_TRUE(tqtest::WaitFor([&] { return notices == 1 && !bar->isVisible(); }));
    tqtest::ProcessEvents();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(title, "Firmware reload done");
    EXPECT_EQ(text, "Power off and restart cabinets, new firmware programs will take effect.");
    EXPECT_EQ(control.CountOf("ClearProgress(true)"), 1);
    EXPECT_EQ(control.StoredRecord(), (SProgressInfo{0, 0, 0}));
}

// Protects: a failure turns the bar red with "Operation Failed" (also after
// a language change) until a click hides it and clears the failed record.
TEST_F(ProgressBarTest, FailureStaysRedUntilClicked)
{
    ProbeBar* bar = NewBar();
    ASSERT_TRUE(Put(bar, {2, 0, 30}));
    control.SetProgressInfo({2, 2, 30});
    ASSERT_TRUE(tqtest::WaitFor([&] { return bar->BarColor() == CMainOperationProgressBar::FailedColor(); }));
    EXPECT_EQ(bar->Percent()->text(), "Operation Failed");
    EXPECT_TRUE(bar->isVisible());
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(bar, &languageChange);
    EXPECT_EQ(bar->Percent()->text(), "Operation Failed");
    EXPECT_EQ(bar->Bar()->grab().toImage().pixelColor(50, 4), QColor(183, 40, 70));
    EXPECT_EQ(control.CountOf("ClearProgress(false)"), 0);

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(control.CountOf("ClearProgress(false)"), 1);
    EXPECT_EQ(control.StoredRecord(), (SProgressInfo{0, 0, 0}));

    // A click on a green bar does nothing.
    ASSERT_TRUE(Put(bar, {2, 0, 60}));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(control.CountOf("ClearProgress(false)"), 1);
}

// Protects: only cancellable operations offer Cancel; it writes a zero
// record and the bar goes at the next poll.
TEST_F(ProgressBarTest, CancelWritesZeroRecord)
{
    ProbeBar* bar = NewBar();
    ASSERT_TRUE(Put(bar, {1, 0, 5}));
    EXPECT_EQ(bar->Tip()->text(), "Please wait a moment...");
    ASSERT_TRUE(bar->Cancel()->isVisible());
    bar->Cancel()->click();
    EXPECT_EQ(control.StoredRecord(), (SProgressInfo{0, 0, 0}));
    EXPECT_TRUE(tqtest::WaitFor([&] { return !bar->isVisible(); }));
}

// Protects: a bar built during an operation picks it up at once, and
// destroying a bar joins its worker and detaches it from the control.
TEST_F(ProgressBarTest, PicksUpRunningOperationAndDetachesWhenDestroyed)
{
    control.PutRecord({5, 0, 70});
    auto* bar = new ProbeBar(&host);
    EXPECT_EQ(control.ObserverCount(), 1);
    ASSERT_TRUE(tqtest::WaitFor([&] { return bar->CurrentProgress() == 70 && bar->isVisible(); }));
    EXPECT_EQ(bar->Tip()->text(), "Downloading from the cloud,\n please wait a moment...");

    auto* second = NewBar();
    EXPECT_EQ(control.ObserverCount(), 2);
    delete bar;
    EXPECT_EQ(control.ObserverCount(), 1);
    delete second;
    EXPECT_EQ(control.ObserverCount(), 0);
    EXPECT_EQ(control.CountOf("Detach"), 2);
}

} // namespace
