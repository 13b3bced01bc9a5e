/*
 * Runs single steps of the side panel and turns what it shows into plain results. Each step puts
 * the given control in the global pointer, builds a panel of its own, acts on it, lets pending
 * events run and reads the box watch. The serial steps refresh the panel and work on its field and
 * button, while the two end steps hand the control's progress list straight to the panel.
 */
#include "SidePanelSteps.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "TQSidePanelView/TQSidePanelView.h"
#include "BoxWatch.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "WindowControls.h"
#include "support/gui/GuiTest.h"

// The panel's parts by id (the panel names this friend).
struct SidePanelTestAccess {
    // The ids must be the ones the panel files these widgets under: value() gives a null pointer
    // for an unknown id, and the steps use the result unchecked.
    static QLineEdit* Serial(CTQSidePanelView& p) { return p.m_mapLineEdit.value(15); }
    static QPushButton* Write(CTQSidePanelView& p) { return p.m_mapButton.value(10); }
    // Calls the handler directly because QPushButton::click() does nothing on a disabled button.
    static void ClickWrite(CTQSidePanelView& p) { p.OnWriteSerialClicked(); }
};

namespace selection {
namespace {

void Tell(const CBoxWatch& box, SPanelAnswer& answer)
{
    answer.text = box.FirstLine();
    answer.reason = box.Reason();
}

} // namespace

SPanelAnswer WriteCabinetSerialInPanel(IRcvOperationControl& control, const QString& serial)
{
    // Declared before the panel so that it is destroyed after it: the panel never outlives the
    // control it was built over.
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
        // Read only once the text is in, so a field that took the text while Write stayed off
        // still counts as not offered.
        answer.offered = write->isEnabled();
    }
    if (answer.offered) {
        CBoxWatch box;
        write->click();
        tqtest::ProcessEvents();
        answer.passed = !box.Shown() && !write->isEnabled();
        Tell(box, answer);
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
    Tell(box, answer);
    return answer;
}

SPanelAnswer UpdateEndInPanel(IRcvOperationControl& control)
{
    const CScopedRcvOpControl scoped(control);
    SPanelAnswer answer;
    std::vector<SRcvCardKey> cards;
    control.GetRcvProgressList(cards);
    CTQSidePanelView panel(nullptr);
    CBoxWatch box;
    panel.TellUpgradeCardFaults(cards);
    tqtest::ProcessEvents();
    // Silence is no success here, unlike at a configuration's end: no box leaves both flags false,
    // and a box of another kind gives offered without passed.
    answer.offered = box.Shown();
    answer.passed = box.Shown() && box.Information();
    Tell(box, answer);
    return answer;
}

} // namespace selection
