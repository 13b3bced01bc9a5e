#pragma once
// The header of the library tree: seven painted labels on a dark
// background, a thin double line between sections, sections the operator
// can widen or narrow (never below 80 pixels) with the last one filling
// the rest. The labels follow a language change.
#include <QColor>
#include <QHeaderView>
#include <QStringList>

class CLibraryHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit CLibraryHeaderView(QWidget* parent);

    // The translated labels, "Type" to "Maximum frame rate".
    static QStringList Labels();
    const QStringList& ShownLabels() const { return m_listLabels; }

protected:
    void changeEvent(QEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QColor m_colorText = QColor(255, 255, 255);
    QColor m_colorBack = QColor(45, 50, 55);
    QStringList m_listLabels;
};
