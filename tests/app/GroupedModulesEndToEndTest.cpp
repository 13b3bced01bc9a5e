// Protects the gamut and module S/N windows on cards of 64 LED modules
// (eight module indices in each of eight groups), end to end: the real
// program on a virtual display, with a fresh HOME.
//
// Network-interface mode, on a chain of two such cards: Tools → "Read/Write
// cabinet gamut data..." on both shows no value for modules never written;
// a gamut file imported and written goes to both cards at once, the window
// telling the cabinets left; a close during the write is told and kept
// until the write has ended, whose success is told before the window goes;
// opened again the window shows the file's values. "Read/Write module
// S/N..." on one card shows its 64 modules; Auto-populate and Save is told
// as a success, and opened again it shows the 64 S/Ns. Every module's
// blocks in the cards' state files hold what was written.
//
// Processor mode, on the simulated V processor with one such card on its
// port 1 in a namespace pair: the same gamut write and S/N save, told as
// successes, shown again when the windows open anew, and held by every
// module of the card. Five such cards on two of its ports are written side
// by side; a module S/N save that the processor, stopped meanwhile, does
// not answer is told as failed with why. A screenshot is saved per state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "ToolWindows.h"
#include "SimCard.h"
#include "support/CardModuleBlocks.h"
#include "support/NamespacePair.h"
#include "support/VSimChild.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 30000;
// A write of 64 modules takes about 50 s, its read-back a few more.
constexpr int kWriteMs = 150000;
constexpr int kSerialColumn = 2;
constexpr int kModules = 64;
const QStringList kShape = {QStringLiteral("--modules=64"), QStringLiteral("--module-groups=8")};
const QString kGamutEntry = QStringLiteral("Tools/Read/Write cabinet gamut data...");
const QString kSerialEntry = QStringLiteral("Tools/Read/Write module S/N...");

const QList<double> kOrigin = {250, 0.68, 0.32, 590, 0.19, 0.7, 60, 0.14, 0.05, 900, 0.31, 0.33};
const QList<double> kAfter = {200, 0.66, 0.33, 500, 0.2, 0.69, 50, 0.15, 0.06, 750, 0.3127, 0.329};

cardsim::SSimCard LoadState(const QString& path)
{
    QFile file(path);
    cardsim::SSimCard card;
    if (!file.open(QIODevice::ReadOnly))
        return card;
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), card)) << path.toStdString();
    return card;
}

bool SameFloats(const std::array<float, 12>& held, const QList<double>& sent)
{
    for (int i = 0; i < 12; ++i) {
        if (held[size_t(i)] != float(sent.at(i)))
            return false;
    }
    return true;
}

// Every module of the card holds the file's gamut pair, CRCs right.
void ExpectGamutsHeld(const cardsim::SSimCard& card, const std::string& which)
{
    const auto held = tqtest::HeldModules(card);
    EXPECT_EQ(held.size(), size_t(kModules)) << which;
    int wrong = 0;
    for (const auto& [place, m] : held) {
        if (m.originCrc && m.afterCrc && SameFloats(m.origin, kOrigin) && SameFloats(m.after, kAfter))
            continue;
        if (++wrong <= 4)
            ADD_FAILURE() << which << " module " << place.first << "/" << place.second << " holds another gamut";
    }
    EXPECT_EQ(wrong, 0) << which;
}

// The S/Ns the card's modules hold (CRCs right), sorted.
QStringList SerialsHeld(const cardsim::SSimCard& card)
{
    QStringList serials;
    for (const auto& entry : tqtest::HeldModules(card)) {
        if (entry.second.serialCrc)
            serials << QString::fromStdString(entry.second.serial);
    }
    serials.sort();
    return serials;
}

QStringList Sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

class GroupedModulesRun : public tqtest::DisplayRunTest {
protected:
    static void Shot(ProgramRun& run, const QString& name)
    {
        tqtest::TakeWindowShot(run, QStringLiteral(TQ_SHOT_FOLDER), name);
    }

    static QStringList WaitForWindow(ProgramRun& run, const std::function<bool(const QStringList&)>& cond,
                                     int timeoutMs = kWaitMs)
    {
        return tqtest::WaitForWindow(run, cond, timeoutMs);
    }

    static bool IsMain(const QStringList& w) { return w.value(0).startsWith(QLatin1String("window CVelmoraTQ")); }

    static QStringList CellFields(const QStringList& window) { return tqtest::ModuleCellFields(window); }

    // The label texts of a window's report.
    static QStringList Labels(const QStringList& window)
    {
        QStringList texts;
        for (const QString& line : window) {
            if (line.startsWith(QLatin1String("w label ")))
                texts << line.section(QStringLiteral(" | "), 1);
        }
        return texts;
    }

