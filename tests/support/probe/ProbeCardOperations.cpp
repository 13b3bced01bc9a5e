/*
 * Starts a firmware upgrade or a cabinet configuration through the receiving-card operation
 * control and reports its course. The command is split into words, then Upgrade or Configure
 * checks its preconditions, prepares the progress and starts the work. Follow returns straight
 * after setting a timer, so the command is over long before its "finished" line appears. From
 * there one timer polls the operation, a pool task detects the cards, and a second timer waits for
 * that task and writes the results. The timers run on the GUI thread; an atomic flag is what the
 * task hands back.
 */
#include "ProbeCardOperations.h"

#include "ProbeCommon.h"

#include <QFile>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/PoolTask.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/PrcListDataDefine.h"

#include <atomic>
#include <memory>
#include <vector>

namespace tqprobe {

namespace {

// Interval of both timers: the one that polls the operation and the one that waits for the
// detection.
constexpr int kPollMs = 100;
// Polls before the probe gives up on an operation (two minutes).
constexpr int kMaxPolls = 1200;

// Found by exact class name. A null result is allowed: Follow then skips the calls to the view and
// still reports.
QObject* MainView()
{
    QWidget* main = MainWindow();
    if (!main)
        return nullptr;
    for (QWidget* w : main->findChildren<QWidget*>()) {
        if (qstrcmp(w->metaObject()->className(), "CTQMainView") == 0)
            return w;
    }
    return nullptr;
}

// The results of the cards the operation worked on, "<card>:<result>".
QString Results(IRcvOperationControl* op)
{
    std::vector<SRcvCardKey> keys;
    op->GetRcvProgressList(keys);
    QStringList texts;
    for (const SRcvCardKey& key : keys)
        texts << QStringLiteral("%1:%2").arg(key.index).arg(op->GetRcvOperationResult(key));
    return texts.join(QLatin1Char(' '));
}

// Follows a started operation as the program's own views are told of it:
// the main view's ProgressBegin, a ProgressChanged each poll that copied a
// change, a detection of the cards once the control reports the end, then
// ProgressFinished and a report "cardop <what> finished <results>".
void Follow(const QString& what, bool upgrade)
{
    IRcvOperationControl* op = g_pRcvOpControl;
    // The view may be destroyed while the timers still run; the guarded pointer then turns null
    // and the calls to it are skipped.
    QPointer<QObject> view = MainView();
    if (view)
        QMetaObject::invokeMethod(view, "ProgressBegin");
    Report(QStringLiteral("cardop %1 started").arg(what));
    auto* timer = new QTimer(QCoreApplication::instance());
    // The lambda holds its captures as constants, so the count lives behind a shared pointer that
    // lasts as long as the connection.
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=]() {
        // A poll is counted while the operation is unfinished. The 1200th such poll, after about
        // 120 seconds, falls through to the same ending as a finished operation, so "finished" can
        // also mean that the waiting ended.
        if (!op->IsOperationFinished() && ++*polls < kMaxPolls) {
            const bool changed = upgrade ? op->UpdateUpgradeProgress() : op->UpdateConfigProgress();
            if (changed && view)
                QMetaObject::invokeMethod(view, "ProgressChanged");
            return;
        }
        // Stopped first so that it cannot fire again and start a second detection. deleteLater
        // puts off the deletion until this handler has returned, as deleting the timer here would
        // destroy the running lambda.
        timer->stop();
        timer->deleteLater();
        // The detection on a pool thread; the GUI thread polls for its end.
        // A call posted back from the pool thread would carry its data
        // through Qt's event queue, which the thread checker cannot see.
        auto detected = std::make_shared<std::atomic<bool>>(false);
        tqctl::StartPoolTask([op, detected]() {
            if (g_pPreferenceControl && g_pPreferenceControl->GetDefaultNetworkMode()) {
                op->DetectReceiversDirect();
            } else {
                QList<QUuid> processors;
                if (g_pRuntimeControl)
                    g_pRuntimeControl->GetSelectedPrcList(processors);
                RcvStatusMap cards;
                // The detection needs exactly one selected processor; with none or several the
                // task goes straight to setting the flag. The map is local and dropped, as the
                // results are read through the control later.
                if (processors.size() == 1)
                    op->DetectReceivers(processors.front(), &cards, false);
            }
            // Set last: once the GUI thread loads true, it also sees what this task wrote before
            // the store.
            detected->store(true);
        });
        auto* end = new QTimer(QCoreApplication::instance());
        QObject::connect(end, &QTimer::timeout, end, [=]() {
            if (!detected->load())
                return;
            end->stop();
            end->deleteLater();
            // The ending branch above skips the update, so changes made since the last poll and by
            // the detection are fetched here, before the view is told and the results are read.
            if (upgrade)
                op->UpdateUpgradeProgress();
            else
                op->UpdateConfigProgress();
            if (view)
                QMetaObject::invokeMethod(view, "ProgressFinished");
            Report(QStringLiteral("cardop %1 finished %2").arg(what, Results(op)));
        });
        end->start(kPollMs);
    });
    timer->start(kPollMs);
}

