#pragma once
// A menu bar built over recording fakes of the four controls it calls, in
// a HOME of its own (the cabinet library folder and the manuals are below
// its Documents folder).
#include "TQMenuBar/TQMenuBar.h"

#include "support/TempHome.h"
#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"

#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace tqtest {

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the menu bar (without a parent: it is its own window).
    CTQMenuBar& Make();
    // Selects that many cards in the run-time control (port 0, cards 0 to
    // n - 1) and tells the bar, as the main view does.
    void Select(int cards);
    // Enabled state of every action, by id.
    QMap<int, bool> Enabled() const;
    // The Documents folder of the test's HOME.
    QString Documents() const;
    QString LibraryFolder() const;

    TempHome home;
    CFakeRuntimeControl runtime;
    CFakePreferenceControl preference;
    CFakeReceiverControl receivers;
    CFakeCabinetLibControl library;
    ScopedRuntimeControl scopedRuntime{&runtime};
    ScopedControl<IPreferenceControl> scopedPreference{g_pPreferenceControl, &preference};
    ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    ScopedControl<ICabinetLibraryControl> scopedLibrary{g_pCabinetLibControl, &library};
    std::unique_ptr<CTQMenuBar> bar;
};

} // namespace tqtest
