// Protects the side panel's card commands: a picked test pattern (the
// beacon for "Identify", off first for any other, the pattern number at
// 60 Hz) and how the recorded mode shows again (the ramps one higher,
// cycle patterns as 13, a recorded 14 as "LDM coloring"); the calibration
// entries (hidden "from module" entries without valid modules, an empty
// text where the cards differ, a pick to every selected card); the
// brightness ratio of each change and the pending flag 100 ms after the
// earliest change not yet cleared; a frame-rate change resending the
// pattern on show.
#include "SidePanelFixture.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include <QDialog>
#include <QLabel>
#include <QTest>

#include <limits>

namespace tqtest {
namespace {

using Access = SidePanelTestAccess;
using Command = CFakeRcvOpControl::SCardCommand;

std::vector<SRcvCardKey> PanelKeys(std::initializer_list<int> cards)
{
    std::vector<SRcvCardKey> keys;
    for (int card : cards) {
        SRcvCardKey key;
        key.sPortMask = SOutputMask{1, 2, 0, 0};
        key.index = card;
        keys.push_back(key);
    }
    return keys;
}

bool SameKeys(const std::vector<SRcvCardKey>& a, const std::vector<SRcvCardKey>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].sPortMask != b[i].sPortMask || a[i].index != b[i].index)
            return false;
    }
    return true;
}

TEST_F(SidePanelTest, PickedPatternsSendTheirNumberAndShowAgainAsRecorded)
{
    struct Row {
        QString entry;
        bool beacon;
        int pattern;       // sent
        int recorded;      // what the card's record then holds
        QString shown;     // after the next refresh
    };
    const Row rows[] = {
        {QStringLiteral("Identify"), true, 1, 1, QStringLiteral("Identify")},
        {QStringLiteral("Red"), false, 4, 4, QStringLiteral("Red")},
        {QStringLiteral("Red ramp"), false, 14, 15, QStringLiteral("Red ramp")},
        {QStringLiteral("Scrolling checkerboard"), false, 21, 22, QStringLiteral("Scrolling checkerboard")},
        {QStringLiteral("Cycle patterns"), false, 22, 13, QStringLiteral("Cycle patterns")},
        {QStringLiteral("None"), false, 0, 0, QStringLiteral("None")},
    };
    Select({0, 2});
    EXPECT_FALSE(Entries(DropDown(8)).contains(QStringLiteral("LDM coloring")));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry.toStdString());
        rcvOp.ClearCardCommands();
        ASSERT_TRUE(Pick(DropDown(8), r.entry));
        Settle();
        const std::vector<Command> commands = rcvOp.CardCommands();
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0].name, "SetBeaconEnable") << "the beacon first";
        EXPECT_EQ(commands[0].value, r.beacon ? 1.0 : 0.0);
        EXPECT_TRUE(SameKeys(commands[0].cards, PanelKeys({0, 2})));
        EXPECT_EQ(commands[1].name, "SetRcvTestMode");
        EXPECT_EQ(commands[1].value, r.pattern);
        EXPECT_FLOAT_EQ(float(commands[1].extra), 60.0f);
        EXPECT_TRUE(SameKeys(commands[1].cards, PanelKeys({0, 2})));
        SReceiverStatus card;
        ASSERT_TRUE(receivers.wall.Find(0, 2, card));
        EXPECT_EQ(card.eRcvTestMode, r.recorded);
        panel->RefreshWindow();
        EXPECT_EQ(DropDown(8)->FullText(), r.shown);
    }
    // Only another tool or a card records 14.
    EditCard(0, [](SReceiverStatus& s) {
        s.eRcvTestMode = enTest_LDM_Coloring;
        s.bBeaconEnable = false;
    });
    Select({0});
    EXPECT_EQ(DropDown(8)->FullText(), QStringLiteral("LDM coloring"));
    EXPECT_TRUE(rcvOp.CardCommands().size() == 2u) << "a refresh sends nothing";
}

