// Processor mode: background processor detection, the processor drop-down
// and its selection rules, and receiving-card detection for the chosen
// processor.
#include "ToolBarFixture.h"

#include "support/gui/GuiTest.h"

#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QFontMetrics>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QThreadPool>

#include <atomic>
#include <thread>

namespace tqtest {
namespace {

std::vector<SProcessorNode> ThreeProcessors()
{
    return {Processor("Lobby wall", "10.0.0.1", 1), Processor("", "10.0.0.2", 2),
            Processor("", "192.168.1.10", 3)};
}

// The card-list side of what the tool bar asked of the card operations, in
// order: the list emptied, and the cards detected.
std::vector<std::string> ShownCalls()
{
    std::vector<std::string> calls;
    for (const std::string& call : ControlCallLog::CallsOf("RcvOp.")) {
        if (call == "RcvOp.ClearRcvStatus" || call == "RcvOp.DetectReceivers")
            calls.push_back(call);
    }
    return calls;
}

// The texts of the message boxes on screen, each "title | text", as they
// read (`raw`: with the word joiners that keep a name on one line).
QStringList Notices(bool raw = false)
{
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<CMessageBox*>(window);
        if (!box || !box->isVisible())
            continue;
        QStringList labels;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->isVisibleTo(box) && !label->text().isEmpty())
                labels << label->text();
        }
        QString text = labels.join(QStringLiteral(" | "));
        texts << (raw ? text : text.remove(QChar(0x2060)));
    }
    return texts;
}

// Where Qt's line breaking may wrap `text` inside `name` (a name it holds,
// word joiners between its characters or not): the offsets within the
// name, none when the name stays on one line.
std::vector<int> BreaksInside(const QString& text, const QString& name)
{
    QString pattern;
    for (const QChar c : name)
        pattern += QRegularExpression::escape(QString(c)) + QStringLiteral("\\x{2060}?");
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    std::vector<int> inside;
    if (!match.hasMatch())
        return {-1};
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    for (int at = lines.toNextBoundary(); at >= 0; at = lines.toNextBoundary()) {
        if (at > match.capturedStart() && at < match.capturedEnd())
            inside.push_back(at - match.capturedStart());
    }
    return inside;
}

// Protects: each finished detection compares the list; an equal list
// rebuilds nothing (menu, selection and tool tip stay), a changed one
// rebuilds the entries: name or "processor N" by position, then the
// dotted address.
TEST_F(ToolBarTest, DropDownRebuiltOnlyWhenListChanges)
{
    Make(false);
    // Nothing ever found: the empty list is unchanged, nothing happens.
    Tick();
    Settle();
    EXPECT_EQ(ControlCallLog::CountOf("PrcBasic.DetectProcessors"), 1);
    EXPECT_EQ(MenuOf(ProcessorDropDown()), nullptr);
    EXPECT_TRUE(runtime.SelectionsSet().empty());
    EXPECT_EQ(rcvOp.detections(), 0);
    EXPECT_EQ(emitted->dataChanged, 0);

    prcList.SetTree(false, ThreeProcessors());
    Tick();
    Settle();
    EXPECT_EQ(EntryTexts(ProcessorDropDown()),
              QStringList({"Lobby wall(10.0.0.1)", "processor 2(10.0.0.2)", "processor 3(192.168.1.10)"}));
    EXPECT_EQ(ProcessorDropDown()->text(), "Lobby wall(10.0.0.1)");
    EXPECT_EQ(ProcessorDropDown()->toolTip(), "Lobby wall(10.0.0.1)");
    const QMenu* menu = MenuOf(ProcessorDropDown());
    ASSERT_EQ(runtime.SelectionsSet().size(), 1u);

    Tick();
    Settle();
    EXPECT_EQ(ControlCallLog::CountOf("PrcBasic.DetectProcessors"), 3);
    EXPECT_EQ(MenuOf(ProcessorDropDown()), menu);
    EXPECT_EQ(runtime.SelectionsSet().size(), 1u);
    EXPECT_EQ(ProcessorDropDown()->toolTip(), "Lobby wall(10.0.0.1)");

    // One field of one node differs (here: online): a rebuild.
    std::vector<SProcessorNode> changed = ThreeProcessors();
    changed[1].bOnline = true;
    prcList.SetTree(false, changed);
    Tick();
    Settle();
    EXPECT_NE(MenuOf(ProcessorDropDown()), nullptr);
    EXPECT_EQ(runtime.SelectionsSet().size(), 2u);
}

