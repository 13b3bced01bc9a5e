/*
 * Builds the main window over the given control, refreshes its card list and copies what the list
 * and the label under it show into plain values. The window lives only inside the call, so the
 * result holds copies and no pointers into it. Timers are stopped before events are processed.
 */
#include "CardListWindow.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTimer>
#include <QTreeView>

#include "TQMainView/TQMainView.h"
#include "WindowControls.h"
#include "support/gui/GuiTest.h"
#include "window/VelmoraTQ.h"

namespace faults {
namespace {

// The list's columns: the port (processor mode only), the position, the type.
struct SColumns {
    int port;
    int position;
    int type;
};

} // namespace

SCardListView CardListInWindow(IRcvOperationControl& control, bool networkMode)
{
    // Declared before the window, so it is destroyed after it.
    const selection::CScopedRcvOpControl scoped(control);
    SCardListView view;
    CVelmoraTQ window;
    for (QTimer* timer : window.findChildren<QTimer*>())
        timer->stop();
    auto* list = window.findChild<CTQMainView*>();
    auto* tree = list ? list->findChild<QTreeView*>() : nullptr;
    QLabel* line = nullptr;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->parentWidget() == window.centralWidget() && label->objectName() == QLatin1String("TQSidePanel"))
            line = label;
    }
    // The caller then gets built false and no rows.
    if (!list || !tree || !tree->model() || !line)
        return view;
    // As after the tool bar's detection: the list filled anew, which
    // counts the lines under it again.
    list->RefreshShow();
    tqtest::ProcessEvents();
    view.built = true;
    // isVisible() would also need every ancestor shown; isHidden() asks about the label alone.
    view.linesShown = !line->isHidden();
    for (const QString& text : line->text().split(QLatin1Char('\n')))
        view.lines << text.trimmed();
    // Without a port column the others move one left: position 1 becomes 0, type 2 becomes 1.
    const SColumns columns = networkMode ? SColumns{-1, 0, 1} : SColumns{0, 1, 2};
    const QAbstractItemModel& model = *tree->model();
    for (int r = 0; r < model.rowCount(); ++r) {
        SCardListRow row;
        if (columns.port >= 0)
            row.port = model.index(r, columns.port).data(Qt::DisplayRole).toInt();
        // Text that is no number reads as 0.
        row.position = model.index(r, columns.position).data(Qt::DisplayRole).toInt();
        row.type = model.index(r, columns.type).data(Qt::DisplayRole).toString();
        view.rows.push_back(row);
    }
    tqtest::ProcessEvents();
    return view;
}

} // namespace faults