    // Opens a Tools entry once it is on; the window's report once it has
    // read the cards (no overlay shown) and is `ready`.
    static QStringList Open(ProgramRun& run, const QString& entry, const std::function<bool(const QStringList&)>& ready)
    {
        tqtest::WaitUntil(
            [&]() {
                return tqtest::EntryState(tqtest::Menus(run), entry).startsWith(QLatin1String("enabled")) ||
                       !run.Running();
            },
            kWaitMs);
        if (!tqtest::TriggerMenu(run, entry)) {
            ADD_FAILURE() << entry.toStdString() << " could not be triggered";
            return {};
        }
        return WaitForWindow(run, [&](const QStringList& w) { return !tqtest::ShowsOverlay(w) && ready(w); });
    }

    static QStringList OpenGamut(ProgramRun& run, const QStringList& rows)
    {
        return Open(run, kGamutEntry, [&](const QStringList& w) {
            return w.value(0).startsWith(QLatin1String("window CRWChromaDataDialog")) &&
                   tqtest::GamutImportState(w) == QLatin1String("enabled") && tqtest::GamutRows(w) == rows;
        });
    }

    static QStringList OpenSerials(ProgramRun& run, const std::function<bool(const QStringList&)>& cells)
    {
        return Open(run, kSerialEntry, [&](const QStringList& w) {
            return w.value(0).startsWith(QLatin1String("window CRWModuleUIDDialog")) && cells(CellFields(w));
        });
    }

    // The box answered before is gone first: an Escape that reached it
    // (its answer's click comes a round of the event loop later) would
    // close the box and leave the window.
    static bool CloseWindow(ProgramRun& run)
    {
        WaitForWindow(run, [](const QStringList& w) {
            return !w.isEmpty() && !w.value(0).startsWith(QLatin1String("window CMessageBox"));
        });
        run.Ask(QStringLiteral("key Escape"), QStringLiteral("key "));
        return IsMain(WaitForWindow(run, IsMain));
    }

    // The first message box shown from log line `from` on whose texts hold
    // `text`, waited for; empty when none came.
    static QString WaitForBox(ProgramRun& run, int from, const QString& text, int timeoutMs)
    {
        QString shown;
        tqtest::WaitUntil(
            [&]() {
                const QStringList lines = run.LogLines();
                for (int i = from; i < lines.size() && shown.isEmpty(); ++i) {
                    if (lines.at(i).startsWith(QLatin1String("msgbox-shown ")) && lines.at(i).contains(text))
                        shown = lines.at(i);
                }
                return !shown.isEmpty() || !run.Running();
            },
            timeoutMs);
        return shown;
    }

    // Imports the gamut file into the open gamut window.
    void ImportGamutFile(ProgramRun& run)
    {
        const QString input = TestFolder() + QStringLiteral("/input.tqcgf");
        {
            QFile file(input);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(tqtest::GamutFileBytes(kOrigin, kAfter));
        }
        EXPECT_EQ(run.Ask(QStringLiteral("file open ") + input, QStringLiteral("file open ")),
                  QStringLiteral("file open queued"));
        EXPECT_EQ(run.Ask(QStringLiteral("press Import"), QStringLiteral("press Import")),
                  QStringLiteral("press Import clicked"));
        const QStringList imported = tqtest::ExpectedGamutRows(kOrigin, kAfter);
        const QStringList window = WaitForWindow(run, [&](const QStringList& w) { return tqtest::GamutRows(w) == imported; });
        ASSERT_EQ(tqtest::GamutRows(window), imported);
        EXPECT_EQ(tqtest::ButtonState(window, QStringLiteral("Write")), QStringLiteral("enabled"));
    }

