#pragma once
// The header of the package list: seven painted labels and, in the right
// part of the last section, five 26-pixel image buttons (add, delete,
// export, move down, move up) with a tool tip each. A press on an enabled
// button emits its id; the button shows its pressed picture until the
// action it starts is over. The list tells the header its current row:
// without one only add is enabled, on the first row move up is off and on
// the last row move down.
#include <QColor>
#include <QHeaderView>
#include <QMap>
#include <QModelIndex>
#include <QRect>
#include <QStringList>

class CPackageHeaderView : public QHeaderView {
    Q_OBJECT
public:
    enum EButton { enAdd = 0, enDelete = 1, enExport = 2, enMoveDown = 3, enMoveUp = 4, kButtons = 5 };
    // The buttons' width and where their row starts left of the last
    // section's right edge.
    static constexpr int kButtonWidth = 26;
    static constexpr int kButtonsOffset = 140;

    explicit CPackageHeaderView(QWidget* parent);

    void RefreshImages();
    void setModel(QAbstractItemModel* model) override;

    // The picture button `id` shows now, whether it is off, and where it
    // was painted last (a null rectangle before the first painting).
    QString CurrentImage(int id) const { return m_listImgCurrent.value(id); }
    bool IsDisabled(int id) const { return m_mapDisabled.value(id, false); }
    QRect ButtonRect(int id) const { return m_mapBtnRects.value(id); }
    const QStringList& Tips() const { return m_listTips; }
    const QStringList& ShownLabels() const { return m_listLabels; }
    // The four pictures of a button: normal, pressed, disabled, hover.
    static QStringList ImagesOf(int id);

signals:
    void ActionSignal(int id);

public slots:
    void UpdateImageState(QModelIndex index);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    bool Disabled(int id);

    QColor m_colorText = QColor(255, 255, 255);
    QColor m_colorBack = QColor(45, 50, 55);
    QStringList m_listTips;
    QStringList m_listLabels;
    QStringList m_listImgNormal;
    QStringList m_listImgPressed;
    QStringList m_listImgDisabled;
    QStringList m_listImgHover;
    QStringList m_listImgCurrent;
    QMap<int, bool> m_mapDisabled;
    int m_nHoverBtn = -1;
    int m_nPressedBtn = -1;
    // Filled while painting, which Qt does through a const function.
    mutable QMap<int, QRect> m_mapBtnRects;
};
