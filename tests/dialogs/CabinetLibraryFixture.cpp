/*
 * Builds numbered pack and type records, loads them into the fake library, and opens the dialog
 * under test. The view helpers then turn what its models and viewport hold into string lists or an
 * image that a test can compare.
 */
#include "CabinetLibraryFixture.h"

#include "support/gui/GuiTest.h"

#include <QAbstractItemModel>
#include <QTreeView>
#include <QtTest/QTest>

namespace tqtest {

SUUID PackId(uint32_t n)
{
    // The last byte is set whatever n is, so even PackId(0) is not an all-zero id.
    SUUID id;
    id.Data1 = n;
    id.Data4[7] = 0x5A;
    return id;
}

SCabinetPackInfo Pack(uint32_t n, int32_t order, const QString& name, const QString& firmware)
{
    SCabinetPackInfo pack;
    pack.PackId = PackId(n);
    pack.order = order;
    pack.Name = name.toStdString();
    pack.FirmwareVersion = firmware.toStdString();
    pack.Issue = "I" + std::to_string(n);
    pack.Type = "Released";
    pack.Organisation = "Lab " + std::to_string(n);
    // Gives a two-digit day only for n from 1 to 9: 3 becomes "2023-01-03".
    pack.CreationDate = "2023-01-0" + std::to_string(n);
    pack.reservedText = "note " + std::to_string(n);
    return pack;
}

SCabinetParam Type(uint32_t key, uint32_t pack, const QString& maker, const QString& name, bool first)
{
    SCabinetParam type;
    type.paramID = key;
    type.packID = PackId(pack);
    type.companyName = maker.toStdString();
    type.paramName = name.toStdString();
    // Status and version carry the pack number, so entries sharing a key still differ by pack:
    // pack 2 gives "S2" and "R2".
    type.status = "S" + std::to_string(pack);
    type.version = "R" + std::to_string(pack);
    type.bFirstUse = first;
    return type;
}

void CabinetLibraryTest::SetUp()
{
    ControlCallLog::Clear();
}

void CabinetLibraryTest::TearDown()
{
    // The dialog goes while the fake library is still installed, and events left pending are
    // handled before the next test.
    dialog.reset();
    ProcessEvents();
}

void CabinetLibraryTest::FillLibrary()
{
    library.SetPackages({Pack(1, 0, "Pack one", "V1.0"), Pack(2, 1, "Pack two", "V2.0"),
                         Pack(3, 2, "Pack three", "V3.0")});
    SCabinetParam panel = Type(kPanelType, 3, "beta", "panel");
    panel.width = 256;
    panel.height = 144;
    panel.maxFrequence = 59.94;
    library.SetTypes({Type(kSharedType, 1, "beta", "Shared", true), Type(kSharedType, 2, "beta", "Shared"),
                      Type(kSharedType, 3, "beta", "Shared"), Type(kSingleType, 2, "Alpha", "Single"), panel});
}

CCabinetLibraryDialog& CabinetLibraryTest::Open()
{
    dialog = std::make_unique<CCabinetLibraryDialog>(nullptr);
    dialog->show();
    // A failed expectation does not return, so the caller gets the dialog even if exposure times
    // out. A second Open() destroys the earlier dialog, and references to it dangle.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ProcessEvents();
    return *dialog;
}

QModelIndex CabinetLibraryTest::Row(const QAbstractItemView* view, int r, int c)
{
    const QAbstractItemModel* model = view->model();
    const QModelIndex top = model->index(r, 0);
    return c < 0 ? top : model->index(c, 0, top);
}

QStringList CabinetLibraryTest::Cells(const QModelIndex& row)
{
    QStringList cells;
    const QAbstractItemModel* model = row.model();
    // An invalid index has no model and yields an empty list. Columns are counted under the row's
    // parent, so child rows work too.
    for (int column = 0; model && column < model->columnCount(row.parent()); ++column)
        cells << row.sibling(row.row(), column).data().toString();
    return cells;
}

QStringList CabinetLibraryTest::TopTexts(const QAbstractItemView* view)
{
    QStringList texts;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        texts << Row(view, r).data().toString();
    return texts;
}

QStringList CabinetLibraryTest::AllTexts(const QAbstractItemView* view)
{
    QStringList texts;
    const QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex top = Row(view, r);
        texts << top.data().toString();
        // Goes one level down only; deeper rows are not listed.
        for (int c = 0; c < model->rowCount(top); ++c)
            texts << top.data().toString() + QLatin1Char('/') + model->index(c, 0, top).data().toString();
    }
    return texts;
}

QImage CabinetLibraryTest::Painted(QTreeView* view)
{
    // Pending updates are handled first; grabbing the viewport leaves out the header and scroll
    // bars.
    ProcessEvents();
    return view->viewport()->grab().toImage();
}

} // namespace tqtest
