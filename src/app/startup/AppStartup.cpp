#include "startup/AppStartup.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>

#include "TQMainView/TQMainView.h"
#include "TQToolBar/TQToolBar.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "notice/AlreadyRunDlg.h"
#include "startup/AdapterOption.h"
#include "startup/FirstExposeWatcher.h"
#include "startup/RunOptions.h"
#include "startup/SignalClose.h"
#include "startup/SimulatorOption.h"
#include "startup/SingleInstanceGuard.h"
#include "tqwindow/WindowBaseSizeFilter.h"
#include "window/VelmoraTQ.h"

namespace {

constexpr int kNoticeSeconds = 5;

void StartSimulators(int count)
{
    IProcessorBasicControl* control = g_pPrcBasicControl;
    if (count <= 0 || control == nullptr)
        return;
    if (!control->StartSimulators(count))
        std::fprintf(stderr, "VelmoraTQ: the %d simulated processors could not be started\n", count);
}

} // namespace

int RunVelmoraTQ(int argc, char** argv)
{
    // These must precede the application object.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("1"));
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QApplication app(argc, argv);
    CWindowBaseSizeFilter baseSizeFilter;
    app.installEventFilter(&baseSizeFilter);

    const SSimulatorOption simulators = ParseSimulatorOption(QApplication::arguments());
    if (simulators.given && !simulators.valid)
        std::fprintf(stderr, "%s\n", simulators.error.toLocal8Bit().constData());
    const SAdapterOption adapter = ParseAdapterOption(QApplication::arguments());
    if (adapter.given && !adapter.valid)
        std::fprintf(stderr, "%s\n", adapter.error.toLocal8Bit().constData());

    CSingleInstanceGuard guard;
    if (guard.AnotherInstanceRuns()) {
        IPreferenceControl* preference = g_pPreferenceControl;
        const bool english = preference == nullptr || preference->GetUseEnglish();
        CAlreadyRunDlg::information(nullptr, CAlreadyRunDlg::NoticeTitle(), CAlreadyRunDlg::NoticeText(english),
                                    kNoticeSeconds, english);
        guard.ReleaseAfterNotice();
        return 0;
    }

    ApplyRunOptions(simulators, adapter, g_pPreferenceControl, g_pRcvOpControl);

    int result = 0;
    {
        CVelmoraTQ window;
        if (adapter.valid) {
            if (CTQToolBar* toolBar = window.findChild<CTQToolBar*>())
                toolBar->SetStartAdapter(adapter.name);
        }
        window.winId();  // the platform window exists before it is shown, so its first expose is seen
        const int count = simulators.valid ? simulators.count : 0;
        CFirstExposeWatcher watcher(window.windowHandle(), [count]() { StartSimulators(count); });
        // A termination signal closes the window as its close button does.
        CSignalClose termination([&window]() { window.close(); });
        window.showMaximized();
        result = QApplication::exec();
    }
    // Detection tasks the tool bar and the list's reset left running read
    // the control objects: they end before those are torn down with the
    // program's static objects.
    CTQToolBar::WaitForTasks();
    CTQMainView::WaitForTasks();
    return result;
}
