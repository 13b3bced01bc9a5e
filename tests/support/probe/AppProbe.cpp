// The probe. Environment:
//   TQ_PROBE_LOG      file the probe appends its report lines to
//   TQ_PROBE_COMMAND  file the probe reads commands from (one per line,
//                     each run once):
//     shot <path>       saves a picture of the main window
//     screen <path>     saves a picture of the whole display (other
//                       programs' windows included)
//     close             closes it
//     dump              reports the main window's drop-down buttons and
//                       their entries, the mode, the adapter list and its
//                       current adapter, the processor list's two trees,
//                       the device registry, the output ports of the
//                       processors of tree 0 and the receiving cards of the
//                       current processor and the run-time control's flag
//                       of an open tool dialog (read through the
//                       libraries' exported pointers, as any caller would)
//     detect            presses the tool bar's detect button
//     count             reports the main window's receiver-count line
//     refreshes         reports how many times the tool bar's refresh timer
//                       has fired and its refresh has run on the GUI thread
//     mode network|processor
//                       switches the mode as the menu bar does: the
//                       preference, then the menu bar's mode-change signal
//     modal on|off      raises or lowers the run-time control's flag of an
//                       open tool dialog
//     cardlist, cardreset
//                       the main view's card list (ProbeCardList.h)
//     card-test-mode PORT CARD MODE RATE
//                       sets the test pattern of one card of the selected
//                       processor as the side panel does (MODE the
//                       ERcvTestMode value, RATE in Hz)
//     and the commands that work on any window: menu entries, buttons,
//     drop-downs, list rows, typing, keys, message-box answers, file
//     questions and window reports (ProbeCommands.h)
//   TQ_PROBE_MAIN_CLASS             class of the main window (default CVelmoraTQ)
//   TQ_PROBE_CLOSE_AFTER_EXPOSE=1   close the main window after its first expose
//   TQ_PROBE_CLICK_NOTICE=1         press the notice's button once its
//                                   countdown caption has changed once
// Report lines:
//   pid <process id>                at start
//   expose <monotonic ns>           the main window's first expose
//   notice-title <text> / notice-text <text> / notice-button <text>
//   dropdown <object path> | <shown text> | <entry>;<entry>;...
//   netmode network|processor
//   adapters <name>;<name>;...      the adapter model's list, in order
//   adapter-current <name>          (empty without one)
//   tree0 <id> <id> ... / tree1 <id> ... / registry <id> ...
//   ports <id> <port>:<connected 0|1>:<order flag 0|1> ...
//                                   one line per processor of tree 0, its
//                                   output ports by global index
//   cards <port>:<card>:<type>:<serial>:<test mode>:<rate>;...
//                                   the current processor's cards
//   modal-dialog on|off
//   dump-end
//   shot <path> <ok|failed>
//   screen <path> <ok|failed>
//   detect clicked|disabled|missing
//   count shown|hidden | <text>     (count missing without the line; its
//                                   line breaks as the two characters \n)
//   refreshes <n>
//   mode <network|processor> done|failed
//   modal <on|off> done|failed
//   card-test-mode <args> <result>|failed
#include "ProbeCardList.h"
#include "ProbeCardOperations.h"
#include "ProbeCommands.h"
#include "ProbeCommon.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "TQHVNDevice/IDeviceManager.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorListControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

#include <cstdlib>
#include <map>
#include <utility>
#include <ctime>
#include <cstdio>
#include <unistd.h>

namespace {

using tqprobe::Env;
using tqprobe::MainWindow;
using tqprobe::Report;

qint64 MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The first descendant of `root` (or root itself) of the class named.
QWidget* FindByClass(QWidget* root, const char* className)
{
    if (!root)
        return nullptr;
    if (qstrcmp(root->metaObject()->className(), className) == 0)
        return root;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (qstrcmp(w->metaObject()->className(), className) == 0)
            return w;
    }
    return nullptr;
}

// The receiver-count line under the main view: a plain label of the main
// window styled as the side panel.
QLabel* CountLabel(QWidget* main)
{
    for (QLabel* label : main->findChildren<QLabel*>(QStringLiteral("TQSidePanel"))) {
        if (qstrcmp(label->metaObject()->className(), "QLabel") == 0)
            return label;
    }
    return nullptr;
}

