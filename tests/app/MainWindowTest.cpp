// Protects the main window: the views and their places, the progress
// overlay that always covers the window, the receiver-count line in both
// languages, the order in which a mode change reaches the tool bar and the
// count, and a refused close that always says why.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QTranslator>

#include "TQCustomControl/MainOperationProgressBar.h"
#include "TQMainView/TQMainView.h"
#include "TQMenuBar/TQMenuBar.h"
#include "TQSidePanelView/TQSidePanelView.h"
#include "TQToolBar/TQToolBar.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"
#include "window/VelmoraTQ.h"

#include <algorithm>
#include <memory>

struct SidePanelTestAccess {
    static void Set(CTQSidePanelView& panel, bool upgrading, bool configuring)
    {
        panel.m_bUpgrading = upgrading;
        panel.m_bConfiguring = configuring;
    }
};

namespace {

using tqtest::ControlCallLog;
using tqtest::ScopedControl;

// Every control the window and its views call, as recording fakes.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
        : m_runtimeScope(&runtime)
        , m_preferenceScope(g_pPreferenceControl, &preference)
        , m_basicScope(g_pPrcBasicControl, &basic)
        , m_listScope(g_pPrcListControl, &list)
        , m_receiverScope(g_pReceiverControl, &receivers)
        , m_rcvOpScope(g_pRcvOpControl, &rcvOp)
    {
        ControlCallLog::Clear();
        window = std::make_unique<CVelmoraTQ>();
    }

    ~MainWindowTest() override
    {
        window.reset();
        tqtest::ProcessEvents();
    }

    QLabel* CountLabel() const
    {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->parentWidget() && label->objectName() == QLatin1String("TQSidePanel"))
                return label;
        }
        return nullptr;
    }

    tqtest::CFakeRuntimeControl runtime;
    tqtest::CFakePreferenceControl preference;
    tqtest::CFakePrcBasicControl basic;
    tqtest::CFakePrcListControl list;
    tqtest::CFakeReceiverControl receivers;
    tqtest::CFakeRcvOpControl rcvOp;

private:
    tqtest::ScopedRuntimeControl m_runtimeScope;
    ScopedControl<IPreferenceControl> m_preferenceScope;
    ScopedControl<IProcessorBasicControl> m_basicScope;
    ScopedControl<IProcessorListControl> m_listScope;
    ScopedControl<IReceiverControl> m_receiverScope;
    ScopedControl<IRcvOperationControl> m_rcvOpScope;

protected:
    std::unique_ptr<CVelmoraTQ> window;
};

TEST_F(MainWindowTest, BuildsTheViewsInTheirPlaces)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velmora TQ"));
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Velmora TQ"));
    EXPECT_EQ(window->objectName(), QStringLiteral("CVelmoraTQ"));
    EXPECT_FALSE(window->styleSheet().isEmpty());
    EXPECT_FALSE(window->styleSheet().contains(QStringLiteral("%1")));

    auto* menuBar = qobject_cast<CTQMenuBar*>(window->menuBar());
    ASSERT_NE(menuBar, nullptr);
    auto* side = window->findChild<CTQSidePanelView*>();
    auto* tool = window->findChild<CTQToolBar*>();
    auto* main = window->findChild<CTQMainView*>();
    auto* overlay = window->findChild<CMainOperationProgressBar*>();
    ASSERT_TRUE(side && tool && main && overlay);
    EXPECT_EQ(side->minimumWidth(), 400);
    EXPECT_EQ(side->maximumWidth(), 400);
    EXPECT_EQ(tool->minimumHeight(), 32);
    EXPECT_EQ(tool->maximumHeight(), 32);
    EXPECT_TRUE(overlay->isHidden());
    QLabel* count = CountLabel();
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isHidden());
    EXPECT_EQ(count->minimumHeight(), 24);
    EXPECT_EQ(count->maximumHeight(), 24);

    // The menu bar installs the language before the other views exist.
    const auto calls = ControlCallLog::Calls();
    const auto language = std::find(calls.begin(), calls.end(), "Preference.SetLanguage");
    ASSERT_NE(language, calls.end());

    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(tqtest::WaitFor([&]() { return window->isVisible(); }));
    tqtest::ProcessEvents();
    // The tool bar spans the top, the side panel sits right of the main view.
    EXPECT_EQ(tool->width(), window->centralWidget()->width());
    EXPECT_LT(main->geometry().right(), side->geometry().left());
    EXPECT_EQ(side->geometry().right(), window->centralWidget()->width() - 1);
    EXPECT_GT(main->width(), 0);
}

