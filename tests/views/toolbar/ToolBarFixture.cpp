/*
 * Builds a tool bar over fake controls and lets a test drive it step by step. Make creates the bar
 * and then a recorder for its signals; Tick and Fire stand in for elapsed time. Detection runs in
 * tasks, so a test calls Settle before it reads counts or widget state. TearDown releases and
 * drains those tasks while the fakes still exist.
 */
#include "ToolBarFixture.h"

#include "support/gui/GuiTest.h"

#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/PureImageBtn.h"

#include <QAction>
#include <QHostAddress>
#include <QMenu>
#include <QThreadPool>

#include <algorithm>

namespace tqtest {

CToolBarSignals::CToolBarSignals(CTQToolBar* bar)
{
    // Passing this as context ends the connection with the recorder and runs the lambda in the
    // recorder's thread.
    connect(bar, &CTQToolBar::DataChanged, this, [this]() { ++dataChanged; });
    connect(bar, &CTQToolBar::PrcDetectFinished, this, [this]() { ++prcDetectFinished; });
    connect(bar, &CTQToolBar::EnableActions, this, [this](bool on) { enableActions.push_back(on); });
}

SProcessorNode Processor(const QString& name, const char* ip, int idByte)
{
    SProcessorNode node;
    node.name = name;
    // Only the last byte varies, so equal idByte values give equal ids, and 257 wraps to 1.
    node.id = QUuid(0x12345678, 0x9ABC, 0xDEF0, 1, 2, 3, 4, 5, 6, 7, static_cast<uchar>(idByte));
    node.address.ip = static_cast<int32_t>(QHostAddress(QString::fromLatin1(ip)).toIPv4Address());
    return node;
}

SNetAdapterInfo Adapter(const std::string& name, const std::string& description, uint32_t state)
{
    SNetAdapterInfo adapter;
    adapter.name = name;
    adapter.description = description;
    adapter.status = static_cast<int32_t>(state);
    return adapter;
}

void ToolBarTest::SetUp()
{
    ControlCallLog::Clear();
}

void ToolBarTest::TearDown()
{
    // Open the gates first: a task held in one could not end, and WaitForTasks would run into its
    // timeout.
    prcBasic.detectGate.Open();
    rcvOp.detectGate.Open();
    bar.reset();
    emitted.reset();
    WaitForTasks();
    ProcessEvents();
}

void ToolBarTest::Make(bool networkMode)
{
    preference.networkMode = networkMode;
    bar = std::make_unique<CTQToolBar>();
    bar->resize(900, 32);
    // Connected after construction, so signals emitted by the constructor are not counted.
    emitted = std::make_unique<CToolBarSignals>(bar.get());
    Timer("RefreshTimer")->stop();
}

QTimer* ToolBarTest::Timer(const char* name) const
{
    return bar->findChild<QTimer*>(QString::fromLatin1(name));
}

void ToolBarTest::Fire(const char* timerName)
{
    QTimer* timer = Timer(timerName);
    ASSERT_NE(timer, nullptr) << timerName;
    // Emits the signal by name, without waiting for the interval or stopping the timer.
    QMetaObject::invokeMethod(timer, "timeout");
}

void ToolBarTest::Tick()
{
    Fire("RefreshTimer");
}

bool WaitForTasks()
{
    return WaitFor([]() { return CTQToolBar::RunningTaskCount() == 0; }, 10000);
}

void ToolBarTest::Settle()
{
    // Delivered events can start further tasks, so waiting and delivering are repeated.
    for (int round = 0; round < 4; ++round) {
        WaitForTasks();
        ProcessEvents();
    }
}

CDropDownCombox* ToolBarTest::ProcessorDropDown() const
{
    return bar->DropDown(CTQToolBar::enDropDownProcessor);
}

CDropDownCombox* ToolBarTest::AdapterDropDown() const
{
    return bar->DropDown(CTQToolBar::enDropDownAdapter);
}

QMenu* ToolBarTest::MenuOf(CDropDownCombox* dropDown) const
{
    return dropDown->menu();
}

QStringList ToolBarTest::EntryTexts(CDropDownCombox* dropDown) const
{
    QStringList texts;
    if (QMenu* menu = dropDown->menu()) {
        for (QAction* action : menu->actions())
            texts << action->text();
    }
    return texts;
}

bool ToolBarTest::DetectEnabled() const
{
    return bar->ImageBtn(CTQToolBar::enBtnDetect)->isEnabled();
}

int ToolBarTest::CountEnable(bool value) const
{
    return static_cast<int>(std::count(emitted->enableActions.begin(), emitted->enableActions.end(), value));
}

} // namespace tqtest
