// Protects the configuration run of a computer without an adapter
// library: one window says so with the mode, adapter (by the name the
// program gave it, else its id) and address it was given, in the language
// the tool told the texts, and the run returns when the window closes.
#include "hwbridge/HwBridge.h"
#include "hwbridge/UIPlus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "support/TempHome.h"

namespace {

using Texts = std::map<QString, QString>;

// The labels' texts by object name, and the window title.
Texts TextsOf(QWidget* window)
{
    Texts texts;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->objectName().isEmpty())
            texts[label->objectName()] = label->text();
    }
    texts[QStringLiteral("title")] = window->windowTitle();
    return texts;
}

// The application the windows need, for the whole program: made before
// the first test, gone (with what the font handling keeps) after the last.
class NoAdapterRunApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "test_platform_hwbridge";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};
::testing::Environment* const g_noAdapterRunApplication =
    ::testing::AddGlobalTestEnvironment(new NoAdapterRunApplication);

class NoAdapterRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CreateHwBridge(nullptr, &bridge), 0);
        ASSERT_NE(bridge, nullptr);
    }
    void TearDown() override
    {
        DestroyHwBridge();
        UIPlus_LanguageChanged(3);
    }

    // Runs the configuration; once its window shows, `onShown` sees it and
    // its close button is clicked (after 10 s also without a window being
    // seen, so a run never hangs the test). Whether a window was seen.
    bool Run(SHwBridgeConnection connection, int32_t networkMode, const std::function<void(QDialog*)>& onShown)
    {
        bool seen = false;
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<QDialog*>(w);
                if (!window || !window->isVisible() || (seen && clock.elapsed() < 10000))
                    continue;
                if (!seen && qstrcmp(window->metaObject()->className(), "hwbridge::CNoAdapterWindow") == 0) {
                    seen = true;
                    onShown(window);
                }
                if (QPushButton* close = window->findChild<QPushButton*>())
                    close->click();
            }
        });
        poll.start();
        bridge->RunRcvParamConfig(&connection, networkMode);
        return seen;
    }

    IHwBridge* bridge = nullptr;
};

TEST_F(NoAdapterRun, WindowShowsWhatTheRunWasGivenInTheToldLanguage)
{
    struct SWindowCase {
        int languageId;
        int32_t networkMode;
        const char* adapterId;
        uint32_t address;
        const char* title;
        const char* mode;
        const char* adapter;
        const char* shownAddress;
    };
    const SWindowCase cases[] = {
        {3, 1, "{1A2B}", 0, "Receiver parameters", "Network interface", "{1A2B}", "0.0.0.0"},
        {3, 0, "", 0xC0A80101u, "Receiver parameters", "Processor", "none", "192.168.1.1"},
        {1, 1, "{1A2B}", 0, "接收卡参数", "网络接口", "{1A2B}", "0.0.0.0"},
        {2, 0, "", 0x0A000001u, "接收卡参数", "主控", "无", "10.0.0.1"},
        // The other languages the tool names have English texts.
        {7, 0, "", 0xFFFFFFFFu, "Receiver parameters", "Processor", "none", "255.255.255.255"},
    };
    for (const SWindowCase& c : cases) {
        SCOPED_TRACE(c.languageId);
        UIPlus_LanguageChanged(c.languageId);
        bridge->SetNetAdapterId(c.adapterId);
        SHwBridgeConnection connection;
        connection.processorMode = c.networkMode ? 0 : 1;
        connection.ipAddress = c.address;
        Texts texts;
        ASSERT_TRUE(Run(connection, c.networkMode, [&](QDialog* window) { texts = TextsOf(window); }));
        EXPECT_EQ(texts[QStringLiteral("title")], QString::fromUtf8(c.title));
        EXPECT_EQ(texts[QStringLiteral("Mode")], QString::fromUtf8(c.mode));
        EXPECT_EQ(texts[QStringLiteral("Adapter")], QString::fromUtf8(c.adapter));
        EXPECT_EQ(texts[QStringLiteral("Address")], QString::fromUtf8(c.shownAddress));
        EXPECT_FALSE(texts[QStringLiteral("Message")].isEmpty());
    }
}

// The program names the adapter as its tool bar shows it in the tool's
// environment: the window shows that name, with the id as the tool tip;
// without an id (processor mode) no adapter is shown, whatever the entry.
TEST_F(NoAdapterRun, WindowShowsTheAdapterByTheNameTheProgramGaveIt)
{
    struct SNameCase {
        const char* adapterId;
        const char* name;  // the environment entry, null: not set
        const char* shown;
        const char* tip;
    };
    const SNameCase cases[] = {
        {"\\Device\\NPF_velmora-cards-cards", "Simulated receiving cards(1000M) [velmora-cards-cards]",
         "Simulated receiving cards(1000M) [velmora-cards-cards]", "\\Device\\NPF_velmora-cards-cards"},
        {"\\Device\\NPF_velmora-cards-cards", nullptr, "\\Device\\NPF_velmora-cards-cards", ""},
        {"\\Device\\NPF_velmora-cards-cards", "", "\\Device\\NPF_velmora-cards-cards", ""},
        {"", "Simulated receiving cards(1000M)", "none", ""},
    };
    for (const SNameCase& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(not set)");
        if (c.name)
            qputenv("TQ_TOOL_ADAPTER_NAME", c.name);
        else
            qunsetenv("TQ_TOOL_ADAPTER_NAME");
        bridge->SetNetAdapterId(c.adapterId);
        SHwBridgeConnection connection;
        connection.processorMode = 0;
        QString tip;
        Texts texts;
        ASSERT_TRUE(Run(connection, 1, [&](QDialog* window) {
            texts = TextsOf(window);
            if (QLabel* adapter = window->findChild<QLabel*>(QStringLiteral("Adapter")))
                tip = adapter->toolTip();
        }));
        EXPECT_EQ(texts[QStringLiteral("Adapter")].toStdString(), c.shown);
        EXPECT_EQ(tip.toStdString(), c.tip);
    }
    qunsetenv("TQ_TOOL_ADAPTER_NAME");
}

TEST_F(NoAdapterRun, OpenWindowFollowsALanguageChange)
{
    UIPlus_LanguageChanged(3);
    Texts before;
    Texts after;
    QString button;
    ASSERT_TRUE(Run(SHwBridgeConnection(), 1, [&](QDialog* window) {
        before = TextsOf(window);
        UIPlus_LanguageChanged(1);
        // The change reaches the widgets as posted events.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        after = TextsOf(window);
        button = window->findChild<QPushButton*>()->text();
    }));
    EXPECT_EQ(before[QStringLiteral("Mode")], QStringLiteral("Network interface"));
    EXPECT_EQ(after[QStringLiteral("Mode")], QString::fromUtf8("网络接口"));
    EXPECT_EQ(button, QString::fromUtf8("关闭"));
}

TEST_F(NoAdapterRun, BaseParameterFileIsReportedWhenItCanBeRead)
{
    EXPECT_EQ(CreateHwBridge(nullptr, nullptr), -1);
    tqtest::TempDir dir;
    const std::string file = dir.Path() + "/baseParam.rcvbp";
    EXPECT_EQ(bridge->LoadBaseParam(file), 0);
    std::ofstream(file) << "x";
    EXPECT_EQ(bridge->LoadBaseParam(file), 1);
    EXPECT_EQ(bridge->LoadBaseParam(dir.Path()), 0);  // a folder
    // Ending the adapter twice is harmless.
    DestroyHwBridge();
}

} // namespace
