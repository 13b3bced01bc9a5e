/*
 * Lays a CHeaderSection widget over each titled column of a horizontal header, keyed by logical
 * index. SetHeaderList creates the sections and has to run first, because the sort setters ignore
 * a column that has none. Painting does more than draw: paintSection also positions and shows the
 * widgets, while SectionResize moves them as soon as a width changes. Sort changes travel from a
 * section through a forwarder to SignalToggled with the column index.
 */
#include "TQCustomControl/HeaderView.h"

#include "header/HeaderSection.h"

#include <QPainter>

CHeaderView::CHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setMouseTracking(true);
    setStretchLastSection(true);
    setSectionsMovable(true);
    setSectionResizeMode(QHeaderView::Stretch);
    connect(this, &QHeaderView::sectionResized, this, &CHeaderView::SectionResize);
}

CHeaderView::~CHeaderView()
{
    // The sections are also child widgets; deleting one here detaches it, so the base destructor
    // does not delete it again.
    for (CHeaderSection* section : qAsConst(m_mapSections))
        delete section;
    m_mapSections.clear();
}

void CHeaderView::SetHeaderList(const QStringList& titles)
{
    for (int i = 0; i < titles.size(); ++i) {
        // A reference into the map: a new key starts as null and is filled below, while an
        // existing section keeps its sort state and only gets a new title.
        CHeaderSection*& section = m_mapSections[i];
        if (!section)
            section = new CHeaderSection(this);
        section->SetText(titles.at(i));
    }
}

void CHeaderView::SetColumnCanResize(bool can)
{
    m_bColumnCanResize = can;
}

void CHeaderView::SetColumnCanSort(int index, bool can)
{
    CHeaderSection* section = m_mapSections.value(index, nullptr);
    if (!section)
        return;
    section->SetCanSort(can);
    // One forwarder per column, since a second connection would emit SignalToggled twice for a
    // press.
    if (!m_mapSortForwarders.contains(index)) {
        m_mapSortForwarders.insert(index, connect(section, &CHeaderSection::SignalToggle, this,
                                                  [this, index](bool checked) { emit SignalToggled(index, checked); }));
    }
}

// Emits nothing and keeps the arrow's direction. As the column is now active, its next press flips
// the direction.
void CHeaderView::SetDefaultSortBy(int index)
{
    CHeaderSection* section = m_mapSections.value(index, nullptr);
    if (!section)
        return;
    section->SetCanSort(true);
    section->SetArrowVisible(true);
    section->SetActive(true);
}

void CHeaderView::setModel(QAbstractItemModel* model)
{
    // The base call comes first so that count() below reflects the new model.
    QHeaderView::setModel(model);
    if (!model)
        return;
    for (int i = 0; i < count(); ++i)
        model->setHeaderData(i, Qt::Horizontal, 0, Qt::UserRole);
}

void CHeaderView::SectionResize(int, int, int)
{
    for (int i = 0; i < count(); ++i) {
        if (CHeaderSection* section = m_mapSections.value(i, nullptr))
            section->setGeometry(sectionViewportPosition(i), 0, sectionSize(i), height());
    }
}

QWidget* CHeaderView::Section(int index) const
{
    return m_mapSections.value(index, nullptr);
}

void CHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor("#2F3237"));
    painter->drawRect(rect);
    painter->restore();

    const int sectionCount = count();
    // Gives -1 when no column reaches the right edge; nothing is hidden then.
    const int lastVisible = visualIndexAt(width());
    if (lastVisible >= 0 && lastVisible <= sectionCount - 1) {
        for (int i = sectionCount - 1; i > lastVisible; --i) {
            if (CHeaderSection* section = m_mapSections.value(i, nullptr))
                section->hide();
        }
    }

    if (logicalIndex >= 0) {
        if (CHeaderSection* section = m_mapSections.value(logicalIndex, nullptr)) {
            // Leaves 4 pixels free for the separator, which the child widget would cover: a 100
            // pixel column at 0 has its widget on 0 to 95 and the lines at 98 and 99.
            section->setGeometry(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex) - 4, height());
            if (section->isHidden())
                section->show();
        }
    }

    if (m_bColumnCanResize && logicalIndex != sectionCount - 1) {
        painter->save();
        const int top = rect.top() + 6;
        const int bottom = rect.bottom() - 6;
        painter->setPen(QColor("#51575F"));
        painter->drawLine(rect.right() - 1, top, rect.right() - 1, bottom);
        painter->setPen(Qt::black);
        painter->drawLine(rect.right(), top, rect.right(), bottom);
        painter->restore();
    }
}