// Protects: the entries of a replaced menu go with it; a long run of list
// changes does not pile up entries.
TEST_F(ToolBarTest, RebuildsKeepOnlyTheShownEntries)
{
    Make(false);
    std::vector<SProcessorNode> nodes = ThreeProcessors();
    for (int round = 0; round < 6; ++round) {
        nodes[0].state = round;
        prcList.SetTree(false, nodes);
        Tick();
        Settle();
    }
    EXPECT_EQ(bar->findChildren<QMenu*>().size(), 1);
    // The three entries and the menu's own action.
    EXPECT_EQ(bar->findChildren<QAction*>().size(), 4);
}

// Protects: which entry a rebuild shows and what becomes the selection: the
// selection is always the entry shown, also where it named a processor no
// longer listed (the card operations act for the selection).
TEST_F(ToolBarTest, RebuildSelectionRules)
{
    const std::vector<SProcessorNode> nodes = ThreeProcessors();
    const QUuid missing = Processor("gone", "10.0.0.9", 9).id;
    struct Case {
        const char* what;
        QList<QUuid> selection;
        QString shown;
        QList<QUuid> selectionAfter;
        bool selectionSet;
    } cases[] = {
        {"nothing selected", {}, "Lobby wall(10.0.0.1)", {nodes[0].id}, true},
        {"a group of two", {nodes[1].id, nodes[2].id}, "Lobby wall(10.0.0.1)", {nodes[0].id}, true},
        {"the third one", {nodes[2].id}, "processor 3(192.168.1.10)", {nodes[2].id}, true},
        {"one no longer listed", {missing}, "Lobby wall(10.0.0.1)", {nodes[0].id}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runtime.PutSelection(c.selection);
        const size_t setBefore = runtime.SelectionsSet().size();
        Make(false);
        prcList.SetTree(false, nodes);
        Tick();
        Settle();
        EXPECT_EQ(ProcessorDropDown()->text(), c.shown);
        EXPECT_EQ(runtime.Selection(), c.selectionAfter);
        EXPECT_EQ(runtime.SelectionsSet().size() - setBefore, c.selectionSet ? 1u : 0u);
        // A rebuild itself starts no card detection.
        EXPECT_EQ(rcvOp.detections(), 0);
        bar.reset();
        prcList.SetTree(false, {});
    }
}

// Protects: a selection that names a processor no longer listed becomes
// the processor shown; once that processor is listed again, the one the
// list shows in the meantime stays shown and selected.
TEST_F(ToolBarTest, AMissingSelectionBecomesTheProcessorShown)
{
    std::vector<SProcessorNode> nodes = ThreeProcessors();
    runtime.PutSelection({nodes[2].id});
    Make(false);
    prcList.SetTree(false, {nodes[0], nodes[1]});
    Tick();
    Settle();
    EXPECT_EQ(ProcessorDropDown()->text(), "Lobby wall(10.0.0.1)");
    EXPECT_EQ(runtime.Selection(), QList<QUuid>({nodes[0].id}));

    prcList.SetTree(false, nodes);
    Tick();
    Settle();
    EXPECT_EQ(ProcessorDropDown()->text(), "Lobby wall(10.0.0.1)");
    EXPECT_EQ(runtime.Selection(), QList<QUuid>({nodes[0].id}));
}

// Protects: a list that becomes empty drops the menu and the text, clears
// the selection, empties the card list at once and runs a card detection
// that finds nothing but reports.
TEST_F(ToolBarTest, ListBecomingEmptyClearsSelectionAndDetects)
{
    Make(false);
    prcList.SetTree(false, ThreeProcessors());
    Tick();
    Settle();
    ASSERT_NE(MenuOf(ProcessorDropDown()), nullptr);

    prcList.SetTree(false, {});
    Tick();
    Settle();
    EXPECT_EQ(MenuOf(ProcessorDropDown()), nullptr);
    EXPECT_TRUE(ProcessorDropDown()->text().isEmpty());
    EXPECT_TRUE(runtime.Selection().isEmpty());
    EXPECT_EQ(runtime.SelectionsSet().back(), QList<QUuid>());
    EXPECT_EQ(rcvOp.detections(), 0);
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.ClearRcvStatus"), 1);
    EXPECT_EQ(emitted->dataChanged, 2);
    EXPECT_EQ(CountEnable(true), 1);
}

// Protects: choosing an entry selects its processor, empties the card list
// at once (the rows are the other processor's), detects that processor's
// cards and shows the full entry text as tool tip; no notice, the operator
// chose it.
TEST_F(ToolBarTest, ChoosingProcessorSelectsAndDetectsItsCards)
{
    const std::vector<SProcessorNode> nodes = ThreeProcessors();
    Make(false);
    prcList.SetTree(false, nodes);
    Tick();
    Settle();
    MenuOf(ProcessorDropDown())->actions().at(2)->trigger();
    EXPECT_EQ(runtime.Selection(), QList<QUuid>({nodes[2].id}));
    Settle();
    EXPECT_EQ(rcvOp.lastDetectedProcessor(), nodes[2].id);
    EXPECT_EQ(ControlCallLog::CountOf("RcvOp.DetectReceivers"), 1);
    EXPECT_EQ(ProcessorDropDown()->toolTip(), "processor 3(192.168.1.10)");
    EXPECT_EQ(ShownCalls(), (std::vector<std::string>{"RcvOp.ClearRcvStatus", "RcvOp.DetectReceivers"}));
    EXPECT_EQ(emitted->dataChanged, 2);
    EXPECT_TRUE(Notices().isEmpty());
    EXPECT_EQ(CountEnable(false), 1);
    EXPECT_EQ(CountEnable(true), 1);
    EXPECT_TRUE(DetectEnabled());
}

// Protects: the card detection acts only on exactly one selected processor.
TEST_F(ToolBarTest, CardDetectionNeedsExactlyOneProcessor)
{
    const std::vector<SProcessorNode> nodes = ThreeProcessors();
    Make(false);
    for (const QList<QUuid>& selection : {QList<QUuid>(), QList<QUuid>({nodes[0].id, nodes[1].id})}) {
        runtime.PutSelection(selection);
        bar->RefreshBtnClicked();
        Settle();
    }
    EXPECT_EQ(rcvOp.detections(), 0);
    EXPECT_EQ(emitted->dataChanged, 2);
}

// Protects: a detection request while a card detection runs starts no
// second one.
TEST_F(ToolBarTest, NoSecondCardDetectionWhileOneRuns)
{
    Make(false);
    runtime.PutSelection({Processor("A", "10.0.0.1", 1).id});
    rcvOp.detectGate.Close();
    bar->RefreshBtnClicked();
    ASSERT_TRUE(WaitFor([this]() { return rcvOp.detectGate.Inside() == 1; }));
    bar->RefreshBtnClicked();
    EXPECT_TRUE(WaitFor([]() { return CTQToolBar::RunningTaskCount() == 1; }));
    rcvOp.detectGate.Open();
    Settle();
    EXPECT_EQ(rcvOp.detections(), 1);
    EXPECT_EQ(emitted->dataChanged, 1);
}

// Protects: the program's exit waits for a detection still running on the
// pool (it reads the control objects torn down after it), and no longer.
TEST_F(ToolBarTest, WaitForTasksReturnsOnceTheRunningDetectionEnded)
{
    Make(false);
    runtime.PutSelection({Processor("A", "10.0.0.1", 1).id});
    rcvOp.detectGate.Close();
    bar->RefreshBtnClicked();
    ASSERT_TRUE(WaitFor([this]() { return rcvOp.detectGate.Inside() == 1; }));
    std::atomic<bool> returned{false};
    std::thread exiting([&returned]() {
        CTQToolBar::WaitForTasks();
        returned = true;
    });
    EXPECT_FALSE(WaitFor([&returned]() { return returned.load(); }, 100));
    rcvOp.detectGate.Open();
    EXPECT_TRUE(WaitFor([&returned]() { return returned.load(); }, 5000));
    exiting.join();
    EXPECT_EQ(CTQToolBar::RunningTaskCount(), 0);
    Settle();
    // With nothing running it returns at once.
    CTQToolBar::WaitForTasks();
}

// Protects: with a tool dialog open the background detection is skipped,
// but the finish is still reported and finds the list unchanged.
TEST_F(ToolBarTest, NoProcessorDetectionWhileToolDialogOpen)
{
    Make(false);
    prcList.SetTree(false, ThreeProcessors());
    Tick();
    Settle();
    const QMenu* menu = MenuOf(ProcessorDropDown());
    const int finishedBefore = emitted->prcDetectFinished;

    runtime.SetModalDialogOpen(true);
    Tick();
    Settle();
    EXPECT_EQ(ControlCallLog::CountOf("PrcBasic.DetectProcessors"), 1);
    EXPECT_EQ(emitted->prcDetectFinished - finishedBefore, 1);
    EXPECT_EQ(MenuOf(ProcessorDropDown()), menu);
}

// Protects: names of any length show shortened in the middle to the
// drop-down's room, "&" shows as itself, and the tool tip holds the whole
// text.
TEST_F(ToolBarTest, LongNamesShortenedAndAmpersandShownAsItself)
{
    Make(false);
    const QString longName = "Front & Back " + QString(300, QChar('x')) + " end";
    prcList.SetTree(false, {Processor(longName, "10.0.0.1", 1), Processor("R&D", "10.0.0.2", 2)});
    Tick();
    Settle();
    const QStringList entries = EntryTexts(ProcessorDropDown());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1], "R&&D(10.0.0.2)");
    EXPECT_TRUE(entries[0].startsWith("Front && Back"));
    EXPECT_TRUE(entries[0].endsWith("end(10.0.0.1)"));
    EXPECT_TRUE(entries[0].contains(QChar(0x2026)));
    const QFontMetrics metrics(bar->font());
    EXPECT_LE(metrics.horizontalAdvance(QString(entries[0]).replace("&&", "&")), 350 - 40);
    EXPECT_EQ(ProcessorDropDown()->toolTip(), longName + "(10.0.0.1)");

    MenuOf(ProcessorDropDown())->actions().at(1)->trigger();
    EXPECT_EQ(ProcessorDropDown()->toolTip(), "R&D(10.0.0.2)");
}

