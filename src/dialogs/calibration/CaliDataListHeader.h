#pragma once
// The header of the write-calibration list. Every section is painted on a
// dark background; the first carries a tri-state select-all box (drawn
// empty while nothing is checked and some row can be), and after a write
// with failed rows the status section carries a locate icon that steps
// through the failed rows.
#include <QHeaderView>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QStringList>

class CCaliDataListHeader : public QHeaderView {
    Q_OBJECT
public:
    // Indexes into the check-box icons.
    enum EnCheckIcon { enIconChecked = 0, enIconPartly = 1, enIconEmptyBox = 2, enIconNothing = 3 };

    explicit CCaliDataListHeader(QWidget* parent);

    void SetModuleMode(bool moduleMode);
    // 0 unchecked, 1 partly checked, 2 checked; unchecked draws the empty
    // box while the box reacts (the second argument, kept for the callers,
    // changes nothing). A hidden box draws nothing whatever the state.
    void SetCheckState(int state, bool showBox);
    // None of these repaints.
    void SetCheckBoxHidden(bool hidden) { m_bCheckBoxHidden = hidden; }
    void SetShowLocate(bool show) { m_bShowLocate = show; }
    void SetCheckBoxEnabled(bool enabled) { m_bCheckBoxEnabled = enabled; }

    const QStringList& Titles() const { return m_listTitle; }
    int CheckState() const { return m_nCheckState; }
    int CheckIcon() const { return m_nCheckIcon; }
    bool IsCheckBoxHidden() const { return m_bCheckBoxHidden; }
    bool IsCheckBoxEnabled() const { return m_bCheckBoxEnabled; }
    bool IsLocateShown() const { return m_bShowLocate; }
    bool IsModuleMode() const { return m_bModule; }
    QRect CheckBoxRect() const { return m_rectCheckBox; }
    QRect LocateRect() const { return m_rectLocate; }
    int StatusSection() const { return m_bModule ? 7 : 5; }
    QString LocateToolTip() const;

signals:
    void SignalSelectAll(bool checked);
    void FindStatusFail();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ShowIcon(int icon);
    bool BoxReacts() const { return !m_bCheckBoxHidden && m_bCheckBoxEnabled; }

    QStringList m_listTitle;
    QString m_strLocateIcon;
    QIcon m_iconCheck;
    QList<QIcon> m_listCheckIcon;
    // Set while painting, a const operation: where the icons went.
    mutable QRect m_rectLocate;
    mutable QRect m_rectCheckBox;
    bool m_bModule = false;
    int m_nCheckState = 0;
    int m_nCheckIcon = enIconNothing;
    bool m_bShowLocate = false;
    bool m_bCheckBoxHidden = true;
    bool m_bCheckBoxEnabled = false;
};
