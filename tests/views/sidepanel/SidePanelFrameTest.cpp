// Protects the side panel's refresh: which controls the selection enables
// (none, one card, two cards, a card whose type the library lacks), the
// brightness range, marks and value from the cards' maxima and ratios
// (also for maxima and ratios out of bounds), the serial number shown only
// when it is at most 16 letters and digits, texts shown only where the
// selected cards agree, and no change while a long operation runs.
#include "SidePanelFixture.h"

#include "support/gui/GuiTest.h"

#include <QFile>
#include <QImage>
#include <QTranslator>

#include <cmath>
#include <functional>
#include <limits>

namespace tqtest {
namespace {

using Access = SidePanelTestAccess;

TEST_F(SidePanelTest, TheSelectionEnablesTheControls)
{
    struct Row {
        const char* what;
        std::vector<int> cards;
        bool unknownType;
        bool any, typed, single, brightness;
    };
    const Row rows[] = {
        {"no card", {}, false, false, false, false, false},
        {"one card of a library type", {0}, false, true, true, true, true},
        {"two cards of one type", {0, 1}, false, true, true, false, true},
        {"one card of a type the library lacks", {2}, true, true, false, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        MakeWall();
        if (r.unknownType)
            EditCard(2, [](SReceiverStatus& s) { s.vardenKQSID = 0x77; });
        Select(r.cards);
        EXPECT_EQ(DropDown(8)->isEnabled(), r.brightness);
        EXPECT_EQ(DropDown(9)->isEnabled(), r.any);
        EXPECT_EQ(DropDown(6)->isEnabled(), r.any) << "the library lists types";
        EXPECT_FALSE(Button(10)->isEnabled()) << "Write waits for typing";
        EXPECT_EQ(Button(11)->isEnabled(), r.typed);
        EXPECT_EQ(Button(12)->isEnabled(), r.typed);
        EXPECT_FALSE(Button(13)->isVisibleTo(panel.get()));
        EXPECT_EQ(Access::Check(*panel)->isEnabled(), r.any);
        EXPECT_EQ(Access::Serial(*panel)->isEnabled(), r.single);
        EXPECT_EQ(Access::Slider(*panel)->isEnabled(), r.brightness);
        EXPECT_EQ(Access::SpinBox(*panel, 16)->isEnabled(), r.brightness);
        EXPECT_EQ(Access::Working(*panel).paramID, r.typed ? kPanelType : 0u);
        if (r.cards.empty()) {
            EXPECT_EQ(Access::SpinBox(*panel, 16)->maximum(), 4000.0);
            EXPECT_EQ(Access::SpinBox(*panel, 16)->value(), 0.0);
            EXPECT_TRUE(DropDown(8)->FullText().isEmpty());
            EXPECT_TRUE(DropDown(9)->FullText().isEmpty());
        }
    }
    // A card the receiver control does not know disables the brightness
    // and the test pattern.
    Select({0, 9});
    EXPECT_FALSE(Access::Slider(*panel)->isEnabled());
    EXPECT_FALSE(DropDown(8)->isEnabled());
}

TEST_F(SidePanelTest, BrightnessRangeMarksAndValueFromTheCards)
{
    struct Row {
        const char* what;
        std::vector<std::pair<int32_t, float>> cards;  // maximum, ratio
        int maximum;
        QList<double> marks;
        int value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Row rows[] = {
        {"one card above 11000", {{20000, 0.5f}}, 1000, {1000}, 1000},
        {"one card", {{2000, 0.25f}}, 2000, {2000}, 500},
        {"two maxima, the ratio from the first", {{3000, 0.5f}, {1500, 0.2f}}, 3000, {1500, 3000}, 1500},
        // The nits come from the maximum the range and the value sent use,
        // also when the first card's own maximum is smaller.
        {"the first card's maximum the smaller", {{1000, 0.5f}, {1500, 0.2f}}, 1500, {1000, 1500}, 750},
        {"one card above 11000 among two", {{20000, 0.5f}, {800, 1.0f}}, 1000, {800, 1000}, 500},
        {"a maximum of 0", {{0, 0.5f}}, 0, {0}, 0},
        {"a negative maximum", {{-40, 0.5f}}, 0, {0}, 0},
        // A brightness not known (its read-back went unanswered): "--".
        {"a NaN ratio", {{2000, nan}}, 2000, {2000}, -1},
        {"a NaN ratio of the second card", {{2000, 0.5f}, {2000, nan}}, 2000, {2000}, -1},
        {"a ratio above 1", {{2000, 7.0f}}, 2000, {2000}, 2000},
        {"a negative ratio", {{2000, -0.5f}}, 2000, {2000}, 0},
        {"an infinite ratio of two cards", {{2000, std::numeric_limits<float>::infinity()}, {1000, 0.1f}}, 2000,
         {1000, 2000}, 2000},
        // A card holds its ratio in steps of 1/4096: the nits set come back
        // to the nearest nit (599.85 and 999.76 nits of 1500).
        {"600 of 1500 as held", {{1500, 1638.0f / 4096.0f}}, 1500, {1500}, 600},
        {"1000 of 1500 as held", {{1500, 2730.0f / 4096.0f}}, 1500, {1500}, 1000},
        {"900 of 1500 as held, two cards", {{1500, 2457.0f / 4096.0f}, {800, 1.0f}}, 1500, {800, 1500}, 900},
        {"below half a nit", {{1500, 1.0f / 4096.0f}}, 1500, {1500}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<int> selected;
        for (size_t i = 0; i < r.cards.size(); ++i) {
            EditCard(int(i), [&](SReceiverStatus& s) {
                s.maxBrightness = r.cards[i].first;
                s.curBrightness = r.cards[i].second;
            });
            selected.push_back(int(i));
        }
        Select(selected);
        QDoubleSpinBox* box = Access::SpinBox(*panel, 16);
        EXPECT_EQ(box->minimum(), r.value < 0 ? -1.0 : 0.0);
        EXPECT_EQ(box->maximum(), r.maximum);
        EXPECT_EQ(Access::Slider(*panel)->maximum(), r.maximum);
        EXPECT_EQ(Access::Slider(*panel)->DefaultValues(), r.marks);
        EXPECT_EQ(box->value(), r.value);
        EXPECT_EQ(Access::Slider(*panel)->value(), std::max(r.value, 0));
        EXPECT_EQ(box->text() == QStringLiteral("--"), r.value < 0) << box->text().toStdString();
    }
    EXPECT_TRUE(rcvOp.CardCommands().empty()) << "a refresh sends nothing";
}

TEST_F(SidePanelTest, SerialNumberShownOnlyWhenItIsSixteenLettersAndDigitsAtMost)
{
    const std::pair<std::string, QString> rows[] = {
        {"E2E0001", QStringLiteral("E2E0001")},
        {"ABCDEFGHIJKLMNOP", QStringLiteral("ABCDEFGHIJKLMNOP")},
        {"ABCDEFGHIJKLMNOPQ", QString()},
        {"SN-0-1", QString()},
        {"", QString()},
    };
    for (const auto& [stored, shown] : rows) {
        SCOPED_TRACE(stored);
        EditCard(1, [&](SReceiverStatus& s) { s.sSerialNum = stored; });
        Select({1});
        EXPECT_EQ(Access::Serial(*panel)->text(), shown);
        EXPECT_FALSE(Button(10)->isEnabled()) << "filling the field is no typing";
    }
    Select({0, 1});
    EXPECT_TRUE(Access::Serial(*panel)->text().isEmpty());
}

TEST_F(SidePanelTest, TextsOnlyWhereTheSelectedCardsAgree)
{
    EditCard(1, [](SReceiverStatus& s) { s.vardenKQSID = 0x46; });
    struct Row {
        const char* what;
        ERcvTestMode first, second;
        ERcvCaliMode firstCali, secondCali;
        QString pattern, calibration;
    };
    const Row rows[] = {
        {"same pattern and mode", enTest_Red, enTest_Red, enRcvBrightCali, enRcvBrightCali, QStringLiteral("Red"),
         QStringLiteral("Brightness(from receiver)")},
        {"patterns differ", enTest_Red, enTest_Blue, enRcvColorCabi, enRcvColorCabi, QString(),
         QStringLiteral("Chroma(from receiver)")},
        {"modes differ", enTest_White, enTest_White, enRcvBrightCali, enRcvColorCabi, QStringLiteral("White"),
         QString()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EditCard(0, [&](SReceiverStatus& s) {
            s.eRcvTestMode = r.first;
            s.eRcvCaliMode = r.firstCali;
        });
        EditCard(1, [&](SReceiverStatus& s) {
            s.eRcvTestMode = r.second;
            s.eRcvCaliMode = r.secondCali;
        });
        Select({0, 1});
        EXPECT_EQ(Access::Working(*panel).paramID, 0u) << "two types";
        EXPECT_FALSE(Button(11)->isEnabled());
        EXPECT_FALSE(Button(12)->isEnabled());
        EXPECT_EQ(DropDown(8)->FullText(), r.pattern);
        EXPECT_EQ(DropDown(9)->FullText(), r.calibration);
    }
    // The beacon on: "Identify" where the cards agree.
    EditCard(0, [](SReceiverStatus& s) { s.bBeaconEnable = true; });
    Select({0});
    EXPECT_EQ(DropDown(8)->FullText(), QStringLiteral("Identify"));
}

TEST_F(SidePanelTest, ARefreshDuringAnUpdateChangesNothing)
{
    Select({0});
    const QString serial = Access::Serial(*panel)->text();
    ASSERT_EQ(serial, QStringLiteral("CARD0"));
    Access::Upgrading(*panel) = true;
    Select({1, 2});
    EXPECT_EQ(Access::Serial(*panel)->text(), serial);
    EXPECT_TRUE(Access::Serial(*panel)->isEnabled());
    EXPECT_TRUE(panel->IsProgressRunning());
    Access::Upgrading(*panel) = false;
    panel->RefreshWindow();
    EXPECT_TRUE(Access::Serial(*panel)->text().isEmpty());
    EXPECT_FALSE(Access::Serial(*panel)->isEnabled());
}

TEST_F(SidePanelTest, TextsByIdAndTheLanguageChange)
{
    EXPECT_EQ(CTQSidePanelView::GetTextByID(0), QStringLiteral("Cabinet type"));
    EXPECT_EQ(CTQSidePanelView::GetTextByID(40), QStringLiteral("Cycle patterns"));
    EXPECT_EQ(CTQSidePanelView::GetTextByID(45), QStringLiteral("Chroma(from receiver)"));
    for (int id : {-1, 6, 9, 15, 16, 46})
        EXPECT_TRUE(CTQSidePanelView::GetTextByID(id).isEmpty()) << id;
    Select({0});
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(panel.get(), &change);
    EXPECT_EQ(Button(11)->text(), QStringLiteral("Update firmware"));
    EXPECT_EQ(Entries(DropDown(8)).size(), 22) << "the hidden entry stays hidden";
}

// A language change shows the test-pattern and calibration boxes and their
// menus in the new language, both ways, and the brightness in the new
// language's unit; where the cards differ the boxes stay empty, and during
// an update (controls off) the boxes follow too.
TEST_F(SidePanelTest, ALanguageChangeRetitlesThePatternAndCalibrationBoxes)
{
    EditCard(0, [](SReceiverStatus& s) {
        s.eRcvTestMode = enTest_Red;
        s.eRcvCaliMode = enRcvColorCabi;
        s.maxBrightness = 1200;
        s.curBrightness = 0.5f;
    });
    Select({0});
    ASSERT_EQ(DropDown(8)->FullText(), QStringLiteral("Red"));
    ASSERT_EQ(DropDown(9)->FullText(), QStringLiteral("Chroma(from receiver)"));
    QDoubleSpinBox* brightness = Access::SpinBox(*panel, 16);
    ASSERT_EQ(brightness->text(), QStringLiteral("600 nits"));
    rcvOp.ClearCardCommands();

    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/language/VelmoraTQ_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    ProcessEvents();
    EXPECT_EQ(DropDown(8)->FullText(), QString::fromUtf8("红"));
    EXPECT_EQ(DropDown(9)->FullText(), QString::fromUtf8("色度校正（来自接收卡）"));
    EXPECT_TRUE(Entries(DropDown(9)).contains(QString::fromUtf8("关闭"))) << Entries(DropDown(9)).join(',').toStdString();
    EXPECT_FALSE(Entries(DropDown(9)).contains(QStringLiteral("Disable")));
    EXPECT_EQ(brightness->text(), QString::fromUtf8("600 尼特"));
    // Rebuilding the menus and the unit sent nothing to the cards.
    EXPECT_TRUE(rcvOp.CardCommands().empty()) << rcvOp.CardCommands().front().name;

    QCoreApplication::removeTranslator(&chinese);
    ProcessEvents();
    EXPECT_EQ(DropDown(8)->FullText(), QStringLiteral("Red"));
    EXPECT_EQ(DropDown(9)->FullText(), QStringLiteral("Chroma(from receiver)"));
    EXPECT_TRUE(Entries(DropDown(9)).contains(QStringLiteral("Disable")));
    EXPECT_EQ(brightness->text(), QStringLiteral("600 nits"));
    EXPECT_TRUE(rcvOp.CardCommands().empty()) << rcvOp.CardCommands().front().name;

    // Two cards that differ in both: nothing shown before or after.
    EditCard(1, [](SReceiverStatus& s) {
        s.eRcvTestMode = enTest_Blue;
        s.eRcvCaliMode = enRcvBrightCali;
    });
    Select({0, 1});
    ASSERT_TRUE(DropDown(8)->FullText().isEmpty());
    ASSERT_TRUE(DropDown(9)->FullText().isEmpty());
    QCoreApplication::installTranslator(&chinese);
    ProcessEvents();
    EXPECT_TRUE(DropDown(8)->FullText().isEmpty()) << DropDown(8)->FullText().toStdString();
    EXPECT_TRUE(DropDown(9)->FullText().isEmpty()) << DropDown(9)->FullText().toStdString();
    QCoreApplication::removeTranslator(&chinese);
    ProcessEvents();

    // While an update runs every control is off; the boxes still follow.
    Select({0});
    Access::Upgrading(*panel) = true;
    panel->SetUpgradeControlEnable(false);
    QCoreApplication::installTranslator(&chinese);
    ProcessEvents();
    EXPECT_EQ(DropDown(9)->FullText(), QString::fromUtf8("色度校正（来自接收卡）"));
    EXPECT_EQ(DropDown(8)->FullText(), QString::fromUtf8("红"));
    QCoreApplication::removeTranslator(&chinese);
    ProcessEvents();
    Access::Upgrading(*panel) = false;
}

// The check box keeps its tick whatever the panel does with it: a refresh
// of no card, one card or a running update only turns it on or off, and
// ticked it is drawn ticked also while it is off (the program's style).
TEST_F(SidePanelTest, TheCheckBoxStaysAsTheOperatorLeftItAndLooksSo)
{
    QFile sheet(QStringLiteral(":/qss/stylesheet.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    panel->setStyleSheet(QString::fromUtf8(sheet.readAll()).arg(QStringLiteral("DejaVu Sans")));
    panel->show();
    QCheckBox* check = Access::Check(*panel);
    // The indicator: the 16 x 16 pixels at the box's left, centred in height.
    auto indicator = [check]() {
        const QImage image = check->grab().toImage();
        return image.copy(0, (image.height() - 16) / 2, 16, 16);
    };
    // Pixels of the tick's orange fill (the checked pictures fill the box).
    auto orange = [](const QImage& box) {
        int n = 0;
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                const QColor c = box.pixelColor(x, y);
                n += (c.red() > c.blue() + 40 && c.red() > 90) ? 1 : 0;
            }
        }
        return n;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool enabled;
    };
    const Step steps[] = {
        {"no card", [&]() { Select({}); }, false},
        {"one card", [&]() { Select({0}); }, true},
        {"an update running", [&]() { panel->SetUpgradeControlEnable(false); }, false},
        {"the update's end", [&]() { Select({0}); }, true},
    };
    for (bool ticked : {true, false}) {
        check->setChecked(ticked);
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.what) + (ticked ? " ticked" : " unticked"));
            step.act();
            ProcessEvents();
            EXPECT_EQ(check->isEnabled(), step.enabled);
            EXPECT_EQ(check->isChecked(), ticked);
            if (ticked)
                EXPECT_GT(orange(indicator()), 40) << "drawn ticked";
            else
                EXPECT_EQ(orange(indicator()), 0) << "drawn empty";
        }
    }
}

} // namespace
} // namespace tqtest
