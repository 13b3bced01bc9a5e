// The gamut dialog asked to read the cabinets when it shows, as the tools
// entry asks it: it shows at once with no value and Write off while the
// read runs (its overlay telling what it does), a close then waits for the
// read and is done when it ends; the values read are shown once it has
// ended, or, when cards did not answer, no value and a box that says how
// many; a show not asked to read shows what the model holds, reading
// nothing.
#include "GamutDialogFixture.h"

#include "TQModuleDialog/RWChromaDataDialog.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include "TQCustomControl/MainOperationProgressBar.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

namespace tqtest {
namespace {

class GamutOpeningReadTest : public GamutDialogTest {
protected:
    void SetUp() override
    {
        GamutDialogTest::SetUp();
        QList<SReceiverStatus> cards = Cards(2, 1);
        for (SReceiverStatus& card : cards)
            card.moduleInfos[0].origin.rx = 0.64f;
        UseCards(cards);
    }
};

TEST_F(GamutOpeningReadTest, TheValuesShowOnceTheReadOfTheShowHasEnded)
{
    CRWChromaDataDialog& dialog = Make();
    rcvop.gamutGate.Close();
    dialog.ReadOnShow();
    dialog.show();
    ProcessEvents();
    ASSERT_TRUE(WaitFor([&]() { return rcvop.gamutGate.Inside() == 1; }));
    EXPECT_TRUE(dialog.IsOpeningRead());
    EXPECT_EQ(Cell(CRWChromaDataDialog::enTableOrigin, 0, 2), QStringLiteral("--"));
    EXPECT_FALSE(Enabled(CRWChromaDataDialog::enBtnWrite));
    // A file imported during the read would be overwritten by its end.
    EXPECT_FALSE(Enabled(CRWChromaDataDialog::enBtnImport));
    EXPECT_EQ(dialog.Progress()->TipText(), CRWChromaDataDialog::ReadingText());
    rcvop.gamutGate.Open();
    ASSERT_TRUE(WaitFor([&]() { return !dialog.IsOpeningRead(); }));
    EXPECT_TRUE(Enabled(CRWChromaDataDialog::enBtnImport));
    EXPECT_EQ(Cell(CRWChromaDataDialog::enTableOrigin, 0, 2), QStringLiteral("0.6400"));
    EXPECT_NE(dialog.Progress()->TipText(), CRWChromaDataDialog::ReadingText());
    EXPECT_EQ(rcvop.gamutDetections(), 1);

    // Shown again without being asked: the model's values, nothing read.
    dialog.close();
    dialog.show();
    ProcessEvents();
    EXPECT_FALSE(dialog.IsOpeningRead());
    EXPECT_EQ(Cell(CRWChromaDataDialog::enTableOrigin, 0, 2), QStringLiteral("0.6400"));
    EXPECT_EQ(rcvop.gamutDetections(), 1);
}

TEST_F(GamutOpeningReadTest, ACloseDuringTheReadIsDoneWhenItEnds)
{
    CRWChromaDataDialog& dialog = Make();
    rcvop.gamutGate.Close();
    dialog.ReadOnShow();
    dialog.show();
    ProcessEvents();
    ASSERT_TRUE(WaitFor([&]() { return rcvop.gamutGate.Inside() == 1; }));
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    rcvop.gamutGate.Open();
    EXPECT_TRUE(WaitFor([&]() { return !dialog.isVisible(); }));
    EXPECT_FALSE(dialog.IsOpeningRead());
}

TEST_F(GamutOpeningReadTest, AReadCardsDidNotAnswerShowsNoValueAndSaysSo)
{
    CRWChromaDataDialog& dialog = Make();
    rcvop.gamutReadUnanswered = 1;
    auto box = std::make_shared<QStringList>();
    ModalAnswer::Then([box](QDialog* d) {
        for (QLabel* label : d->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                *box << label->text();
        }
        d->reject();
    });
    dialog.ReadOnShow();
    dialog.show();
    ASSERT_TRUE(WaitFor([&]() { return !dialog.IsOpeningRead() && !box->isEmpty(); }));
    EXPECT_TRUE(box->contains(QStringLiteral(
        "Failed to read gamut data from cabinet.\n1 cabinet of 2 does not answer the gamut read. No values are shown.")))
        << box->join('|').toStdString();
    EXPECT_EQ(Cell(CRWChromaDataDialog::enTableOrigin, 0, 2), QStringLiteral("--"));
    EXPECT_FALSE(Enabled(CRWChromaDataDialog::enBtnWrite));
}

} // namespace
} // namespace tqtest
