#pragma once
// The processor model of type code 22. It adds only its type code, its
// construction arguments and its Release to the device object.
#include "device/DeviceBase.h"

class CProcessorW7j final : public CDeviceBase {
public:
    static constexpr int32_t kTypeCode = 22;

    CProcessorW7j(const SUUID& id, int32_t kind);
    void Release() override;
};