TEST_F(MainWindowTest, OverlayCoversTheWindowAfterEveryResize)
{
    auto* overlay = window->findChild<CMainOperationProgressBar*>();
    window->show();
    for (const QSize size : {QSize(900, 700), QSize(1280, 720), QSize(640, 480)}) {
        window->resize(size);
        tqtest::ProcessEvents();
        EXPECT_EQ(overlay->size(), window->size()) << size.width() << "x" << size.height();
    }
    window->showMaximized();
    tqtest::ProcessEvents();
    EXPECT_EQ(overlay->size(), window->size());
}

TEST_F(MainWindowTest, ReceiverCountFollowsDetectionAndLanguage)
{
    auto* tool = window->findChild<CTQToolBar*>();
    QLabel* count = CountLabel();

    receivers.cardCount = 12;
    emit tool->DataChanged();
    EXPECT_TRUE(count->isVisibleTo(window.get()));
    EXPECT_EQ(count->text(), QStringLiteral(" Receiver count: 12"));

    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/language/VelmoraTQ_zh_CN.qm")));
    QApplication::installTranslator(&chinese);
    tqtest::ProcessEvents();
    EXPECT_EQ(count->text(), QString::fromUtf8(" 接收卡数量：12"));

    // Back to English: the English catalogue installed over the Chinese one.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/language/VelmoraTQ_en_CN.qm")));
    QApplication::installTranslator(&english);
    tqtest::ProcessEvents();
    EXPECT_EQ(count->text(), QStringLiteral(" Receiver count: 12"));
    QApplication::removeTranslator(&english);
    QApplication::removeTranslator(&chinese);
    tqtest::ProcessEvents();

    receivers.cardCount = 0;
    emit tool->DataChanged();
    EXPECT_FALSE(count->isVisibleTo(window.get()));

    // Without a receiver control there is nothing to count.
    receivers.cardCount = 3;
    {
        ScopedControl<IReceiverControl> none(g_pReceiverControl, nullptr);
        emit tool->DataChanged();
        EXPECT_FALSE(count->isVisibleTo(window.get()));
    }
}

// Answers a detection could not use are told under the list, one line each,
// whatever was listed, and in the language chosen.
TEST_F(MainWindowTest, LateAndGarbledAnswersAreToldUnderTheList)
{
    auto* tool = window->findChild<CTQToolBar*>();
    QLabel* count = CountLabel();
    const QString late = QStringLiteral("\n Some cards answer too late: 2 answers came after the wait.");
    const QString garbled = QStringLiteral("\n Some card answers could not be read: 5 answers were garbled.");
    struct Case {
        const char* what;
        int cards;
        int32_t late;
        int32_t garbled;
        QString text;
    };
    const Case cases[] = {
        {"late, some cards listed", 1, 2, 0, QStringLiteral(" Receiver count: 1") + late},
        {"late, none listed", 0, 2, 0, QStringLiteral(" Receiver count: 0") + late},
        {"garbled", 3, 0, 5, QStringLiteral(" Receiver count: 3") + garbled},
        {"both", 0, 2, 5, QStringLiteral(" Receiver count: 0") + late + garbled},
        {"one of each", 2, 1, 1,
         QStringLiteral(" Receiver count: 2\n A card answers too late: 1 answer came after the wait.\n A card answer "
                        "could not be read: 1 answer was garbled.")},
    };
    for (const Case& c : cases) {
        receivers.cardCount = c.cards;
        rcvOp.detectionLate = c.late;
        rcvOp.detectionGarbled = c.garbled;
        emit tool->DataChanged();
        EXPECT_TRUE(count->isVisibleTo(window.get())) << c.what;
        EXPECT_EQ(count->text(), c.text) << c.what;
    }
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/language/VelmoraTQ_zh_CN.qm")));
    QApplication::installTranslator(&chinese);
    tqtest::ProcessEvents();
    EXPECT_EQ(count->text(), QString::fromUtf8(" 接收卡数量：2\n 有接收卡应答过迟：1 个应答在等待结束后才到达。"
                                               "\n 有接收卡应答无法读取：1 个应答已损坏。"));
    QApplication::removeTranslator(&chinese);

    // A clean detection says nothing more.
    rcvOp.detectionLate = 0;
    rcvOp.detectionGarbled = 0;
    receivers.cardCount = 0;
    emit tool->DataChanged();
    EXPECT_FALSE(count->isVisibleTo(window.get()));
}

