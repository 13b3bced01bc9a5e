// Card detection behind a processor of 80 (and 160) ports x 64 cards x 16
// modules, the card operations fake answering at once, beside the same
// statuses stored through the model alone (the port maps written one port
// at a time after the model is cleared): detection should stay within a
// small multiple (3x) of it, and grow with the port count, not faster.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <cstring>
#include <memory>
#include <vector>

#include "TQHVNDevice/ModuleDataParams.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "outputport/OutputPortControl.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "preference/PreferenceControl.h"
#include "rcvop/RcvOperationControl.h"
#include "rcvop/RcvStatusBuilder.h"
#include "receiver/ReceiverControl.h"
#include "runtime/RuntimeControl.h"
#include "support/FakeReceiverOP.h"
#include "support/control/ScopedFakeManager.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Guid.h"

namespace {

constexpr int kCardsPerPort = 64;
constexpr int kModulesPerCard = 16;

// Returns null when the model has no such interface for the device, so a device must be added
// before it is asked for one. T has to be the interface that iid names: the cast from void* checks
// nothing.
template <class T>
T* Feature(const SUUID& id, const char* iid)
{
    void* found = nullptr;
    return g_pDevicesData->QueryDeviceInterface(id, iid, &found) ? static_cast<T*>(found) : nullptr;
}

// Spreads the running port number over groups of eight, the first field counting from 1: port 13
// becomes {2, 134, 5, 13} and port 159 becomes {20, 134, 7, 159}. The fake's handlers use the
// plain number p as index.
SOutputMask Port(int p) { return SOutputMask{1 + p / 8, 134, p % 8, p}; }

// A current processor with `ports` ordered ports, each with 64 cards of 16
// modules as the fake hands them out, and the controls detection asks.
struct SScene {
    SUUID id = tq::NewGuid();
    // Order matters from here on: scopedClock takes the address of clock, and installed that of
    // manager, so each must be declared after the object it points to and is destroyed before it.
    tq::VirtualClock clock;
    tq::ScopedClock scopedClock{&clock};
    tqtest::CFakeReceiverOP cards;
    tqtest::CFakeDeviceSet set;
    tqtest::CFakeDeviceManager manager;
    tqtest::CScopedFakeManager installed{&manager};
    CRuntimeControl runtime;
    CReceiverControl receivers;
    COutputPortControl outputPorts;
    CProcessorBasicControl basic;
    CPreferenceControl preference;
    // Held by pointer so that it can be built late in the constructor, once the globals are set,
    // and destroyed first in the destructor.
    std::unique_ptr<CRcvOperationControl> control;
    // Own the blocks whose raw pointers the fake hands out. Each record sits in its own heap
    // allocation, so its address stays the same while the vectors grow, and it must live as long
    // as detection can run.
    std::vector<std::vector<std::unique_ptr<SRcvCardRecord>>> records;
    std::vector<std::vector<std::unique_ptr<SRcvModuleStateRecord>>> states;
    std::vector<RcvStatusPortMap> statuses;  // what detection stores, per port

