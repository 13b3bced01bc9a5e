// Protects the program's windows on small and scaled screens: the real
// program under a window manager (fluxbox, its panel at the bottom) on a
// display of its own, in a network namespace of its own with a chain of
// four simulated cards and a cabinet pack in its library folder. ctest runs
// it on a 1024x700 screen, and on a 1600x1000 one with the program scaled
// by 1.5 (TQ_SMALL_SCREEN_SCALE), as a laptop at 150 % is. Each window the
// menus, the side panel and the windows they open show (the cabinet
// library, the four calibration-data dialogs, the module S/N and current
// gain dialogs after their read, the gamut dialog and its meter, the
// cabinet configuration launcher and its tool's window, the About box, a
// menu's and the side panel's message boxes) is read back from the X
// server (xwininfo, xprop): its frame lies wholly inside the work area the
// window manager leaves, and every button the probe finds in it shows
// whole inside it. The write dialog's fixed 1187 x 830 used to be placed at
// (-213,-185) on the small screen. After a Configure the card list,
// narrower than its columns, shows the progress column with the results.
// A picture of the display is saved per window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <cmath>
#include <csignal>
#include <functional>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "WindowManager.h"
#include "support/control/CabinetPackFixture.h"
#include "tqcommon/Guid.h"

namespace {

using tqtest::CommandOutput;
using tqtest::ProgramRun;
using tqtest::SCardList;
using tqtest::SPlacement;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 30000;
constexpr int kPlaceMs = 10000;
constexpr int kCards = 4;
constexpr int kModules = 4;
const QString kChain = QStringLiteral("small");

// The X server's numbers after "<name>(CARDINAL) = " on the window (or the
// root window); empty when it has no such property.
QList<int> CardinalProperty(const QString& window, const QString& name)
{
    const QStringList target = window.isEmpty() ? QStringList{QStringLiteral("-root")}
                                                : QStringList{QStringLiteral("-id"), window};
    const QString text = CommandOutput(QStringLiteral("xprop"), target + QStringList{name});
    const int equals = text.indexOf(QLatin1String(") = "));
    QList<int> values;
    if (!text.startsWith(name + QLatin1String("(CARDINAL)")) || equals < 0)
        return values;
    for (const QString& value : text.mid(equals + 4).split(QLatin1Char(','))) {
        bool ok = false;
        const int v = value.trimmed().toInt(&ok);
        if (ok)
            values << v;
    }
    return values;
}

// The first desktop's work area: the screen less the window manager's panels.
QRect WorkArea()
{
    const QList<int> area = CardinalProperty(QString(), QStringLiteral("_NET_WORKAREA"));
    return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

// A window as the X server shows it: mapped or not, where, and the frame
// the window manager puts around it.
struct SServerWindow {
    bool viewable = false;
    QRect client;     // absolute, device pixels
    QMargins frame;   // _NET_FRAME_EXTENTS (left, right, top, bottom)
    QRect Outer() const { return client.marginsAdded(frame); }
    bool operator==(const SServerWindow& o) const
    {
        return viewable == o.viewable && client == o.client && frame == o.frame;
    }
};

// The window of that id ("root": the screen).
SServerWindow ServerWindow(const QString& id)
{
    SServerWindow window;
    const QStringList which =
        id == QLatin1String("root") ? QStringList{QStringLiteral("-root")} : QStringList{QStringLiteral("-id"), id};
    const QString info = CommandOutput(QStringLiteral("xwininfo"), which);
    const auto number = [&info](const char* label) {
        const QRegularExpression line(QLatin1String(label) + QStringLiteral(R"(:\s*(-?\d+))"));
        return line.match(info).captured(1).toInt();
    };
    window.viewable = info.contains(QLatin1String("Map State: IsViewable"));
    window.client = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                          number("Height"));
    const QList<int> extents = CardinalProperty(id, QStringLiteral("_NET_FRAME_EXTENTS"));
    if (extents.size() == 4)
        window.frame = QMargins(extents[0], extents[2], extents[1], extents[3]);
    return window;
}

// The X id of the viewable window of that title (another program's).
QString WindowNamed(const QString& title)
{
    const QString tree = CommandOutput(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    const QString quoted = QLatin1Char('"') + title + QLatin1Char('"');
    for (const QString& line : tree.split(QLatin1Char('\n'))) {
        if (!line.contains(quoted))
            continue;
        const QString id = line.trimmed().section(QLatin1Char(' '), 0, 0);
        if (ServerWindow(id).viewable)
            return id;
    }
    return QString();
}

std::string Text(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Waits until the X server shows the window mapped and in the same place
// twice in a row (the window manager is done with it); its last state.
SServerWindow SettledWindow(const QString& id)
{
    SServerWindow last;
    SServerWindow now;
    tqtest::WaitUntil(
        [&]() {
            last = now;
            now = ServerWindow(id);
            return now.viewable && now == last;
        },
        kPlaceMs);
    return now;
}

// The window's frame lies wholly in the work area.
void ExpectInWorkArea(const SServerWindow& window, const std::string& what)
{
    const QRect area = WorkArea();
    ASSERT_FALSE(area.isEmpty()) << "no work area on the root window";
    EXPECT_TRUE(window.viewable) << what;
    EXPECT_TRUE(area.contains(window.Outer())) << what << ": frame " << Text(window.Outer()) << " (window "
                                               << Text(window.client) << "), work area " << Text(area);
}

class SmallScreenEndToEnd : public tqtest::DisplayRunTest {
protected:
    void SetUp() override
    {
        DisplayRunTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString why = m_wm.Start(QStringLiteral("fluxbox"), TestFolder() + QStringLiteral("/wm"));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        m_scale = qEnvironmentVariable("TQ_SMALL_SCREEN_SCALE");
        const SServerWindow screen = ServerWindow(QStringLiteral("root"));
        m_shots = QStringLiteral(TQ_SHOT_FOLDER "/") +
                  QStringLiteral("%1x%2").arg(screen.client.width()).arg(screen.client.height()) +
                  (m_scale.isEmpty() ? QString() : QStringLiteral("-scale") + m_scale);
        QDir(m_shots).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_shots));
    }

    // A picture of the whole display.
    void Shot(ProgramRun& run, const QString& name)
    {
        const QString shot = m_shots + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_EQ(run.Ask(QStringLiteral("screen ") + shot, QStringLiteral("screen "), 10000),
                  QStringLiteral("screen %1 ok").arg(shot));
    }

    // Checks the program's window of that class once it is placed: on the
    // work area, its buttons (at least `leastButtons`) whole inside it; a
    // picture named `name`.
    void ExpectWindowFits(ProgramRun& run, const QString& windowClass, const QString& name, int leastButtons = 1)
    {
        const std::string what = name.toStdString();
        // Until the window manager is done with it and the probe's window
        // is the one the X server shows (Qt's size scaled by the ratio): a
        // dialog that grows after its read settles again.
        SPlacement placement;
        SServerWindow window;
        const auto agree = [&]() {
            return placement.answered && window.viewable &&
                   std::abs(window.client.width() - placement.geometry.width() * placement.ratio) <= 2.0 &&
                   std::abs(window.client.height() - placement.geometry.height() * placement.ratio) <= 2.0;
        };
        tqtest::WaitUntil(
            [&]() {
                placement = tqtest::Placement(run, windowClass);
                window = placement.answered ? SettledWindow(placement.id) : SServerWindow();
                return agree() || !run.Running();
            },
            kPlaceMs);
        ASSERT_TRUE(placement.answered) << what << ": no window " << windowClass.toStdString();
        EXPECT_TRUE(agree()) << what << ": the probe's " << Text(placement.geometry) << " at ratio " << placement.ratio
                             << ", the server's " << Text(window.client);
        ExpectInWorkArea(window, what);
        EXPECT_GE(placement.buttons.size(), leastButtons) << what;
        const QRect inside(QPoint(0, 0), placement.geometry.size());
        for (const tqtest::SButtonPlace& button : placement.buttons) {
            const std::string trace = what + ": button " + button.path.toStdString() + " \"" + button.text.toStdString() + "\"";
            EXPECT_NE(button.showing, QLatin1String("clipped")) << trace;
            EXPECT_TRUE(inside.contains(button.rect)) << trace << " at " << Text(button.rect) << " in " << Text(inside);
        }
        Shot(run, name);
    }

    // Triggers the menu entry and checks the window of that class it opens;
    // `ready` tells when its content is in (its report), if it must wait.
    void OpenAndCheck(ProgramRun& run, const QString& entry, const QString& windowClass, const QString& name,
                      const std::function<bool(const QStringList&)>& ready = nullptr, int leastButtons = 1)
    {
        ASSERT_TRUE(tqtest::TriggerMenu(run, entry)) << entry.toStdString();
        const QStringList window = tqtest::WaitForWindow(
            run,
            [&](const QStringList& w) { return tqtest::IsWindow(w, windowClass.toLatin1().constData()) && (!ready || ready(w)); },
            kWaitMs);
        ASSERT_TRUE(tqtest::IsWindow(window, windowClass.toLatin1().constData()))
            << entry.toStdString() << ": " << window.value(0).toStdString();
        if (ready) {
            ASSERT_TRUE(ready(window)) << window.join('\n').toStdString();
        }
        ExpectWindowFits(run, windowClass, name, leastButtons);
    }

    // Escape until the main window is the active one again.
    static void CloseActive(ProgramRun& run)
    {
        bool closed = false;
        for (int attempt = 0; attempt < 10 && !closed && run.Running(); ++attempt) {
            EXPECT_EQ(run.Ask(QStringLiteral("key Escape"), QStringLiteral("key ")), QStringLiteral("key Escape sent"));
            closed = tqtest::WaitUntil([&]() { return tqtest::IsWindow(tqtest::Window(run), "CVelmoraTQ"); }, 3000);
        }
        EXPECT_TRUE(closed);
    }

    // Answers the open message box with OK.
    static void AnswerBox(ProgramRun& run)
    {
        const int before = run.LogLines().count(QStringLiteral("msgbox-answered OK"));
        EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
        EXPECT_TRUE(tqtest::WaitUntil(
            [&]() { return run.LogLines().count(QStringLiteral("msgbox-answered OK")) > before || !run.Running(); },
            kWaitMs));
    }

    QString m_scale;
    QString m_shots;

private:
    tqtest::WindowManager m_wm;
};

// The module cells' fields in a window report.
int CellFields(const QStringList& window)
{
    int fields = 0;
    for (const QString& line : window)
        fields += line.startsWith(QLatin1String("w field ")) && line.contains(QLatin1String("#TQModule")) ? 1 : 0;
    return fields;
}

TEST_F(SmallScreenEndToEnd, EveryWindowLiesWhollyOnTheScreenWithItsButtons)
{
    const tqtest::SFixturePackage package;
    const QString libraryFolder = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/CabinetLibrary/");
    ASSERT_TRUE(QDir().mkpath(libraryFolder));
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(
        libraryFolder + QString::fromStdString(tq::GuidToText(package.id)) + QStringLiteral(".cbp"), package));