// What the card search could not settle is told under the list: each place
// it looked past (three by name, the others counted), in the mode's words,
// and the card queries lost where no count confirmed the end; in the
// language chosen.
TEST_F(MainWindowTest, PlacesLookedPastAndLostQueriesAreToldUnderTheList)
{
    auto* tool = window->findChild<CTQToolBar*>();
    QLabel* count = CountLabel();
    auto place = [](int port, int index) { return SRcvCardKey{SOutputMask{1, 2, port % 4, port}, index}; };
    struct Case {
        const char* what;
        bool network;
        std::vector<SRcvCardKey> silent;
        int32_t lost;
        QString text;
    };
    const QString asked = QStringLiteral(" does not answer; the cards after it were asked.");
    const Case cases[] = {
        {"one place, processor mode", false, {place(0, 1)}, 0,
         QStringLiteral(" Receiver count: 3\n Card 2 of port 1") + asked},
        {"one place, network-interface mode", true, {place(0, 0)}, 0,
         QStringLiteral(" Receiver count: 3\n Card 1") + asked},
        {"four places", false, {place(0, 1), place(0, 2), place(2, 1), place(2, 4)}, 0,
         QStringLiteral(" Receiver count: 3\n Card 2 of port 1") + asked + QStringLiteral("\n Card 3 of port 1") +
             asked + QStringLiteral("\n Card 2 of port 3") + asked +
             QStringLiteral("\n 1 more card does not answer; the cards after it were asked.")},
        {"five places", true, {place(0, 1), place(0, 2), place(0, 3), place(0, 5), place(0, 7)}, 0,
         QStringLiteral(" Receiver count: 3\n Card 2") + asked + QStringLiteral("\n Card 3") + asked +
             QStringLiteral("\n Card 4") + asked +
             QStringLiteral("\n 2 more cards do not answer; the cards after them were asked.")},
        {"one query lost", true, {}, 1,
         QStringLiteral(" Receiver count: 3\n A card may be missing: 1 card query was not answered.")},
        {"a place and queries lost", false, {place(1, 0)}, 3,
         QStringLiteral(" Receiver count: 3\n Card 1 of port 2") + asked +
             QStringLiteral("\n Some cards may be missing: 3 card queries were not answered.")},
    };
    receivers.cardCount = 3;
    for (const Case& c : cases) {
        preference.networkMode = c.network;
        rcvOp.SetDetectionGaps(c.silent, c.lost);
        emit tool->DataChanged();
        EXPECT_EQ(count->text(), c.text) << c.what;
    }
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/language/VelmoraTQ_zh_CN.qm")));
    QApplication::installTranslator(&chinese);
    tqtest::ProcessEvents();
    EXPECT_EQ(count->text(), QString::fromUtf8(" 接收卡数量：3\n 网口 2、串位置 1 的接收卡无应答；其后的接收卡已逐一查询。"
                                               "\n 列表可能缺少接收卡：3 次接收卡查询未得到应答。"));
    QApplication::removeTranslator(&chinese);

    rcvOp.SetDetectionGaps({}, 0);
    emit tool->DataChanged();
    EXPECT_EQ(count->text(), QStringLiteral(" Receiver count: 3"));
}

