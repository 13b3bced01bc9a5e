/*
 * Draws body and header cells entirely by itself and runs the edit of a value cell. The view asks
 * for an editor, has it filled from the cell's text, and the spin box's editingFinished leads to
 * commitAndCloseEditor, whose commitData signal makes the view call setModelData before the editor
 * is closed. The spin box's text goes into the cell unchanged, so its locale and decimals decide
 * whether the table can parse the value later.
 */
#include "gamut/RWChromaTableDelegate.h"

#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>

namespace {

// The fourth number is the opacity, 204 of 255 or 80 percent, so a grid line takes on some of the
// colour beneath it.
const QColor kGridColor(60, 63, 68, 204);
const QColor kLabelColor(0xBA, 0xBE, 0xC4);
const QColor kValueColor(Qt::white);
const QColor kBodyLabelBack(0x21, 0x24, 0x29);
const QColor kBodyValueBack(0x1C, 0x1E, 0x21);
const QColor kBodySelectedBack(0x38, 0x3B, 0x42);
const QColor kHeaderTopBack(0x2F, 0x32, 0x37);
const QColor kHeaderBottomBack(0x21, 0x24, 0x29);
constexpr int kFontPixels = 12;

// Leaves its pen and brush set on the painter, so paint chooses a pen again before it draws lines
// or text.
void Fill(QPainter* painter, const QRect& rect, const QColor& color)
{
    painter->setPen(color);
    painter->setBrush(color);
    painter->drawRect(rect);
}

} // namespace

CRWChromaTableDelegate::CRWChromaTableDelegate(int type, bool bEnglish, QObject* parent)
    : QStyledItemDelegate(parent), m_nType(type), m_bEnglish(bEnglish)
{
}

bool CRWChromaTableDelegate::eventFilter(QObject* object, QEvent* event)
{
    // A decimal comma would be read as the end of the number.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // Both press and release are filtered, but only for the spin box. Other events, Escape among
    // them, go on to the base class.
    if (key && qobject_cast<QDoubleSpinBox*>(object)) {
        auto* press = static_cast<QKeyEvent*>(event);
        if (press->text() == QLatin1String(","))
            return true;
        // Return ends the edit through the spin box's editingFinished alone:
        // the base's own commit, queued, would reach the view after the
        // editor it names was closed and deleted.
        if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter)
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CRWChromaTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The view uses one painter for many cells, so the font, pen and brush changed here are put
    // back at the end.
    painter->save();
    QFont font = painter->font();
    font.setPixelSize(kFontPixels);
    painter->setFont(font);
    const QRect r = option.rect;
    const int row = index.row();
    const int column = index.column();
    if (m_nType == enBody) {
        QColor back = column == 0 ? kBodyLabelBack : kBodyValueBack;
        // Selection is shown by the background alone; the text keeps its colour.
        if (option.state & QStyle::State_Selected)
            back = kBodySelectedBack;
        Fill(painter, r, back);
        // The lines come after the fill, which would cover them. Each cell draws its right and
        // bottom edge and only column 0 a left one, so neighbours do not draw a shared edge twice.
        painter->setPen(kGridColor);
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (column == 0)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        const QString text = index.data(Qt::DisplayRole).toString();
        if (column == 0) {
            painter->setPen(kLabelColor);
            painter->drawText(r.adjusted(m_bEnglish ? 18 : 20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            painter->setPen(kValueColor);
            painter->drawText(r, Qt::AlignCenter, text);
        }
    } else {
        // Any type but enBody is painted as a header. Row 0 gets its line at the top and row 1 at
        // the bottom, which frames the two rows together with none between them.
        Fill(painter, r, row == 0 ? kHeaderTopBack : kHeaderBottomBack);
        painter->setPen(kGridColor);
        const int inner = r.right() - 1;
        painter->drawLine(QPoint(inner, r.top()), QPoint(inner, r.bottom()));
        if (row == 0)
            painter->drawLine(r.topLeft(), r.topRight());
        else
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (column == 0)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        const QString text = index.model() ? index.data(Qt::DisplayRole).toString() : QString();
        painter->setPen(kLabelColor);
        painter->drawText(r, Qt::AlignCenter, text);
    }
    painter->restore();
}

QWidget* CRWChromaTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                              const QModelIndex& index) const
{
    if (!index.model())
        return nullptr;
    auto* editor = new QDoubleSpinBox(parent);
    // The cells hold numbers with a decimal point whatever the user's
    // locale, and the editor's text is what reaches the cell.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    editor->setLocale(c);
    editor->setFocus(Qt::OtherFocusReason);
    // The default case serves y in column 3. The name cells carry no item flags, so the view opens
    // no editor on column 0.
    switch (index.column()) {
    case 1:
        editor->setRange(0.0, kMaxLv);
        editor->setDecimals(3);
        editor->setSingleStep(1.0);
        break;
    case 2:
        editor->setRange(0.0, kMaxX);
        editor->setDecimals(4);
        editor->setSingleStep(0.0001);
        break;
    default:
        editor->setRange(0.0, kMaxY);
        editor->setDecimals(4);
        editor->setSingleStep(0.0001);
        break;
    }
    // createEditor is const, but an event filter has to be a non-const object, hence the cast.
    editor->installEventFilter(const_cast<CRWChromaTableDelegate*>(this));
    connect(editor, &QDoubleSpinBox::editingFinished, this, &CRWChromaTableDelegate::commitAndCloseEditor);
    return editor;
}

void CRWChromaTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<QDoubleSpinBox*>(editor);
    if (!box)
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    // "--" opens as 0, so confirming the edit untouched stores 0 in the cell.
    const double value = text == QLatin1String("--") ? 0.0 : text.toDouble();
    // The spin box limits the value to its range: an x of 0.85 opens as 0.8000.
    box->setValue(value);
    box->selectAll();
    // The whole number is of little use for chromaticities, as 0.687 is sent as 0; the index leads
    // to the full text.
    emit OnEmitEditBefore(index, int(value));
}

void CRWChromaTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = qobject_cast<QDoubleSpinBox*>(editor);
    if (!box)
        return;
    // The text rather than the number is stored, as it has the column's decimals, like "244.000"
    // or "0.3128", the form SetValue writes. A table item keeps one value for the edit and display
    // roles, so GetValue finds it.
    model->setData(index, box->text(), Qt::EditRole);
    // Sent after the cell is written, so a slot that reads the table gets the new value.
    emit OnEmitValueChanged(index, int(box->value()));
}

void CRWChromaTableDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                  const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void CRWChromaTableDelegate::commitAndCloseEditor()
{
    // The editor is known only as the sender of the signal, so a direct call finds none and does
    // nothing.
    auto* editor = qobject_cast<QWidget*>(sender());
    if (!editor)
        return;
    // The commit must come first, since closing lets the view dispose of the editor whose text is
    // being read. NoHint keeps the view from opening the next cell.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
