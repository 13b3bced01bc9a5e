#pragma once
// The column header of the receiving-card list. It paints its own sections
// (dark fill, bold titles, separators, its own sort arrow), keeps the sort
// column and order that the list applies again after each rebuild, and
// carries a reset icon in the title of the cable-error column: pressing it
// clears the cable-error counters of every card, detects the cards again in
// the background and then signals ClearCableError(), on which the list
// refreshes its error column.
//
// Column numbers are view columns: with the port column shown the error
// column is 5, the progress column 6 and the last column 12; without it each
// is one less.
#include <QHeaderView>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class CResetTaskLink;
class QSvgRenderer;

class CReceiverListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit CReceiverListHeader(QWidget* parent);
    ~CReceiverListHeader() override;

    // Titles for the layout, in the interface language; repaints.
    void SetShowPort(bool bShowPort);
    // Sort clicks, the sort arrow and the reset icon on or off.
    void SetEnabled(bool bEnable);
    bool IsHeaderEnabled() const { return m_bEnabled; }
    int GetSortColumn() const { return m_nSortColumn; }
    bool GetSortAscending() const { return m_bSortAscending; }
    void SetSortColumn(int column);
    // Whether the operator chose the sort with a press (the list starts
    // sorted by its first column without one).
    bool IsSortChosen() const { return m_bSortChosen; }

    QStringList Titles() const { return m_lstTitle; }
    // Where the reset icon was last painted; null before the error column's
    // title was painted once.
    QRect ResetRect() const { return m_rcReset; }
    QString ResetIcon() const { return m_strResetIcon; }
    // The font of the titles.
    static QFont TitleFont();
    // The width the error column needs: its usual 160 pixels, more when its
    // title and the icon after it take more in the font at hand.
    int ErrorColumnWidth() const;
    // The width a section needs to show its whole title (0 for a section
    // without one).
    int TitleWidth(int section) const;

    // Reset workers of all headers started and not yet finished, and a wait
    // for them (the program waits before its controls are torn down).
    static int RunningTaskCount();
    static void WaitForTasks();

signals:
    void ClearCableError();

public slots:
    // The reset worker, run on the global thread pool: detects the cards
    // again (unless an earlier reset's detection still runs) and signals
    // ClearCableError(). `lParam` is the header's task link, never the
    // header itself, which may be gone by the time the worker ends.
    static unsigned int RcvDetectThread(void* lParam);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int ErrorColumn() const { return 5 - m_nColOffset; }
    int ProgressColumn() const { return 6 - m_nColOffset; }
    int LastColumn() const { return 12 - m_nColOffset; }
    // Whether x lies on the grip of a resizable section edge.
    bool IsOnSectionEdge(int x) const;
    void SetResetIcon(const QString& path);

    QStringList m_lstTitle;
    QPoint m_ptPress{-1, -1};
    int m_nSortColumn = 0;
    bool m_bSortAscending = true;
    bool m_bSortChosen = false;
    QString m_strResetIcon;
    // Set while painting: the rectangle belongs to what the header shows.
    mutable QRect m_rcReset;
    bool m_bEnabled = true;
    bool m_bResetHover = false;
    bool m_bShowPort = true;
    int m_nColOffset = 0;
    bool m_bPressBusy = false;

    QSvgRenderer* m_pResetNormal = nullptr;
    QSvgRenderer* m_pResetDown = nullptr;
    std::shared_ptr<CResetTaskLink> m_pTaskLink;
};
