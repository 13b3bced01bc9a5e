// Protects the receiving-card list end to end: the real program on a
// virtual display, in a network namespace of its own with a chain of
// simulated cards and a fresh HOME, started on the chain's adapter. Within
// a bounded wait the list shows the chain's four cards with the serial
// numbers, firmware, temperatures and packet counts the cards hold, beside
// " Receiver count: 4"; the reset icon zeroes the cards' error counters and
// the column shows them; two selected rows reach the run-time control as
// two cards; the chain restarted with six cards and the detect button
// pressed gives six rows; the Fahrenheit entry shows every temperature in
// °F. A card that does not answer has its row, and the cards after it are
// listed. A screenshot is saved per state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "SimCard.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "support/control/CabinetPackFixture.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 30000;
const QString kChain = QStringLiteral("wall");

// Columns of network-interface mode.
constexpr int kTypeColumn = 1;
constexpr int kSerialColumn = 2;
constexpr int kFirmwareColumn = 3;
constexpr int kErrorColumn = 4;
constexpr int kFailedModuleColumn = 6;
constexpr int kTemperatureColumn = 7;
constexpr int kHumidityColumn = 8;
constexpr int kVoltageColumn = 9;
constexpr int kProgressColumn = 5;

// What the list should show of a simulated card, from its state file.
struct SExpectedCard {
    QString serial;
    QString firmware;
    double celsius = 0.0;
    QString humidity;
    uint32_t errors = 0;
    uint32_t total = 0;  // counted in units of 256 packets
    int type = 0;                // card type code
    int voltageReading = 0;      // the fourth voltage sensor's raw reading
};

bool LoadCard(ProgramRun& run, int index, cardsim::SSimCard& card)
{
    QFile file(run.CardChainFolder(kChain) + QString::fromStdString(cardsim::CardStateFileName(index)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), card);
}

SExpectedCard Expected(const cardsim::SSimCard& card)
{
    using namespace rcvdetect;
    const uint8_t* r = card.detect.bytes;
    SExpectedCard e;
    e.serial = QString::fromLatin1(reinterpret_cast<const char*>(r + kSerialNumber), int(kSerialNumberSize));
    e.firmware = QString::asprintf("%d.%02d", r[kFpgaMajor], r[kFpgaMinor]);
    e.celsius = double(int8_t(r[kTemperature])) + r[kTemperatureSixteenths] * 0.0625;
    e.humidity = QStringLiteral("%1%").arg(int(r[kHumidity] + r[kHumidityHundredths] / 100.0));
    e.errors = card.frameErrors;
    e.total = card.framesReceived / 256u * 256u;
    e.type = r[kTypeCode];
    e.voltageReading = int(tq::LoadU16BE(r + kVoltage4BE));
    return e;
}

class CardListEndToEnd : public tqtest::DisplayRunTest {
protected:
    static void Shot(ProgramRun& run, const QString& name)
    {
        tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), name);
    }

    // The cards' state files, read while the chain is stopped.
    static std::vector<cardsim::SSimCard> StoredCards(ProgramRun& run, int count)
    {
        std::vector<cardsim::SSimCard> cards(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(LoadCard(run, i, cards[size_t(i)])) << "card " << i;
        return cards;
    }

    static SCardList WaitForRows(ProgramRun& run, int rows)
    {
        return tqtest::WaitForCardList(run, [rows](const SCardList& l) { return l.rows.size() == rows; }, kWaitMs);
    }
};

// "<errors> / <total>" of an error cell.
QString Counts(uint32_t errors, uint32_t total)
{
    return QStringLiteral("%1 / %2").arg(errors).arg(total);
}

