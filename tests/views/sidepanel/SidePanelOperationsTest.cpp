// Protects the side panel's long operations and cabinet choices: the
// firmware update's refusals (the check's three codes after only the
// pre-upgrade pack, a missing file, a file of another length, an expected
// length beyond any flash; their cause on the first line, a reason on a
// second), its
// success (the end of the operation, the refreshed panel, then the
// message, in this order), failed cards counted by their reason, cards of
// an update or a configuration that stopped answering and are no longer
// listed (a message that counts them); the poll until the control reports
// the end, then one detection;
// the cabinet type and pack menus and the working record; the serial-number
// write with its read-back; Configure with the check box's state, and
// refused before it starts when the parameter package does not load.
#include "SidePanelFixture.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace tqtest {
namespace {

using Access = SidePanelTestAccess;

// The texts a message box shows, joined.
QString PanelMessageText(QDialog* dialog)
{
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QLatin1Char('|'));
}

std::vector<std::string> CommandNames(const CFakeRcvOpControl& op)
{
    std::vector<std::string> names;
    for (const CFakeRcvOpControl::SCardCommand& c : op.CardCommands())
        names.push_back(c.name);
    return names;
}

class SidePanelUpdate : public SidePanelTest {
protected:
    // A firmware file of `length` bytes, the path the control answers.
    void FirmwareFile(int length)
    {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("card.rbf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(length, '\x5A'));
        rcvOp.SetFirmwarePath(path.toStdString());
    }
    // Clicks Update firmware and answers the message box it ends with;
    // the text shown.
    QString UpdateRefused()
    {
        QString text;
        auto answered = ModalAnswer::Then([&text](QDialog* d) {
            text = PanelMessageText(d);
            d->accept();
        });
        Button(11)->click();
        EXPECT_TRUE(WaitFor([&]() { return answered->answered; }));
        Settle();
        return text;
    }
    QTemporaryDir folder;
};

TEST_F(SidePanelUpdate, RefusalsShowTheirTextAndStartNothing)
{
    Select({0, 1});
    const std::pair<int32_t, QString> checks[] = {
        {2, QStringLiteral("An unconnected cabinet exists.")},
        {3, QStringLiteral("Simultaneously upgrading different types of receiver cards is not supported.")},
        {4, QStringLiteral("High cable error rate. The firmware can't be updated, so please reset.")},
    };
    for (const auto& [check, text] : checks) {
        SCOPED_TRACE(check);
        rcvOp.ClearCardCommands();
        rcvOp.checkResult = check;
        EXPECT_TRUE(UpdateRefused().contains(text));
        EXPECT_EQ(CommandNames(rcvOp),
                  (std::vector<std::string>{"InitRcvProgress", "SendRcvPreUpgradePack", "CheckRcvUpgrade"}));
        EXPECT_FALSE(panel->GetUpgradeStatus());
        EXPECT_TRUE(Button(11)->isEnabled()) << "usable again at once";
    }
    rcvOp.checkResult = 0;
    rcvOp.checkSize = 1024;
    struct Row {
        const char* what;
        int fileLength;  // -1: no path
        uint32_t expected;
        QString text;
    };
    const Row rows[] = {
        {"no firmware for the cards' type", -1, 1024,
         QStringLiteral("The cabinet pack holds no firmware for receiving cards of type")},
        {"one byte longer", 1025, 1024, QStringLiteral("Invalid firmware file.")},
        {"one byte shorter", 1023, 1024, QStringLiteral("Invalid firmware file.")},
        {"an expected length beyond any flash", 16, 0xFFFFFFF0u, QStringLiteral("Invalid firmware file.")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        rcvOp.ClearCardCommands();
        rcvOp.checkSize = r.expected;
        if (r.fileLength < 0)
            rcvOp.SetFirmwarePath(std::string());
        else
            FirmwareFile(r.fileLength);
        EXPECT_TRUE(UpdateRefused().contains(r.text));
        const std::vector<std::string> names = CommandNames(rcvOp);
        EXPECT_EQ(std::count(names.begin(), names.end(), "StartRcvUpgrade"), 0);
        EXPECT_FALSE(panel->IsProgressRunning());
    }
    // The pre-upgrade pack went to every card of the processor's link.
    const auto commands = rcvOp.CardCommands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[1].name, "SendRcvPreUpgradePack");
    EXPECT_EQ(commands[1].extra, 0xFFFF);
}

TEST_F(SidePanelUpdate, RefusalsTellTheirReasonOnASecondLine)
{
    Select({0, 1});
    receivers.SetTypeName(33, QStringLiteral("T-33"));
    const QString missing = folder.filePath(QStringLiteral("gone.rbf"));
    const QString unconnected = QStringLiteral("An unconnected cabinet exists.");
    const QString noFile = QStringLiteral("The firmware file is missing.");
    struct Row {
        const char* what;
        int32_t check;
        bool namesCard;           // the control names port 0, card 2
        bool typeHasFirmware;     // the working type names a file for type 33
        int secondType;           // the second card's type
        QString text;             // the whole text, lines joined by '\n'
        bool pathGiven = true;    // the control answers a path for the file it names
    };
    const Row rows[] = {
        {"a card named", 2, true, true, 33,
         unconnected + QStringLiteral("\nThe cabinet at port 1, string position 3 does not answer.")},
        {"no card named", 2, false, true, 33, unconnected},
        {"cable errors", 4, false, true, 33,
         QStringLiteral("High cable error rate. The firmware can't be updated, so please reset.\n"
                        "Reset the receiving cards' error counters with the reset icon beside "
                        "\"Error/Total packets\" in the card list, then update again.")},
        {"no firmware for the type", 0, false, false, 33,
         QStringLiteral("The cabinet pack holds no firmware for receiving cards of type T-33 (33).")},
        {"the file named is missing", 0, false, true, 33,
         QStringLiteral("The firmware file %1 is missing.").arg(QDir::toNativeSeparators(missing))},
        {"cards of two types", 0, false, true, 34,
         QStringLiteral("Simultaneously upgrading different types of receiver cards is not supported.\n"
                        "The selected receiving cards are of the types T-33 (33), Unknown (34).")},
        {"no file path", 0, false, true, 33, noFile, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        rcvOp.ClearCardCommands();
        rcvOp.checkResult = r.check;
        rcvOp.checkSize = 1024;
        rcvOp.SetUnconnectedCard(r.namesCard ? std::optional<SRcvCardKey>(PanelKey(2)) : std::nullopt);
        QList<SCabinetParam> types;
        SCabinetParam type;
        type.paramID = kPanelType;
        type.packID = Pack(0);
        type.companyName = "Maker Ten";
        type.paramName = "P2.6";
        type.bFirstUse = true;
        if (r.typeHasFirmware)
            type.fpgaFiles[33] = "fw/card.rbf";
        types.append(type);
        library.SetTypes(types);
        EditCard(1, [&](SReceiverStatus& card) { card.type = r.secondType; });
        rcvOp.SetFirmwarePath(r.pathGiven && r.typeHasFirmware && r.secondType == 33 ? missing.toStdString()
                                                                                      : std::string());
        // The box's title, then its text.
        EXPECT_EQ(UpdateRefused().toStdString(), "Update firmware|" + r.text.toStdString());
        const std::vector<std::string> names = CommandNames(rcvOp);
        EXPECT_EQ(std::count(names.begin(), names.end(), "StartRcvUpgrade"), 0);
    }
}

// The cards an operation was started on: cards 0 and 1 failed, 2 and 3
// well; the detection after the end no longer finds `gone` of the failed
// ones (from the last).
class SidePanelLostCards : public SidePanelUpdate {
protected:
    void Results(int gone)
    {
        for (int card = 0; card < 4; ++card)
            rcvOp.SetProgress(PanelKey(card), 1.0f, card < 2 ? -1 : 0);
        QList<SReceiverStatus> listed;
        for (const SReceiverStatus& card : receivers.wall.Cards()) {
            if (card.index >= 2 - gone && card.index < 2)
                continue;
            listed.append(card);
        }
        receivers.wall.SetCards(listed);
    }
};

// A configuration's box counts the failed cards by their fault, and tells
// the cards gone from the list that stopped answering as before.
TEST_F(SidePanelLostCards, CardsThatStoppedAnsweringAreCountedWhenTheirRowsAreGone)
{
    using I = IRcvOperationControl;
    struct Row {
        bool upgrade;
        int gone;
        int32_t faults[2];  // of the two failed cards (the configuration's)
        QString text;  // empty: no message
    };
    const Row rows[] = {
        {true, 2, {0, 0}, QStringLiteral("2 receiving cards of 4 were not updated because they stopped answering.")},
        {true, 1, {0, 0},
         QStringLiteral("2 receiving cards of 4 were not updated.\nNot answering since the image went out: 2.")},
        {true, 0, {0, 0},
         QStringLiteral("2 receiving cards of 4 were not updated.\nNot answering since the image went out: 2.")},
        {false, 2, {I::enCardUnanswered, I::enCardUnanswered},
         QStringLiteral("2 receiving cards of 4 are not known to be configured: they stopped answering.")},
        {false, 1, {I::enCardUnanswered, I::enCardUnanswered},
         QStringLiteral("2 receiving cards of 4 were not configured.\nNot answering: 2.")},
        {false, 0, {I::enCardHalfWritten, I::enCardHalfWritten},
         QStringLiteral("2 receiving cards of 4 were not configured.\nHalf-written: 2; configure them again to repair them.")},
        {false, 0, {I::enCardRefused, I::enCardReadBackDifferent},
         QStringLiteral("2 receiving cards of 4 were not configured.\nWrites refused: 1. Read back different: 1.")},
        {false, 0, {I::enCardRefused, I::enCardHalfWritten},
         QStringLiteral("2 receiving cards of 4 were not configured.\nWrites refused: 1. Half-written: 1; configure it "
                        "again to repair it.")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.upgrade ? "update, " : "configuration, ") + std::to_string(r.gone) + " gone, " +
                     std::to_string(r.faults[0]) + " " + std::to_string(r.faults[1]));
        MakeWall();
        Select({0, 1, 2, 3});
        rcvOp.ClearProgress();
        for (int card = 0; card < 2; ++card)
            rcvOp.SetConfigCardFault(PanelKey(card), r.faults[card]);
        rcvOp.checkResult = 0;
        rcvOp.checkSize = 64;
        FirmwareFile(64);
        QSignalSpy finished(panel.get(), &CTQSidePanelView::ProgressFinished);
        Button(r.upgrade ? 11 : 12)->click();
        ASSERT_TRUE(WaitFor([&]() { return Access::ProgressTimer(*panel)->isActive(); }));
        Results(r.gone);
        std::shared_ptr<ModalAnswerState> answered;
        QString text;
        if (!r.text.isEmpty()) {
            answered = ModalAnswer::Then([&text](QDialog* d) {
                text = PanelMessageText(d);
                d->accept();
            });
        }
        Access::Tick(*panel);
        ASSERT_TRUE(WaitFor([&]() { return finished.count() == 1; }));
        if (answered) {
            ASSERT_TRUE(WaitFor([&]() { return answered->answered; }));
        }
        Settle();
        // Without a text no message box opened (the watchdog would fail the test).
        const QString title = r.upgrade ? QStringLiteral("Update firmware|") : QStringLiteral("Configure|");
        EXPECT_EQ(text.toStdString(), r.text.isEmpty() ? std::string() : (title + r.text).toStdString());
        EXPECT_FALSE(panel->IsProgressRunning());
    }
}

TEST_F(SidePanelUpdate, SuccessEndsTheOperationRefreshesThenTellsTheOperator)
{
    Select({0, 1, 2, 3});
    rcvOp.checkSize = 4096;
    FirmwareFile(4096);
    for (int card = 0; card < 4; ++card)
        rcvOp.SetProgress(PanelKey(card), 0.0f, 0);
    rcvOp.operationFinished = false;
    QSignalSpy begun(panel.get(), &CTQSidePanelView::ProgressBegin);
    std::vector<std::string> order;
    QObject::connect(panel.get(), &CTQSidePanelView::ProgressFinished, panel.get(), [&]() { order.push_back("finished"); });

    Button(11)->click();
    EXPECT_TRUE(panel->IsProgressRunning());
    QTimer* timer = Access::ProgressTimer(*panel);
    // The begin reaches the panel queued from the pool.
    ASSERT_TRUE(WaitFor([&]() { return timer->isActive(); }));
    EXPECT_EQ(begun.count(), 1);
    const auto started = rcvOp.CardCommands();
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back().name, "StartRcvUpgrade");
    EXPECT_EQ(started.back().value, 4096.0);
    EXPECT_EQ(started.back().text, std::string(4096, '\x5A'));
    EXPECT_EQ(rcvOp.CardCommands()[3].value, double(kPanelType)) << "the firmware of the working type";
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_FALSE(DropDown(8)->isEnabled()) << "every control off while it runs";