// Protects: when the processor shown leaves the list and another is shown
// in its place (by itself, the operator chose nothing), the card list
// empties at once, before that processor's cards are detected, and a notice
// that waits for nobody names the processor shown now and the one that no
// longer answers; the selection is the processor shown.
TEST_F(ToolBarTest, AnotherProcessorInThePlaceOfTheShownOneEmptiesTheListAndIsTold)
{
    const SProcessorNode first = Processor("a-v1", "192.0.2.2", 1);
    const SProcessorNode second = Processor("a-v2", "192.0.2.3", 2);
    Make(false);
    prcList.SetTree(false, {first, second});
    Tick();
    Settle();
    ASSERT_EQ(ProcessorDropDown()->text(), "a-v1(192.0.2.2)");
    // The first list shown at the start detects nothing by itself.
    EXPECT_TRUE(ShownCalls().empty());
    EXPECT_TRUE(Notices().isEmpty());

    // The first stops: the list is found anew, the second under a new id.
    const SProcessorNode again = Processor("a-v2", "192.0.2.3", 7);
    prcList.SetTree(false, {again});
    const int before = emitted->dataChanged;
    Tick();
    Settle();
    EXPECT_EQ(ProcessorDropDown()->text(), "a-v2(192.0.2.3)");
    EXPECT_EQ(runtime.Selection(), QList<QUuid>({again.id}));
    EXPECT_EQ(ShownCalls(), (std::vector<std::string>{"RcvOp.ClearRcvStatus", "RcvOp.DetectReceivers"}));
    EXPECT_EQ(rcvOp.lastDetectedProcessor(), again.id);
    EXPECT_EQ(emitted->dataChanged - before, 2);
    EXPECT_EQ(Notices(), QStringList({QStringLiteral("Select processor | The card list now shows the cards of "
                                                     "a-v2(192.0.2.3).\na-v1(192.0.2.2) no longer answers.")}));
    // A line of the notice that wraps does so between words, never inside
    // a processor's entry (as after the hyphen of "a-v2").
    ASSERT_EQ(Notices(true).size(), 1);
    EXPECT_EQ(BreaksInside(Notices(true).front(), QStringLiteral("a-v2(192.0.2.3)")), std::vector<int>{});
    EXPECT_EQ(BreaksInside(Notices(true).front(), QStringLiteral("a-v1(192.0.2.2)")), std::vector<int>{});
    EXPECT_EQ(BreaksInside(QStringLiteral("shows the cards of a-v2(192.0.2.3)."), QStringLiteral("a-v2(192.0.2.3)")),
              std::vector<int>{2});
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<CMessageBox*>(window) && window->isVisible()) {
            EXPECT_FALSE(window->isModal());
        }
    }

    // A later change tells again in one notice, not a second one beside it.
    prcList.SetTree(false, {first});
    Tick();
    Settle();
    EXPECT_EQ(Notices(), QStringList({QStringLiteral("Select processor | The card list now shows the cards of "
                                                     "a-v1(192.0.2.2).\na-v2(192.0.2.3) no longer answers.")}));
}

