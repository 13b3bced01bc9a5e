// Network-interface mode: the adapter drop-down, its rebuilds when the
// adapter list changes, the link report, and the texts after a language
// change.
#include "ToolBarFixture.h"

#include "support/gui/GuiTest.h"

#include "TQCustomControl/AppLook.h"
#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/PureImageBtn.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QTranslator>

#include <cstring>

namespace tqtest {
namespace {

constexpr uint32_t kError = 0xFFFF;
constexpr uint32_t kInvalid = 0xFFFE;
constexpr uint32_t kUnconnected = 0xFFFD;
constexpr uint32_t kUnconnectedToo = 0xFFFC;

const SNetAdapterInfo kA = Adapter("eth-a", "Onboard A (1000M)", 1000);
const SNetAdapterInfo kB = Adapter("eth-b", "Card B (100M)", 100);
const SNetAdapterInfo kC = Adapter("eth-c", "Card C (1000M)", 1000);

// Protects: the shown text of an adapter per state: a link speed shows the
// description whole; each no-link code replaces the suffix after the last
// "(" with its own, or follows a description without one.
TEST(ToolBarAdapterText, SuffixByState)
{
    struct Case {
        const char* description;
        uint32_t state;
        const char* shown;
        bool link;
    } cases[] = {
        {"Intel (R) Ethernet (1000M)", 1000, "Intel (R) Ethernet (1000M)", true},
        {"Intel (R) Ethernet (no connect)", kUnconnected, "Intel (R) Ethernet (Unconnected)", false},
        {"Intel (R) Ethernet (no connect)", kUnconnectedToo, "Intel (R) Ethernet (Unconnected)", false},
        {"Intel (R) Ethernet (invalid)", kInvalid, "Intel (R) Ethernet (Invalid)", false},
        {"Intel (R) Ethernet (error)", kError, "Intel (R) Ethernet (Error)", false},
        {"Plain", kUnconnected, "Plain(Unconnected)", false},
        {"Netz \xC3\xBC" "ber USB (10M)", 10, "Netz \u00FCber USB (10M)", true},
        {"", 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const SNetAdapterInfo adapter = Adapter("x", c.description, c.state);
        EXPECT_EQ(CTQToolBar::AdapterEntryText(adapter), QString::fromUtf8(c.shown));
        EXPECT_EQ(CTQToolBar::HasLink(adapter.status), c.link);
    }
}

// Protects: entries that would read the same each end in their adapter's
// device name (the capture-device prefix left out), also two that differ
// only where the drop-down's width shortens them; an entry that reads as no
// other stays as it is, also beside alike ones.
TEST(ToolBarAdapterText, AlikeEntriesCarryTheirDeviceNames)
{
    const QFontMetrics metrics(QApplication::font());
    const std::string left = "Ethernet " + std::string(60, 'x');
    const std::string right = std::string(60, 'y') + " (1000M)";
    const std::string midA = left + " A " + right;
    const std::string midB = left + " B " + right;
    struct Case {
        const char* what;
        std::vector<SNetAdapterInfo> adapters;
        QStringList texts;
    } cases[] = {
        {"two chains of simulated cards and a network card",
         {Adapter("\\Device\\NPF_velmora-cards-cards", "Simulated receiving cards(1000M)", 1000),
          Adapter("\\Device\\NPF_velmora-cards-big", "Simulated receiving cards(1000M)", 1000),
          Adapter("\\Device\\NPF_eth0", "Onboard (100M)", 100)},
         {"Simulated receiving cards(1000M) [velmora-cards-cards]", "Simulated receiving cards(1000M) [velmora-cards-big]",
          "Onboard (100M)"}},
        {"alike only once their state is shown",
         {Adapter("eth-a", "Card (no connect)", kUnconnected), Adapter("eth-b", "Card (lost)", kUnconnectedToo),
          Adapter("eth-c", "Card (1000M)", 1000)},
         {"Card (Unconnected) [eth-a]", "Card (Unconnected) [eth-b]", "Card (1000M)"}},
        {"the same make at different speeds", {kA, Adapter("eth-b", "Onboard A (100M)", 100)},
         {"Onboard A (1000M)", "Onboard A (100M)"}},
        {"alike where they are shortened", {Adapter("eth-a", midA, 1000), Adapter("eth-b", midB, 1000)},
         {QString::fromStdString(midA) + " [eth-a]", QString::fromStdString(midB) + " [eth-b]"}},
        {"nothing listed", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CTQToolBar::AdapterEntryTexts(c.adapters, metrics, 350), c.texts);
    }
    // Read whole, the long two are told apart by their own texts.
    EXPECT_EQ(CTQToolBar::AdapterEntryTexts({Adapter("eth-a", midA, 1000), Adapter("eth-b", midB, 1000)}, metrics, 100000),
              QStringList({QString::fromStdString(midA), QString::fromStdString(midB)}));
}

// Protects: the first list fills the drop-down with one entry per adapter,
// chooses the first, makes it current, detects through it, and reports
// its link while holding the detect button.
TEST_F(ToolBarTest, FirstListChoosesFirstAdapterAndDetects)
{
    Make(true);
    rcvOp.SetNextAdapters({kA, Adapter("eth-b", "Card B (no connect)", kUnconnected)});
    Tick();
    EXPECT_EQ(EntryTexts(AdapterDropDown()), QStringList({"Onboard A (1000M)", "Card B (Unconnected)"}));
    EXPECT_EQ(AdapterDropDown()->text(), "Onboard A (1000M)");
    EXPECT_EQ(AdapterDropDown()->GetCurSelData().toInt(), 0);
    ASSERT_FALSE(rcvOp.currentAdapterNames().empty());
    EXPECT_EQ(rcvOp.currentAdapterNames().back(), "eth-a");
    EXPECT_EQ(rcvOp.connectedReports().back(), true);
    EXPECT_TRUE(Timer("BusyTimer")->isActive());
    EXPECT_EQ(Timer("BusyTimer")->interval(), 2000);
    Settle();
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.DetectReceiversDirect"), 1);
    EXPECT_GE(emitted->dataChanged, 1);
}

// Protects: the link report tells the control layer on every tick but holds
// the detect button only when the link state changes, so an unchanged list
// does not swallow clicks; a click while it is held is ignored.
TEST_F(ToolBarTest, LinkReportHoldsButtonOnlyOnChange)
{
    Make(true);
    rcvOp.SetNextAdapters({kA});
    Tick();
    Settle();
    CPureImageBtn* detect = bar->ImageBtn(CTQToolBar::enBtnDetect);
    ASSERT_TRUE(detect->isEnabled());
    const int before = CountEnable(false);
    detect->click();  // held by the first report
    EXPECT_EQ(CountEnable(false), before);
    Fire("BusyTimer");
    EXPECT_FALSE(Timer("BusyTimer")->isActive());

    const size_t reports = rcvOp.connectedReports().size();
    Tick();  // unchanged list, unchanged link
    EXPECT_EQ(rcvOp.connectedReports().size(), reports + 1);
    EXPECT_FALSE(Timer("BusyTimer")->isActive());
    detect->click();
    EXPECT_EQ(CountEnable(false), before + 1);
    Settle();

    // The link goes: the report changes and holds the button again.
    Fire("ClickGuardTimer");
    rcvOp.SetNextAdapters({Adapter("eth-a", "Onboard A (no connect)", kUnconnected)});
    Tick();
    EXPECT_EQ(rcvOp.connectedReports().back(), false);
    EXPECT_TRUE(Timer("BusyTimer")->isActive());
    Settle();
}

// Protects: the chosen adapter losing its link shows "(Unconnected)", tells
// the control layer and detects; the states invalid and error start no
// detection from the refresh.
TEST_F(ToolBarTest, ChosenAdapterLosingLink)
{
    struct Case {
        uint32_t state;
        const char* shown;
        bool detects;
    } cases[] = {
        {kUnconnected, "Onboard A (Unconnected)", true},
        {kUnconnectedToo, "Onboard A (Unconnected)", true},
        {kInvalid, "Onboard A (Invalid)", false},
        {kError, "Onboard A (Error)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Make(true);
        rcvOp.SetNextAdapters({kA, kB});
        Tick();
        Settle();
        const int detections = rcvOp.detections();
        const size_t current = rcvOp.currentAdapterNames().size();

        rcvOp.SetNextAdapters({Adapter("eth-a", "Onboard A (lost)", c.state), kB});
        Tick();
        EXPECT_EQ(AdapterDropDown()->text(), c.shown);
        EXPECT_EQ(rcvOp.connectedReports().back(), false);
        Settle();
        EXPECT_EQ(rcvOp.detections() - detections, c.detects ? 1 : 0);
        // Found again by name: made current only by the detection's own steps.
        EXPECT_EQ(rcvOp.currentAdapterNames().size() - current, c.detects ? 1u : 0u);
        bar.reset();
        rcvOp.SetNextAdapters({});
        rcvOp.RefreshNetAdapterList();
    }
}

// Protects: when the chosen adapter disappears, the one now at its place is
// chosen, made current and detected through.
TEST_F(ToolBarTest, ChosenAdapterDisappears)
{
    Make(true);
    rcvOp.SetNextAdapters({kA, kB, kC});
    Tick();
    Settle();
    MenuOf(AdapterDropDown())->actions().at(1)->trigger();  // the operator picks B
    Settle();
    EXPECT_EQ(rcvOp.currentAdapterNames().back(), "eth-b");
    const int detections = rcvOp.detections();

    rcvOp.SetNextAdapters({kA, kC});
    Tick();
    EXPECT_EQ(AdapterDropDown()->text(), "Card C (1000M)");
    EXPECT_EQ(rcvOp.currentAdapterNames().back(), "eth-c");
    Settle();
    EXPECT_EQ(rcvOp.detections(), detections + 1);
}

// Protects: when the chosen adapter goes and no adapter is left at its
// place (the list got shorter under it), the drop-down shows the adapter
// the control works on now (the first one when the control's own is gone
// too), makes it current and detects through it; the detect button then
// detects through it as well. It never keeps showing the adapter that went.
TEST_F(ToolBarTest, ChosenAdapterAtTheEndDisappearsTheControlsAdapterIsShown)
{
    struct Case {
        const char* what;
        std::vector<SNetAdapterInfo> left;
        const SNetAdapterInfo* controls;  // the control's adapter after the refresh; null: the one gone
        const char* shown;
        int position;
    } cases[] = {
        {"one adapter left", {kB}, nullptr, "Card B (100M)", 0},
        {"the control's is the second left", {kA, kB}, &kB, "Card B (100M)", 1},
        {"the control's is gone too", {kB, kA}, nullptr, "Card B (100M)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControlCallLog::Clear();
        Make(true);
        rcvOp.SetNextAdapters({kA, kB, kC});
        Tick();
        Settle();
        MenuOf(AdapterDropDown())->actions().at(2)->trigger();  // the operator picks C, the last
        Settle();
        ASSERT_EQ(rcvOp.currentAdapterNames().back(), "eth-c");
        const int detections = rcvOp.detections();
        const int changed = emitted->dataChanged;

        rcvOp.SetNextAdapters(c.left);
        if (c.controls)
            rcvOp.SetCurNetAdapter(*c.controls);  // the control's own choice
        Tick();
        EXPECT_EQ(AdapterDropDown()->text().toStdString(), c.shown);
        EXPECT_EQ(AdapterDropDown()->GetCurSelData().toInt(), c.position);
        EXPECT_EQ(rcvOp.currentAdapterNames().back(), c.left[size_t(c.position)].name);
        EXPECT_GE(emitted->dataChanged, changed + 1);
        Settle();
        EXPECT_EQ(rcvOp.detections(), detections + 1);
        EXPECT_EQ(ControlCallLog::CountOf("RcvOp.ClearRcvStatus"), 0);

        // Detect detects through it.
        Fire("BusyTimer");
        Fire("ClickGuardTimer");
        bar->ImageBtn(CTQToolBar::enBtnDetect)->click();
        Settle();
        EXPECT_EQ(rcvOp.detections(), detections + 2);
        EXPECT_EQ(rcvOp.currentAdapterNames().back(), c.left[size_t(c.position)].name);
        bar.reset();
        rcvOp.SetNextAdapters({});
        rcvOp.RefreshNetAdapterList();
        Settle();
    }
}

// Protects: an adapter added before the chosen one leaves it chosen (found
// by name at its new place), not made current again, and no detection.
TEST_F(ToolBarTest, NewAdapterKeepsChosenOne)
{
    Make(true);
    rcvOp.SetNextAdapters({kA, kB});
    Tick();
    Settle();
    MenuOf(AdapterDropDown())->actions().at(1)->trigger();
    Settle();
    const size_t current = rcvOp.currentAdapterNames().size();
    const int detections = rcvOp.detections();

    rcvOp.SetNextAdapters({kC, kA, kB});
    Tick();
    Settle();
    EXPECT_EQ(AdapterDropDown()->text(), "Card B (100M)");
    EXPECT_EQ(AdapterDropDown()->GetCurSelData().toInt(), 2);
    EXPECT_EQ(rcvOp.currentAdapterNames().size(), current);
    EXPECT_EQ(rcvOp.detections(), detections);
}

// Protects: a list that becomes empty drops the menu and the text and
// clears the card status instead of detecting; an empty list from the
// start is never a change.
TEST_F(ToolBarTest, AdapterListEmptied)
{
    Make(true);
    Tick();
    Settle();
    EXPECT_EQ(MenuOf(AdapterDropDown()), nullptr);
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.ClearRcvStatus"), 0);
    EXPECT_EQ(emitted->dataChanged, 0);

    rcvOp.SetNextAdapters({kA});
    Tick();
    Settle();
    const int detections = rcvOp.detections();
    const int changedBefore = emitted->dataChanged;
    const int enabledBefore = CountEnable(true);

    rcvOp.SetNextAdapters({});
    Tick();
    Settle();
    EXPECT_EQ(MenuOf(AdapterDropDown()), nullptr);
    EXPECT_TRUE(AdapterDropDown()->text().isEmpty());
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.ClearRcvStatus"), 1);
    EXPECT_EQ(emitted->dataChanged, changedBefore + 1);
    EXPECT_EQ(CountEnable(true), enabledBefore + 1);
    EXPECT_EQ(rcvOp.detections(), detections);
}

// Protects: no adapter refresh while a tool dialog is open.
TEST_F(ToolBarTest, NoAdapterRefreshWhileToolDialogOpen)
{
    Make(true);
    runtime.SetModalDialogOpen(true);
    rcvOp.SetNextAdapters({kA});
    Tick();
    Settle();
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.RefreshNetAdapterList"), 0);
    EXPECT_EQ(MenuOf(AdapterDropDown()), nullptr);
}

// Protects: long descriptions read whole in the list, "&" shows as itself;
// the drop-down shows a long one shortened and its tool tip the whole text,
// and names it whole (in network-interface mode only) for the
// receiver-parameter tool.
TEST_F(ToolBarTest, LongAdapterDescriptionShortened)
{
    Make(true);
    const std::string description = "R&D " + std::string(300, 'n') + " (1000M)";
    rcvOp.SetNextAdapters({kA, Adapter("eth-long", description, 1000)});
    Tick();
    Settle();
    EXPECT_EQ(EntryTexts(AdapterDropDown()).value(1).toStdString(), "R&&D " + std::string(300, 'n') + " (1000M)");
    MenuOf(AdapterDropDown())->actions().at(1)->trigger();
    EXPECT_TRUE(AdapterDropDown()->text().startsWith("R&&D "));
    EXPECT_TRUE(AdapterDropDown()->text().contains(QChar(0x2026)));
    EXPECT_EQ(AdapterDropDown()->toolTip(), QString::fromStdString(description));
    // The name the receiver-parameter tool is handed: the whole entry, "&" once.
    EXPECT_EQ(bar->ShownAdapterName().toStdString(), description);
    preference.networkMode = false;
    EXPECT_TRUE(bar->ShownAdapterName().isEmpty());
    Settle();
}

// The three adapters of the entry tests: two chains of simulated cards,
// told apart by their device names, and a network card with a description
// longer than the drop-down.
const SNetAdapterInfo kChainCards =
    Adapter("\\Device\\NPF_velmora-cards-cards", "Simulated receiving cards(1000M)", 1000);
const SNetAdapterInfo kChainMods =
    Adapter("\\Device\\NPF_velmora-cards-b-mods", "Simulated receiving cards(1000M)", 1000);
const SNetAdapterInfo kLongCard =
    Adapter("\\Device\\NPF_eth1", "Onboard gigabit network connection of the main board, second port (1000M)", 1000);
const QStringList kWholeEntries = {"Simulated receiving cards(1000M) [velmora-cards-cards]",
                                   "Simulated receiving cards(1000M) [velmora-cards-b-mods]",
                                   "Onboard gigabit network connection of the main board, second port (1000M)"};

// Protects: every entry of the adapter list reads whole, also one longer
// than the drop-down; only the text the drop-down shows is shortened in the
// middle. The entries stay whole after another one is chosen and in the
// tool bar of a new start.
TEST_F(ToolBarTest, AdapterEntriesReadWholeOnlyTheShownTextIsShortened)
{
    for (const char* start : {"first start", "second start"}) {
        SCOPED_TRACE(start);
        Make(true);
        rcvOp.SetNextAdapters({kChainCards, kChainMods, kLongCard});
        Tick();
        Settle();
        EXPECT_EQ(EntryTexts(AdapterDropDown()).join(" | ").toStdString(), kWholeEntries.join(" | ").toStdString());

        for (int chosen : {2, 1, 0}) {
            SCOPED_TRACE(chosen);
            MenuOf(AdapterDropDown())->actions().at(chosen)->trigger();
            Settle();
            EXPECT_EQ(EntryTexts(AdapterDropDown()).join(" | ").toStdString(), kWholeEntries.join(" | ").toStdString());
            const QString& whole = kWholeEntries.at(chosen);
            EXPECT_EQ(AdapterDropDown()->FullText().toStdString(), whole.toStdString());
            const QString shown = AdapterDropDown()->text();
            const QFontMetrics metrics(AdapterDropDown()->font());
            if (metrics.horizontalAdvance(whole) > AdapterDropDown()->TextRoom()) {
                EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
                EXPECT_LE(metrics.horizontalAdvance(shown), AdapterDropDown()->TextRoom());
                EXPECT_EQ(AdapterDropDown()->toolTip(), whole);
            } else {
                EXPECT_EQ(shown, whole);
            }
        }
        EXPECT_TRUE(AdapterDropDown()->text().endsWith("[velmora-cards-cards]"));
        bar.reset();
        rcvOp.SetNextAdapters({});
        rcvOp.RefreshNetAdapterList();
        Settle();
    }
}

// The rightmost column of the image with a pixel of text painted on the
// background colour (lighter than it by a clear step); -1 when none has.
int RightmostTextColumn(const QImage& image, const QColor& background)
{
    const int ground = background.red() + background.green() + background.blue();
    int rightmost = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() > ground + 60)
                rightmost = std::max(rightmost, x);
        }
    }
    return rightmost;
}

// Protects: while an operation runs and the tool bar is disabled, the
// adapter drop-down shows a long entry shortened in the middle as when
// enabled: painted with the program's style sheet its text ends clear of
// the drop-down's right edge instead of running into it. The entries are
// of widths from a little wider than the enabled drop-down's room to far
// wider.
TEST_F(ToolBarTest, DisabledAdapterTextIsShortenedAsWhenEnabled)
{
    Make(true);
    bar->setStyleSheet(CAppLook::LoadStyleSheet());
    CDropDownCombox* dropDown = AdapterDropDown();
    dropDown->ensurePolished();
    const QFontMetrics metrics(dropDown->font());
    // A description a little wider than that many pixels.
    const auto described = [&](int pixels) {
        std::string text = "Card x (1000M)";
        while (metrics.horizontalAdvance(QString::fromStdString(text)) <= pixels)
            text.insert(text.begin() + 5, 'x');
        return text;
    };
    const int room = dropDown->TextRoom();
    for (int pixels : {room + 4, room + 12, dropDown->width() - 14, 2 * dropDown->width()}) {
        SCOPED_TRACE(pixels);
        const SNetAdapterInfo card = Adapter("eth-long", described(pixels), 1000);
        rcvOp.SetNextAdapters({kChainCards, card});
        Tick();
        Settle();
        MenuOf(dropDown)->actions().at(1)->trigger();
        Settle();
        const QString enabled = dropDown->text();
        ASSERT_TRUE(enabled.contains(QChar(0x2026))) << enabled.toStdString();

        bar->ProgressBegin();
        ASSERT_FALSE(dropDown->isEnabled());
        EXPECT_EQ(dropDown->text().toStdString(), enabled.toStdString());
        EXPECT_EQ(dropDown->toolTip().toStdString(), card.description);
        // The style sheet paints a disabled drop-down's text in #868B93 on #3E4148.
        const QImage painted = dropDown->grab().toImage();
        const int end = RightmostTextColumn(painted, QColor(0x3E, 0x41, 0x48));
        ASSERT_GE(end, 0) << "no text painted";
        // The last 20 pixels hold the arrow (hidden while disabled) and its
        // margin; text painted there is cut off at the edge of its room.
        EXPECT_LT(end, painted.width() - 20) << "the text runs to the right edge of a " << painted.width()
                                             << " pixel wide drop-down";
        bar->ProgressFinished();
        EXPECT_EQ(dropDown->text().toStdString(), enabled.toStdString());
        rcvOp.SetNextAdapters({});
        Tick();
        Settle();
    }
}

// Protects the choice between two adapters that read alike: the entries
// tell them apart, choosing the other one makes it current, tells the views
// at once (its cards are not yet known, the other adapter's are not its
// own) and detects through it; choosing the entry shown starts nothing.
TEST_F(ToolBarTest, ChoosingTheOtherOfTwoAlikeAdaptersDetectsThroughIt)
{
    const SNetAdapterInfo cards = Adapter("\\Device\\NPF_velmora-cards-cards", "Simulated receiving cards(1000M)", 1000);
    const SNetAdapterInfo big = Adapter("\\Device\\NPF_velmora-cards-big", "Simulated receiving cards(1000M)", 1000);
    Make(true);
    rcvOp.SetNextAdapters({cards, big});
    Tick();
    Settle();
    const QStringList entries = {"Simulated receiving cards(1000M) [velmora-cards-cards]",
                                 "Simulated receiving cards(1000M) [velmora-cards-big]"};
    ASSERT_EQ(EntryTexts(AdapterDropDown()), entries);
    EXPECT_EQ(AdapterDropDown()->FullText(), entries.at(0));
    EXPECT_EQ(rcvOp.currentAdapterNames().back(), cards.name);
    const int detections = rcvOp.detections();

    rcvOp.detectGate.Close();
    const int changed = emitted->dataChanged;
    MenuOf(AdapterDropDown())->actions().at(1)->trigger();
    EXPECT_EQ(rcvOp.currentAdapterNames().back(), big.name);
    EXPECT_EQ(emitted->dataChanged, changed + 1) << "the views are told before the detection ends";
    EXPECT_EQ(AdapterDropDown()->FullText(), entries.at(1));
    EXPECT_EQ(AdapterDropDown()->toolTip(), entries.at(1));
    rcvOp.detectGate.Open();
    Settle();
    EXPECT_EQ(rcvOp.detections(), detections + 1);
    EXPECT_EQ(emitted->dataChanged, changed + 2);

    MenuOf(AdapterDropDown())->actions().at(1)->trigger();  // the entry shown
    Settle();
    EXPECT_EQ(rcvOp.detections(), detections + 1);
    EXPECT_EQ(emitted->dataChanged, changed + 2);

    // The detect button on the same adapter: the views hear of it once the
    // cards are detected, not before.
    Fire("BusyTimer");
    rcvOp.detectGate.Close();
    bar->ImageBtn(CTQToolBar::enBtnDetect)->click();
    EXPECT_EQ(emitted->dataChanged, changed + 2);
    rcvOp.detectGate.Open();
    Settle();
    EXPECT_EQ(rcvOp.detections(), detections + 2);
    EXPECT_EQ(emitted->dataChanged, changed + 3);
}

// Protects: when the adapter in use goes and the one at its place is taken,
// the views are told within the refresh itself, before the detection
// through the new one ends.
TEST_F(ToolBarTest, TheAdapterTakenAtTheSamePlaceIsToldToTheViewsAtOnce)
{
    Make(true);
    rcvOp.SetNextAdapters({kA, kB});
    Tick();
    Settle();
    ASSERT_EQ(rcvOp.currentAdapterNames().back(), kA.name);
    const int detections = rcvOp.detections();

    rcvOp.detectGate.Close();
    const int changed = emitted->dataChanged;
    rcvOp.SetNextAdapters({kB});
    Tick();
    EXPECT_EQ(rcvOp.currentAdapterNames().back(), kB.name);
    EXPECT_EQ(emitted->dataChanged, changed + 1);
    rcvOp.detectGate.Open();
    Settle();
    EXPECT_EQ(rcvOp.detections(), detections + 1);
}

// The warnings Qt's message handler gets while it lives.
class CapturedWarnings {
public:
    CapturedWarnings() { s_lines = &m_lines; m_previous = qInstallMessageHandler(&Capture); }
    ~CapturedWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList& Lines() const { return m_lines; }

private:
    static void Capture(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg && s_lines)
            s_lines->append(text);
    }
    static QStringList* s_lines;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
QStringList* CapturedWarnings::s_lines = nullptr;

// Protects the start adapter: the first list shows the named adapter (by
// its device name or that name without the capture-device prefix), makes
// it current and detects through it as after an operator's choice; a later
// rebuild follows the operator's choice made meanwhile; a name the first
// list lacks is reported once and the first adapter is taken.
TEST_F(ToolBarTest, StartAdapterTakenByTheFirstList)
{
    const std::vector<SNetAdapterInfo> three = {Adapter("\\Device\\NPF_eth-a", "Onboard A (1000M)", 1000),
                                                Adapter("\\Device\\NPF_eth-b", "Card B (100M)", 100),
                                                Adapter("\\Device\\NPF_eth-c", "Card C (1000M)", 1000)};
    struct Case {
        const char* name;
        int position;
        int reports;
    } cases[] = {
        {"eth-c", 2, 0},
        {"\\Device\\NPF_eth-c", 2, 0},
        {"eth-x\nsecond line", 0, 1},
        {"NPF_eth-c", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlCallLog::Clear();
        CapturedWarnings warnings;
        const size_t chosenBefore = rcvOp.currentAdapterNames().size();
        Make(true);
        bar->SetStartAdapter(c.name);
        rcvOp.SetNextAdapters(three);
        Tick();
        Settle();
        EXPECT_EQ(AdapterDropDown()->GetCurSelData().toInt(), c.position);
        EXPECT_EQ(AdapterDropDown()->text(), CTQToolBar::AdapterEntryText(three[static_cast<size_t>(c.position)]));
        ASSERT_GT(rcvOp.currentAdapterNames().size(), chosenBefore);
        EXPECT_EQ(rcvOp.currentAdapterNames()[chosenBefore], three[static_cast<size_t>(c.position)].name);
        EXPECT_EQ(ControlCallLog::CountOf("RcvOp.DetectReceiversDirect"), 1);
        const QStringList reports = warnings.Lines().filter(QStringLiteral("no network adapter is named"));
        EXPECT_EQ(reports.size(), c.reports);
        for (const QString& report : reports)
            EXPECT_FALSE(report.contains(QLatin1Char('\n'))) << report.toStdString();

        // The operator picks B; a list change later keeps B, the start
        // adapter has had its say.
        MenuOf(AdapterDropDown())->actions().at(1)->trigger();
        Settle();
        rcvOp.SetNextAdapters({Adapter("\\Device\\NPF_eth-new", "New (1000M)", 1000), three[0], three[1], three[2]});
        Tick();
        Settle();
        EXPECT_EQ(AdapterDropDown()->text(), "Card B (100M)");
        EXPECT_EQ(rcvOp.currentAdapterNames().back(), "\\Device\\NPF_eth-b");
        EXPECT_EQ(warnings.Lines().filter(QStringLiteral("no network adapter is named")).size(), c.reports);
        bar.reset();
        rcvOp.SetNextAdapters({});
        rcvOp.RefreshNetAdapterList();
        Settle();
    }
}

// Protects: in processor mode the start adapter waits for the switch to
// network-interface mode, and the first list after it takes it.
TEST_F(ToolBarTest, StartAdapterWaitsForNetworkInterfaceMode)
{
    Make(false);
    bar->SetStartAdapter("eth-b");
    rcvOp.SetNextAdapters({kA, kB, kC});
    Tick();
    Settle();
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.RefreshNetAdapterList"), 0);

    preference.networkMode = true;
    bar->RefreshMode();
    Settle();
    EXPECT_EQ(AdapterDropDown()->GetCurSelData().toInt(), 1);
    ASSERT_FALSE(rcvOp.currentAdapterNames().empty());
    EXPECT_EQ(rcvOp.currentAdapterNames().front(), "eth-b");
}

// Protects: a switch back into network-interface mode detects the cards
// through the adapter chosen before, although the adapter list stayed as
// it was (one detection, not two); a switch made while a detection runs
// detects on the first tick let through afterwards; a modal tool dialog
// holds the detection back until it closes.
TEST_F(ToolBarTest, ASwitchIntoNetworkModeDetectsTheCardsOnceWithoutAClick)
{
    Make(true);
    rcvOp.SetNextAdapters({kA, kB});
    Tick();
    Settle();
    ASSERT_EQ(ControlCallLog::CountOf("RcvOp.DetectReceiversDirect"), 1);
    MenuOf(AdapterDropDown())->actions().at(1)->trigger();  // the operator picks B
    Settle();
    const int afterChoice = ControlCallLog::CountOf("RcvOp.DetectReceiversDirect");
    ASSERT_EQ(afterChoice, 2);

    struct Step {
        bool detecting;
        bool modal;
    };
    const Step steps[] = {{false, false}, {true, false}, {false, true}};
    int expected = afterChoice;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.detecting ? "detecting" : step.modal ? "modal" : "idle");
        preference.networkMode = false;
        bar->RefreshMode();
        Settle();
        runtime.SetDetecting(step.detecting);
        runtime.SetModalDialogOpen(step.modal);
        preference.networkMode = true;
        bar->RefreshMode();
        Settle();
        EXPECT_EQ(ControlCallLog::CountOf("RcvOp.DetectReceiversDirect"), step.detecting || step.modal ? expected : ++expected);
        runtime.SetDetecting(false);
        runtime.SetModalDialogOpen(false);
        if (step.detecting || step.modal) {
            Tick();
            Settle();
            EXPECT_EQ(ControlCallLog::CountOf("RcvOp.DetectReceiversDirect"), ++expected);
        }
        // Later ticks with the same list detect nothing more.
        Tick();
        Settle();
        EXPECT_EQ(ControlCallLog::CountOf("RcvOp.DetectReceiversDirect"), expected);
        EXPECT_EQ(rcvOp.currentAdapterNames().back(), "eth-b");
        EXPECT_EQ(AdapterDropDown()->GetCurSelData().toInt(), 1);
    }
}

// The Chinese texts of the tool bar, as the catalogue gives them.
class ChineseToolBarTexts : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override
    {
        if (std::strcmp(context, "CTQToolBar") != 0)
            return QString();
        static const std::pair<const char*, const char*> texts[] = {
            {"Select processor", "选择主控"}, {"Select network interface", "选择网络接口"},
            {"Detect", "探测"},               {"(Error)", "(错误)"},
            {"(Invalid)", "(无效)"},          {"(Unconnected)", "(未连接)"},
        };
        for (const auto& t : texts) {
            if (std::strcmp(source, t.first) == 0)
                return QString::fromUtf8(t.second);
        }
        return QString();
    }
};

