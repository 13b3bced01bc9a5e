/*
 * Builds a side panel over fake controls and drives it as an operator would. Setup fills the fakes
 * first and then creates the panel, so the panel starts with a wall, a library and a selected
 * processor. Tests change card states, select cards to refresh the panel, then read or trigger its
 * menus. Teardown waits for pool work before the panel goes.
 */
#include "SidePanelFixture.h"

#include "support/gui/GuiTest.h"

#include <QAction>
#include <QMenu>
#include <QThreadPool>

namespace tqtest {

void SidePanelTest::SetUp()
{
    ControlCallLog::Clear();
    rcvOp.UseWall(&receivers.wall);
    runtime.PutSelection({QUuid(0x11, 0x22, 0x33, 1, 2, 3, 4, 5, 6, 7, 8)});
    MakeWall();
    panel = std::make_unique<CTQSidePanelView>(nullptr);
    panel->resize(400, 600);
}

void SidePanelTest::TearDown()
{
    // Pool tasks started by the panel must end while it still exists, so this comes before the
    // reset.
    Settle();
    panel.reset();
    ProcessEvents();
}

SUUID SidePanelTest::Pack(int n)
{
    SUUID id{};
    id.Data1 = 0xA0 + uint32_t(n);
    return id;
}

SRcvCardKey SidePanelTest::PanelKey(int card)
{
    SRcvCardKey key;
    key.sPortMask = SOutputMask{1, 2, 0, 0};
    key.index = card;
    return key;
}

void SidePanelTest::MakeWall()
{
    QList<SReceiverStatus> cards = CFakeCardWall::Make(1, 4, 2);
    for (SReceiverStatus& card : cards) {
        // These three bytes make up the cabinet type: 0x0A, 0x03 and 0x45 give kPanelType,
        // 0x000A0345.
        card.manufacturerID = 0x0A;
        card.productFamily = 0x03;
        card.vardenKQSID = 0x45;
        card.maxBrightness = 2000;
        card.curBrightness = 0.5f;
        card.fTestModeFrameRate = 60.0f;
        card.sSerialNum = "CARD" + std::to_string(card.index);
    }
    receivers.wall.SetCards(cards);
    QList<SCabinetPackInfo> packs;
    for (int n = 0; n < 3; ++n) {
        SCabinetPackInfo pack;
        pack.PackId = Pack(n);
        pack.order = n;
        pack.Name = std::string("Pack ") + char('A' + n);
        packs.append(pack);
    }
    library.SetPackages(packs);
    QList<SCabinetParam> types;
    for (int n = 0; n < 3; ++n) {
        SCabinetParam type;
        type.paramID = kPanelType;
        type.packID = Pack(n);
        type.companyName = "Maker Ten";
        type.paramName = "P2.6";
        // The three entries share ID and names; the pack and maxima of 1000, 1001 and 1002 tell
        // them apart.
        type.maxLuminance = 1000 + n;
        type.bFirstUse = n == 0;
        types.append(type);
    }
    SCabinetParam other;
    other.paramID = kPanelOtherType;
    other.packID = Pack(0);
    other.companyName = "Maker Ten";
    other.paramName = "P3.9";
    types.append(other);
    library.SetTypes(types);
}

void SidePanelTest::Select(const std::vector<int>& cards)
{
    std::vector<SRcvCardKey> keys;
    for (int card : cards)
        keys.push_back(PanelKey(card));
    runtime.SetSelectedRcvList(keys);
    panel->RefreshWindow();
}

// Changes the wall only; the panel shows it after the next refresh. A failed assertion ends this
// helper, not the calling test.
void SidePanelTest::EditCard(int card, const std::function<void(SReceiverStatus&)>& change)
{
    ASSERT_TRUE(receivers.wall.Edit(0, card, change));
}

QStringList SidePanelTest::Entries(CDropDownCombox* dropDown)
{
    QStringList texts;
    if (QMenu* menu = dropDown->menu()) {
        for (QAction* action : menu->actions()) {
            if (action->isVisible())
                texts << action->text();
        }
    }
    return texts;
}

// Returns false without a menu or a visible match; of equal texts the first is triggered.
bool SidePanelTest::Pick(CDropDownCombox* dropDown, const QString& text)
{
    QMenu* menu = dropDown->menu();
    if (!menu)
        return false;
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->text() == text) {
            action->trigger();
            return true;
        }
    }
    return false;
}

void SidePanelTest::Settle()
{
    // Wait first: signals queued by the finishing tasks are then delivered below.
    QThreadPool::globalInstance()->waitForDone(10000);
    ProcessEvents();
}

} // namespace tqtest