TEST_F(SidePanelTest, CalibrationEntriesModesAndModuleCoefficients)
{
    EditCard(0, [](SReceiverStatus& s) { s.eRcvCaliMode = enRcvBrightCali; });
    EditCard(1, [](SReceiverStatus& s) { s.eRcvCaliMode = enRcvColorCabi; });
    Select({0, 1});
    EXPECT_TRUE(DropDown(9)->FullText().isEmpty()) << "modes 1 and 2";
    EXPECT_EQ(Entries(DropDown(9)).size(), 5);
    rcvOp.ClearCardCommands();
    ASSERT_TRUE(Pick(DropDown(9), QStringLiteral("Chroma(from module)")));
    Settle();
    std::vector<Command> commands = rcvOp.CardCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].name, "SetRcvCaliMode");
    EXPECT_EQ(commands[0].value, double(enModuleColorCali));
    EXPECT_EQ(commands[0].extra, 1.0) << "from the modules";
    EXPECT_TRUE(SameKeys(commands[0].cards, PanelKeys({0, 1})));
    panel->RefreshWindow();
    EXPECT_EQ(DropDown(9)->FullText(), QStringLiteral("Chroma(from module)"));

    // Without a valid module the module entries go; a recorded module mode
    // still shows its text.
    for (int card : {0, 1}) {
        EditCard(card, [](SReceiverStatus& s) {
            for (auto& module : s.moduleInfos)
                module.second.bValid = false;
        });
    }
    rcvOp.ClearCardCommands();
    Select({0, 1});
    EXPECT_EQ(Entries(DropDown(9)),
              (QStringList{QStringLiteral("Disable"), QStringLiteral("Brightness(from receiver)"),
                           QStringLiteral("Chroma(from receiver)")}));
    EXPECT_EQ(DropDown(9)->FullText(), QStringLiteral("Chroma(from module)"));
    ASSERT_TRUE(Pick(DropDown(9), QStringLiteral("Brightness(from receiver)")));
    Settle();
    commands = rcvOp.CardCommands();
    ASSERT_EQ(commands.size(), 1u) << "the refresh's own triggers send nothing";
    EXPECT_EQ(commands[0].value, double(enRcvBrightCali));
    EXPECT_EQ(commands[0].extra, 0.0);
}

// The brightness goes out on the pool: while a send is held (its cards
// still being read back) the window takes further changes, the last of
// which goes next (a slider drag sends its last value, not each step), and
// the pending flag stays up until 100 ms after the sending ends.
TEST_F(SidePanelTest, BrightnessChangesSendTheirRatioAndHoldThePendingFlag)
{
    EditCard(0, [](SReceiverStatus& s) { s.maxBrightness = 1200; });
    EditCard(1, [](SReceiverStatus& s) { s.maxBrightness = 800; });
    Select({0, 1});
    QDoubleSpinBox* box = Access::SpinBox(*panel, 16);
    ASSERT_EQ(box->maximum(), 1200.0);
    EXPECT_FALSE(panel->IsProgressRunning());
    rcvOp.ClearCardCommands();
    rcvOp.brightnessGate.Close();
    box->setValue(300);
    EXPECT_TRUE(Access::BrightnessPending(*panel));
    EXPECT_TRUE(panel->IsProgressRunning());
    QTimer* timer = Access::BrightnessTimer(*panel);
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    ASSERT_TRUE(WaitFor([&]() { return rcvOp.brightnessGate.Inside() == 1; })) << "the first change is on its way";
    const int left = timer->remainingTime();
    box->setValue(1200);
    Access::Slider(*panel)->setValue(600);
    EXPECT_LE(timer->remainingTime(), left) << "later changes do not put the clearing off";
    // The first send is held: its flag does not fall meanwhile.
    ASSERT_TRUE(WaitFor([&]() { return !timer->isActive(); }));
    EXPECT_TRUE(Access::BrightnessPending(*panel)) << "the flag fell while the brightness was being sent";
    rcvOp.brightnessGate.Open();
    ASSERT_TRUE(WaitFor([&]() { return rcvOp.CardCommands().size() == 2; }));
    ASSERT_TRUE(WaitFor([&]() { return !Access::BrightnessPending(*panel); }));
    const std::vector<Command> commands = rcvOp.CardCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_FLOAT_EQ(float(commands[0].value), 0.25f);
    EXPECT_FLOAT_EQ(float(commands[1].value), 0.5f) << "the slider moves the box; the last change goes";
    EXPECT_TRUE(SameKeys(commands[1].cards, PanelKeys({0, 1})));
    EXPECT_FALSE(panel->IsProgressRunning());
    EXPECT_EQ(box->value(), 600.0);

    // A maximum of 0 sends 0, never a NaN.
    EditCard(2, [](SReceiverStatus& s) { s.maxBrightness = 0; });
    Select({2});
    rcvOp.ClearCardCommands();
    Access::Slider(*panel)->setValue(5);
    box->setValue(7);
    Settle();
    for (const Command& c : rcvOp.CardCommands())
        EXPECT_EQ(c.value, 0.0);

    // No card chosen: a value set in the box sends nothing, and nothing
    // coming back overwrites it.
    Select({});
    rcvOp.ClearCardCommands();
    box->setRange(0, 11000);
    box->setValue(11000);
    Settle();
    EXPECT_TRUE(rcvOp.CardCommands().empty());
    EXPECT_EQ(box->value(), 11000.0);
}