    // The ticks poll until the control reports the end.
    ControlCallLog::Clear();
    for (int tick = 0; tick < 3; ++tick)
        Access::Tick(*panel);
    EXPECT_EQ(size_t(ControlCallLog::CountOf("RcvOp.UpdateUpgradeProgress")), 3u);
    EXPECT_EQ(rcvOp.detections(), 0);
    panel->RefreshWindow();
    EXPECT_FALSE(DropDown(8)->isEnabled()) << "no refresh while it runs";

    QStringList message;
    auto answered = ModalAnswer::Then([&](QDialog* d) {
        order.push_back("message");
        message << PanelMessageText(d);
        // The panel was refilled before the message.
        message << (DropDown(8)->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        d->accept();
    });
    rcvOp.operationFinished = true;
    Access::Tick(*panel);
    EXPECT_FALSE(timer->isActive());
    ASSERT_TRUE(WaitFor([&]() { return answered->answered; }));
    Settle();
    EXPECT_EQ(rcvOp.detections(), 1) << "one detection after the end";
    EXPECT_EQ(order, (std::vector<std::string>{"finished", "message"}));
    ASSERT_EQ(message.size(), 2);
    EXPECT_TRUE(message[0].contains(
        QStringLiteral("Cabinet firmware has been updated successfully. Please power off and restart.")));
    EXPECT_EQ(message[1], QStringLiteral("enabled"));
    EXPECT_FALSE(panel->GetUpgradeStatus());
}

// An update that failed cards still listed ends with a box that counts
// them by their reason, each told as the control found it.
TEST_F(SidePanelUpdate, FailedCardsAreCountedByWhatTheUpdateFound)
{
    using I = IRcvOperationControl;
    struct Row {
        const char* what;
        std::vector<int32_t> faults;  // of the failed cards 1, 2, 3 (card 0 succeeds)
        QString text;
    };
    const Row rows[] = {
        {"one not running", {I::enUpgradeNotRunning},
         QStringLiteral("1 receiving card of 4 was not updated.\nAnswering without running the new firmware: 1.")},
        {"two read back other bytes, one refused", {I::enUpgradeNotHeld, I::enUpgradeRefused, I::enUpgradeNotHeld},
         QStringLiteral("3 receiving cards of 4 were not updated.\nSends refused: 1. Reading back other than the image: 2.")},
        {"silent", {I::enUpgradeUnanswered, I::enUpgradeUnanswered},
         QStringLiteral("2 receiving cards of 4 were not updated.\nNot answering since the image went out: 2.")},
        {"the image failed its check", {I::enUpgradeNotSent, I::enUpgradeNotSent, I::enUpgradeNotSent},
         QStringLiteral("3 receiving cards of 4 were not updated.\nThe firmware file failed its check: nothing was sent.")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        MakeWall();
        Select({0, 1, 2, 3});
        rcvOp.ClearProgress();
        rcvOp.checkResult = 0;
        rcvOp.checkSize = 64;
        FirmwareFile(64);
        rcvOp.SetProgress(PanelKey(0), 1.0f, 0);
        for (int card = 1; card < 4; ++card) {
            const bool failed = size_t(card) <= r.faults.size();
            rcvOp.SetProgress(PanelKey(card), 1.0f, failed ? -1 : 0);
            if (failed)
                rcvOp.SetUpgradeCardFault(PanelKey(card), r.faults[size_t(card - 1)]);
        }
        QSignalSpy finished(panel.get(), &CTQSidePanelView::ProgressFinished);
        Button(11)->click();
        ASSERT_TRUE(WaitFor([&]() { return Access::ProgressTimer(*panel)->isActive(); }));
        QString text;
        auto answered = ModalAnswer::Then([&text](QDialog* d) {
            text = PanelMessageText(d);
            d->accept();
        });
        Access::Tick(*panel);
        ASSERT_TRUE(WaitFor([&]() { return finished.count() == 1; }));
        ASSERT_TRUE(WaitFor([&]() { return answered->answered; }));
        Settle();
        EXPECT_EQ(text.toStdString(), ("Update firmware|" + r.text).toStdString());
        EXPECT_FALSE(panel->IsProgressRunning());
        EXPECT_TRUE(Button(11)->isEnabled());
    }
}

TEST_F(SidePanelTest, PickedTypesAndPacksMakeTheWorkingRecord)
{
    Select({0});
    EXPECT_EQ(Entries(DropDown(6)), (QStringList{QStringLiteral("P2.6"), QStringLiteral("P3.9")}));
    EXPECT_EQ(DropDown(6)->FullText(), QStringLiteral("P2.6"));
    EXPECT_EQ(Entries(DropDown(7)),
              (QStringList{QStringLiteral("Pack A"), QStringLiteral("Pack B"), QStringLiteral("Pack C")}));
    EXPECT_TRUE(DropDown(7)->isEnabled());
    // A refresh's own triggers leave the working record as the card's type.
    EXPECT_EQ(Access::Working(*panel).maxLuminance, 1000);

    ASSERT_TRUE(Pick(DropDown(7), QStringLiteral("Pack C")));
    EXPECT_EQ(Access::Working(*panel).packID, Pack(2));
    EXPECT_EQ(Access::Working(*panel).maxLuminance, 1002);

    // A type with one pack: shown, not to be changed.
    ASSERT_TRUE(Pick(DropDown(6), QStringLiteral("P3.9")));
    EXPECT_EQ(Access::Working(*panel).paramID, kPanelOtherType);
    EXPECT_EQ(Entries(DropDown(7)), QStringList{QStringLiteral("Pack A")});
    EXPECT_EQ(DropDown(7)->FullText(), QStringLiteral("Pack A"));
    EXPECT_FALSE(DropDown(7)->isEnabled());
    EXPECT_TRUE(Button(11)->isEnabled());
    EXPECT_TRUE(Button(12)->isEnabled());

    // Back to the type of three packs: its first pack applies at once.
    ASSERT_TRUE(Pick(DropDown(6), QStringLiteral("P2.6")));
    EXPECT_EQ(Access::Working(*panel).paramID, kPanelType);
    EXPECT_EQ(Access::Working(*panel).packID, Pack(0));
    EXPECT_EQ(DropDown(7)->FullText(), QStringLiteral("Pack A"));
    EXPECT_TRUE(DropDown(7)->isEnabled());
}

// A detection (or a change of the cards' states) refreshes the panel while
// the operator is choosing: the type picked for the same cards and not yet
// sent stays chosen and Configure stays on; other cards show their own type.
TEST_F(SidePanelTest, ARefreshAfterADetectionKeepsThePickedType)
{
    Select({0});
    ASSERT_TRUE(Pick(DropDown(6), QStringLiteral("P3.9")));
    ASSERT_TRUE(Button(12)->isEnabled());

    panel->RefreshKeepingChoice();
    EXPECT_EQ(DropDown(6)->FullText(), QStringLiteral("P3.9"));
    EXPECT_EQ(Access::Working(*panel).paramID, kPanelOtherType);
    EXPECT_TRUE(Button(12)->isEnabled());

    // A refresh of the selection itself shows the card's own type again.
    panel->RefreshWindow();
    EXPECT_EQ(DropDown(6)->FullText(), QStringLiteral("P2.6"));
    EXPECT_EQ(Access::Working(*panel).paramID, kPanelType);

    // Without a pick a detection shows what the card reports.
    panel->RefreshKeepingChoice();
    EXPECT_EQ(DropDown(6)->FullText(), QStringLiteral("P2.6"));
}

// The cabinet S/N write: done once the card reads the S/N back; a write the
// card does not confirm is told.
TEST_F(SidePanelTest, SerialWriteKeepsWriteOnUntilTheCardReadsItBack)
{
    Select({1});
    QSignalSpy changed(panel.get(), &CTQSidePanelView::DataChanged);
    QLineEdit* field = Access::Serial(*panel);
    field->setText(QStringLiteral("E2E0001"));
    EXPECT_TRUE(Button(10)->isEnabled()) << "typing enables Write";

    // A write the card does not confirm is told with its reason; Write
    // stays on for another try.
    struct SCase {
        const char* name;
        int32_t written;
        bool readBackAnswers;
        const char* readBack;
        const char* reason;
    };
    const SCase cases[] = {
        {"read back another", 0, true, "OTHER", "The cabinet reads back another S/N."},
        {"write not confirmed", -3, true, "", "The cabinet does not confirm the write."},
        {"read-back not answered", 0, false, "", "The cabinet does not answer the read-back."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        rcvOp.serialResult = c.written;
        rcvOp.detectOneAnswers = c.readBackAnswers;
        rcvOp.SetSerialReadBack(c.readBack);
        QString text;
        auto answered = ModalAnswer::Then([&text](QDialog* d) {
            text = PanelMessageText(d);
            d->accept();
        });
        Button(10)->click();
        ASSERT_TRUE(WaitFor([&]() { return answered->answered; }));
        EXPECT_EQ(text, QStringLiteral("Write cabinet S/N|Failed to write cabinet S/N.\n") + QString::fromUtf8(c.reason));
        EXPECT_TRUE(Button(10)->isEnabled());
    }
    EXPECT_EQ(changed.count(), 0);
    rcvOp.detectOneAnswers = true;
    rcvOp.SetSerialReadBack(std::string());

    rcvOp.serialResult = 0;
    rcvOp.ClearCardCommands();
    Button(10)->click();
    EXPECT_FALSE(Button(10)->isEnabled());
    EXPECT_EQ(changed.count(), 1);
    const auto commands = rcvOp.CardCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].name, "WriteCabinetSN");
    EXPECT_EQ(commands[0].text, "E2E0001");
    EXPECT_EQ(commands[0].cards.front().index, 1);
    EXPECT_EQ(commands[1].name, "DetectOneReceiver");
}

TEST_F(SidePanelTest, ConfigurePassesTheCheckBoxAndFollowsTheOperation)
{
    Select({0, 1});
    ASSERT_TRUE(Pick(DropDown(7), QStringLiteral("Pack B")));
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        Access::Check(*panel)->setChecked(ticked);
        rcvOp.ClearCardCommands();
        QSignalSpy begun(panel.get(), &CTQSidePanelView::ProgressBegin);
        Button(12)->click();
        EXPECT_TRUE(panel->GetConfigStatus());
        ASSERT_TRUE(WaitFor([&]() { return begun.count() == 1; }));
        const auto commands = rcvOp.CardCommands();
        ASSERT_EQ(CommandNames(rcvOp), (std::vector<std::string>{"InitRcvProgress", "StartCabinetConfig"}));
        EXPECT_EQ(commands[1].value, double(kPanelType));
        EXPECT_EQ(commands[1].extra, ticked ? 1.0 : 0.0);
        ControlCallLog::Clear();
        Access::Tick(*panel);
        EXPECT_EQ(size_t(ControlCallLog::CountOf("RcvOp.UpdateConfigProgress")), 0u) << "finished at once";
        ASSERT_TRUE(WaitFor([&]() { return !panel->GetConfigStatus(); }));
        EXPECT_TRUE(Button(12)->isEnabled());
    }
}