// Protects: the processor shown under a new identity (the list found anew
// when another processor came) stays shown and selected, its cards are
// detected again, the list is not emptied and nothing is told.
TEST_F(ToolBarTest, TheShownProcessorUnderANewIdentityStaysShown)
{
    Make(false);
    prcList.SetTree(false, {Processor("a-v1", "192.0.2.2", 1), Processor("a-v2", "192.0.2.3", 2)});
    Tick();
    Settle();
    MenuOf(ProcessorDropDown())->actions().at(1)->trigger();
    Settle();
    ControlCallLog::Clear();

    const std::vector<SProcessorNode> anew = {Processor("a-v0", "192.0.2.4", 3), Processor("a-v1", "192.0.2.2", 4),
                                              Processor("a-v2", "192.0.2.3", 5)};
    prcList.SetTree(false, anew);
    Tick();
    Settle();
    EXPECT_EQ(ProcessorDropDown()->text(), "a-v2(192.0.2.3)");
    EXPECT_EQ(runtime.Selection(), QList<QUuid>({anew[2].id}));
    EXPECT_EQ(ShownCalls(), std::vector<std::string>{"RcvOp.DetectReceivers"});
    EXPECT_EQ(rcvOp.lastDetectedProcessor(), anew[2].id);
    EXPECT_TRUE(Notices().isEmpty());
}

