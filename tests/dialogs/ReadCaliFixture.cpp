/*
 * Builds card and module records for a fake wall, counts check-box pixels in a widget grab, and
 * drives the read dialog the way a user would. A test puts cards on the wall first, then ticks
 * rows, then starts a read, and afterwards compares the sorted paths of what was written.
 */
#include "ReadCaliFixture.h"

#include "calibration/ReadCaliListView.h"
#include "TQModuleDialog/ReadCaliDataDialog.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ScriptedFileDialogs.h"

#include <QColor>
#include <QDirIterator>
#include <QImage>
#include <QPushButton>
#include <QStandardItemModel>
#include <QThreadPool>
#include <QWidget>

#include <cstdlib>

namespace tqtest {

SPModuleInfo CaliModule(int jxIndex, int inIndex, const std::string& id, int column, int row)
{
    SPModuleInfo module;
    module.jxIndex = jxIndex;
    module.inIndex = inIndex;
    module.id = id;
    module.bValid = true;
    module.vardenKQSID = 0;
    module.width = 64;
    module.height = 32;
    // Offsets are whole module sizes, so column 1, row 1 lands at (64, 32).
    module.offsetX = 64 * column;
    module.offsetY = 32 * row;
    return module;
}

SReceiverStatus CaliCard(int port, int index, const std::string& serial, const QList<SPModuleInfo>& modules)
{
    SReceiverStatus card;
    card.sPortMask = SOutputMask{0, 0, 0, port};
    card.index = index;
    card.type = 33;
    card.sSerialNum = serial;
    card.width = 256;
    card.height = 64;
    for (int k = 0; k < modules.size(); ++k)
        card.moduleInfos[k] = modules[k];
    return card;
}

int EmptyBoxFramePixels(QWidget* widget, const QRect& box)
{
    const QImage image = widget->grab().toImage();
    // Clipping keeps pixelColor inside the image; a box wholly outside leaves both loops empty and
    // returns 0.
    const QRect inside = box.intersected(image.rect());
    int frame = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by at most 23, so red passes from 83 to 129.
            frame += (std::abs(c.red() - 0x6A) < 24 && std::abs(c.green() - 0x70) < 24 &&
                      std::abs(c.blue() - 0x7C) < 24)
                         ? 1
                         : 0;
        }
    }
    return frame;
}

void ReadCaliTest::SetUp()
{
    ControlCallLog::Clear();
}

void ReadCaliTest::TearDown()
{
    ProcessEvents();
    // Pool tasks must end while the fakes, members of this fixture, still exist.
    QThreadPool::globalInstance()->waitForDone();
}

QStringList ReadCaliTest::SnColumn(const CReadCaliListView& list)
{
    QStringList texts;
    for (int r = 0; r < list.Model()->rowCount(); ++r)
        texts << list.Model()->item(r, 0)->text();
    return texts;
}

void ReadCaliTest::CheckRows(CReadCaliDataDialog& dialog, const QList<int>& rows)
{
    // Rows are ticked in the order given, which is also the order the list keeps them; each must
    // exist in the model.
    for (int r : rows)
        dialog.ListView()->Model()->item(r, 0)->setCheckState(Qt::Checked);
}

bool ReadCaliTest::ReadInto(CReadCaliDataDialog& dialog, const QString& folder)
{
    ScriptedFileDialogs files;
    // The answer has to be scripted before the click, because click() runs its handlers before
    // returning.
    files.Answer(ScriptedFileDialogs::Directory, folder);
    dialog.ReadButton()->click();
    return WaitFor([&]() { return !dialog.IsReading(); });
}

namespace {

QStringList EntriesBelow(const QString& folder, QDir::Filters filters)
{
    QStringList names;
    QDirIterator it(folder, filters | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, so sorting makes the lists comparable.
    names.sort();
    return names;
}

} // namespace

QStringList ReadCaliTest::FilesBelow(const QString& folder)
{
    return EntriesBelow(folder, QDir::Files);
}

QStringList ReadCaliTest::FoldersBelow(const QString& folder)
{
    return EntriesBelow(folder, QDir::Dirs);
}

} // namespace tqtest
