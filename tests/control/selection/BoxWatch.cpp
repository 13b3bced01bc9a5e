/*
 * Polls the active modal widget every 5 ms and accepts each new dialog, so that code held in a
 * box's own event loop goes on. The first box's label texts are kept and later split at the first
 * newline.
 */
#include "BoxWatch.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>

#include "TQCustomControl/MessageBox.h"

namespace selection {

CBoxWatch::CBoxWatch()
{
    // A widget already modal at the start is remembered, so the poll passes it by instead of
    // accepting it.
    m_before = QApplication::activeModalWidget();
    m_poll.setInterval(5);
    QObject::connect(&m_poll, &QTimer::timeout, [this]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_before || !dialog->isVisible())
            return;
        // Later boxes are accepted too, but leave the first one's texts in place.
        if (!m_shown) {
            QStringList texts;
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->objectName() != QLatin1String("Header") && !label->text().isEmpty())
                    texts << label->text();
            }
            m_text = texts.join(QLatin1Char('\n'));
            auto* message = qobject_cast<CMessageBox*>(dialog);
            m_information = message && message->MsgType() == CMessageBox::enInformation;
        }
        m_shown = true;
        dialog->accept();
    });
    m_poll.start();
}

QString CBoxWatch::FirstLine() const
{
    const int line = m_text.indexOf(QLatin1Char('\n'));
    return line < 0 ? m_text : m_text.left(line);
}

QString CBoxWatch::Reason() const
{
    // Texts A, B and C give the first line A and the reason "B, newline, C".
    const int line = m_text.indexOf(QLatin1Char('\n'));
    return line < 0 ? QString() : m_text.mid(line + 1);
}

} // namespace selection
