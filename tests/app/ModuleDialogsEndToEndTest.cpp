// Protects the two module dialogs end to end: the real program on a
// virtual display, in a network namespace of its own with a chain of four
// simulated cards of four modules each and a fresh HOME, started on the
// chain's adapter with one card selected in the list. "Read/Write module
// S/N..." shows the card's four module serials in one row; four new S/Ns
// typed along the first scan order and saved are what the card's modules
// then hold, and the next opening shows them; "Read/Write module current
// gain..." shows the modules' gains, and 1000, 1100, 1200 and 1300 written
// to all modules are what each module then holds. A screenshot per state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>

#include "CardModules.h"
#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ToolWindows.h"
#include "SimCard.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 30000;
constexpr int kSerialColumn = 2;
constexpr int kCard = 1;
const QString kChain = QStringLiteral("modules");
constexpr uint8_t kSerialSector = 0xF4;
constexpr size_t kSerialBytes = 16;
constexpr size_t kGainEntryBytes = 8;
constexpr size_t kBlockContentBytes = 252;  // then the CRC of these

// What the card's modules hold, in module-table order.
struct SModuleState {
    QString serial;
    int gains[4] = {0, 0, 0, 0};
};

std::vector<SModuleState> StoredModules(ProgramRun& run, int card)
{
    std::vector<SModuleState> out;
    QFile file(run.CardChainFolder(kChain) + QString::fromStdString(cardsim::CardStateFileName(card)));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QByteArray bytes = file.readAll();
    cardsim::SSimCard sim;
    if (!cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), sim))
        return out;
    const auto modules = cardsim::LoadModules(sim);
    for (const auto& entry : cardsim::ModuleTable(sim)) {
        const auto it = modules.find(cardsim::ModuleKey(entry.first, entry.second));
        SModuleState state;
        if (it != modules.end()) {
            // A block whose check word does not match (never written: erased)
            // holds no serial.
            const cardsim::Page page = it->second.ReadPage(uint16_t(kSerialSector << 8));
            const char* text = reinterpret_cast<const char*>(page.data());
            if (Crc32(page.data(), kBlockContentBytes) == tq::LoadU32LE(page.data() + kBlockContentBytes))
                state.serial = QString::fromStdString(std::string(text, std::find(text, text + kSerialBytes, '\0')));
            for (size_t i = 0; i < 4; ++i)
                state.gains[i] = tq::LoadU16BE(it->second.param.data() + i * kGainEntryBytes + 2);
        }
        out.push_back(state);
    }
    return out;
}

QStringList Sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

class ModuleDialogsEndToEnd : public tqtest::DisplayRunTest {
protected:
    static void Shot(ProgramRun& run, const QString& name)
    {
        const QString shot = QStringLiteral(TQ_SHOT_FOLDER "/") + name + QStringLiteral(".png");
        QDir().mkpath(QStringLiteral(TQ_SHOT_FOLDER));
        QFile::remove(shot);
        // The dialog, the active window.
        run.Command(QStringLiteral("windowshot ") + shot);
        ASSERT_TRUE(run.WaitForLine(QStringLiteral("windowshot ") + shot, 10000));
        EXPECT_TRUE(run.HasLine(QStringLiteral("windowshot %1 ok").arg(shot)));
        EXPECT_FALSE(QImage(shot).isNull());
    }

    static QStringList CellFields(const QStringList& window) { return tqtest::ModuleCellFields(window); }

    static QStringList WaitForWindow(ProgramRun& run, const std::function<bool(const QStringList&)>& cond)
    {
        QStringList window;
        tqtest::WaitUntil(
            [&]() {
                window = tqtest::Window(run);
                return cond(window) || !run.Running();
            },
            kWaitMs);
        return window;
    }

    // Opens a module dialog from the Tools menu and waits until its first
    // read shows `cells` fields.
    static QStringList Open(ProgramRun& run, const QString& entry, const QString& dialogClass, int cells)
    {
        if (!tqtest::TriggerMenuWhenReachable(run, QStringLiteral("Tools/") + entry, kWaitMs)) {
            ADD_FAILURE() << "Tools/" << entry.toStdString() << " could not be triggered";
            return {};
        }
        return WaitForWindow(run, [&](const QStringList& w) {
            return w.value(0).startsWith(QStringLiteral("window ") + dialogClass) && CellFields(w).size() == cells;
        });
    }

    static void CloseDialog(ProgramRun& run)
    {
        EXPECT_EQ(run.Ask(QStringLiteral("key Escape"), QStringLiteral("key ")), QStringLiteral("key Escape sent"));
        const QStringList window =
            WaitForWindow(run, [](const QStringList& w) { return w.value(0).startsWith(QLatin1String("window CVelmoraTQ")); });
        EXPECT_TRUE(window.value(0).startsWith(QLatin1String("window CVelmoraTQ"))) << window.value(0).toStdString();
    }

    // Presses a button whose result box is then answered with OK; the
    // box's texts.
    static QString PressAndAnswer(ProgramRun& run, const QString& button)
    {
        const auto answered = [&run]() { return run.LogLines().count(QStringLiteral("msgbox-answered OK")); };
        const int before = answered();
        EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
        EXPECT_TRUE(tqtest::Press(run, button));
        EXPECT_TRUE(tqtest::WaitUntil([&]() { return answered() > before || !run.Running(); }, kWaitMs))
            << run.StandardError().toStdString();
        QString shown;
        for (const QString& line : run.LogLines()) {
            if (line.startsWith(QLatin1String("msgbox-shown ")))
                shown = line;
        }
        return shown;
    }
};

