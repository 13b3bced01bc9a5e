/*
 * Shows four colours by three numbers in a table whose cells hold formatted text, and that text is
 * where the values live: SetValue writes it, GetValue parses it back, and editing, Copy and Paste
 * work on the same text. A second, two-row table lies over the real horizontal header, which
 * merely reserves the room for it. The constructor's steps build on one another, so their order
 * matters. A committed edit leaves as ValueChanged by way of the body's delegate, and a click on
 * the meter button leaves as Measure with the table's id.
 */
#include "gamut/RWChromaDataTableWidget.h"

#include "gamut/RWChromaTableDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "TQCustomControl/PureImageBtn.h"

namespace {

const QColor kLabelBack(0x21, 0x24, 0x29);
const QColor kValueBack(0x1C, 0x1E, 0x21);
// SetValue writes this text for -1 and GetValue turns it back into -1. The delegate compares with
// the same two characters when it fills an editor, so the two places must change together.
const QString kNoValue = QStringLiteral("--");

// Colour names of the rows.
QString ColorName(int row)
{
    // Rows run from 0 to 3, so the default case is row 3. The class's own tr is named because a
    // free function has none, and it keeps the names in the class's translation context.
    switch (row) {
    case 0:
        return CRWChromaDataTableWidget::tr("Red");
    case 1:
        return CRWChromaDataTableWidget::tr("Green");
    case 2:
        return CRWChromaDataTableWidget::tr("Blue");
    default:
        return CRWChromaDataTableWidget::tr("White");
    }
}

// The cell's display text.
QString CellText(const QTableWidget* table, int row, int column)
{
    // A cell without an item reads as empty text, which GetValue then turns into 0.
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->data(Qt::DisplayRole).toString() : QString();
}

} // namespace

CRWChromaDataTableWidget::CRWChromaDataTableWidget(bool bOrigin, bool bEnglish, QWidget* parent)
    : QTableWidget(parent), m_bOrigin(bOrigin), m_bEnglish(bEnglish)
{
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    // The focus decides whether the copy and paste keys arrive here and when the selection is
    // dropped (see event). A click gives it to the table, the Tab key does not.
    setFocusPolicy(Qt::ClickFocus);
    // The header table has to exist first: InitTableLayout takes its row heights and InitHeader
    // fills it.
    CreateHeaderTable();
    InitTableLayout();
    InitHeader();
    InitItems();
}

QString CRWChromaDataTableWidget::LvText(double value)
{
    return QStringLiteral("%1").arg(value, 0, 'f', 3, QLatin1Char(' '));
}

QString CRWChromaDataTableWidget::ChromaText(double value)
{
    return QString::number(value, 'f', 4);
}

void CRWChromaDataTableWidget::CreateHeaderTable()
{
    m_pHeader = new QTableWidget(this);
    m_pHeader->horizontalHeader()->hide();
    m_pHeader->verticalHeader()->hide();
    m_pHeader->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Four columns of 65 make 260 of the fixed width of 265. The last column takes up the rest
    // here and in the body alike, which keeps the two sets of columns in line.
    m_pHeader->horizontalHeader()->setStretchLastSection(true);
    m_pHeader->setShowGrid(false);
    m_pHeader->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pHeader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pHeader->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The header table and the viewport are siblings, so the viewport has to lie below it or it
    // could cover the header.
    viewport()->stackUnder(m_pHeader);
    m_pHeader->setColumnCount(kColumns);
    m_pHeader->setRowCount(2);
    for (int r = 0; r < 2; ++r)
        m_pHeader->setRowHeight(r, kRowHeight);
    for (int c = 0; c < kColumns; ++c)
        m_pHeader->setColumnWidth(c, kColumnWidth);
    for (int r = 2; r < m_pHeader->rowCount(); ++r)
        m_pHeader->setRowHidden(r, true);
}

