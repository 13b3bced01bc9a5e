/*
 * Builds, drives and inspects the menu bar for the tests; Make has to run before Select or
 * Enabled, since both dereference the bar unchecked.
 */
#include "MenuBarFixture.h"

#include "support/gui/GuiTest.h"

#include <QAction>

#include <vector>

namespace tqtest {

void MenuBarTest::SetUp()
{
    ControlCallLog::Clear();
}

void MenuBarTest::TearDown()
{
    bar.reset();
    ProcessEvents();
}

CTQMenuBar& MenuBarTest::Make()
{
    // The new bar is constructed before the assignment destroys the previous one, whose references
    // then dangle.
    bar = std::make_unique<CTQMenuBar>(nullptr);
    return *bar;
}

// Select(2) selects indexes 0 and 1 on port 0; Select(0) passes an empty selection.
void MenuBarTest::Select(int cards)
{
    std::vector<SRcvCardKey> keys;
    for (int i = 0; i < cards; ++i) {
        SRcvCardKey key;
        key.sPortMask.globalPortIndex = 0;
        key.index = i;
        keys.push_back(key);
    }
    runtime.SetSelectedRcvList(keys);
    bar->RcvSelectChanged();
}

QMap<int, bool> MenuBarTest::Enabled() const
{
    QMap<int, bool> states;
    for (int id = CTQMenuBar::kFirstAction; id <= CTQMenuBar::kLastAction; ++id)
        states.insert(id, bar->Action(id)->isEnabled());
    return states;
}

QString MenuBarTest::Documents() const
{
    return QString::fromStdString(home.Path()) + QStringLiteral("/Documents");
}

QString MenuBarTest::LibraryFolder() const
{
    return Documents() + QStringLiteral("/Halvane/VelmoraTQ/CabinetLibrary/");
}

} // namespace tqtest