// Protects: the processor shown stops and leaves the list empty (the list
// empties, nothing is told); back again, it is shown with its cards detected
// and nothing told; another one found after the gap is told.
TEST_F(ToolBarTest, AfterAGapTheSameProcessorIsShownAgainAndAnotherIsTold)
{
    Make(false);
    prcList.SetTree(false, {Processor("a-v1", "192.0.2.2", 1)});
    Tick();
    Settle();
    prcList.SetTree(false, {});
    Tick();
    Settle();
    EXPECT_EQ(ShownCalls(), std::vector<std::string>{"RcvOp.ClearRcvStatus"});
    EXPECT_TRUE(Notices().isEmpty());

    ControlCallLog::Clear();
    const SProcessorNode back = Processor("a-v1", "192.0.2.2", 2);
    prcList.SetTree(false, {back});
    Tick();
    Settle();
    EXPECT_EQ(runtime.Selection(), QList<QUuid>({back.id}));
    EXPECT_EQ(ShownCalls(), (std::vector<std::string>{"RcvOp.ClearRcvStatus", "RcvOp.DetectReceivers"}));
    EXPECT_TRUE(Notices().isEmpty());

    prcList.SetTree(false, {});
    Tick();
    Settle();
    prcList.SetTree(false, {Processor("a-v2", "192.0.2.3", 3)});
    Tick();
    Settle();
    EXPECT_EQ(Notices(), QStringList({QStringLiteral("Select processor | The card list now shows the cards of "
                                                     "a-v2(192.0.2.3).\na-v1(192.0.2.2) no longer answers.")}));
}

