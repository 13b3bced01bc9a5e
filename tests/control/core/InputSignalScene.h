#pragma once
// A current processor for the input-signal control's tests: a recording
// Pelorin device, the real model with two inputs and the run-time control
// published while the fixture lives.
//
//   input   slot  board  index  type    state
//   hdmi    16    2      0      HDMI    connected, 1920 x 1080 at 60 Hz
//   dp      16    2      1      DP      connected, 3840 x 2160 at 59.94 Hz
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "inputsignal/InputSignalControl.h"
#include "runtime/RuntimeControl.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"

namespace tqtest {

class CInputSignalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pRuntimeControl = &runtime;
        input = processor.Feature<IInputSignal>(tqiid::IInputSignal);
        ASSERT_NE(input, nullptr);
        SInputSourceInfo first;
        first.sMask = hdmi;
        SInputSourceInfo second;
        second.sMask = dp;
        second.iResolutionWidth = 3840;
        second.iResolutionHeight = 2160;
        second.dFrameRate = 59.94;
        input->SetInputSources({first, second});
        control.Attach(&observer);
    }
    void TearDown() override
    {
        control.Detach(&observer);
        g_pRuntimeControl = nullptr;
    }

    // The records of every call of that Pelorin operation, in order; the
    // operation takes the processor id and then the record.
    template <class R>
    std::vector<R> Sent(const std::string& name) const
    {
        std::vector<R> records;
        for (const SRecordedCall& call : device.pelorin.Calls()) {
            if (call.name != name)
                continue;
            const auto* args = call.Args<GUID, R>();
            EXPECT_NE(args, nullptr) << name << " recorded with other argument types";
            if (args)
                records.push_back(std::get<1>(*args));
        }
        return records;
    }

    const SSignalMask hdmi{16, 2, 0, 0, 1};
    const SSignalMask dp{16, 2, 0, 1, 2};
    CControlDevice device;
    CModelProcessor processor;
    CRuntimeControl runtime;
    CInputSignalControl control;
    CRecordingObserver observer;
    IInputSignal* input = nullptr;
};

// Two masks that name the same input (neither orders before the other).
inline bool SameMask(const SSignalMask& a, const SSignalMask& b) { return !(a < b) && !(b < a); }

} // namespace tqtest