    // Writes the imported pair to `cards` cards, closing the window while
    // it writes when `closeMidWrite`: the success told, the window gone.
    void WriteGamut(ProgramRun& run, int cards, bool closeMidWrite, const QString& shotPrefix)
    {
        const int before = run.LogLines().size();
        EXPECT_EQ(run.Ask(QStringLiteral("press Write"), QStringLiteral("press Write")),
                  QStringLiteral("press Write clicked"));
        // The overlay tells the cabinets left.
        const QString left = QStringLiteral("Writing gamut data,\\ncabinets left: %1").arg(cards);
        QStringList window = WaitForWindow(run, [&](const QStringList& w) { return Labels(w).contains(left); });
        EXPECT_TRUE(Labels(window).contains(left)) << Labels(window).join('|').toStdString();
        Shot(run, shotPrefix + QStringLiteral("-writing"));
        if (closeMidWrite) {
            // Told once, answered; the window stays while the write runs.
            run.Ask(QStringLiteral("key Escape"), QStringLiteral("key "));
            const QString notice = WaitForBox(run, before, QStringLiteral("Gamut data are being written to the cabinets."), kWaitMs);
            EXPECT_TRUE(notice.contains(QLatin1String("\\nThe window closes when the write has ended."))) << notice.toStdString();
            Shot(run, shotPrefix + QStringLiteral("-close-asked"));
            EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
            window = WaitForWindow(run, [](const QStringList& w) {
                return w.value(0).startsWith(QLatin1String("window CRWChromaDataDialog"));
            });
            EXPECT_TRUE(window.value(0).startsWith(QLatin1String("window CRWChromaDataDialog")));
        }
        EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
        const QString answer = WaitForBox(run, before, QStringLiteral("gamut data to cabinet."), kWriteMs);
        EXPECT_TRUE(answer.contains(QLatin1String("Successfully wrote gamut data to cabinet."))) << answer.toStdString();
        if (closeMidWrite) {
            // The close asked for is done once the answer was given.
            EXPECT_TRUE(IsMain(WaitForWindow(run, IsMain)));
        } else {
            ASSERT_TRUE(CloseWindow(run));
        }
    }

    // The S/N window of the selected card: 64 modules, Auto-populate and
    // Save told as a success, and the same 64 S/Ns when it opens anew;
    // the S/Ns saved, sorted.
    QStringList SaveSerials(ProgramRun& run, const QString& shotPrefix)
    {
        QStringList window = OpenSerials(run, [](const QStringList& cells) { return cells.size() == kModules; });
        EXPECT_EQ(CellFields(window).size(), kModules) << window.join('\n').toStdString();
        Shot(run, shotPrefix + QStringLiteral("-serials-read"));
        EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Auto-populate")));
        window = WaitForWindow(run, [](const QStringList& w) {
            const QStringList cells = CellFields(w);
            return cells.size() == kModules && !cells.contains(QString());
        });
        const QStringList typed = CellFields(window);
        EXPECT_EQ(typed.size(), kModules);
        EXPECT_EQ(QSet<QString>(typed.begin(), typed.end()).size(), kModules) << typed.join('|').toStdString();
        const int before = run.LogLines().size();
        EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
        EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Save")));
        const QString answer = WaitForBox(run, before, QStringLiteral("module S/N"), kWriteMs);
        EXPECT_TRUE(answer.contains(QLatin1String("Successfully wrote module S/N."))) << answer.toStdString();
        EXPECT_TRUE(CloseWindow(run));

        // Opened again: each module shows the S/N saved in its cell.
        window = OpenSerials(run, [&](const QStringList& cells) { return cells == typed; });
        EXPECT_EQ(CellFields(window), typed) << window.join('\n').toStdString();
        Shot(run, shotPrefix + QStringLiteral("-serials-reread"));
        EXPECT_TRUE(CloseWindow(run));
        return Sorted(typed);
    }
};

TEST_F(GroupedModulesRun, NetworkInterfaceModeWritesAndShowsEveryModule)
{
    const QString chain = QStringLiteral("groups");
    ProgramRun run(place, QStringLiteral("groups"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(chain, 2, kShape));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + chain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 2; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), 2) << run.StandardError().toStdString();
    const QString both = list.rows.at(0).at(kSerialColumn) + QLatin1Char(';') + list.rows.at(1).at(kSerialColumn);
    ASSERT_EQ(run.Ask(QStringLiteral("rows ") + both, QStringLiteral("rows ")), QStringLiteral("rows %1 selected 2").arg(both));

    // Modules never written hold no gamut.
    QStringList none;
    for (int table = 0; table < 2; ++table) {
        for (const char* colour : {"Red", "Green", "Blue", "White"})
            none << QLatin1String(colour) + QStringLiteral(" | -- | -- | --");
    }
    QStringList window = OpenGamut(run, none);
    ASSERT_EQ(tqtest::GamutRows(window), none) << window.join('\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(ImportGamutFile(run));
    WriteGamut(run, 2, true, QStringLiteral("network-gamut"));

    // Opened again: the modules' values.
    const QStringList written = tqtest::ExpectedGamutRows(kOrigin, kAfter);
    window = OpenGamut(run, written);
    EXPECT_EQ(tqtest::GamutRows(window), written) << window.join('\n').toStdString();
    EXPECT_EQ(tqtest::ButtonState(window, QStringLiteral("Write")), QStringLiteral("disabled"));
    Shot(run, QStringLiteral("network-gamut-reread"));
    ASSERT_TRUE(CloseWindow(run));

    // The S/Ns of card 1's modules.
    const QString second = list.rows.at(1).at(kSerialColumn);
    ASSERT_EQ(run.Ask(QStringLiteral("rows ") + second, QStringLiteral("rows ")),
              QStringLiteral("rows %1 selected 1").arg(second));
    const QStringList saved = SaveSerials(run, QStringLiteral("network"));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    ASSERT_TRUE(run.StopCardChain(chain));
    for (int card = 0; card < 2; ++card) {
        const cardsim::SSimCard state =
            LoadState(run.CardChainFolder(chain) + QString::fromStdString(cardsim::CardStateFileName(card)));
        ExpectGamutsHeld(state, "card " + std::to_string(card));
        if (card == 1)
            EXPECT_EQ(SerialsHeld(state), saved);
        else
            EXPECT_TRUE(SerialsHeld(state).isEmpty());
    }
}