TEST_F(CardListEndToEnd, TheChainsCardsTheirResetSelectionMoreCardsAndFahrenheit)
{
    ProgramRun run(place, QStringLiteral("cardlist"));
    ASSERT_TRUE(run.HasNamespace());
    // The cards' own values come from their state files: the chain is
    // started and stopped once before the program comes.
    ASSERT_TRUE(run.StartCardChain(kChain, 4));
    ASSERT_TRUE(run.StopCardChain(kChain));
    std::vector<SExpectedCard> expected;
    for (const cardsim::SSimCard& card : StoredCards(run, 4))
        expected.push_back(Expected(card));
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_NE(expected[3].errors, 0u) << "the chain's cards start with errors counted";
    ASSERT_TRUE(run.StartCardChain(kChain, 4));

    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();

    // The four cards, in string-position order, as the cards hold them.
    SCardList list = WaitForRows(run, 4);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();
    EXPECT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: 4"), kWaitMs));
    ASSERT_GE(list.titles.size(), 12);
    EXPECT_EQ(list.titles.front(), QStringLiteral("String position"));
    EXPECT_EQ(list.sort, QStringLiteral("0 asc"));
    EXPECT_TRUE(list.enabled);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "card " << i);
        const QStringList& row = list.rows.at(i);
        ASSERT_GE(row.size(), 12);
        EXPECT_EQ(row.at(0), QString::number(i + 1));
        EXPECT_EQ(row.at(kSerialColumn), expected[size_t(i)].serial);
        EXPECT_EQ(row.at(kFirmwareColumn), expected[size_t(i)].firmware);
        EXPECT_EQ(row.at(kTemperatureColumn), QString::asprintf("%.2f", expected[size_t(i)].celsius) + QStringLiteral("°C"));
        EXPECT_EQ(row.at(kHumidityColumn), expected[size_t(i)].humidity);
        // Every module answered. The simulator's cards are of a type the
        // program names, whose fourth voltage sensor it shows: the cards'
        // 12-bit reading of half the supply (3300 mV full scale) is 5.0 V.
        EXPECT_EQ(row.at(kFailedModuleColumn), QStringLiteral("N/A"));
        EXPECT_EQ(expected[size_t(i)].type, 84);
        EXPECT_EQ(row.at(kTypeColumn), QStringLiteral("TQ-R84"));
        EXPECT_EQ(expected[size_t(i)].voltageReading, 3100);
        EXPECT_EQ(row.at(kVoltageColumn), QStringLiteral("5.0V"));
        const QString counts = Counts(expected[size_t(i)].errors, expected[size_t(i)].total);
        EXPECT_TRUE(row.at(kErrorColumn) == counts || row.at(kErrorColumn) == counts + QStringLiteral(" red"))
            << row.at(kErrorColumn).toStdString();
    }
    Shot(run, QStringLiteral("cards"));

    // The reset icon: the cards count their errors from 0 again and the
    // column shows it once the background detection has come back.
    EXPECT_EQ(run.Ask(QStringLiteral("cardreset"), QStringLiteral("cardreset ")), QStringLiteral("cardreset pressed"));
    list = tqtest::WaitForCardList(
        run,
        [](const SCardList& l) {
            for (const QStringList& row : l.rows) {
                if (!row.value(kErrorColumn).startsWith(QLatin1String("0 / ")))
                    return false;
            }
            return l.rows.size() == 4;
        },
        kWaitMs);
    ASSERT_EQ(list.rows.size(), 4);
    for (int i = 0; i < list.rows.size(); ++i)
        EXPECT_EQ(list.rows.at(i).value(kErrorColumn), Counts(0, expected[size_t(i)].total));
    EXPECT_EQ(list.sort, QStringLiteral("0 asc")) << run.StandardError().toStdString();
    Shot(run, QStringLiteral("reset"));

    // Two rows selected as an operator would: two cards in the run-time
    // control, port 0 of the adapter, in the rows' order.
    const QString pick = expected[1].serial + QLatin1Char(';') + expected[3].serial;
    EXPECT_EQ(run.Ask(QStringLiteral("rows ") + pick, QStringLiteral("rows ")),
              QStringLiteral("rows %1 selected 2").arg(pick));
    list = tqtest::CardList(run);
    EXPECT_EQ(list.selected, (QStringList{QStringLiteral("0.0.0.0:1"), QStringLiteral("0.0.0.0:3")}));
    ASSERT_EQ(list.rows.size(), 4);
    EXPECT_EQ(list.rows.at(1).last(), QStringLiteral("selected"));
    EXPECT_EQ(list.rows.at(0).last(), QStringLiteral("-"));
    Shot(run, QStringLiteral("selected"));

    // The chain restarted with six cards (the tool-dialog flag keeps the
    // adapter list as it is meanwhile): the simulator kept the cleared
    // counters, and the detect button lists six rows.
    ASSERT_TRUE(run.SetModalDialogOpen(true));
    ASSERT_TRUE(run.StopCardChain(kChain));
    for (const cardsim::SSimCard& card : StoredCards(run, 4))
        EXPECT_EQ(card.frameErrors, 0u);
    ASSERT_TRUE(run.StartCardChain(kChain, 6));
    ASSERT_TRUE(run.SetModalDialogOpen(false));
    for (int press = 0; press < 3; ++press) {
        tqtest::WaitUntil([&]() { return run.PressDetect() || !run.Running(); }, 5000);
        list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 6; }, 10000);
        if (list.rows.size() == 6)
            break;
    }
    ASSERT_EQ(list.rows.size(), 6) << run.StandardError().toStdString();
    EXPECT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: 6"), kWaitMs));
    Shot(run, QStringLiteral("six"));

    // Settings -> Fahrenheit: every temperature in degrees Fahrenheit.
    EXPECT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Settings/Show Fahrenheit(ºF)")));
    list = tqtest::WaitForCardList(
        run,
        [](const SCardList& l) {
            for (const QStringList& row : l.rows) {
                if (!row.value(kTemperatureColumn).endsWith(QStringLiteral("°F")))
                    return false;
            }
            return l.rows.size() == 6;
        },
        kWaitMs);
    ASSERT_EQ(list.rows.size(), 6);
    EXPECT_EQ(list.rows.at(0).at(kTemperatureColumn),
              QString::asprintf("%.2f", 1.8 * expected[0].celsius + 32.0) + QStringLiteral("°F"));
    Shot(run, QStringLiteral("fahrenheit"));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_TRUE(run.ExitedNormally());
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