// Protects: a language change re-texts the labels, the tool tip and the
// adapter entries (whole, not shortened); the chosen entry stays chosen.
TEST_F(ToolBarTest, LanguageChangeRetextsLabelsAndAdapters)
{
    Make(true);
    const std::string longDescription = "Adapter " + std::string(200, 'w') + " (no connect)";
    rcvOp.SetNextAdapters({kA, Adapter("eth-long", longDescription, kUnconnected)});
    Tick();
    Settle();
    const size_t reports = rcvOp.connectedReports().size();

    ChineseToolBarTexts chinese;
    QCoreApplication::installTranslator(&chinese);
    ProcessEvents();
    EXPECT_EQ(bar->Label(CTQToolBar::enLabelProcessor)->text(), QString::fromUtf8("选择主控"));
    EXPECT_EQ(bar->Label(CTQToolBar::enLabelAdapter)->text(), QString::fromUtf8("选择网络接口"));
    EXPECT_EQ(bar->ImageBtn(CTQToolBar::enBtnDetect)->toolTip(), QString::fromUtf8("探测"));
    const QStringList entries = EntryTexts(AdapterDropDown());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], "Onboard A (1000M)");
    EXPECT_EQ(entries[1], QString::fromStdString("Adapter " + std::string(200, 'w') + " ") +
                              QString::fromUtf8("(未连接)"));
    EXPECT_EQ(AdapterDropDown()->GetCurSelData().toInt(), 0);
    EXPECT_EQ(rcvOp.connectedReports().size(), reports);

    QCoreApplication::removeTranslator(&chinese);
    ProcessEvents();
    EXPECT_EQ(bar->Label(CTQToolBar::enLabelProcessor)->text(), "Select processor");
    EXPECT_TRUE(EntryTexts(AdapterDropDown()).value(1).endsWith("(Unconnected)"));
    Settle();
}

} // namespace
} // namespace tqtest
