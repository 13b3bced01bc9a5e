#pragma once
// A horizontal table header whose columns are drawn by section widgets of
// its own: a title and, for sortable columns, a sort arrow that shows on
// hover and stays on the column clicked last. Every change of the active
// column or its direction is reported by SignalToggled; the owner sorts.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QHeaderView>
#include <QMap>
#include <QMetaObject>
#include <QStringList>

class CHeaderSection;

class TQCUSTOMCONTROL_EXPORT CHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit CHeaderView(QWidget* parent = nullptr);
    ~CHeaderView() override;

    void SetHeaderList(const QStringList& titles);
    void SetColumnCanResize(bool can);
    void SetColumnCanSort(int index, bool can);
    void SetDefaultSortBy(int index);
    void setModel(QAbstractItemModel* model) override;
    void SectionResize(int, int, int);

    // The section widget of a column, or null (for tests and owners that
    // style a column).
    QWidget* Section(int index) const;

signals:
    void SignalToggled(int index, bool bChecked);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QMap<int, CHeaderSection*> m_mapSections;
    bool m_bColumnCanResize = false;
    // One forwarder per column, however often it is made sortable.
    QMap<int, QMetaObject::Connection> m_mapSortForwarders;
};
