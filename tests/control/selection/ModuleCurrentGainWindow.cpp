/*
 * Plays one whole write through the real current-gain window and reports what the window told. The
 * caller's gain function fills the cells, and the outcome comes back through box watches and the
 * window's busy state. The order is fixed: the window must be idle before its cells are read, and
 * a watch must be alive before whatever may bring its box.
 */
#include "ModuleCurrentGainWindow.h"

#include <QPushButton>

#include "BoxWatch.h"
#include "TQModuleDialog/RWModuleCurrentGainDialog.h"
#include "WindowControls.h"
#include "module/ModuleCurrentGainWidget.h"
#include "support/gui/GuiTest.h"

namespace selection {
namespace {

// The window's own read before it shows the modules, and its Write, each
// on the pool while the window is busy.
bool WaitIdle(const CRWModuleCurrentGainDialog& window, int ms)
{
    return tqtest::WaitFor([&]() { return !window.IsBusy(); }, ms);
}

} // namespace

SModuleGainSave SaveModuleGains(IRcvOperationControl& control, int32_t port, int32_t card,
                                const std::function<SPModuleGain(int, int)>& gainOf,
                                const std::function<void()>& beforeWrite, int boundMs)
{
    const CScopedRcvOpControl scoped(control);
    SModuleGainSave save;
    {
        CRWModuleCurrentGainDialog window(nullptr, port, card);
        bool read = false;
        {
            // A read the card does not answer ends in a box of its own.
            CBoxWatch opening;
            read = WaitIdle(window, boundMs);
            // Events still queued when the window turns idle are run while the watch is alive, so
            // a box they bring counts as a failed read.
            tqtest::ProcessEvents();
            save.readFailed = opening.Shown();
        }
        if (read && !save.readFailed) {
            // MaxRow and MaxCol are the last indices, not counts, hence the inclusive bounds.
            for (int r = 0; r <= window.MaxRow(); ++r) {
                for (int c = 0; c <= window.MaxCol(); ++c) {
                    CModuleCurrentGainWidget* cell = window.Module(r, c);
                    if (!cell || !cell->IsEnable())
                        continue;
                    const QPair<int, int> index = cell->GetModuleIndex();
                    const SPModuleGain gain = gainOf(index.first, index.second);
                    cell->SetRGain(gain.rGain);
                    cell->SetGGain(gain.gGain);
                    cell->SetBGain(gain.bGain);
                    cell->SetGlobalGain(gain.globalGain);
                    ++save.modules;
                }
            }
            if (beforeWrite)
                beforeWrite();
            QPushButton* button = window.Button(CRWModuleCurrentGainDialog::enBtnWrite);
            // Without a filled cell there is nothing to write, so an enabled button alone does not
            // count as offered.
            save.offered = button && button->isEnabled() && save.modules > 0;
            if (save.offered) {
                CBoxWatch box;
                button->click();
                tqtest::WaitFor([&]() { return box.Shown(); }, boundMs);
                // The box can come while the window is still busy; waiting again keeps the window
                // from being destroyed in the middle of its write.
                WaitIdle(window, boundMs);
                save.passed = box.Shown() && box.Information();
            }
        }
        tqtest::ProcessEvents();
    }
    tqtest::ProcessEvents();
    return save;
}

} // namespace selection
