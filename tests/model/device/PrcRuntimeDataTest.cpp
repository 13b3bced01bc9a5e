#include <atomic>
#include <chrono>
#include <future>
#include <vector>

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "runtime/PrcRuntimeData.h"

using tqtest::TestId;

namespace {

template <class I>
I* Query(tqtest::ModelFixture& model, const SUUID& id, const char* iid)
{
    void* out = nullptr;
    return model.devices.QueryDeviceInterface(id, iid, &out) ? static_cast<I*>(out) : nullptr;
}

struct RecordingWorker final : IPrcWorker {
    std::atomic<int> stops{0};
    std::atomic<int> wakes{0};
    std::function<void()> onStop;
    void Stop() override
    {
        ++stops;
        if (onStop)
            onStop();
    }
    void Wake() override { ++wakes; }
};

} // namespace

// A fresh object answers the starting values of its fields.
TEST(PrcRuntimeData, FreshValues)
{
    CPrcRuntimeData prc;
    EXPECT_EQ(prc.GetPrcValueC(), -1);
    EXPECT_EQ(prc.GetPrcValueD(), -1);
    EXPECT_EQ(prc.GetPrcValueE(), 2);
    EXPECT_EQ(prc.GetPrcValueF(), 3);
    EXPECT_EQ(prc.GetSubViewIndex(), 1);
    EXPECT_EQ(prc.GetCurrentViewId(), 40);
    EXPECT_TRUE(prc.IsAtFirstViewId());
    EXPECT_TRUE(prc.NeedsWorkerThread());
    EXPECT_EQ(prc.GetCurrentLayer(), SUUID());
    EXPECT_EQ(prc.GetSelectedItem().eSignalType, -1);
    int32_t first = 0, second = 0;
    EXPECT_TRUE(prc.GetPrcValuePair(first, second));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(prc.GetCabinetParam().width, 128);
    EXPECT_EQ(prc.PopViewId(), 29);
    EXPECT_FALSE(prc.SetCurrentLayer(SUUID()));
    EXPECT_TRUE(prc.SetCurrentLayer(TestId(4)));
    EXPECT_FALSE(prc.SetCurrentLayer(TestId(4)));
    EXPECT_FALSE(prc.SetCurrentLayer(SUUID()));
    EXPECT_EQ(prc.GetCurrentLayer(), TestId(4));
    EXPECT_FALSE(prc.SetPrcProgressInfo(SProgressInfo{}));
    EXPECT_TRUE(prc.SetPrcProgressInfo(SProgressInfo{1, 0, 50}));
    EXPECT_TRUE(prc.SetSelectedItemList({TestId(1), TestId(2)}));
    EXPECT_FALSE(prc.SetSelectedItemList({TestId(1), TestId(2)}));
    std::vector<SUUID> items;
    EXPECT_EQ(prc.GetSelectedItemList(items), 2);
}

// The view stack holds each id once; popping returns the new top, 29 when
// it runs empty.
TEST(PrcRuntimeData, ViewStack)
{
    CPrcRuntimeData prc;
    prc.PushViewId(35);
    prc.PushViewId(35);
    EXPECT_EQ(prc.PopViewId(), 29);
    EXPECT_EQ(prc.GetCurrentViewId(), 40);
    prc.PushViewId(1);
    prc.PushViewId(2);
    prc.PushViewId(3);
    EXPECT_FALSE(prc.IsAtFirstViewId());
    EXPECT_EQ(prc.PopViewId(), 2);
    EXPECT_EQ(prc.GetCurrentViewId(), 2);
    prc.ClearViewIds();
    EXPECT_EQ(prc.GetCurrentViewId(), 40);
}