// A brightness the cabinets do not confirm is told with how many did not
// and why, in one box however many sends fail before it is answered, and
// the box then shows the brightness the cards hold, not the value typed; a
// brightness the cards hold while cards beside them that took it too were
// put back, or could not be checked, is told as set, with those cards.
TEST_F(SidePanelTest, ABrightnessTheCabinetsDoNotConfirmIsTold)
{
    struct Row {
        // cards (filled by the fake), refused, unanswered, different, put
        // back, not put back, not checked
        SCardWriteFaults faults;
        int32_t result;
        const char* text;
    };
    const Row rows[] = {
        {{0, 0, 2, 0, 0, 0}, -1,
         "Failed to set the brightness.\n2 cabinets of 2 do not answer the read-back; what they hold is not known."},
        {{0, 0, 1, 1, 0, 0}, -1,
         "Failed to set the brightness.\n1 cabinet of 2 does not answer the read-back; what it holds is not known. "
         "1 cabinet of 2 read back something else, also after it was sent again."},
        {{0, 2, 0, 0, 0, 0}, -1, "Failed to set the brightness.\n2 cabinets of 2 refused it."},
        {{0, 0, 0, 0, 0, 1}, -1,
         "Failed to set the brightness.\n1 cabinet not chosen took it as well (the frames choosing the cabinets were "
         "lost) and could not be put back."},
        {{0, 0, 0, 0, 0, 0}, -1, "Failed to set the brightness.\nThe cabinets do not confirm it; they may keep what "
                                 "they had."},
        {{0, 0, 0, 0, 2, 0}, 0,
         "The brightness is set.\n2 cabinets not chosen took it as well (the frames choosing the cabinets were lost) "
         "and were put back."},
        {{0, 0, 0, 0, 1, 0, 1}, 0,
         "The brightness is set.\n1 cabinet not chosen took it as well (the frames choosing the cabinets were lost) "
         "and was put back. 1 cabinet beside the chosen ones could not be checked: it may hold the brightness "
         "sent."},
        {{0, 0, 0, 0, 0, 0, 2}, 0,
         "The brightness is set.\n2 cabinets beside the chosen ones could not be checked: they may hold the "
         "brightness sent."},
    };
    EditCard(0, [](SReceiverStatus& s) {
        s.maxBrightness = 1000;
        s.curBrightness = 0.6f;
    });
    EditCard(1, [](SReceiverStatus& s) {
        s.maxBrightness = 1000;
        s.curBrightness = 0.6f;
    });
    Select({0, 1});
    QDoubleSpinBox* box = Access::SpinBox(*panel, 16);
    ASSERT_EQ(box->value(), 600.0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        rcvOp.brightnessResult = r.result;
        rcvOp.SetWriteFaults(r.faults);
        rcvOp.ClearCardCommands();
        int boxes = 0;
        QString text;
        auto answered = ModalAnswer::Then([&](QDialog* d) {
            ++boxes;
            for (QLabel* label : d->findChildren<QLabel*>()) {
                if (!label->text().isEmpty())
                    text += (text.isEmpty() ? QString() : QStringLiteral("|")) + label->text();
            }
            d->accept();
        });
        rcvOp.brightnessGate.Close();
        box->setValue(300);
        ASSERT_TRUE(WaitFor([&]() { return rcvOp.brightnessGate.Inside() == 1; }));
        box->setValue(900);
        rcvOp.brightnessGate.Open();
        ASSERT_TRUE(WaitFor([&]() { return answered->answered; }));
        Settle();
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(text, QStringLiteral("Brightness|") + QString::fromUtf8(r.text));
        EXPECT_EQ(rcvOp.CardCommands().size(), 2u) << "the first change and the last";
        const double shown = r.result < 0 ? 600.0 : 900.0;
        EXPECT_EQ(box->value(), shown) << "the box shows the brightness the cards hold";
        EXPECT_EQ(Access::Slider(*panel)->value(), int(shown));
        EditCard(0, [](SReceiverStatus& s) { s.curBrightness = 0.6f; });
        EditCard(1, [](SReceiverStatus& s) { s.curBrightness = 0.6f; });
        Select({0, 1});
    }
    rcvOp.brightnessResult = 0;
    rcvOp.SetWriteFaults({});
}