    ProgramRun run(place, QStringLiteral("small"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(kChain, kCards));
    QStringList environment;
    if (!m_scale.isEmpty())
        environment << QStringLiteral("QT_SCALE_FACTOR=") + m_scale;
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kChain}, environment);
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == kCards; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), kCards) << run.StandardError().toStdString();
    const QStringList serials = tqtest::ColumnCells(list, QStringLiteral("S/N"));
    ExpectWindowFits(run, QStringLiteral("CVelmoraTQ"), QStringLiteral("main"));

    // The menus' windows.
    OpenAndCheck(run, QStringLiteral("Settings/Cabinet library..."), QStringLiteral("CCabinetLibraryDialog"),
                 QStringLiteral("cabinet-library"));
    CloseActive(run);
    const struct {
        const char* entry;
        const char* windowClass;
        const char* name;
    } calibration[] = {
        {"Tools/Read/Write brightness calibration data/Read...", "CReadCaliDataDialog", "brightness-read"},
        {"Tools/Read/Write brightness calibration data/Write...", "CWriteCaliDataDialog", "brightness-write"},
        {"Tools/Read/Write chroma calibration data/Read...", "CReadCaliDataDialog", "chroma-read"},
        {"Tools/Read/Write chroma calibration data/Write...", "CWriteCaliDataDialog", "chroma-write"},
    };
    for (const auto& c : calibration) {
        OpenAndCheck(run, QLatin1String(c.entry), QLatin1String(c.windowClass), QLatin1String(c.name));
        CloseActive(run);
    }

    // One card selected: its module dialogs, grown for its modules after
    // their read, and the gamut dialog with its meter.
    ASSERT_EQ(run.Ask(QStringLiteral("rows ") + serials.front(), QStringLiteral("rows ")),
              QStringLiteral("rows %1 selected 1").arg(serials.front()));
    OpenAndCheck(run, QStringLiteral("Tools/Read/Write module S/N..."), QStringLiteral("CRWModuleUIDDialog"),
                 QStringLiteral("module-serials"), [](const QStringList& w) { return CellFields(w) == kModules; });
    CloseActive(run);
    OpenAndCheck(run, QStringLiteral("Tools/Read/Write module current gain..."),
                 QStringLiteral("CRWModuleCurrentGainDialog"), QStringLiteral("module-gains"),
                 [](const QStringList& w) { return CellFields(w) == kModules * 4; });
    CloseActive(run);
    OpenAndCheck(run, QStringLiteral("Tools/Read/Write cabinet gamut data..."), QStringLiteral("CRWChromaDataDialog"),
                 QStringLiteral("gamut"));
    // The measure button sits in the origin table's header.
    EXPECT_EQ(run.Ask(QStringLiteral("click BGTransparent | 16,10"), QStringLiteral("click ")),
              QStringLiteral("click BGTransparent | 16,10 clicked"));
    ExpectWindowFits(run, QStringLiteral("CChromaMeasureDlg"), QStringLiteral("gamut-meter"));
    EXPECT_TRUE(tqtest::Press(run, QStringLiteral("OK")));
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return tqtest::IsWindow(tqtest::Window(run), "CRWChromaDataDialog"); }, kWaitMs));
    CloseActive(run);

    // The cabinet configuration: the launcher, and the tool's window until
    // the tool is ended.
    // The launcher is a window of a pixel, without buttons.
    OpenAndCheck(run, QStringLiteral("Tools/Configure cabinet parameters..."), QStringLiteral("CMiddleDlg"),
                 QStringLiteral("configure-launcher"), nullptr, 0);
    QString tool;
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() {
            tool = WindowNamed(QStringLiteral("Receiver parameters"));
            return !tool.isEmpty();
        },
        kWaitMs));
    if (!tool.isEmpty()) {
        ExpectInWorkArea(SettledWindow(tool), "receiver-parameter tool");
        Shot(run, QStringLiteral("configure-tool"));
        const QList<int> pid = CardinalProperty(tool, QStringLiteral("_NET_WM_PID"));
        ASSERT_EQ(pid.size(), 1);
        EXPECT_EQ(::kill(pid_t(pid.front()), SIGTERM), 0);
    }
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return tqtest::IsWindow(tqtest::Window(run), "CVelmoraTQ"); }, kWaitMs));

    // Help: the About box, and the box telling of the missing manual.
    // The About box has links, no buttons.
    OpenAndCheck(run, QStringLiteral("Help/About"), QStringLiteral("CAboutDialog"), QStringLiteral("about"), nullptr, 0);
    CloseActive(run);
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Help/User manual")));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox-shown User manual;"), kWaitMs));
    ExpectWindowFits(run, QStringLiteral("CMessageBox"), QStringLiteral("manual-box"));
    AnswerBox(run);

    // The side panel's box: all cards configured with the pack's type,
    // whose parameter file does not load.
    const QString selection = serials.join(QLatin1Char(';'));
    ASSERT_EQ(run.Ask(QStringLiteral("rows ") + selection, QStringLiteral("rows "), 10000),
              QStringLiteral("rows %1 selected %2").arg(selection).arg(kCards));
    ASSERT_EQ(run.Ask(QStringLiteral("choose CabinetTypeDropDown | P2.6"), QStringLiteral("choose "), 10000),
              QStringLiteral("choose CabinetTypeDropDown | P2.6 chosen"));
    const int boxes = run.LogLines().filter(QRegularExpression(QStringLiteral("^msgbox-shown "))).size();
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure")));
    ASSERT_TRUE(tqtest::WaitUntil(
        [&]() { return run.LogLines().filter(QRegularExpression(QStringLiteral("^msgbox-shown "))).size() > boxes; },
        kWaitMs))
        << run.StandardError().toStdString();
    ExpectWindowFits(run, QStringLiteral("CMessageBox"), QStringLiteral("side-panel-box"));
    AnswerBox(run);

    // Configured without the parameters: the list, narrower than its
    // columns, shows the progress column with the results.
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure cabinet parameters")));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure")));
    list = tqtest::WaitForCardList(
        run,
        [](const SCardList& l) {
            const QStringList cells = tqtest::ColumnCells(l, QStringLiteral("Progress"));
            return cells.size() == kCards && cells.filter(QStringLiteral("Succeeded")).size() == kCards;
        },
        kWaitMs);
    EXPECT_EQ(tqtest::ColumnCells(list, QStringLiteral("Progress")).filter(QStringLiteral("Succeeded")).size(), kCards)
        << tqtest::ColumnCells(list, QStringLiteral("Progress")).join(',').toStdString();
    EXPECT_TRUE(list.inView.contains(QStringLiteral("Progress"))) << list.inView.join(',').toStdString();
    EXPECT_FALSE(list.inView.contains(QStringLiteral("String position"))) << "the list is wide enough to show it anyway";
    Shot(run, QStringLiteral("configured"));

    tqtest::CloseProgram(run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