// Selections depend on the current view: views 32 and 34 keep their own,
// the others put the marked ids first.
TEST(PrcRuntimeData, ViewSelections)
{
    CPrcRuntimeData prc;
    EXPECT_EQ(prc.GetViewSelection(), (std::vector<int32_t>{}));
    prc.SetMarkedId(5, true);
    prc.SetMarkedId(5, true);
    prc.PushViewId(10);
    prc.SetViewSelection({7, 5});
    EXPECT_EQ(prc.GetViewSelection(), (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(prc.GetMarkedIds(), (std::vector<int32_t>{5}));
    EXPECT_TRUE(prc.IsMarkedId(5));

    prc.PushViewId(34);
    EXPECT_EQ(prc.GetViewSelection(), (std::vector<int32_t>{20}));
    prc.SetViewSelection({1, 2});
    EXPECT_EQ(prc.GetViewSelection(), (std::vector<int32_t>{20}));
    EXPECT_TRUE(prc.GetMarkedIds().empty());

    prc.PopViewId();
    prc.PushViewId(32);
    EXPECT_EQ(prc.GetViewSelection(), (std::vector<int32_t>{18}));
    prc.SetViewSelection({9});
    EXPECT_EQ(prc.GetViewSelection(), (std::vector<int32_t>{9}));
    EXPECT_TRUE(prc.GetMarkedIds().empty());

    prc.PopViewId();
    prc.SetMarkedId(5, false);
    EXPECT_FALSE(prc.IsMarkedId(5));
    EXPECT_EQ(prc.GetViewSelection(), (std::vector<int32_t>{5, 7}));
}

// Card buffers keep exactly the bytes stored; a block handed out earlier
// stays as it was when the card is stored again; oversized or null input
// is refused and keeps what was there.
TEST(PrcRuntimeData, CardBuffers)
{
    CPrcRuntimeData prc;
    const SRcvCardKey card{SOutputMask{1, 2, 0, 3}, 4};
    EXPECT_EQ(prc.GetCardBuffer(card), nullptr);
    EXPECT_EQ(prc.GetCardBufferLength(card), 0u);

    std::vector<uint8_t> first(1000, 0xAB);
    prc.StoreCardBuffer(card, first.data(), first.size());
    const SharedBytes held = prc.GetCardBuffer(card);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->size(), 1000u);

    std::vector<uint8_t> second(100, 0x11);
    prc.StoreCardBuffer(card, second.data(), second.size());
    EXPECT_EQ(prc.GetCardBufferLength(card), 100u);
    const SharedBytes now = prc.GetCardBuffer(card);
    EXPECT_EQ(*now, second);
    EXPECT_EQ(held->size(), 1000u);
    EXPECT_EQ((*held)[999], 0xAB);

    std::vector<uint8_t> largest(kMaxCardBufferBytes, 0x22);
    prc.StoreCardBuffer(card, largest.data(), largest.size());
    EXPECT_EQ(prc.GetCardBufferLength(card), kMaxCardBufferBytes);
    largest.push_back(0x33);
    prc.StoreCardBuffer(card, largest.data(), largest.size());
    EXPECT_EQ(prc.GetCardBufferLength(card), kMaxCardBufferBytes);
    prc.StoreCardBuffer(card, nullptr, 10);
    EXPECT_EQ(prc.GetCardBufferLength(card), kMaxCardBufferBytes);
    prc.StoreCardBuffer(card, nullptr, 0);
    EXPECT_EQ(prc.GetCardBufferLength(card), 0u);
    EXPECT_NE(prc.GetCardBuffer(card), nullptr);
}

// The current layer follows the layout: the highest z-order above 0 (the
// first in list order on a tie) when the held layer is gone; a held layer
// that still exists stays.
TEST(PrcRuntimeData, CheckCurrentLayer)
{
    tqtest::ModelFixture model;
    const SUUID id = model.AddProcessor(1);
    SNewProjectParam project;
    project.projectId = TestId(0x90);
    project.layerId = TestId(3);
    Query<IPrcStatusData>(model, id, tqiid::IPrcStatusData)->CreateProject(project);
    ICabinetLayout* layout = Query<ICabinetLayout>(model, id, tqiid::ICabinetLayout);
    ASSERT_NE(layout, nullptr);
    layout->AddLayer(SLayerInfo{TestId(2), "B", 5, true});
    layout->AddLayer(SLayerInfo{TestId(1), "A", 5, true});

    IPrcRuntimeData* prc = model.runtime.GetPrcRuntime(id);
    ASSERT_NE(prc, nullptr);
    prc->SetCurrentLayer(TestId(9));
    prc->CheckCurrentLayer(id);
    EXPECT_EQ(prc->GetCurrentLayer(), TestId(2));
    prc->SetCurrentLayer(TestId(1));
    prc->CheckCurrentLayer(id);
    EXPECT_EQ(prc->GetCurrentLayer(), TestId(1));
    // An unknown processor changes nothing.
    prc->CheckCurrentLayer(TestId(77));
    EXPECT_EQ(prc->GetCurrentLayer(), TestId(1));
}

// Worker pairs: invoking without a worker does nothing; destruction stops
// the worker and joins and deletes its thread; a thread handed in without
// a worker is left alone.
TEST(PrcRuntimeData, WorkerPairsAreStoppedAtDestruction)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    // The threads are not started: stopping them is then the same calls
    // without an event loop to end (whose wake-up inside Qt the thread
    // sanitizer cannot see through).
    RecordingWorker worker;
    QThread* thread = new QThread;
    QThread lonely;
    {
        CPrcRuntimeData prc;
        prc.InvokeWorker();
        prc.InvokeSecondWorker();
        prc.SetWorkerThread(thread, &worker);
        EXPECT_FALSE(prc.NeedsWorkerThread());
        prc.InvokeWorker();
        EXPECT_EQ(worker.wakes.load(), 1);
        prc.SetSecondWorkerThread(&lonely, nullptr);
        prc.InvokeSecondWorker();
    }
    EXPECT_EQ(worker.stops.load(), 1);
    EXPECT_FALSE(lonely.isRunning());
}