class CProbe : public QObject {
public:
    CProbe()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { Poll(); });
        m_timer.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_bExposed && event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            QWidget* main = MainWindow();
            if (window && main && main->windowHandle() == window && window->isExposed()) {
                m_bExposed = true;
                Report(QStringLiteral("expose %1").arg(MonotonicNs()));
                if (Env("TQ_PROBE_CLOSE_AFTER_EXPOSE") == QLatin1String("1"))
                    QTimer::singleShot(0, main, [main]() { main->close(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Poll()
    {
        WatchRefreshes();
        WatchNotice();
        m_generic.Poll();
        RunCommands();
    }

    // The tool bar's refresh timer: counted after the tool bar's own slot
    // (connected before this one) has run, so a count read on the GUI thread
    // is of refreshes done.
    void WatchRefreshes()
    {
        if (m_pRefreshTimer)
            return;
        QWidget* main = MainWindow();
        auto* timer = main ? main->findChild<QTimer*>(QStringLiteral("RefreshTimer")) : nullptr;
        if (!timer)
            return;
        m_pRefreshTimer = timer;
        QObject::connect(timer, &QTimer::timeout, this, [this]() { ++m_nRefreshes; });
    }

    void WatchNotice()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || qstrcmp(w->metaObject()->className(), "CAlreadyRunDlg") != 0)
                continue;
            for (QLabel* label : w->findChildren<QLabel*>()) {
                if (label->text().isEmpty())
                    continue;
                const QString kind = label->objectName() == QLatin1String("Header") ? QStringLiteral("notice-title")
                                                                                     : QStringLiteral("notice-text");
                ReportOnce(kind + QLatin1Char(' ') + label->text());
            }
            for (QPushButton* button : w->findChildren<QPushButton*>()) {
                if (!button->isVisible())
                    continue;
                if (ReportOnce(QStringLiteral("notice-button ") + button->text()))
                    ++m_nCaptions;
                if (m_nCaptions >= 2 && !m_bClicked && Env("TQ_PROBE_CLICK_NOTICE") == QLatin1String("1")) {
                    m_bClicked = true;
                    QTimer::singleShot(0, button, [button]() { button->click(); });
                }
            }
        }
    }

    void RunCommands()
    {
        const QString path = Env("TQ_PROBE_COMMAND");
        if (path.isEmpty())
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (int i = m_nCommandsDone; i < lines.size(); ++i) {
            m_nCommandsDone = i + 1;
            Run(lines.at(i).trimmed());
            // An action left to run (it may open a modal dialog) starts
            // before the next command.
            if (m_generic.TakeDeferred())
                break;
        }
    }

    void Run(const QString& command)
    {
        if (m_generic.Run(command) || tqprobe::RunCardListCommand(command) || tqprobe::RunCardOperationCommand(command))
            return;
        QWidget* main = MainWindow();
        if (!main)
            return;
        if (command.startsWith(QLatin1String("shot "))) {
            const QString target = command.mid(5);
            const bool ok = main->grab().save(target, "PNG");
            Report(QStringLiteral("shot %1 %2").arg(target, ok ? QStringLiteral("ok") : QStringLiteral("failed")));
        } else if (command.startsWith(QLatin1String("screen "))) {
            const QString target = command.mid(7);
            QScreen* screen = QGuiApplication::primaryScreen();
            const bool ok = screen && screen->grabWindow(0).save(target, "PNG");
            Report(QStringLiteral("screen %1 %2").arg(target, ok ? QStringLiteral("ok") : QStringLiteral("failed")));
        } else if (command == QLatin1String("dump")) {
            for (QPushButton* button : main->findChildren<QPushButton*>()) {
                if (button->objectName() != QLatin1String("DropDownBtn"))
                    continue;
                QStringList entries;
                if (QMenu* menu = button->menu()) {
                    for (QAction* action : menu->actions())
                        entries << action->text();
                }
                QString owner;
                for (QObject* o = button->parent(); o && o != main; o = o->parent())
                    owner = QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('/') + owner;
                Report(QStringLiteral("dropdown %1 | %2 | %3")
                           .arg(owner, button->text(), entries.join(QLatin1Char(';'))));
            }
            if (IPreferenceControl* preference = g_pPreferenceControl) {
                Report(preference->GetDefaultNetworkMode() ? QStringLiteral("netmode network")
                                                           : QStringLiteral("netmode processor"));
            }
            if (IRcvOperationControl* rcvOp = g_pRcvOpControl) {
                std::vector<SNetAdapterInfo> adapters;
                rcvOp->GetNetAdapterList(adapters);
                QStringList names;
                for (const SNetAdapterInfo& adapter : adapters)
                    names << QString::fromStdString(adapter.name);
                Report(QStringLiteral("adapters ") + names.join(QLatin1Char(';')));
                SNetAdapterInfo current;
                const bool chosen = rcvOp->GetCurNetAdapter(current);
                Report(QStringLiteral("adapter-current ") +
                       (chosen ? QString::fromStdString(current.name) : QString()));
            }
            for (bool networkTree : {false, true}) {
                QStringList ids;
                if (IProcessorListControl* list = g_pPrcListControl) {
                    std::vector<SProcessorNode> nodes;
                    list->GetProcessorsOfTree(networkTree, nodes);
                    for (const SProcessorNode& node : nodes)
                        ids << node.id.toString(QUuid::WithoutBraces);
                }
                Report((networkTree ? QStringLiteral("tree1 ") : QStringLiteral("tree0 ")) + ids.join(QLatin1Char(' ')));
            }
            QStringList devices;
            if (IDevicesData* registry = g_pDevicesData) {
                for (int32_t i = 0; i < registry->GetDeviceCount(); ++i) {
                    SUUID id;
                    if (registry->GetDeviceIdAt(i, id))
                        devices << ToQUuid(id).toString(QUuid::WithoutBraces);
                }
            }
            Report(QStringLiteral("registry ") + devices.join(QLatin1Char(' ')));
            {
                // Ports and cards are read through the processors' objects,
                // which a detection on a pool thread deletes and makes again
                // while it holds the device manager's lock.
                R7AutoLock detection(GetHwDeviceManager());
                ReportPorts();
                ReportCards();
            }
            if (IRuntimeControl* runtime = g_pRuntimeControl)
                Report(runtime->IsModalDialogOpen() ? QStringLiteral("modal-dialog on") : QStringLiteral("modal-dialog off"));
            Report(QStringLiteral("dump-end"));
        } else if (command == QLatin1String("close")) {
            main->close();
        } else if (command == QLatin1String("detect")) {
            QAbstractButton* detect = nullptr;
            if (QWidget* toolBar = FindByClass(main, "CTQToolBar")) {
                for (QAbstractButton* button : toolBar->findChildren<QAbstractButton*>()) {
                    if (qstrcmp(button->metaObject()->className(), "CToolButton") == 0)
                        detect = button;
                }
            }
            if (!detect) {
                Report(QStringLiteral("detect missing"));
            } else if (!detect->isEnabled()) {
                Report(QStringLiteral("detect disabled"));
            } else {
                detect->click();
                Report(QStringLiteral("detect clicked"));
            }
        } else if (command == QLatin1String("refreshes")) {
            Report(QStringLiteral("refreshes %1").arg(m_nRefreshes));
        } else if (command == QLatin1String("count")) {
            if (QLabel* label = CountLabel(main)) {
                // One reply a line: a line break of the label comes as a backslash and "n".
                QString text = label->text();
                text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
                Report(QStringLiteral("count %1 | %2")
                           .arg(label->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"), text));
            } else {
                Report(QStringLiteral("count missing"));
            }
        } else if (command == QLatin1String("mode network") || command == QLatin1String("mode processor")) {
            const bool network = command.endsWith(QLatin1String("network"));
            const QString mode = command.mid(5);
            QWidget* menuBar = FindByClass(main, "CTQMenuBar");
            IPreferenceControl* preference = g_pPreferenceControl;
            if (!menuBar || !preference) {
                Report(QStringLiteral("mode %1 failed").arg(mode));
                return;
            }
            preference->SetDefaultNetworkMode(network);
            const bool sent = QMetaObject::invokeMethod(menuBar, "ModeChanged", Qt::DirectConnection);
            Report(QStringLiteral("mode %1 %2").arg(mode, sent ? QStringLiteral("done") : QStringLiteral("failed")));
        } else if (command.startsWith(QLatin1String("card-test-mode "))) {
            CardTestMode(command.mid(15));
        } else if (command == QLatin1String("modal on") || command == QLatin1String("modal off")) {
            const QString state = command.mid(6);
            IRuntimeControl* runtime = g_pRuntimeControl;
            if (runtime)
                runtime->SetModalDialogOpen(state == QLatin1String("on"));
            Report(QStringLiteral("modal %1 %2").arg(state, runtime ? QStringLiteral("done") : QStringLiteral("failed")));
        }
    }

    // The output ports of each processor of tree 0.
    void ReportPorts()
    {
        std::vector<SProcessorNode> nodes;
        if (IProcessorListControl* list = g_pPrcListControl)
            list->GetProcessorsOfTree(false, nodes);
        for (const SProcessorNode& node : nodes) {
            QStringList ports;
            void* found = nullptr;
            if (g_pDevicesData && g_pDevicesData->QueryDeviceInterface(ToGuid(node.id), tqiid::IOutputPort, &found)) {
                OutputPortMap map;
                static_cast<IOutputPort*>(found)->GetOutputPortMap(map);
                std::map<int32_t, const SOutputPortInfo*> byIndex;
                for (const auto& entry : map)
                    byIndex[entry.second.sPortMask.globalPortIndex] = &entry.second;
                for (const auto& entry : byIndex) {
                    ports << QStringLiteral("%1:%2:%3")
                                 .arg(entry.first)
                                 .arg(entry.second->bConnected ? 1 : 0)
                                 .arg(entry.second->NetworkPortOrder ? 1 : 0);
                }
            }
            Report(QStringLiteral("ports %1 %2").arg(node.id.toString(QUuid::WithoutBraces), ports.join(QLatin1Char(' '))));
        }
    }

    // The receiving cards of the current processor, by port and index.
    void ReportCards()
    {
        QStringList cards;
        void* found = nullptr;
        if (g_pDevicesData && g_pDevicesData->QueryCurInterface(tqiid::IRcvStatusData, &found)) {
            RcvStatusArray list;
            static_cast<IRcvStatusData*>(found)->GetRcvStatusArray(list);
            std::map<std::pair<int32_t, int32_t>, const SReceiverStatus*> ordered;
            for (const SReceiverStatus& card : list)
                ordered[{card.sPortMask.globalPortIndex, card.index}] = &card;
            for (const auto& entry : ordered) {
                const SReceiverStatus& card = *entry.second;
                cards << QStringLiteral("%1:%2:%3:%4:%5:%6")
                             .arg(entry.first.first)
                             .arg(card.index)
                             .arg(card.type)
                             .arg(QString::fromStdString(card.sSerialNum))
                             .arg(int(card.eRcvTestMode))
                             .arg(double(card.fTestModeFrameRate), 0, 'f', 2);
            }
        }
        Report(QStringLiteral("cards ") + cards.join(QLatin1Char(';')));
    }

    // "PORT CARD MODE RATE": one card's test pattern through the card
    // operation control.
    void CardTestMode(const QString& arguments)
    {
        const QStringList parts = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = parts.size() == 4;
        const int port = ok ? parts[0].toInt(&ok) : 0;
        const int card = ok ? parts[1].toInt(&ok) : 0;
        const int mode = ok ? parts[2].toInt(&ok) : 0;
        const float rate = ok ? parts[3].toFloat(&ok) : 0.0f;
        IRcvOperationControl* control = g_pRcvOpControl;
        if (!ok || !control) {
            Report(QStringLiteral("card-test-mode %1 failed").arg(arguments));
            return;
        }
        const int32_t result = control->SetOneRcvTestMode(port, card, static_cast<ERcvTestMode>(mode), rate);
        Report(QStringLiteral("card-test-mode %1 %2").arg(arguments).arg(result));
    }

    bool ReportOnce(const QString& line)
    {
        if (m_reported.contains(line))
            return false;
        m_reported.insert(line);
        Report(line);
        return true;
    }

    QTimer m_timer;
    tqprobe::CProbeCommands m_generic;
    QSet<QString> m_reported;
    bool m_bExposed = false;
    QPointer<QTimer> m_pRefreshTimer;
    int m_nRefreshes = 0;
    bool m_bClicked = false;
    int m_nCaptions = 0;
    int m_nCommandsDone = 0;
};

void StartProbe()
{
    // Only in a GUI program; the probe is never loaded otherwise.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The programs the probed program starts (the simulators) run without
    // the probe: it is meant for this process only.
    unsetenv("LD_PRELOAD");
    Report(QStringLiteral("pid %1").arg(::getpid()));
    auto* probe = new CProbe();
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