TEST_F(ModuleDialogsEndToEnd, SerialsAndGainsOfTheSelectedCardsModulesReadWrittenAndKept)
{
    ProgramRun run(place, QStringLiteral("modules"));
    ASSERT_TRUE(run.HasNamespace());
    // What the modules hold at first comes from the cards' state files: the
    // chain is started and stopped once before the program comes.
    ASSERT_TRUE(run.StartCardChain(kChain, 4));
    ASSERT_TRUE(run.StopCardChain(kChain));
    QStringList first;
    QStringList firstGains;
    for (const SModuleState& m : StoredModules(run, kCard)) {
        first << m.serial;
        for (int gain : m.gains)
            firstGains << QString::number(gain);
    }
    ASSERT_EQ(first.size(), 4);
    first.sort();
    firstGains.sort();
    ASSERT_TRUE(run.StartCardChain(kChain, 4));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 4; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();
    const QString serial = list.rows.at(kCard).value(kSerialColumn);
    EXPECT_EQ(run.Ask(QStringLiteral("rows ") + serial, QStringLiteral("rows ")),
              QStringLiteral("rows %1 selected 1").arg(serial));

    // The S/N dialog: one row of four cells.
    QStringList window = Open(run, QStringLiteral("Read/Write module S/N..."), QStringLiteral("CRWModuleUIDDialog"), 4);
    QStringList before = CellFields(window);
    ASSERT_EQ(before.size(), 4) << window.join('\n').toStdString();
    before.sort();
    EXPECT_EQ(before, first) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("serials-read"));

    // Typed along the first scan order (top to bottom, left to right), one
    // code and Return at a time, as a scanner does.
    const QStringList typed{QStringLiteral("NEWSN0"), QStringLiteral("NEWSN1"), QStringLiteral("NEWSN2"),
                            QStringLiteral("NEWSN3")};
    for (const QString& code : typed) {
        EXPECT_EQ(run.Ask(QStringLiteral("type ") + code, QStringLiteral("type ")),
                  QStringLiteral("type %1 done %1").arg(code));
        EXPECT_EQ(run.Ask(QStringLiteral("key Return"), QStringLiteral("key ")), QStringLiteral("key Return sent"));
    }
    window = WaitForWindow(run, [&](const QStringList& w) { return Sorted(CellFields(w)) == typed; });
    EXPECT_EQ(Sorted(CellFields(window)), typed) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("serials-typed"));
    const QString shown = PressAndAnswer(run, QStringLiteral("Save"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Successfully wrote module S/N."))) << shown.toStdString();
    CloseDialog(run);

    // The next opening reads them from the card.
    window = Open(run, QStringLiteral("Read/Write module S/N..."), QStringLiteral("CRWModuleUIDDialog"), 4);
    EXPECT_EQ(Sorted(CellFields(window)), typed) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("serials-reread"));
    CloseDialog(run);

    // The gain dialog: four cells of four gains.
    window = Open(run, QStringLiteral("Read/Write module current gain..."), QStringLiteral("CRWModuleCurrentGainDialog"), 16);
    QStringList shownGains = CellFields(window);
    ASSERT_EQ(shownGains.size(), 16) << window.join('\n').toStdString();
    shownGains.sort();
    EXPECT_EQ(shownGains, firstGains) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("gains-read"));
    EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Write same current gains to all modules")));
    window = WaitForWindow(run, [](const QStringList& w) { return CellFields(w).size() == 4; });
    ASSERT_EQ(CellFields(window).size(), 4) << window.join('\n').toStdString();
    const QStringList gains{QStringLiteral("1000"), QStringLiteral("1100"), QStringLiteral("1200"), QStringLiteral("1300")};
    const QStringList boxes{QStringLiteral("GainR"), QStringLiteral("GainG"), QStringLiteral("GainB"), QStringLiteral("GainGlobal")};
    for (int i = 0; i < 4; ++i) {
        const QString arg = boxes[i] + QStringLiteral(" | ") + gains[i];
        EXPECT_EQ(run.Ask(QStringLiteral("type ") + arg, QStringLiteral("type ")),
                  QStringLiteral("type %1 done %2").arg(arg, gains[i]));
    }
    Shot(run, QStringLiteral("gains-typed"));
    const QString written = PressAndAnswer(run, QStringLiteral("Write"));
    EXPECT_TRUE(written.contains(QStringLiteral("Successfully wrote current gains to module."))) << written.toStdString();
    CloseDialog(run);

    window = Open(run, QStringLiteral("Read/Write module current gain..."), QStringLiteral("CRWModuleCurrentGainDialog"), 16);
    EXPECT_EQ(CellFields(window), gains + gains + gains + gains) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("gains-reread"));
    CloseDialog(run);

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();

    // What the card's modules hold.
    ASSERT_TRUE(run.StopCardChain(kChain));
    const std::vector<SModuleState> modules = StoredModules(run, kCard);
    ASSERT_EQ(modules.size(), 4u);
    // The four typed S/Ns, one per module (the modules' table order is not
    // the grid's, which follows their offsets).
    QStringList held;
    for (const SModuleState& m : modules) {
        held << m.serial;
        EXPECT_EQ(m.gains[0], 1000);
        EXPECT_EQ(m.gains[1], 1100);
        EXPECT_EQ(m.gains[2], 1200);
        EXPECT_EQ(m.gains[3], 1300);
    }
    EXPECT_EQ(Sorted(held), typed);
    // The other cards kept theirs.
    for (const SModuleState& m : StoredModules(run, 0))
        EXPECT_FALSE(typed.contains(m.serial));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