TEST_F(GroupedModulesRun, ProcessorModeWritesAndShowsEveryModule)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    std::vector<std::string> arguments = {"--chain=1:1"};
    for (const QString& option : kShape)
        arguments.push_back(option.toStdString());
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), arguments)) << sim.Log();

    ProgramRun run(place, QStringLiteral("vgroups"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    // Detect is pressed until the processor's card is listed.
    SCardList list;
    tqtest::WaitUntil(
        [&]() {
            list = tqtest::CardList(run);
            if (list.rows.size() == 1 || !run.Running())
                return true;
            run.PressDetect();
            return false;
        },
        kWaitMs);
    ASSERT_EQ(list.rows.size(), 1) << run.StandardError().toStdString() << sim.Log();
    const QString serial = list.rows.at(0).at(kSerialColumn);
    ASSERT_EQ(run.Ask(QStringLiteral("rows ") + serial, QStringLiteral("rows ")),
              QStringLiteral("rows %1 selected 1").arg(serial));

    QStringList window = Open(run, kGamutEntry, [](const QStringList& w) {
        return w.value(0).startsWith(QLatin1String("window CRWChromaDataDialog")) &&
               tqtest::GamutImportState(w) == QLatin1String("enabled") && tqtest::GamutRows(w).size() == 8;
    });
    ASSERT_EQ(tqtest::GamutRows(window).size(), 8) << window.join('\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(ImportGamutFile(run));
    WriteGamut(run, 1, false, QStringLiteral("processor-gamut"));
    const QStringList written = tqtest::ExpectedGamutRows(kOrigin, kAfter);
    window = OpenGamut(run, written);
    EXPECT_EQ(tqtest::GamutRows(window), written) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("processor-gamut-reread"));
    ASSERT_TRUE(CloseWindow(run));

    const QStringList saved = SaveSerials(run, QStringLiteral("processor"));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    ASSERT_EQ(sim.Stop(), 0) << sim.Log();
    const cardsim::SSimCard state =
        LoadState(QString::fromStdString(tqtest::VSimCardFile(place.home.toStdString(), "velmora-v", 1, 0)));
    ExpectGamutsHeld(state, "card 0");
    EXPECT_EQ(SerialsHeld(state), saved);
}


// The processor's cards, detected (Detect pressed until `count` are listed).
SCardList DetectBehindProcessor(ProgramRun& run, int count)
{
    SCardList list;
    tqtest::WaitUntil(
        [&]() {
            list = tqtest::CardList(run);
            if (list.rows.size() == count || !run.Running())
                return true;
            run.PressDetect();
            return false;
        },
        kWaitMs);
    return list;
}

// The overlay's percentage in a window report (-1 without one).
int OverlayPercent(const QStringList& labels)
{
    for (const QString& text : labels) {
        if (text.endsWith(QLatin1Char('%'))) {
            bool ok = false;
            const int value = text.chopped(1).toInt(&ok);
            if (ok)
                return value;
        }
    }
    return -1;
}

// Five such cards on two of the processor's ports, all selected: the gamut
// goes to them side by side (a card written at a time would leave three
// to write once 40 % is done), told as a success, and every module of
// every card holds it.
TEST_F(GroupedModulesRun, BehindTheProcessorCardsOfTwoPortsAreWrittenSideBySide)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    std::vector<std::string> arguments = {"--chain=0:2", "--chain=1:3"};
    for (const QString& option : kShape)
        arguments.push_back(option.toStdString());
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), arguments)) << sim.Log();
    ProgramRun run(place, QStringLiteral("vgroups5"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const SCardList list = DetectBehindProcessor(run, 5);
    ASSERT_EQ(list.rows.size(), 5) << run.StandardError().toStdString() << sim.Log();
    // The cards of one position on both ports share their S/N: each S/N
    // once selects them all.
    QStringList serials;
    for (const QStringList& row : list.rows)
        serials << row.at(kSerialColumn);
    serials.removeDuplicates();
    const QString pick = serials.join(QLatin1Char(';'));
    ASSERT_TRUE(run.Ask(QStringLiteral("rows ") + pick, QStringLiteral("rows ")).startsWith(QStringLiteral("rows %1 selected ").arg(pick)));
    ASSERT_EQ(tqtest::CardList(run).selected.size(), 5);

    QStringList window = Open(run, kGamutEntry, [](const QStringList& w) {
        return w.value(0).startsWith(QLatin1String("window CRWChromaDataDialog")) &&
               tqtest::GamutImportState(w) == QLatin1String("enabled") && tqtest::GamutRows(w).size() == 8;
    });
    ASSERT_NO_FATAL_FAILURE(ImportGamutFile(run));
    const int before = run.LogLines().size();
    EXPECT_EQ(run.Ask(QStringLiteral("press Write"), QStringLiteral("press Write")),
              QStringLiteral("press Write clicked"));
    window = WaitForWindow(run, [](const QStringList& w) { return OverlayPercent(Labels(w)) >= 40; }, kWriteMs);
    EXPECT_TRUE(Labels(window).contains(QStringLiteral("Writing gamut data,\\ncabinets left: 5")))
        << Labels(window).join('|').toStdString();
    Shot(run, QStringLiteral("processor-five-writing"));
    EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
    const QString answer = WaitForBox(run, before, QStringLiteral("gamut data to cabinet."), kWriteMs);
    EXPECT_TRUE(answer.contains(QLatin1String("Successfully wrote gamut data to cabinet."))) << answer.toStdString();
    ASSERT_TRUE(CloseWindow(run));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    ASSERT_EQ(sim.Stop(), 0) << sim.Log();
    for (const auto& [port, cards] : {std::pair<int, int>{0, 2}, std::pair<int, int>{1, 3}}) {
        for (int card = 0; card < cards; ++card) {
            const cardsim::SSimCard state = LoadState(
                QString::fromStdString(tqtest::VSimCardFile(place.home.toStdString(), "velmora-v", port, card)));
            ExpectGamutsHeld(state, "port " + std::to_string(port) + " card " + std::to_string(card));
        }
    }
}

// A module S/N save the processor no longer answers (it stopped while the
// window was open) is told as failed, with why on the second line; the
// card's modules hold no S/N.
TEST_F(GroupedModulesRun, BehindTheProcessorASaveItDoesNotAnswerSaysWhy)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    std::vector<std::string> arguments = {"--chain=1:1"};
    for (const QString& option : kShape)
        arguments.push_back(option.toStdString());
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), arguments)) << sim.Log();
    ProgramRun run(place, QStringLiteral("vserialfail"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const SCardList list = DetectBehindProcessor(run, 1);
    ASSERT_EQ(list.rows.size(), 1) << run.StandardError().toStdString() << sim.Log();
    const QString serial = list.rows.at(0).at(kSerialColumn);
    ASSERT_EQ(run.Ask(QStringLiteral("rows ") + serial, QStringLiteral("rows ")),
              QStringLiteral("rows %1 selected 1").arg(serial));
    QStringList window = OpenSerials(run, [](const QStringList& cells) { return cells.size() == kModules; });
    ASSERT_EQ(CellFields(window).size(), kModules);
    EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Auto-populate")));
    window = WaitForWindow(run, [](const QStringList& w) {
        const QStringList cells = CellFields(w);
        return cells.size() == kModules && !cells.contains(QString());
    });
    ASSERT_FALSE(CellFields(window).contains(QString()));

    ASSERT_EQ(sim.Stop(), 0) << sim.Log();
    const int before = run.LogLines().size();
    EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
    EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Save")));
    const QString answer = WaitForBox(run, before, QStringLiteral("module S/N"), kWriteMs);
    EXPECT_TRUE(answer.contains(QLatin1String("Failed to write module S/N.\\nThe cabinet does not answer.")))
        << answer.toStdString();
    EXPECT_TRUE(CloseWindow(run));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    const cardsim::SSimCard state =
        LoadState(QString::fromStdString(tqtest::VSimCardFile(place.home.toStdString(), "velmora-v", 1, 0)));
    EXPECT_TRUE(SerialsHeld(state).isEmpty());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
