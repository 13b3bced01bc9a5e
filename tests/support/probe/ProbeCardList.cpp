/*
 * Looks up the receiving-card list in the main window and either writes it out as report lines or
 * clicks the reset icon in its header. The entry point finds the list anew for the command it got
 * and hands it to the reporting or the pressing branch, so no widget pointer is kept between
 * commands. The error and progress cells are built from the model's data roles instead of its
 * display text. Both branches must agree on where the error column sits, which depends on the
 * network mode.
 */
#include "ProbeCardList.h"

#include "ProbeCommon.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTreeView>

// The row records of the list (their progress record is a registered
// meta-type, found by its name).
#include "view/ReceiverRows.h"

#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <vector>

namespace tqprobe {

namespace {

using rcvlist::kExtraRole;
using rcvlist::kSortRole;
// Rows a report lists.
constexpr int kMaxRows = 500;

// Matches the exact class name through the meta-object, so the view's own header is not needed
// here. Returns null without a main window or without such a list; the caller tests for that.
QTreeView* CardList()
{
    QWidget* main = MainWindow();
    if (!main)
        return nullptr;
    for (QTreeView* view : main->findChildren<QTreeView*>()) {
        if (qstrcmp(view->metaObject()->className(), "CReceiverListView") == 0)
            return view;
    }
    return nullptr;
}

// Without a preference control this counts as not being in network mode, which leaves the columns
// in their unshifted places.
bool IsNetworkMode()
{
    return g_pPreferenceControl && g_pPreferenceControl->GetDefaultNetworkMode();
}

// The sort key packs two counts: errors in the upper 32 bits, the total in the lower 32. The key
// 0x0000000300000064 gives "3 / 100 red".
QString ErrorCell(const QModelIndex& index)
{
    const quint64 key = index.data(kSortRole).toULongLong();
    const quint64 errors = key >> 32;
    const quint64 total = key & 0xFFFFFFFFu;
    QString text = QStringLiteral("%1 / %2").arg(errors).arg(total);
    // Tests for more than one error in a million without dividing, so a total of 0 needs no
    // special case. 1 of 1000000 is not red, 1 of 999999 is, and 0 of 0 is not. The product of a
    // 32-bit count fits in 64 bits.
    if (errors * 1000000u > total)
        text += QStringLiteral(" red");
    return text;
}

QString ProgressCell(const QModelIndex& index)
{
    const QVariant value = index.data(kExtraRole);
    // Without this test a cell with no record would be reported as a default-built one and look
    // like real progress.
    if (!value.canConvert<SRowProgressInfo>())
        return QStringLiteral("-");
    const SRowProgressInfo progress = value.value<SRowProgressInfo>();
    return QStringLiteral("%1 %2 %3").arg(progress.nState).arg(progress.nValue).arg(progress.strText);
}

QString KeyText(const SRcvCardKey& key)
{
    const SOutputMask& p = key.sPortMask;
    return QStringLiteral("%1.%2.%3.%4:%5")
        .arg(p.slotNum)
        .arg(p.boardType)
        .arg(p.sameBoardIndex)
        .arg(p.globalPortIndex)
        .arg(key.index);
}

void ReportList(QTreeView* view)
{
    const QAbstractItemModel* model = view->model();
    QHeaderView* header = view->header();
    // Both self-painted columns move one place left in network mode: errors from 5 to 4, progress
    // from 6 to 5.
    const int offset = IsNetworkMode() ? 1 : 0;
    const int errorColumn = 5 - offset;
    const int progressColumn = 6 - offset;
    QStringList titles;
    for (int column = 0; column < model->columnCount(); ++column)
        titles << model->headerData(column, Qt::Horizontal).toString();
    Report(QStringLiteral("cardlist-header %1 | sort %2 %3 | %4")
               .arg(titles.join(QStringLiteral(" | ")))
               .arg(header->sortIndicatorSection())
               .arg(header->sortIndicatorOrder() == Qt::AscendingOrder ? QStringLiteral("asc") : QStringLiteral("desc"))
               .arg(header->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
    for (int row = 0; row < model->rowCount() && row < kMaxRows; ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (column == errorColumn)
                cells << ErrorCell(index);
            else if (column == progressColumn)
                cells << ProgressCell(index);
            else
                cells << index.data().toString();
        }
        // A row counts as selected when its first cell is.
        const bool selected = view->selectionModel() && view->selectionModel()->isSelected(model->index(row, 0));
        Report(QStringLiteral("cardlist-row %1 | %2 | %3")
                   .arg(row)
                   .arg(cells.join(QStringLiteral(" | ")), selected ? QStringLiteral("selected") : QStringLiteral("-")));
    }
    QStringList keys;
    // These keys come from the run-time control, not from the view's selection, so a report shows
    // both sides and a difference between them can be seen.
    if (IRuntimeControl* runtime = g_pRuntimeControl) {
        std::vector<SRcvCardKey> selected;
        runtime->GetSelectedRcvList(selected);
        for (const SRcvCardKey& key : selected)
            keys << KeyText(key);
    }
    Report(QStringLiteral("cardlist-selected ") + keys.join(QLatin1Char(' ')));
    // The columns the operator sees whole, left to right.
    QStringList inView;
    // Goes by visual position and maps it to the model's column, since header sections can stand
    // in another order than the model's. In a viewport 300 wide, a section at 250 that is 60 wide
    // ends at 310 and is left out.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const int left = header->sectionViewportPosition(column);
        if (!header->isSectionHidden(column) && left >= 0 &&
            left + header->sectionSize(column) <= view->viewport()->width())
            inView << model->headerData(column, Qt::Horizontal).toString();
    }
    Report(QStringLiteral("cardlist-inview ") + inView.join(QStringLiteral(" | ")));
    Report(QStringLiteral("cardlist-end"));
}

// Where the header draws the reset icon: 3 pixels after the error column's
// title (bold, 12 pixels, 12 pixels in), 24 pixels square, 6 from the top.
QPoint ResetIconCentre(QHeaderView* header, const QString& title, int column)
{
    QFont font(QStringLiteral("normal"));
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    // Attributes not set on this font are taken from the header's font, and the viewport supplies
    // the screen resolution for the measurement.
    const QFontMetrics metrics(font.resolve(header->font()), header->viewport());
    const int left = header->sectionViewportPosition(column) + 12 + metrics.horizontalAdvance(title) + 3;
    // The icon's middle is half of its 24 pixels in. A column at 400 with a title 50 wide gives
    // left 465 and the point (477, 18).
    return QPoint(left + 12, 6 + 12);
}

void PressReset(QTreeView* view)
{
    QHeaderView* header = view->header();
    if (!header->isEnabled()) {
        Report(QStringLiteral("cardreset disabled"));
        return;
    }
    // Must stay the same column as errorColumn in ReportList.
    const int column = IsNetworkMode() ? 4 : 5;
    // The column scrolled into sight first, as an operator would, and the
    // header painted there.
    if (view->model()->rowCount() > 0)
        view->scrollTo(view->model()->index(0, column));
    // repaint() paints at once; update() would wait for the event loop, which does not run before
    // the events are sent below.
    header->viewport()->repaint();
    const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
    const QPoint at = ResetIconCentre(header, title, column);
    if (!header->viewport()->rect().contains(at)) {
        Report(QStringLiteral("cardreset missing"));
        return;
    }
    // Reported before the events go out, because a handler that opens a modal box would hold
    // sendEvent until the box closes.
    Report(QStringLiteral("cardreset pressed"));
    const QPoint global = header->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &release);
}

} // namespace

// True means the command was one of these two, even if it could not be carried out; the report
// tells the outcome.
bool RunCardListCommand(const QString& command)
{
    if (command != QLatin1String("cardlist") && command != QLatin1String("cardreset"))
        return false;
    QTreeView* view = CardList();
    if (!view || !view->model()) {
        Report(command + QStringLiteral(" missing"));
        return true;
    }
    if (command == QLatin1String("cardlist"))
        ReportList(view);
    else
        PressReset(view);
    return true;
}

} // namespace tqprobe