// The count follows every refresh of the card list, not only the tool
// bar's: the detection after a firmware update or a configuration (the side
// panel's), and the side panel's own plain detection, may find fewer cards.
TEST_F(MainWindowTest, ReceiverCountFollowsTheSidePanelsDetections)
{
    auto* tool = window->findChild<CTQToolBar*>();
    auto* panel = window->findChild<CTQSidePanelView*>();
    QLabel* count = CountLabel();
    receivers.cardCount = 6;
    emit tool->DataChanged();
    ASSERT_EQ(count->text(), QStringLiteral(" Receiver count: 6"));

    struct Case {
        const char* what;
        void (CTQSidePanelView::*signal)();
        int cards;
    };
    const Case cases[] = {
        {"update or configuration ended, its detection found fewer", &CTQSidePanelView::ProgressFinished, 4},
        {"update or configuration ended, its detection found none", &CTQSidePanelView::ProgressFinished, 0},
        {"the panel's own detection", &CTQSidePanelView::DataChanged, 2},
    };
    for (const Case& c : cases) {
        receivers.cardCount = c.cards;
        emit(panel->*c.signal)();
        EXPECT_EQ(count->isVisibleTo(window.get()), c.cards != 0) << c.what;
        if (c.cards != 0) {
            EXPECT_EQ(count->text(), QStringLiteral(" Receiver count: %1").arg(c.cards)) << c.what;
        }
        receivers.cardCount = 6;
        emit tool->DataChanged();
    }
}

// The count follows the refreshes of the card list that the menu bar asks
// for as well: a pack import (the side panel's refresh) and the unit of the
// temperatures fill the list anew, and it may hold other cards then.
TEST_F(MainWindowTest, ReceiverCountFollowsTheMenuBarsRefreshes)
{
    auto* tool = window->findChild<CTQToolBar*>();
    auto* menuBar = qobject_cast<CTQMenuBar*>(window->menuBar());
    QLabel* count = CountLabel();
    struct Case {
        const char* what;
        void (CTQMenuBar::*signal)();
        int cards;
    };
    const Case cases[] = {
        {"a pack import emptied the list", &CTQMenuBar::RefreshSidePanel, 0},
        {"a pack import, fewer cards", &CTQMenuBar::RefreshSidePanel, 3},
        {"the temperature unit", &CTQMenuBar::ShowFahrenheit, 1},
    };
    for (const Case& c : cases) {
        receivers.cardCount = 5;
        emit tool->DataChanged();
        ASSERT_EQ(count->text(), QStringLiteral(" Receiver count: 5")) << c.what;
        receivers.cardCount = c.cards;
        emit(menuBar->*c.signal)();
        EXPECT_EQ(count->isVisibleTo(window.get()), c.cards != 0) << c.what;
        if (c.cards != 0) {
            EXPECT_EQ(count->text(), QStringLiteral(" Receiver count: %1").arg(c.cards)) << c.what;
        }
    }
}

TEST_F(MainWindowTest, ModeChangeReachesTheToolBarBeforeTheCount)
{
    auto* menuBar = qobject_cast<CTQMenuBar*>(window->menuBar());
    receivers.cardCount = 2;
    ControlCallLog::Clear();
    emit menuBar->ModeChanged();
    const auto calls = ControlCallLog::Calls();
    const auto mode = std::find(calls.begin(), calls.end(), "Preference.GetDefaultNetworkMode");
    const auto count = std::find(calls.begin(), calls.end(), "Receiver.GetRcvList");
    ASSERT_NE(mode, calls.end());
    ASSERT_NE(count, calls.end());
    EXPECT_LT(mode - calls.begin(), count - calls.begin());
    EXPECT_TRUE(CountLabel()->isVisibleTo(window.get()));
}

