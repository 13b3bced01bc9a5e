#include "launcher/MiddleDlg.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QHideEvent>
#include <QWindow>
#include <QGuiApplication>
#include <QList>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUuid>

#include "VelmoraTQControl/IPreferenceControl.h"
#include "tqwindow/ToolAdapterName.h"
#include "tqwindow/ToolOwnerWindow.h"
#include "VelmoraTQControl/IProcessorListControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include "tqcommon/UserDirs.h"

namespace {

constexpr const char* kToolProgram = "RcvParamSet/RcvParamKeeper";

QMutex g_folderMutex;
QString g_testFolder;

QString ProgramFolder()
{
    {
        QMutexLocker lock(&g_folderMutex);
        if (!g_testFolder.isEmpty())
            return g_testFolder;
    }
    return QString::fromStdString(tq::ExecutableDirectory());
}

} // namespace

CMiddleDlg::CMiddleDlg(QWidget* parent, bool bEnglish, const QString& adapterName)
    : QDialog(parent)
{
    setStyleSheet(QStringLiteral("QDialog{border:1px solid rgba(74, 77, 82, 4);}"));
    // Held modal here, the main window takes no input; the window manager
    // must not know the pixel: it would list it in the task bar and hand it
    // the focus of every click on the main window, so that keys went to a
    // window nobody sees. The tool's windows hold the main window for it.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(1, 1);

    const QString line = BuildArgumentLine(bEnglish);
    m_pProcess = new QProcess(this);
    // The tool's messages go where the program's go; nothing here reads
    // them, so none can pile up.
    m_pProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    // Queued: the close must reach the modal run, which starts after this.
    connect(m_pProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &CMiddleDlg::OnToolEnded, Qt::QueuedConnection);
    connect(m_pProcess, &QProcess::errorOccurred, this,
            [this](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart)
                    OnToolEnded();
            },
            Qt::QueuedConnection);
    const QString program = ToolProgram();
    if (program.isEmpty()) {
        QMetaObject::invokeMethod(this, &CMiddleDlg::OnToolEnded, Qt::QueuedConnection);
        return;
    }
    m_pProcess->setProcessEnvironment(ToolEnvironment(parent, adapterName));
    m_pProcess->start(program, {line}, QIODevice::ReadWrite);
}

QProcessEnvironment CMiddleDlg::ToolEnvironment(QWidget* parent, const QString& adapterName)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QLatin1String(tqwindow::kToolOwnerWindowVariable));
    environment.remove(QLatin1String(tqwindow::kToolAdapterNameVariable));
    const bool networkMode = g_pPreferenceControl && g_pPreferenceControl->GetDefaultNetworkMode();
    if (networkMode && !adapterName.isEmpty())
        environment.insert(QLatin1String(tqwindow::kToolAdapterNameVariable), adapterName);
    // The main window takes no input while the tool runs: the tool's
    // windows are kept above it, or a click on it would bury them. Only X11
    // window ids mean something to another process.
    QWidget* owner = parent ? parent->window() : nullptr;
    if (owner && QGuiApplication::platformName() == QLatin1String("xcb"))
        environment.insert(QLatin1String(tqwindow::kToolOwnerWindowVariable), QString::number(quint64(owner->winId())));
    return environment;
}

CMiddleDlg::~CMiddleDlg()
{
    ReleaseHeldWindow();
    if (m_pProcess) {
        m_pProcess->disconnect(this);
        m_pProcess->close();
        delete m_pProcess;
        m_pProcess = nullptr;
    }
}

QString CMiddleDlg::AdapterIdOf(const std::string& name)
{
    const QString text = QString::fromStdString(name);
    const int brace = text.indexOf(QLatin1Char('{'));
    return brace < 0 ? text : text.mid(brace);
}

QString CMiddleDlg::BuildArgumentLine(bool bEnglish)
{
    SNetAdapterInfo adapter;
    if (g_pRcvOpControl)
        g_pRcvOpControl->GetCurNetAdapter(adapter);
    const QString adapterId = AdapterIdOf(adapter.name);

    const bool networkMode = g_pPreferenceControl && g_pPreferenceControl->GetDefaultNetworkMode();

    // The selected processor's address as the processor list holds it, the
    // tool bar shows it and the tool reads it (first octet most
    // significant): the network record of a V processor holds the device
    // library's key instead (192.0.2.2 as 0x020200C0). In network-interface
    // mode no processor is selected but the stand-in for the adapter's cards.
    quint32 address = 0;
    QList<QUuid> processors;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(processors);
    SProcessorNode node;
    if (!networkMode && processors.size() == 1 && g_pPrcListControl &&
        g_pPrcListControl->GetProcessor(processors.front(), node))
        address = quint32(node.address.ip);

    const QString language = bEnglish ? QStringLiteral("English") : QStringLiteral("Chinese");
    const QString mode = networkMode ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return adapterId + QLatin1Char(';') + language + QLatin1Char(';') + mode + QLatin1Char(';') +
           QString::number(address) + QLatin1Char(';');
}

QString CMiddleDlg::ToolProgram()
{
    const QString folder = ProgramFolder();
    // Only a program below an absolute folder: a relative path would be
    // looked up from the working folder.
    if (folder.isEmpty() || !folder.startsWith(QLatin1Char('/')))
        return QString();
    return folder + QLatin1String(kToolProgram);
}

void CMiddleDlg::SetProgramFolderForTest(const QString& folder)
{
    QMutexLocker lock(&g_folderMutex);
    g_testFolder = folder;
    if (!g_testFolder.isEmpty() && !g_testFolder.endsWith(QLatin1Char('/')))
        g_testFolder += QLatin1Char('/');
}

void CMiddleDlg::OnToolEnded()
{
    if (m_bToolEnded)
        return;
    m_bToolEnded = true;
    done(QDialog::Accepted);
}

void CMiddleDlg::reject()
{
    // Only the tool's end closes the launcher.
    if (m_bToolEnded)
        QDialog::reject();
}

void CMiddleDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Out of the window manager's hands it would lie above every window,
    // the tool's too: a stray dot. Below them it holds all the same.
    lower();
    // A click on the held main window would make it ask for the focus
    // itself, past the window manager that hands it to the tool.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QWindow* held = owner ? owner->windowHandle() : nullptr;
    if (held && !m_pHeldWindow && !held->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
        m_pHeldWindow = held;
        held->setFlags(held->flags() | Qt::WindowDoesNotAcceptFocus);
    }
}

void CMiddleDlg::hideEvent(QHideEvent* event)
{
    ReleaseHeldWindow();
    QDialog::hideEvent(event);
}

void CMiddleDlg::ReleaseHeldWindow()
{
    if (!m_pHeldWindow)
        return;
    m_pHeldWindow->setFlags(m_pHeldWindow->flags() & ~Qt::WindowDoesNotAcceptFocus);
    // The tool's window took the focus with it: the operator goes on here.
    if (m_pHeldWindow->isVisible())
        m_pHeldWindow->requestActivate();
    m_pHeldWindow = nullptr;
}

void CMiddleDlg::closeEvent(QCloseEvent* event)
{
    if (!m_bToolEnded) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
