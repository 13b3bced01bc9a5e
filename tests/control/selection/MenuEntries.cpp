/*
 * Builds a menu bar over the given control, reads whether its two module entries are enabled, then
 * triggers both regardless of that. A repeating timer rejects a modal dialog that shows up and
 * records it.
 */
#include "MenuEntries.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "TQMenuBar/TQMenuBar.h"
#include "WindowControls.h"
#include "support/gui/GuiTest.h"

namespace selection {

SModuleEntries TryModuleWindowsInMenu(IRcvOperationControl& control)
{
    const CScopedRcvOpControl scoped(control);
    SModuleEntries entries;
    CTQMenuBar bar(nullptr);
    bar.RcvSelectChanged();
    entries.serialEnabled = bar.Action(CTQMenuBar::enActModuleSN)->isEnabled();
    entries.gainEnabled = bar.Action(CTQMenuBar::enActModuleCurrentGain)->isEnabled();
    // A window the entries open anyway is closed at once, and told.
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    // The timer must run before the entries are triggered: a dialog's exec() blocks in its own
    // event loop, where only a timeout can still reject it.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog != before && dialog->isVisible()) {
            entries.windowOpened = true;
            dialog->reject();
        }
    });
    poll.start();
    bar.DealMenuBar(CTQMenuBar::enActModuleSN);
    bar.DealMenuBar(CTQMenuBar::enActModuleCurrentGain);
    tqtest::ProcessEvents();
    return entries;
}

} // namespace selection
