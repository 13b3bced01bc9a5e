// Protects the meter measurement of the gamut tables: the test colours the
// meter asks for become test patterns on the selected cards (beacon off
// first, 60 frames per second), a completed measurement replaces the
// twelve values of the table that asked and nothing else, a cancelled or
// failed one changes no table, and every end restores the cards' saved
// test mode with the beacon off. Our meter library, with no meter here,
// tells the operator so and gives no result; its interface keeps its slot
// order.
#include "FakeMeasureDlg.h"
#include "GamutDialogFixture.h"

#include "support/InterfaceSlot.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include "TQCustomControl/PureImageBtn.h"

#include <QLabel>
#include <QPushButton>

namespace {

using tqtest::GamutDialogTest;
using tqtest::ProcessEvents;
using tqtest::SMeasureScript;

constexpr int kMeasureOrigin = CRWChromaDataDialog::enTableOrigin;
constexpr int kMeasureTarget = CRWChromaDataDialog::enTableTarget;

// A measured gamut unlike the default in every field.
SPColorGamutInfo MeasuredGamut()
{
    SPColorGamutInfo g;
    g.rb = 250.0f, g.rx = 0.68f, g.ry = 0.31f;
    g.gb = 590.0f, g.gx = 0.19f, g.gy = 0.7f;
    g.bb = 60.0f, g.bx = 0.14f, g.by = 0.05f;
    g.wb = 900.0f, g.wx = 0.31f, g.wy = 0.33f;
    return g;
}

// The beacon and test-mode commands, in order, as "beacon 0" and "mode 4 60".
QStringList CardSettings(tqtest::CFakeRcvOpControl& rcvop)
{
    QStringList out;
    for (const auto& command : rcvop.CardCommands()) {
        if (command.name == "SetBeaconEnable")
            out << QStringLiteral("beacon %1").arg(command.value);
        else if (command.name == "SetRcvTestMode")
            out << QStringLiteral("mode %1 %2").arg(command.value).arg(command.extra);
    }
    return out;
}

// Each test colour shows its pattern after the beacon went off; the end
// restores the test mode the cards shared.
TEST_F(GamutDialogTest, TestColoursBecomePatternsAndTheEndRestoresTheSavedMode)
{
    QList<SReceiverStatus> cards = Cards(2, 1);
    for (SReceiverStatus& s : cards)
        s.eRcvTestMode = enTest_Blue;
    UseCards(cards);
    CRWChromaDataDialog& dialog = Shown();
    EXPECT_EQ(dialog.SavedTestMode(), int(enTest_Blue));

    SMeasureScript script;
    script.colours = {QColor(255, 0, 0),   QColor(255, 255, 0), QColor(0, 255, 0),   QColor(0, 255, 255),
                      QColor(0, 0, 255),   QColor(255, 255, 255), QColor(0, 0, 0),   QColor(128, 128, 128)};
    script.complete = false;
    tqtest::ScopedFakeMeter meter(script);
    rcvop.ClearCardCommands();
    dialog.Table(kMeasureOrigin)->MeasureButton()->click();
    EXPECT_EQ(CardSettings(rcvop),
              (QStringList{"beacon 0", "mode 4 60", "beacon 0", "mode 4 60", "beacon 0", "mode 5 60", "beacon 0",
                           "mode 5 60", "beacon 0", "mode 6 60", "beacon 0", "mode 3 60", "beacon 0", "mode 0 60",
                           "beacon 0", "mode 0 60", "beacon 0", "mode 6 60"}));
    for (const auto& call : rcvop.CardCommandsNamed("SetRcvTestMode"))
        EXPECT_EQ(call.cards, KeysOf(cards));
    EXPECT_EQ(script.option1, 5);
    EXPECT_EQ(script.option2, 0);
    EXPECT_EQ(script.calls.value(0), QStringLiteral("ConnectCloseSignal 1MeasureDlgClose()"));
    EXPECT_EQ(script.calls.value(1), QStringLiteral("ConnectColorSignal 1SendTestMode(QColor)"));
    EXPECT_EQ(script.destroyed, 1);
    EXPECT_FALSE(dialog.Table(kMeasureOrigin)->IsMeasuring());
}

// Cards whose test modes differed are left with none after a measurement.
TEST_F(GamutDialogTest, CardsWithDifferentTestModesAreLeftWithNone)
{
    QList<SReceiverStatus> cards = Cards(2, 0);
    cards[0].eRcvTestMode = enTest_Red;
    cards[1].eRcvTestMode = enTest_Green;
    UseCards(cards);
    CRWChromaDataDialog& dialog = Shown();
    SMeasureScript script;
    script.complete = false;
    tqtest::ScopedFakeMeter meter(script);
    rcvop.ClearCardCommands();
    dialog.Table(kMeasureTarget)->MeasureButton()->click();
    EXPECT_EQ(CardSettings(rcvop), (QStringList{"beacon 0", "mode 0 60"}));
}

// A completed measurement from the target table replaces its twelve values
// and none of the origin's, and offers Write; the origin table's own
// measurement then fills the origin.
TEST_F(GamutDialogTest, ACompletedMeasurementReplacesOnlyTheAskingTable)
{
    UseCards(Cards(1, 2));
    CRWChromaDataDialog& dialog = Shown();
    const QStringList originBefore = Cells(kMeasureOrigin);
    ASSERT_FALSE(Enabled(CRWChromaDataDialog::enBtnWrite));
    SMeasureScript script;
    script.colours = {QColor(255, 0, 0)};
    script.result = MeasuredGamut();
    tqtest::ScopedFakeMeter meter(script);
    dialog.Table(kMeasureTarget)->MeasureButton()->click();
    EXPECT_EQ(Cells(kMeasureTarget), (QStringList{"250.000", "0.6800", "0.3100", "590.000", "0.1900", "0.7000",
                                                  "60.000", "0.1400", "0.0500", "900.000", "0.3100", "0.3300"}));
    EXPECT_EQ(Cells(kMeasureOrigin), originBefore);
    EXPECT_TRUE(Enabled(CRWChromaDataDialog::enBtnWrite));
    EXPECT_TRUE(dialog.TargetRead() == SPColorGamutInfo());
    EXPECT_FALSE(dialog.Table(kMeasureTarget)->IsMeasuring());

    dialog.Table(kMeasureOrigin)->MeasureButton()->click();
    EXPECT_EQ(Cell(kMeasureOrigin, 3, 1), QStringLiteral("900.000"));
    EXPECT_EQ(script.made, 2);
    EXPECT_EQ(script.destroyed, 2);
}

// No result: cancelled, or completed with a refused result, or no dialog
// made at all. The tables stay; the table can measure again.
TEST_F(GamutDialogTest, AMeasurementWithoutAResultChangesNoTable)
{
    UseCards(Cards(1, 0));
    CRWChromaDataDialog& dialog = Shown();
    const QStringList origin = Cells(kMeasureOrigin);
    const QStringList target = Cells(kMeasureTarget);
    struct Case {
        const char* name;
        bool complete;
        int resultCode;
        bool makeNone;
    } cases[] = {{"cancelled", false, 0, false}, {"refused result", true, 5, false}, {"no dialog", true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SMeasureScript script;
        script.complete = c.complete;
        script.resultCode = c.resultCode;
        script.makeNone = c.makeNone;
        script.result = MeasuredGamut();
        tqtest::ScopedFakeMeter meter(script);
        dialog.Table(kMeasureOrigin)->MeasureButton()->click();
        EXPECT_EQ(Cells(kMeasureOrigin), origin);
        EXPECT_EQ(Cells(kMeasureTarget), target);
        EXPECT_FALSE(dialog.Table(kMeasureOrigin)->IsMeasuring());
        EXPECT_FALSE(Enabled(CRWChromaDataDialog::enBtnWrite));
        EXPECT_EQ(script.destroyed, script.made);
    }
}

// Our meter library on a system without a meter: its dialog says so, the
// measurement ends without a result and the cards are restored.
TEST_F(GamutDialogTest, OurMeterReportsNoColorimeterAndGivesNoResult)
{
    UseCards(Cards(1, 0));
    CRWChromaDataDialog& dialog = Shown();
    const QStringList origin = Cells(kMeasureOrigin);
    auto texts = std::make_shared<QStringList>();
    tqtest::ModalAnswer::Then([texts](QDialog* meter) {
        for (QLabel* label : meter->findChildren<QLabel*>())
            *texts << label->text();
        tqtest::FindButton(meter, QStringLiteral("OK"))->click();
    });
    rcvop.ClearCardCommands();
    dialog.Table(kMeasureOrigin)->MeasureButton()->click();
    EXPECT_TRUE(texts->contains(QStringLiteral("Failed to connect a colorimeter."))) << texts->join('|').toStdString();
    EXPECT_EQ(Cells(kMeasureOrigin), origin);
    EXPECT_FALSE(dialog.Table(kMeasureOrigin)->IsMeasuring());
    EXPECT_EQ(CardSettings(rcvop), (QStringList{"beacon 0", "mode 0 60"}));

    IChromameterDlg* meter = nullptr;
    CreateMeasureDlg(&meter, nullptr);
    ASSERT_NE(meter, nullptr);
    tqtest::ModalAnswer::Then([](QDialog* d) { d->reject(); });
    meter->Exec();
    EXPECT_NE(meter->GetState(), int(IChromameterDlg::enStateCompleted));
    SPColorGamutInfo out;
    out.rx = 0.25f;
    EXPECT_NE(meter->GetResult(&out), 0);
    EXPECT_FLOAT_EQ(out.rx, 0.25f);
    delete meter;
}

// The meter interface's slots in the order the callers rely on.
TEST(ChromameterInterface, KeepsItsSlotOrder)
{
    using tqtest::Slot;
    // The virtual destructor takes the first two.
    EXPECT_EQ(Slot(&IChromameterDlg::SetLanguage), 2);
    EXPECT_EQ(Slot(&IChromameterDlg::SetOption2), 3);
    EXPECT_EQ(Slot(&IChromameterDlg::GetMeasureCount), 4);
    EXPECT_EQ(Slot(&IChromameterDlg::GetState), 5);
    EXPECT_EQ(Slot(&IChromameterDlg::SetOption1), 6);
    EXPECT_EQ(Slot(&IChromameterDlg::Exec), 7);
    EXPECT_EQ(Slot(&IChromameterDlg::GetResult), 8);
    EXPECT_EQ(Slot(&IChromameterDlg::ConnectColorSignal), 9);
    EXPECT_EQ(Slot(&IChromameterDlg::ConnectStateSignal), 10);
    EXPECT_EQ(Slot(&IChromameterDlg::ConnectCloseSignal), 11);
}

} // namespace
