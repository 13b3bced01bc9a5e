#pragma once
// Paints the cells of a gamut table (type 1) and of its two-row header
// (type 0), and edits a value cell with a spin box whose range and
// precision follow the column: Lv 0 to 9999 with 3 decimals, x 0 to 0.8
// and y 0 to 0.9 with 4. The editor always writes a decimal point, the
// form the table reads its cells in, and takes no comma.
#include <QModelIndex>
#include <QStyledItemDelegate>

class CRWChromaTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum { enHeader = 0, enBody = 1 };

    CRWChromaTableDelegate(int type, bool bEnglish, QObject* parent);

    bool eventFilter(QObject* object, QEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    int Type() const { return m_nType; }

    // Editor ranges by column.
    static constexpr double kMaxLv = 9999.0;
    static constexpr double kMaxX = 0.8;
    static constexpr double kMaxY = 0.9;

signals:
    // The value as an integer (fraction dropped).
    void OnEmitValueChanged(QModelIndex index, int strText) const;
    void OnEmitEditBefore(QModelIndex index, int strText) const;

public slots:
    void commitAndCloseEditor();

private:
    int m_nType = enBody;
    bool m_bEnglish = true;
};
