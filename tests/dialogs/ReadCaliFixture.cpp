#include "ReadCaliFixture.h"

#include "calibration/ReadCaliListView.h"

#include "support/gui/GuiTest.h"

#include <QStandardItemModel>
#include <QThreadPool>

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

void ReadCaliTest::SetUp()
{
    ControlCallLog::Clear();
}

void ReadCaliTest::TearDown()
{
    ProcessEvents();
    QThreadPool::globalInstance()->waitForDone();
}

QStringList ReadCaliTest::SnColumn(const CReadCaliListView& list)
{
    QStringList texts;
    for (int r = 0; r < list.Model()->rowCount(); ++r)
        texts << list.Model()->item(r, 0)->text();
    return texts;
}

} // namespace tqtest