TEST_F(MainWindowTest, RefusedCloseAlwaysSaysWhy)
{
    struct Case {
        bool upgrading;
        bool configuring;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {true, false, "Update firmware", "Cabinet firmware is updating."},
        {true, true, "Update firmware", "Cabinet firmware is updating."},
        {false, true, "Configure", "Cabinet configuration is in progress."},
        {false, false, "Exit", "An operation on the cabinets is still running."},
    };
    rcvOp.operationFinished = false;
    for (const Case& c : cases) {
        // A window of its own: a refused close is asked once per window.
        window = std::make_unique<CVelmoraTQ>();
        auto* side = window->findChild<CTQSidePanelView*>();
        window->show();
        SidePanelTestAccess::Set(*side, c.upgrading, c.configuring);
        QString title;
        QString text;
        auto answered = tqtest::ModalAnswer::Then([&](QDialog* box) {
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->objectName() == QLatin1String("Header"))
                    title = label->text();
                else if (!label->text().isEmpty())
                    text = label->text();
            }
            tqtest::FindButton(box, QStringLiteral("OK"))->click();
        });
        EXPECT_FALSE(window->close()) << c.title;
        EXPECT_TRUE(answered->answered) << c.title;
        EXPECT_EQ(title, QString::fromLatin1(c.title));
        EXPECT_EQ(text, QString::fromLatin1(c.text) + QStringLiteral("\nThe program closes when it has ended."));
        EXPECT_TRUE(window->isVisible());
        SidePanelTestAccess::Set(*side, false, false);
    }

    // Nothing unfinished: the window closes without a word.
    window = std::make_unique<CVelmoraTQ>();
    window->show();
    rcvOp.operationFinished = true;
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
}

// A close refused while an operation runs is kept, not asked again: a
// second close and a close with the notice still open say nothing more and
// leave the window open while the operation runs; once it has ended the
// window closes by itself, the notice with it, nobody answering it.
TEST_F(MainWindowTest, RefusedCloseIsKeptUntilTheOperationHasEnded)
{
    auto* side = window->findChild<CTQSidePanelView*>();
    window->show();
    rcvOp.operationFinished = false;
    SidePanelTestAccess::Set(*side, false, true);
    int boxes = 0;
    bool openInside = false;
    bool lingered = false;
    auto seen = tqtest::ModalAnswer::Then([&](QDialog* box) {
        ++boxes;
        // Closing again while the notice is open asks nothing more.
        window->close();
        openInside = window->isVisible();
        // The operation ends while nobody answers; should the notice stay,
        // it is closed here after a while so that the test goes on.
        rcvOp.operationFinished = true;
        QTimer::singleShot(3000, box, [&lingered, box]() {
            lingered = true;
            box->reject();
        });
    });
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(seen->answered);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(openInside);
    EXPECT_FALSE(lingered) << "the notice closed with the operation's end";
    EXPECT_TRUE(tqtest::WaitFor([&]() { return !window->isVisible(); }, 5000));

    // While the operation still runs, later closes keep it open and quiet.
    window = std::make_unique<CVelmoraTQ>();
    side = window->findChild<CTQSidePanelView*>();
    window->show();
    rcvOp.operationFinished = false;
    SidePanelTestAccess::Set(*side, false, true);
    auto first = tqtest::ModalAnswer::ClickButton(QStringLiteral("OK"));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(first->answered);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(window->close());
    tqtest::ProcessEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    rcvOp.operationFinished = true;
    EXPECT_TRUE(tqtest::WaitFor([&]() { return !window->isVisible(); }, 5000));
    SidePanelTestAccess::Set(*side, false, false);
}

} // namespace
