#include "SidePanelSteps.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "TQSidePanelView/TQSidePanelView.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "WindowControls.h"
#include "support/gui/GuiTest.h"

// The panel's parts by id (the panel names this friend).
struct SidePanelTestAccess {
    static QLineEdit* Serial(CTQSidePanelView& p) { return p.m_mapLineEdit.value(15); }
    static QPushButton* Write(CTQSidePanelView& p) { return p.m_mapButton.value(10); }
    static void ClickWrite(CTQSidePanelView& p) { p.OnWriteSerialClicked(); }
};

namespace selection {
namespace {

// Reads and closes each modal box that opens while it lives (the panel
// opens them from its own event loop); the text of the first.
class CBoxWatch {
public:
    CBoxWatch()
    {
        m_before = QApplication::activeModalWidget();
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this]() {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_before || !dialog->isVisible())
                return;
            if (!m_shown) {
                QStringList texts;
                for (QLabel* label : dialog->findChildren<QLabel*>()) {
                    if (label->objectName() != QLatin1String("Header") && !label->text().isEmpty())
                        texts << label->text();
                }
                m_text = texts.join(QLatin1Char('\n'));
            }
            m_shown = true;
            dialog->accept();
        });
        m_poll.start();
    }
    bool Shown() const { return m_shown; }
    void Tell(SPanelAnswer& answer) const
    {
        const int line = m_text.indexOf(QLatin1Char('\n'));
        answer.text = line < 0 ? m_text : m_text.left(line);
        answer.reason = line < 0 ? QString() : m_text.mid(line + 1);
    }

private:
    QTimer m_poll;
    QPointer<QWidget> m_before;
    bool m_shown = false;
    QString m_text;
};

} // namespace

SPanelAnswer WriteCabinetSerialInPanel(IRcvOperationControl& control, const QString& serial)
{
    const CScopedRcvOpControl scoped(control);
    SPanelAnswer answer;
    CTQSidePanelView panel(nullptr);
    panel.RefreshWindow();
    QLineEdit* field = SidePanelTestAccess::Serial(panel);
    QPushButton* write = SidePanelTestAccess::Write(panel);
    if (field->isEnabled()) {
        // Typed over what the field shows (the card's S/N as read).
        field->clear();
        field->setText(serial);
        answer.offered = write->isEnabled();
    }
    if (answer.offered) {
        CBoxWatch box;
        write->click();
        tqtest::ProcessEvents();
        answer.passed = !box.Shown() && !write->isEnabled();
        box.Tell(answer);
    }
    tqtest::ProcessEvents();
    return answer;
}

SPanelRefusal TryCabinetSerialInPanel(IRcvOperationControl& control)
{
    const CScopedRcvOpControl scoped(control);
    SPanelRefusal refusal;
    CTQSidePanelView panel(nullptr);
    panel.RefreshWindow();
    refusal.fieldEnabled = SidePanelTestAccess::Serial(panel)->isEnabled();
    refusal.writeEnabled = SidePanelTestAccess::Write(panel)->isEnabled();
    // Write as if the click reached it, enabled or not.
    CBoxWatch box;
    SidePanelTestAccess::ClickWrite(panel);
    tqtest::ProcessEvents();
    refusal.boxShown = box.Shown();
    return refusal;
}

SPanelAnswer ConfigurationEndInPanel(IRcvOperationControl& control)
{
    const CScopedRcvOpControl scoped(control);
    SPanelAnswer answer;
    std::vector<SRcvCardKey> cards;
    control.GetRcvProgressList(cards);
    CTQSidePanelView panel(nullptr);
    CBoxWatch box;
    panel.TellConfigCardFaults(cards);
    tqtest::ProcessEvents();
    answer.offered = true;
    answer.passed = !box.Shown();
    box.Tell(answer);
    return answer;
}

} // namespace selection