// The second card of the chain answers nothing: its row says so in its
// place and holds nothing else, the line under the list names it, and the
// cards after it are listed as they hold themselves and can be selected.
TEST_F(CardListEndToEnd, ACardThatDoesNotAnswerHasItsRowAndTheCardsAfterItAreListed)
{
    ProgramRun run(place, QStringLiteral("cardgap"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(kChain, 4));
    ASSERT_TRUE(run.StopCardChain(kChain));
    std::vector<SExpectedCard> expected;
    for (const cardsim::SSimCard& card : StoredCards(run, 4))
        expected.push_back(Expected(card));
    ASSERT_TRUE(run.StartCardChain(kChain, 4, {QStringLiteral("--silent-after=1:7")}));

    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SCardList list = WaitForRows(run, 4);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();
    EXPECT_TRUE(run.WaitForCount(
        QStringLiteral(" Receiver count: 3\\n Card 2 does not answer; the cards after it were asked."), kWaitMs));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        const QStringList& row = list.rows.at(i);
        ASSERT_GE(row.size(), 12);
        EXPECT_EQ(row.at(0), QString::number(i + 1));
        if (i == 1) {
            EXPECT_EQ(row.at(kTypeColumn), QStringLiteral("No answer"));
            EXPECT_EQ(row.at(kSerialColumn), QString());
            EXPECT_EQ(row.at(kFirmwareColumn), QString());
        } else {
            EXPECT_EQ(row.at(kSerialColumn), expected[size_t(i)].serial);
            EXPECT_EQ(row.at(kFirmwareColumn), expected[size_t(i)].firmware);
        }
    }
    Shot(run, QStringLiteral("silent"));

    const QString pick = expected[2].serial + QLatin1Char(';') + expected[3].serial;
    EXPECT_EQ(run.Ask(QStringLiteral("rows ") + pick, QStringLiteral("rows ")),
              QStringLiteral("rows %1 selected 2").arg(pick));
    list = tqtest::CardList(run);
    EXPECT_EQ(list.selected, (QStringList{QStringLiteral("0.0.0.0:2"), QStringLiteral("0.0.0.0:3")}));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_TRUE(run.ExitedNormally());
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

// A firmware image the simulated cards take: their 128 KiB program area
// filled, the marker byte and the big-endian CRC-32 of what lies before it
// at its end.
QByteArray CardListFirmwareImage()
{
    constexpr int kLength = 0x20000;
    QByteArray image(kLength, '\0');
    for (int i = 0; i < kLength; ++i)
        image[i] = char(i * 13 + 5);
    image[kLength - 5] = 1;
    uint8_t crc[4];
    tq::StoreU32BE(crc, Crc32(image.constData(), kLength - 4));
    image.replace(kLength - 4, 4, reinterpret_cast<const char*>(crc), 4);
    return image;
}

// The progress cells of a list, "<state> <percent> <text>" each.
QStringList ProgressCells(const SCardList& list)
{
    QStringList cells;
    for (const QStringList& row : list.rows)
        cells << row.value(kProgressColumn);
    return cells;
}

// The same cell for each of the four cards.
QStringList Repeated(const QString& cell)
{
    return QStringList{cell, cell, cell, cell};
}

// True when some card runs with a percentage below 100: "2 <p> <p>%", and
// once a configuration's parameters are out the step it is in after that
// ("2 98 98% Writing").
bool SomeCardRunning(const SCardList& list)
{
    const QStringList steps = {QStringLiteral("Restarting"), QStringLiteral("Detecting"), QStringLiteral("Writing"),
                               QStringLiteral("Checking")};
    for (const QString& cell : ProgressCells(list)) {
        const QStringList words = cell.split(QLatin1Char(' '));
        bool ok = false;
        const int percent = words.value(1).toInt(&ok);
        const bool stepTold = words.size() == 3 || (words.size() == 4 && steps.contains(words.at(3)));
        if (stepTold && words.at(0) == QLatin1String("2") && ok && percent >= 0 && percent < 100 &&
            words.at(2) == QStringLiteral("%1%").arg(percent))
            return true;
    }
    return false;
}

// Protects the progress column through both long card operations on the
// four simulated cards, started as the side panel starts them (the probe's
// card-operation commands): while each runs the cards show a running bar
// with its percentage, at the end every card "Succeeded" at 100, and the
// header takes no clicks meanwhile.
TEST_F(CardListEndToEnd, ProgressColumnThroughAFirmwareUpgradeAndAConfiguration)
{
    ProgramRun run(place, QStringLiteral("cardlist-progress"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(kChain, 4));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SCardList list = WaitForRows(run, 4);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();
    EXPECT_EQ(ProgressCells(list), Repeated(QStringLiteral("0 0 N/A")));
    const QStringList serials = tqtest::ColumnCells(list, QStringLiteral("S/N"));
    const QString pick = serials.join(QLatin1Char(';'));
    ASSERT_EQ(run.Ask(QStringLiteral("rows ") + pick, QStringLiteral("rows ")),
              QStringLiteral("rows %1 selected 4").arg(pick));

    const auto everyCard = [](const QString& cell) {
        return [cell](const SCardList& l) { return l.rows.size() == 4 && ProgressCells(l) == Repeated(cell); };
    };
    const QString succeeded = QStringLiteral("4 100 Succeeded");

    // The firmware upgrade.
    const QString firmware = TestFolder() + QStringLiteral("/card.rbf");
    {
        QFile file(firmware);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(CardListFirmwareImage()), 0x20000);
    }
    run.Command(QStringLiteral("cardop upgrade ") + firmware);
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("cardop upgrade "), 10000));
    ASSERT_TRUE(run.HasLine(QStringLiteral("cardop upgrade started"))) << run.LogLines().join('\n').toStdString();
    list = tqtest::WaitForCardList(run, SomeCardRunning, kWaitMs);
    EXPECT_TRUE(SomeCardRunning(list)) << ProgressCells(list).join(',').toStdString();
    EXPECT_FALSE(list.enabled) << "no sorting or reset while the cards are upgraded";
    Shot(run, QStringLiteral("upgrading"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("cardop upgrade finished"), 90000)) << run.StandardError().toStdString();
    EXPECT_TRUE(run.HasLine(QStringLiteral("cardop upgrade finished 0:0 1:0 2:0 3:0")))
        << run.LogLines().join('\n').toStdString();
    list = tqtest::WaitForCardList(run, everyCard(succeeded), kWaitMs);
    EXPECT_EQ(ProgressCells(list), Repeated(succeeded));
    EXPECT_TRUE(list.enabled);
    Shot(run, QStringLiteral("upgraded"));

    // The cabinet configuration as a type of a package, its luminance and
    // ids written card by card.
    tqtest::SFixturePackage package;
    const QString folder = tqtest::WriteFixturePackage(TestFolder() + QStringLiteral("/package"), package);
    const QString type = QString::number(package.cabinets.front().TypeKey(), 16);
    run.Command(QStringLiteral("cardop configure %1 %2 0").arg(folder, type));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("cardop configure "), 10000));
    ASSERT_TRUE(run.HasLine(QStringLiteral("cardop configure started"))) << run.LogLines().join('\n').toStdString();
    list = tqtest::WaitForCardList(run, SomeCardRunning, kWaitMs);
    EXPECT_TRUE(SomeCardRunning(list)) << ProgressCells(list).join(',').toStdString();
    Shot(run, QStringLiteral("configuring"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("cardop configure finished"), 90000)) << run.StandardError().toStdString();
    EXPECT_TRUE(run.HasLine(QStringLiteral("cardop configure finished 0:0 1:0 2:0 3:0")))
        << run.LogLines().join('\n').toStdString();
    list = tqtest::WaitForCardList(run, everyCard(succeeded), kWaitMs);
    EXPECT_EQ(ProgressCells(list), Repeated(succeeded));
    Shot(run, QStringLiteral("configured"));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