// Removing a processor's run-time object does not hold the run-time data's
// lock while the object's worker is stopped: a stopping worker may still
// read the run-time data from another thread.
TEST(RuntimeData, RemovalStopsWorkersOutsideTheLock)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    tqtest::ModelFixture model;
    const SUUID id = model.AddProcessor(1);
    RecordingWorker worker;
    bool readDuringStop = false;
    std::future<bool> reader;  // outlives the stop, so a failing run ends too
    worker.onStop = [&] {
        reader = std::async(std::launch::async, [&] { return model.runtime.GetNetworkMode(); });
        readDuringStop = reader.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    };
    QThread* thread = new QThread;
    model.runtime.GetPrcRuntime(id)->SetWorkerThread(thread, &worker);
    model.runtime.RemovePrcRuntime(id);
    EXPECT_EQ(worker.stops.load(), 1);
    EXPECT_TRUE(readDuringStop);
    EXPECT_EQ(model.runtime.GetPrcRuntime(id), nullptr);
}

// One object per processor: a second add keeps the first; the current
// processor's view index goes through its object.
TEST(RuntimeData, PerProcessorObjects)
{
    tqtest::ModelFixture model;
    EXPECT_FALSE(model.runtime.SetCurPrcViewIndex(3));
    EXPECT_EQ(model.runtime.GetCurPrcViewIndex(), 0);
    EXPECT_EQ(model.runtime.GetCurPrcRuntime(), nullptr);

    const SUUID id = model.AddCurrent(1);
    IPrcRuntimeData* prc = model.runtime.GetPrcRuntime(id);
    ASSERT_NE(prc, nullptr);
    model.runtime.AddPrcRuntime(id);
    EXPECT_EQ(model.runtime.GetPrcRuntime(id), prc);
    EXPECT_EQ(model.runtime.GetCurPrcRuntime(), prc);
    EXPECT_TRUE(model.runtime.SetCurPrcViewIndex(3));
    EXPECT_FALSE(model.runtime.SetCurPrcViewIndex(3));
    EXPECT_EQ(model.runtime.GetCurPrcViewIndex(), 3);
    EXPECT_EQ(prc->GetViewIndex(), 3);

    model.runtime.RemovePrcRuntime(id);
    EXPECT_EQ(model.runtime.GetPrcRuntime(id), nullptr);
    model.runtime.RemovePrcRuntime(id);
    const SUUID second = model.AddProcessor(2);
    model.AddProcessor(3);
    model.runtime.RemoveAllPrcRuntime();
    EXPECT_EQ(model.runtime.GetPrcRuntime(second), nullptr);
}
