#pragma once
// One column of CHeaderView: the title and the sort arrow. The arrow's
// checked state is the direction (checked: up).
#include <QWidget>

class QLabel;
class CPureImageBtn;

class CHeaderSection : public QWidget {
    Q_OBJECT
public:
    explicit CHeaderSection(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const;
    void SetArrowVisible(bool visible);
    bool IsArrowVisible() const;
    void SetCanSort(bool can) { m_bCanSort = can; }
    bool CanSort() const { return m_bCanSort; }
    void SetActive(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    bool IsArrowChecked() const;

signals:
    void SignalToggle(bool bChecked);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_pTitle = nullptr;
    CPureImageBtn* m_pSortArrow = nullptr;
    bool m_bCanSort = false;
    bool m_bActive = false;
};