// A typed brightness goes once, when it is entered (Return or leaving the
// box), not at each keystroke; a slider drag sends the value it is let go
// at, once.
TEST_F(SidePanelTest, ABrightnessGoesWhenItIsEnteredOrTheSliderLetGo)
{
    EditCard(0, [](SReceiverStatus& s) {
        s.maxBrightness = 1000;
        s.curBrightness = 0.6f;
    });
    Select({0});
    panel->show();
    QDoubleSpinBox* box = Access::SpinBox(*panel, 16);
    rcvOp.ClearCardCommands();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("450"));
    Settle();
    EXPECT_TRUE(rcvOp.CardCommands().empty()) << "a keystroke sent a brightness";
    QTest::keyClick(box, Qt::Key_Return);
    Settle();
    std::vector<Command> commands = rcvOp.CardCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(float(commands[0].value), 0.45f);

    rcvOp.ClearCardCommands();
    CCustomSlider* slider = Access::Slider(*panel);
    slider->setSliderDown(true);
    for (int value : {500, 550, 600, 650, 700})
        slider->setSliderPosition(value);
    Settle();
    EXPECT_TRUE(rcvOp.CardCommands().empty()) << "a step of a drag was sent";
    EXPECT_EQ(box->value(), 700.0) << "the box follows the drag";
    slider->setSliderDown(false);
    Settle();
    commands = rcvOp.CardCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(float(commands[0].value), 0.7f);
}

// After a set whose read-back went unanswered the cards' brightness is not
// known: the panel shows "--", sends nothing from it, and reads the
// brightness back every two seconds (bounded) until the card answers; the
// card chosen again is read back too.
TEST_F(SidePanelTest, ABrightnessNotKnownIsShownSoAndReadBackWhenTheCardAnswers)
{
    EditCard(0, [](SReceiverStatus& s) {
        s.maxBrightness = 1000;
        s.curBrightness = 1.0f;
    });
    Select({0});
    QDoubleSpinBox* box = Access::SpinBox(*panel, 16);
    QTimer* reads = panel->findChild<QTimer*>(QStringLiteral("BrightnessReadBackTimer"));
    ASSERT_NE(reads, nullptr);
    rcvOp.brightnessResult = -1;
    rcvOp.brightnessLeftUnknown = true;
    rcvOp.SetWriteFaults({0, 0, 1, 0, 0, 0});
    auto answered = ModalAnswer::Then([](QDialog* d) { d->accept(); });
    box->setValue(500);
    ASSERT_TRUE(WaitFor([&]() { return answered->answered; }));
    Settle();
    EXPECT_EQ(box->text(), QStringLiteral("--")) << "a brightness no card confirmed is shown as not known";
    EXPECT_EQ(Access::Slider(*panel)->value(), 0);
    ASSERT_TRUE(reads->isActive());
    EXPECT_EQ(reads->interval(), 2000);
    rcvOp.brightnessResult = 0;
    rcvOp.brightnessLeftUnknown = false;
    rcvOp.SetWriteFaults({});

    // The card still silent: read, still not known.
    rcvOp.ClearCardCommands();
    Access::ReadBackTick(*panel);
    Settle();
    EXPECT_EQ(rcvOp.readBacks.load(), 1);
    EXPECT_EQ(box->text(), QStringLiteral("--"));
    EXPECT_TRUE(rcvOp.CardCommands().size() == 1u) << "only the read-back went out";
    // It answers again: the box shows what it holds, and the reads stop.
    rcvOp.readBackAnswers = true;
    rcvOp.readBackRatio = 0.5f;
    Access::ReadBackTick(*panel);
    Settle();
    EXPECT_EQ(box->value(), 500.0);
    EXPECT_FALSE(reads->isActive());

    // Another card left not known, then chosen again after another: read
    // back at once on the next tick, the reads left counted anew.
    EditCard(1, [](SReceiverStatus& s) {
        s.maxBrightness = 1000;
        s.curBrightness = std::numeric_limits<float>::quiet_NaN();
    });
    rcvOp.readBackAnswers = false;
    Select({1});
    EXPECT_EQ(box->text(), QStringLiteral("--"));
    EXPECT_TRUE(reads->isActive());
    Select({0});
    EXPECT_FALSE(reads->isActive());
    Select({1});
    ASSERT_TRUE(reads->isActive());
    rcvOp.readBackAnswers = true;
    rcvOp.readBackRatio = 0.25f;
    Access::ReadBackTick(*panel);
    Settle();
    EXPECT_EQ(box->value(), 250.0);
    // Bounded: thirty reads of a card that never answers, then none.
    EditCard(1, [](SReceiverStatus& s) { s.curBrightness = std::numeric_limits<float>::quiet_NaN(); });
    rcvOp.readBackAnswers = false;
    Select({2});
    Select({1});
    const int before = rcvOp.readBacks.load();
    for (int tick = 0; tick < 40; ++tick) {
        Access::ReadBackTick(*panel);
        Settle();
    }
    EXPECT_EQ(rcvOp.readBacks.load() - before, 30);
    EXPECT_FALSE(reads->isActive());
}

