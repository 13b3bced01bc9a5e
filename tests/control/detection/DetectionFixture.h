#pragma once
// The processor-basic control over the kit's fake manager, with the
// run-time, list and protocol controls it calls published, V-family objects
// the test fills, and the model emptied before and after each test.
#include <arpa/inet.h>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "prclist/ProcessorListControl.h"
#include "protocol/ProtocalControl.h"
#include "runtime/RuntimeControl.h"
#include "support/FakeProcessorVOP.h"
#include "support/control/ControlDevice.h"
#include "support/control/FakeProcessorVInfo.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Guid.h"

namespace tqtest {

inline void EmptyModel()
{
    g_pRuntimeData->SetSelectedNodes({});
    g_pRuntimeData->SetNetworkMode(false);
    g_pPrcListData->ClearAll();
    g_pDevicesData->RemoveAllDevices();
    g_pRuntimeData->RemoveAllPrcRuntime();
}

// True when the test runs in a network namespace of its own (the fixed
// simulator ports are then free).
inline bool OwnNetworkNamespace() { return std::getenv("TQ_TEST_NO_NETNS") == nullptr; }

class ControlsFixture : public ::testing::Test {
protected:
    ControlsFixture()
    {
        EmptyModel();
        g_pRuntimeControl = &runtime;
        g_pPrcListControl = &list;
        protocol = std::make_unique<CProtocalControl>();
        g_pProtocalControl = protocol.get();
        basic = std::make_unique<CProcessorBasicControl>();
        g_pPrcBasicControl = basic.get();
        basic->Attach(&observer);
    }
    ~ControlsFixture() override
    {
        basic->Detach(&observer);
        g_pPrcBasicControl = nullptr;
        basic.reset();
        g_pProtocalControl = nullptr;
        protocol.reset();
        g_pPrcListControl = nullptr;
        g_pRuntimeControl = nullptr;
        EmptyModel();
    }

    static std::vector<SProcessorNode> Tree(bool network)
    {
        std::vector<SProcessorNode> nodes;
        g_pPrcListData->GetProcessorsOfTree(network, nodes);
        return nodes;
    }
    static std::vector<SUUID> Selection()
    {
        std::vector<SUUID> ids;
        g_pRuntimeData->GetSelectedNodes(ids);
        return ids;
    }
    static bool HasDevice(const QUuid& id)
    {
        IDeviceBase* device = nullptr;
        return g_pDevicesData->GetDevice(ToGuid(id), &device) && device;
    }

    CRuntimeControl runtime;
    CProcessorListControl list;
    std::unique_ptr<CProtocalControl> protocol;
    std::unique_ptr<CProcessorBasicControl> basic;
    CRecordingObserver observer;
};

// The fake manager with a current Pelorin set and V-family objects,
// installed before the controls are made.
struct SFakeDeviceHolder {
    CFakeProcessorVInfo vInfo;
    CFakeProcessorVOP vOp;
    CControlDevice device;
    SFakeDeviceHolder() { device.manager.SetProcessorV(&vInfo, &vOp); }
};

// The controls over the fake manager.
class FakeDeviceFixture : protected SFakeDeviceHolder, public ControlsFixture {
protected:
    // A processor reported by the protocol side, as a Pelorin detection
    // leaves it (tree 0, TCP 9999, UDP 9099).
    QUuid Listed(uint32_t hostIp, bool online)
    {
        const QUuid id = QUuid::createUuid();
        protocol->OnPrcDetected(tq::GuidToText(ToGuid(id)), 12, false, online ? 1 : 0, htonl(hostIp), 9999, 9099);
        return id;
    }
};

} // namespace tqtest