void CRWChromaDataTableWidget::InitTableLayout()
{
    clearContents();
    setColumnCount(kColumns);
    setRowCount(kRows);
    for (int r = 0; r < kRows; ++r)
        setRowHeight(r, kRowHeight);
    for (int c = 0; c < kColumns; ++c)
        setColumnWidth(c, kColumnWidth);
    horizontalHeader()->show();
    // The real header stays visible, though covered, because its height pushes the body down: 28 +
    // 28 = 56, and with four rows of 28 that makes the 168 of kHeight.
    horizontalHeader()->setFixedHeight(m_pHeader->rowHeight(0) + m_pHeader->rowHeight(1));
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// May run again. setCellWidget deletes the widget it replaces, so pointers got earlier from
// MeasureButton, ColorButton or TitleLabel must not be kept across a call.
void CRWChromaDataTableWidget::InitHeader()
{
    m_pHeader->clearContents();
    // The header's delegate has no parent: it goes with the table.
    QAbstractItemDelegate* old = m_pHeader->itemDelegate();
    auto* delegate = new CRWChromaTableDelegate(CRWChromaTableDelegate::enHeader, m_bEnglish, nullptr);
    delegate->setParent(this);
    m_pHeader->setItemDelegate(delegate);
    // Only a delegate from an earlier run is a child of this table. The one found on the first run
    // belongs to the header table and is left to it.
    if (old && old->parent() == this)
        old->deleteLater();

    m_pHeader->setSpan(0, 0, 1, kColumns);
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(12, 0, 8, 0);
    m_pTitle = new QLabel(m_bOrigin ? tr("Without calibration") : tr("With calibration"), top);
    m_pTitle->setFixedHeight(14);
    m_pMeasureBtn = new CPureImageBtn(top);
    m_pMeasureBtn->setObjectName(QStringLiteral("BGTransparent"));
    m_pMeasureBtn->setFixedSize(32, 20);
    m_pMeasureBtn->setIconSize(QSize(32, 20));
    m_pMeasureBtn->AddIcon(QStringLiteral(":/image/control/measure/measure.svg"), QIcon::Normal, QIcon::Off);
    m_pMeasureBtn->AddIcon(QStringLiteral(":/image/control/measure/measure_down.svg"), QIcon::Active, QIcon::Off);
    m_pMeasureBtn->setToolTip(tr("Measuring colors..."));
    row->addWidget(m_pTitle);
    row->addStretch();
    row->addWidget(m_pMeasureBtn);
    m_pHeader->setCellWidget(0, 0, top);
    connect(m_pMeasureBtn, &QAbstractButton::clicked, this, [this]() {
        // One measurement at a time from this table, until the dialog
        // clears the flag when the meter's dialog has closed.
        if (m_bMeasuring)
            return;
        // Raised before the signal goes out, so a slot that runs an event loop of its own cannot
        // be entered a second time by another click.
        m_bMeasuring = true;
        emit Measure(m_bOrigin ? kOriginId : kTargetId);
    });

    m_pColorBtn = new QPushButton(tr("Color"));
    m_pColorBtn->setObjectName(QStringLiteral("ToolbarPushButton"));
    m_pHeader->setCellWidget(1, 0, m_pColorBtn);
    // The colour names are not selectable: this selects the twelve values.
    connect(m_pColorBtn, &QAbstractButton::clicked, this, [this]() { selectAll(); });

    const QString labels[] = {tr("Lv"), QStringLiteral("x"), QStringLiteral("y")};
    for (int c = 1; c < kColumns; ++c)
        m_pHeader->setItem(1, c, new QTableWidgetItem(labels[c - 1]));
    PlaceHeader();
}

void CRWChromaDataTableWidget::PlaceHeader()
{
    // The header table is a child of the whole widget, not of the viewport, so it has to be moved
    // in by the frame's width to sit exactly over the real header.
    const int frame = frameWidth();
    m_pHeader->setGeometry(frame, frame, viewport()->width(), horizontalHeader()->height());
}

void CRWChromaDataTableWidget::InitItems()
{
    QAbstractItemDelegate* old = itemDelegate();
    auto* delegate = new CRWChromaTableDelegate(CRWChromaTableDelegate::enBody, m_bEnglish, this);
    connect(delegate, &CRWChromaTableDelegate::OnEmitValueChanged, this, [this]() { emit ValueChanged(); });
    setItemDelegate(delegate);
    // A view does not own the delegate it is given, so the replaced one is deleted here. Unlike in
    // InitHeader this holds on the first run too, as Qt's default delegate is a child of this
    // table.
    if (old && old->parent() == this)
        old->deleteLater();
    for (int r = 0; r < kRows; ++r) {
        auto* name = new QTableWidgetItem(ColorName(r));
        // Without flags a name can be neither selected nor edited, so selectAll, Copy and Paste
        // meet value cells only.
        name->setFlags(Qt::NoItemFlags);
        name->setData(Qt::TextAlignmentRole, int(Qt::AlignLeft));
        name->setBackground(kLabelBack);
        setItem(r, 0, name);
        for (int c = 1; c < kColumns; ++c) {
            auto* value = new QTableWidgetItem;
            value->setData(Qt::TextAlignmentRole, int(Qt::AlignCenter));
            value->setBackground(kValueBack);
            setItem(r, c, value);
        }
    }
}

void CRWChromaDataTableWidget::SetValue(int row, int column, double value)
{
    QTableWidgetItem* cell = item(row, column);
    if (!cell)
        return;
    QString text;
    // Only exactly -1 counts as no value. Other numbers are rounded by their text, and GetValue
    // returns the rounded number: an x of 0.68712 is kept as "0.6871". ValueChanged is not emitted
    // for values set here.
    if (value == -1.0)
        text = kNoValue;
    else
        text = column == 1 ? LvText(value) : ChromaText(value);
    cell->setData(Qt::DisplayRole, text);
}

double CRWChromaDataTableWidget::GetValue(int row, int column) const
{
    const QString text = CellText(this, row, column);
    if (text == kNoValue)
        return -1.0;
    return text.toDouble();
}

void CRWChromaDataTableWidget::SetUseEnglish(bool bEnglish)
{
    // The delegates took their own copy when they were built, so a change reaches the painting
    // once InitHeader and InitItems have run again.
    m_bEnglish = bEnglish;
}

void CRWChromaDataTableWidget::SetMeasuring(bool on)
{
    m_bMeasuring = on;
}

bool CRWChromaDataTableWidget::event(QEvent* e)
{
    // Acting on the release puts this after the view's own handling of the key press.
    if (e->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->matches(QKeySequence::Paste)) {
            Paste();
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            Copy();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // Selected cells are painted in another colour, so the viewport is repainted. The event
        // ends here and the base class does not see it.
        clearSelection();
        viewport()->update();
        return true;
    } else if (e->type() == QEvent::Resize) {
        // The base goes first because it gives the viewport its new width, which PlaceHeader
        // reads.
        const bool handled = QTableWidget::event(e);
        PlaceHeader();
        return handled;
    }
    return QTableWidget::event(e);
}

void CRWChromaDataTableWidget::Paste()
{
    const QString clip = QApplication::clipboard()->text();
    QStringList pieces;
    // Lines and tabs are flattened into one list that is matched to the selected cells by position
    // alone. Empty pieces are kept so that a gap stops the paste instead of moving later numbers
    // one cell forward.
    for (const QString& line : clip.split(QLatin1Char('\n'), Qt::KeepEmptyParts))
        pieces += line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
    const QModelIndexList cells = selectedIndexes();
    // Surplus pieces or cells are left alone, so the empty piece after a final line break does no
    // harm once the cells are filled.
    const int n = std::min(pieces.size(), cells.size());
    for (int i = 0; i < n; ++i) {
        bool isNumber = false;
        const double value = pieces.at(i).trimmed().toDouble(&isNumber);
        // A piece that is no number stops the paste, as one out of range
        // does: the cells before it keep what was pasted.
        if (!isNumber || !std::isfinite(value))
            return;
        const QModelIndex& index = cells.at(i);
        QString text;
        // The limits are those of the delegate's editor, so a paste cannot store what typing could
        // not.
        switch (index.column()) {
        case 2:
            if (value > CRWChromaTableDelegate::kMaxX || value < 0.0)
                return;
            text = ChromaText(value);
            break;
        case 3:
            if (value > CRWChromaTableDelegate::kMaxY || value < 0.0)
                return;
            text = ChromaText(value);
            break;
        case 1:
            if (value > CRWChromaTableDelegate::kMaxLv || value < 0.0)
                return;
            text = LvText(value);
            break;
        default:
            return;
        }
        model()->setData(index, text, Qt::DisplayRole);
    }
}

void CRWChromaDataTableWidget::Copy()
{
    QString text;
    int rowInProgress = -1;
    bool first = true;
    for (const QModelIndex& index : selectedIndexes()) {
        // A tab joins cells of one row and a line break starts the next: two rows of x and y give
        // "0.6870\t0.3128\n0.1880\t0.7110", the form Paste splits.
        if (!first)
            text += index.row() == rowInProgress ? QStringLiteral("\t") : QStringLiteral("\n");
        if (first || index.row() != rowInProgress)
            rowInProgress = index.row();
        first = false;
        text += index.data(Qt::DisplayRole).toString();
    }
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}
