// The main of the GUI test programs.
#include "support/gui/GuiTest.h"
#include "support/gui/ModalWatchdog.h"

#include "TQCustomControl/AppLook.h"

#include <QApplication>
#include <QEvent>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdio>

namespace {
QString g_fontFamily;

// Starts the watchdog with every test and checks for dialogs left open at
// its end.
class WatchdogListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { tqtest::ModalWatchdog::Instance().Start(); }
    void OnTestEnd(const ::testing::TestInfo&) override { tqtest::ModalWatchdog::Instance().Stop(); }
};
} // namespace

namespace tqtest {

QString AppFontFamily()
{
    return g_fontFamily;
}

void ProcessEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace tqtest

int main(int argc, char** argv)
{
    // Test discovery runs the program outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    g_fontFamily = CAppLook::InstallApplicationFont();
    if (g_fontFamily.isEmpty()) {
        std::fprintf(stderr, "GUI tests: the application font resource is missing\n");
        return 2;
    }
    // The program installs the catalogue of its language as it starts; with
    // the English one a text that counts reads in its singular for one, as
    // the operator sees it. A test of the Chinese texts installs that
    // catalogue over it.
    QTranslator english;
    if (!english.load(QStringLiteral(":/language/VelmoraTQ_en_CN.qm"))) {
        std::fprintf(stderr, "GUI tests: the English catalogue resource is missing\n");
        return 2;
    }
    QCoreApplication::installTranslator(&english);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WatchdogListener);
    return RUN_ALL_TESTS();
}