// A test pattern or calibration mode the cards do not confirm is told with
// its reasons, and the panel shows what the cards hold, not the pick.
TEST_F(SidePanelTest, ASettingTheCabinetsDoNotConfirmIsToldAndNotShown)
{
    EditCard(0, [](SReceiverStatus& s) { s.eRcvTestMode = enTest_Green; });
    Select({0});
    ASSERT_EQ(DropDown(8)->FullText(), QStringLiteral("Green"));
    rcvOp.settingResult = -1;
    rcvOp.SetWriteFaults({0, 0, 1, 0, 0, 0});
    QString text;
    auto answered = ModalAnswer::Then([&](QDialog* d) {
        for (QLabel* label : d->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                text += (text.isEmpty() ? QString() : QStringLiteral("|")) + label->text();
        }
        d->accept();
    });
    ASSERT_TRUE(Pick(DropDown(8), QStringLiteral("Red")));
    ASSERT_TRUE(WaitFor([&]() { return answered->answered; }));
    Settle();
    EXPECT_EQ(text, QStringLiteral("Test pattern|Failed to set the test pattern.\n1 cabinet of 1 does not answer the "
                                   "read-back; what it holds is not known."));
    EXPECT_EQ(DropDown(8)->FullText(), QStringLiteral("Green")) << "the panel shows a pattern the card does not hold";

    text.clear();
    auto again = ModalAnswer::Then([&](QDialog* d) {
        for (QLabel* label : d->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                text += (text.isEmpty() ? QString() : QStringLiteral("|")) + label->text();
        }
        d->accept();
    });
    rcvOp.SetWriteFaults({0, 1, 0, 0, 0, 0});
    ASSERT_TRUE(Pick(DropDown(9), QStringLiteral("Chroma(from receiver)")));
    ASSERT_TRUE(WaitFor([&]() { return again->answered; }));
    Settle();
    EXPECT_EQ(text, QStringLiteral("Calibration mode|Failed to set the calibration mode.\n1 cabinet of 1 refused it."));
    EXPECT_EQ(DropDown(9)->FullText(), QStringLiteral("Disable"));
    rcvOp.settingResult = 0;
    rcvOp.SetWriteFaults({});
}

TEST_F(SidePanelTest, AFrameRateChangeResendsThePatternOnShow)
{
    struct Row {
        ERcvTestMode recorded;
        bool beacon;
        int pattern;
    };
    const Row rows[] = {
        {enTest_Identify, true, 1},
        {enTest_Green, false, 5},
        {enTest_Red_Ramp, false, 14},
        {enTest_Cycle_patterns, false, 22},
    };
    double rate = 90.0;
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.recorded));
        rate += 10.0;
        EditCard(0, [&](SReceiverStatus& s) { s.eRcvTestMode = r.recorded; });
        Select({0, 1});
        rcvOp.ClearCardCommands();
        Access::SpinBox(*panel, 17)->setValue(rate);
        EXPECT_TRUE(Access::FrameRatePending(*panel));
        Settle();
        const std::vector<Command> commands = rcvOp.CardCommands();
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0].value, r.beacon ? 1.0 : 0.0);
        EXPECT_EQ(commands[1].value, r.pattern);
        EXPECT_FLOAT_EQ(float(commands[1].extra), float(rate));
        ASSERT_TRUE(WaitFor([&]() { return !Access::FrameRatePending(*panel); }));
    }
}

} // namespace
} // namespace tqtest
