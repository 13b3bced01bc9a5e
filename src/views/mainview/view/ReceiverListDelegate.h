#pragma once
// Paints the two columns of the receiving-card list that have no text of
// their own: the cable-error counts as "errors / total" (red when more than
// one packet in a million was in error) and the progress of a firmware
// update or configuration as a bar with its text.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <cstdint>

class CReceiverListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CReceiverListDelegate(QObject* parent);

    void SetShowPort(bool bShowPort) { m_bShowPort = bShowPort; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The two texts of an error cell and whether they show in red, from the
    // cell's sort key (0 / 0 without one).
    struct SErrorTexts {
        QString errors;
        QString total;
        bool overLimit = false;
    };
    static SErrorTexts ErrorTexts(const QVariant& sortKey);
    // The fill of a progress bar in a state; invalid for a state without one.
    static QColor ProgressColour(int state);
    // The width a progress cell needs to show its bar and every one of the
    // texts beside it, painted from `font`.
    static int ProgressWidth(const QFont& font, const QStringList& texts);

private:
    void PaintProgress(QPainter* painter, const QRect& r, const QModelIndex& index) const;
    void PaintErrors(QPainter* painter, const QRect& r, const QModelIndex& index) const;

    bool m_bShowPort = false;
};
