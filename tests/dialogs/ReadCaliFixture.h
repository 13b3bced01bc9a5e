#pragma once
// The read-calibration list and dialog over recording fakes of the controls
// they call: a wall of cards the test builds (cards with serial numbers,
// modules with ids and places), the cabinet library's types and the
// driver chip the wall reports.
#include "calibration/CaliRowInfo.h"

#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "tqcommon/DevicesDataDefine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

class CReadCaliListView;

namespace tqtest {

// A valid module with a serial number at (column, row) of a grid of
// 64 x 32 modules.
SPModuleInfo CaliModule(int jxIndex, int inIndex, const std::string& id, int column, int row);
// A card with a serial number (may be empty) at port and string position,
// 256 x 64 pixels, type code 33, and the modules under the keys 0 to n - 1.
SReceiverStatus CaliCard(int port, int index, const std::string& serial, const QList<SPModuleInfo>& modules = {});

class ReadCaliTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The S/N column's texts of the model, row by row.
    static QStringList SnColumn(const CReadCaliListView& list);

    CFakeRuntimeControl runtime;
    CFakeReceiverControl receivers;
    CFakeCabinetLibControl library;
    ScopedRuntimeControl scopedRuntime{&runtime};
    ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    ScopedControl<ICabinetLibraryControl> scopedLibrary{g_pCabinetLibControl, &library};
};

} // namespace tqtest