// Protects: a switch into processor mode is a change of what the card list
// shows: the cards of the processor shown after it are detected once,
// without a click (the manual's "choose the processor or press Detect"
// would otherwise do nothing, the entry being shown already), also when
// the program started in the other mode; with no processor yet, once one
// is found; back from network-interface mode, with the processor under
// its identity or under a new one, once and without a notice.
TEST_F(ToolBarTest, ASwitchIntoProcessorModeDetectsTheCardsOfTheProcessorShown)
{
    const SProcessorNode processor = Processor("a-v1", "192.0.2.2", 1);
    const auto detections = []() { return ControlCallLog::CountOf("RcvOp.DetectReceivers"); };
    Make(true);
    preference.networkMode = false;
    prcList.SetTree(false, {});
    bar->RefreshMode();
    Settle();
    EXPECT_EQ(detections(), 0) << "no processor to detect the cards of";
    prcList.SetTree(false, {processor});
    Tick();
    Settle();
    EXPECT_EQ(ProcessorDropDown()->text(), "a-v1(192.0.2.2)");
    EXPECT_EQ(runtime.Selection(), QList<QUuid>({processor.id}));
    EXPECT_EQ(detections(), 1);
    EXPECT_EQ(rcvOp.lastDetectedProcessor(), processor.id);
    EXPECT_TRUE(Notices().isEmpty());
    Tick();
    Settle();
    EXPECT_EQ(detections(), 1) << "later refreshes of the same list detect nothing";

    const SProcessorNode anew = Processor("a-v1", "192.0.2.2", 2);
    for (const SProcessorNode& found : {processor, anew}) {
        SCOPED_TRACE(found.id == processor.id ? "the same identity" : "a new identity");
        const int before = detections();
        preference.networkMode = true;
        bar->RefreshMode();
        Settle();
        prcList.SetTree(false, {found});
        preference.networkMode = false;
        bar->RefreshMode();
        Settle();
        EXPECT_EQ(detections(), before + 1);
        EXPECT_EQ(rcvOp.lastDetectedProcessor(), found.id);
        EXPECT_EQ(runtime.Selection(), QList<QUuid>({found.id}));
        Tick();
        Settle();
        EXPECT_EQ(detections(), before + 1);
        EXPECT_EQ(ProcessorDropDown()->text(), "a-v1(192.0.2.2)");
        EXPECT_TRUE(Notices().isEmpty());
    }
}

// Protects: a card detection that runs while the processor shown changes
// runs again for the processor selected now, within one request.
TEST_F(ToolBarTest, ACardDetectionRunsAgainForTheProcessorSelectedMeanwhile)
{
    const SProcessorNode first = Processor("a-v1", "192.0.2.2", 1);
    const SProcessorNode second = Processor("a-v2", "192.0.2.3", 2);
    Make(false);
    runtime.PutSelection({first.id});
    rcvOp.detectGate.Close();
    bar->RefreshBtnClicked();
    ASSERT_TRUE(WaitFor([this]() { return rcvOp.detectGate.Inside() == 1; }));
    runtime.PutSelection({second.id});
    rcvOp.detectGate.Open();
    Settle();
    EXPECT_EQ(rcvOp.detections(), 2);
    EXPECT_EQ(rcvOp.lastDetectedProcessor(), second.id);
    EXPECT_EQ(emitted->dataChanged, 1);
}

} // namespace
} // namespace tqtest