// Protects: while a configuration runs, a tick tells the card list to show
// the rows again when a card's record changed or when the configuration
// entered another step (the cards' restart, their detection, the writes and
// the read-back change no record while every row waits at one value), and
// only then.
TEST_F(SidePanelTest, ConfigurationShowsEachNewStepThoughNoRecordChanged)
{
    using I = IRcvOperationControl;
    Select({0, 1});
    ASSERT_TRUE(Pick(DropDown(7), QStringLiteral("Pack B")));
    Access::Check(*panel)->setChecked(true);
    rcvOp.operationFinished = false;
    rcvOp.progressChanged = false;
    rcvOp.configStep = I::enConfigSending;
    QSignalSpy begun(panel.get(), &CTQSidePanelView::ProgressBegin);
    Button(12)->click();
    ASSERT_TRUE(WaitFor([&]() { return begun.count() == 1; }));
    QSignalSpy shown(panel.get(), &CTQSidePanelView::ProgressChanged);
    struct Tick {
        bool recordsChanged;
        int32_t step;
        int shows;
    };
    const Tick ticks[] = {
        {false, I::enConfigSending, 0},    {true, I::enConfigSending, 1},     {false, I::enConfigRestarting, 1},
        {false, I::enConfigRestarting, 0}, {false, I::enConfigDetecting, 1},  {false, I::enConfigWriting, 1},
        {true, I::enConfigWriting, 1},     {false, I::enConfigChecking, 1},   {false, I::enConfigChecking, 0},
    };
    int tick = 0;
    for (const Tick& t : ticks) {
        SCOPED_TRACE(testing::Message() << "tick " << tick++);
        rcvOp.progressChanged = t.recordsChanged;
        rcvOp.configStep = t.step;
        shown.clear();
        Access::Tick(*panel);
        EXPECT_EQ(shown.count(), t.shows);
    }
    rcvOp.configStep = I::enConfigSending;
    rcvOp.progressChanged = true;
    rcvOp.operationFinished = true;
    Access::Tick(*panel);
    ASSERT_TRUE(WaitFor([&]() { return !panel->GetConfigStatus(); }));
}

