#pragma once
// A simulator program on 127.0.0.1 taken in as the current processor, the
// way detection leaves it: found by address, its basic and status
// information, output ports and current project read into the model, and
// selected. The run-time, processor-list and cabinet controls are
// published and a protocol control receives the simulator's reports.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimulatorProcess.h"
#include "cabinet/CabinetControl.h"
#include "prclist/ProcessorListControl.h"
#include "runtime/RuntimeControl.h"
#include "tqcommon/Guid.h"

class CProtocalControl;
class ICabinetLayout;
class IDeviceBase;
class IDeviceManager;
class IPelorinOP;
class IPrcStatusData;

namespace tqtest {

class CSimulatorFixture : public ::testing::Test {
protected:
    CSimulatorFixture();
    ~CSimulatorFixture() override;

    void SetUp() override;
    void TearDown() override;

    // One more simulator on a port of its own, taken in as the first one is
    // (found, its information read into the model) but not selected; its
    // identity, the null id with a test failure when it could not be had.
    // Stopped and taken out of the model when the test ends. `switches` go
    // to the program ("--model=22" makes a processor of another kind, which
    // the device library keeps in a device set of its own).
    GUID AddSimulator(const std::vector<std::string>& switches = {});
    // Where a simulator keeps its state ("state.json").
    std::string StateFile(const GUID& processor) const;

    // The Pelorin operations objects of the device sets the manager holds,
    // the current set's first.
    std::vector<IPelorinOP*> PelorinOPs() const;

    // The simulated processor's layout in the model, or null.
    ICabinetLayout* Layout();
    // A model device of its own that loaded the archive the processor
    // exports for the project, knowing this processor's output ports (a
    // layout keeps cabinets only on ports the processor has). Null, with a
    // test failure, when it could not be had; released when the test ends.
    IDeviceBase* LoadExport(const GUID& projectId);
    // The layout of such a device.
    static ICabinetLayout* LayoutOf(IDeviceBase* device);

    std::string folder;  // the simulator's data, below HOME, ending in "/"
    uint16_t port = 0;
    CSimulatorProcess sim;
    CRuntimeControl runtime;
    CProcessorListControl list;
    CCabinetControl cabinets;
    IDeviceManager* manager = nullptr;
    std::unique_ptr<CProtocalControl> protocol;
    IPelorinOP* op = nullptr;
    GUID id;
    IPrcStatusData* status = nullptr;

private:
    // Finds the simulator on the port and reads its information; false
    // with a test failure when any step fails.
    bool TakeIn(const CSimulatorProcess& process, uint16_t udpPort, GUID& processor);
    void TakeOut(const GUID& processor, uint16_t udpPort);

    struct SFurther {
        uint16_t port = 0;
        GUID id{};
        std::unique_ptr<CSimulatorProcess> process;
    };
    std::vector<IDeviceBase*> m_readers;
    std::vector<SFurther> m_further;
};

} // namespace tqtest
