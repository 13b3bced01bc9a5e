/*
 * Builds module records at grid places, puts them on the fake card wall and collects what a
 * dialog's result box says. A test sets its modules before it opens a dialog, and arms
 * AnswerNextBox before the step that raises the box, then waits on the record it returned.
 */
#include "ModuleDialogFixture.h"

#include "TQCustomControl/MessageBox.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include <QDialog>
#include <QLabel>

namespace tqtest {

void ModuleDialogTest::SetUp()
{
    ControlCallLog::Clear();
    operations.UseWall(&receivers.wall);
}

void ModuleDialogTest::TearDown()
{
    // Runs pending events while the fixture's fakes still exist, as members are destroyed only
    // after TearDown.
    ProcessEvents();
}

SPModuleInfo ModuleDialogTest::ModuleAt(int jx, int row, int column, bool valid)
{
    SPModuleInfo module;
    module.jxIndex = jx;
    module.inIndex = 0;
    module.bValid = valid;
    module.width = kModuleWidth;
    module.height = kModuleHeight;
    // Offsets are whole multiples of the module size: row 1, column 2 gives x 128, y 32.
    module.offsetX = column * kModuleWidth;
    module.offsetY = row * kModuleHeight;
    // Gains differ by channel and by index, so a mix-up shows: jx 3 gives 103, 203, 303, 403.
    module.gain = SPModuleGain{100 + jx, 200 + jx, 300 + jx, 400 + jx};
    module.id = "M" + std::to_string(jx);
    return module;
}

void ModuleDialogTest::SetModules(const std::map<int32_t, SPModuleInfo>& modules)
{
    QList<SReceiverStatus> cards = CFakeCardWall::Make(1, 1, 0);
    cards[0].moduleInfos = modules;
    receivers.wall.SetCards(cards);
}

void ModuleDialogTest::SetFullGrid(int rows, int columns)
{
    std::map<int32_t, SPModuleInfo> modules;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int key = r * columns + c;
            modules[key] = ModuleAt(key, r, c);
        }
    }
    SetModules(modules);
}

SReceiverStatus ModuleDialogTest::Card() const
{
    SReceiverStatus card;
    receivers.wall.Find(0, 0, card);
    return card;
}

std::shared_ptr<ModuleDialogTest::SBoxAnswer> ModuleDialogTest::AnswerNextBox()
{
    auto box = std::make_shared<SBoxAnswer>();
    // The handler shares ownership of the record, which therefore outlives a test that returns
    // early.
    ModalAnswer::Then([box](QDialog* dialog) {
        if (auto* message = qobject_cast<CMessageBox*>(dialog))
            box->type = message->MsgType();
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->objectName() == QLatin1String("Header"))
                box->title = label->text();
            else if (!label->text().isEmpty())
                box->texts << label->text();
        }
        box->answered = true;
        dialog->accept();
    });
    return box;
}

bool ModuleDialogTest::WaitForBox(const std::shared_ptr<SBoxAnswer>& box)
{
    return WaitFor([&]() { return box->answered; });
}

} // namespace tqtest