void Upgrade(IRcvOperationControl* op, const QString& path)
{
    QList<QUuid> processors;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(processors);
    if (processors.isEmpty() || !g_pPrcBasicControl) {
        Report(QStringLiteral("cardop upgrade refused no processor"));
        return;
    }
    op->InitRcvProgress();
    op->SendRcvPreUpgradePack(int32_t(g_pPrcBasicControl->GetDeviceLinkInfo(processors.front()).ipAddress), 0xFFFF);
    uint32_t size = 0;
    const int32_t check = op->CheckRcvUpgrade(size);
    QFile file(path);
    // Results 2, 3 and 4 refuse the upgrade and are passed on in the report; other values go on to
    // the file check.
    if (check >= 2 && check <= 4) {
        Report(QStringLiteral("cardop upgrade refused %1").arg(check));
        return;
    }
    // The file must have exactly the length that CheckRcvUpgrade left in size.
    if (!file.open(QIODevice::ReadOnly) || uint32_t(file.size()) != size) {
        Report(QStringLiteral("cardop upgrade refused file"));
        return;
    }
    const QByteArray image = file.readAll();
    op->StartRcvUpgrade(reinterpret_cast<const uint8_t*>(image.constData()), uint32_t(image.size()));
    Follow(QStringLiteral("upgrade"), true);
}

void Configure(IRcvOperationControl* op, const QString& folder, uint32_t typeKey, bool sends)
{
    QList<QUuid> processors;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(processors);
    ICabinetLibraryControl* library = g_pCabinetLibControl;
    SCabinetPackInfo pack;
    // The tests run left to right, so the first processor and the library are used only once they
    // are known to exist.
    if (processors.isEmpty() || !library || !library->ReadPackManifest(ToGuid(processors.front()), folder, pack)) {
        Report(QStringLiteral("cardop configure refused package"));
        return;
    }
    const SCabinetParam cabinet = library->GetCabinetType(typeKey);
    // A returned type with another ID means that the library did not yield the requested one.
    if (cabinet.paramID != typeKey) {
        Report(QStringLiteral("cardop configure refused type"));
        return;
    }
    op->InitRcvProgress();
    op->StartCabinetConfig(cabinet, sends);
    Follow(QStringLiteral("configure"), false);
}

} // namespace

bool RunCardOperationCommand(const QString& command)
{
    // The prefix includes the blank, so a bare "cardop" is not taken and gives false.
    if (!command.startsWith(QLatin1String("cardop ")))
        return false;
    IRcvOperationControl* op = g_pRcvOpControl;
    // Splitting at blanks means that a file or folder path must not contain one: the word count
    // would be wrong and the answer "cardop unknown".
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!op) {
        Report(QStringLiteral("cardop missing"));
    } else if (words.value(1) == QLatin1String("upgrade") && words.size() == 3) {
        Upgrade(op, words.at(2));
    } else if (words.value(1) == QLatin1String("configure") && words.size() == 5) {
        bool ok = false;
        // Read as hexadecimal: "1A" becomes 26. Text that is no such number clears ok and is
        // refused.
        const uint32_t typeKey = words.at(3).toUInt(&ok, 16);
        if (ok)
            Configure(op, words.at(2), typeKey, words.at(4) == QLatin1String("1"));
        else
            Report(QStringLiteral("cardop configure refused type"));
    } else {
        Report(QStringLiteral("cardop unknown"));
    }
    return true;
}

} // namespace tqprobe
