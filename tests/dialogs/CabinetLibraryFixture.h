#pragma once
// A cabinet library dialog over the recording cabinet-library fake: makers
// "beta" and "Alpha", three packs, a type held by all three ("Shared", its
// source the first pack), one held by the second pack alone ("Single",
// maker Alpha) and one by the third ("panel", maker beta, 256 x 144 at
// 59.94 Hz).
#include "TQModuleDialog/CabinetLibraryDialog.h"

#include "support/gui/FakeControls.h"

#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QImage>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class QAbstractItemView;
class QTreeView;

namespace tqtest {

constexpr uint32_t kSharedType = 0x000A0101;
constexpr uint32_t kSingleType = 0x000B0202;
constexpr uint32_t kPanelType = 0x000A0303;

SUUID PackId(uint32_t n);
SCabinetPackInfo Pack(uint32_t n, int32_t order, const QString& name, const QString& firmware);
SCabinetParam Type(uint32_t key, uint32_t pack, const QString& maker, const QString& name, bool first = false);

class CabinetLibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The library of the fixture.
    void FillLibrary();
    // The dialog, shown (not run).
    CCabinetLibraryDialog& Open();

    // A row of a tree: the top-level row r, or the child c of top row r.
    static QModelIndex Row(const QAbstractItemView* view, int r, int c = -1);
    // The texts of a row's cells.
    static QStringList Cells(const QModelIndex& row);
    // The top-level texts of a view's first column.
    static QStringList TopTexts(const QAbstractItemView* view);
    // The rows of a view's first column, with their children ("a/b").
    static QStringList AllTexts(const QAbstractItemView* view);
    // The view's viewport as painted now.
    static QImage Painted(QTreeView* view);

    CFakeCabinetLibControl library;
    ScopedControl<ICabinetLibraryControl> scopedLibrary{g_pCabinetLibControl, &library};
    std::unique_ptr<CCabinetLibraryDialog> dialog;
};

} // namespace tqtest
