#pragma once
// The receiving-card operation control under test with what it asks: the
// real model and controls (run-time, receiver, output-port, processor-basic,
// preference, cabinet library), a fake device manager whose current set
// hands out a recording card operations object, and a virtual clock.
// Progress records the control stores are collected as the progress bar
// would see them.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "cabinetlib/CabinetLibraryControl.h"
#include "outputport/OutputPortControl.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "preference/PreferenceControl.h"
#include "rcvop/RcvOperationControl.h"
#include "receiver/ReceiverControl.h"
#include "runtime/RuntimeControl.h"
#include "support/FakeReceiverOP.h"
#include "support/control/ModelProcessor.h"
#include "support/control/ScopedFakeManager.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

namespace tqtest {

// Every progress record that changed what the progress bar shows.
class CProgressRecorder final : public CObserver {
public:
    void Update(int eventCode) override;
    std::vector<SProgressInfo> Records() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<SProgressInfo> m_records;
};

// A card record as the device library stores it.
std::unique_ptr<SRcvCardRecord> CardRecord(int32_t index, int32_t type = 35);
// A card's module-state record: one entry per (jx, in, valid), 64 x 32 pixels each, side by side.
struct SSceneModule {
    int jx;
    int in;
    bool valid;
};
std::unique_ptr<SRcvModuleStateRecord> ModuleStates(int32_t card, const std::vector<SSceneModule>& modules);

// The link id the scene's processor has.
constexpr uint32_t kSceneLink = 0x0A000105;

class CRcvOpScene {
public:
    // `ports`: the order flags of the processor's output ports, global
    // indexes 0, 1, ... (slot 1, board 134).
    explicit CRcvOpScene(std::vector<bool> ports = {true, true});
    ~CRcvOpScene();
    CRcvOpScene(const CRcvOpScene&) = delete;
    CRcvOpScene& operator=(const CRcvOpScene&) = delete;

    static SOutputMask Port(int32_t global) { return SOutputMask{1, 134, global, global}; }
    // The cards the fake's port search, full detection and single-card
    // detection find on a port, and the module states of a port.
    void PutCards(int32_t port, std::vector<std::unique_ptr<SRcvCardRecord>> cards);
    void PutModules(int32_t port, std::vector<std::unique_ptr<SRcvModuleStateRecord>> states);
    IRcvStatusData* Status() const { return processor.Feature<IRcvStatusData>(tqiid::IRcvStatusData); }

    tq::VirtualClock clock;
    tq::ScopedClock scopedClock{&clock};
    CFakeReceiverOP cards;
    CFakeDeviceSet set;
    CFakeDeviceManager manager;
    CScopedFakeManager installed{&manager};
    CModelProcessor processor;
    CRuntimeControl runtime;
    CReceiverControl receivers;
    COutputPortControl outputPorts;
    CProcessorBasicControl basic;
    CPreferenceControl preference;
    CCabinetLibraryControl cabinetLibrary;
    std::unique_ptr<CRcvOperationControl> control;
    CProgressRecorder progress;

private:
    bool m_storedMode = false;
    std::mutex m_mutex;
    std::map<int32_t, std::vector<std::unique_ptr<SRcvCardRecord>>> m_cards;
    std::map<int32_t, std::vector<std::unique_ptr<SRcvModuleStateRecord>>> m_modules;
};

// Argument i of a logged call as a 32-bit value (-12345 when the call has
// none of that size), and its bytes.
inline int32_t IntArg(const SLoggedCall& call, size_t i)
{
    return call.args.size() > i && call.args[i].bytes.size() >= 4 ? int32_t(tq::LoadU32LE(call.args[i].bytes.data()))
                                                                   : -12345;
}
inline std::vector<uint8_t> ArgBytes(const SLoggedCall& call, size_t i)
{
    return call.args.size() > i ? call.args[i].bytes : std::vector<uint8_t>{};
}

} // namespace tqtest