    // Fills the global model first, then points the global controls at this scene's members, then
    // prepares the cards' answers. Only one scene may exist at a time, since a second would
    // overwrite the same globals.
    explicit SScene(int ports)
    {
        g_pDevicesData->AddDevice(id, 12, "bench processor", 0);
        g_pRuntimeData->AddPrcRuntime(id);
        SProcessorNode node;
        node.id = ToQUuid(id);
        g_pPrcListData->AddProcessor(node, false);
        g_pRuntimeData->SetSelectedNodes({id});
        g_pRuntimeControl = &runtime;
        g_pReceiverControl = &receivers;
        g_pOutputPortControl = &outputPorts;
        g_pPrcBasicControl = &basic;
        g_pPreferenceControl = &preference;
        OutputPortList list;
        for (int p = 0; p < ports; ++p) {
            SOutputPortInfo port;
            port.sPortMask = Port(p);
            port.NetworkPortOrder = true;
            list.push_back(port);
        }
        Feature<IOutputPort>(id, tqiid::IOutputPort)->SetOutputPortList(list);
        g_pConfigData->SetDefaultNetworkMode(false);
        // Comes after the control pointers and the port list are in place, so that anything it
        // looks up while being built is already there.
        control = std::make_unique<CRcvOperationControl>();
        manager.SetCurrentSet(&set);
        manager.SetReceiver(&cards);
        cards.SetRecording(false);

        records.resize(size_t(ports));
        states.resize(size_t(ports));
        for (int p = 0; p < ports; ++p) {
            RcvStatusPortMap onPort;
            for (int c = 0; c < kCardsPerPort; ++c) {
                auto r = std::make_unique<SRcvCardRecord>();
                // Zeroed before the keys are written, so every byte not set below is 0 and each
                // run sees the same records.
                std::memset(r->bytes, 0, sizeof r->bytes);
                rcvcard::SetKeys(*r, 0, p, c);
                rcvcard::SetI32(*r, rcvcard::kTypeCode, 35);
                auto s = std::make_unique<SRcvModuleStateRecord>();
                s->rcvIndex = c;
                for (int m = 0; m < kModulesPerCard; ++m) {
                    // A card's 16 entries differ only in byte 0, the module number; the right and
                    // bottom edges are the same 32 and 16 for all of them.
                    SRcvModuleStateEntry e;
                    std::memset(e.bytes, 0, sizeof e.bytes);
                    e.bytes[0] = uint8_t(m);
                    e.bytes[2] = 1;
                    tq::StoreU32LE(e.bytes + rcvmodulestate::kRight, 32);
                    tq::StoreU32LE(e.bytes + rcvmodulestate::kBottom, 16);
                    s->entries.push_back(e);
                }
                // The baseline's status is derived from the very record the fake will hand out,
                // with one state block holding just this card's modules. It has to happen before
                // the moves below, which leave r and s null.
                SReceiverStatus status = tqctl::StatusFromRecord(*r, Port(p));
                SDetectModuleStateParam one;
                one.results[0] = s.get();
                one.count = 1;
                tqctl::AddModuleEntries(status, one);
                onPort[c] = status;
                records[size_t(p)].push_back(std::move(r));
                states[size_t(p)].push_back(std::move(s));
            }
            statuses.push_back(std::move(onPort));
        }
        // Answers from the prepared records by pointer, without copying, so the fake adds little
        // to the measured time. A port yields 64 results. The handlers capture this, so the scene
        // must stay where it was built.
        cards.OnFill<int32_t, int32_t, SDetectPortRcvParam>(
            "DetectPortReceivers", [this](int32_t&, int32_t& port, SDetectPortRcvParam& block) {
                block.count = 0;
                for (auto& r : records[size_t(port)])
                    block.results[block.count++] = r.get();
            });
        cards.OnFill<int32_t, int32_t, SDetectModuleStateParam>(
            "DetectModuleStateInfos", [this](int32_t&, int32_t& port, SDetectModuleStateParam& block) {
                // One result per card, not per module: a port gives 64 records of 16 entries each.
                for (auto& s : states[size_t(port)])
                    block.results[block.count++] = s.get();
            });
    }
    // The global model outlives the scene, and the library may call a benchmark function several
    // times to settle the iteration count, so each scene takes out what it put in. The control
    // goes first, while the pointers it may use are still set; these are then cleared before the
    // members they point to are destroyed.
    ~SScene()
    {
        control.reset();
        g_pPreferenceControl = nullptr;
        g_pPrcBasicControl = nullptr;
        g_pOutputPortControl = nullptr;
        g_pReceiverControl = nullptr;
        g_pRuntimeControl = nullptr;
        g_pRuntimeData->SetSelectedNodes({});
        g_pRuntimeData->RemovePrcRuntime(id);
        g_pPrcListData->RemoveNode(ToQUuid(id));
        g_pDevicesData->RemoveDevice(id);
    }
    IRcvStatusData* Status() { return Feature<IRcvStatusData>(id, tqiid::IRcvStatusData); }
};

void BM_DetectReceivers(benchmark::State& state)
{
    // Building the scene is outside the timed loop. With 80 ports, a pass covers 5,120 cards and
    // 81,920 modules; with 160, twice that.
    SScene scene(int(state.range(0)));
    for (auto _ : state)
        scene.control->DetectReceivers(ToQUuid(scene.id), nullptr, false);
    // Read from the model after the last pass, so it also shows whether detection stored
    // everything: 80 ports should give 5120.
    state.counters["cards"] = double(scene.Status()->GetRcvStatusCount());
}
BENCHMARK(BM_DetectReceivers)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond);

// Baseline: the same statuses into the model, port by port.
void BM_StoreThroughModel(benchmark::State& state)
{
    SScene scene(int(state.range(0)));
    IRcvStatusData* status = scene.Status();
    for (auto _ : state) {
        // Makes every pass start from an empty model; otherwise the later ones would only write
        // over maps that are already there.
        status->ClearRcvStatus();
        for (size_t p = 0; p < scene.statuses.size(); ++p)
            status->SetPortRcvStatusMap(Port(int(p)), scene.statuses[p]);
    }
    // Should equal the count of the detection case with the same argument, or the two times do not
    // compare equal work.
    state.counters["cards"] = double(status->GetRcvStatusCount());
}
BENCHMARK(BM_StoreThroughModel)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
