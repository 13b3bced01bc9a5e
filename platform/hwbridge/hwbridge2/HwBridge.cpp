// The adapter of a computer without a receiving-card adapter library: it
// keeps what the tool gives it and, for the configuration run, shows the
// window that says no adapter library is there.
#include "hwbridge/HwBridge.h"

#include "hwbridge2/NoAdapterWindow.h"
#include "tqwindow/ToolAdapterName.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <mutex>

namespace {

class CHwBridge final : public IHwBridge {
public:
    CHwBridge() = default;
    ~CHwBridge() = default;

    // 1 when the base parameter file is there to be read, else 0: without
    // an adapter library nothing reads it further.
    int32_t LoadBaseParam(const std::string& path) override
    {
        const QFileInfo file(QString::fromStdString(path));
        return file.isFile() && file.isReadable() ? 1 : 0;
    }

    // Nothing to apply the parameters to.
    void ApplyBaseParam(int32_t) override {}

    void SetNetAdapterId(std::string adapterId) override { m_adapterId = std::move(adapterId); }

    void RunRcvParamConfig(SHwBridgeConnection* connection, int32_t networkMode) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            std::fprintf(stderr, "HwBridge2: no adapter library, and no window to say so\n");
            return;
        }
        hwbridge::SNoAdapterRun run;
        run.networkMode = networkMode != 0;
        run.adapterId = QString::fromStdString(m_adapterId);
        run.adapterName = qEnvironmentVariable(tqwindow::kToolAdapterNameVariable);
        run.ipAddress = connection ? connection->ipAddress : 0;
        hwbridge::CNoAdapterWindow window(run);
        window.show();
        window.raise();
        window.activateWindow();
        window.exec();
    }

private:
    std::string m_adapterId;
};

std::mutex g_mutex;
CHwBridge* g_pBridge = nullptr;

} // namespace

int32_t CreateHwBridge(IHwBridgeCallBacker*, IHwBridge** bridge)
{
    // Nothing of this adapter asks the tool anything.
    if (!bridge)
        return -1;
    std::lock_guard<std::mutex> lock(g_mutex);
    // One adapter at a time: a second call ends the first.
    delete g_pBridge;
    g_pBridge = new CHwBridge();
    *bridge = g_pBridge;
    return 0;
}

void DestroyHwBridge()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    delete g_pBridge;
    g_pBridge = nullptr;
}