// Protects: with the parameter sends asked for, a cabinet type whose
// parameter package does not load, or is for cards of another size than
// the type's, refuses Configure before anything starts (no progress
// records made, no configuration, no operation begun, so the card rows
// keep what they showed) and the box tells why; without the sends the
// package is not asked about and the configuration runs.
TEST_F(SidePanelTest, ConfigureWithAPackageThatDoesNotLoadStartsNothing)
{
    Select({0, 1});
    ASSERT_TRUE(Pick(DropDown(7), QStringLiteral("Pack B")));
    struct SCase {
        int32_t fault;
        std::pair<int32_t, int32_t> packageCards;  // the size the package is for (0: not told)
        const char* why;
    } cases[] = {
        {IRcvOperationControl::enPackageMissing, {0, 0}, "is missing from its cabinet pack."},
        {IRcvOperationControl::enPackageUnreadable, {0, 0}, "cannot be read."},
        {IRcvOperationControl::enPackageInvalid, {0, 0}, "is invalid: it does not load."},
        // The type's cards (128 x 128) and the package's, both named.
        {IRcvOperationControl::enPackageCardSize, {160, 96},
         "The cabinet type P2.6 is 128 x 128 pixels, but its receiving-card parameter file is for cards of 160 x 96 "
         "pixels."},
        {IRcvOperationControl::enPackageCardSize, {0, 0},
         "The receiving-card parameter file of P2.6 is for cards of another size."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.why);
        rcvOp.checkedPackageFault = c.fault;
        rcvOp.packageCardSize = c.packageCards;
        Access::Check(*panel)->setChecked(true);
        rcvOp.ClearCardCommands();
        QSignalSpy begun(panel.get(), &CTQSidePanelView::ProgressBegin);
        QString text;
        auto answered = ModalAnswer::Then([&text](QDialog* d) {
            text = PanelMessageText(d);
            d->accept();
        });
        Button(12)->click();
        EXPECT_TRUE(WaitFor([&]() { return answered->answered; }));
        Settle();
        EXPECT_TRUE(text.contains(QStringLiteral("The cabinet parameters were not sent to the receiving cards.")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.why))) << text.toStdString();
        EXPECT_TRUE(CommandNames(rcvOp).empty()) << CommandNames(rcvOp).size();
        EXPECT_EQ(begun.count(), 0);
        EXPECT_FALSE(panel->GetConfigStatus());
        EXPECT_TRUE(Button(12)->isEnabled());
    }

    // Without the sends the package plays no part.
    Access::Check(*panel)->setChecked(false);
    rcvOp.ClearCardCommands();
    QSignalSpy begun(panel.get(), &CTQSidePanelView::ProgressBegin);
    Button(12)->click();
    ASSERT_TRUE(WaitFor([&]() { return begun.count() == 1; }));
    EXPECT_EQ(CommandNames(rcvOp), (std::vector<std::string>{"InitRcvProgress", "StartCabinetConfig"}));
    ASSERT_TRUE(WaitFor([&]() { return !panel->GetConfigStatus(); }));
    rcvOp.checkedPackageFault = IRcvOperationControl::enPackageLoaded;
    rcvOp.packageCardSize = {0, 0};
}

} // namespace
} // namespace tqtest
