#pragma once
// A protocol control registered with the kit's fake manager, with the
// run-time and processor-list controls it calls published, and an observer
// that records its events.
#include <gtest/gtest.h>

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "prclist/ProcessorListControl.h"
#include "protocol/ProtocalControl.h"
#include "runtime/RuntimeControl.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Guid.h"

namespace tqtest {

class ProtocolFixture : public ::testing::Test {
protected:
    ProtocolFixture()
    {
        g_pRuntimeControl = &runtime;
        g_pPrcListControl = &list;
        control = std::make_unique<CProtocalControl>();
        control->Attach(&observer);
        g_pRuntimeData->SetProgressInfo(SProgressInfo());
    }
    ~ProtocolFixture() override
    {
        control->Detach(&observer);
        control.reset();
        g_pPrcListControl = nullptr;
        g_pRuntimeControl = nullptr;
    }

    IHostCallBack& Sink() { return *control; }
    static std::string Text(const SUUID& id) { return tq::GuidToText(id); }
    std::vector<int> Events() const { return observer.Codes(); }

    CControlDevice device;
    CRuntimeControl runtime;
    CProcessorListControl list;
    std::unique_ptr<CProtocalControl> control;
    CRecordingObserver observer;
};

} // namespace tqtest
