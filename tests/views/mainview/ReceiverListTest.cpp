// Protects the receiving-card list: its two layouts and the sort order kept
// across a change of layout, the texts of each card's cells (also for card
// records at their limits), the selection the side panel and menus act on,
// the in-place refresh, the progress column and the error column's refresh
// after the counters were cleared.
#include "ListFixture.h"
#include "view/ReceiverListDelegate.h"

#include <QScrollBar>

#include "support/gui/GuiTest.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTranslator>

#include <cmath>
#include <limits>

namespace tqtest {
namespace {

using rcvlist::kExtraRole;
using rcvlist::kSortRole;

// Four cards on two ports: port 1 holds string positions 0 and 1, port 3
// positions 0 and 1, with distinct serials.
QList<SReceiverStatus> TwoPorts()
{
    QList<SReceiverStatus> cards;
    for (int port : {1, 3}) {
        for (int index : {0, 1}) {
            SReceiverStatus s = Card(port, index);
            s.sSerialNum = "S" + std::to_string(port) + std::to_string(index);
            cards.append(s);
        }
    }
    return cards;
}

TEST_F(ListTest, EachModeHasItsLayoutAndTheFirstRebuildSortsByColumnZero)
{
    struct Case {
        bool network;
        int columns;
        const char* first;
        int errorColumn;
        int progressColumn;
    };
    for (const Case& c : {Case{false, 13, "Port", 5, 6}, Case{true, 12, "String position", 4, 5}}) {
        SCOPED_TRACE(c.network ? "network-interface mode" : "processor mode");
        // Network-interface mode: the cards hang on the adapter, port 0.
        QList<SReceiverStatus> cards = TwoPorts();
        if (c.network) {
            for (int i = 0; i < cards.size(); ++i) {
                cards[i].sPortMask = SOutputMask{1, 2, 0, 0};
                cards[i].index = 3 - i;
            }
        }
        Make(c.network, cards);
        EXPECT_EQ(List()->SourceModel()->columnCount(), c.columns);
        ASSERT_EQ(Header()->Titles().size(), c.columns);
        EXPECT_EQ(Header()->Titles().front(), QString::fromLatin1(c.first));
        EXPECT_EQ(Header()->Titles().at(c.errorColumn), QStringLiteral("Error/Total packets"));
        EXPECT_EQ(Header()->Titles().at(c.progressColumn), QStringLiteral("Progress"));
        EXPECT_EQ(Header()->Titles().back(), QStringLiteral("Timestamp"));
        // The painted columns carry their values where the painter reads them.
        EXPECT_TRUE(Data(0, c.errorColumn, kSortRole).isValid());
        EXPECT_TRUE(Data(0, c.progressColumn, kExtraRole).canConvert<SRowProgressInfo>());
        EXPECT_EQ(Header()->sectionResizeMode(c.errorColumn), QHeaderView::Fixed);

        EXPECT_EQ(Proxy()->sortColumn(), 0);
        EXPECT_EQ(Proxy()->sortOrder(), Qt::AscendingOrder);
        EXPECT_EQ(Header()->GetSortColumn(), 0);
        EXPECT_TRUE(Header()->GetSortAscending());
        EXPECT_EQ(Column(0), c.network ? (QStringList{"1", "2", "3", "4"}) : (QStringList{"2", "2", "4", "4"}));

        // The key of a selected row: the port's record (port 0 without a
        // port column) and the string position.
        List()->selectionModel()->select(Proxy()->index(2, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        std::vector<SRcvCardKey> selected;
        runtime.GetSelectedRcvList(selected);
        ASSERT_EQ(selected.size(), 1u);
        const SRcvCardKey expected = c.network ? Key(SOutputMask{1, 2, 0, 0}, 2) : Key(SOutputMask{1, 2, 3, 3}, 0);
        EXPECT_EQ(selected.front(), expected);
        view.reset();
    }
}

TEST_F(ListTest, TheSortedColumnStaysTheSameColumnAcrossAChangeOfLayout)
{
    struct Case {
        bool fromNetwork;
        int clicked;  // view column sorted by before the change
        int after;    // view column sorted by after it
    };
    // Type, the first column (the port has no place in the other layout:
    // the string position takes over), the last column both ways. A sort
    // the operator never chose stays with the first column, as a start in
    // the new mode sorts: by port in processor mode.
    for (const Case& c : {Case{false, 2, 1}, Case{false, 0, 0}, Case{true, 1, 2}, Case{true, 11, 12},
                          Case{false, 12, 11}, Case{true, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.fromNetwork << " column " << c.clicked);
        QList<SReceiverStatus> cards = TwoPorts();
        // Types out of position order, so a sort by type shows.
        const int types[] = {7, 5, 9, 6};
        for (int i = 0; i < cards.size(); ++i) {
            cards[i].type = types[i];
            receivers.SetTypeName(types[i], QStringLiteral("T%1").arg(types[i]));
        }
        Make(c.fromNetwork, cards);
        if (c.clicked != 0)
            ClickHeader(SectionCentre(c.clicked));
        ASSERT_EQ(Header()->GetSortColumn(), c.clicked);
        ASSERT_EQ(Proxy()->sortColumn(), c.clicked);
        const QString title = Header()->Titles().at(c.clicked);

        preference.networkMode = !c.fromNetwork;
        view->RefreshShow();
        EXPECT_EQ(Header()->GetSortColumn(), c.after);
        EXPECT_EQ(Proxy()->sortColumn(), c.after);
        EXPECT_TRUE(Header()->GetSortAscending());
        if (c.clicked != 0) {
            EXPECT_EQ(Header()->Titles().at(c.after), title);
        }
        if (c.fromNetwork && c.clicked == 0) {
            EXPECT_EQ(Column(0), (QStringList{"2", "2", "4", "4"}));
        }
        const int typeColumn = c.fromNetwork ? 2 : 1;
        if (title == QLatin1String("Type")) {
            EXPECT_EQ(Column(typeColumn), (QStringList{"T5", "T6", "T7", "T9"}));
        }
        view.reset();
    }
}

TEST_F(ListTest, CellsShowEachCardAsTheOperatorReadsIt)
{
    // The cabinet library knows one type: maker 0x0012, family 0x34,
    // product 0x56.
    SCabinetParam cabinet;
    cabinet.paramID = 0x00123456;
    cabinet.paramName = "Cab-A";
    library.SetTypes({cabinet});
    receivers.SetTypeName(33, QStringLiteral("Model 33"));

    struct Case {
        const char* name;
        int column;  // logical column (processor mode)
        const char* text;
        void (*edit)(SReceiverStatus&);
        bool fahrenheit;
    };
    const Case cases[] = {
        {"firmware", 4, "12.03", [](SReceiverStatus& s) { s.iFPGAVersionMain = 12; s.iFPGAVersionSub = 3; }, false},
        {"invalid modules", 7, "1, 4", [](SReceiverStatus& s) {
             s.moduleInfos.clear();
             s.moduleInfos[0] = CFakeCardWall::Module(0, false);
             s.moduleInfos[1] = CFakeCardWall::Module(1, true);
             s.moduleInfos[2] = CFakeCardWall::Module(3, false);
         }, false},
        {"no modules", 7, "N/A", [](SReceiverStatus& s) { s.moduleInfos.clear(); }, false},
        {"celsius", 8, "41.50°C", [](SReceiverStatus& s) { s.dTemperature = 41.5; }, false},
        {"fahrenheit", 8, "106.70°F", [](SReceiverStatus& s) { s.dTemperature = 41.5; }, true},
        {"no temperature", 8, "--", [](SReceiverStatus& s) { s.bTemperatureValid = false; }, false},
        {"humidity", 9, "45%", [](SReceiverStatus& s) { s.dHumidity = 45.9; }, false},
        {"no humidity", 9, "--", [](SReceiverStatus& s) { s.bHumidityValid = false; }, false},
        {"voltage", 10, "5.0V", [](SReceiverStatus& s) { s.voltageInfos[3] = SPVoltageInfo{0, 3, true, 5.0}; }, false},
        {"invalid voltage", 10, "--", [](SReceiverStatus& s) { s.voltageInfos[3].valid = false; }, false},
        {"other voltage only", 10, "--", [](SReceiverStatus& s) {
             s.voltageInfos.clear();
             s.voltageInfos[1] = SPVoltageInfo{0, 1, true, 5.0};
         }, false},
        {"type from the library by a module's id", 2, "Cab-A", [](SReceiverStatus& s) {
             s.manufacturerID = 0x12;
             s.productFamily = 0x34;
             s.vardenKQSID = 0x99;
             s.moduleInfos[0].vardenKQSID = 0;
             s.moduleInfos[1].vardenKQSID = 0x56;
         }, false},
        {"modules without ids fall back to the card's", 2, "Cab-A", [](SReceiverStatus& s) {
             s.manufacturerID = 0x12;
             s.productFamily = 0x34;
             s.vardenKQSID = 0x56;
         }, false},
        {"a type the library lacks", 2, "Model 33", [](SReceiverStatus& s) {
             s.manufacturerID = 0x12;
             s.productFamily = 0x34;
             s.vardenKQSID = 0x57;
         }, false},
        {"serial", 3, "AB12", [](SReceiverStatus& s) { s.sSerialNum = "AB12"; }, false},
        {"position from 1", 1, "8", [](SReceiverStatus& s) { s.index = 7; }, false},
        {"port from 1", 0, "3", [](SReceiverStatus& s) { s.sPortMask.globalPortIndex = 2; }, false},
        {"author empty", 11, "", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SReceiverStatus s = Card(0, 0);
        s.moduleInfos[0].vardenKQSID = 0;
        s.moduleInfos[1].vardenKQSID = 0;
        if (c.edit)
            c.edit(s);
        preference.useFahrenheit = c.fahrenheit;
        Make(false, {s});
        ASSERT_EQ(Rows(), 1);
        EXPECT_EQ(Text(0, c.column), QString::fromUtf8(c.text));
        if (c.column >= 2) {  // text columns sort by their text
            EXPECT_EQ(Data(0, c.column, kSortRole).toString(), QString::fromUtf8(c.text));
        }
        // Serial numbers and failed modules repeat their text as tool tip.
        const bool tip = c.column == 3 || c.column == 7;
        EXPECT_EQ(Data(0, c.column, Qt::ToolTipRole).toString(), tip ? QString::fromUtf8(c.text) : QString());
        EXPECT_EQ(Data(0, c.column, Qt::SizeHintRole).toSize().height(), 36);
        view.reset();
    }
}

TEST_F(ListTest, CardRecordsAtTheirLimitsGiveShortDefinedTexts)
{
    using limits = std::numeric_limits<double>;
    struct Case {
        const char* name;
        int column;
        const char* text;
        void (*edit)(SReceiverStatus&);
        bool fahrenheit;
    };
    const Case cases[] = {
        {"NaN temperature", 8, "--", [](SReceiverStatus& s) { s.dTemperature = limits::quiet_NaN(); }, false},
        {"infinite temperature", 8, "--", [](SReceiverStatus& s) { s.dTemperature = -limits::infinity(); }, false},
        {"NaN humidity", 9, "--", [](SReceiverStatus& s) { s.dHumidity = limits::quiet_NaN(); }, false},
        {"huge humidity", 9, "--", [](SReceiverStatus& s) { s.dHumidity = 1e300; }, false},
        {"negative humidity", 9, "-3%", [](SReceiverStatus& s) { s.dHumidity = -3.7; }, false},
        {"infinite voltage", 10, "--", [](SReceiverStatus& s) { s.voltageInfos[3].voltage = limits::infinity(); }, false},
        {"NaN voltage", 10, "--", [](SReceiverStatus& s) { s.voltageInfos[3].voltage = limits::quiet_NaN(); }, false},
        {"fahrenheit beyond a double", 8, "--", [](SReceiverStatus& s) { s.dTemperature = 1.7e308; }, true},
        {"highest module index", 7, "2147483648", [](SReceiverStatus& s) {
             s.moduleInfos.clear();
             s.moduleInfos[0] = CFakeCardWall::Module(std::numeric_limits<int32_t>::max(), false);
         }, false},
        {"highest port", 0, "2147483648",
         [](SReceiverStatus& s) { s.sPortMask.globalPortIndex = std::numeric_limits<int32_t>::max(); }, false},
        {"lowest firmware", 4, "-2147483648.-2147483648", [](SReceiverStatus& s) {
             s.iFPGAVersionMain = std::numeric_limits<int32_t>::min();
             s.iFPGAVersionSub = std::numeric_limits<int32_t>::min();
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SReceiverStatus s = Card(0, 0);
        c.edit(s);
        preference.useFahrenheit = c.fahrenheit;
        Make(false, {s});
        ASSERT_EQ(Rows(), 1);
        EXPECT_EQ(Text(0, c.column), QString::fromUtf8(c.text));
        view.reset();
    }
}

TEST_F(ListTest, SelectedRowsReachTheRuntimeControlInViewOrderOnce)
{
    Make(false, CFakeCardWall::Make(2, 3, 1));
    // Descending by string position: the view order differs from the
    // control layer's.
    ClickHeader(SectionCentre(1));
    ClickHeader(SectionCentre(1));
    ASSERT_EQ(Proxy()->sortOrder(), Qt::DescendingOrder);
    QSignalSpy changed(view.get(), &CTQMainView::RcvSelectChanged);
    runtime.ClearCalls();

    QItemSelection selection;
    for (int row : {0, 2, 5})
        selection.select(Proxy()->index(row, 0), Proxy()->index(row, List()->ColumnCount() - 1));
    List()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);

    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(runtime.CountOf("SetSelectedRcvList"), 1);
    std::vector<SRcvCardKey> selected;
    runtime.GetSelectedRcvList(selected);
    std::vector<SRcvCardKey> expected;
    for (int row : {0, 2, 5}) {
        const int port = Data(row, 0, kSortRole).toInt();
        expected.push_back(Key(SOutputMask{1, 2, port % 4, port}, Data(row, 1, kSortRole).toInt()));
    }
    EXPECT_EQ(selected, expected);
    EXPECT_EQ(selected.front().index, 2);
}

TEST_F(ListTest, UpdateShowKeepsSortAndSelectionAndShowsNoProgress)
{
    QList<SReceiverStatus> cards = TwoPorts();
    Make(false, cards);
    ClickHeader(SectionCentre(3));  // by serial
    ClickHeader(SectionCentre(3));  // descending
    List()->selectionModel()->select(Proxy()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString selectedSerial = Text(1, 3);
    rcvOp.operationState = 1;
    rcvOp.SetProgress(Key(SOutputMask{1, 2, 1, 1}, 0), 0.5f, 0);
    view->ProgressChanged();
    ASSERT_EQ(Data(Rows() - 1, 6, kExtraRole).value<SRowProgressInfo>().nState, 2);

    // A side-panel change: the temperatures moved, the cards are the same.
    for (SReceiverStatus& s : cards)
        s.dTemperature = 20.0;
    receivers.wall.SetCards(cards);
    QSignalSpy changed(view.get(), &CTQMainView::RcvSelectChanged);
    view->UpdateShow();

    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Proxy()->sortColumn(), 3);
    EXPECT_EQ(Proxy()->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Column(3), (QStringList{"S31", "S30", "S11", "S10"}));
    const QModelIndexList rows = List()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().sibling(rows.front().row(), 3).data().toString(), selectedSerial);
    for (int row = 0; row < Rows(); ++row) {
        EXPECT_EQ(Text(row, 8), QStringLiteral("20.00°C"));
        const SRowProgressInfo progress = Data(row, 6, kExtraRole).value<SRowProgressInfo>();
        EXPECT_EQ(progress.nState, 0);
        EXPECT_EQ(progress.strText, QStringLiteral("N/A"));
    }

    // One card fewer: the refresh becomes a rebuild.
    cards.removeLast();
    receivers.wall.SetCards(cards);
    view->UpdateShow();
    EXPECT_EQ(Rows(), 3);
}

// A place the detection looked past (it answered none of its card queries
// while a card after it did) has a row that says so, in its place among
// the cards, holding nothing else; it cannot be selected and is not counted
// as a card; once the card answers again its row is a card's.
TEST_F(ListTest, APlaceTheDetectionLookedPastHasARowThatSaysSoAndCannotBeSelected)
{
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "network-interface mode" : "processor mode");
        const int port = network ? 0 : 1;
        const SOutputMask mask{1, 2, port % 4, port};
        QList<SReceiverStatus> cards = {Card(port, 0), Card(port, 2)};
        rcvOp.SetDetectionGaps({Key(mask, 1)}, 0);
        Make(network, cards);
        const int offset = network ? 1 : 0;
        ASSERT_EQ(Rows(), 3);
        EXPECT_EQ(List()->RowCount(), 2);
        EXPECT_EQ(view->RowCount(), 2);
        EXPECT_EQ(Column(1 - offset), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(Column(2 - offset), (QStringList{Text(0, 2 - offset), "No answer", Text(2, 2 - offset)}));
        EXPECT_EQ(Text(1, 3 - offset), QString());
        EXPECT_EQ(Text(1, 4 - offset), QString());
        EXPECT_TRUE(Data(1, 5 - offset, rcvlist::kSilentRole).toBool()) << "no counters to show";
        EXPECT_FALSE(Data(0, 5 - offset, rcvlist::kSilentRole).toBool());
        for (int column = 0; column < List()->ColumnCount(); ++column)
            EXPECT_FALSE(Proxy()->index(1, column).flags() & Qt::ItemIsSelectable) << "column " << column;

        List()->selectAll();
        std::vector<SRcvCardKey> selected;
        runtime.GetSelectedRcvList(selected);
        EXPECT_EQ(selected, (std::vector<SRcvCardKey>{Key(mask, 0), Key(mask, 2)}));

        // The card answers the next detection.
        cards.insert(1, Card(port, 1));
        receivers.wall.SetCards(cards);
        rcvOp.SetDetectionGaps({}, 0);
        view->UpdateShow();
        ASSERT_EQ(Rows(), 3);
        EXPECT_EQ(List()->RowCount(), 3);
        EXPECT_NE(Text(1, 2 - offset), QStringLiteral("No answer"));
        EXPECT_TRUE(Proxy()->index(1, 0).flags() & Qt::ItemIsSelectable);
    }
}

TEST_F(ListTest, ARebuildKeepsTheSelectedCardsThatAreStillThere)
{
    QList<SReceiverStatus> cards = TwoPorts();
    Make(false, cards);
    QItemSelection selection;
    for (int row : {1, 3})
        selection.select(Proxy()->index(row, 0), Proxy()->index(row, 12));
    List()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    QSignalSpy changed(view.get(), &CTQMainView::RcvSelectChanged);

    view->RefreshShow();
    EXPECT_EQ(List()->selectionModel()->selectedRows().size(), 2);
    EXPECT_EQ(changed.count(), 0);

    // The last card went away: the selection left holds the other one.
    cards.removeLast();
    receivers.wall.SetCards(cards);
    view->RefreshShow();
    EXPECT_EQ(changed.count(), 1);
    std::vector<SRcvCardKey> selected;
    runtime.GetSelectedRcvList(selected);
    EXPECT_EQ(selected, (std::vector<SRcvCardKey>{Key(SOutputMask{1, 2, 1, 1}, 1)}));
}

TEST_F(ListTest, ProgressColumnFollowsTheOperationOfEachCard)
{
    Make(false, TwoPorts());
    const SRcvCardKey running = Key(SOutputMask{1, 2, 1, 1}, 0);
    const SRcvCardKey failing = Key(SOutputMask{1, 2, 3, 3}, 1);
    rcvOp.SetProgress(running, 0.456f, 0);
    rcvOp.SetProgress(failing, 0.3f, -1);
    auto progressOf = [this](int row) { return Data(row, 6, kExtraRole).value<SRowProgressInfo>(); };

    rcvOp.operationState = 1;
    view->ProgressBegin();
    EXPECT_FALSE(Header()->IsHeaderEnabled());
    EXPECT_EQ(progressOf(0).nState, 2);
    EXPECT_EQ(progressOf(0).nValue, 45);
    EXPECT_EQ(progressOf(0).strText, QStringLiteral("45%"));
    EXPECT_EQ(progressOf(1).strText, QStringLiteral("N/A"));
    EXPECT_EQ(progressOf(3).nState, 2);  // still running: no result yet

    // The control's worker has ended, the side panel's closing detection
    // runs: still no results, the cards done show 100 %.
    rcvOp.operationState = 2;
    rcvOp.SetProgress(running, 1.0f, 0);
    view->ProgressChanged();
    EXPECT_EQ(progressOf(0).nState, 2);
    EXPECT_EQ(progressOf(0).strText, QStringLiteral("100%"));
    EXPECT_EQ(progressOf(3).nState, 2);
    EXPECT_EQ(progressOf(3).strText, QStringLiteral("30%"));

    // A configuration past its sends: the rows at 98 % say what it does,
    // the done ones and one short of 98 % (a card ended failed) do not; the
    // progress column holds the longest such text.
    rcvOp.operationState = 1;
    rcvOp.configStep = IRcvOperationControl::enConfigChecking;
    view->ProgressChanged();
    EXPECT_EQ(progressOf(3).strText, QStringLiteral("30%"));
    EXPECT_EQ(progressOf(0).strText, QStringLiteral("100%"));
    rcvOp.SetProgress(running, 0.98f, 0);
    view->ProgressChanged();
    EXPECT_EQ(progressOf(0).strText, QStringLiteral("98% Checking"));
    QStringList stepTexts;
    for (int step = IRcvOperationControl::enConfigRestarting; step <= IRcvOperationControl::enConfigChecking; ++step)
        stepTexts << QStringLiteral("98% ") + CReceiverListView::ConfigStepText(step);
    EXPECT_GE(Header()->sectionSize(6), CReceiverListDelegate::ProgressWidth(List()->viewport()->font(), stepTexts));
    rcvOp.configStep = IRcvOperationControl::enConfigSending;
    rcvOp.operationState = 2;

    view->ProgressFinished();
    EXPECT_TRUE(Header()->IsHeaderEnabled());
    EXPECT_EQ(progressOf(0).nState, 4);
    EXPECT_EQ(progressOf(0).strText, QStringLiteral("Succeeded"));
    EXPECT_EQ(progressOf(3).nState, 3);
    EXPECT_EQ(progressOf(3).nValue, 30);
    EXPECT_EQ(progressOf(3).strText, QStringLiteral("Failed"));
    EXPECT_EQ(progressOf(2).nState, 0);
    EXPECT_EQ(progressOf(2).strText, QStringLiteral("N/A"));

    // Listed again by a later detection (the chain back after it stopped):
    // the failed card keeps its mark, the card that succeeded shows none;
    // the next operation's start clears the mark.
    view->RefreshShow();
    EXPECT_EQ(progressOf(3).nState, 3);
    EXPECT_EQ(progressOf(3).strText, QStringLiteral("Failed"));
    EXPECT_EQ(progressOf(0).strText, QStringLiteral("N/A"));
    rcvOp.SetProgress(failing, 0.0f, 0);
    rcvOp.operationState = 1;
    view->RefreshShow();
    EXPECT_EQ(progressOf(3).strText, QStringLiteral("N/A"));
}

// Protects: a list narrower than its columns (a small or scaled screen)
// shows the progress column when an operation begins and again at its
// end, when the rows were rebuilt; the rows stay where they were.
TEST_F(ListTest, TheProgressColumnComesIntoSightAtTheBeginAndTheEndOfAnOperation)
{
    for (bool network : {false, true}) {
        SCOPED_TRACE(network);
        Make(network, TwoPorts());
        view->resize(420, 300);
        ProcessEvents();
        CReceiverListView* list = List();
        const int progress = list->ProgressColumn();
        ASSERT_EQ(Header()->model()->headerData(progress, Qt::Horizontal).toString(), QStringLiteral("Progress"));
        const auto inSight = [&]() {
            const int left = Header()->sectionViewportPosition(progress);
            return left >= 0 && left + Header()->sectionSize(progress) <= list->viewport()->width();
        };
        ASSERT_FALSE(inSight()) << "the list is wide enough to show it anyway";

        rcvOp.operationState = 1;
        view->ProgressBegin();
        EXPECT_TRUE(inSight());
        list->horizontalScrollBar()->setValue(0);  // the operator looks elsewhere meanwhile
        ASSERT_FALSE(inSight());
        rcvOp.operationState = 2;
        view->ProgressFinished();
        EXPECT_TRUE(inSight());
        view.reset();
    }
}

TEST(ListProgress, RecordOfEachStateFractionAndResult)
{
    struct Case {
        int state;
        float fraction;
        int result;
        int step;
        SRowProgressInfo expected;
        int fault = 0;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using I = IRcvOperationControl;
    const Case cases[] = {
        {1, 0.456f, 0, I::enConfigSending, {2, 45, "45%"}},
        {1, 0.999f, 0, I::enConfigSending, {2, 99, "99%"}},
        {1, 1.5f, 0, I::enConfigSending, {2, 100, "100%"}},
        {1, -0.2f, 0, I::enConfigSending, {2, 0, "0%"}},
        {1, nan, 0, I::enConfigSending, {2, 0, "0%"}},
        // A card a configuration has not finished says what it waits for.
        {1, 0.98f, 0, I::enConfigRestarting, {2, 98, "98% Restarting"}},
        {1, 0.98f, 0, I::enConfigDetecting, {2, 98, "98% Detecting"}},
        {1, 0.98f, 0, I::enConfigWriting, {2, 98, "98% Writing"}},
        {1, 0.98f, 0, I::enConfigChecking, {2, 98, "98% Checking"}},
        // Short of 98 % the figure is the sends' (not all taken yet) or a
        // failed card's: no step beside it.
        {1, 0.965f, 0, I::enConfigRestarting, {2, 96, "96%"}},
        {1, 0.456f, 0, I::enConfigWriting, {2, 45, "45%"}},
        {1, 0.999f, 0, I::enConfigChecking, {2, 99, "99%"}},
        {1, 1.0f, 0, I::enConfigChecking, {2, 100, "100%"}},
        {2, 1.0f, 0, I::enConfigChecking, {4, 100, "Succeeded"}},
        {2, 1.0f, 0, I::enConfigSending, {4, 100, "Succeeded"}},
        {2, 0.0f, 0, I::enConfigSending, {4, 0, ""}},
        {2, 0.0f, -1, I::enConfigSending, {3, 0, "Failed"}},
        {2, 0.75f, -5, I::enConfigSending, {3, 75, "Failed"}},
        {0, 0.5f, 0, I::enConfigSending, {0, 50, ""}},
        {7, 0.5f, -1, I::enConfigSending, {0, 50, ""}},
        // A failed card says why in its tool tip; a half-written one in its
        // text as well. A card configured has no tool tip, whatever is asked.
        {2, 0.98f, -1, I::enConfigSending,
         {3, 98, "Failed", "Not configured: the card did not answer, so what it holds is not known."},
         I::enCardUnanswered},
        {2, 0.98f, -1, I::enConfigSending, {3, 98, "Failed", "Not configured: a write to the card was refused."},
         I::enCardRefused},
        {2, 1.0f, -1, I::enConfigSending,
         {3, 100, "Failed", "Not configured: the card reads back none of what was sent."}, I::enCardReadBackDifferent},
        {2, 1.0f, -1, I::enConfigSending,
         {3, 100, "Half-written",
          "Half-written: the card holds only part of what was sent. Configure it again to repair it."},
         I::enCardHalfWritten},
        {2, 1.0f, 0, I::enConfigSending, {4, 100, "Succeeded"}, I::enCardHalfWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.fraction << " " << c.result << " " << c.step);
        const SRowProgressInfo info = CReceiverListView::ProgressOf(c.state, c.fraction, c.result, c.step, c.fault);
        EXPECT_EQ(info.nState, c.expected.nState);
        EXPECT_EQ(info.nValue, c.expected.nValue);
        EXPECT_EQ(info.strText, c.expected.strText);
        EXPECT_EQ(info.strToolTip, c.expected.strToolTip);
    }
}

TEST_F(ListTest, ErrorColumnSortsByErrorsThenTotalAndKeepsBothCountsExact)
{
    struct Counts {
        uint32_t errors;
        uint32_t total;
    };
    // As one decimal number "errors.total", 1.999 would sort above 1.1000
    // and counts of ten digits would lose their last ones.
    const Counts counts[] = {{1, 1000}, {4294967295u, 4294967295u}, {1, 999}, {0, 5}, {4294967295u, 4294967294u}};
    QList<SReceiverStatus> cards;
    for (int i = 0; i < 5; ++i) {
        SReceiverStatus s = Card(0, i);
        s.uiErrorFrameCount = counts[i].errors;
        s.uiFrameSum = counts[i].total;
        cards.append(s);
    }
    Make(false, cards);
    ClickHeader(SectionCentre(5));
    ASSERT_EQ(Proxy()->sortColumn(), 5);
    QStringList shown;
    for (int row = 0; row < Rows(); ++row) {
        const quint64 key = Data(row, 5, kSortRole).toULongLong();
        shown << QStringLiteral("%1/%2").arg(rcvlist::ErrorsOfKey(key)).arg(rcvlist::TotalOfKey(key));
        EXPECT_EQ(Data(row, 5, kExtraRole).toInt(), rcvlist::DigitCount(rcvlist::TotalOfKey(key)));
    }
    EXPECT_EQ(shown, (QStringList{"0/5", "1/999", "1/1000", "4294967295/4294967294", "4294967295/4294967295"}));
}

TEST_F(ListTest, ClearedCountersReachOnlyTheErrorColumnOfTheirCards)
{
    QList<SReceiverStatus> cards = TwoPorts();
    for (int i = 0; i < cards.size(); ++i)
        cards[i].uiErrorFrameCount = 10 + i;
    Make(false, cards);
    // The control now holds other counters, and a record on another port
    // with the same string position must not be taken for a listed card.
    cards[1].uiErrorFrameCount = 0;
    cards[1].dTemperature = 99.0;
    cards[2].sPortMask = SOutputMask{1, 2, 2, 2};
    cards[2].uiErrorFrameCount = 0;
    receivers.wall.SetCards(cards);
    emit Header()->ClearCableError();
    ProcessEvents();
    auto errorsOf = [this](int row) { return rcvlist::ErrorsOfKey(Data(row, 5, kSortRole).toULongLong()); };
    EXPECT_EQ(errorsOf(0), 10u);
    EXPECT_EQ(errorsOf(1), 0u);
    EXPECT_EQ(errorsOf(2), 12u);  // its key is no longer the control's
    EXPECT_EQ(errorsOf(3), 13u);
    EXPECT_EQ(Text(1, 8), QStringLiteral("40.00°C"));  // only the error column changes

    // A card list of another length: the list is rebuilt.
    cards.removeFirst();
    receivers.wall.SetCards(cards);
    emit Header()->ClearCableError();
    ProcessEvents();
    EXPECT_EQ(Rows(), 3);
}

TEST_F(ListTest, ALanguageChangeRetitlesTheColumns)
{
    Make(true, TwoPorts());
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/language/VelmoraTQ_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    ProcessEvents();
    EXPECT_EQ(Header()->Titles().front(), QStringLiteral("串位置"));
    EXPECT_EQ(Header()->Titles().at(4), QStringLiteral("错误数/总包数"));
    EXPECT_EQ(Header()->Titles().size(), 12);
    EXPECT_EQ(List()->SourceModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("串位置"));
    QCoreApplication::removeTranslator(&chinese);
    ProcessEvents();
    EXPECT_EQ(Header()->Titles().front(), QStringLiteral("String position"));
}

// A language change rebuilds the rows but keeps the results the progress
// column shows, told in the new language both ways; a column that showed
// no results (after a refill) stays without them, but for a card's failure
// mark.
TEST_F(ListTest, ALanguageChangeKeepsTheShownProgressResultsInTheNewLanguage)
{
    Make(false, TwoPorts());
    const SRcvCardKey succeeded = Key(SOutputMask{1, 2, 1, 1}, 0);
    const SRcvCardKey failed = Key(SOutputMask{1, 2, 3, 3}, 1);
    rcvOp.SetProgress(succeeded, 1.0f, 0);
    rcvOp.SetProgress(failed, 0.3f, -1);
    rcvOp.operationState = 2;
    view->ProgressFinished();
    auto texts = [this]() {
        QStringList shown;
        for (int row = 0; row < Rows(); ++row)
            shown << Data(row, 6, kExtraRole).value<SRowProgressInfo>().strText;
        return shown;
    };
    ASSERT_EQ(texts(), (QStringList{"Succeeded", "N/A", "N/A", "Failed"}));

    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/language/VelmoraTQ_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    ProcessEvents();
    EXPECT_EQ(texts(), (QStringList{QString::fromUtf8("成功"), "N/A", "N/A", QString::fromUtf8("失败")}));
    EXPECT_EQ(Data(0, 6, kExtraRole).value<SRowProgressInfo>().nValue, 100);
    QCoreApplication::removeTranslator(&chinese);
    ProcessEvents();
    EXPECT_EQ(texts(), (QStringList{"Succeeded", "N/A", "N/A", "Failed"}));

    // Refilled in place: no results shown but the failure mark, and none
    // come back with a language change.
    view->UpdateShow();
    ASSERT_EQ(texts(), (QStringList{"N/A", "N/A", "N/A", "Failed"}));
    QCoreApplication::installTranslator(&chinese);
    ProcessEvents();
    EXPECT_EQ(texts(), (QStringList{"N/A", "N/A", "N/A", QString::fromUtf8("失败")}));
    QCoreApplication::removeTranslator(&chinese);
    ProcessEvents();
}

} // namespace
} // namespace tqtest
