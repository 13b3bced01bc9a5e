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
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

class QWidget;
class CReadCaliDataDialog;
class CReadCaliListView;

namespace tqtest {

// A valid module with a serial number at (column, row) of a grid of
// 64 x 32 modules.
SPModuleInfo CaliModule(int jxIndex, int inIndex, const std::string& id, int column, int row);
// A card with a serial number (may be empty) at port and string position,
// 256 x 64 pixels, type code 33, and the modules under the keys 0 to n - 1.
SReceiverStatus CaliCard(int port, int index, const std::string& serial, const QList<SPModuleInfo>& modules = {});
// How many pixels of `box` in a grab of `widget` have the grey of the empty
// check box's frame (a drawn empty box gives a few dozen).
int EmptyBoxFramePixels(QWidget* widget, const QRect& box);

class ReadCaliTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The S/N column's texts of the model, row by row.
    static QStringList SnColumn(const CReadCaliListView& list);

    // Checks rows of a dialog's list (model rows).
    static void CheckRows(CReadCaliDataDialog& dialog, const QList<int>& rows);
    // Answers the folder question with `folder`, clicks Read and waits for
    // the read to end; false when it did not.
    static bool ReadInto(CReadCaliDataDialog& dialog, const QString& folder);
    // The files below a folder, relative to it, sorted.
    static QStringList FilesBelow(const QString& folder);
    // The folders below a folder, relative to it, sorted.
    static QStringList FoldersBelow(const QString& folder);

    CFakeRuntimeControl runtime;
    CFakeReceiverControl receivers;
    CFakeCabinetLibControl library;
    CFakeRcvOpControl rcvop;
    ScopedRuntimeControl scopedRuntime{&runtime};
    ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    ScopedControl<ICabinetLibraryControl> scopedLibrary{g_pCabinetLibControl, &library};
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvop};
};

} // namespace tqtest
