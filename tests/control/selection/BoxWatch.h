#pragma once
// Reads and closes each modal box that opens while it lives (the windows
// and the side panel open them from their own event loops, so they are
// answered from inside those): the first box's text and whether it was an
// information box. A box that never opens is no failure: the watch only
// tells whether one did.
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace selection {

class CBoxWatch {
public:
    CBoxWatch();
    bool Shown() const { return m_shown; }
    // Whether the first box was an information box (not a warning or an
    // error).
    bool Information() const { return m_information; }
    // The first box's texts but its header, a line each.
    const QString& Text() const { return m_text; }
    // Its first line, and the rest (the reason; empty when it has none).
    QString FirstLine() const;
    QString Reason() const;

private:
    QTimer m_poll;
    QPointer<QWidget> m_before;
    bool m_shown = false;
    bool m_information = false;
    QString m_text;
};

} // namespace selection
