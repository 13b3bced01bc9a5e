#pragma once
// The header of the read-calibration list. It paints every section on a
// dark background, a tri-state check box before the first label (checking
// or unchecking every visible row) and, once a read has left failed rows, a
// locate icon after the "Status" label that steps through them.
#include <QHeaderView>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QStringList>

class CReadCaliListHeader : public QHeaderView {
    Q_OBJECT
public:
    // The check-box icons, by index (enIconHover is the empty box).
    enum EnCheckIcon { enIconAll = 0, enIconSome = 1, enIconHover = 2, enIconNone = 3 };

    explicit CReadCaliListHeader(QWidget* parent);

    void SetModuleMode(bool moduleMode);
    // 0 no row checked, 1 some, 2 all. While none is checked the empty box
    // shows, so the operator sees there is a box to tick (hover is kept
    // for the callers; it no longer decides); an empty list shows none.
    void SetCheckState(int state, bool hover);
    // Neither repaints.
    void SetEmpty(bool empty);
    void SetHasFailed(bool failed);

    const QStringList& Labels() const { return m_listLabels; }
    int CheckState() const { return m_nCheckState; }
    bool IsEmpty() const { return m_bEmpty; }
    bool HasFailed() const { return m_bHasFailed; }
    bool IsModuleMode() const { return m_bModuleMode; }
    // The check-box icon on display (an EnCheckIcon).
    int CheckIcon() const;
    // Where the locate icon was last painted; the check box's hit area.
    QRect LocateRect() const { return m_rectLocate; }
    QRect CheckRect() const { return m_rectCheck; }
    int StatusSection() const { return m_bModuleMode ? 6 : 4; }
    // The tool tip over the locate icon.
    QString LocateTip() const;

signals:
    void SignalSelectAll(bool check);
    void FindStatusFail();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QStringList m_listLabels;
    QString m_strLocateIcon;
    QIcon m_iconCheck;
    QList<QIcon> m_listCheckIcons;
    // Set while painting (a const operation): where the icons went.
    mutable QRect m_rectLocate;
    mutable QRect m_rectCheck;
    bool m_bModuleMode = false;
    int m_nCheckState = 0;
    bool m_bHasFailed = false;
    bool m_bEmpty = false;
    int m_nIconIndex = enIconNone;
};
