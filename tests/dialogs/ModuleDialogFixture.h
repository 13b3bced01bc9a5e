#pragma once
// The module dialogs over recording fakes: one card (port 0, string
// position 0, serial "SN-0-0") in the receiver fake's wall, whose module
// writes land in that wall, a preference fake for the view side and the
// scan order, and helpers to build module records at grid places, wait for
// a dialog's background work and answer its result box.
#include "support/gui/FakeControls.h"

#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class QDialog;

namespace tqtest {

class ModuleDialogTest : public ::testing::Test {
protected:
    static constexpr int kModuleWidth = 64;
    static constexpr int kModuleHeight = 32;

    void SetUp() override;
    void TearDown() override;

    // A valid (or not) module at grid place (row, column), jx index `jx`.
    static SPModuleInfo ModuleAt(int jx, int row, int column, bool valid = true);
    // Puts the card with these modules (by key) on the wall.
    void SetModules(const std::map<int32_t, SPModuleInfo>& modules);
    // A rows x columns card of valid modules, keyed and numbered row by row.
    void SetFullGrid(int rows, int columns);
    SReceiverStatus Card() const;

    // Waits until the dialog's read or write is over.
    template <typename Dialog>
    static bool WaitIdle(Dialog& dialog)
    {
        return WaitFor([&]() { return !dialog.IsBusy(); });
    }
    // Texts of the labels of the next modal box, which it then closes;
    // `answered` is set once it has.
    struct SBoxAnswer {
        bool answered = false;
        QString title;
        QStringList texts;
        int type = -1;  // the box's CMessageBox::EnMsgType
    };
    std::shared_ptr<SBoxAnswer> AnswerNextBox();
    // Waits for the box.
    static bool WaitForBox(const std::shared_ptr<SBoxAnswer>& box);

    CFakePreferenceControl preference;
    CFakeReceiverControl receivers;
    CFakeRcvOpControl operations;
    ScopedControl<IPreferenceControl> scopedPreference{g_pPreferenceControl, &preference};
    ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    ScopedControl<IRcvOperationControl> scopedOperations{g_pRcvOpControl, &operations};
};

} // namespace tqtest
